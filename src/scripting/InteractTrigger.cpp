#include "scripting/InteractTrigger.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

using namespace engine;

namespace Gravik {

namespace {

struct InteractTriggerState {
    int holding = 0;
    // The frame the hero left the last trigger; far in the past until he first does.
    int lastExitFrame = -InteractTrigger::GraceFrames;
};

}  // namespace

bool InteractTrigger::IsHeroInInteractTrigger() {
    const InteractTriggerState& state = WorldState<InteractTriggerState>();
    return state.holding > 0 || Time::frameCount() - state.lastExitFrame < GraceFrames;
}

void InteractTrigger::OnHeroEnter(Collider2D&) {
    if (holdsHero) return;
    holdsHero = true;
    ++WorldState<InteractTriggerState>().holding;
}

void InteractTrigger::OnHeroExit(Collider2D&) {
    Leave();
}

void InteractTrigger::OnDisable() {
    Leave();
    HeroTrigger::OnDisable();
}

void InteractTrigger::Leave() {
    if (!holdsHero) return;
    holdsHero = false;
    InteractTriggerState& state = WorldState<InteractTriggerState>();
    --state.holding;
    if (state.holding == 0) state.lastExitFrame = Time::frameCount();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(InteractTrigger, "InteractTrigger") {
    type.Base<HeroTrigger>()
        .Field("OffsetY", &InteractTrigger::OffsetY)
        .Field("holdsHero", &InteractTrigger::holdsHero);
}
