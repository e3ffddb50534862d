#pragma once
#include <memory>

#include "engine/assets/Asset.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A picture cameras draw into (Camera::targetTexture) instead of the screen. After each frame
// that drew it, its pixels are read back into `texture()`, which sprites and UI can show and
// code can read or encode as PNG. Made in memory, it owns itself: Destroy it when done.
class RenderTexture : public Asset {
public:
    // Sizes outside 1 to Texture2D::MaxSize are clamped into it, with a log line.
    RenderTexture(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // What was last drawn into it (transparent black before the first frame).
    Texture2D* texture() const { return texture_.get(); }
    // A copy of the last picture (the caller owns it).
    std::unique_ptr<Texture2D> ReadPixels() const;

private:
    friend class RenderPipeline;
    int width_, height_;
    std::unique_ptr<Texture2D> texture_;
};

}  // namespace engine
