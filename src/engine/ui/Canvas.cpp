/*
 * Keeps the list of canvases, lays them out every frame and draws them in sorted order. Awake
 * enters a canvas in the list and registers the passes once; the frame update then sizes overlay
 * canvases to the screen and rebuilds dirty layout, and the draw passes collect each root canvas's
 * graphics with the state inherited from canvas groups. Rectangles are measured in canvas units
 * from the root rect's minimum corner. They become pixels through the scale factor on overlay
 * canvases, and go through the canvas transform and camera otherwise.
 */
#include "engine/ui/Canvas.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Layout.h"

namespace engine {

namespace {

// Canvases in creation order; the passes walk them every frame.
std::vector<Canvas*>& Canvases() {
    return WorldList<Canvas>();
}

// Runs its body once per process. The passes hold no canvas and fetch the list on each run, so
// canvases created later are covered too.
void RegisterPasses() {
    static bool done = false;
    if (done) return;
    done = true;
    // Layout is part of every frame, drawn or not: pointers and navigation read the rects.
    RenderPipeline::AddFrameUpdate("ui.layout", &Canvas::ForceUpdateCanvases);
    RenderPipeline::AddPass("ui.canvas", RenderPipeline::Stage::Overlay, 100, [](RenderContext& context) {
        for (Canvas* c : Canvas::AllInDrawOrder())
            if (c->renderMode == RenderMode::ScreenSpaceOverlay) c->DrawInto(context);
    });
    RenderPipeline::AddPass("ui.worldcanvas", RenderPipeline::Stage::AfterScene, 100,
                            [](RenderContext& context) {
                                for (Canvas* c : Canvas::AllInDrawOrder())
                                    if (c->renderMode == RenderMode::WorldSpace) c->DrawInto(context);
                            });
}

// A rect resolved to canvas space: its minimum corner, the scale accumulated down to it, and its
// size with that scale applied.
struct Placed {
    Vector2 min;
    Vector2 scale;
    Vector2 size;
};

// Recurses up to the topmost rect, which is placed at zero with scale one, so its own position and
// scale do not count. Only scale is carried down, not rotation. For example, under an unscaled
// root, a 200 by 100 child with scale 2, centred pivot and pivot point (400, 300) has size (400,
// 200) and minimum (200, 200).
Placed Place(const RectTransform& rt) {
    auto* parent = dynamic_cast<const RectTransform*>(rt.parent());
    if (!parent) return {Vector2::zero(), Vector2::one(), rt.size()};
    const Placed p = Place(*parent);
    // The pivot's offset lies in the parent's space, so it takes the parent's scale; the rect's
    // own scale applies only to its size.
    const Vector2 pivotAt = p.min + Vector2::Scale(rt.PivotInParent(), p.scale);
    const Vector3 ls = rt.localScale();
    const Vector2 scale = Vector2::Scale(p.scale, {ls.x, ls.y});
    const Vector2 size = Vector2::Scale(rt.size(), scale);
    return {pivotAt - Vector2::Scale(rt.pivot(), size), scale, size};
}

// The top of the RectTransform chain above (or at) a transform.
const RectTransform* RootRect(const Transform& t) {
    const RectTransform* root = dynamic_cast<const RectTransform*>(&t);
    // A parent that is not a RectTransform ends the chain, even if there are more rects above it.
    // The result is null when neither the transform nor its direct parent is one.
    for (const Transform* p = t.parent(); p; p = p->parent())
        if (auto* r = dynamic_cast<const RectTransform*>(p))
            root = r;
        else
            break;
    return root;
}

}  // namespace

Rect CanvasRectOf(const RectTransform& rect) {
    const Placed p = Place(rect);
    return Rect(p.min.x, p.min.y, p.size.x, p.size.y);
}

// ---- Canvas

void Canvas::Awake() {
    RegisterPasses();
    // Must happen before rectTransform() is used, as that casts without a check.
    if (!dynamic_cast<RectTransform*>(&transform())) sceneObject().AddComponent<RectTransform>();
    Canvases().push_back(this);
}

void Canvas::OnDestroy() {
    // The list holds plain pointers, so a canvas has to leave it before it is gone.
    std::erase(Canvases(), this);
}

RectTransform& Canvas::rectTransform() const {
    return static_cast<RectTransform&>(transform());
}

// Pixels per canvas unit. Only an overlay canvas with an enabled scaler can differ from 1.
float Canvas::scaleFactor() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return 1.0f;
    const auto* scaler = sceneObject().GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->FactorFor(Screen::width(), Screen::height()) : 1.0f;
}

