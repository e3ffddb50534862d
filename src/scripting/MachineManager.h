#pragma once
#include <cstdint>
#include <string>

#include "core/scene/Layer.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

namespace Gravik::PuzzleMachine {

// The puzzle machine's scene singleton. The first manager created becomes the instance and finds
// the player by name; a second one while it lives removes its own component only. A destroyed
// instance counts as none, so the next scene's manager takes over.
class MachineManager : public engine::Behaviour {
public:
    int32_t interactButton = 0;
    Layer triggerLayer = Layer::Default;
    std::string playerTag = "Player";
    engine::Handle<engine::SceneObject> player;

    // Reads of the current instance; each needs a manager in the scene (asserts, then gives the
    // field's default).
    static int32_t InteractButton();
    static Layer TriggerLayer();
    static std::string PlayerTag();
    static engine::SceneObject* Player();
    static bool HasInstance();

protected:
    void Awake() override;

private:
    static MachineManager* Current();
};

}  // namespace Gravik::PuzzleMachine
