/*
 * Gives a render texture its size and an inner Texture2D that holds its pixels on the CPU side.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"

namespace engine {

// Bad sizes are logged and clamped, not refused: 0 x 64 makes a 1 x 64 texture.
RenderTexture::RenderTexture(int width, int height)
    : width_(std::clamp(width, 1, Texture2D::MaxSize)), height_(std::clamp(height, 1, Texture2D::MaxSize)) {
    if (width_ != width || height_ != height)
        Log::Error(Format("RenderTexture: {0} x {1} is not a valid size; made {2} x {3}", width, height,
                          width_, height_));
    texture_ = std::make_unique<Texture2D>(width_, height_);
    texture_->Apply();
}

// Copies the pixels held by texture_, without asking the back end, into a new texture that the
// caller owns.
std::unique_ptr<Texture2D> RenderTexture::ReadPixels() const {
    auto copy = std::make_unique<Texture2D>(width_, height_);
    copy->SetPixels(texture_->GetPixels());
    copy->Apply();
    return copy;
}

}  // namespace engine

GRAVIK_REFLECT(engine::RenderTexture, "RenderTexture") {
    type.Base<engine::Asset>()
        .Property("width", &engine::RenderTexture::width)
        .Property("height", &engine::RenderTexture::height);
}
