#pragma once
#include <optional>
#include <string>
#include <vector>

#include "core/objects/SingletonAsset.h"
#include "services/settings/Difficulty.h"

namespace Gravik {

// How one difficulty scales the hero's and the monsters' health.
struct DifficultySettingsProfile {
    Gravik::Difficulty Difficulty = Gravik::Difficulty::Story;
    std::optional<std::string> Description;
    float EnemyHealthMultiplier = 1;
    float HeroHealthMultiplier = 1;

    // "Story", "Normal", "Challenge" or "Extreme".
    std::string DisplayName() const;
    // "Difficulty/<name>:Title", with DisplayName as the default text.
    std::string LocalizedDisplayName() const;
    // "Difficulty/<name>:Description", with Description as the default text.
    std::string LocalizedDescription() const;
};

// The profiles of the four difficulties, one each, in the enumeration's order (the options menu
// maps a row's index to the difficulty of that value).
class DifficultySettings : public SingletonAsset<DifficultySettings> {
public:
    std::vector<DifficultySettingsProfile> Profiles;

    // The first profile of that difficulty; none when the asset lacks it.
    static const DifficultySettingsProfile* GetProfile(Gravik::Difficulty difficulty);
};

}  // namespace Gravik
