/*
 * Checks the shipped difficulty profiles, how a Settings record finds the profile of its chosen
 * difficulty, and where the shown texts of profiles and locations come from. The tests work on the
 * one shared DifficultySettings instance and on the global localization sources. A test that
 * changes either therefore has to put it back or clear it at its end, or the tests after it would
 * read the changed state.
 */
#include <gtest/gtest.h>

#include "app/localization/GravikLocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/loc/Localization.h"
#include "services/settings/DifficultySettings.h"
#include "services/settings/Settings.h"
#include "world/LocationData.h"

using namespace Gravik;

// The shipped profiles: one per difficulty in the enumeration's order, since the options menu maps
// a row's index to the difficulty of the same value.
TEST(DifficultyTest, TheShippedAssetHoldsOneProfilePerDifficultyInOrder) {
    const auto& profiles = DifficultySettings::Instance().Profiles;
    // The loop below indexes entries 0 to 3, so a wrong count has to end the test here.
    ASSERT_EQ(profiles.size(), 4u);
    const char* names[] = {"Story", "Normal", "Challenge", "Extreme"};
    for (int i = 0; i < 4; ++i) {
        const auto difficulty = static_cast<Difficulty>(i);
        EXPECT_EQ(profiles[i].Difficulty, difficulty);
        EXPECT_EQ(profiles[i].DisplayName(), names[i]);
        // Addresses are compared: the lookup must return the entry in the shared list, not an
        // equal copy.
        EXPECT_EQ(DifficultySettings::GetProfile(difficulty), &profiles[i]);
        EXPECT_GT(profiles[i].HeroHealthMultiplier, 0.0f);
        EXPECT_GT(profiles[i].EnemyHealthMultiplier, 0.0f);
    }
    EXPECT_FLOAT_EQ(profiles[1].HeroHealthMultiplier, 1.0f);
    EXPECT_FLOAT_EQ(profiles[1].EnemyHealthMultiplier, 1.0f);
}

TEST(DifficultyTest, TheSettingsProfileFollowsTheChosenDifficultyAndAMissingOneIsNone) {
    auto& profiles = DifficultySettings::Instance().Profiles;
    // A copy, since auto drops the reference. The last line of the test assigns it back to the
    // shared list.
    const auto shipped = profiles;
    profiles = {{Difficulty::Normal, "first", 1, 1},
                {Difficulty::Normal, "second", 2, 2},
                {Difficulty::Extreme, {}, 3, 3}};
    Settings settings;
    settings.Difficulty = Difficulty::Normal;
    ASSERT_NE(settings.DifficultySettingsProfile(), nullptr);
    // Two entries claim Normal, and the first in list order wins.
    EXPECT_EQ(settings.DifficultySettingsProfile()->Description, "first");
    settings.Difficulty = Difficulty::Extreme;
    EXPECT_FLOAT_EQ(settings.DifficultySettingsProfile()->HeroHealthMultiplier, 3);
    settings.Difficulty = Difficulty::Story;
    // The list has no Story entry, so the result is null and not the profile of another
    // difficulty.
    EXPECT_EQ(settings.DifficultySettingsProfile(), nullptr);
    profiles = shipped;
}

// Each profile's texts come from its own terms; a location's from the asset's name without "Data".
TEST(DifficultyTest, ProfilesAndLocationsAreLocalizedByTheirTerms) {
    engine::Localization::ClearSources();
    engine::Localization::AddSource(engine::LanguageSource::Load(GravikLocalizationManager::SourcePath));
    engine::Localization::SetCurrentLanguage("Simplified Chinese");
    const auto* challenge = DifficultySettings::GetProfile(Difficulty::Challenge);
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->LocalizedDisplayName(), "挑战");
    EXPECT_EQ(challenge->LocalizedDescription(), "怪物更强，英雄更脆弱。");

    // No term for this place: the asset's own texts, without line breaks.
    auto* forest = new LocationData();
    forest->SetName("DarkForestData");
    forest->DisplayName = "Dark Forest";
    forest->Description = "Tall\ntrees";
    EXPECT_EQ(forest->Name(), "DarkForest");
    engine::LogCapture log;
    EXPECT_EQ(forest->LocalizedDisplayName(), "Dark Forest");
    // The line break is dropped without a space in its place, which joins the two words.
    EXPECT_EQ(forest->LocalizedDescription(), "Talltrees");
    engine::Object::DestroyImmediate(forest);
    engine::Localization::ClearSources();
}
