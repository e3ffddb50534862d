/*
 * Places quads and triangles on a render target through SDL, converting world points to pixels
 * with the current view. Begin opens a run of one texture and blend mode, the draw calls gather
 * triangles in it, and FlushGeometry sends them. Axis-aligned textured quads are copied directly
 * instead, so whatever is gathered goes out before them to keep the drawing order. Between
 * BeginPicture and EndPicture the target is a kept texture, and offset_ moves quads and pictures
 * into its pixels. Code that touches the target by other means has to call Flush first.
 */
#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Assert.h"
#include "engine/base/Mathf.h"
#include "engine/render/RenderResources.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Batches go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
              offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color) &&
              offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

// Projects both half sides on each axis and adds them; the absolute values stop a negative sine or
// cosine from shrinking the box. Half sizes 8 x 4.5 turned by 90 degrees give w = 4.5 and h = 8.
Rect CameraView::WorldRect() const {
    const float r = rotationDegrees * Mathf::Deg2Rad;
    const float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    const float w = halfWidth * c + halfHeight * s;
    const float h = halfWidth * s + halfHeight * c;
    return Rect(center.x - w, center.y - h, 2.0f * w, 2.0f * h);
}

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    SDL_RendererInfo info;
    // SDL_GetRendererInfo returns 0 on success, so a null renderer or a failed query leaves
    // software_ false and the CPU multiply is never tried.
    software_ =
        renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
    SetScreenView();
}

// An open picture is ended first, so the triangles gathered for it land in it and not on the
// target underneath.
RenderContext::~RenderContext() {
    if (picture_) EndPicture();
    Flush();
}

void RenderContext::SetView(const Camera* camera, const CameraView& view) {
    // Gathered vertices are already pixels, so a new view would not move them; they go out now
    // because callers clear the target right after setting a view.
    Flush();
    lastTexture_ = nullptr;  // a pass may purge the cache between views
    camera_ = camera;
    view_ = view;
    cos_ = std::cos(view.rotationDegrees * Mathf::Deg2Rad);
    sin_ = std::sin(view.rotationDegrees * Mathf::Deg2Rad);
}

void RenderContext::SetScreenView() {
    CameraView screen;
    // One world unit becomes one pixel. At 800 x 600 the centre is (400, 300), so WorldToPixel
    // takes (0, 0) to pixel (0, 600), the bottom-left corner.
    screen.center = {width_ * 0.5f, height_ * 0.5f};
    screen.halfHeight = height_ * 0.5f;
    screen.halfWidth = width_ * 0.5f;
    SetView(nullptr, screen);
}

Vector2 RenderContext::WorldToPixel(const Vector3& world) const {
    // Into the view's frame (undoing its rotation), then to pixels with y down.
    const float dx = world.x - view_.center.x, dy = world.y - view_.center.y;
    // Turns the offset by minus the view's angle. In a view rotated by 90 degrees, the point one
    // unit above the centre gives lx = 1 and ly = 0, so it shows to the right.
    const float lx = dx * cos_ + dy * sin_;
    const float ly = -dx * sin_ + dy * cos_;
    // Dividing by the half size gives -1 to 1 across the view. With halfHeight 5 and a height of
    // 600, ly = 5 lands on pixel row 0 and ly = -5 on 600.
    return {(lx / view_.halfWidth * 0.5f + 0.5f) * width_, (0.5f - ly / view_.halfHeight * 0.5f) * height_};
}

Vector3 RenderContext::PixelToWorld(Vector2 pixel) const {
    const float lx = (pixel.x / width_ - 0.5f) * 2.0f * view_.halfWidth;
    const float ly = (0.5f - pixel.y / height_) * 2.0f * view_.halfHeight;
    return {view_.center.x + lx * cos_ - ly * sin_, view_.center.y + lx * sin_ + ly * cos_, 0.0f};
}

