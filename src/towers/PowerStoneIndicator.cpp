/*
 * Keeps a UI icon for a refund stone near the screen's edge while the main camera does not show
 * the stone. Start builds the icon and sets initialized last, so LateUpdate does nothing until the
 * whole setup has succeeded. From then on LateUpdate switches the icon by visibility and carries
 * the stone's position from world to viewport to screen to canvas. The icon hangs under the canvas
 * and not under the stone, so OnDestroy has to remove it.
 */
#include "towers/PowerStoneIndicator.h"

#include <algorithm>

#include "core/scene/ComponentX.h"
#include "engine/base/Color.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "towers/PowerStone.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

void PowerStoneIndicator::Start() {
    // IsPickup is read only here, so it must be set before the stone's first frame.
    const PowerStone* stone = GetComponent<PowerStone>();
    if (!stone || stone->IsPickup) {
        Object::Destroy(this);
        return;
    }
    SceneObject* holder = ComponentX::GetByName(this, "Canvas");
    Canvas* found = holder ? holder->GetComponent<Canvas>() : nullptr;
    if (!found || !IconTemplate) return;
    canvas = found;
    SceneObject* made = Instantiate(*IconTemplate, &holder->transform());
    if (!made) return;
    icon = made;
    // LateUpdate may already switch the icon on and move it during visibleDelay; clear images keep
    // it unseen until the delayed call turns them white.
    for (Image* image : made->GetComponentsInChildren<Image>(true)) {
        image->color = Color::clear();
        image->SetNativeSize();
        images.emplace_back(image);
    }
    ComponentX::DoIn(
        this,
        [this](const CallArgs&) {
            for (const Handle<Image>& image : images)
                if (Image* i = image.get()) i->color = Color::white();
        },
        visibleDelay);
    made->SetActive(!IsOnScreen());
    initialized = true;
}

// Whether the main camera shows the stone: its view, in front of the camera.
bool PowerStoneIndicator::IsOnScreen() const {
    // Without a camera the stone counts as on screen, so Start leaves the icon hidden.
    const Camera* camera = Camera::main();
    if (!camera) return true;
    const Vector3 v = camera->WorldToViewportPoint(transform().position());
    return v.z >= 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
}

void PowerStoneIndicator::LateUpdate() {
    SceneObject* shown = icon.get();
    const Camera* camera = Camera::main();
    const Canvas* onCanvas = canvas.get();
    if (!initialized || !shown || !camera || !onCanvas) return;
    shown->SetActive(!IsOnScreen());
    if (!shown->activeSelf()) return;
    Vector3 viewport = camera->WorldToViewportPoint(transform().position());
    if (viewport.z < 0) {
        // Behind the camera: mirrored, then pushed out to the edge.
        Vector3 v{1 - viewport.x, 1 - viewport.y, 0};
        // Dividing by the larger coordinate brings it to 1: viewport (0.3, 0.6) mirrors to (0.7,
        // 0.4) and becomes (1, 0.57), on the right edge. With neither above 0 nothing is scaled,
        // and the clamp below gives the lower left corner.
        const float largest = std::max({v.x, v.y, 0.0f});
        if (largest > 0) v = v / largest;
        viewport = v;
    }
    const Vector3 screen = camera->ViewportToScreenPoint({viewport.x, viewport.y, 0});
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    // std::clamp needs its low bound not above its high one. On a screen 60 wide with a buffer of
    // 40, the upper bound of 20 is raised to 40.
    const Vector2 clamped{std::clamp(screen.x, EdgeBuffer, std::max(EdgeBuffer, w - EdgeBuffer)),
                          std::clamp(screen.y, EdgeBuffer, std::max(EdgeBuffer, h - EdgeBuffer))};
    if (auto* rect = dynamic_cast<RectTransform*>(&shown->transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({0, 0});
        rect->SetAnchoredPosition(onCanvas->ScreenToCanvas(clamped));
    }
}

void PowerStoneIndicator::OnDestroy() {
    if (SceneObject* shown = icon.get()) Object::Destroy(shown);
}

}  // namespace Gravik

GRAVIK_REFLECT(PowerStoneIndicator, "PowerStoneIndicator") {
    type.Base<Behaviour>()
        .Field("EdgeBuffer", &PowerStoneIndicator::EdgeBuffer)
        .Field("IconTemplate", &PowerStoneIndicator::IconTemplate)
        .Field("icon", &PowerStoneIndicator::icon)
        .Field("initialized", &PowerStoneIndicator::initialized);
}
