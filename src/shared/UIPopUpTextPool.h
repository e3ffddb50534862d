#pragma once
#include <string>
#include <vector>

#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace Gravik {

// The pool of floating combat texts as gameplay sees it; the pool itself will be a component of
// src/ui that these calls reach. Not drawn yet: the current World's latest requests are kept, in
// order, so that tests can read what was asked for.
class UIPopUpTextPool {
public:
    struct Request {
        std::string Text;
        // One unit above the transform, where the text would rise from.
        engine::Vector3 Position;
    };

    static void ShowBlockPopupText(const engine::Transform& transform) { Show("Block!", transform); }
    static void ShowCritPopupText(const engine::Transform& transform) { Show("Crit!", transform); }
    static void ShowHealPopupText(const engine::Transform& transform) { Show("Heal!", transform); }
    static void ShowPoisonPopupText(const engine::Transform& transform) { Show("Poison!", transform); }

    // The most requests kept; older ones go first, so that a long game does not grow the list.
    static constexpr size_t kKept = 64;

    // The current World's requests, oldest first; none without a World.
    static std::vector<Request> Requests();
    static void ClearRequests();

private:
    static void Show(const char* text, const engine::Transform& transform);
};

}  // namespace Gravik
