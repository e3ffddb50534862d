/*
 * Turns a string into textured quads inside a rectangle. Draw asks Shaped for one glyph texture
 * per line, and Shaped gets its lines from Lines, which splits at newlines and then wraps the
 * pieces that BreakPieces cuts. PreferredSize uses the same Lines with width 0, so it measures the
 * text unwrapped. The shaped lines and the inputs they were made from are mutable, so a const Draw
 * can refill them.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"
#include "engine/render/Font.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

// Byte length of the UTF-8 sequence starting with this byte (1 for stray continuation bytes).
size_t SequenceLength(unsigned char lead) {
    // Tested from the highest threshold down because each test is a lower bound: 0xE4 fails the
    // first and gives 3.
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Pieces a line may break between: a word with its trailing spaces, or one wide (CJK) character.
std::vector<std::string_view> BreakPieces(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0, i = 0;
    while (i < line.size()) {
        // Clamped to the bytes left, so a sequence cut off at the end of the line cannot run past
        // the view.
        const size_t n = std::min(SequenceLength(static_cast<unsigned char>(line[i])), line.size() - i);
        const bool wide = n >= 3;  // U+0800 and above: CJK and other scripts breaking anywhere
        if (wide) {
            // The narrow run before a wide character becomes its own piece first. "ab 中c" gives
            // "ab ", "中" and "c".
            if (i > start) out.push_back(line.substr(start, i - start));
            out.push_back(line.substr(i, n));
            start = i + n;
        } else if (line[i] == ' ' && (i + 1 >= line.size() || line[i + 1] != ' ')) {
            // Only the last space of a run ends the piece, so "a  b" gives "a  " and "b" and no
            // piece starts with leftover spaces.
            out.push_back(line.substr(start, i + 1 - start));
            start = i + 1;
        }
        i += n;
    }
    if (start < line.size()) out.push_back(line.substr(start));
    return out;
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

}  // namespace

void Text::SetText(std::string text) {
    // Setting the same text again costs no layout rebuild.
    if (text == text_) return;
    text_ = std::move(text);
    if (RectTransform* rt = rectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

std::vector<std::string> Text::Lines(float width) const {
    std::vector<std::string> out;
    std::string_view rest = text_;
    while (true) {
        const size_t nl = rest.find('\n');
        // Without a newline nl is npos and substr takes the whole rest. Empty text therefore still
        // gives one empty line, and "a\n" gives "a" and an empty line.
        const std::string_view para = rest.substr(0, nl);
        if (!wrap || width <= 0.0f) {
            out.emplace_back(para);
        } else {
            std::string current;
            for (std::string_view piece : BreakPieces(para)) {
                std::string candidate = current + std::string(piece);
                // Measured without trailing spaces, so a space hanging over the edge does not
                // force a break. The check on current lets a piece wider than the whole width
                // stand alone on its line instead of putting an empty line before it.
                if (!current.empty() && Font::Measure(TrimRight(candidate), fontSize).x > width) {
                    out.emplace_back(TrimRight(current));
                    current = std::string(piece);
                } else {
                    current = std::move(candidate);
                }
            }
            // Runs even when there were no pieces, which keeps blank lines between paragraphs.
            out.emplace_back(TrimRight(current));
        }
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return out;
}

Vector2 Text::PreferredSize() const {
    if (text_.empty()) return Vector2::zero();
    float w = 0.0f;
    const std::vector<std::string> lines = Lines(0.0f);
    for (const std::string& l : lines) w = std::max(w, Font::Measure(l, fontSize).x);
    const float lineHeight = Font::Measure("Ag", fontSize).y;
    // Lines returns at least one line, so size() - 1 cannot wrap around. Three lines of height 40
    // at spacing 1.5 give 40 * (1 + 2 * 1.5) = 160.
    return {w, lineHeight * (1.0f + (lines.size() - 1) * lineSpacing)};
}

const std::vector<Text::Line>& Text::Shaped(float width, float scale) const {
    // Everything that affects the glyph textures must be compared here. Alignment, line spacing
    // and tint are left out because Draw applies them afterwards.
    if (shapedText_ == text_ && shapedWidth_ == width && shapedScale_ == scale && shapedSize_ == fontSize &&
        shapedWrap_ == wrap && shapedFont_ == Font::FilePath())
        return lines_;
    shapedText_ = text_;
    shapedWidth_ = width;
    shapedScale_ = scale;
    shapedSize_ = fontSize;
    shapedWrap_ = wrap;
    shapedFont_ = Font::FilePath();
    lines_.clear();
    // Glyphs at the pixel size they cover on screen, so scaled canvases stay sharp.
    const int pixels = std::max(1, static_cast<int>(std::lround(fontSize * scale)));
    for (const std::string& l : Lines(width)) {
        Line line;
        line.glyphs = Font::RenderText(l, pixels);
        // An empty line is measured as a space so that it still has a height.
        const Vector2 px = Font::Measure(l.empty() ? " " : l, pixels);
        // Back from pixels to canvas units, the unit Draw lays lines out in.
        line.size = px * (1.0f / scale);
        lines_.push_back(std::move(line));
    }
    return lines_;
}

void Text::Draw(RenderContext& context, const Canvas& canvas, float alpha) const {
    if (text_.empty()) return;
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = CanvasRect();
    const float width = rt->size().x;
    // The scales of the tree above, so the glyphs are drawn at the size they show.
    const float local = width > 0.0f ? r.width / width : 1.0f;
    const std::vector<Line>& lines = Shaped(width, canvas.scaleFactor() * local);
    if (lines.empty()) return;
    // The first line's height sets the step for all lines.
    const float lineStep = lines[0].size.y * lineSpacing * local;
    const float total = lines[0].size.y * local + lineStep * (lines.size() - 1);
    // The anchor values run row by row, three to a row: LowerCenter is 7, so column 1 and row 2.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    // y grows upwards and top is the upper edge of the first line. For the middle row, a rectangle
    // at y 0 with height 100 and a text block of 40 starts at 70 and ends at 30.
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    const Color tint = Tinted(alpha);
    for (const Line& line : lines) {
        const Vector2 size = line.size * local;
        if (line.glyphs) {
            const float x = column == 0   ? r.x
                            : column == 1 ? r.x + (r.width - size.x) * 0.5f
                                          : r.xMax() - size.x;
            const Rect at(x, top - size.y, size.x, size.y);
            const Rect texel(0, 0, static_cast<float>(line.glyphs->width()),
                             static_cast<float>(line.glyphs->height()));
            context.DrawQuad(line.glyphs.get(), Corners(canvas, context, at), texel, tint, Blend());
        }
        // Outside the check for glyphs, so a line without a texture still takes up its space.
        top -= lineStep;
    }
}

}  // namespace engine

// Text goes through SetText, so a write by reflection also marks the layout. The others are plain
// fields; Shaped notices a new fontSize or wrap by comparison at the next draw.
GRAVIK_REFLECT(engine::Text, "Text") {
    type.Base<engine::Graphic>()
        .Property("text", &engine::Text::text, &engine::Text::SetText, engine::Access::Public, true)
        .Field("fontSize", &engine::Text::fontSize)
        .Field("alignment", &engine::Text::alignment)
        .Field("wrap", &engine::Text::wrap)
        .Field("lineSpacing", &engine::Text::lineSpacing);
}
GRAVIK_REFLECT(engine::TextAnchor, "TextAnchor") {
    type.Values();
}
