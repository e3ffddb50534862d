/*
 * Tests the sign that introduces a tower: which build key its hint names, what redraws or hides
 * the hint, and how the sign fades once the player walks over it. The saved tower slots decide the
 * hint, so most tests call Equip before Sign, which builds the objects and steps one frame to
 * start them. Later saves, language changes and device events redraw the hint within the call, so
 * those checks need no Step. The fade runs over time and is checked by stepping seconds.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineTest.h"
#include "FreshSave.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/input/InputSystem.h"
#include "engine/loc/Localization.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "scripting/TriggerEventListener.h"
#include "services/input/ControlRemapper.h"
#include "services/input/InputConsts.h"
#include "services/input/InputManager.h"
#include "services/input/UpdateUIHotkey.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"
#include "towers/TowerTutorial.h"

using namespace engine;
using namespace Gravik;

namespace {

// Writes slots 0 and 2 and leaves the others as saved. It has to go through Save, since a save is
// what makes a standing sign redraw its hint.
void Equip(TowerType slot0, TowerType slot2) {
    SaveFileManager::Save([=](Ref<SaveFile>& f) {
        f.Value.EquippedTower_0 = slot0;
        f.Value.EquippedTower_2 = slot2;
    });
}

// A sign for the crossbow: its thumbnail, a trigger listener, and the key hint under "UIInteract".
class TowerTutorialTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartSaveOver();
        // No languages: a level loaded earlier in the process leaves its own behind.
        Localization::ClearSources();
    }

    TowerTutorial* Sign(bool hide = false) {
        root = Make("Tutorial");
        // Inactive while it is put together, so the tutorial does not start before its picture,
        // hint and HideUIInteract are in place.
        root->SetActive(false);
        root->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        listener = root->AddComponent<TriggerEventListener>();
        auto* tutorial = root->AddComponent<TowerTutorial>();
        tutorial->HideUIInteract = hide;
        sprite = Make("Picture", &root->transform())->AddComponent<SpriteRenderer>();
        // No field names the tower: this sprite is the one thing here that ties the sign to the
        // crossbow.
        sprite->sprite = Resources::Load<Sprite>("Sprites/Towers/CrossbowTurret");
        interact = Make("Canvas UIInteract", &root->transform());
        interact->AddComponent<CanvasGroup>();
        SceneObject* label = Make("Label", &interact->transform());
        text = label->AddComponent<Text>();
        hotkey = label->AddComponent<UpdateUIHotkey>();
        root->SetActive(true);
        Step();
        return tutorial;
    }

    // Calls the listener directly, so neither an overlap nor a physics frame is needed. The tag is
    // set first because it decides whether the sign reacts.
    void WalkOver() {
        SceneObject* hero = Make("Hero");
        hero->SetTag("Player");
        listener->OnTriggerEnter2D(*hero->AddComponent<CircleCollider2D>());
    }

    SceneObject* root = nullptr;
    SceneObject* interact = nullptr;
    TriggerEventListener* listener = nullptr;
    SpriteRenderer* sprite = nullptr;
    Text* text = nullptr;
    UpdateUIHotkey* hotkey = nullptr;
};

TEST_F(TowerTutorialTest, TheHintNamesTheKeyOfTheSlotHoldingTheTowerAndFollowsTheSlots) {
    Equip(TowerType::AxeTurret, TowerType::CrossbowTurret);
    TowerTutorial* tutorial = Sign();
    // Slots count from 0 and actions from 1, so the crossbow in slot 2 belongs to Build_Tower_3.
    EXPECT_EQ(tutorial->HotkeyAction(), InputConsts::Action::Build_Tower_3);
    EXPECT_EQ(hotkey->InputActionId, InputConsts::Action::Build_Tower_3);
    // The key is looked up and not written out, so the test does not depend on the default
    // bindings.
    EXPECT_EQ(text->text(), Format("Press {0}", InputManager::GetHotKey(InputConsts::Action::Build_Tower_3)));
    EXPECT_TRUE(interact->activeSelf());
    // The format is a term: the hint follows the language.
    Localization::AddSource(LanguageSource::Parse(
        "Term,English|en,Simplified Chinese|zh-CN\nPress {0},Press {0},按 {0}\n", "test"));
    // English comes first, so that the next call is a real change of language which the hint must
    // follow.
    Localization::SetCurrentLanguage("en");
    Localization::SetCurrentLanguage("zh-CN");
    EXPECT_EQ(text->text(), Format("按 {0}", InputManager::GetHotKey(InputConsts::Action::Build_Tower_3)));

    // Moved to the first slot at the workbench: the hint changes at once.
    Equip(TowerType::CrossbowTurret, TowerType::None);
    EXPECT_EQ(hotkey->InputActionId, InputConsts::Action::Build_Tower_1);
    // Not equipped: no hint.
    Equip(TowerType::AxeTurret, TowerType::None);
    // With the tower in no slot the action is 0, the text is empty and the whole hint is switched
    // off.
    EXPECT_EQ(hotkey->InputActionId, 0);
    EXPECT_EQ(text->text(), "");
    EXPECT_FALSE(interact->activeSelf());
}

// A pad plugged in or out and the remapping screen closing redraw the hint, as a save change does.
TEST_F(TowerTutorialTest, APadOrAClosedRemappingScreenRedrawsTheHint) {
    SceneObject* screen = Make("Control Remapper");
    auto* remapper = screen->AddComponent<ControlRemapper>();
    // Registered before the sign is made, so that the sign can find it when it hooks up.
    EntityManager::Register(0, *TypeRegistry::Find<ControlRemapper>(), remapper);
    Equip(TowerType::CrossbowTurret, TowerType::None);
    Sign();
    // Overwrites the hint's action with one this sign would not choose. If Build_Tower_1 is back
    // afterwards, a redraw took place; if Dash is still there, none did.
    const auto stale = [&] { hotkey->InputActionId = InputConsts::Action::Dash; };

    stale();
    InputSystem::controllerConnected().Invoke(InputSystem::keyboard());
    EXPECT_EQ(hotkey->InputActionId, InputConsts::Action::Build_Tower_1);
    stale();
    InputSystem::controllerDisconnected().Invoke(InputSystem::keyboard());
    EXPECT_EQ(hotkey->InputActionId, InputConsts::Action::Build_Tower_1);
    stale();
    remapper->SetOpen(true);
    EXPECT_EQ(hotkey->InputActionId, InputConsts::Action::Dash) << "opening changes nothing";
    remapper->SetOpen(false);
    EXPECT_EQ(hotkey->InputActionId, InputConsts::Action::Build_Tower_1);

    // The events below are raised again with the sign gone. A handler still hooked up would touch
    // a destroyed object, so getting to the end without a crash is the check.
    Object::Destroy(root);
    Step();
    remapper->SetOpen(true);
    remapper->SetOpen(false);  // nothing left to hear it
    InputSystem::controllerConnected().Invoke(InputSystem::keyboard());
}

TEST_F(TowerTutorialTest, AHiddenHintNeverShowsButTheSignStillFadesWhenWalkedOver) {
    Equip(TowerType::CrossbowTurret, TowerType::None);
    Sign(true);
    EXPECT_FALSE(interact->activeSelf());
    // The handle turns false once the sign is destroyed, so it can still be asked after the fade.
    const Handle<SceneObject> sign(root);
    WalkOver();
    EXPECT_FALSE(listener->enabled()) << "one walk-over only";
    StepSeconds(1.0f);
    // Ends the test here if the sign is already gone, as the sprite read next belongs to it.
    ASSERT_TRUE(sign);
    EXPECT_LT(sprite->color.a, 1.0f) << "fading";
    // 1.0 + 1.1 = 2.1 s, just past the two seconds of the fade.
    StepSeconds(1.1f);
    EXPECT_FALSE(sign) << "gone two seconds after";
}

TEST_F(TowerTutorialTest, OnlyThePlayerSetsItOff) {
    Equip(TowerType::CrossbowTurret, TowerType::None);
    Sign();
    SceneObject* slime = Make("Slime");
    // The slime has no Player tag, so the listener must stay enabled for a later visit.
    listener->OnTriggerEnter2D(*slime->AddComponent<CircleCollider2D>());
    EXPECT_TRUE(listener->enabled());
    // Longer than the two-second fade, so a sign wrongly set off would be gone by now.
    StepSeconds(2.5f);
    EXPECT_FALSE(root->IsDestroyed());
}

}  // namespace
