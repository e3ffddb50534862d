/*
 * Draws a frame by gathering the active renderers of loaded scenes, sorting them once, and letting
 * each camera in turn draw those it sees. Cameras with a target texture go before those on the
 * screen, and overlay passes come last. Cull makes the same visibility test without drawing. Both
 * mark drawnThisFrame_ on the renderers, which SendVisibilityChanges then compares with visible_
 * to call the behaviours back. Passes, view modifiers and frame updates sit in lists shared by all
 * pipelines and are known by name.
 */
#include "engine/render/RenderPipeline.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFiles.h"
#include "engine/render/RenderResources.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SortingLayer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

struct PassEntry {
    std::string name;
    RenderPipeline::Stage stage;
    int order;
    RenderPipeline::Pass run;
};

struct ModifierEntry {
    std::string name;
    RenderPipeline::ViewModifier run;
};

struct UpdateEntry {
    std::string name;
    std::function<void()> run;
};

// The list is made on the first call, so code that registers passes during static initialisation
// finds it ready; the other lists here work the same way.
std::vector<PassEntry>& Passes() {
    static std::vector<PassEntry> passes;
    return passes;
}

std::vector<ModifierEntry>& Modifiers() {
    static std::vector<ModifierEntry> modifiers;
    return modifiers;
}

std::vector<UpdateEntry>& Updates() {
    static std::vector<UpdateEntry> updates;
    return updates;
}

void RunFrameUpdates() {
    // Runs over a copy, so an update may add or remove updates. Such changes count from the next
    // run; one removed midway still runs this time.
    for (const auto& u : std::vector<UpdateEntry>(Updates())) u.run();
}

// In order of creation; Current returns the last one.
std::vector<RenderPipeline*>& Pipelines() {
    static std::vector<RenderPipeline*> pipelines;
    return pipelines;
}

template <typename List>
void Upsert(List& list, typename List::value_type entry) {
    // An entry with a known name is replaced where it stands, so adding a view modifier again
    // keeps its turn among the others.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.name == entry.name; });
    if (it != list.end())
        *it = std::move(entry);
    else
        list.push_back(std::move(entry));
}

// Sorting layer value and order in one word, so keys compare in few steps.
uint64_t LayerAndOrder(int layer, int order) {
    // Flipping the sign bit makes signed numbers compare correctly as unsigned: -1 becomes
    // 0x7FFFFFFF and 0 becomes 0x80000000. The layer fills the upper half, so the order counts
    // only within one layer.
    return uint64_t(uint32_t(layer) ^ 0x80000000u) << 32 | (uint32_t(order) ^ 0x80000000u);
}

struct SortKey {
    uint64_t layerAndOrder = 0;
    float depth = 0.0f;
    int32_t id = 0;  // creation order
};

// Lower first; along the axis the larger depth is further back, so it comes first.
bool Before(const SortKey& a, const SortKey& b) {
    if (a.layerAndOrder != b.layerAndOrder) return a.layerAndOrder < b.layerAndOrder;
    // With the default axis (0, 1, 0) the depth is y: something at y = 5 is drawn before something
    // at y = 2, which then covers it.
    if (a.depth != b.depth) return a.depth > b.depth;
    // std::sort does not keep the order of equal items, so without the id ties could change places
    // from frame to frame.
    return a.id < b.id;
}

struct Item {
    Renderer* renderer;
    SortKey outer;  // the group's key, or the renderer's own
    SortKey inner;  // the renderer's key inside its group
    Rect rect;      // world bounds in x and y
    int layerBit;
};

// Equal outer keys mean the same group (ids differ otherwise), so the order is lexicographic.
bool ItemBefore(const Item& a, const Item& b) {
    if (Before(a.outer, b.outer)) return true;
    if (Before(b.outer, a.outer)) return false;
    return Before(a.inner, b.inner);
}

float Depth(const Vector3& point) {
    return Vector3::Dot(point, RenderPipeline::transparencySortAxis);
}

