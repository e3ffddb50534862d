/*
 * Finds one font file for the program, opens it at each pixel size asked for, and measures text or
 * draws it into textures. The path is looked up on first use and the opened fonts are kept in
 * shared state until another path is set. When no font can be had, the failure is logged and
 * callers get a zero size or a null texture.
 */
#include "engine/render/Font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Process.h"
#include "engine/io/Files.h"
#include "engine/render/ImageFiles.h"

namespace engine {
namespace {

// Larger sizes are drawn at this size and scaled, so a bad value cannot ask for a huge glyph.
constexpr int kMaxPixelSize = 256;

// Asks fontconfig for the best font for Simplified Chinese.
std::string AskFontconfig() {
    // The format prints the bare path with no line break, so the output needs no trimming. A
    // failed run or an overlong answer counts as no font.
    auto r = RunProcess({"fc-match", "--format=%{file}", "sans-serif:lang=zh-cn"},
                        {.workingFolder = {}, .timeoutSeconds = 10.0});
    return r.exitCode == 0 && r.output.size() < 4096 ? r.output : std::string();
}

// An unset path means no search has been made, while an empty one means a search found nothing.
// The state owns the fonts in bySize, and reported limits start and open errors to one message per
// path setting.
struct FontState {
    std::optional<std::string> path;
    bool reported = false;
    bool ttfStarted = false;
    std::map<int, TTF_Font*> bySize;

    ~FontState() { Close(); }
    void Close() {
        for (auto& [size, font] : bySize) TTF_CloseFont(font);
        bySize.clear();
    }
};

FontState& State() {
    static FontState state;
    return state;
}

// The returned font belongs to the state: callers must not close it or keep it past SetFilePath. A
// failed open is not remembered, so the next call tries again without logging again.
TTF_Font* FontOfSize(int pixelSize) {
    FontState& s = State();
    const std::string& path = Font::FilePath();
    if (path.empty()) return nullptr;
    if (!s.ttfStarted) {
        if (TTF_Init() != 0) {
            if (!s.reported)
                Log::Error(Format("RENDER: the font library did not start: {0}", TTF_GetError()));
            s.reported = true;
            return nullptr;
        }
        s.ttfStarted = true;
    }
    auto it = s.bySize.find(pixelSize);
    if (it != s.bySize.end()) return it->second;
    TTF_Font* font = TTF_OpenFont(path.c_str(), pixelSize);
    if (!font) {
        if (!s.reported) Log::Error(Format("RENDER: cannot open the font {0}: {1}", path, TTF_GetError()));
        s.reported = true;
        return nullptr;
    }
    s.bySize[pixelSize] = font;
    return font;
}

}  // namespace

// GRAVIK_FONT is tried first, then fontconfig; an empty variable counts as unset.
const std::string& Font::FilePath() {
    FontState& s = State();
    if (!s.path) {
        std::string found;
        if (const char* setting = std::getenv("GRAVIK_FONT"); setting && *setting) {
            found = setting;
            if (!Files::Exists(found)) {
                Log::Error(Format("RENDER: GRAVIK_FONT names {0}, which does not exist; searching fontconfig",
                                  found));
                found.clear();
            }
        }
        if (found.empty()) found = AskFontconfig();
        if (found.empty() || !Files::Exists(found)) {
            Log::Error(
                "RENDER: no font found (set GRAVIK_FONT or install fontconfig and a CJK font); text is not "
                "drawn");
            found.clear();
        }
        // An empty result is stored too, so a failed search is not repeated at each text.
        s.path = found;
    }
    return *s.path;
}

// Fonts already open belong to the old file and must be closed, or sizes in use would keep it. An
// empty path brings the search back at the next use; a given one is first tried when a font is
// opened.
void Font::SetFilePath(std::string path) {
    FontState& s = State();
    s.Close();
    s.reported = false;
    if (path.empty())
        s.path.reset();
    else
        s.path = std::move(path);
}

// Sizes above the limit are measured at the limit: a request for 400 gives the size at 256, to be
// scaled by 400 / 256 = 1.5625. Empty text or a missing font gives (0, 0).
Vector2 Font::Measure(std::string_view utf8, int pixelSize) {
    TTF_Font* font = FontOfSize(std::clamp(pixelSize, 1, kMaxPixelSize));
    int w = 0, h = 0;
    if (font && !utf8.empty()) TTF_SizeUTF8(font, std::string(utf8).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

std::unique_ptr<Texture2D> Font::RenderText(std::string_view utf8, int pixelSize) {
    if (utf8.empty()) return nullptr;
    TTF_Font* font = FontOfSize(std::clamp(pixelSize, 1, kMaxPixelSize));
    if (!font) return nullptr;
    // The glyphs are white, with their shape in the alpha channel. The view is copied to a string
    // because the library needs a terminating zero.
    SDL_Surface* glyphs =
        TTF_RenderUTF8_Blended(font, std::string(utf8).c_str(), SDL_Color{255, 255, 255, 255});
    if (!glyphs) {
        Log::Warning(Format("RENDER: cannot draw the text '{0}': {1}", utf8, TTF_GetError()));
        return nullptr;
    }
    // Fixes the byte order as red, green, blue, alpha on any platform. The first surface is freed
    // before the result is tested, so a failed conversion leaks nothing.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(glyphs);
    if (!rgba) return nullptr;
    // The pitch goes along with the width because surface rows may be padded.
    auto texture = detail::TextureFromTopDownRows(rgba->pixels, rgba->pitch, rgba->w, rgba->h);
    SDL_FreeSurface(rgba);
    return texture;
}

}  // namespace engine
