#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class AnimController;
class Animator;
}  // namespace engine

namespace Gravik {

// Plays one clip through the shared simple controller, from its beginning each time its object
// is enabled (copies that should run in step with their own enabling, not each other).
class PlayRandomAnimation : public engine::Behaviour {
public:
    std::string Animation;  // resource path of the clip

    engine::Animator* Animator() const { return animator_.get(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::Animator> animator_;
    engine::Handle<engine::AnimController> controller_;
};

}  // namespace Gravik
