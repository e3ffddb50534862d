#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Vector2.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The game's font, able to draw Simplified Chinese. Its file comes from $GRAVIK_FONT, else from
// fontconfig (the best match for sans-serif in zh-cn). Sizes are glyph heights in pixels.
class Font {
public:
    // The font file in use, empty when none was found (one log line says so, once).
    static const std::string& FilePath();
    // Points the font at another file (tests, settings); empty returns to the search.
    static void SetFilePath(std::string path);

    // The UTF-8 text drawn white on transparent, one line, as a texture (applied); null when
    // the text is empty or there is no font (logged once).
    static std::unique_ptr<Texture2D> RenderText(std::string_view utf8, int pixelSize);
    // The size in pixels RenderText would give.
    static Vector2 Measure(std::string_view utf8, int pixelSize);
};

}  // namespace engine