// Remembers one texture only. A null result is never taken from the memory, so a failed texture is
// asked for again on the next call. Null also comes back for a null texture, so callers tell
// failure from a plain fill by testing the texture too.
SDL_Texture* RenderContext::Resolve(const Texture2D* texture) {
    if (!texture || !resources_) return nullptr;
    // The instance id tells a texture from a new one made at a freed one's address.
    if (texture == lastTexture_ && texture->InstanceId() == lastId_ && texture->revision() == lastRevision_ &&
        static_cast<int>(texture->filterMode) == lastFilter_ && lastResolved_)
        return lastResolved_;
    lastResolved_ = resources_->Texture(*texture);
    lastTexture_ = texture;
    lastId_ = texture->InstanceId();
    lastRevision_ = texture->revision();
    lastFilter_ = static_cast<int>(texture->filterMode);
    return lastResolved_;
}

void RenderContext::Begin(SDL_Texture* texture, BlendMode blend) {
    // batchOpen_ matters even when texture and blend match: the initial state equals an untextured
    // Alpha run, and without the flag the first such fill would never set SDL's blend mode.
    if (texture == batchTexture_ && blend == batchBlend_ && batchOpen_) return;
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchOpen_ = true;
    ++batches_;
    // Indexed by the BlendMode value, so the order has to stay Alpha, Additive, Multiply, Opaque.
    static const SDL_BlendMode modes[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD,
                                          SDL_BLENDMODE_NONE};
    const SDL_BlendMode mode = modes[static_cast<int>(blend)];
    // SDL takes the blend mode from the texture for textured drawing and from the renderer for
    // plain fills.
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
}

namespace {

// Expects the corners in DrawQuad's order and allows a thousandth of a pixel. A half turn passes
// and is later drawn as two flips; a quarter turn fails, because its bottom edge runs vertically,
// and is drawn as triangles.
bool AxisAligned(const Vector2 (&p)[4]) {
    constexpr float eps = 1e-3f;
    return std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[2].y - p[3].y) < eps &&
           std::fabs(p[1].x - p[2].x) < eps && std::fabs(p[0].x - p[3].x) < eps;
}

}  // namespace

RectInt RenderContext::Snap(const Vector2 (&p)[4]) {
    // Edges snap to whole pixels, so neighbouring quads (tiles) meet without a seam. A size within a
    // hair of whole pixels keeps that size, so a sprite drawn at its own size never takes the back
    // end's slower scaling blit by a rounding.
    const float minX = std::min(p[0].x, p[1].x), minY = std::min(p[0].y, p[3].y);
    const float width = std::fabs(p[1].x - p[0].x), height = std::fabs(p[0].y - p[3].y);
    auto snapSize = [](float start, float size) {
        const float whole = std::round(size);
        return std::fabs(size - whole) < 0.01f ? whole : std::round(start + size) - std::round(start);
    };
    // A quad from 10.4 with width 16.004 becomes 16 pixels at 10. With width 16.3 it ends at 26.7,
    // which rounds to 27, so it gets 17 pixels and meets a neighbour starting at 26.7.
    return RectInt(static_cast<int>(std::round(minX)), static_cast<int>(std::round(minY)),
                   static_cast<int>(snapSize(minX, width)), static_cast<int>(snapSize(minY, height)));
}

std::optional<RectInt> RenderContext::SnappedPixels(const std::array<Vector3, 4>& corners) const {
    const Vector2 p[4] = {WorldToPixel(corners[0]), WorldToPixel(corners[1]), WorldToPixel(corners[2]),
                          WorldToPixel(corners[3])};
    // The result is not shifted by offset_: it is in the target's own pixels, the same ones
    // BeginPicture and DrawPicture take.
    if (!AxisAligned(p)) return std::nullopt;
    return Snap(p);
}

namespace {

// Byte by byte as the back end multiplies, a * b / 255 rounded down (exactly, in 16 bits).
void MultiplyBytes(uint8_t* into, const uint8_t* by, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        // Division by 255 without dividing: 255 * 255 = 65025 gives (65025 + 1 + 254) >> 8 = 255,
        // and 200 * 100 = 20000 gives (20000 + 1 + 78) >> 8 = 78.
        const unsigned x = unsigned(into[i]) * by[i];
        into[i] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
    }
}

}  // namespace

