/*
 * Runs a tutorial sign on the floor from its setup to its removal. Start finds the sign's parts
 * and hooks the events that can change the build key; these lead to UpdateHotkey, which works the
 * action out afresh from the sprite and the save. Update only matches the hint's opacity to the
 * HUD's. The hero's entry into the trigger starts the shrink, the fade and the delayed
 * destruction. The parts are held as handles and tested before use, so a sign lacking one still
 * works with the rest.
 */
#include "towers/TowerTutorial.h"

#include <deque>

#include "core/scene/ComponentX.h"
#include "engine/input/Controller.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "scripting/TriggerEventListener.h"
#include "services/data/TowerData.h"
#include "services/input/ControlRemapper.h"
#include "services/input/InputConsts.h"
#include "services/input/UpdateUIHotkey.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/ApplicationUtility.h"
#include "shared/EntityManager.h"
#include "shared/UIHud.h"

using namespace engine;
using namespace Gravik;

namespace Gravik {

namespace {
// The hint shrinks faster than the picture fades. The sign is destroyed after kFadeSeconds, so a
// shrink longer than that would be cut off.
constexpr float kShrinkSeconds = 0.4f;
constexpr float kFadeSeconds = 2.0f;

// The first object below the root, breadth first, whose name holds the text.
SceneObject* FindBelow(const SceneObject& root, std::string_view part) {
    // The queue holds objects whose children are still to be searched. Names are tested as
    // children are found, so the root's own name is not considered and a shallow match wins over a
    // deeper one. Part of a name is enough: "UIInteract2" would match "UIInteract".
    std::deque<const Transform*> open{&root.transform()};
    while (!open.empty()) {
        const Transform* at = open.front();
        open.pop_front();
        for (int i = 0; i < at->childCount(); ++i) {
            Transform* child = at->GetChild(i);
            if (child->sceneObject().name().find(part) != std::string::npos) return &child->sceneObject();
            open.push_back(child);
        }
    }
    return nullptr;
}

// Removes the text wherever it occurs, not just at the end: "CannonThumbnail" becomes "Cannon".
// The text must not be empty, because an empty one is found again forever and the loop would not
// end.
std::string WithoutSuffix(std::string name, std::string_view suffix) {
    for (size_t at; (at = name.find(suffix)) != std::string::npos;) name.erase(at, suffix.size());
    return name;
}
}  // namespace

// Goes from the sprite's name to a tower kind, then to the slot holding it, then to that slot's
// action. Slots count from 0 and actions from 1, so EquippedTower_3 belongs to Build_Tower_4.
int TowerTutorial::HotkeyAction() const {
    const SpriteRenderer* renderer = spriteRenderer.get();
    const Sprite* sprite = renderer ? renderer->sprite.get() : nullptr;
    if (!sprite) return 0;
    const TowerType tower = TowerUtility::Instance().GetType(WithoutSuffix(sprite->name(), spriteSuffix));
    // Empty slots hold None too, so without this return an unknown sprite would match one and show
    // a build key.
    if (tower == TowerType::None) return 0;
    const SaveFile save = SaveFileManager::ReadOnlyState();
    // The order decides when a tower sits in two slots: in slots 0 and 3 it gives Build_Tower_4.
    if (save.EquippedTower_3 == tower) return InputConsts::Action::Build_Tower_4;
    if (save.EquippedTower_2 == tower) return InputConsts::Action::Build_Tower_3;
    if (save.EquippedTower_1 == tower) return InputConsts::Action::Build_Tower_2;
    if (save.EquippedTower_0 == tower) return InputConsts::Action::Build_Tower_1;
    return 0;
}

void TowerTutorial::UpdateHotkey() {
    const int action = HotkeyAction();
    if (UpdateUIHotkey* label = updateUIHotkey.get()) {
        // The action is stored before the refresh so that the refresh can use it. This happens for
        // action 0 as well, when the hint is hidden below.
        label->InputActionId = action;
        label->UpdateHotKey();
    }
    if (SceneObject* interact = interactSceneObject.get())
        interact->SetActive(!HideUIInteract && action != 0);
}

void TowerTutorial::Start() {
    interactSceneObject = FindBelow(sceneObject(), "UIInteract");
    updateUIHotkey = GetComponentInChildren<UpdateUIHotkey>(true);
    spriteRenderer = GetComponentInChildren<SpriteRenderer>(true);
    triggerEventListener = GetComponentInChildren<TriggerEventListener>(true);
    // The mobile text has no {0} place, so it names no key.
    if (UpdateUIHotkey* label = updateUIHotkey.get())
        label->Format = ApplicationUtility::IsMobilePlatform() ? "Build" : "Press {0}";
    if (TriggerEventListener* listener = triggerEventListener.get())
        listener->TriggerEnter2D.Add(this, &TowerTutorial::OnTriggerEnter);
    // A pad plugged in or out, and a closed remapping screen, may change which key builds.
    InputSystem::controllerConnected().Add(this, &TowerTutorial::OnControllerChanged);
    InputSystem::controllerDisconnected().Add(this, &TowerTutorial::OnControllerChanged);
    controlRemapper = EntityManager::Get<ControlRemapper>(0);
    if (ControlRemapper* remapper = controlRemapper.get())
        remapper->Closed.Add(this, &TowerTutorial::UpdateHotkey);
    SaveFileManager::StateUpdated().Add(this, &TowerTutorial::OnSaveFileUpdated);
    // Tells OnDestroy that Start has run and there are handlers to remove.
    subscribed = true;
    // The events only report later changes, so the first state has to be worked out here, after
    // the parts are found.
    UpdateHotkey();
}

void TowerTutorial::Update() {
    if (HideUIInteract) return;
    const SceneObject* interact = interactSceneObject.get();
    // Opacity is separate from the active flag set by UpdateHotkey: the hint is seen only when it
    // is active and the HUD is visible. Hiding the HUD thus leaves the choice of action alone.
    if (CanvasGroup* group = interact ? interact->GetComponent<CanvasGroup>() : nullptr)
        group->alpha = UIHud::IsVisible_Debug() ? 1.0f : 0.0f;
}

void TowerTutorial::OnDestroy() {
    if (!subscribed) return;
    if (TriggerEventListener* listener = triggerEventListener.get())
        listener->TriggerEnter2D.Remove(this, &TowerTutorial::OnTriggerEnter);
    // The input and save events are static and outlive the sign, so a handler left there would
    // call into a destroyed object.
    InputSystem::controllerConnected().Remove(this, &TowerTutorial::OnControllerChanged);
    InputSystem::controllerDisconnected().Remove(this, &TowerTutorial::OnControllerChanged);
    if (ControlRemapper* remapper = controlRemapper.get())
        remapper->Closed.Remove(this, &TowerTutorial::UpdateHotkey);
    SaveFileManager::StateUpdated().Remove(this, &TowerTutorial::OnSaveFileUpdated);
}

void TowerTutorial::OnControllerChanged(const Controller&) {
    UpdateHotkey();
}

// The file passed in is not used; HotkeyAction reads the save's state itself.
void TowerTutorial::OnSaveFileUpdated(SaveFile) {
    UpdateHotkey();
}

void TowerTutorial::OnTriggerEnter(SceneObject*, Collider2D* other) {
    if (!other || other->sceneObject().tag() != "Player") return;
    // The listener goes off first, so that walking back in during the fade does not start the
    // tweens and the destruction again.
    if (TriggerEventListener* listener = triggerEventListener.get()) listener->SetEnabled(false);
    // InBack swings the other way first, so the hint grows slightly before it shrinks to nothing.
    if (SceneObject* interact = interactSceneObject.get())
        Tweens::Scale(interact->transform(), 0.0f, kShrinkSeconds).SetEase(Ease::InBack);
    if (SpriteRenderer* renderer = spriteRenderer.get()) Tweens::FadeSprite(*renderer, 0.0f, kFadeSeconds);
    // The wait equals the picture's fade, so the object goes when the picture has become
    // invisible. Destroying it also leads to OnDestroy, which removes the handlers.
    ComponentX::DoIn(
        this, [this](const CallArgs&) { Object::Destroy(&sceneObject()); }, kFadeSeconds);
}

}  // namespace Gravik

GRAVIK_REFLECT(TowerTutorial, "TowerTutorial") {
    type.Base<Behaviour>().Field("HideUIInteract", &TowerTutorial::HideUIInteract);
}
