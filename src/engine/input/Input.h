#pragma once
#include <optional>
#include <string_view>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/input/KeyCode.h"

namespace engine {

struct Touch;

// Direct reads of the devices as of this frame's poll, without actions or maps.
class Input {
public:
    // The mouse in screen pixels, (0, 0) bottom-left and y up, z 0: the override when set, else
    // where the last mouse event put it, else asked of the window that has the mouse focus;
    // (0, 0, 0) when nothing knows (headless runs without a script).
    static Vector3 mousePosition();

    // Tests: while set, mousePosition() reports this position instead; nullopt clears it.
    static void SetMousePositionOverride(std::optional<Vector3> position);

    static bool GetKey(KeyCode key);
    static bool GetKeyDown(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    // 0 left, 1 right, 2 middle.
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // The wheel's turn this frame, y positive away from the player.
    static Vector2 mouseScrollDelta();

    // "Horizontal" (left and right arrows, A and D, a gamepad's left stick), "Vertical" (up and
    // down arrows, W and S, the stick) and "Mouse ScrollWheel": -1 to 1 without smoothing, the
    // wheel's turn this frame. Any other name reads 0, with a log line the first time.
    static float GetAxisRaw(std::string_view axisName);

    static int touchCount();
    // The touch at the index, in order of first contact; a default touch outside the range.
    static Touch GetTouch(int index);
};

}  // namespace engine