// Makes the root rect span the screen in canvas units: 1920 pixels at factor 2 give a width of
// 960. The anchors coincide so that the size delta alone sets the size. World-space canvases keep
// their own size.
void Canvas::FitToScreen() const {
    if (renderMode != RenderMode::ScreenSpaceOverlay) return;
    RectTransform& rt = rectTransform();
    const float f = scaleFactor();
    rt.SetAnchorMin(Vector2::zero());
    rt.SetAnchorMax(Vector2::zero());
    rt.SetPivot({0.5f, 0.5f});
    rt.SetSizeDelta({Screen::width() / f, Screen::height() / f});
}

Vector2 Canvas::CanvasToScreen(Vector2 point) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return point * scaleFactor();
    const RectTransform& rt = rectTransform();
    // Canvas points count from the rect's minimum corner but local points from its pivot. For a
    // rect 800 wide with a centred pivot, rect().x is -400, so canvas x 0 becomes local -400.
    const Vector2 local = point + Vector2(rt.rect().x, rt.rect().y);
    const Vector3 world = rt.TransformPoint({local.x, local.y, 0.0f});
    const Camera* cam = Camera::main();
    if (!cam) return {world.x, world.y};
    const Vector3 s = cam->WorldToScreenPoint(world);
    return {s.x, s.y};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    if (renderMode == RenderMode::ScreenSpaceOverlay) return screen * (1.0f / scaleFactor());
    const RectTransform& rt = rectTransform();
    const Camera* cam = Camera::main();
    Vector3 world =
        cam ? cam->ScreenToWorldPoint({screen.x, screen.y, 0.0f}) : Vector3(screen.x, screen.y, 0.0f);
    // Replaces the depth from the camera with the canvas's own before converting to local space.
    world.z = rt.position().z;
    const Vector3 local = rt.InverseTransformPoint(world);
    return Vector2(local.x, local.y) - Vector2(rt.rect().x, rt.rect().y);
}

// Returns a new list, so a canvas created or destroyed during drawing does not disturb the
// caller's loop over it.
std::vector<Canvas*> Canvas::AllInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : Canvases()) {
        if (!c->isActiveAndEnabled()) continue;
        // A canvas inside another belongs to the outer one's tree.
        if (RootRect(c->transform()) != &c->rectTransform()) continue;
        out.push_back(c);
    }
    // The sort is stable, so canvases with equal sortingOrder keep their creation order and the
    // later one draws on top.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void Canvas::ForceUpdateCanvases() {
    for (Canvas* c : Canvases()) {
        if (!c->isActiveAndEnabled()) continue;
        // Fitting comes first because layout depends on the size of the root.
        c->FitToScreen();
        LayoutRebuilder::RebuildDirty(c->rectTransform());
    }
}

namespace {

// Walks depth first and adds a parent before its children, so children paint over it and later
// siblings over earlier ones. The group state is passed by value, so a group affects its own
// subtree and not its siblings. An inactive object cuts off its whole subtree.
void Collect(const Transform& t, float alpha, bool interactable, bool blocks,
             std::vector<Canvas::Entry>& out) {
    const SceneObject& o = t.sceneObject();
    if (!o.activeInHierarchy()) return;
    if (auto* group = o.GetComponent<CanvasGroup>(); group && group->enabled()) {
        // The reset precedes the group's own values, which still apply: a group with alpha 0.5
        // inside another with 0.5 gives 0.25, or 0.5 when it ignores its parents.
        if (group->ignoreParentGroups) {
            alpha = 1.0f;
            interactable = true;
            blocks = true;
        }
        alpha *= group->alpha;
        interactable = interactable && group->interactable;
        blocks = blocks && group->blocksRaycasts;
    }
    // A disabled graphic is left out, yet its children are still visited.
    if (auto* g = o.GetComponent<Graphic>(); g && g->enabled())
        out.push_back({g, alpha, interactable, blocks});
    for (int i = 0, n = t.childCount(); i < n; ++i) Collect(*t.GetChild(i), alpha, interactable, blocks, out);
}

}  // namespace

std::vector<Canvas::Entry> Canvas::CollectGraphics() const {
    std::vector<Entry> out;
    Collect(transform(), 1.0f, true, true, out);
    return out;
}

// Fully transparent entries are skipped only here; they stay in the list from CollectGraphics for
// its other callers.
void Canvas::DrawInto(RenderContext& context) const {
    for (const Entry& e : CollectGraphics())
        if (e.alpha > 0.0f) e.graphic->Draw(context, *this, e.alpha);
}

// ---- CanvasScaler

