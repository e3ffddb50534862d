/*
 * Caches SDL textures and CPU pixels between frames, so that drawing uploads or renders again only
 * what has changed. Lookups are by instance id or caller's key; an entry that still matches is
 * returned at once, otherwise it is rebuilt in place, and a failed creation erases it. Stretched
 * takes its source from Texture and draws it through a TargetSwitch, which puts the renderer's
 * state back. Purge advances the frame counter that stamps pictures and stretched pixels, and so
 * decides their age.
 */
#include "engine/render/RenderResources.h"

#include <SDL.h>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Kept this many frames after their last use; the sweep runs every kSweep frames.
constexpr int kKeepFrames = 120;
// Age is tested only on sweeps, so an entry can outlive kKeepFrames: last used at frame 10, it is
// 110 frames old at the sweep of 120 and stays, then 170 old at 180 and goes.
constexpr int kSweep = 60;

// ARGB: the format the software blitters have fast paths for.
SDL_Texture* MakeTexture(SDL_Renderer* renderer, int access, int w, int h, const Object* owner) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, access, w, h);
    if (!t) Log::Error(Format("RENDER: cannot make a {0} x {1} texture: {2}", w, h, SDL_GetError()), owner);
    return t;
}

SDL_ScaleMode ScaleModeOf(const Texture2D& texture) {
    return texture.filterMode == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

// The predicate gets a mutable reference because it also frees the entry's SDL texture. erase
// returns the next iterator, which keeps the loop valid.
template <typename Map, typename Dead>
void EraseIf(Map& map, Dead dead) {
    for (auto it = map.begin(); it != map.end();) {
        if (dead(it->second))
            it = map.erase(it);
        else
            ++it;
    }
}

}  // namespace

RenderResources::RenderResources(SDL_Renderer* renderer) : renderer_(renderer) {}

// Must run while the SDL renderer still exists, since destroying a renderer frees its textures
// too. Stretched entries hold plain vectors and need no call here.
RenderResources::~RenderResources() {
    for (auto& [id, e] : textures_)
        if (e.sdl) SDL_DestroyTexture(e.sdl);
    for (auto& [id, e] : targets_)
        if (e.sdl) SDL_DestroyTexture(e.sdl);
    for (auto& [key, p] : pictures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    if (scratch_) SDL_DestroyTexture(scratch_);
}

SDL_Texture* RenderResources::Texture(const Texture2D& texture) {
    Uploaded& e = textures_[texture.InstanceId()];
    const int filter = static_cast<int>(texture.filterMode);
    // The handle is compared as well as the id, so an entry made for another object under the same
    // id does not match.
    if (e.sdl && e.texture.get() == &texture && e.revision == texture.revision() && e.filter == filter)
        return e.sdl;
    const int w = texture.width(), h = texture.height();
    if (w == 0 || h == 0) return nullptr;
    // Another object's copy is dropped, while a new revision or filter of the same texture reuses
    // the SDL texture and only refreshes its contents.
    if (e.sdl && e.texture.get() != &texture) {
        SDL_DestroyTexture(e.sdl);
        e.sdl = nullptr;
    }
    if (!e.sdl) e.sdl = MakeTexture(renderer_, SDL_TEXTUREACCESS_STATIC, w, h, &texture);
    if (!e.sdl) {
        textures_.erase(texture.InstanceId());
        return nullptr;
    }
    // Rows go top-down to the back end, as ARGB words.
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    const auto& pixels = texture.GetPixels();
    // Row 0 of the source is the bottom one: with h = 4, y = 0 is written to row 3. A colour of r
    // 1, g 2, b 3, a 255 becomes 0xff010203.
    for (int y = 0; y < h; ++y) {
        const Color32* from = pixels.data() + static_cast<ptrdiff_t>(y) * w;
        uint32_t* to = rows.data() + static_cast<ptrdiff_t>(h - 1 - y) * w;
        for (int x = 0; x < w; ++x)
            to[x] =
                uint32_t(from[x].a) << 24 | uint32_t(from[x].r) << 16 | uint32_t(from[x].g) << 8 | from[x].b;
    }
    // The pitch is in bytes, four for each ARGB word, so a width of 64 gives 256.
    SDL_UpdateTexture(e.sdl, nullptr, rows.data(), w * 4);
    SDL_SetTextureScaleMode(e.sdl, ScaleModeOf(texture));
    e.texture = Handle<Texture2D>(const_cast<Texture2D*>(&texture));
    e.revision = texture.revision();
    e.filter = filter;
    return e.sdl;
}

SDL_Texture* RenderResources::Target(const RenderTexture& texture) {
    TargetEntry& e = targets_[texture.InstanceId()];
    if (e.sdl && e.texture.get() == &texture && e.w == texture.width() && e.h == texture.height())
        return e.sdl;
    // The destroyed pointer is overwritten at once, and a failed creation erases the entry, so no
    // stale texture stays in the map.
    if (e.sdl) SDL_DestroyTexture(e.sdl);
    e.sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, texture.width(),
                              texture.height());
    if (!e.sdl) {
        Log::Error(Format("RENDER: cannot draw into a {0} x {1} texture: {2}", texture.width(),
                          texture.height(), SDL_GetError()),
                   &texture);
        targets_.erase(texture.InstanceId());
        return nullptr;
    }
    e.texture = Handle<RenderTexture>(const_cast<RenderTexture*>(&texture));
    e.w = texture.width();
    e.h = texture.height();
    return e.sdl;
}

