#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "shared/TowerType.h"
#include "shared/UpgradeType.h"

namespace engine {
class SceneObject;
}

namespace Gravik::UpgradeSystem {

// One effect of an upgrade on a tower or the hero: a record set in the scene. Level is always 1
// and no action reads it.
class IUpgradeAction {
public:
    virtual ~IUpgradeAction() = default;
    virtual void Apply(engine::SceneObject& target, int32_t level) = 0;
};
using UpgradeActionSlot = std::shared_ptr<IUpgradeAction>;

// A node of an upgrade tree (or something standing for one).
class IUpgrade {
public:
    virtual ~IUpgrade() = default;
    virtual Gravik::TowerType TowerType() const = 0;
    virtual Gravik::UpgradeType UpgradeType() const = 0;
    virtual std::string DisplayName() const = 0;
    virtual std::string Description() const = 0;
    virtual std::string LocalizedDisplayName() const = 0;
    virtual std::string LocalizedDescription() const = 0;
    // The price in scrap.
    virtual int32_t Cost() const = 0;
    // None for a root.
    virtual IUpgrade* Parent() const = 0;
    virtual std::vector<IUpgrade*> Children() const = 0;
    // Runs the node's actions; ownership is the caller's to check.
    virtual void Apply(engine::SceneObject& target, int32_t level) = 0;
};

struct IUpgradeX {
    static bool HasChildren(const IUpgrade& upgrade) { return !upgrade.Children().empty(); }
};

// The object that holds one tower kind's tree; its nodes lie below it.
class UpgradeTree : public engine::Behaviour {
public:
    Gravik::TowerType Tower = Gravik::TowerType::None;
};

// A node of a tree. Its place (parent, children, tree kind, depth) is worked out once, as it
// awakes, from the objects around it: the children are the upgrades on its direct, active child
// objects, in child order; the depth counts the objects between it and its tree's.
class Upgrade : public engine::Behaviour, public IUpgrade {
public:
    static constexpr int32_t CostPerDepth = 25;

    // Scene fields.
    std::vector<UpgradeActionSlot> Actions;
    Gravik::UpgradeType type = Gravik::UpgradeType::CrossbowTurret_SniperEye;
    std::string description;

    Gravik::TowerType TowerType() const override { return towerType; }
    Gravik::UpgradeType UpgradeType() const override { return type; }
    std::string DisplayName() const override;
    std::string Description() const override { return description; }
    // The terms "Upgrade/<type>:Title" and ":Description", the plain texts where they have none.
    std::string LocalizedDisplayName() const override;
    std::string LocalizedDescription() const override;
    // 25 scrap at a root, 25 more for each level below it.
    int32_t Cost() const override { return CostPerDepth * (depth + 1); }
    int32_t Depth() const { return depth; }
    IUpgrade* Parent() const override { return parent.get(); }
    std::vector<IUpgrade*> Children() const override;
    // Every action in order; empty slots are passed over.
    void Apply(engine::SceneObject& target, int32_t level) override;

    void Awake() override;

private:
    Gravik::TowerType towerType = Gravik::TowerType::None;
    int32_t depth = 0;
    engine::Handle<IUpgrade> parent;
    std::vector<engine::Handle<IUpgrade>> children;
};

// Stands in a tree for a node elsewhere: every answer is the referenced node's, its cost by that
// node's depth, and a walk goes on into that node's children. A reference to nothing is misuse:
// it asserts, answers empty values and applies nothing.
class UpgradeReference : public engine::Behaviour, public IUpgrade {
public:
    engine::Handle<Upgrade> Reference;

    Gravik::TowerType TowerType() const override;
    Gravik::UpgradeType UpgradeType() const override;
    std::string DisplayName() const override;
    std::string Description() const override;
    std::string LocalizedDisplayName() const override;
    std::string LocalizedDescription() const override;
    int32_t Cost() const override;
    IUpgrade* Parent() const override;
    std::vector<IUpgrade*> Children() const override;
    void Apply(engine::SceneObject& target, int32_t level) override;
};

}  // namespace Gravik::UpgradeSystem
