#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/reflect/ReflectFriend.h"
#include "engine/render/Screen.h"
#include "services/session/IResettable.h"
#include "services/settings/Difficulty.h"
#include "services/settings/DifficultySettings.h"

namespace Gravik {

// The player's options. All ten fields are stored, the three private ones included.
class Settings : public IResettable {
public:
    float MusicVolume = 0;
    float SoundEffectsVolume = 0;
    bool ShowHealthBars = false;
    bool ShowBlood = false;
    bool Fullscreen = false;
    std::optional<std::string> LanguageLocale;
    Gravik::Difficulty Difficulty = Gravik::Difficulty::Story;

    void Reset() override;
    // The last of the display's full-screen resolutions; with none offered the size stays as it was.
    void ResetResolution();
    static Settings Default();

    // The stored choice, overruled in the ClassicTD edition and during a boss fight.
    bool ShowCorpses() const;
    void ShowCorpses(bool show) { showCorpses = show; }
    // Independent of ShowBlood: only the edition and a boss fight turn it off.
    bool ShowFloorBlood() const;
    // Width and height only; a refresh rate is neither stored nor given back.
    engine::Resolution Resolution() const { return {screenWidth, screenHeight, 0}; }
    // The profile of the chosen difficulty; none when the difficulty asset lacks it.
    const Gravik::DifficultySettingsProfile* DifficultySettingsProfile() const {
        return DifficultySettings::GetProfile(Difficulty);
    }
    // The stored locale's language name; "English" for a locale the game does not know.
    std::string Language() const;
    // Only a language name the game knows changes the stored locale.
    void Language(std::string_view name);
    // The same by the language's native name ("简体中文").
    std::string LanguageNative() const;
    void LanguageNative(std::string_view native);
    void Resolution(const engine::Resolution& resolution) {
        screenWidth = resolution.width;
        screenHeight = resolution.height;
    }

private:
    GRAVIK_REFLECT_FRIEND;
    bool showCorpses = false;
    int screenWidth = 0;
    int screenHeight = 0;
};

}  // namespace Gravik
