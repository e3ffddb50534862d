/*
 * Finds the upgrade nodes below two manager objects and applies the owned ones, to towers as they
 * are built and to the hero when the save state changes. Awake claims the World's manager slot and
 * fills the map of nodes; Start then subscribes to the event that drives the applying, and
 * OnDestroy unsubscribes. Towers get a walk down their kind's tree that stops at unowned nodes,
 * while hero upgrades are looked up by type and remembered so that a save event does not apply
 * them again.
 */
#include "towers/UpgradeManagers.h"

#include <algorithm>

#include "core/collections/EnumUtility.h"
#include "core/objects/Liveness.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "services/session/SaveFileManager.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"
#include "towers/UpgradeUtility.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::UpgradeSystem;

namespace Gravik::UpgradeSystem {

namespace {
// Kept through WorldState, so both Instance methods and both Awakes read and write the same
// record.
struct Managers {
    Handle<TowerUpgradeManager> tower;
    Handle<HeroUpgradeManager> hero;
};

// The first upgrade of the hierarchy, depth first, the object itself first, active objects only.
// The manager asks as it awakes, before its children's activity is up to date, so an object
// counts as active by its own flag.
IUpgrade* FirstUpgrade(const SceneObject& object) {
    // An inactive object hides everything below it too, as its children are not visited.
    if (!object.activeSelf()) return nullptr;
    // Looks for Upgrade itself, so an UpgradeReference is not taken as a root.
    if (Upgrade* upgrade = object.GetComponent<Upgrade>()) return upgrade;
    const Transform& transform = object.transform();
    // A child's whole branch is searched before its next sibling: an upgrade on the first child's
    // own child wins over one on the second child.
    for (int i = 0; i < transform.childCount(); ++i)
        if (IUpgrade* upgrade = FirstUpgrade(transform.GetChild(i)->sceneObject())) return upgrade;
    return nullptr;
}

void LogDuplicate(std::string_view name) {
    Log::Error("Upgrade already added:" + std::string(name));
}
}  // namespace

// ---- Towers.

TowerUpgradeManager* TowerUpgradeManager::Instance() {
    TowerUpgradeManager* manager = WorldState<Managers>().tower.get();
    // A stored manager that is no longer live reads as none, which lets a later one take the slot
    // in Awake.
    return Liveness::IsLive(manager) ? manager : nullptr;
}

void TowerUpgradeManager::Awake() {
    // Must come before the slot is written, so that a second manager leaves the first one's record
    // alone.
    if (TowerUpgradeManager* live = Instance(); live && live != this) {
        Object::Destroy(this);
        return;
    }
    WorldState<Managers>().tower = this;
    const Transform& own = transform();
    for (int i = 0; i < own.childCount(); ++i) {
        const SceneObject& child = own.GetChild(i)->sceneObject();
        const UpgradeTree* tree = child.GetComponent<UpgradeTree>();
        if (!tree) continue;
        // The first tree of a kind stays. A second one is logged and ends the scan, so children
        // after it are not read.
        if (UpgradeTrees.count(tree->Tower)) {
            LogDuplicate(EnumName(tree->Tower));
            break;
        }
        // May store an empty root when the tree has no active upgrade; ApplyUpgrade reports that
        // once such a tower is built.
        UpgradeTrees[tree->Tower] = FirstUpgrade(child);
    }
}

// Towers built before this subscription get no upgrades from here. The handle is kept so that
// OnDestroy can unsubscribe from the same Build, if it still exists.
void TowerUpgradeManager::Start() {
    build = EntityManager::Get<Gravik::Build>(0);
    if (Gravik::Build* found = build.get()) found->TowerBuilt.Add(this, &TowerUpgradeManager::ApplyUpgrade);
}

void TowerUpgradeManager::OnDestroy() {
    if (Gravik::Build* found = build.get())
        found->TowerBuilt.Remove(this, &TowerUpgradeManager::ApplyUpgrade);
}

void TowerUpgradeManager::ApplyUpgrade(int32_t entityId, int32_t) {
    SceneObject* tower = EntityManager::Get(entityId);
    if (!tower) return;
    Gravik::TowerType type = Gravik::TowerType::None;
    // The kind comes from the object's name, which must parse as a TowerType. Any other name ends
    // the call without a log entry.
    if (!EnumUtility::TryParse(tower->name(), type)) return;
    auto entry = UpgradeTrees.find(type);
    IUpgrade* root = entry == UpgradeTrees.end() ? nullptr : entry->second.get();
    if (!root) {
        Log::Error(Format("Failed to apply '{0}' upgrades. Make sure it is added to dictionary and not null.",
                          EnumName(type)));
        return;
    }
    // An unowned root blocks its whole tree, even if nodes below it are owned.
    if (!UpgradeUtility::HasUpgrade(root->UpgradeType())) return;
    root->Apply(*tower, 1);
    if (IUpgradeX::HasChildren(*root)) ApplyUpgrade_RecursiveHelper(*tower, root->Children());
}

// A node is applied before its children, so their relative changes build on its result. If A is
// owned, B below A is not, and C below B is, only A applies. A node reached by two paths applies
// twice, and references must not lead back to a node above them, or the walk would not end.
void TowerUpgradeManager::ApplyUpgrade_RecursiveHelper(SceneObject& tower,
                                                       const std::vector<IUpgrade*>& upgrades) {
    for (IUpgrade* upgrade : upgrades) {
        if (!upgrade || !UpgradeUtility::HasUpgrade(upgrade->UpgradeType())) continue;
        upgrade->Apply(tower, 1);
        if (IUpgradeX::HasChildren(*upgrade)) ApplyUpgrade_RecursiveHelper(tower, upgrade->Children());
    }
}

// ---- The hero.

HeroUpgradeManager* HeroUpgradeManager::Instance() {
    HeroUpgradeManager* manager = WorldState<Managers>().hero.get();
    return Liveness::IsLive(manager) ? manager : nullptr;
}

void HeroUpgradeManager::Awake() {
    if (HeroUpgradeManager* live = Instance(); live && live != this) {
        Object::Destroy(this);
        return;
    }
    WorldState<Managers>().hero = this;
    EntityManager::Register<HeroUpgradeManager>(0, this);
    // Set only by the manager that passed the check above; OnDestroy relies on it.
    registered = true;
    const Transform& own = transform();
    for (int i = 0; i < own.childCount(); ++i) {
        // Only direct children are read, and their active flag is not checked here.
        Upgrade* upgrade = own.GetChild(i)->sceneObject().GetComponent<Upgrade>();
        if (!upgrade) continue;
        if (Upgrades.count(upgrade->type)) {
            LogDuplicate(EnumName(upgrade->type));
            break;
        }
        // Upgrade has two bases, so the cast picks the IUpgrade side that the map's handle
        // expects.
        Upgrades[upgrade->type] = static_cast<IUpgrade*>(upgrade);
    }
}

void HeroUpgradeManager::Start() {
    // The hero's object is reached through the Build component registered for entity 0.
    if (const Gravik::Build* build = EntityManager::Get<Gravik::Build>(0)) hero = &build->sceneObject();
    SaveFileManager::StateUpdated().Add(this, &HeroUpgradeManager::OnSaveFileUpdated);
    // Called once by hand, since upgrades already owned at the start would otherwise wait for the
    // next save change.
    OnSaveFileUpdated(SaveFileManager::ReadOnlyState());
}

void HeroUpgradeManager::OnDestroy() {
    // A duplicate removed in Awake gets here too, and must not unregister the first manager's
    // entry for entity 0.
    if (!registered) return;
    EntityManager::Unregister<HeroUpgradeManager>(0);
    SaveFileManager::StateUpdated().Remove(this, &HeroUpgradeManager::OnSaveFileUpdated);
}

// The event's argument is not used; ownership is asked from UpgradeUtility for each hero upgrade.
void HeroUpgradeManager::OnSaveFileUpdated(SaveFile) {
    for (Gravik::UpgradeType type : UpgradeUtility::GetHeroUpgrades()) {
        if (!UpgradeUtility::HasUpgrade(type) || std::ranges::count(appliedUpgrades, type)) continue;
        // Recorded before applying and whatever the outcome, so a type without a node is not tried
        // again.
        appliedUpgrades.push_back(type);
        ApplyUpgrade(type);
    }
}

// Does not look at appliedUpgrades, so a direct call can apply a node a second time.
void HeroUpgradeManager::ApplyUpgrade(Gravik::UpgradeType type) {
    auto entry = Upgrades.find(type);
    IUpgrade* upgrade = entry == Upgrades.end() ? nullptr : entry->second.get();
    SceneObject* target = hero.get();
    if (upgrade && target && UpgradeUtility::HasUpgrade(upgrade->UpgradeType())) upgrade->Apply(*target, 1);
}

}  // namespace Gravik::UpgradeSystem

// The map is not registered as a field, because Awake fills it from the child objects. The same
// holds for the hero's manager below.
GRAVIK_REFLECT(TowerUpgradeManager, "UpgradeSystem.TowerUpgradeManager") {
    type.Base<Behaviour>();
}

GRAVIK_REFLECT(HeroUpgradeManager, "UpgradeSystem.HeroUpgradeManager") {
    type.Base<Behaviour>();
}