// Finding a picture also renews its age, so one looked up every frame survives the sweeps. The
// pointer holds until the entry is erased.
RenderResources::Picture* RenderResources::FindPicture(uint64_t key) {
    auto it = pictures_.find(key);
    if (it == pictures_.end()) return nullptr;
    it->second.lastUsed = frame_;
    return &it->second;
}

RenderResources::Picture* RenderResources::MakePicture(uint64_t key, int width, int height) {
    Picture& p = pictures_[key];
    if (p.texture && (p.width != width || p.height != height)) {
        SDL_DestroyTexture(p.texture);
        p.texture = nullptr;
    }
    if (!p.texture) p.texture = MakeTexture(renderer_, SDL_TEXTUREACCESS_TARGET, width, height, nullptr);
    if (!p.texture) {
        pictures_.erase(key);
        return nullptr;
    }
    p.width = width;
    p.height = height;
    // Reset even when a texture of the same size is reused, so the coverage of the earlier drawing
    // is not carried over.
    p.coverage = PictureCoverage::Empty;
    p.lastUsed = frame_;
    return &p;
}

// Each texture has one entry, so asking in turn for 64 x 64 and 32 x 32 draws and reads back every
// time. The returned pixels are overwritten by the next differing request for that texture.
const std::vector<uint32_t>* RenderResources::Stretched(const Texture2D& texture, const RectInt& source,
                                                        int width, int height) {
    StretchEntry& e = stretched_[texture.InstanceId()];
    const int filter = static_cast<int>(texture.filterMode);
    e.lastUsed = frame_;
    if (e.texture.get() == &texture && e.revision == texture.revision() && e.filter == filter &&
        e.source == source && e.w == width && e.h == height && !e.pixels.empty())
        return &e.pixels;
    SDL_Texture* from = Texture(texture);
    if (!from || width <= 0 || height <= 0) return nullptr;
    // Drawn by the back end's own scaled copy into a target of the stretched size, and read back.
    SDL_Texture* into = MakeTexture(renderer_, SDL_TEXTUREACCESS_TARGET, width, height, &texture);
    if (!into) return nullptr;
    bool ok = false;
    e.pixels.resize(static_cast<size_t>(width) * height);
    {
        // The inner scope ends the switch before the temporary target is destroyed, so the
        // renderer is never left pointing at it.
        TargetSwitch target(renderer_, into);
        if (target.ok()) {
            const SDL_Rect src{source.x, source.y, source.width, source.height};
            // The uploaded copy is shared with other drawing, which may have left a blend mode or
            // tint on it; these calls make the copy plain.
            SDL_SetTextureBlendMode(from, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(from, 255, 255, 255);
            SDL_SetTextureAlphaMod(from, 255);
            ok = SDL_RenderCopy(renderer_, from, &src, nullptr) == 0 &&
                 SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, e.pixels.data(),
                                      width * 4) == 0;
        }
    }
    SDL_DestroyTexture(into);
    for (uint32_t& pixel : e.pixels) pixel |= 0xff000000u;
    if (!ok) {
        stretched_.erase(texture.InstanceId());
        return nullptr;
    }
    e.texture = Handle<Texture2D>(const_cast<Texture2D*>(&texture));
    e.revision = texture.revision();
    e.filter = filter;
    e.source = source;
    e.w = width;
    e.h = height;
    return &e.pixels;
}

