#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/render/RenderContext.h"

namespace engine {

class Camera;
class RenderResources;
class Texture2D;
class Window;

// Draws the frame into a window. One frame:
//   1. every active, enabled renderer of the loaded scenes is collected and sorted once
//      (see Renderer);
//   2. for each enabled camera by depth: the view is taken from the camera and passed through
//      the view modifiers; the camera clears (unless its clearFlags say not); BeforeScene
//      passes; the renderers its culling mask and view keep, in sorted order; AfterScene passes;
//   3. Overlay passes once, in screen pixels (camera() null);
//   4. visibility changes are sent (OnBecameVisible / OnBecameInvisible).
//
// Extension points for the modules drawn by the renderer, registered by name (process-wide,
// so a module may register before any pipeline exists; a second registration of a name replaces
// the first):
//   - passes, run in `order` within their stage, drawing through the RenderContext: a 2D light
//     pass is an AfterScene pass that darkens and lights the camera's picture (Multiply and
//     Additive blends); UI canvases are an Overlay pass (or AfterScene for canvases bound to a
//     camera); flash and fade are Overlay passes filling the screen;
//   - view modifiers, which change a camera's view for the frame without moving the camera:
//     shake (centre offset), zoom (half sizes), rotation.
// Renderers of new kinds derive from Renderer and are found without registration.
class RenderPipeline {
public:
    explicit RenderPipeline(Window& window);
    ~RenderPipeline();
    RenderPipeline(const RenderPipeline&) = delete;
    RenderPipeline& operator=(const RenderPipeline&) = delete;

    // The pipeline drawing now (the last one made that still exists), or null.
    static RenderPipeline* Current();

    // Draws one frame into the window's back buffer; the window presents it. Without a camera
    // the screen is cleared to `background`.
    void Render();
    // A frame that nobody sees: the frame updates run, and each renderer becomes visible or
    // invisible (with the callbacks) exactly as Render would decide, but nothing is drawn. The
    // game plays the same either way; headless runs draw only the frames a screenshot needs.
    void Cull();
    Color background = Color(0.08f, 0.09f, 0.12f, 1.0f);

    // Renderers sort by the dot product of their sort point with this axis, larger first
    // (drawn behind): with (0, 1, 0) things further up the screen are further back.
    static Vector3 transparencySortAxis;

    GRAVIK_NESTED_ENUM(Stage, int, (BeforeScene, 0), (AfterScene, 1), (Overlay, 2));
    using Pass = std::function<void(RenderContext& context)>;
    static void AddPass(std::string name, Stage stage, int order, Pass pass);
    static void RemovePass(std::string_view name);
    using ViewModifier = std::function<void(const Camera& camera, CameraView& view)>;
    static void AddViewModifier(std::string name, ViewModifier modifier);
    static void RemoveViewModifier(std::string_view name);
    // Work every frame needs whether it is drawn or not (the canvases' layout, which input reads):
    // first thing in Render and in Cull, in the order added.
    static void AddFrameUpdate(std::string name, std::function<void()> update);
    static void RemoveFrameUpdate(std::string_view name);

    // The view a camera has this frame, modifiers applied, for a target of the given size.
    static CameraView ViewOf(const Camera& camera, int width, int height);

    struct Stats {
        int renderers = 0;  // collected for sorting
        int drawn = 0;      // Draw calls, summed over cameras
        int batches = 0;
    };
    const Stats& stats() const { return stats_; }

private:
    struct Scratch;
    void CollectCameras();
    // Renderers whose visibility changed this frame get OnBecameVisible / OnBecameInvisible.
    static void SendVisibilityChanges();
    Window& window_;
    std::unique_ptr<RenderResources> resources_;
    std::unique_ptr<Scratch> scratch_;
    Stats stats_;
};

}  // namespace engine
