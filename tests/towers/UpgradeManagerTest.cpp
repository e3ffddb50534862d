/*
 * Checks the way from upgrades owned in the save file to changes on a tower or on the hero. The
 * manager tests hang NodeMark actions on small trees and read from a shared list which nodes were
 * applied, in what order and how often. The action tests skip the managers and apply the real
 * actions to an instantiated tower that is switched off, as it is during a build. Managers and
 * nodes gather what lies below them when they wake, so objects are put together inactive and
 * switched on last.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BuildFixture.h"
#include "combat/Damage.h"
#include "combat/Health.h"
#include "combat/PoisonEffect.h"
#include "engine/anim/AnimController.h"
#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Json.h"
#include "engine/scene/Instantiate.h"
#include "fx/LookAt2D.h"
#include "towers/BoomerangAttack.h"
#include "towers/FireProjectileOnDie.h"
#include "towers/ProjectileModifiers.h"
#include "towers/UpgradeActions.h"
#include "towers/UpgradeManagers.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::UpgradeSystem;

namespace {

// Writes down the node it stands in and whether the tower was switched on when it ran.
struct NodeMark : IUpgradeAction {
    std::string label;
    // Not owned: it points at the fixture's list, which has to outlive every node that holds this
    // action.
    std::vector<std::string>* lines;
    NodeMark(std::string l, std::vector<std::string>* into) : label(std::move(l)), lines(into) {}
    void Apply(SceneObject& target, int32_t) override {
        lines->push_back(label + (target.activeSelf() ? "" : " (off)"));
    }
};

// Replaces what is owned instead of adding to it: the ownership text is emptied first, so a call
// leaves exactly the given types. The lambda's copy of the initializer_list is only a view of the
// caller's array, so it must run while that array still exists.
void Own(std::initializer_list<UpgradeType> owned) {
    SaveFileManager::Save([owned](Ref<SaveFile>& file) {
        file.Value.UnlockedUpgradesString = "";
        for (UpgradeType type : owned) file.Value.UnlockUpgrade(type);
    });
}

class UpgradeManagerTest : public BuildTest {
protected:
    // A node of `type` under `parent`, marking `label`; switched on by the caller's root.
    Upgrade* Node(UpgradeType type, Transform& parent, const std::string& label) {
        SceneObject* object = Make(label, &parent);
        auto* node = object->AddComponent<Upgrade>();
        node->type = type;
        // One mark is the node's whole action list, so each application of the node adds exactly
        // one line.
        node->Actions = {std::make_shared<NodeMark>(label, &lines)};
        return node;
    }

    // The crossbow's tree: root R with children A (its child A1) and B, under a manager that
    // wakes with the whole tree in place.
    TowerUpgradeManager* Manager() {
        SceneObject* object = Make("TowerUpgrades");
        // Off until everything hangs in place. A node works out its children when it wakes, so a
        // root that woke before A and B were made would never pass the upgrade on to them.
        object->SetActive(false);
        SceneObject* tree = Make("CrossbowTurretUpgrades", &object->transform());
        tree->AddComponent<UpgradeTree>()->Tower = TowerType::CrossbowTurret;
        Upgrade* root = Node(UpgradeType::CrossbowTurret_SniperEye, tree->transform(), "R");
        Upgrade* a = Node(UpgradeType::CrossbowTurret_PoisonArrows, root->transform(), "A");
        Node(UpgradeType::CrossbowTurret_GreasedGogs, a->transform(), "A1");
        Node(UpgradeType::CrossbowTurret_GlidingArrows, root->transform(), "B");
        auto* manager = object->AddComponent<TowerUpgradeManager>();
        object->SetActive(true);
        Step();
        return manager;
    }

    // Grows over the whole test; a test that compares several cases clears it before each.
    std::vector<std::string> lines;
};

TEST_F(UpgradeManagerTest, ANewTowerGetsItsOwnedNodesDepthFirstWhileStillOff) {
    Manager();
    const struct {
        std::initializer_list<UpgradeType> owned;
        std::vector<std::string> applied;
    } cases[] = {
        {{}, {}},
        // Nothing of a tree whose root is not owned, however deep the owned nodes are.
        {{UpgradeType::CrossbowTurret_PoisonArrows, UpgradeType::CrossbowTurret_GreasedGogs,
          UpgradeType::CrossbowTurret_GlidingArrows},
         {}},
        // A node not owned takes its subtree with it.
        {{UpgradeType::CrossbowTurret_SniperEye, UpgradeType::CrossbowTurret_GreasedGogs,
          UpgradeType::CrossbowTurret_GlidingArrows},
         {"R (off)", "B (off)"}},
        {{UpgradeType::CrossbowTurret_SniperEye, UpgradeType::CrossbowTurret_PoisonArrows,
          UpgradeType::CrossbowTurret_GreasedGogs, UpgradeType::CrossbowTurret_GlidingArrows},
         {"R (off)", "A (off)", "A1 (off)", "B (off)"}},
    };
    // Moves each case's tower 3 further along, to x = 3, 6, 9 and 12, so that no build meets the
    // tower of the case before.
    float x = 0;
    for (const auto& c : cases) {
        Own(c.owned);
        lines.clear();
        Equip(100, 0);
        Place({x += 3, 0});
        BuildOne();
        // The marks are read after a full second, yet each expected line ends in "(off)": the
        // actions ran before the tower was switched on, not once it stood ready.
        StepSeconds(1.0f);
        EXPECT_EQ(lines, c.applied) << ::testing::PrintToString(events.lines);
    }
}

TEST_F(UpgradeManagerTest, TreesAreRegisteredOnceAndMissingOnesSaySo) {
    SceneObject* object = Make("TowerUpgrades");
    object->SetActive(false);
    // Both trees claim the same tower kind, and their nodes have the same type. Only the label
    // tells which of the two was registered.
    for (const char* name : {"First", "Second"}) {
        SceneObject* tree = Make(name, &object->transform());
        tree->AddComponent<UpgradeTree>()->Tower = TowerType::CrossbowTurret;
        Node(UpgradeType::CrossbowTurret_SniperEye, tree->transform(), name);
    }
    // Comes after the duplicate, so registration never reaches it. That leaves the axe without a
    // tree, which the failing ApplyUpgrade below depends on.
    SceneObject* axe = Make("AxeTrees", &object->transform());
    axe->AddComponent<UpgradeTree>()->Tower = TowerType::AxeTurret;
    auto* manager = object->AddComponent<TowerUpgradeManager>();
    // Must exist before the object is switched on, because the duplicate is reported while the
    // manager wakes.
    LogCapture log;
    object->SetActive(true);
    ASSERT_EQ(log.Messages(), std::vector<std::string>{"Upgrade already added:CrossbowTurret"});
    EXPECT_EQ(manager->UpgradeTrees.size(), 1u) << "registration stops at the duplicate";
    EXPECT_EQ(TowerUpgradeManager::Instance(), manager);

    SceneObject* second = Make("More");
    // A handle turns false once its component is destroyed, so it can be asked after the Step,
    // when a plain pointer could no longer be used.
    const Handle<TowerUpgradeManager> again(second->AddComponent<TowerUpgradeManager>());
    Step();
    EXPECT_FALSE(again);
    EXPECT_FALSE(second->IsDestroyed()) << "only the component goes";

    // Owned by the save from here on, so whether a node is applied below depends only on which
    // trees were registered.
    Own({UpgradeType::CrossbowTurret_SniperEye});
    // The object's name picks the tree, so this one asks for the axe's. ApplyUpgrade takes an
    // entity ID and not the object, hence the Entity and the Step before GetID.
    SceneObject* mortar = Make("AxeTurret");
    mortar->AddComponent<Entity>();
    Step();
    LogCapture failed;
    manager->ApplyUpgrade(EntityManager::GetID(*mortar), 0);
    EXPECT_EQ(
        failed.Messages(),
        std::vector<std::string>{"Failed to apply 'AxeTurret' upgrades. Make sure it is added to dictionary "
                                 "and not null."});
    SceneObject* stranger = Make("Lamp");
    stranger->AddComponent<Entity>();
    Step();
    manager->ApplyUpgrade(EntityManager::GetID(*stranger), 0);
    // Still the one message from the axe: the lamp has added none.
    EXPECT_EQ(failed.Messages().size(), 1u) << "a name that is no tower kind gets nothing, silently";
    SceneObject* crossbow = Make("CrossbowTurret");
    crossbow->AddComponent<Entity>();
    Step();
    manager->ApplyUpgrade(EntityManager::GetID(*crossbow), 0);
    // "Second" has the same owned type, so its absence shows that the later tree never got in.
    EXPECT_EQ(lines, std::vector<std::string>{"First"});
}

TEST_F(UpgradeManagerTest, TheHeroGetsEachOwnedUpgradeOncePerScene) {
    SceneObject* object = Make("HeroUpgrades");
    object->SetActive(false);
    // The repeated type comes last on purpose: registration that stops there has already taken in
    // Hero_Boots and Hero_Shield, and both can be applied below.
    for (UpgradeType type : {UpgradeType::Hero_Boots, UpgradeType::Hero_Shield, UpgradeType::Hero_Boots}) {
        SceneObject* child = Make(std::string(EnumName(type)), &object->transform());
        child->AddComponent<Upgrade>()->type = type;
        child->GetComponent<Upgrade>()->Actions = {
            std::make_shared<NodeMark>(std::string(EnumName(type)), &lines)};
    }
    auto* manager = object->AddComponent<HeroUpgradeManager>();
    LogCapture log;
    object->SetActive(true);
    EXPECT_EQ(log.Messages(), std::vector<std::string>{"Upgrade already added:Hero_Boots"});
    EXPECT_EQ(EntityManager::Get<HeroUpgradeManager>(0), manager);
    Step();
    EXPECT_TRUE(manager->AppliedUpgrades().empty()) << "nothing owned, nothing applied";
    EXPECT_TRUE(lines.empty());

    // Owned while the level runs: applied at once, and never again; an owned type without a node
    // is kept as applied too.
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.UnlockUpgrade(UpgradeType::Hero_Boots); });
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.UnlockUpgrade(UpgradeType::Hero_Pickaxe); });
    SaveFileManager::Save([](Ref<SaveFile>& f) { f.Value.UnlockUpgrade(UpgradeType::Hero_Shield); });
    // Hero_Boots stays owned through all three saves but leaves a single line. Hero_Pickaxe has no
    // node here, so it leaves no line and shows only in the applied list.
    EXPECT_EQ(lines, (std::vector<std::string>{"Hero_Boots", "Hero_Shield"}));
    EXPECT_EQ(manager->AppliedUpgrades(),
              (std::vector<UpgradeType>{UpgradeType::Hero_Boots, UpgradeType::Hero_Pickaxe,
                                        UpgradeType::Hero_Shield}));
}

// A tower as the build leaves it when its upgrades apply: awake, registered and switched off. Its
// head launches and turns, its ring attacks, its blade hurts, and an animator sits on its head.
class UpgradeActionTest : public TowersTest {
protected:
    void SetUp() override {
        TowersTest::SetUp();
        SceneObject* projectile = ProjectileTemplate();
        // The numbers here are the starting points for the relative changes below: health 10,
        // launcher damage 3, turning speed 100, range radius 4, blade radius 0.5 and blade damage
        // 2.
        templ = MakeTemplate(R"({"objects": [{"id": 1, "name": "CrossbowTurret", "components": [
            {"type": "Entity", "id": 2}, {"type": "Health", "id": 3, "fields": {"Team": "Hero", "MaxHealth": 10}}],
            "children": [
            {"id": 4, "name": "Head", "components": [{"type": "FireProjectile", "id": 5, "fields": {"Damage": 3}},
                {"type": "LookAt2D", "id": 6, "fields": {"Speed": 100}}]},
            {"id": 7, "name": "Range", "components": [
                {"type": "CircleCollider2D", "id": 8, "fields": {"isTrigger": true, "radius": 4}},
                {"type": "Attack", "id": 9, "fields": {"Team": "Hero"}}]},
            {"id": 10, "name": "Blade", "components": [
                {"type": "CircleCollider2D", "id": 11, "fields": {"isTrigger": true, "radius": 0.5}},
                {"type": "Damage", "id": 12, "fields": {"Amount": 2}}]}]}]})");
        // Child 0 is the Head. The projectile is set on the template before Tower() copies it, so
        // each tower made from it starts with a launcher that has something to fire.
        templ->transform().GetChild(0)->sceneObject().GetComponent<FireProjectile>()->ProjectileTemplate =
            projectile;
        // The parameter starts at 1, so a later reading of 1.5 can only come from the action.
        controller = AnimController::Create(
            nlohmann::json::parse(
                R"({"parameters": [{"name": "AttackAnimationSpeed", "type": "float", "default": 1}],
                "layers": [{"states": [{"name": "Idle", "clip": {"length": 1}}]}]})"),
            "test");
        tower = Tower();
    }
    void TearDown() override {
        // Created by hand in SetUp and not part of any scene object, so it is destroyed by hand as
        // well, before the base class clears up.
        Object::Destroy(controller);
        TowersTest::TearDown();
    }

    SceneObject* Tower() {
        // Instantiated first and switched off afterwards, so the template's components have
        // already woken. The animator is added only after the switch-off and has not.
        SceneObject* made = Instantiate(*templ);
        made->SetName("CrossbowTurret");
        // Set as a template sets it: bound only when the animator wakes, or asked first.
        made->SetActive(false);
        made->transform().GetChild(0)->sceneObject().AddComponent<Animator>()->controller = controller;
        return made;
    }
    template <typename T>
    T* Part() {
        // The true includes inactive objects. The tower is off, so without it the search would
        // find nothing.
        return tower->GetComponentInChildren<T>(true);
    }

    SceneObject* templ = nullptr;
    SceneObject* tower = nullptr;
    AnimController* controller = nullptr;
};

// All actions run on one and the same tower, so later expectations build on earlier changes, and
// moving a block can change its numbers.
TEST_F(UpgradeActionTest, EachActionChangesItsPartOfTheTower) {
    // Lowered first so that healing shows: the maximum becomes 10 + 5 = 15 and the current health
    // follows it to 15, where adding 5 to the current health would give 11.
    Part<Health>()->CurrentHealth(6);
    SetHealth health;
    health.Health = 5;
    health.Relative = true;
    health.Apply(*tower, 1);
    EXPECT_EQ(Part<Health>()->MaxHealth, 15);
    EXPECT_EQ(Part<Health>()->CurrentHealth(), 15) << "healed to full under the new maximum";

    // The launcher goes from 3 to 3 + 2 = 5, while the blade keeps its own 2.
    SetDamage damage;
    damage.Damage = 2;
    damage.Relative = true;
    damage.Apply(*tower, 1);
    EXPECT_EQ(Part<FireProjectile>()->Damage, 5);
    EXPECT_EQ(Part<Damage>()->Amount, 2) << "with a launcher, only the launcher's damage";

    // The radius of the ring's collider is the range: 4 + 2 = 6.
    SetAttackRange range;
    range.Range = 2;
    range.Relative = true;
    range.Apply(*tower, 1);
    EXPECT_FLOAT_EQ(Part<Attack>()->GetComponent<CircleCollider2D>()->radius(), 6.0f);

    SetAttackSpeed speed;
    speed.Multiplier = 1.5f;
    speed.Apply(*tower, 1);
    EXPECT_FLOAT_EQ(Part<Animator>()->GetFloat("AttackAnimationSpeed"), 1.5f) << "the tower is still off";

    SetDamageSize size;
    size.Mode = SetDamageSize::SetMode::LocalScale;
    size.Size = {2, 3};
    size.Apply(*tower, 1);
    // Size holds two numbers, and the scale's z is written as 0.
    EXPECT_EQ(Part<Damage>()->transform().localScale(), Vector3(2, 3, 0));
    size.Mode = SetDamageSize::SetMode::CircleCollider;
    size.Radius = 0.25f;
    // The same action object is used again, now adding to the radius: 0.5 + 0.25 = 0.75.
    size.Relative = true;
    size.Apply(*tower, 1);
    EXPECT_FLOAT_EQ(Part<Damage>()->GetComponent<CircleCollider2D>()->radius(), 0.75f);
    size.Mode = SetDamageSize::SetMode::BoxCollider;
    size.Apply(*tower, 1);  // no box: nothing changes

    SetProjectileResistance resist;
    resist.ProjectileResistance = true;
    resist.Apply(*tower, 1);
    EXPECT_EQ(Part<Health>()->DefenseTypes, DefenseTypes::ArrowProtection);
    // A second flag goes in before the resistance is taken away, to show that switching it off
    // clears ArrowProtection alone and not the whole set.
    SetDefenseType defense;
    defense.DefenseMods = {{DefenseTypes::Turret, DefenseMod::OperationType::Add}};
    defense.Apply(*tower, 1);
    resist.ProjectileResistance = false;
    resist.Apply(*tower, 1);
    EXPECT_EQ(Part<Health>()->DefenseTypes, DefenseTypes::Turret);

    // Unlike the damage amount, this setting reaches the launcher and the blade alike.
    SetIsSingleTarget single;
    single.IsSingleTarget = true;
    single.Apply(*tower, 1);
    EXPECT_TRUE(Part<Damage>()->IsSingleTarget);
    EXPECT_TRUE(Part<FireProjectile>()->IsSingleTarget);

    // 100 + 80 = 180.
    SetLookAtSpeed look;
    look.Speed = 80;
    look.Relative = true;
    look.Apply(*tower, 1);
    EXPECT_FLOAT_EQ(Part<LookAt2D>()->Speed, 180.0f);

    SetProjectileMods mods;
    auto pierce = std::make_shared<ProjectileModifiers::PiercingMod>();
    mods.ProjectileModifiers = {pierce};
    mods.Apply(*tower, 1);
    SetAttackType types;
    types.AttackMods = {{AttackTypes::Pickaxe, AttackMod::OperationType::Add}};
    types.Apply(*tower, 1);
    // One modifier is the piercing one handed in; the other was made by SetAttackType, so the test
    // has no pointer to compare with and asks for its type instead.
    ASSERT_EQ(Part<FireProjectile>()->ProjectileModifiers().size(), 2u);
    EXPECT_EQ(Part<FireProjectile>()->ProjectileModifiers()[0], pierce.get()) << "sorted by priority";
    EXPECT_NE(
        dynamic_cast<ProjectileModifiers::AttackTypeMod*>(Part<FireProjectile>()->ProjectileModifiers()[1]),
        nullptr);
    EXPECT_EQ(Part<Damage>()->AttackTypes, AttackTypes::Default) << "the launcher's projectiles carry it";

    SceneObject* effects = MakeTemplate(R"({"objects": [{"id": 1, "name": "Poison", "components": [
        {"type": "PoisonEffect", "id": 2}]}]})");
    AddEffects add;
    // The second handle is empty and has to be passed over without harm to the first.
    add.effects = {Handle<SceneObject>(effects), Handle<SceneObject>()};
    add.Apply(*tower, 1);
    EXPECT_NE(Part<FireProjectile>()->GetComponent<PoisonEffect>(), nullptr);
    EXPECT_NE(Part<Damage>()->GetComponent<PoisonEffect>(), nullptr);
}

TEST_F(UpgradeActionTest, WithoutALauncherTheDamageItselfChanges) {
    // Destroyed at once and not at the end of the frame, so that the actions below already find no
    // launcher when they look for one.
    Object::DestroyImmediate(Part<FireProjectile>());
    SetDamage damage;
    // Relative is left alone here, and the amount is replaced: 7, not 2 + 7 = 9.
    damage.Damage = 7;
    damage.Apply(*tower, 1);
    EXPECT_EQ(Part<Damage>()->Amount, 7);
    SetAttackType types;
    types.AttackMods = {{AttackTypes::Pickaxe, AttackMod::OperationType::Add}};
    types.Apply(*tower, 1);
    // Adding Pickaxe to Default leaves Pickaxe alone, so Default contributes no flag of its own.
    EXPECT_EQ(Part<Damage>()->AttackTypes, AttackTypes::Pickaxe);
    SetDeathProjectiles death;
    death.Amount = 3;
    death.Apply(*tower, 1);
    // The template has no such component, so the action has to put it on the tower's root itself.
    EXPECT_EQ(tower->GetComponent<FireProjectileOnDie>()->Amount, 3);
}

TEST_F(UpgradeActionTest, TheGiveActionsEquipTheHero) {
    // Kept inactive while it is put together, so that its components wake with "Dash Swing"
    // already below them.
    SceneObject* hero = Inactive("Hero", {0, 0}, "Player");
    hero->AddComponent<Entity>();
    auto* movement = hero->AddComponent<Movement>();
    SceneObject* swing = Make("Dash Swing", &hero->transform());
    swing->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    swing->AddComponent<Damage>();
    hero->AddComponent<DashDamage>();
    SceneObject* boomerang = Make("Boomerang", &hero->transform());
    // Switched off in its own right, so it stays off when the hero is switched on; only
    // GiveBoomerang turns it on.
    boomerang->SetActive(false);
    boomerang->AddComponent<BoomerangAttack>();
    hero->SetActive(true);
    Step();

    GiveDash().Apply(*hero, 1);
    GivePickaxe().Apply(*hero, 1);
    GiveBoomerang().Apply(*hero, 1);
    EXPECT_TRUE(movement->IsDashEnabled);
    // The pickaxe lands on the Damage of the swing, a child object, and not on the hero itself.
    EXPECT_EQ(swing->GetComponent<Damage>()->AttackTypes, AttackTypes::Pickaxe);
    EXPECT_TRUE(boomerang->activeSelf());
}

}  // namespace
