#pragma once
#include <string>
#include <vector>

#include "engine/base/Vector3.h"

namespace engine {
class Transform;
}

namespace Gravik {

// The pool of floating combat texts as gameplay sees it; the pool itself will be a component of
// src/ui that these calls reach. Not drawn yet: the latest requests are kept, in order, so that
// tests can read what was asked for.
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

    static const std::vector<Request>& Requests() { return requests(); }
    static void ClearRequests() { requests().clear(); }

private:
    static void Show(const char* text, const engine::Transform& transform);
    static std::vector<Request>& requests() {
        static std::vector<Request> all;
        return all;
    }
};

}  // namespace Gravik