bool RenderContext::MultiplyInSoftware(const Texture2D& texture, const RectInt& source,
                                       const RectInt& pixels) {
    // Only what reads back the same as the back end's copy: a smoothly filtered texture laid
    // wholly inside the target (a clipped scaled copy samples the texture differently).
    if (!software_ || !resources_ || texture.filterMode == FilterMode::Point || pixels.width <= 0 ||
        pixels.height <= 0 || pixels.x < 0 || pixels.y < 0 || pixels.x + pixels.width > width_ ||
        pixels.y + pixels.height > height_)
        return false;
    // One word per pixel of the destination, rows packed without padding; both ways below step
    // through it on that basis.
    const std::vector<uint32_t>* by = resources_->Stretched(texture, source, pixels.width, pixels.height);
    if (!by) return false;
    const size_t rowBytes = static_cast<size_t>(pixels.width) * 4;
    // The words' bytes are B, G, R, X in memory on the surface and in the stretched copy alike.
    if (surface_ && !SDL_GetRenderTarget(renderer_)) {
        // SDL queues its drawing. Without this, earlier draws would still be waiting, and would
        // later land on top of the bytes changed here.
        SDL_RenderFlush(renderer_);
        SDL_Rect viewport;
        SDL_RenderGetViewport(renderer_, &viewport);
        // The pixels count from the viewport's corner but the surface from its own. With the
        // viewport at (100, 50), pixel (3, 2) is in row 52 at byte 412.
        auto* base = static_cast<uint8_t*>(surface_->pixels) +
                     static_cast<ptrdiff_t>(viewport.y) * surface_->pitch +
                     static_cast<ptrdiff_t>(viewport.x) * 4;
        for (int j = 0; j < pixels.height; ++j)
            MultiplyBytes(
                base + static_cast<ptrdiff_t>(pixels.y + j) * surface_->pitch + pixels.x * 4,
                reinterpret_cast<const uint8_t*>(by->data() + static_cast<size_t>(j) * pixels.width),
                rowBytes);
        return true;
    }
    // With a render target set or no surface to write to, the product is made in a copy of the
    // target's pixels and put back through a scratch texture.
    SDL_Texture* scratch = resources_->Scratch(pixels.width, pixels.height);
    if (!scratch) return false;
    readBack_.resize(by->size());
    const SDL_Rect area{pixels.x, pixels.y, pixels.width, pixels.height};
    if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, readBack_.data(),
                             pixels.width * 4) != 0)
        return false;
    MultiplyBytes(reinterpret_cast<uint8_t*>(readBack_.data()), reinterpret_cast<const uint8_t*>(by->data()),
                  readBack_.size() * 4);
    SDL_UpdateTexture(scratch, nullptr, readBack_.data(), pixels.width * 4);
    // The scratch already holds the finished product, so it replaces the target's pixels;
    // multiplying again would apply the target twice.
    SDL_SetTextureBlendMode(scratch, SDL_BLENDMODE_NONE);
    return SDL_RenderCopy(renderer_, scratch, nullptr, &area) == 0;
}

bool RenderContext::BeginPicture(uint64_t key, const RectInt& pixels) {
    if (!GRAVIK_ASSERT(!picture_, "RENDER: BeginPicture inside another picture")) return false;
    if (!resources_ || pixels.width <= 0 || pixels.height <= 0) return false;
    // What was gathered so far belongs to the old target and has to be sent before the switch.
    Flush();
    RenderResources::Picture* picture = resources_->MakePicture(key, pixels.width, pixels.height);
    if (!picture) return false;
    picture_ = std::make_unique<TargetSwitch>(renderer_, picture->texture);
    // A failed switch returns before pictureKey_ and offset_ change, so later quads keep their
    // place on the old target.
    if (!picture_->ok()) {
        picture_.reset();
        return false;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // Fully clear black, so that pixels no drawing reaches count as clear when EndPicture reads
    // the alpha.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    pictureKey_ = key;
    // With pixels at (100, 50), a quad meant for target pixel (110, 60) is drawn at (10, 10) in
    // the picture.
    offset_ = Vector2Int(pixels.x, pixels.y);
    return true;
}

PictureCoverage RenderContext::EndPicture() {
    if (!GRAVIK_ASSERT(picture_, "RENDER: EndPicture without BeginPicture"))
        return PictureCoverage::Translucent;
    // Has to come before picture_ is reset, while the picture is still the target.
    Flush();
    RenderResources::Picture* picture = resources_->FindPicture(pictureKey_);
    // Stays when the read-back fails, since a blended copy is right whatever the picture holds.
    PictureCoverage coverage = PictureCoverage::Translucent;
    readBack_.resize(static_cast<size_t>(picture->width) * picture->height);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, readBack_.data(),
                             picture->width * 4) == 0) {
        bool clear = false, opaque = false, partly = false;
        for (uint32_t pixel : readBack_) {
            // ARGB8888 keeps alpha in the top byte: 0x80FF0000 gives 128, which counts as partly
            // transparent.
            const uint32_t a = pixel >> 24;
            clear |= a == 0;
            opaque |= a == 255;
            partly |= a != 0 && a != 255;
        }
        // A single partly transparent pixel decides the result. Past that test each alpha is 0 or
        // 255, so no opaque pixel means an empty picture.
        coverage = partly    ? PictureCoverage::Translucent
                   : !opaque ? PictureCoverage::Empty
                   : clear   ? PictureCoverage::OpaqueOrClear
                             : PictureCoverage::Opaque;
    }
    picture->coverage = coverage;
    picture_.reset();
    offset_ = Vector2Int();
    lastTexture_ = nullptr;
    return coverage;
}

