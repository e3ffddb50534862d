#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"

namespace engine {

GRAVIK_ENUM(TextAnchor, int32_t, (UpperLeft, 0), (UpperCenter, 1), (UpperRight, 2), (MiddleLeft, 3),
            (MiddleCenter, 4), (MiddleRight, 5), (LowerLeft, 6), (LowerCenter, 7), (LowerRight, 8));

// Text in a rectangle, drawn with the game's font (Simplified Chinese included): `fontSize`
// canvas units per line, placed by `alignment`, wrapped at the rectangle's width between words
// and between CJK characters (unless wrapping is off), explicit newlines kept. The glyphs are
// drawn again only when the text, size, width, font or screen scale changes.
class Text : public Graphic {
public:
    int32_t fontSize = 32;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;

    const std::string& text() const { return text_; }
    // Marks the layout above for rebuild when the text changes.
    void SetText(std::string text);

    // The lines the text breaks into at a width (canvas units; <= 0 or no wrap: newlines only).
    std::vector<std::string> Lines(float width) const;
    // Width of the widest unwrapped line and the height of all lines.
    Vector2 PreferredSize() const override;
    void Draw(RenderContext& context, const Canvas& canvas, float alpha) const override;

private:
    struct Line {
        std::unique_ptr<Texture2D> glyphs;
        Vector2 size;  // canvas units
    };
    const std::vector<Line>& Shaped(float width, float scale) const;

    std::string text_;
    mutable std::vector<Line> lines_;
    mutable std::string shapedText_, shapedFont_;
    mutable float shapedWidth_ = -1.0f, shapedScale_ = 0.0f;
    mutable int32_t shapedSize_ = 0;
    mutable bool shapedWrap_ = true;
};

}  // namespace engine
