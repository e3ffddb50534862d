#pragma once
#include "engine/reflect/ReflectFriend.h"
#include "engine/scene/Behaviour.h"

namespace Gravik {

// Keeps the conversation variables "HotKeyRecall" and "HotKeyDash" holding the names of the
// controls bound to recalling a tower and dashing, for lines that mention them. Beside the scene's
// conversation system; it updates as it starts and again at the end of its first frame.
// Not built yet: no update when a controller comes or goes or the screen changes (the input
// library raises neither), and no phone names.
class DialogueHotkeys : public engine::Behaviour {
public:
    void Start() override;
    void LateUpdate() override;
    void UpdateHotkeys();

private:
    GRAVIK_REFLECT_FRIEND;
    bool updatedAfterFirstFrame = false;
};

}  // namespace Gravik
