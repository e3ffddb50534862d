#pragma once
#include "engine/scene/Handle.h"
#include "scripting/HeroTrigger.h"

namespace engine {
class SceneObject;
}

namespace Gravik {

// An area where an interaction key answers a prompt: while the hero stands in one (and for a short
// grace after he leaves the last), building is refused, so the key that would build does not fire
// both. The prompt ("UIInteract", from the resources' prompt template) floats OffsetY above the
// trigger while the hero is inside.
// Not built yet: the prompt shows while the hero stands inside, not only while its part holds a
// claim on him (parts make no claims yet); it does not hide with a heads-up display, of which there
// is none.
class InteractTrigger : public HeroTrigger {
public:
    // Frames after the hero left the last trigger during which he still counts as inside.
    static constexpr int GraceFrames = 30;
    static constexpr float DefaultOffsetY = 0.75f;
    static constexpr const char* PromptTemplatePath = "Prefabs/UI/UIInteractTemplate";

    float OffsetY = DefaultOffsetY;

    // True while any interact trigger holds the hero, and for fewer than GraceFrames frames after.
    static bool IsHeroInInteractTrigger();

    // Makes the prompt, hidden, once; a template that fails to load is logged and tried again on
    // the next call.
    void TryInit();
    // The prompt floats OffsetY above the trigger.
    void SetOffsetY(float offsetY);
    void Show(bool setVisible);
    void Hide() { Show(false); }
    bool isVisible() const { return visible; }
    engine::SceneObject* UiInteractSceneObject() const { return prompt.get(); }

protected:
    void Begin() override;
    void OnHeroEnter(engine::Collider2D& hero) override;
    void OnHeroExit(engine::Collider2D& hero) override;
    void OnDisable() override;

private:
    GRAVIK_REFLECT_FRIEND;
    void Leave();
    bool holdsHero = false;
    bool init = false;
    bool visible = false;
    engine::Handle<engine::SceneObject> prompt;
};

}  // namespace Gravik
