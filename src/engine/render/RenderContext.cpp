#include "engine/render/RenderContext.h"

#include <SDL.h>

#include <cmath>
#include <cstddef>

#include "engine/base/Mathf.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Batches go to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex) &&
              offsetof(DrawVertex, color) == offsetof(SDL_Vertex, color) &&
              offsetof(DrawVertex, uv) == offsetof(SDL_Vertex, tex_coord));

Rect CameraView::WorldRect() const {
    const float r = rotationDegrees * Mathf::Deg2Rad;
    const float c = std::fabs(std::cos(r)), s = std::fabs(std::sin(r));
    const float w = halfWidth * c + halfHeight * s;
    const float h = halfWidth * s + halfHeight * c;
    return Rect(center.x - w, center.y - h, 2.0f * w, 2.0f * h);
}

RenderContext::RenderContext(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {
    SetScreenView();
}

RenderContext::~RenderContext() {
    Flush();
}

void RenderContext::SetView(const Camera* camera, const CameraView& view) {
    Flush();
    lastTexture_ = nullptr;  // a pass may purge the cache between views
    camera_ = camera;
    view_ = view;
    cos_ = std::cos(view.rotationDegrees * Mathf::Deg2Rad);
    sin_ = std::sin(view.rotationDegrees * Mathf::Deg2Rad);
}

void RenderContext::SetScreenView() {
    CameraView screen;
    screen.center = {width_ * 0.5f, height_ * 0.5f};
    screen.halfHeight = height_ * 0.5f;
    screen.halfWidth = width_ * 0.5f;
    SetView(nullptr, screen);
}

Vector2 RenderContext::WorldToPixel(const Vector3& world) const {
    // Into the view's frame (undoing its rotation), then to pixels with y down.
    const float dx = world.x - view_.center.x, dy = world.y - view_.center.y;
    const float lx = dx * cos_ + dy * sin_;
    const float ly = -dx * sin_ + dy * cos_;
    return {(lx / view_.halfWidth * 0.5f + 0.5f) * width_, (0.5f - ly / view_.halfHeight * 0.5f) * height_};
}

Vector3 RenderContext::PixelToWorld(Vector2 pixel) const {
    const float lx = (pixel.x / width_ - 0.5f) * 2.0f * view_.halfWidth;
    const float ly = (0.5f - pixel.y / height_) * 2.0f * view_.halfHeight;
    return {view_.center.x + lx * cos_ - ly * sin_, view_.center.y + lx * sin_ + ly * cos_, 0.0f};
}

SDL_Texture* RenderContext::Resolve(const Texture2D* texture) {
    if (!texture || !source_) return nullptr;
    // The instance id tells a texture from a new one made at a freed one's address.
    if (texture == lastTexture_ && texture->InstanceId() == lastId_ && texture->revision() == lastRevision_ &&
        static_cast<int>(texture->filterMode) == lastFilter_ && lastResolved_)
        return lastResolved_;
    lastResolved_ = source_(sourceOwner_, *texture);
    lastTexture_ = texture;
    lastId_ = texture->InstanceId();
    lastRevision_ = texture->revision();
    lastFilter_ = static_cast<int>(texture->filterMode);
    return lastResolved_;
}

void RenderContext::Begin(SDL_Texture* texture, BlendMode blend) {
    if (texture == batchTexture_ && blend == batchBlend_ && batchOpen_) return;
    Flush();
    batchTexture_ = texture;
    batchBlend_ = blend;
    batchOpen_ = true;
    ++batches_;
    static const SDL_BlendMode modes[] = {SDL_BLENDMODE_BLEND, SDL_BLENDMODE_ADD, SDL_BLENDMODE_MOD,
                                          SDL_BLENDMODE_NONE};
    const SDL_BlendMode mode = modes[static_cast<int>(blend)];
    if (texture)
        SDL_SetTextureBlendMode(texture, mode);
    else
        SDL_SetRenderDrawBlendMode(renderer_, mode);
}

void RenderContext::DrawQuad(const Texture2D* texture, const std::array<Vector3, 4>& corners,
                             const Rect& textureRect, const Color& color, BlendMode blend, bool flipX,
                             bool flipY) {
    SDL_Texture* sdl = Resolve(texture);
    if (texture && !sdl) return;  // could not be uploaded (logged there)
    Begin(sdl, blend);
    const Color32 c(color);
    const Vector2 p[4] = {WorldToPixel(corners[0]), WorldToPixel(corners[1]), WorldToPixel(corners[2]),
                          WorldToPixel(corners[3])};
    constexpr float eps = 1e-3f;
    const bool axisAligned = std::fabs(p[0].y - p[1].y) < eps && std::fabs(p[2].y - p[3].y) < eps &&
                             std::fabs(p[1].x - p[2].x) < eps && std::fabs(p[0].x - p[3].x) < eps;
    if (axisAligned && sdl) {
        // The back end's own copy samples exactly; its triangles drift by a texel on small textures.
        FlushGeometry();
        const float h = static_cast<float>(texture->height());
        const SDL_Rect src{static_cast<int>(std::lround(textureRect.x)),
                           static_cast<int>(std::lround(h - textureRect.yMax())),
                           static_cast<int>(std::lround(textureRect.width)),
                           static_cast<int>(std::lround(textureRect.height))};
        // Edges snap to whole pixels, so neighbouring quads (tiles) meet without a seam. A size
        // within a hair of whole pixels keeps that size, so a sprite drawn at its own size never
        // takes the back end's slower scaling blit by a rounding.
        const float minX = std::min(p[0].x, p[1].x), minY = std::min(p[0].y, p[3].y);
        const float width = std::fabs(p[1].x - p[0].x), height = std::fabs(p[0].y - p[3].y);
        auto snapSize = [](float start, float size) {
            const float whole = std::round(size);
            return std::fabs(size - whole) < 0.01f ? whole : std::round(start + size) - std::round(start);
        };
        const float x0 = std::round(minX), y0 = std::round(minY);
        const float x1 = x0 + snapSize(minX, width), y1 = y0 + snapSize(minY, height);
        const SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
        // Mirrored corners flip as the flags do; both cancel out.
        const bool fx = flipX != (p[1].x < p[0].x);
        const bool fy = flipY != (p[3].y > p[0].y);
        const int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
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
        v0 = 1.0f - textureRect.yMax() / h;
        v1 = 1.0f - textureRect.yMin() / h;
    }
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({p[0], c, {u0, v1}});
    vertices_.push_back({p[1], c, {u1, v1}});
    vertices_.push_back({p[2], c, {u1, v0}});
    vertices_.push_back({p[3], c, {u0, v0}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void RenderContext::DrawTriangles(const Texture2D* texture, std::span<const DrawVertex> vertices,
                                  std::span<const int> indices, BlendMode blend) {
    SDL_Texture* sdl = Resolve(texture);
    if (texture && !sdl) return;
    Begin(sdl, blend);
    const int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (int i : indices)
        if (i >= 0 && i < static_cast<int>(vertices.size())) indices_.push_back(base + i);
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
    batchOpen_ = false;
}

bool RenderContext::ReadPixels(std::vector<Color32>& rows) {
    Flush();
    rows.resize(static_cast<size_t>(width_) * height_);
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
    vertices_.clear();
    indices_.clear();
}

}  // namespace engine