bool RenderContext::DrawPicture(uint64_t key, Vector2Int at) {
    RenderResources::Picture* picture = resources_ ? resources_->FindPicture(key) : nullptr;
    if (!picture) return false;
    // Blending clear pixels changes nothing, so success is reported without a copy.
    if (picture->coverage == PictureCoverage::Empty) return true;
    Flush();
    const SDL_Rect dst{at.x - offset_.x, at.y - offset_.y, picture->width, picture->height};
    // Only a wholly opaque picture can skip blending; with OpaqueOrClear a plain copy would write
    // the clear pixels over the target.
    SDL_SetTextureBlendMode(picture->texture, picture->coverage == PictureCoverage::Opaque
                                                  ? SDL_BLENDMODE_NONE
                                                  : SDL_BLENDMODE_BLEND);
    SDL_RenderCopy(renderer_, picture->texture, nullptr, &dst);
    return true;
}

void RenderContext::DrawQuad(const Texture2D* texture, const std::array<Vector3, 4>& corners,
                             const Rect& textureRect, const Color& color, BlendMode blend, bool flipX,
                             bool flipY) {
    SDL_Texture* sdl = Resolve(texture);
    if (texture && !sdl) return;  // could not be uploaded (logged there)
    // The direct copy below needs this too: it sets the texture's blend mode and counts the run,
    // though no vertices are gathered.
    Begin(sdl, blend);
    const Color32 c(color);
    Vector2 p[4] = {WorldToPixel(corners[0]), WorldToPixel(corners[1]), WorldToPixel(corners[2]),
                    WorldToPixel(corners[3])};
    const bool axisAligned = AxisAligned(p);
    if (axisAligned && sdl) {
        // The back end's own copy samples exactly; its triangles drift by a texel on small textures.
        FlushGeometry();
        const float h = static_cast<float>(texture->height());
        // The sprite rectangle counts from the bottom and SDL's from the top. In a texture 64
        // high, a rectangle at y 16 with height 16 starts at row 64 - 32 = 32.
        const SDL_Rect src{static_cast<int>(std::lround(textureRect.x)),
                           static_cast<int>(std::lround(h - textureRect.yMax())),
                           static_cast<int>(std::lround(textureRect.width)),
                           static_cast<int>(std::lround(textureRect.height))};
        RectInt pixels = Snap(p);
        // Shifted after snapping, so a quad rounds the same way in a picture as on the target.
        pixels.x -= offset_.x;
        pixels.y -= offset_.y;
        // Mirrored corners flip as the flags do; both cancel out.
        const bool fx = flipX != (p[1].x < p[0].x);
        // Rows grow downwards, so the top-left corner normally has the smaller y; a larger one
        // means the quad is upside down.
        const bool fy = flipY != (p[3].y > p[0].y);
        const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        // MultiplyBytes knows neither tint nor mirroring, so only a white, unflipped quad may take
        // this way.
        if (blend == BlendMode::Multiply && flip == 0 && c == Color32(255, 255, 255, 255) &&
            MultiplyInSoftware(*texture, RectInt(src.x, src.y, src.w, src.h), pixels))
            return;
        const SDL_FRect dst{static_cast<float>(pixels.x), static_cast<float>(pixels.y),
                            static_cast<float>(pixels.width), static_cast<float>(pixels.height)};
        // SDL keeps the tint on the texture between copies, so it is set each time, white
        // included.
        SDL_SetTextureColorMod(sdl, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(sdl, c.a);
        // The plain copy takes the back end's fast blit; the flipping one a slower general path.
        if (flip == 0)
            SDL_RenderCopyF(renderer_, sdl, &src, &dst);
        else
            SDL_RenderCopyExF(renderer_, sdl, &src, &dst, 0.0, nullptr, static_cast<SDL_RendererFlip>(flip));
        return;
    }
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // v from the top
    if (texture && texture->width() > 0 && texture->height() > 0) {
        const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        u0 = textureRect.xMin() / w;
        u1 = textureRect.xMax() / w;
        // In a texture 64 high, rows 16 to 32 from the bottom give v0 = 0.5 and v1 = 0.75; the
        // bottom corners take v1.
        v0 = 1.0f - textureRect.yMax() / h;
        v1 = 1.0f - textureRect.yMin() / h;
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const Vector2 shift(static_cast<float>(offset_.x), static_cast<float>(offset_.y));
    const int base = static_cast<int>(vertices_.size());
    for (Vector2& corner : p) corner = corner - shift;
    vertices_.push_back({p[0], c, {u0, v1}});
    vertices_.push_back({p[1], c, {u1, v1}});
    vertices_.push_back({p[2], c, {u1, v0}});
    vertices_.push_back({p[3], c, {u0, v0}});
    // Two triangles sharing the diagonal from corner 0 to 2. Indices count from the start of the
    // whole run: base 4 gives 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void RenderContext::DrawTriangles(const Texture2D* texture, std::span<const DrawVertex> vertices,
                                  std::span<const int> indices, BlendMode blend) {
    SDL_Texture* sdl = Resolve(texture);
    if (texture && !sdl) return;
    Begin(sdl, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Indices outside the caller's own vertices are dropped; shifted by base they could reach
    // another call's vertices or run past the list.
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(vertices.size())) indices_.push_back(base + i);
    // The list holds whole triangles before each call, so trimming to a multiple of three keeps
    // the next shape from starting in the middle of one: 7 indices become 6.
    indices_.resize(indices_.size() - indices_.size() % 3);
}

void RenderContext::FillPixels(const Rect& px, const Color& color, BlendMode blend) {
    Begin(nullptr, blend);
    const Color32 c(color);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({{px.xMin(), px.yMin()}, c, {0, 0}});
    vertices_.push_back({{px.xMax(), px.yMin()}, c, {1, 0}});
    vertices_.push_back({{px.xMax(), px.yMax()}, c, {1, 1}});
    vertices_.push_back({{px.xMin(), px.yMax()}, c, {0, 1}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void RenderContext::Flush() {
    FlushGeometry();
    // Closing the run makes the next Begin set the blend mode again. FlushGeometry alone leaves it
    // open, so copies and triangles of one texture count as a single batch.
    batchOpen_ = false;
}

bool RenderContext::ReadPixels(std::vector<Color32>& rows) {
    Flush();
    rows.resize(static_cast<size_t>(width_) * height_);
    // A target without area returns false before SDL is handed an empty buffer.
    return !rows.empty() &&
           SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), width_ * 4) == 0;
}

void RenderContext::FlushGeometry() {
    if (!indices_.empty()) {
        if (batchTexture_) {
            // Copies in the same run may have changed the texture's tint.
            SDL_SetTextureColorMod(batchTexture_, 255, 255, 255);
            SDL_SetTextureAlphaMod(batchTexture_, 255);
        }
        SDL_RenderGeometry(renderer_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    }
    // Cleared even when nothing was sent: a DrawTriangles call whose indices were all dropped
    // still leaves vertices behind.
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
