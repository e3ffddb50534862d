#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/render/Material.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/Transform.h"

namespace engine {

class Camera;
class Graphic;

GRAVIK_ENUM(RenderMode, int32_t, (ScreenSpaceOverlay, 0),  // drawn over every camera, in screen pixels
            (WorldSpace, 1));  // a rectangle in the world at its transform, seen by cameras

// The root of a user-interface tree. Its RectTransform is its drawing area: the screen divided
// by the scale factor for screen-space canvases (kept in step every frame), its own size delta in
// the world otherwise. Screen-space canvases are drawn in rising sortingOrder after the scene;
// among equal orders, in creation order. Graphics draw in hierarchy order, later ones on top.
class Canvas : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int32_t sortingOrder = 0;

    // Screen pixels per canvas unit (screen space; from a CanvasScaler when there is one).
    float scaleFactor() const;
    RectTransform& rectTransform() const;

    // A point in canvas units (from the canvas's lower-left corner) in screen pixels, y up; for
    // world-space canvases through the main camera (none: the point unchanged).
    Vector2 CanvasToScreen(Vector2 point) const;
    Vector2 ScreenToCanvas(Vector2 screen) const;

    // The active, enabled canvases, in drawing order.
    static std::vector<Canvas*> AllInDrawOrder();
    // Runs pending layout of every canvas now (the draw does so too).
    static void ForceUpdateCanvases();

    // The graphics this canvas draws, in drawing order, with their group alpha.
    struct Entry {
        Graphic* graphic;
        float alpha;          // product of the canvas groups above it
        bool interactable;    // no group above says otherwise
        bool blocksRaycasts;  // likewise
    };
    std::vector<Entry> CollectGraphics() const;

    void Awake() override;
    void OnDestroy() override;

    // Engine use: the draw of one canvas into the context.
    void DrawInto(RenderContext& context) const;

private:
    void FitToScreen() const;
};

GRAVIK_ENUM(ScaleMode, int32_t, (ConstantPixelSize, 0), (ScaleWithScreenSize, 1));

// How a screen-space canvas scales: a constant factor, or with the screen against a reference
// resolution, blending width and height on a log scale by matchWidthOrHeight (0 width, 1 height).
class CanvasScaler : public Behaviour {
public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;
    Vector2 referenceResolution{1920.0f, 1080.0f};
    float matchWidthOrHeight = 0.0f;

    float FactorFor(int screenWidth, int screenHeight) const;
};

// Fades and gates a subtree: alpha multiplies down nested groups; a non-interactable group makes
// its selectables refuse input; one that does not block raycasts lets the pointer through.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When false, groups above this one no longer apply.
    bool ignoreParentGroups = false;
};

// Something a canvas draws: a colour over its RectTransform's rectangle. Raycast targets are what
// the pointer hits.
class Graphic : public Behaviour {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    Handle<Material> material;
    // Multiplied into the colour; a selectable sets it for its state.
    Color stateTint = Color::white();

    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    // Its rectangle in its canvas's units, lower-left corner first, scales of the tree applied.
    Rect CanvasRect() const;
    // The preferred size of its content (native sprite size, text extent); zero when none.
    virtual Vector2 PreferredSize() const { return Vector2::zero(); }

    // Draws into the context, positions mapped by `canvas`, colours multiplied by `alpha`.
    virtual void Draw(RenderContext& context, const Canvas& canvas, float alpha) const = 0;

protected:
    Color Tinted(float alpha) const;
    BlendMode Blend() const;
    // The canvas rectangle's corners in the context's space: bottom-left, bottom-right,
    // top-right, top-left.
    static std::array<Vector3, 4> Corners(const Canvas& canvas, const RenderContext& context, const Rect& r);
};

// The rectangle of a RectTransform in its canvas's units (lower-left corner from the canvas's
// lower-left corner), with every local scale down the tree applied.
Rect CanvasRectOf(const RectTransform& rect);

}  // namespace engine
