#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Ray.h"
#include "engine/base/Rect.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

class RenderTexture;

// What a camera does to the picture before drawing: fill it with backgroundColor, or draw over
// what earlier cameras drew.
GRAVIK_ENUM(CameraClearFlags, int32_t, (SolidColor, 2), (Depth, 3), (Nothing, 4));

// A view of the world. In its own frame the camera looks along +z with +y up, so a camera at
// z = -10 with no rotation looks at the z = 0 plane. Points are given in three frames:
// - world;
// - viewport: (0, 0) bottom-left to (1, 1) top-right of the view;
// - screen: pixels of the Screen, (0, 0) bottom-left, y up; the view fills the part of the
//   screen that `rect` gives.
// In viewport and screen points z is the distance from the camera along its forward axis.
// The camera's scale plays no part in the view.
class Camera : public Behaviour {
public:
    ~Camera() override;

    bool orthographic = true;
    // Half the height of the view in world units (orthographic).
    float orthographicSize = 5.0f;
    // Vertical angle of the view in degrees (perspective).
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor = Color::black();
    // The layers drawn, one bit per layer.
    int32_t cullingMask = ~0;
    // Drawing order among cameras: lower first.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Where it draws: a render texture, or the screen when none. A camera drawing into a texture
    // is drawn before the screen's cameras, and its view takes the texture's aspect.
    Handle<RenderTexture> targetTexture;
    // The part of the screen it draws into, in fractions of the screen from its bottom-left:
    // (0, 0, 1, 1) is all of it. Cut to the screen; a camera drawing into a texture fills it.
    Rect rect{0.0f, 0.0f, 1.0f, 1.0f};

    // Width over height of the part of the Screen it draws into.
    float aspect() const;
    // `rect` cut to the screen, in screen pixels from the bottom-left.
    Rect pixelRect() const;

    // The first enabled camera on an active object tagged "MainCamera" in the loaded scenes (the
    // persistent scene last), or nullptr when there is none.
    static Camera* main();
    // Every enabled camera, in the order they were enabled (engine use).
    static const std::vector<Camera*>& allCameras();

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screen) const;
    // The ray from the near plane through the screen point (its z is ignored): along the
    // camera's forward axis when orthographic, away from the camera's position otherwise.
    Ray ScreenPointToRay(const Vector3& screen) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Half the size of the view, in world units, at a distance of 1 (perspective) or at any
    // distance (orthographic).
    float HalfHeight() const;
};

}  // namespace engine
