/*
 * Checks upgrades as data: their names and numbers, who owns them, their place and cost in a tree,
 * their texts, and the trees and artifacts that ship with the game. The first tests build small
 * trees by hand with Tree and Node, from the root down. A node takes depth, parent and tower kind
 * from the objects above it, but settles its children when it wakes, so several tests hold an
 * object inactive until its children exist. The last test loads the real prefabs and holds them to
 * the same rules.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "EngineTest.h"
#include "FreshSave.h"
#include "core/collections/EnumUtility.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"
#include "engine/loc/Localization.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Transform.h"
#include "services/data/ArtifactData.h"
#include "services/data/TowerData.h"
#include "services/session/SaveFileManager.h"
#include "towers/Upgrade.h"
#include "towers/UpgradeUtility.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::UpgradeSystem;

namespace {

// Writes down each target it is applied to, under its own label.
struct RecordingAction : IUpgradeAction {
    std::string label;
    // Belongs to the test that made the action, and must live as long as the node may still apply
    // it.
    std::vector<std::string>* lines;
    RecordingAction(std::string l, std::vector<std::string>* into) : label(std::move(l)), lines(into) {}
    void Apply(SceneObject& target, int32_t level) override {
        // Gives lines such as "first Hero 1": label, target name, level.
        lines->push_back(label + " " + target.name() + " " + std::to_string(level));
    }
};

class UpgradeTreeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Empties what earlier tests unlocked; the ownership test counts on starting from an empty
        // text.
        StartSaveOver();
    }

    // A node of `type` on a new object under `parent`; `active` false leaves its object inactive.
    Upgrade* Node(UpgradeType type, Transform* parent, bool active = true) {
        SceneObject* object = Make(std::string(EnumName(type)), parent);
        // Off while the node is added, so that its type is set before it wakes. Waking compares
        // that type with the tree's tower kind and logs an error on a mismatch, so a node that
        // woke first would be judged by its default type.
        object->SetActive(false);
        auto* node = object->AddComponent<Upgrade>();
        node->type = type;
        // Under an inactive parent the node still does not wake here; it waits until the parent is
        // switched on.
        if (active) object->SetActive(true);
        return node;
    }

    // Builds from the root down, as a scene load awakes parents before children.
    SceneObject* Tree(TowerType tower) {
        SceneObject* object = Make("Tree");
        // The kind is set before any node is added, because nodes check themselves against it as
        // they wake.
        object->AddComponent<UpgradeTree>()->Tower = tower;
        return object;
    }
};

TEST_F(UpgradeTreeTest, NamesGiveDisplayNamesAndTowerKinds) {
    // The numbers are pinned because ownership is stored by position in a text: renumbering a
    // member would hand a player's upgrade to another one.
    const struct {
        UpgradeType type;
        int value;
        const char* display;
        TowerType tower;
    } cases[] = {
        {UpgradeType::CrossbowTurret_SniperEye, 0, "Sniper Eye", TowerType::CrossbowTurret},
        {UpgradeType::CrossbowTurret_GreasedGogs, 2, "Greased Gogs", TowerType::CrossbowTurret},
        {UpgradeType::ZapTrap_OverPowered, 61, "Over Powered", TowerType::ZapTrap},
        {UpgradeType::BearTrap_Placeholder5, 26, "Placeholder5", TowerType::BearTrap},
        {UpgradeType::HarpoonTurret_EnhancedReel, 93, "Enhanced Reel", TowerType::HarpoonTurret},
        {UpgradeType::HarpoonTurret_ProjectileResistance, 95, "Projectile Resistance",
         TowerType::HarpoonTurret},
        {UpgradeType::ScattershotTurret_WideGroove, 111, "Wide Groove", TowerType::ScattershotTurret},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.type), c.value) << c.display;
        // The name is the part after the underscore, split before capitals:
        // CrossbowTurret_SniperEye becomes "Sniper Eye". A digit starts no new word, as
        // Placeholder5 shows.
        EXPECT_EQ(UpgradeUtility::GetDisplayName(c.type), c.display);
        EXPECT_EQ(UpgradeTypeX::GetTowerType(c.type), c.tower) << c.display;
    }
    EXPECT_EQ(UpgradeUtility::GetDisplayName(UpgradeType::Hero_BiggerBag), "Bigger Bag");
    EXPECT_EQ(static_cast<int>(UpgradeType::Hero_Boomerang), 114);
    EXPECT_EQ(static_cast<int>(UpgradeType::Hero_Pickaxe), 119);

    // Capturing starts only here, so the one error counted is the hero's.
    LogCapture log;
    EXPECT_EQ(UpgradeTypeX::GetTowerType(UpgradeType::Hero_Boots), TowerType::None);
    EXPECT_EQ(log.Count(LogType::Error), 1u) << "a hero upgrade names no tower kind";
}

TEST_F(UpgradeTreeTest, TowerAndHeroListsSplitTheValuesInOrderAndAreKept) {
    const auto& towers = UpgradeUtility::GetTowerUpgrades();
    const auto& heroes = UpgradeUtility::GetHeroUpgrades();
    ASSERT_EQ(towers.size(), 112u);
    ASSERT_EQ(heroes.size(), 8u);
    // Index and value agree throughout, so the tower upgrades fill 0 to 111 without a gap, and the
    // heroes follow from 112 to 119.
    for (size_t i = 0; i < towers.size(); ++i) EXPECT_EQ(static_cast<size_t>(towers[i]), i);
    for (size_t i = 0; i < heroes.size(); ++i) EXPECT_EQ(static_cast<size_t>(heroes[i]), 112 + i);
    // A second call has to return the very same list, so a caller may keep the reference instead
    // of copying it.
    EXPECT_EQ(&UpgradeUtility::GetTowerUpgrades(), &towers);
    EXPECT_EQ(&UpgradeUtility::GetHeroUpgrades(), &heroes);
}

TEST_F(UpgradeTreeTest, OwnershipIsTheSaveViewsStagedChangesIncluded) {
    EXPECT_FALSE(UpgradeUtility::HasUpgrade(UpgradeType::CrossbowTurret_SniperEye)) << "empty ownership text";
    // A root's Parent() is null, so a caller can ask whether the parent is owned without treating
    // roots apart.
    EXPECT_TRUE(UpgradeUtility::HasUpgrade(nullptr)) << "no node counts as owned";
    // Staged and not saved: HasUpgrade has to see a change before it is committed.
    SaveFileManager::Stage(
        [](Ref<SaveFile>& file) { file.Value.UnlockUpgrade(UpgradeType::TeslaTurret_Supercharged); });
    EXPECT_TRUE(UpgradeUtility::HasUpgrade(UpgradeType::TeslaTurret_Supercharged));
    // Unlocking Supercharged makes the text just long enough for its own place. Places before it
    // are filled with '0', and places after it do not exist; both read as not owned.
    EXPECT_FALSE(UpgradeUtility::HasUpgrade(UpgradeType::TeslaTurret_Ultracharged)) << "past the text's end";
    EXPECT_FALSE(UpgradeUtility::HasUpgrade(UpgradeType::CrossbowTurret_SniperEye)) << "padded with '0'";
}

TEST_F(UpgradeTreeTest, NodesKnowTheirPlaceDepthAndCost) {
    SceneObject* tree = Tree(TowerType::CrossbowTurret);
    Upgrade* root = Node(UpgradeType::CrossbowTurret_SniperEye, &tree->transform());
    Upgrade* a = Node(UpgradeType::CrossbowTurret_PoisonArrows, &root->transform());
    Upgrade* a1 = Node(UpgradeType::CrossbowTurret_GreasedGogs, &a->transform());
    // A plain object between two nodes counts towards the depth, and breaks the parent link.
    SceneObject* spacer = Make("Spacer", &a1->transform());
    // The steps below the tree are root 0, a 1, a1 2, spacer 3, deep 4.
    Upgrade* deep = Node(UpgradeType::CrossbowTurret_GlidingArrows, &spacer->transform());

    EXPECT_EQ(root->Depth(), 0);
    // The cost is 25 for each level, the node's own included: 25 * (0 + 1) = 25 here, and 25 * (4
    // + 1) = 125 for the deep node.
    EXPECT_EQ(root->Cost(), 25);
    EXPECT_EQ(a->Cost(), 50);
    EXPECT_EQ(a1->Cost(), 75);
    EXPECT_EQ(deep->Depth(), 4);
    EXPECT_EQ(deep->Cost(), 125);
    // Parent() looks only at the object directly above, here the spacer without a node, while
    // TowerType() below still finds the tree further up.
    EXPECT_EQ(deep->Parent(), nullptr);
    EXPECT_EQ(a1->Parent(), a);
    EXPECT_EQ(root->Parent(), nullptr);
    EXPECT_EQ(deep->TowerType(), TowerType::CrossbowTurret);

    // Children are worked out when a node awakes: a node made later under the root is not one.
    SceneObject* tree2 = Tree(TowerType::AxeTurret);
    SceneObject* rootObject = Make("Root", &tree2->transform());
    // Held off while the three nodes are added below it, so root2 wakes with all of them present
    // and has to choose among them.
    rootObject->SetActive(false);
    auto* root2 = rootObject->AddComponent<Upgrade>();
    root2->type = UpgradeType::AxeTurret_IronPlated;
    Upgrade* shown = Node(UpgradeType::AxeTurret_SteelPlated, &rootObject->transform());
    Node(UpgradeType::AxeTurret_SteelAxehead, &rootObject->transform(), false);
    Upgrade* disabled = Node(UpgradeType::AxeTurret_GreasedCogs, &rootObject->transform());
    disabled->SetEnabled(false);
    rootObject->SetActive(true);
    ASSERT_EQ(root2->Children().size(), 1u) << "inactive objects and disabled nodes are left out";
    EXPECT_EQ(root2->Children()[0], shown);
    EXPECT_TRUE(IUpgradeX::HasChildren(*root2));
    EXPECT_FALSE(IUpgradeX::HasChildren(*shown));
}

TEST_F(UpgradeTreeTest, ANodeOfAnotherKindOrOutsideATreeSaysSo) {
    SceneObject* tree = Tree(TowerType::AxeTurret);
    // Set up before the node, since the complaint comes while the node wakes.
    LogCapture log;
    Upgrade* stray = Node(UpgradeType::CrossbowTurret_SniperEye, &tree->transform());
    ASSERT_EQ(log.Count(LogType::Error), 1u);
    EXPECT_EQ(log.Messages()[0],
              "Upgrade is for 'CrossbowTurret', but this upgrade is in the upgrade tree for 'AxeTurret'!");
    // The answer comes from the tree the node stands in, not from its own type.
    EXPECT_EQ(stray->TowerType(), TowerType::AxeTurret);

    Upgrade* alone = Node(UpgradeType::Hero_Boots, nullptr);
    EXPECT_EQ(alone->TowerType(), TowerType::None);
    EXPECT_EQ(alone->Depth(), 0);
    EXPECT_EQ(alone->Cost(), 25);
    // Asking for the tower kind of a hero upgrade logs an error, so an unchanged count shows that
    // a node without a tree never asks.
    EXPECT_EQ(log.Count(LogType::Error), 1u) << "a node outside every tree asks no tower kind";
}

TEST_F(UpgradeTreeTest, ApplyRunsTheActionsInOrderPassingEmptySlots) {
    std::vector<std::string> lines;
    Upgrade* node = Node(UpgradeType::Hero_Boots, nullptr);
    // The empty slot stands between the two actions, so stopping at it would lose "second".
    node->Actions = {std::make_shared<RecordingAction>("first", &lines), nullptr,
                     std::make_shared<RecordingAction>("second", &lines)};
    SceneObject* hero = Make("Hero");
    node->Apply(*hero, 1);
    EXPECT_EQ(lines, (std::vector<std::string>{"first Hero 1", "second Hero 1"}));
}

TEST_F(UpgradeTreeTest, AReferenceAnswersForItsNodeAndCostsByItsDepth) {
    SceneObject* tree = Tree(TowerType::TeslaTurret);
    Upgrade* root = Node(UpgradeType::TeslaTurret_HighVoltage, &tree->transform());
    // Made inactive so that its child can be added before it wakes; otherwise it would have no
    // children for the reference to report.
    Upgrade* deep = Node(UpgradeType::TeslaTurret_Supercharged, &root->transform(), false);
    Upgrade* deeper = Node(UpgradeType::TeslaTurret_Ultracharged, &deep->transform());
    deep->sceneObject().SetActive(true);
    std::vector<std::string> lines;
    deep->Actions = {std::make_shared<RecordingAction>("charge", &lines)};

    // The reference stands right under the tree, where its own place would cost 25.
    SceneObject* holder = Make("Reference", &tree->transform());
    auto* reference = holder->AddComponent<UpgradeReference>();
    reference->Reference = deep;
    // Counted from the depth of the node it refers to: 25 * (1 + 1) = 50.
    EXPECT_EQ(reference->Cost(), 50);
    EXPECT_EQ(reference->UpgradeType(), UpgradeType::TeslaTurret_Supercharged);
    EXPECT_EQ(reference->TowerType(), TowerType::TeslaTurret);
    EXPECT_EQ(reference->Parent(), root);
    EXPECT_EQ(reference->Children(), std::vector<IUpgrade*>{deeper});
    EXPECT_EQ(reference->DisplayName(), "Supercharged");
    reference->Apply(*holder, 1);
    // The action is the node's, but the target is the object passed to the reference, so the line
    // names "Reference".
    EXPECT_EQ(lines, std::vector<std::string>{"charge Reference 1"});
}

TEST_F(UpgradeTreeTest, TextsComeFromTheTermsAndAnEmptyDescriptionStaysEmpty) {
    // Only these terms: a level loaded earlier in the process leaves the game's own.
    Localization::ClearSources();
    // Terms are looked up as "Upgrade/", the member's name, then ":Title" or ":Description".
    Localization::AddSource(
        LanguageSource::Parse("Term,English|en\nUpgrade/TeslaTurret_Supercharged:Title,Overcharge\n"
                              "Upgrade/TeslaTurret_Supercharged:Description,Arcs leap further.\n",
                              "test"));
    Localization::SetCurrentLanguage("en");
    Upgrade* node = Node(UpgradeType::TeslaTurret_Supercharged, nullptr);
    EXPECT_EQ(node->LocalizedDisplayName(), "Overcharge");
    // The description term exists here, yet the text stays empty: the plain description decides
    // whether there is one at all, and the term only replaces it.
    EXPECT_EQ(node->LocalizedDescription(), "") << "no plain description, no text";
    node->description = "Jumps to one more.";
    EXPECT_EQ(node->LocalizedDescription(), "Arcs leap further.");
    // This type has no terms, so the title falls back to the name made from the member and the
    // description to the plain text.
    Upgrade* untranslated = Node(UpgradeType::MortarTurret_WingedShells, nullptr);
    untranslated->description = "Further.";
    EXPECT_EQ(untranslated->LocalizedDisplayName(), "Winged Shells");
    EXPECT_EQ(untranslated->LocalizedDescription(), "Further.");
}

// The shipped trees: one per kind, seven nodes each in value order (root, two children, four
// grandchildren), every kind's own, and every text translated in both languages.
TEST_F(UpgradeTreeTest, TheShippedTreesArtifactsAndTermsAreWhole) {
    Localization::AddSource(LanguageSource::Load("Loc/GravikTerms"));
    // Listens until the end of the hero part, so a complaint logged while the prefabs load or
    // their nodes wake, such as a node in the wrong tree, fails the test too.
    LogCapture log;
    SceneObject* templ = Resources::Load<SceneObject>("Prefabs/Upgrades/TowerUpgradesTemplate");
    ASSERT_NE(templ, nullptr);
    SceneObject* trees = Instantiate(*templ);
    ASSERT_EQ(trees->transform().childCount(), 16);
    for (int i = 0; i < 16; ++i) {
        // Serves only to name the tree in a failure message; the kind itself is checked node by
        // node below.
        const auto tower = static_cast<TowerType>(i + 1);
        const SceneObject& treeObject = trees->transform().GetChild(i)->sceneObject();
        std::vector<Upgrade*> nodes = treeObject.GetComponentsInChildren<Upgrade>();
        ASSERT_EQ(nodes.size(), 7u) << EnumName(tower);
        int values = 0;
        for (Upgrade* node : nodes) {
            // Two sources have to agree: the tree the node stands in and the kind read from its
            // own type.
            EXPECT_EQ(node->TowerType(), UpgradeTypeX::GetTowerType(node->type));
            values += static_cast<int>(node->type);
            // A node without a plain description is not held to having actions or terms, so the
            // checks below are skipped for it.
            if (node->description.empty()) continue;
            // Every node with a text does something, but the reel the harpoon asks for itself.
            if (node->type != UpgradeType::HarpoonTurret_EnhancedReel) {
                EXPECT_FALSE(node->Actions.empty()) << EnumName(node->type);
            }
            for (const auto& action : node->Actions) EXPECT_NE(action, nullptr) << EnumName(node->type);
            // Each language is asked for by name, so the current language does not matter here.
            for (const char* language : {"en", "zh-CN"}) {
                const std::string member(EnumName(node->type));
                EXPECT_TRUE(Localization::TryTranslate("Upgrade/" + member + ":Title", language)) << member;
                EXPECT_TRUE(Localization::TryTranslate("Upgrade/" + member + ":Description", language))
                    << member;
            }
        }
        // The nodes come parents first: nodes[0] is the root, at cost 25, and the last one is a
        // grandchild at depth 2, at cost 75.
        EXPECT_EQ(nodes[0]->Children().size(), 2u);
        EXPECT_EQ(nodes[0]->Cost(), 25);
        EXPECT_EQ(nodes.back()->Cost(), 75);
        // Seven values in a row from v add up to 7 * v + (0 + 1 + ... + 6) = 7 * v + 21; for a
        // root at 7 that is 49 + 21 = 70.
        EXPECT_EQ(values, 7 * 3 + 7 * static_cast<int>(nodes[0]->type)) << "seven values in a row";
    }

    SceneObject* heroTempl = Resources::Load<SceneObject>("Prefabs/Upgrades/HeroUpgradesTemplate");
    ASSERT_NE(heroTempl, nullptr);
    SceneObject* hero = Instantiate(*heroTempl);
    ASSERT_EQ(hero->transform().childCount(), 8);
    for (UpgradeType type : UpgradeUtility::GetHeroUpgrades()) {
        const std::string member(EnumName(type));
        // The asset is found by the member's name, so Hero_Boots needs one called Hero_BootsData;
        // renaming the member means renaming the asset.
        const auto* artifact = Resources::Load<ArtifactData>("Data/ArtifactData/" + member + "Data");
        ASSERT_NE(artifact, nullptr) << member;
        EXPECT_EQ(artifact->Upgrade, type);
        EXPECT_EQ(artifact->Name(), member);
        EXPECT_TRUE(artifact->ThumbnailSprite) << member;
        EXPECT_TRUE(Localization::TryTranslate("Artifact/" + member + ":Title", "zh-CN")) << member;
        EXPECT_TRUE(Localization::TryTranslate("Upgrade/" + member + ":Title", "zh-CN")) << member;
    }
    EXPECT_TRUE(log.Entries().empty()) << testing::PrintToString(log.Messages());

    // The texts read below take no language and follow the current one, so it has to be switched
    // first.
    Localization::SetCurrentLanguage("zh-CN");
    EXPECT_EQ(Resources::Load<ArtifactData>("Data/ArtifactData/Hero_BoomerangData")->LocalizedDisplayName(),
              "回旋镖");
    EXPECT_EQ(TowerUtility::Instance().GetData(TowerType::TarTrap)->LocalizedCategory(), "陷阱");
    EXPECT_EQ(TowerUtility::Instance().GetData(TowerType::TarTrap)->TowerType(), TowerType::TarTrap);
}

}  // namespace
