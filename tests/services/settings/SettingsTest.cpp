/*
 * Tests the settings record and its manager: starting values, what the edition overrules, one file
 * per edition, and how a stored resolution is checked and applied. The fixture first sets a known
 * system language and display, because the starting values are made from them. Tests then change
 * the record inside a SettingsManager::Save callback, read it through ReadOnlyState, and call Load
 * where they must see what reached the file. Screen changes are seen by taking the pending request
 * from Screen.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "SessionFixture.h"
#include "engine/base/Log.h"
#include "services/settings/ResolutionUtility.h"

using namespace Gravik;

using Game = GravikApplicationSettings::Game;
using engine::Resolution;
using engine::Screen;

// Shields the tests from the language of the machine they run on and gives them a display of three
// modes. The environment belongs to the whole process, so TearDown restores it.
class SettingsTest : public SessionFixture {
protected:
    void SetUp() override {
        // All three variables are cleared, because one left over from the shell could overrule the
        // LANG set below, as LC_ALL does.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
            const char* value = std::getenv(name);
            // An empty optional marks a variable that was not set at all, so TearDown can unset it
            // instead of leaving it set to an empty text.
            saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
            unsetenv(name);
        }
        setenv("LANG", "en_GB.UTF-8", 1);
        // The last mode of the list differs from the second argument, so a test can tell which of
        // the two a resolution came from.
        Screen::SetDisplay({{1280, 720, 60}, {1920, 1080, 60}, {2560, 1440, 144}}, {1920, 1080, 60});
        // Called after the language and display are set, so the session set-up already runs under
        // them.
        SessionFixture::SetUp();
    }
    void TearDown() override {
        for (const auto& [name, value] : saved)
            value ? setenv(name.c_str(), value->c_str(), 1) : unsetenv(name.c_str());
        SessionFixture::TearDown();
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

TEST_F(SettingsTest, StartingValuesFollowTheDisplayAndTheSystemLanguage) {
    const Settings english = Settings::Default();
    EXPECT_FLOAT_EQ(english.MusicVolume, 0.7f);
    EXPECT_FLOAT_EQ(english.SoundEffectsVolume, 1.0f);
    EXPECT_TRUE(english.ShowHealthBars);
    EXPECT_TRUE(english.ShowBlood);
    EXPECT_TRUE(english.ShowCorpses());
    EXPECT_TRUE(english.Fullscreen);
    // The size is that of the last mode in the display's list, 2560 x 1440 at 144, and the rate is
    // stored as 0.
    EXPECT_EQ(english.Resolution(), (Resolution{2560, 1440, 0}));
    // The text language starts as zh-CN even on this English system.
    EXPECT_EQ(english.LanguageLocale, "zh-CN");
    EXPECT_EQ(english.Difficulty, Difficulty::Normal);

    // Default reads the environment at each call, so changing LANG between calls is enough. A
    // region or encoding after "zh" makes no difference.
    for (const char* locale : {"zh_CN.UTF-8", "zh_TW.UTF-8", "zh"}) {
        setenv("LANG", locale, 1);
        const Settings chinese = Settings::Default();
        EXPECT_FALSE(chinese.ShowBlood) << locale;
        EXPECT_FALSE(chinese.ShowCorpses()) << locale;
    }
    // LC_ALL wins over LANG.
    setenv("LC_ALL", "en_US.UTF-8", 1);
    EXPECT_TRUE(Settings::Default().ShowBlood);
}

TEST_F(SettingsTest, TheEditionOverrulesCorpsesAndFloorBlood) {
    Settings settings = Settings::Default();
    settings.ShowBlood = false;
    // Floor blood does not follow the ShowBlood choice: it is still shown with that turned off.
    EXPECT_TRUE(settings.ShowFloorBlood());
    // Only the mode of the shared instance changes here. The same record then gives other answers,
    // so the edition is looked up when the getter is called.
    GravikApplicationSettings::Instance().GameMode = Game::GravikClassicTD;
    EXPECT_FALSE(settings.ShowCorpses());
    EXPECT_FALSE(settings.ShowFloorBlood());
    // The choice is still stored, and shows again outside ClassicTD.
    settings.ShowCorpses(true);
    GravikApplicationSettings::Instance().GameMode = Game::Gravik;
    EXPECT_TRUE(settings.ShowCorpses());
    settings.ShowCorpses(false);
    EXPECT_FALSE(settings.ShowCorpses());
}

TEST_F(SettingsTest, ResolutionKeepsOnlyTheSizeAndIsFoundBySize) {
    Settings settings;
    settings.Resolution(Resolution{1920, 1080, 144});
    EXPECT_EQ(settings.Resolution(), (Resolution{1920, 1080, 0}));

    const std::vector<Resolution> list = {{800, 600, 60}, {1920, 1080, 60}, {1920, 1080, 144}};
    // The rate is ignored and the first entry of that size wins: index 1, although index 2 also
    // matches the rate of 144.
    EXPECT_EQ(ResolutionUtility::IndexOf(list, {1920, 1080, 144}), 1);
    EXPECT_EQ(ResolutionUtility::IndexOf(list, {800, 600, 0}), 0);
    // Width and height are not interchangeable, and no match gives -1.
    EXPECT_EQ(ResolutionUtility::IndexOf(list, {1080, 1920, 60}), -1);
    EXPECT_EQ(ResolutionUtility::IndexOf({}, {800, 600, 60}), -1);
}

TEST_F(SettingsTest, SettingsAreKeptPerEditionAndSurviveAReload) {
    for (Game edition : {Game::Gravik, Game::GravikClassicTD, Game::GravikPrologue}) {
        SetEdition(edition);
        const std::string expected = (edition == Game::Gravik            ? "gravik"
                                      : edition == Game::GravikClassicTD ? "gravikclassictd"
                                                                         : "gravikprologue") +
                                     std::string(".settings.__default.dat");
        EXPECT_EQ(SettingsManager::FilePath(), folder / expected);
        EXPECT_TRUE(SettingsManager::Save([edition](Ref<Settings>& s) {
            // Each edition stores a volume made from its enumeration value. ClassicTD has the
            // value 1, so the 0.1 read back below can only come from its own file.
            s.Value.MusicVolume = 0.1f * static_cast<float>(edition);
            s.Value.ShowCorpses(false);
            s.Value.Resolution(Resolution{1280, 720, 0});
        }));
    }
    SetEdition(Game::GravikClassicTD);
    const Settings read = SettingsManager::ReadOnlyState();
    EXPECT_FLOAT_EQ(read.MusicVolume, 0.1f);
    EXPECT_EQ(read.Resolution(), (Resolution{1280, 720, 0}));
    SetEdition(Game::Gravik);
    EXPECT_FALSE(SettingsManager::ReadOnlyState().ShowCorpses());
}

TEST_F(SettingsTest, AStoredResolutionTheDisplayLacksIsReplacedAndWritten) {
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.Resolution(Resolution{1920, 1080, 0}); });
    Screen::SetDisplay({{1024, 768, 60}, {1600, 900, 75}}, {1600, 900, 75});
    SettingsManager::ValidateResolution();
    // 1920 x 1080 is not among the new modes, so the last of them, 1600 x 900, takes its place.
    EXPECT_EQ(SettingsManager::ReadOnlyState().Resolution(), (Resolution{1600, 900, 0}));
    // Reading the file again shows that the replacement was written and not just changed in
    // memory.
    SettingsManager::Load();
    EXPECT_EQ(SettingsManager::ReadOnlyState().Resolution(), (Resolution{1600, 900, 0}));

    // An offered resolution is left alone: nothing is written.
    std::filesystem::remove(SettingsManager::FilePath());
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.Resolution(Resolution{1024, 768, 0}); });
    // Removes the file that Save has just written, so a file found after validation could only be
    // validation's own work.
    std::filesystem::remove(SettingsManager::FilePath());
    SettingsManager::ValidateResolution();
    EXPECT_FALSE(SettingsManager::FileExist(SettingsManager::DefaultFileId));
}

TEST_F(SettingsTest, RefreshAppliesModeAndSize) {
    // Empties the pending request, so that one left from the set-up is not taken for this test's
    // own.
    Screen::TakeRequest();
    SettingsManager::Save([](Ref<Settings>& s) {
        s.Value.Fullscreen = false;
        s.Value.Resolution(Resolution{1280, 720, 0});
    });
    SettingsManager::RefreshResolution();
    const auto request = Screen::TakeRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->width, 1280);
    EXPECT_EQ(request->height, 720);
    EXPECT_EQ(request->mode, engine::FullScreenMode::Windowed);
}

// A record without a size (written where no display mode was offered): the screen must not be
// asked for 0 x 0, and validation then gives it the display's last mode.
TEST_F(SettingsTest, ARecordWithoutASizeNeverSetsAZeroScreen) {
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.Resolution(Resolution{0, 0, 0}); });
    Screen::TakeRequest();

    engine::LogCapture log;
    SettingsManager::RefreshResolution();
    // Making no request at all is accepted too; a request that is made must be at least 1 x 1.
    if (const auto request = Screen::TakeRequest()) {
        EXPECT_GE(request->width, 1);
        EXPECT_GE(request->height, 1);
    }
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "no screen resolution is stored"));

    SettingsManager::ValidateResolution();
    EXPECT_EQ(SettingsManager::ReadOnlyState().Resolution(), (Resolution{2560, 1440, 0}));
}

// A file naming a few fields (tools/settings writes such files, and a file from before a field
// existed is one) gives the others their starting values, not zeros.
TEST_F(SettingsTest, FieldsAFileLeavesOutKeepTheirStartingValues) {
    // The braces make an array of two elements, the type name and an object with the two fields:
    // the outer list is not made up of key and value pairs, so it does not become an object.
    const nlohmann::json record = {"Settings", {{"Fullscreen", false}, {"screenWidth", 1280}}};
    // Written past the manager, since Save would store the complete record and leave no field out.
    WriteBytes(SettingsManager::FilePath(),
               engine::Serializer::WriteTree(record, engine::DataFormat::Binary));
    SettingsManager::Load();
    const Settings read = SettingsManager::ReadOnlyState();
    EXPECT_FALSE(read.Fullscreen);
    EXPECT_EQ(read.Resolution().width, 1280);
    const Settings start = Settings::Default();
    // Even the two halves of a resolution are filled separately: the width is 1280 from the file,
    // the height 1440 from the starting values.
    EXPECT_EQ(read.Resolution().height, start.Resolution().height);
    EXPECT_FLOAT_EQ(read.MusicVolume, start.MusicVolume);
    EXPECT_EQ(read.LanguageLocale, start.LanguageLocale);
    EXPECT_EQ(read.Difficulty, start.Difficulty);
}
