/*
 * Shows a key prompt while the hero is inside a trigger and tells the rest of the game whether he
 * is in one. Each trigger tracks its own hold in holdsHero, and a shared counter in the world
 * state sums the holds. Entering adds one; exit and disabling both go through Leave, which takes
 * it back and starts the grace period.
 */
#include "scripting/InteractTrigger.h"

#include "audio/Sfx.h"
#include "audio/SoundUtility.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "services/input/UpdateUIHotkey.h"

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
    // If the last trigger lets go at frame 100, frames 100 to 129 still count as inside and 130
    // does not. The initial -30 gives 30 < 30 at frame 0, so the game starts outside the grace.
    return state.holding > 0 || Time::frameCount() - state.lastExitFrame < GraceFrames;
}

void InteractTrigger::TryInit() {
    if (init) return;
    const SceneObject* templ = Resources::Load<SceneObject>(PromptTemplatePath);
    if (!templ) {
        Log::Error(Format("SCRIPTING: the interact prompt template '{0}' failed to load from the resources",
                          PromptTemplatePath),
                   this);
        return;
    }
    init = true;
    SceneObject* made = Instantiate(*templ, &transform());
    made->SetName("UIInteract");
    // Matches visible, which starts false: Show(false) returns early then and would not hide the
    // prompt.
    made->SetActive(false);
    prompt = made;
    SetOffsetY(OffsetY);
}

void InteractTrigger::SetOffsetY(float offsetY) {
    OffsetY = offsetY;
    // Before the prompt exists the offset is just stored; TryInit applies it once the prompt is
    // made.
    if (SceneObject* p = prompt.get()) p->transform().SetLocalPosition(Vector3(0, OffsetY, 0));
}

void InteractTrigger::Show(bool setVisible) {
    // Repeated calls stop here, so the sound plays once per appearance.
    if (setVisible == visible) return;
    visible = setVisible;
    SceneObject* p = prompt.get();
    if (p) p->SetActive(visible);
    if (!visible) return;
    // The key shown follows the bindings as they are now.
    if (UpdateUIHotkey* label = p ? p->GetComponentInChildren<UpdateUIHotkey>(true) : nullptr)
        label->UpdateHotKey();
    SoundUtility::PlaySoundAndForget(Sfx::UIInteractionPromptShow);
}

void InteractTrigger::Begin() {
    TryInit();
}

void InteractTrigger::OnHeroEnter(Collider2D&) {
    Show(true);
    // A second enter without an exit between must not count twice, because Leave takes back one
    // hold.
    if (holdsHero) return;
    holdsHero = true;
    ++WorldState<InteractTriggerState>().holding;
}

void InteractTrigger::OnHeroExit(Collider2D&) {
    Leave();
}

void InteractTrigger::OnDisable() {
    // Gives up the hold here without relying on an exit callback; should one follow, holdsHero is
    // already false and the count is untouched.
    Leave();
    HeroTrigger::OnDisable();
}

void InteractTrigger::Leave() {
    Hide();
    if (!holdsHero) return;
    holdsHero = false;
    InteractTriggerState& state = WorldState<InteractTriggerState>();
    --state.holding;
    // With two overlapping triggers the count goes from 2 to 1 on leaving the first, and the grace
    // starts when the second brings it to 0.
    if (state.holding == 0) state.lastExitFrame = Time::frameCount();
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(InteractTrigger, "InteractTrigger") {
    type.Base<HeroTrigger>()
        .Field("OffsetY", &InteractTrigger::OffsetY)
        .Field("holdsHero", &InteractTrigger::holdsHero)
        .Field("init", &InteractTrigger::init)
        .Field("visible", &InteractTrigger::visible);
}
