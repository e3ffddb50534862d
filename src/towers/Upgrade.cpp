/*
 * Turns the scene hierarchy into an upgrade tree. As a node awakes it records its direct children,
 * its parent, the tower of the tree above it and its depth, and later queries answer from these.
 * Apply runs the node's actions on a target object. An UpgradeReference is an upgrade too, so it
 * can stand among a node's children; it forwards to the node it points at and gives a fallback
 * answer when it points at none.
 */
#include "towers/Upgrade.h"

#include "core/collections/EnumUtility.h"
#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "services/loc/LocUtil.h"
#include "towers/UpgradeUtility.h"

using namespace engine;
using namespace Gravik;
using namespace Gravik::UpgradeSystem;

namespace Gravik::UpgradeSystem {

namespace {
// Builds the translation key from the enumerator's name: Hero_Boots with "Title" gives
// "Upgrade/Hero_Boots:Title". Renaming an enumerator therefore changes its keys. A value without a
// name leaves that place empty.
std::string TermOf(Gravik::UpgradeType type, const char* part) {
    return Format("Upgrade/{0}:{1}", EnumUtility::GetName(type).value_or(""), part);
}

// The upgrades on a direct child's own components that are switched on, in component order. The
// node asks as it awakes, before its children's activity is brought up to date, so a child counts
// as active by its own flag.
void AddUpgradesOf(const SceneObject& object, std::vector<Handle<IUpgrade>>& into) {
    if (!object.activeSelf()) return;
    for (IUpgrade* upgrade : object.GetComponents<IUpgrade>()) {
        // Only a Behaviour has an enabled flag, so an upgrade that is not one is taken as it is.
        // One object can add several upgrades.
        const auto* behaviour = dynamic_cast<const Behaviour*>(upgrade);
        if (!behaviour || behaviour->enabled()) into.emplace_back(upgrade);
    }
}

// Filters out handles whose upgrade is gone. The result holds plain pointers, so callers should
// use it at once and not store it.
std::vector<IUpgrade*> Live(const std::vector<Handle<IUpgrade>>& handles) {
    std::vector<IUpgrade*> list;
    for (const Handle<IUpgrade>& handle : handles)
        if (IUpgrade* upgrade = handle.get()) list.push_back(upgrade);
    return list;
}
}  // namespace

std::string Upgrade::DisplayName() const {
    return UpgradeUtility::GetDisplayName(type);
}

std::string Upgrade::LocalizedDisplayName() const {
    return LocUtil::GetSetTranslation(TermOf(type, "Title"), DisplayName());
}

std::string Upgrade::LocalizedDescription() const {
    return LocUtil::GetSetTranslation(TermOf(type, "Description"), description);
}

std::vector<IUpgrade*> Upgrade::Children() const {
    return Live(children);
}

void Upgrade::Apply(SceneObject& target, int32_t level) {
    // Actions run in list order, all with the same target and level; empty slots are skipped.
    for (const UpgradeActionSlot& action : Actions)
        if (action) action->Apply(target, level);
}

void Upgrade::Awake() {
    const Transform& own = transform();
    children.clear();
    // Only direct children are listed; deeper nodes belong to their own parent's list.
    for (int i = 0; i < own.childCount(); ++i) AddUpgradesOf(own.GetChild(i)->sceneObject(), children);
    parent = nullptr;
    // Only the object directly above is asked, so a plain grouping object in between leaves the
    // node without a parent. Unlike a child, the parent is not tested for being switched on.
    if (const Transform* above = own.parent())
        if (IUpgrade* upgrade = above->sceneObject().GetComponent<IUpgrade>()) parent = upgrade;

    const UpgradeTree* tree = GetComponentInParent<UpgradeTree>();
    // Outside a tree the links above still stand, while the tower and depth keep the values they
    // had.
    if (!tree) return;
    towerType = tree->Tower;
    // A mismatch is only logged; the node keeps the tree's tower, not the one its type names.
    if (const Gravik::TowerType own = UpgradeTypeX::GetTowerType(type); own != towerType)
        Log::Error(Format("Upgrade is for '{0}', but this upgrade is in the upgrade tree for '{1}'!",
                          EnumName(own), EnumName(towerType)));
    // A node on the tree's own object stands at depth 0, as a direct child does.
    depth = 0;
    const Transform* treeTransform = &tree->transform();
    // The walk below starts at the parent and would miss a tree on this very object, counting all
    // the way up to the scene root.
    if (&own == treeTransform) return;
    // Counts the objects between the node and the tree, whether or not they carry an upgrade. For
    // tree > A > B > node it counts B and A, giving depth 2.
    for (const Transform* at = own.parent(); at && at != treeTransform; at = at->parent()) ++depth;
}

// ---- References.

namespace {
// Returns the pointer even when the assertion fails, so callers test it again and fall back to a
// default.
const Upgrade* Referenced(const UpgradeReference& reference) {
    const Upgrade* upgrade = reference.Reference.get();
    GRAVIK_ASSERT(upgrade, "UPGRADES: an UpgradeReference needs an Upgrade to stand for");
    return upgrade;
}
}  // namespace

Gravik::TowerType UpgradeReference::TowerType() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->TowerType() : Gravik::TowerType::None;
}