// Climbs to the root and overwrites each find, so the enabled group nearest the root wins. Groups
// nested in it have no effect on the order, and disabled ones are passed over.
SortingGroup* OutermostGroup(const Renderer& r) {
    SortingGroup* found = nullptr;
    for (const Transform* t = &r.transform(); t; t = t->parent())
        for (SortingGroup* g : t->sceneObject().GetComponents<SortingGroup>())
            if (g->isActiveAndEnabled()) found = g;
    return found;
}

bool InLoadedScene(const Renderer& r) {
    const SceneObject& o = r.sceneObject();
    return !r.IsDestroyed() && !o.IsDestroyed() && r.isActiveAndEnabled() && o.scene() && !o.IsTemplate();
}

// Touching the edge counts as seen, so a zero-size renderer on the edge is kept.
bool Seen(const Rect& r, const Rect& seen) {
    return !(r.xMax() < seen.xMin() || r.xMin() > seen.xMax() || r.yMax() < seen.yMin() ||
             r.yMin() > seen.yMax());
}

// The part of a screen this high that a camera draws into, in whole pixels, top-down for the
// back end; none when it is empty.
std::optional<SDL_Rect> ScreenPart(const Camera& camera, int height) {
    const Rect part = camera.pixelRect();
    // Edges are rounded, not sizes, so cameras that share an edge meet without a gap or overlap.
    const int x0 = static_cast<int>(std::lround(part.xMin())),
              x1 = static_cast<int>(std::lround(part.xMax()));
    // The camera's rectangle counts from the bottom. On a screen 600 high, its lower half (0 to
    // 300) becomes rows 300 to 600.
    const int y0 = static_cast<int>(std::lround(height - part.yMax())),
              y1 = static_cast<int>(std::lround(height - part.yMin()));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    return SDL_Rect{x0, y0, x1 - x0, y1 - y0};
}

void SendVisibility(Renderer& r, bool visible) {
    // Held as handles because a callback may destroy other behaviours of the object. Whether one
    // is enabled is asked just before its turn, so one switched off by an earlier callback is
    // skipped.
    std::vector<Handle<Behaviour>> receivers;
    for (Behaviour* b : r.sceneObject().GetComponents<Behaviour>()) receivers.emplace_back(b);
    for (auto& h : receivers) {
        Behaviour* b = h.get();
        if (!b || !b->isActiveAndEnabled()) continue;
        if (visible)
            b->OnBecameVisible();
        else
            b->OnBecameInvisible();
    }
}

}  // namespace

Vector3 RenderPipeline::transparencySortAxis{0.0f, 1.0f, 0.0f};

// Refilled on each use. The raw pointers in it are good only within the call that gathered them.
struct RenderPipeline::Scratch {
    // Kept between frames for their capacity.
    std::vector<Item> items;
    std::vector<Camera*> cameras;
};

RenderPipeline::RenderPipeline(Window& window)
    : window_(window),
      resources_(std::make_unique<RenderResources>(window.NativeRenderer())),
      scratch_(std::make_unique<Scratch>()) {
    Pipelines().push_back(this);
}

