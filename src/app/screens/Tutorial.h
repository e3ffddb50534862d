#pragma once
#include "engine/scene/Behaviour.h"

namespace Gravik {

// In the tutorial scene: entered at checkpoint 0, the game starts over from a fresh save (every
// save file of the default id goes, the restart saves with it) and fresh conversation state.
class Tutorial : public engine::Behaviour {
protected:
    void Awake() override;
};

}  // namespace Gravik
