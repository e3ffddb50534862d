#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Handle.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class RenderTexture;
class Texture2D;

// What drawing keeps in the back end from one frame to the next (engine use: the pipeline owns
// one, its render contexts draw with it): the uploaded copies of textures, the targets of
// render textures, pictures that renderers draw once and copy every frame, and textures
// stretched as the back end samples them. What is not used for a while is freed by Purge.
class RenderResources {
public:
    explicit RenderResources(SDL_Renderer* renderer);
    ~RenderResources();
    RenderResources(const RenderResources&) = delete;
    RenderResources& operator=(const RenderResources&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }

    // The back-end copy of a texture, uploaded again when its revision or filter changed; null,
    // with a log line, when it cannot be made.
    SDL_Texture* Texture(const Texture2D& texture);
    // The back-end target of a render texture, made again when its size changed; null, with a
    // log line, when it cannot be made.
    SDL_Texture* Target(const RenderTexture& texture);

    struct Picture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        PictureCoverage coverage = PictureCoverage::Empty;
        int lastUsed = 0;  // frame (Purge count) when last made or found
    };
    // The picture kept under the key, or null when there is none (never made, or freed unused).
    Picture* FindPicture(uint64_t key);
    // The picture under the key at this size, cleared; null, with a log line, when it cannot be
    // made. The render target is left to the caller.
    Picture* MakePicture(uint64_t key, int width, int height);

    // The texture's rectangle (pixels from its top-left) stretched to width x height as the back
    // end's scaled copy samples it, as ARGB words from the top row with alpha made opaque (what a
    // multiplying copy leaves of the target's alpha); null when it cannot be made. Kept while the
    // texture, its revision and filter and the sizes stay the same.
    const std::vector<uint32_t>* Stretched(const Texture2D& texture, const RectInt& source, int width,
                                           int height);

    // A texture of width x height pixels for pixels made on the CPU, kept until another size is
    // asked for; null, with a log line, when it cannot be made.
    SDL_Texture* Scratch(int width, int height);

    // Frees what belongs to destroyed textures and pictures unused for a while; run once a frame.
    void Purge();

private:
    struct Uploaded {
        Handle<Texture2D> texture;
        SDL_Texture* sdl = nullptr;
        uint32_t revision = 0;
        int filter = 0;
    };
    struct TargetEntry {
        Handle<RenderTexture> texture;
        SDL_Texture* sdl = nullptr;
        int w = 0, h = 0;
    };
    struct StretchEntry {
        Handle<Texture2D> texture;
        uint32_t revision = 0;
        int filter = 0;
        RectInt source;
        int w = 0, h = 0;
        std::vector<uint32_t> pixels;
        int lastUsed = 0;
    };

    SDL_Renderer* renderer_;
    std::unordered_map<int32_t, Uploaded> textures_;
    std::unordered_map<int32_t, TargetEntry> targets_;
    std::unordered_map<uint64_t, Picture> pictures_;
    std::unordered_map<int32_t, StretchEntry> stretched_;
    SDL_Texture* scratch_ = nullptr;
    int scratchW_ = 0, scratchH_ = 0;
    int frame_ = 0;
};

// Sends the drawing to another target (null: the window) until it goes out of scope, then back
// to the target, viewport and clip rectangle there were.
class TargetSwitch {
public:
    TargetSwitch(SDL_Renderer* renderer, SDL_Texture* to);
    ~TargetSwitch();
    TargetSwitch(const TargetSwitch&) = delete;
    TargetSwitch& operator=(const TargetSwitch&) = delete;
    // False when the back end refused the new target (the drawing then stays where it was).
    bool ok() const { return ok_; }

private:
    SDL_Renderer* renderer_;
    SDL_Texture* previous_;
    RectInt viewport_, clip_;
    bool clipped_ = false;
    bool ok_ = false;
};

}  // namespace engine