RenderPipeline::~RenderPipeline() {
    auto& all = Pipelines();
    // Removed by value, so pipelines may be destroyed in any order and Current falls back to the
    // newest one left.
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

RenderPipeline* RenderPipeline::Current() {
    return Pipelines().empty() ? nullptr : Pipelines().back();
}

void RenderPipeline::AddPass(std::string name, Stage stage, int order, Pass pass) {
    Upsert(Passes(), PassEntry{std::move(name), stage, order, std::move(pass)});
    // Stable, so passes with the same stage and order run in the order they were added. Passes()
    // stays sorted from here on, and Render relies on it.
    std::stable_sort(Passes().begin(), Passes().end(), [](const PassEntry& a, const PassEntry& b) {
        return a.stage != b.stage ? a.stage < b.stage : a.order < b.order;
    });
}

void RenderPipeline::RemovePass(std::string_view name) {
    std::erase_if(Passes(), [&](const PassEntry& e) { return e.name == name; });
}

void RenderPipeline::AddViewModifier(std::string name, ViewModifier modifier) {
    Upsert(Modifiers(), ModifierEntry{std::move(name), std::move(modifier)});
}

void RenderPipeline::RemoveViewModifier(std::string_view name) {
    std::erase_if(Modifiers(), [&](const ModifierEntry& e) { return e.name == name; });
}

void RenderPipeline::AddFrameUpdate(std::string name, std::function<void()> update) {
    Upsert(Updates(), UpdateEntry{std::move(name), std::move(update)});
}

void RenderPipeline::RemoveFrameUpdate(std::string_view name) {
    std::erase_if(Updates(), [&](const UpdateEntry& e) { return e.name == name; });
}

void RenderPipeline::CollectCameras() {
    std::vector<Camera*>& cameras = scratch_->cameras;
    cameras.clear();
    for (Camera* c : Camera::allCameras())
        if (c->isActiveAndEnabled() && c->sceneObject().activeInHierarchy() && c->sceneObject().scene() &&
            !c->sceneObject().IsTemplate())
            cameras.push_back(c);
    // Lower depth draws first, so a higher one paints over it; cameras of equal depth keep their
    // order from allCameras.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](Camera* a, Camera* b) { return a->depth < b->depth; });
}

void RenderPipeline::Cull() {
    // Updates come before any bounds or camera is read, so what they move is tested at its new
    // place.
    RunFrameUpdates();
    SDL_Renderer* sdl = window_.NativeRenderer();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl, &width, &height);
    std::vector<Item>& items = scratch_->items;
    items.clear();
    for (Renderer* r : Renderer::All()) {
        // Cleared before the check below, so a renderer that was just disabled or left its scene
        // also ends up unseen and its change is reported.
        r->drawnThisFrame_ = false;
        if (!InLoadedScene(*r)) continue;
        const Bounds b = r->bounds();
        // Not sorted and without keys, as the order has no bearing on what is seen. The mask with
        // 31 keeps the shift within an int: layer 5 gives bit 32, tested against cullingMask.
        items.push_back({r,
                         {},
                         {},
                         Rect(b.min().x, b.min().y, b.size().x, b.size().y),
                         1 << (r->sceneObject().layer() & 31)});
    }
    CollectCameras();
    for (Camera* camera : scratch_->cameras) {
        int w = width, h = height;
        // The size only sets the view's aspect: the target texture's own, or the camera's part of
        // the screen. A camera whose part is empty sees nothing.
        if (const RenderTexture* target = camera->targetTexture.get()) {
            w = target->width();
            h = target->height();
        } else if (auto part = ScreenPart(*camera, height)) {
            w = part->w;
            h = part->h;
        } else {
            continue;
        }
        // ViewOf applies the view modifiers here too, so culling uses the same rectangle as
        // drawing.
        const Rect seen = ViewOf(*camera, w, h).WorldRect();
        for (const Item& item : items)
            if ((camera->cullingMask & item.layerBit) && Seen(item.rect, seen))
                item.renderer->drawnThisFrame_ = true;
    }
    SendVisibilityChanges();
}

void RenderPipeline::SendVisibilityChanges() {
    // Gathered first and called afterwards, since a callback may create or destroy renderers and
    // so change the list being walked.
    std::vector<Handle<Renderer>> changed;
    for (Renderer* r : Renderer::All())
        if (r->drawnThisFrame_ != r->visible_) changed.emplace_back(r);
    for (auto& h : changed) {
        Renderer* r = h.get();
        if (!r) continue;
        // Stored before the callbacks, so each change is reported once. A destroyed renderer that
        // can still be reached is updated but sends nothing.
        r->visible_ = r->drawnThisFrame_;
        if (!r->IsDestroyed() && !r->sceneObject().IsDestroyed()) SendVisibility(*r, r->visible_);
    }
}

