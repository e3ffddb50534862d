#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

GRAVIK_ENUM(TextAlignment, int32_t, (Left, 0), (Center, 1), (Right, 2));

// One line of text in the world, at its transform: `characterSize` world units high, drawn from
// glyphs of `fontSize` pixels, tinted by `color`, placed by `alignment` about its position
// (vertically centred).
class TextRenderer : public Renderer {
public:
    std::string text;
    Color color = Color::white();
    int32_t fontSize = 48;
    float characterSize = 0.5f;
    TextAlignment alignment = TextAlignment::Center;

    Bounds bounds() const override;
    void Draw(RenderContext& context) const override;

private:
    // The glyphs of the current text, drawn again when the text or size changes.
    const Texture2D* Glyphs() const;
    // The drawn quad in the world, none without glyphs.
    std::optional<std::array<Vector3, 4>> Corners() const;
    mutable std::unique_ptr<Texture2D> glyphs_;
    mutable std::string glyphText_;
    mutable int32_t glyphSize_ = 0;
};

}  // namespace engine
