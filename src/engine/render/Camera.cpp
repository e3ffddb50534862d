/*
 * Keeps the list of enabled cameras, picks the main one from it, and converts points between
 * world, viewport and screen. Enabling, disabling and destroying a camera maintain the list.
 * Conversions between world and screen pass through the viewport: the view's half size links world
 * to viewport, and the camera's pixel rectangle links viewport to screen. Picking rays are built
 * from the same conversions, so they agree with where points are projected.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/base/Mathf.h"
#include "engine/base/Quaternion.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screen.h"
#include "engine/scene/FindObjects.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

namespace {

// The enabled cameras, so that finding the main one does not walk every object.
std::vector<Camera*>& EnabledCameras() {
    return WorldList<Camera>();
}

// Does nothing for a camera that is not listed, so it can run before adding and again on
// destruction. The others keep their order.
void Forget(Camera* camera) {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
}

// Being in the list is not enough: the tag, the object's active state and its scene are read
// afresh at each call.
bool IsMainCandidate(const Camera* camera) {
    const SceneObject& object = camera->sceneObject();
    return !camera->IsDestroyed() && !object.IsDestroyed() && camera->isActiveAndEnabled() &&
           object.activeInHierarchy() && object.scene() != nullptr && object.CompareTag("MainCamera");
}

// A depth this close to the camera's plane stands for it, so perspective points never divide by 0.
constexpr float MinPerspectiveDepth = 1e-6f;

// Keeps the sign, so a point just behind the camera stays behind: -1e-7 becomes -1e-6, while 0
// counts as in front.
float SafeDepth(float z) {
    if (std::fabs(z) >= MinPerspectiveDepth) return z;
    return z < 0.0f ? -MinPerspectiveDepth : MinPerspectiveDepth;
}

}  // namespace

Camera::~Camera() {
    Forget(this);
}

void Camera::OnEnable() {
    // Removing first keeps a single entry if this runs twice, and puts the camera at the end of
    // the enabling order.
    Forget(this);
    EnabledCameras().push_back(this);
}

void Camera::OnDisable() {
    Forget(this);
}

// Clamps the edges rather than the size, so a part hanging off the screen loses only what is
// outside. Edges at -0.25 and 0.5 on a screen 800 wide give x 0 and width 400. A part wholly
// outside ends with width or height 0.
Rect Camera::pixelRect() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float x0 = std::clamp(rect.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect.xMax(), 0.0f, 1.0f);
    const float y0 = std::clamp(rect.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect.yMax(), 0.0f, 1.0f);
    return Rect(x0 * w, y0 * h, std::max(0.0f, x1 - x0) * w, std::max(0.0f, y1 - y0) * h);
}

float Camera::aspect() const {
    const Rect r = pixelRect();
    // An empty part keeps the screen's shape, so conversions stay finite.
    if (!(r.width > 0.0f) || !(r.height > 0.0f))
        return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    return r.width / r.height;
}

// This is the live list, so enabling or disabling a camera while looping over it changes what is
// being looped over.
const std::vector<Camera*>& Camera::allCameras() {
    return EnabledCameras();
}

Camera* Camera::main() {
    std::vector<Camera*> candidates;
    for (Camera* camera : EnabledCameras())
        if (IsMainCandidate(camera)) candidates.push_back(camera);
    // With one candidate or none there is no order to settle, and the walk through the scenes is
    // avoided.
    if (candidates.size() <= 1) return candidates.empty() ? nullptr : candidates.front();

    // Several: the first in scene order wins, whatever order they were enabled in.
    Camera* first = nullptr;
    // Returning false from the visitor ends the walk at the first match.
    detail::VisitLoadedObjects(false, [&](SceneObject& object) {
        for (Camera* camera : object.GetComponents<Camera>()) {
            if (std::find(candidates.begin(), candidates.end(), camera) != candidates.end()) {
                first = camera;
                return false;
            }
        }
        return true;
    });
    // If the walk met none of the candidates, the one enabled earliest is used.
    return first ? first : candidates.front();
}

// In perspective this is the half height per unit of distance: 60 degrees gives tan(30°), about
// 0.577, which callers multiply by the depth.
float Camera::HalfHeight() const {
    if (orthographic) return orthographicSize;
    return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
}

// Undoes the camera's position and rotation, then divides by the full view size. With a half width
// of 10, a local x of 5 gives 5 / 20 + 0.5 = 0.75. In perspective a point behind the camera is
// mirrored, so check that z is positive before using x and y; z is returned unadjusted.
Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    float halfHeight = HalfHeight();
    float halfWidth = halfHeight * aspect();
    if (!orthographic) {
        float depth = SafeDepth(local.z);
        halfHeight *= depth;
        halfWidth *= depth;
    }
    return {local.x / (2.0f * halfWidth) + 0.5f, local.y / (2.0f * halfHeight) + 0.5f, local.z};
}

// The reverse of WorldToViewportPoint: 0.75 with a half width of 10 gives 0.25 * 2 * 10 = 5. In
// perspective a z of 0 lands on the camera's position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    float halfHeight = HalfHeight();
    float halfWidth = halfHeight * aspect();
    if (!orthographic) {
        halfHeight *= viewport.z;
        halfWidth *= viewport.z;
    }
    Vector3 local((viewport.x - 0.5f) * 2.0f * halfWidth, (viewport.y - 0.5f) * 2.0f * halfHeight,
                  viewport.z);
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

// Points outside 0 to 1 are not clamped and land outside the camera's part of the screen.
Vector3 Camera::ViewportToScreenPoint(const Vector3& viewport) const {
    const Rect r = pixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& screen) const {
    const Rect r = pixelRect();
    // An empty part maps every point to its corner rather than dividing by 0.
    const float w = r.width > 0.0f ? r.width : 1.0f, h = r.height > 0.0f ? r.height : 1.0f;
    return {(screen.x - r.x) / w, (screen.y - r.y) / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// The near plane distance stands in for the point's z. In perspective the direction is the offset
// from the camera to that point, so nearClipPlane must not be 0 there.
Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    Vector3 onNearPlane = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    if (orthographic) return Ray(onNearPlane, transform().forward());
    return Ray(onNearPlane, onNearPlane - transform().position());
}

}  // namespace engine

GRAVIK_REFLECT(engine::CameraClearFlags, "CameraClearFlags") {
    type.Values();
}

// The strings are the keys under which fields are looked up and encoded, so changing one stops
// existing data from matching it.
GRAVIK_REFLECT(engine::Camera, "Camera") {
    type.Base<engine::Behaviour>()
        .Field("orthographic", &engine::Camera::orthographic)
        .Field("orthographicSize", &engine::Camera::orthographicSize)
        .Field("fieldOfView", &engine::Camera::fieldOfView)
        .Field("nearClipPlane", &engine::Camera::nearClipPlane)
        .Field("farClipPlane", &engine::Camera::farClipPlane)
        .Field("backgroundColor", &engine::Camera::backgroundColor)
        .Field("cullingMask", &engine::Camera::cullingMask)
        .Field("depth", &engine::Camera::depth)
        .Field("clearFlags", &engine::Camera::clearFlags)
        .Field("targetTexture", &engine::Camera::targetTexture)
        .Field("rect", &engine::Camera::rect);
}
