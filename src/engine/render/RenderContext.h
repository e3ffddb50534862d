#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Camera;
class Texture2D;

GRAVIK_ENUM(BlendMode, int32_t, (Alpha, 0), (Additive, 1), (Multiply, 2), (Opaque, 3));

// What a camera shows, in world units: the view's centre, half its height and width, and its
// rotation about z. View modifiers (camera effects) change it before culling and drawing.
struct CameraView {
    Vector2 center;
    float halfHeight = 5.0f;
    float halfWidth = 5.0f;
    float rotationDegrees = 0.0f;
    // The world rectangle it covers (the bounding box when rotated).
    Rect WorldRect() const;
};

// A vertex in target pixels (x right, y down) with texture coordinates from the texture's
// top-left (0, 0) to bottom-right (1, 1).
struct DrawVertex {
    Vector2 position;
    Color32 color;
    Vector2 uv;
};

// The drawing surface of one pass: converts world points to pixels for the current view and
// gathers triangles into batches, one per run of the same texture and blend mode. Passes and
// renderers draw only through it, so they never see the back end.
class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, int width, int height);
    ~RenderContext();
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;

    // The camera being drawn; null in overlay passes (then the view is the screen in pixels:
    // WorldToPixel maps (x, y) with y up from the bottom-left).
    const Camera* camera() const { return camera_; }
    const CameraView& view() const { return view_; }
    int width() const { return width_; }
    int height() const { return height_; }

    Vector2 WorldToPixel(const Vector3& world) const;
    // The world point (z 0) under a target pixel position; the inverse of WorldToPixel.
    Vector3 PixelToWorld(Vector2 pixel) const;
    // Pixels in world units along the view's height.
    float PixelsPerUnit() const { return height_ / (2.0f * view_.halfHeight); }

    // A textured quad: world corners bottom-left, bottom-right, top-right, top-left; the texture
    // rectangle in texture pixels from its bottom-left (Sprite::rect). A null texture fills
    // with the colour.
    void DrawQuad(const Texture2D* texture, const std::array<Vector3, 4>& corners, const Rect& textureRect,
                  const Color& color, BlendMode blend = BlendMode::Alpha, bool flipX = false,
                  bool flipY = false);
    void DrawTriangles(const Texture2D* texture, std::span<const DrawVertex> vertices,
                       std::span<const int> indices, BlendMode blend = BlendMode::Alpha);
    // A rectangle in target pixels (y down) filled with the colour.
    void FillPixels(const Rect& pixels, const Color& color, BlendMode blend = BlendMode::Alpha);
    // Sends the open batch to the back end (the pipeline does it between passes).
    void Flush();
    // What the target holds so far (open batches sent first), as rows from the top, width x
    // height pixels (reusing the vector's storage). False when the back end cannot read it.
    bool ReadPixels(std::vector<Color32>& topDownRows);

    // Runs of one texture and blend mode since the context was made.
    int batches() const { return batches_; }

    // Engine use: the pipeline points the context at a camera's view or at the screen.
    void SetView(const Camera* camera, const CameraView& view);
    void SetScreenView();
    // Engine use: the back-end texture of a Texture2D (uploaded when its pixels changed).
    using TextureSource = SDL_Texture* (*)(void* owner, const Texture2D& texture);
    void SetTextureSource(TextureSource source, void* owner) {
        source_ = source;
        sourceOwner_ = owner;
    }

private:
    SDL_Texture* Resolve(const Texture2D* texture);
    void Begin(SDL_Texture* texture, BlendMode blend);
    void FlushGeometry();

    SDL_Renderer* renderer_;
    int width_, height_;
    const Camera* camera_ = nullptr;
    CameraView view_;
    float cos_ = 1.0f, sin_ = 0.0f;
    TextureSource source_ = nullptr;
    void* sourceOwner_ = nullptr;
    // The last texture resolved, as it was then: sprites of one atlas skip the source's lookup.
    const Texture2D* lastTexture_ = nullptr;
    int32_t lastId_ = 0;
    uint32_t lastRevision_ = 0;
    int lastFilter_ = 0;
    SDL_Texture* lastResolved_ = nullptr;

    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    bool batchOpen_ = false;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    int batches_ = 0;
};

}  // namespace engine