CameraView RenderPipeline::ViewOf(const Camera& camera, int width, int height) {
    CameraView view;
    const Transform& t = camera.transform();
    const Vector3 position = t.position();
    view.center = {position.x, position.y};
    if (camera.orthographic) {
        view.halfHeight = camera.orthographicSize;
    } else {
        // A perspective camera shows the z = 0 plane as the game lays it out.
        view.halfHeight = std::tan(camera.fieldOfView * 0.5f * Mathf::Deg2Rad) * std::fabs(position.z);
    }
    // An orthographic size of 0, or a perspective camera at z = 0, would otherwise make
    // WorldToPixel divide by zero.
    view.halfHeight = std::max(view.halfHeight, 1e-4f);
    // A half height of 5 at 1920 x 1080 gives a half width of about 8.89.
    view.halfWidth = view.halfHeight * static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    view.rotationDegrees = t.eulerAngles().z;
    // Each modifier sees the changes of those before it. The half width is already worked out, so
    // a modifier that zooms has to scale both halves to keep the aspect. The copy lets one add or
    // remove modifiers.
    for (const auto& m : std::vector<ModifierEntry>(Modifiers())) m.run(camera, view);
    return view;
}

void RenderPipeline::Render() {
    RunFrameUpdates();
    stats_ = {};
    SDL_Renderer* sdl = window_.NativeRenderer();
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(sdl, &width, &height);
    // Serves the cameras that fill the screen and the overlay passes; the others get a context of
    // their own size.
    RenderContext context(sdl, width, height);
    context.SetResources(resources_.get());
    context.SetSurface(window_.OffscreenSurface());

    // Collect and sort once.
    std::vector<Item>& items = scratch_->items;
    items.clear();
    // Saves the climb through every renderer's parents when no group exists.
    const bool groups = SortingGroup::Count() > 0;
    for (Renderer* r : Renderer::All()) {
        r->drawnThisFrame_ = false;
        if (!InLoadedScene(*r)) continue;
        Item item{r, {}, {}, {}, 1 << (r->sceneObject().layer() & 31)};
        const Bounds b = r->bounds();
        item.rect = Rect(b.min().x, b.min().y, b.size().x, b.size().y);
        SortKey own{LayerAndOrder(SortingLayer::GetLayerValueFromName(r->sortingLayerName), r->sortingOrder),
                    Depth(r->SortPoint(b)), r->InstanceId()};
        SortingGroup* group = groups ? OutermostGroup(*r) : nullptr;
        if (group) {
            // The depth is that of the group's position, not its members', so all of them share
            // one outer key. They stay together in the sorted list and nothing from outside is
            // drawn between them.
            item.outer = {LayerAndOrder(SortingLayer::GetLayerValueFromName(group->sortingLayerName),
                                        group->sortingOrder),
                          Depth(group->transform().position()), group->InstanceId()};
            item.inner = own;
        } else {
            item.outer = own;
        }
        items.push_back(item);
    }
    std::sort(items.begin(), items.end(), ItemBefore);
    stats_.renderers = static_cast<int>(items.size());

    CollectCameras();
    const std::vector<Camera*>& cameras = scratch_->cameras;

    auto runPasses = [&](RenderContext& into, Stage stage) {
        // A copy, so a pass may add or remove passes while it runs; the flush after each sends its
        // drawing before the next one starts.
        for (const auto& p : std::vector<PassEntry>(Passes())) {
            if (p.stage != stage) continue;
            p.run(into);
            into.Flush();
        }
    };
    // `part`: the camera draws into a viewport of the target, which a clear would overrun.
    auto drawCamera = [&](Camera& camera, RenderContext& into, int w, int h, bool part = false) {
        const CameraView view = ViewOf(camera, w, h);
        // Also sends what was gathered before, which has to reach the target ahead of the clear
        // below.
        into.SetView(&camera, view);
        if (camera.clearFlags == CameraClearFlags::SolidColor) {
            Color32 c(camera.backgroundColor);
            SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
            if (part) {
                // SDL_RenderFillRect without a rectangle fills just the viewport, where
                // SDL_RenderClear would wipe the whole target. Without blending, the background
                // replaces the old pixels even when its alpha is below 255.
                SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(sdl, nullptr);
            } else {
                SDL_RenderClear(sdl);
            }
        }
        runPasses(into, Stage::BeforeScene);
        const Rect seen = view.WorldRect();
        for (const Item& item : items) {
            // The list is shared and already sorted, so each camera only filters it, and a
            // renderer seen by two cameras counts twice in drawn.
            if (!(camera.cullingMask & item.layerBit) || !Seen(item.rect, seen)) continue;
            // A Draw may destroy things; a renderer destroyed earlier in the loop is skipped.
            if (item.renderer->IsDestroyed()) continue;
            item.renderer->Draw(into);
            item.renderer->drawnThisFrame_ = true;
            ++stats_.drawn;
        }
        into.Flush();
        runPasses(into, Stage::AfterScene);
    };

    // Cameras drawing into textures first, so the screen's cameras can show their pictures.
    for (Camera* camera : cameras) {
        RenderTexture* target = camera->targetTexture.get();
        if (!target) continue;
        SDL_Texture* sdlTarget = resources_->Target(*target);
        // A camera whose texture cannot be made or set as the target is skipped for this frame.
        if (!sdlTarget || SDL_SetRenderTarget(sdl, sdlTarget) != 0) continue;
        {
            // Its block ends before the pixels are read, so the context's destructor has flushed
            // by then. No surface is set, because the drawing goes into a texture and not to the
            // window.
            RenderContext into(sdl, target->width(), target->height());
            into.SetResources(resources_.get());
            drawCamera(*camera, into, target->width(), target->height());
            stats_.batches += into.batches();
        }
        std::vector<Color32> rows(static_cast<size_t>(target->width()) * target->height());
        // Reads while the texture is still the target and copies the picture into texture_, which
        // sprites can then draw like any other texture. A failed read leaves its earlier contents.
        if (SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_RGBA32, rows.data(), target->width() * 4) ==
            0) {
            auto picture = detail::TextureFromTopDownRows(rows.data(), target->width() * 4, target->width(),
                                                          target->height());
            target->texture_->SetPixels(picture->GetPixels());
            target->texture_->Apply();
        }
        SDL_SetRenderTarget(sdl, nullptr);
    }

    bool screenCleared = false;
    // Parts of the screen no camera covers show the background, not an old frame.
    for (Camera* camera : cameras) {
        // The rectangle is in fractions of the screen: (0, 0) to (1, 1) covers it all and needs no
        // background. One camera covering less is enough to clear the screen once.
        const Rect& r = camera->rect;
        if (camera->targetTexture || (r.xMin() <= 0 && r.yMin() <= 0 && r.xMax() >= 1 && r.yMax() >= 1))
            continue;
        Color32 c(background);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderClear(sdl);
        break;
    }
    for (Camera* camera : cameras) {
        if (camera->targetTexture) continue;
        // Screen and the drawing target agree in size.
        const auto part = ScreenPart(*camera, height);
        if (!part) continue;
        if (part->x == 0 && part->y == 0 && part->w == width && part->h == height) {
            drawCamera(*camera, context, width, height);
        } else {
            // SDL applies the viewport when drawing is issued, so what was gathered for the full
            // screen has to go out before it changes.
            context.Flush();
            const SDL_Rect viewport = *part;
            SDL_RenderSetViewport(sdl, &viewport);
            {
                // Sized to the viewport, with its pixel (0, 0) at the viewport's corner. It has to
                // be destroyed, and so flushed, before the viewport is reset below.
                RenderContext into(sdl, viewport.w, viewport.h);
                into.SetResources(resources_.get());
                into.SetSurface(window_.OffscreenSurface());
                drawCamera(*camera, into, viewport.w, viewport.h, true);
                stats_.batches += into.batches();
            }
            SDL_RenderSetViewport(sdl, nullptr);
        }
        // Set for each camera that drew on the screen, whatever its clearFlags; only when none did
        // is the background painted below.
        screenCleared = true;
    }
    if (!screenCleared) {
        Color32 c(background);
        SDL_SetRenderDrawColor(sdl, c.r, c.g, c.b, c.a);
        SDL_RenderClear(sdl);
    }
    context.SetScreenView();
    runPasses(context, Stage::Overlay);
    context.Flush();
    stats_.batches += context.batches();
    // Comes after the last flush, since an open batch still points at a back-end texture.
    resources_->Purge();

    // Visibility last, so callbacks that destroy or move things act on a finished frame.
    SendVisibilityChanges();
}

}  // namespace engine
