/*
 * Turns upgrade values into display text, ownership answers and fixed lists, working from the
 * enum's names and the save session's read-only state. Ownership is asked of the save at each
 * call, while the two lists are built once and kept. Both lists run the same name search with
 * opposite results, so an upgrade lands in exactly one of them, and renaming one can move it to
 * the other.
 */
#include "towers/UpgradeUtility.h"

#include <cctype>

#include "core/collections/EnumUtility.h"
#include "services/session/SaveFileManager.h"
#include "towers/Upgrade.h"

namespace Gravik {

std::string UpgradeUtility::GetDisplayName(UpgradeType type) {
    const std::string name = EnumUtility::GetName(type).value_or("");
    const size_t underscore = name.find('_');
    const std::string rest = underscore == std::string::npos ? name : name.substr(underscore + 1);
    // A capital after a word character is no word boundary: it gets a space before it.
    std::string spaced;
    // "SniperEye" gets its space at 'E', since 'r' comes before it. A run of capitals is split
    // too: "AOE" becomes "A O E".
    for (size_t i = 0; i < rest.size(); ++i) {
        // Through unsigned char, because isupper and isalnum are undefined for negative values.
        const auto c = static_cast<unsigned char>(rest[i]);
        const auto before = i > 0 ? static_cast<unsigned char>(rest[i - 1]) : 0;
        if (std::isupper(c) && i > 0 && (std::isalnum(before) || before == '_')) spaced += ' ';
        spaced += rest[i];
    }
    return spaced;
}

bool UpgradeUtility::HasUpgrade(UpgradeType type) {
    return SaveFileManager::ReadOnlyState().HasUpgrade(type);
}

bool UpgradeUtility::HasUpgrade(const UpgradeSystem::IUpgrade* upgrade) {
    return !upgrade || HasUpgrade(upgrade->UpgradeType());
}

std::vector<UpgradeType> UpgradeUtility::GetUpgrades(const std::function<bool(std::string_view)>& filter) {
    std::vector<UpgradeType> list;
    for (UpgradeType upgrade : EnumUtility::GetValues<UpgradeType>())
        if (filter(EnumUtility::GetName(upgrade).value_or(""))) list.push_back(upgrade);
    return list;
}

const std::vector<UpgradeType>& UpgradeUtility::GetTowerUpgrades() {
    // Built on the first call; the returned reference stays valid until the program ends.
    static const std::vector<UpgradeType> towerUpgrades =
        GetUpgrades([](std::string_view name) { return name.find(Hero) == std::string_view::npos; });
    return towerUpgrades;
}

const std::vector<UpgradeType>& UpgradeUtility::GetHeroUpgrades() {
    static const std::vector<UpgradeType> heroUpgrades =
        GetUpgrades([](std::string_view name) { return name.find(Hero) != std::string_view::npos; });
    return heroUpgrades;
}

}  // namespace Gravik
