/*
 * Draws a line of text as a single textured quad. Glyphs() renders the text into a cached texture,
 * Corners() sizes and places a quad from that texture's proportions, and both bounds() and Draw()
 * build on Corners().
 */
#include "engine/render/TextRenderer.h"

#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Font.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Transform.h"

namespace engine {

const Texture2D* TextRenderer::Glyphs() const {
    // glyphSize_ starts at 0, so the first call normally renders even an empty text. A null result
    // is cached too and not retried until text or fontSize changes.
    if (text != glyphText_ || fontSize != glyphSize_) {
        glyphs_ = Font::RenderText(text, fontSize);
        glyphText_ = text;
        glyphSize_ = fontSize;
    }
    return glyphs_.get();
}

std::optional<std::array<Vector3, 4>> TextRenderer::Corners() const {
    const Texture2D* g = Glyphs();
    if (!g || g->height() == 0) return std::nullopt;
    const float h = characterSize;
    // Width follows the texture's aspect: 240 x 48 pixels at characterSize 0.5 gives 2.5 units, so
    // centred text starts at -1.25.
    const float w = h * static_cast<float>(g->width()) / static_cast<float>(g->height());
    const float left = alignment == TextAlignment::Left    ? 0.0f
                       : alignment == TextAlignment::Right ? -w
                                                           : -0.5f * w;
    const Transform& t = transform();
    return std::array<Vector3, 4>{
        t.TransformPoint({left, -0.5f * h, 0}), t.TransformPoint({left + w, -0.5f * h, 0}),
        t.TransformPoint({left + w, 0.5f * h, 0}), t.TransformPoint({left, 0.5f * h, 0})};
}

Bounds TextRenderer::bounds() const {
    auto corners = Corners();
    if (!corners) return Bounds(transform().position(), Vector3());
    // Starts from a real corner so the box does not take in the world origin.
    Bounds b((*corners)[0], Vector3());
    for (const auto& c : *corners) b.Encapsulate(c);
    return b;
}

void TextRenderer::Draw(RenderContext& context) const {
    // Also refreshes glyphs_, which is therefore non-null once corners exist.
    auto corners = Corners();
    if (!corners) return;
    context.DrawQuad(glyphs_.get(), *corners,
                     Rect(0, 0, static_cast<float>(glyphs_->width()), static_cast<float>(glyphs_->height())),
                     Tint(color), Blend());
}

}  // namespace engine

GRAVIK_REFLECT(engine::TextAlignment, "TextAlignment") {
    type.Values();
}

GRAVIK_REFLECT(engine::TextRenderer, "TextRenderer") {
    type.Base<engine::Renderer>()
        .Field("text", &engine::TextRenderer::text)
        .Field("color", &engine::TextRenderer::color)
        .Field("fontSize", &engine::TextRenderer::fontSize)
        .Field("characterSize", &engine::TextRenderer::characterSize)
        .Field("alignment", &engine::TextRenderer::alignment);
}
