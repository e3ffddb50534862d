/*
 * Stores an image in memory as one row-major pixel array, with checked writes and wrapped reads.
 * The array holds exactly width x height entries, which the index arithmetic relies on. Writes
 * only mark the texture dirty; Apply publishes them.
 */
#include "engine/render/Texture2D.h"

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

// Needs a size above 0, which GetPixel ensures by returning early for an empty texture.
int Wrap(int i, int size, TextureWrapMode mode) {
    if (i >= 0 && i < size) return i;
    switch (mode) {
        case TextureWrapMode::Repeat:
            // The remainder of a negative number is negative in C++, hence the second step: -1
            // with size 4 gives -1, then 3.
            return ((i % size) + size) % size;
        case TextureWrapMode::Mirror: {
            int period = 2 * size;
            int m = ((i % period) + period) % period;
            // With size 4 the period is 8: index 5 reads pixel 2, and -1 becomes 7, which reads
            // pixel 0.
            return m < size ? m : period - 1 - m;
        }
        case TextureWrapMode::MirrorOnce: {
            // One mirrored copy on the low side, clamped beyond it.
            int m = i < 0 ? -1 - i : i;
            // With size 4, -1 reads pixel 0, while -5 and 6 both read pixel 3.
            return m < size ? m : size - 1;
        }
        case TextureWrapMode::Clamp:
        default:
            return i < 0 ? 0 : size - 1;
    }
}

}  // namespace

Texture2D::Texture2D(int width, int height) {
    if (width < 0 || height < 0 || width > MaxSize || height > MaxSize) {
        Log::Error(
            Format("Texture2D: {0} x {1} is not a valid size (each side 0 to {2}); the texture is empty",
                   width, height, MaxSize));
        // Leaves both sides 0 and the array empty, so later reads and writes stay within bounds.
        return;
    }
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32());
}

Color32 Texture2D::GetPixel(int x, int y) const {
    if (pixels_.empty()) return Color32();
    x = Wrap(x, width_, wrapMode);
    y = Wrap(y, height_, wrapMode);
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

// Unlike GetPixel, this ignores wrapMode.
void Texture2D::SetPixel(int x, int y, Color32 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        Log::Warning(
            Format("Texture2D::SetPixel: ({0}, {1}) is outside the {2} x {3} texture", x, y, width_, height_),
            this);
        return;
    }
    pixels_[static_cast<size_t>(y) * width_ + x] = color;
    dirty_ = true;
}

void Texture2D::SetPixels(const std::vector<Color32>& pixels) {
    if (pixels.size() != pixels_.size()) {
        Log::Error(Format("Texture2D::SetPixels: {0} pixels given for a {1} x {2} texture", pixels.size(),
                          width_, height_),
                   this);
        return;
    }
    pixels_ = pixels;
    dirty_ = true;
}

}  // namespace engine

GRAVIK_REFLECT(engine::FilterMode, "FilterMode") {
    type.Values();
}

GRAVIK_REFLECT(engine::TextureWrapMode, "TextureWrapMode") {
    type.Values();
}

GRAVIK_REFLECT(engine::Texture2D, "Texture2D") {
    type.Base<engine::Asset>()
        .Property("width", &engine::Texture2D::width)
        .Property("height", &engine::Texture2D::height)
        .Field("filterMode", &engine::Texture2D::filterMode)
        .Field("wrapMode", &engine::Texture2D::wrapMode);
}
