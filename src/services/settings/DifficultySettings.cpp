/*
 * Finds difficulty profiles in the singleton asset and turns them into display text. The
 * enumerator's reflected name carries the text side: it forms both translation keys and is the
 * fallback title.
 */
#include "services/settings/DifficultySettings.h"

#include "engine/base/Format.h"
#include "engine/reflect/Reflect.h"
#include "services/loc/LocUtil.h"

using namespace Gravik;

namespace Gravik {

std::string DifficultySettingsProfile::DisplayName() const {
    // The member Difficulty hides the enum of the same name in this scope, hence the qualified
    // type.
    const engine::TypeInfo* names = engine::TypeRegistry::Find<Gravik::Difficulty>();
    // Without a registered name the number stands in: a value of 7 shows as "7" and looks up
    // "Difficulty/7:Title".
    const std::string* name = names ? names->NameOf(static_cast<int64_t>(Difficulty)) : nullptr;
    return name ? *name : std::to_string(static_cast<int>(Difficulty));
}

std::string DifficultySettingsProfile::LocalizedDisplayName() const {
    return LocUtil::GetSetTranslation(engine::Format("Difficulty/{0}:Title", DisplayName()), DisplayName());
}

std::string DifficultySettingsProfile::LocalizedDescription() const {
    return LocUtil::GetSetTranslation(engine::Format("Difficulty/{0}:Description", DisplayName()),
                                      Description.value_or(""));
}

// Matches by value, not by position. The pointer leads into the asset's vector, so changing
// Profiles can leave it dangling.
const DifficultySettingsProfile* DifficultySettings::GetProfile(Gravik::Difficulty difficulty) {
    for (const auto& profile : Instance().Profiles)
        if (profile.Difficulty == difficulty) return &profile;
    return nullptr;
}

}  // namespace Gravik

GRAVIK_REFLECT(DifficultySettingsProfile, "DifficultySettingsProfile") {
    type.Field("Difficulty", &DifficultySettingsProfile::Difficulty)
        .Field("Description", &DifficultySettingsProfile::Description)
        .Field("EnemyHealthMultiplier", &DifficultySettingsProfile::EnemyHealthMultiplier)
        .Field("HeroHealthMultiplier", &DifficultySettingsProfile::HeroHealthMultiplier);
}

GRAVIK_REFLECT(DifficultySettings, "DifficultySettings") {
    type.Base<engine::DataAsset>().Field("Profiles", &DifficultySettings::Profiles);
}
