#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace engine {

class Camera;
class RenderResources;
class TargetSwitch;
class Texture2D;

GRAVIK_ENUM(BlendMode, int32_t, (Alpha, 0), (Additive, 1), (Multiply, 2), (Opaque, 3));

// What a picture kept between frames holds (RenderContext::BeginPicture): nothing, only opaque
// pixels, opaque and fully clear pixels, or some partly transparent ones.
GRAVIK_ENUM(PictureCoverage, int, (Empty, 0), (Opaque, 1), (OpaqueOrClear, 2), (Translucent, 3));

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
    // Engine use: where the back-end copies of textures and the kept pictures live.
    void SetResources(RenderResources* resources) { resources_ = resources; }
    // Engine use: the software back end's own surface behind the window's target, when the
    // context may change its pixels in place; null otherwise.
    void SetSurface(SDL_Surface* surface) { surface_ = surface; }

    // The whole target pixels a quad with these world corners covers when DrawQuad copies it (as
    // DrawQuad does: edges snapped to whole pixels); none when the quad is not axis-aligned on the
    // target, which DrawQuad draws as triangles.
    std::optional<RectInt> SnappedPixels(const std::array<Vector3, 4>& corners) const;

    // Engine use: pictures kept between frames, for renderers whose drawing seldom changes.
    // Between BeginPicture and EndPicture the drawing goes into the picture under `key`, made the
    // size of `pixels` and cleared, with target pixel (pixels.x, pixels.y) at its top-left; false
    // (and the drawing stays on the target) when it cannot be made. EndPicture says what the
    // picture holds. DrawPicture copies it 1:1 with its top-left on the target pixel; false when
    // no picture is kept under the key (never made, or freed unused).
    bool BeginPicture(uint64_t key, const RectInt& pixels);
    PictureCoverage EndPicture();
    bool DrawPicture(uint64_t key, Vector2Int at);

private:
    SDL_Texture* Resolve(const Texture2D* texture);
    void Begin(SDL_Texture* texture, BlendMode blend);
    void FlushGeometry();
    // The quad's target pixels as DrawQuad snaps them, from its corners in target pixels.
    static RectInt Snap(const Vector2 (&p)[4]);
    // Multiplies the target by the texture's rectangle stretched over the pixels, on the CPU:
    // what the back end's multiplying copy gives, at a fraction of its cost in software. False
    // when it cannot (the caller then copies).
    bool MultiplyInSoftware(const Texture2D& texture, const RectInt& source, const RectInt& pixels);

    SDL_Renderer* renderer_;
    int width_, height_;
    bool software_ = false;
    const Camera* camera_ = nullptr;
    CameraView view_;
    float cos_ = 1.0f, sin_ = 0.0f;
    RenderResources* resources_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    // The last texture resolved, as it was then: sprites of one atlas skip the source's lookup.
    const Texture2D* lastTexture_ = nullptr;
    int32_t lastId_ = 0;
    uint32_t lastRevision_ = 0;
    int lastFilter_ = 0;
    SDL_Texture* lastResolved_ = nullptr;

    // The picture being drawn, and where its top-left lies on the target.
    std::unique_ptr<TargetSwitch> picture_;
    uint64_t pictureKey_ = 0;
    Vector2Int offset_;
    std::vector<uint32_t> readBack_;

    SDL_Texture* batchTexture_ = nullptr;
    BlendMode batchBlend_ = BlendMode::Alpha;
    bool batchOpen_ = false;
    std::vector<DrawVertex> vertices_;
    std::vector<int> indices_;
    int batches_ = 0;
};

}  // namespace engine
