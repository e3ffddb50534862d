#pragma once
#include "core/objects/IDestroyOnDie.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace Gravik {

class Build;
class BuildPreviewer;
class Movement;

// The hero's build and recall buttons. A slot's button selects on press and builds on release, the
// marker showing if it is held past the hold time; the recall button recalls the tower in the
// facing on release, and while held marks that tower.
class RPGBuildController : public engine::Behaviour, public IDestroyOnDie {
public:
    void Start() override;
    void Update() override;

private:
    engine::Handle<Build> build;
    engine::Handle<BuildPreviewer> buildPreviewer;
    engine::Handle<Movement> movement;
    bool cancelHold = false;
    bool isHolding = false;
};

}  // namespace Gravik
