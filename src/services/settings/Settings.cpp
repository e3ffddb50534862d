/*
 * Gives the options their starting values and answers the queries that need more than a stored
 * field. The locale code is the only language state kept; names are looked up from it, and setting
 * a native name goes from native name to language name to locale. The corpse and floor-blood
 * answers also weigh the edition and a boss fight at the moment of the call.
 */
#include "services/settings/Settings.h"

#include "engine/reflect/Reflect.h"
#include "services/loc/LanguageConsts.h"
#include "services/settings/ApplicationUtility.h"
#include "services/settings/GravikApplicationSettings.h"
#include "shared/BossManager.h"

using namespace Gravik;

namespace Gravik {

void Settings::Reset() {
    MusicVolume = 0.7f;
    SoundEffectsVolume = 1.0f;
    ShowHealthBars = true;
    const bool chinese = ApplicationUtility::IsChinese();
    // Only starting values: on a Chinese system blood and corpses begin switched off, but both
    // remain ordinary options afterwards.
    ShowBlood = !chinese;
    showCorpses = !chinese;
    Fullscreen = true;
    ResetResolution();
    LanguageLocale = "zh-CN";
    // A build has no authoring editor to run inside, so the build's default applies.
    Difficulty = Gravik::Difficulty::Normal;
}

void Settings::ResetResolution() {
    const auto& resolutions = engine::Screen::resolutions();
    // A fresh record then stays at 0 x 0, which SettingsManager::RefreshResolution recognizes as
    // no stored size.
    if (resolutions.empty()) return;
    Resolution(resolutions.back());
}

Settings Settings::Default() {
    Settings settings;
    settings.Reset();
    return settings;
}

bool Settings::ShowCorpses() const {
    // The stored flag is only read, so the player's choice applies again once the boss fight is
    // over.
    return showCorpses && !GravikApplicationSettings::Instance().IsGravikClassicTD() &&
           !BossManager::HasInstance();
}

bool Settings::ShowFloorBlood() const {
    return !GravikApplicationSettings::Instance().IsGravikClassicTD() && !BossManager::HasInstance();
}

std::string Settings::Language() const {
    const auto& names = LanguageConsts::LocaleToLanguage();
    // An absent locale takes the same path as an unknown one, the end iterator, and so reads as
    // English.
    const auto found = LanguageLocale ? names.find(*LanguageLocale) : names.end();
    return found == names.end() ? LanguageConsts::English : found->second;
}

void Settings::Language(std::string_view name) {
    const auto& locales = LanguageConsts::LanguageToLocale();
    if (const auto found = locales.find(name); found != locales.end()) LanguageLocale = found->second;
}

std::string Settings::LanguageNative() const {
    // Unlike the other lookups, at() has no fallback, so each name Language() can return, English
    // included, needs an entry in this table.
    return LanguageConsts::LanguageToNative().at(Language());
}

void Settings::LanguageNative(std::string_view native) {
    const auto& names = LanguageConsts::NativeToLanguage();
    // The name found still passes through Language's own lookup, so the locale changes only when
    // both tables know the language.
    if (const auto found = names.find(native); found != names.end()) Language(found->second);
}

}  // namespace Gravik

GRAVIK_REFLECT(Difficulty, "Difficulty") {
    type.Values();
}

GRAVIK_REFLECT(Settings, "Settings") {
    type.Field("MusicVolume", &Settings::MusicVolume)
        .Field("SoundEffectsVolume", &Settings::SoundEffectsVolume)
        .Field("ShowHealthBars", &Settings::ShowHealthBars)
        .Field("ShowBlood", &Settings::ShowBlood)
        .Field("showCorpses", &Settings::showCorpses, engine::Access::Private)
        .Field("Fullscreen", &Settings::Fullscreen)
        .Field("screenWidth", &Settings::screenWidth, engine::Access::Private)
        .Field("screenHeight", &Settings::screenHeight, engine::Access::Private)
        .Field("LanguageLocale", &Settings::LanguageLocale)
        .Field("Difficulty", &Settings::Difficulty)
        // The display's size, which a window run takes and a headless replay of it has not.
        .NotHashed("screenWidth")
        .NotHashed("screenHeight");
}