float CanvasScaler::FactorFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0.0f ? scaleFactor : 1.0f;
    // Keeps zero and negative values out of the divisions and logarithms below.
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0 ||
        screenHeight <= 0)
        return 1.0f;
    // Blending the logarithms makes doubling and halving cancel out. With a reference of 800 by
    // 600 and a screen of 1600 by 300, w is 1 and h is -1; a match of 0.5 gives 0 and so a factor
    // of 1, where averaging the ratios 2 and 0.5 would give 1.25.
    const float w = std::log2(screenWidth / referenceResolution.x);
    const float h = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(Mathf::Lerp(w, h, matchWidthOrHeight));
}

// ---- Graphic

RectTransform* Graphic::rectTransform() const {
    return dynamic_cast<RectTransform*>(&transform());
}

// Looks only at the top of the rect chain, so a graphic under a nested canvas reports the outer
// one. Null when that top object has no Canvas.
Canvas* Graphic::canvas() const {
    const RectTransform* root = RootRect(transform());
    return root ? root->sceneObject().GetComponent<Canvas>() : nullptr;
}

Rect Graphic::CanvasRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? CanvasRectOf(*rt) : Rect();
}

// Multiplies all the factors, so any zero alpha hides the graphic: colour alpha 0.8, tint 0.5 and
// group alpha 0.5 give 0.2. The material takes part only if it has a "_Color" property.
Color Graphic::Tinted(float alpha) const {
    Color c(color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b, color.a * stateTint.a);
    if (const Material* m = material.get(); m && m->HasProperty("_Color")) {
        const Color mc = m->GetColor("_Color");
        c = Color(c.r * mc.r, c.g * mc.g, c.b * mc.b, c.a * mc.a);
    }
    c.a *= alpha;
    return c;
}

BlendMode Graphic::Blend() const {
    const Material* m = material.get();
    return m ? m->blend() : BlendMode::Alpha;
}

// Corners run around the rect from (xMin, yMin) through (xMax, yMin). Without a camera they are in
// pixels, so (10, 5) at factor 2 becomes (20, 10, 0); with one they are world points.
std::array<Vector3, 4> Graphic::Corners(const Canvas& canvas, const RenderContext& context, const Rect& r) {
    const std::array<Vector2, 4> points{Vector2(r.xMin(), r.yMin()), Vector2(r.xMax(), r.yMin()),
                                        Vector2(r.xMax(), r.yMax()), Vector2(r.xMin(), r.yMax())};
    std::array<Vector3, 4> out;
    if (context.camera() == nullptr) {
        const float f = canvas.scaleFactor();
        for (int i = 0; i < 4; ++i) out[i] = {points[i].x * f, points[i].y * f, 0.0f};
        return out;
    }
    const RectTransform& rt = canvas.rectTransform();
    const Rect own = rt.rect();
    // Shifts from the minimum corner to the pivot-based local space that TransformPoint expects,
    // as CanvasToScreen does.
    for (int i = 0; i < 4; ++i) out[i] = rt.TransformPoint({points[i].x + own.x, points[i].y + own.y, 0.0f});
    return out;
}

}  // namespace engine

GRAVIK_REFLECT(engine::Canvas, "Canvas") {
    type.Base<engine::Behaviour>()
        .Field("renderMode", &engine::Canvas::renderMode)
        .Field("sortingOrder", &engine::Canvas::sortingOrder);
}
GRAVIK_REFLECT(engine::CanvasScaler, "CanvasScaler") {
    type.Base<engine::Behaviour>()
        .Field("uiScaleMode", &engine::CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &engine::CanvasScaler::scaleFactor)
        .Field("referenceResolution", &engine::CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &engine::CanvasScaler::matchWidthOrHeight);
}
GRAVIK_REFLECT(engine::CanvasGroup, "CanvasGroup") {
    type.Base<engine::Behaviour>()
        .Field("alpha", &engine::CanvasGroup::alpha)
        .Field("interactable", &engine::CanvasGroup::interactable)
        .Field("blocksRaycasts", &engine::CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &engine::CanvasGroup::ignoreParentGroups);
}
// Registers colour and raycastTarget only; stateTint and material are not among the reflected
// fields.
GRAVIK_REFLECT(engine::Graphic, "Graphic") {
    type.Base<engine::Behaviour>()
        .Field("color", &engine::Graphic::color)
        .Field("raycastTarget", &engine::Graphic::raycastTarget);
}
GRAVIK_REFLECT(engine::RenderMode, "RenderMode") {
    type.Values();
}
GRAVIK_REFLECT(engine::ScaleMode, "ScaleMode") {
    type.Values();
}
