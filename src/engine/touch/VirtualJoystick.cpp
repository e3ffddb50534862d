/*
 * Turns a touch or the left mouse button into a stick value and draws the stick. Refresh does the
 * reading at most once a frame, and both Update and Direction call it, so the value does not
 * depend on which script asks first. finger_ and mouseHeld_ record who holds the stick, and
 * Release clears them together with the value. Enabled sticks enter a shared list, which one
 * overlay pass walks to draw them.
 */
#include "engine/touch/VirtualJoystick.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Time.h"

namespace engine {

namespace {

std::vector<VirtualJoystick*>& Live() {
    return WorldList<VirtualJoystick>();
}

void Disc(RenderContext& context, Vector2 centre, float radius, const Color& color, const Sprite* sprite) {
    if (radius <= 0.0f || color.a <= 0.0f) return;
    if (sprite && sprite->texture()) {
        const std::array<Vector3, 4> corners = {Vector3(centre.x - radius, centre.y - radius, 0),
                                                Vector3(centre.x + radius, centre.y - radius, 0),
                                                Vector3(centre.x + radius, centre.y + radius, 0),
                                                Vector3(centre.x - radius, centre.y + radius, 0)};
        context.DrawQuad(sprite->texture(), corners, sprite->rect(), color);
        return;
    }
    // A fan fine enough that its edge looks round at the size drawn.
    const int segments = std::clamp(static_cast<int>(radius * 0.5f), 16, 96);
    const Color32 c(color);
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    vertices.push_back({context.WorldToPixel({centre.x, centre.y, 0}), c, {}});
    // The last step repeats the first rim point to close the circle. Vertex 0 is the centre and
    // rim point i has index i + 1, so each triangle joins the centre, the previous point and the
    // new one.
    for (int i = 0; i <= segments; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
        vertices.push_back(
            {context.WorldToPixel({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a), 0}),
             c,
             {}});
        if (i > 0) indices.insert(indices.end(), {0, i, i + 1});
    }
    context.DrawTriangles(nullptr, vertices, indices);
}

}  // namespace

VirtualJoystick::~VirtualJoystick() {
    // Finds nothing to remove when OnDisable has already taken the stick out.
    std::erase(Live(), this);
}

void VirtualJoystick::OnEnable() {
    // Removed first, so that enabling twice cannot list the stick, and draw it, twice.
    std::erase(Live(), this);
    Live().push_back(this);
    // Over the UI, under fades and flashes.
    RenderPipeline::AddPass("touch.joystick", RenderPipeline::Stage::Overlay, 500,
                            [](RenderContext& context) {
                                // Walks a copy, so a stick entering or leaving the list during
                                // drawing does not upset the loop.
                                for (const VirtualJoystick* stick : std::vector<VirtualJoystick*>(Live()))
                                    stick->Draw(context);
                            });
}

void VirtualJoystick::Draw(RenderContext& context) const {
    if (!visible || !isActiveAndEnabled()) return;
    Disc(context, center, radius, baseColor, baseSprite.get());
    // Drawn second to lie over the base. With the defaults it is a disc of radius 40.
    Disc(context, HandlePosition(), radius * handleSize, handleColor, handleSprite.get());
}

float VirtualJoystick::Horizontal() const {
    return Direction().x;
}

float VirtualJoystick::Vertical() const {
    return Direction().y;
}

Vector2 VirtualJoystick::Direction() const {
    Refresh();
    return value_;
}

Vector2 VirtualJoystick::HandlePosition() const {
    // With the default centre, radius and range, a value of (0.5, 0) puts the handle at (210,
    // 160).
    return center + Direction() * (radius * handleRange);
}

void VirtualJoystick::Update() {
    Refresh();
}

void VirtualJoystick::OnDisable() {
    std::erase(Live(), this);
    // Done at once because Refresh may already have run this frame and would leave the old value
    // standing until the next.
    Release();
}

// Const because Refresh calls it from const queries; the state it clears is mutable.
void VirtualJoystick::Release() const {
    finger_ = -1;
    mouseHeld_ = false;
    value_ = Vector2::zero();
}

void VirtualJoystick::Refresh() const {
    const int frame = Time::frameCount();
    if (frame == frame_) return;
    // Marked before the early returns below, so a disabled or released stick is also settled for
    // the whole frame.
    frame_ = frame;
    if (!isActiveAndEnabled() || radius <= 0.0f) {
        Release();
        return;
    }
    auto onBase = [&](Vector2 p) { return (p - center).sqrMagnitude() <= radius * radius; };

    std::optional<Vector2> pointer;
    // The holder is followed wherever it goes, even off the base, and other pointers are ignored
    // meanwhile.
    if (finger_ >= 0) {
        const auto& touches = InputSystem::touches();
        auto it = std::find_if(touches.begin(), touches.end(),
                               [&](const Touch& t) { return t.fingerId == finger_; });
        // A finger missing from the list counts as lifted.
        if (it == touches.end() || it->phase == TouchPhase::Ended) {
            Release();
        } else {
            pointer = it->position;
        }
    } else if (mouseHeld_) {
        if (Input::GetMouseButton(0)) {
            pointer = Vector2(Input::mousePosition());
        } else {
            Release();
        }
    }
    // Also reached in the frame of a release, so a new touch can take over at once. Only a touch
    // that began this frame counts; a finger sliding onto the base does not take the stick.
    if (!pointer) {
        for (const Touch& t : InputSystem::touches()) {
            if (t.phase == TouchPhase::Began && onBase(t.position)) {
                finger_ = t.fingerId;
                pointer = t.position;
                break;
            }
        }
    }
    if (!pointer && Input::GetMouseButtonDown(0) && onBase(Vector2(Input::mousePosition()))) {
        mouseHeld_ = true;
        pointer = Vector2(Input::mousePosition());
    }
    // Nobody holds the stick, and its value is already zero from Release or from the start.
    if (!pointer) return;

    // With the defaults, a pointer at (240, 160) gives (0.8, 0), and one at (460, 160) gives (3,
    // 0), which is cut to (1, 0). The dead zone only cuts and does not rescale: at 0.2, a length
    // of 0.1 reads 0 but 0.25 stays 0.25.
    Vector2 v = (*pointer - center) / radius;
    if (v.sqrMagnitude() > 1.0f) v = v.normalized();
    value_ = v.magnitude() < deadZone ? Vector2::zero() : v;
}

}  // namespace engine

GRAVIK_REFLECT(engine::VirtualJoystick, "VirtualJoystick") {
    type.Base<engine::Behaviour>()
        .Field("center", &engine::VirtualJoystick::center)
        .Field("radius", &engine::VirtualJoystick::radius)
        .Field("handleRange", &engine::VirtualJoystick::handleRange)
        .Field("deadZone", &engine::VirtualJoystick::deadZone)
        .Field("visible", &engine::VirtualJoystick::visible)
        .Field("baseColor", &engine::VirtualJoystick::baseColor)
        .Field("handleColor", &engine::VirtualJoystick::handleColor)
        .Field("handleSize", &engine::VirtualJoystick::handleSize)
        .Field("baseSprite", &engine::VirtualJoystick::baseSprite)
        .Field("handleSprite", &engine::VirtualJoystick::handleSprite);
}
