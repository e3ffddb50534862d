#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "services/session/SaveFile.h"
#include "shared/TowerType.h"
#include "shared/UpgradeType.h"
#include "towers/Upgrade.h"

namespace Gravik {
class Build;
}

namespace Gravik::UpgradeSystem {

// Applies the owned upgrades of a new tower's kind to it as it is built, through the tree of that
// kind: each direct child of the manager holds one kind's tree. The first manager of a World is
// the one; a later one takes its own component away.
class TowerUpgradeManager : public engine::Behaviour {
public:
    // The live manager, or none.
    static TowerUpgradeManager* Instance();

    // Each kind's root node, as the workbench draws the trees.
    std::map<Gravik::TowerType, engine::Handle<IUpgrade>> UpgradeTrees;

    // On the hero's TowerBuilt: the tower of that entity gets its kind's owned nodes, depth first,
    // a node that is not owned passed over with all below it. The slot is not read.
    void ApplyUpgrade(int32_t entityId, int32_t towerSlot);
    static void ApplyUpgrade_RecursiveHelper(engine::SceneObject& tower,
                                             const std::vector<IUpgrade*>& upgrades);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<Gravik::Build> build;
};

// Applies each owned hero upgrade to the hero once per scene: on its first frame and whenever the
// save state changes. The upgrades are its direct children's nodes.
class HeroUpgradeManager : public engine::Behaviour {
public:
    static HeroUpgradeManager* Instance();

    std::map<Gravik::UpgradeType, engine::Handle<IUpgrade>> Upgrades;

    // The node of the type, when it is owned; an owned type without a node does nothing.
    void ApplyUpgrade(Gravik::UpgradeType type);
    void OnSaveFileUpdated(SaveFile saveFile);
    const std::vector<Gravik::UpgradeType>& AppliedUpgrades() const { return appliedUpgrades; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::SceneObject> hero;
    std::vector<Gravik::UpgradeType> appliedUpgrades;
    bool registered = false;
};

}  // namespace Gravik::UpgradeSystem