// One texture serves every caller, so a request for another size destroys the one returned before.
SDL_Texture* RenderResources::Scratch(int width, int height) {
    if (scratch_ && scratchW_ == width && scratchH_ == height) return scratch_;
    if (scratch_) SDL_DestroyTexture(scratch_);
    scratch_ = MakeTexture(renderer_, SDL_TEXTUREACCESS_STREAMING, width, height, nullptr);
    scratchW_ = scratch_ ? width : 0;
    scratchH_ = scratch_ ? height : 0;
    return scratch_;
}

void RenderResources::Purge() {
    ++frame_;
    if (frame_ % kSweep != 0) return;
    auto destroy = [](SDL_Texture*& t) {
        if (t) SDL_DestroyTexture(t);
        t = nullptr;
    };
    // The comma expression frees the texture only once the test before it holds. Textures and
    // targets go when their owner is gone, pictures by age alone, and stretched pixels by either.
    EraseIf(targets_, [&](TargetEntry& e) { return !e.texture && (destroy(e.sdl), true); });
    EraseIf(textures_, [&](Uploaded& e) { return !e.texture && (destroy(e.sdl), true); });
    EraseIf(pictures_,
            [&](Picture& p) { return frame_ - p.lastUsed > kKeepFrames && (destroy(p.texture), true); });
    EraseIf(stretched_, [&](StretchEntry& e) { return !e.texture || frame_ - e.lastUsed > kKeepFrames; });
}

// Viewport and clip are read before the switch because SDL changes them along with the target.
TargetSwitch::TargetSwitch(SDL_Renderer* renderer, SDL_Texture* to)
    : renderer_(renderer), previous_(SDL_GetRenderTarget(renderer)) {
    SDL_Rect r;
    SDL_RenderGetViewport(renderer_, &r);
    viewport_ = RectInt(r.x, r.y, r.w, r.h);
    clipped_ = SDL_RenderIsClipEnabled(renderer_);
    SDL_RenderGetClipRect(renderer_, &r);
    clip_ = RectInt(r.x, r.y, r.w, r.h);
    ok_ = SDL_SetRenderTarget(renderer_, to) == 0;
}

// The target goes back first, as the viewport and clip then set apply to the current target. A
// null clip rectangle turns clipping off.
TargetSwitch::~TargetSwitch() {
    if (!ok_) return;
    SDL_SetRenderTarget(renderer_, previous_);
    const SDL_Rect viewport{viewport_.x, viewport_.y, viewport_.width, viewport_.height};
    SDL_RenderSetViewport(renderer_, &viewport);
    const SDL_Rect clip{clip_.x, clip_.y, clip_.width, clip_.height};
    SDL_RenderSetClipRect(renderer_, clipped_ ? &clip : nullptr);
}

}  // namespace engine
