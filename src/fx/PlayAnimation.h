#pragma once
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {
class ClipPlayer;
}

namespace Gravik {

// Plays the clip player on its object on request; IsPlaying tells whether it still plays.
class PlayAnimation : public engine::Behaviour {
public:
    bool IsPlaying = false;

    void Play();

    void Awake() override;
    void LateUpdate() override;

private:
    engine::Handle<engine::ClipPlayer> player;
};

}  // namespace Gravik
