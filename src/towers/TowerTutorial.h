#pragma once
#include <string>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/session/SaveFile.h"

namespace engine {
class Collider2D;
class Controller;
class SceneObject;
class SpriteRenderer;
}  // namespace engine

namespace Gravik {

class ControlRemapper;
class TriggerEventListener;
class UpdateUIHotkey;

// A sign on the floor showing a tower's picture and the key that builds it (while the tower is
// equipped), which fades away for good when the hero walks over it. The tower is named by the
// sprite: its thumbnail, "<Kind>Thumbnail".
class TowerTutorial : public engine::Behaviour {
public:
    static constexpr const char* spriteSuffix = "Thumbnail";
    // Never show the key hint.
    bool HideUIInteract = false;

    // The build action of the slot that holds the sign's tower (the last slot first), or 0.
    int HotkeyAction() const;
    // Points the key hint at that action and shows it when there is one.
    void UpdateHotkey();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnTriggerEnter(engine::SceneObject* own, engine::Collider2D* other);
    void OnSaveFileUpdated(SaveFile file);
    void OnControllerChanged(const engine::Controller& controller);

    engine::Handle<UpdateUIHotkey> updateUIHotkey;
    engine::Handle<engine::SceneObject> interactSceneObject;
    engine::Handle<engine::SpriteRenderer> spriteRenderer;
    engine::Handle<TriggerEventListener> triggerEventListener;
    engine::Handle<ControlRemapper> controlRemapper;
    bool subscribed = false;
};

}  // namespace Gravik
