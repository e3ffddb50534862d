#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/UpgradeType.h"

namespace Gravik {

namespace UpgradeSystem {
class IUpgrade;
}

struct UpgradeUtility {
    // The text in the name of every hero upgrade.
    static constexpr const char* Hero = "Hero";

    // The name after the first '_', a space before each capital inside a word: "Sniper Eye".
    static std::string GetDisplayName(UpgradeType type);

    // Whether the save session's read-only view owns the upgrade.
    static bool HasUpgrade(UpgradeType type);
    // The same for the node's upgrade; no node counts as owned, so that a root (no parent) is
    // always available.
    static bool HasUpgrade(const UpgradeSystem::IUpgrade* upgrade);

    // Every upgrade whose name passes the filter, in value order.
    static std::vector<UpgradeType> GetUpgrades(const std::function<bool(std::string_view)>& filter);
    // Values 0 to 111, and 112 to 119: worked out once, then the same list.
    static const std::vector<UpgradeType>& GetTowerUpgrades();
    static const std::vector<UpgradeType>& GetHeroUpgrades();
};

}  // namespace Gravik
