#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/base/Color.h"
#include "engine/base/Enum.h"

namespace engine {

// How a texture is sampled between pixels.
GRAVIK_ENUM(FilterMode, int32_t, (Point, 0), (Bilinear, 1), (Trilinear, 2));
// What a read outside the texture's pixels gives.
GRAVIK_ENUM(TextureWrapMode, int32_t, (Repeat, 0), (Clamp, 1), (Mirror, 2), (MirrorOnce, 3));

// An image of RGBA pixels, row by row from the bottom-left pixel (x to the right, y up). Pixel
// changes take effect for drawing on Apply; until then the texture reads as dirty. A texture
// made in memory owns itself: Destroy it when done.
class Texture2D : public Asset {
public:
    // Largest width or height accepted.
    static constexpr int MaxSize = 16384;

    Texture2D() = default;
    // Every pixel transparent black. A size below 0 or above MaxSize is refused with a log line
    // and gives an empty (0 x 0) texture.
    Texture2D(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;

    // Outside the texture the coordinates are brought inside by wrapMode; an empty texture
    // reads as transparent black.
    Color32 GetPixel(int x, int y) const;
    // A pixel outside the texture is ignored, with a log line.
    void SetPixel(int x, int y, Color32 color);
    const std::vector<Color32>& GetPixels() const { return pixels_; }
    // Needs exactly width x height pixels; otherwise nothing changes and a log line says why.
    void SetPixels(const std::vector<Color32>& pixels);

    // Marks the pixels as ready for drawing.
    void Apply() {
        dirty_ = false;
        ++revision_;
    }
    // True when pixels changed since the last Apply.
    bool isDirty() const { return dirty_; }
    // Counts Applies, so a drawing back end knows when to upload again.
    uint32_t revision() const { return revision_; }

    // The pixels as a PNG file's bytes; empty, with a log line, when encoding fails.
    std::vector<uint8_t> EncodeToPNG() const;
    // Reads a PNG (or another image SDL_image reads) into a new texture, applied; null with a log
    // line naming the file when it cannot be read.
    static std::unique_ptr<Texture2D> LoadFile(const std::string& file);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Color32> pixels_;
    bool dirty_ = false;
    uint32_t revision_ = 0;
};

}  // namespace engine