Gravik::UpgradeType UpgradeReference::UpgradeType() const {
    const Upgrade* upgrade = Referenced(*this);
    // The fallback is the enum's zero value.
    return upgrade ? upgrade->UpgradeType() : Gravik::UpgradeType{};
}

std::string UpgradeReference::DisplayName() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->DisplayName() : std::string();
}

std::string UpgradeReference::Description() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->Description() : std::string();
}

std::string UpgradeReference::LocalizedDisplayName() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->LocalizedDisplayName() : std::string();
}

std::string UpgradeReference::LocalizedDescription() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->LocalizedDescription() : std::string();
}

int32_t UpgradeReference::Cost() const {
    const Upgrade* upgrade = Referenced(*this);
    // An empty reference costs CostPerDepth instead of 0.
    return upgrade ? upgrade->Cost() : Upgrade::CostPerDepth;
}

// Parent and Children are the neighbours of the node pointed at, not the objects around this
// reference in the scene.
IUpgrade* UpgradeReference::Parent() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->Parent() : nullptr;
}

std::vector<IUpgrade*> UpgradeReference::Children() const {
    const Upgrade* upgrade = Referenced(*this);
    return upgrade ? upgrade->Children() : std::vector<IUpgrade*>{};
}

void UpgradeReference::Apply(SceneObject& target, int32_t level) {
    // The assertion is itself the condition, so it both reports an empty reference and keeps Apply
    // from being called through it.
    if (Upgrade* upgrade = Reference.get();
        GRAVIK_ASSERT(upgrade, "UPGRADES: an UpgradeReference needs an Upgrade to apply"))
        upgrade->Apply(target, level);
}

}  // namespace Gravik::UpgradeSystem

GRAVIK_REFLECT_INTERFACE(IUpgrade, "UpgradeSystem.IUpgrade");
GRAVIK_REFLECT_INTERFACE(IUpgradeAction, "UpgradeSystem.IUpgradeAction");

GRAVIK_REFLECT(UpgradeTree, "UpgradeSystem.UpgradeTree") {
    type.Base<Behaviour>().Field("Tower", &UpgradeTree::Tower);
}

// Only the authored fields are registered; the links, tower and depth are worked out again in
// Awake.
GRAVIK_REFLECT(Upgrade, "UpgradeSystem.Upgrade") {
    type.Base<Behaviour>()
        .Interface<IUpgrade>()
        .Field("Actions", &Upgrade::Actions)
        .Field("type", &Upgrade::type)
        .Field("description", &Upgrade::description);
}

GRAVIK_REFLECT(UpgradeReference, "UpgradeSystem.UpgradeReference") {
    type.Base<Behaviour>().Interface<IUpgrade>().Field("Reference", &UpgradeReference::Reference);
}
