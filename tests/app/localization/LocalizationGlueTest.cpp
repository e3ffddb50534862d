/*
 * Follows a chosen language from the tables of names and locales, through the locale kept in the
 * settings, to the text library, the conversation system and the key remapping screen. The table
 * and settings tests need no game world. One fixture loads the game's term source by hand and
 * looks texts up directly; the other adds no source and leaves that to the manager component it
 * tests. Sources and the current language are static state, so both fixtures clear the sources in
 * TearDown, before the base fixture's own teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "AppFixture.h"
#include "app/localization/GravikLocalizationManager.h"
#include "engine/base/Log.h"
#include "engine/loc/Localization.h"
#include "engine/talk/TalkSystem.h"
#include "engine/ui/Text.h"
#include "services/loc/ControlRemapLanguageUtility.h"
#include "services/loc/GravikLanguageData.h"
#include "services/loc/LanguageConsts.h"
#include "services/loc/LocUtil.h"
#include "services/loc/LocalizationTerms.h"
#include "services/screens/ScreenManager.h"
#include "shared/EntityManager.h"

using engine::Localization;
using engine::LogCapture;
using engine::LogType;

using namespace Gravik;

using T = LocalizationTerms;

// Index 7 is "zh-TW" in the locales but "Chinese" in the languages, whose locale is "zh". To get
// from one to the other, code has to go through the maps and not through a shared index.
TEST(LanguageConstsTest, TheTablesAgreeThroughTheirMapsAndNotByIndex) {
    const auto& languages = LanguageConsts::Languages();
    ASSERT_EQ(languages.size(), 11u);
    EXPECT_EQ(languages[5], "Simplified Chinese");
    EXPECT_EQ(LanguageConsts::Locales()[7], "zh-TW") << "the locales' order differs from the table's";
    EXPECT_EQ(languages[7], "Chinese");
    // Makes a round trip for each language: name to locale and back, then native name to name.
    // LanguagesNative is read with the same index as Languages, so these two lists must keep one
    // order. For Locales only membership is checked.
    for (size_t i = 0; i < languages.size(); ++i) {
        const std::string& locale = LanguageConsts::LanguageToLocale().at(languages[i]);
        EXPECT_EQ(LanguageConsts::LocaleToLanguage().at(locale), languages[i]);
        EXPECT_EQ(LanguageConsts::NativeToLanguage().at(LanguageConsts::LanguagesNative()[i]), languages[i]);
        EXPECT_THAT(LanguageConsts::Locales(), ::testing::Contains(locale));
    }
    // Two of the eleven languages are on offer, and ElementsAre pins their order as well as their
    // names.
    EXPECT_THAT(LanguageConsts::EnabledLanguagesNative(), ::testing::ElementsAre("简体中文", "沙雕中文"));

    // All three Chinese system names give "zh-CN", the traditional one included. "Dutch" and the
    // empty name give "en", so the caller gets a usable locale even then.
    const std::pair<const char*, const char*> systems[] = {{"Chinese", "zh-CN"},
                                                           {"ChineseSimplified", "zh-CN"},
                                                           {"ChineseTraditional", "zh-CN"},
                                                           {"Portuguese", "pt-BR"},
                                                           {"Russian", "ru"},
                                                           {"Dutch", "en"},
                                                           {"", "en"}};
    for (auto [system, locale] : systems)
        EXPECT_EQ(LanguageConsts::SystemLanguageToLocale(system), locale) << system;
}

// LanguageLocale is the value behind both names. The setters translate a name into a locale, and
// the getters work the name out from it, so "沙雕中文" is stored as "zh".
TEST(SettingsLanguageTest, TheLanguageIsReadAndSetThroughTheLocale) {
    Settings settings;
    settings.LanguageLocale = "zh-CN";
    EXPECT_EQ(settings.Language(), "Simplified Chinese");
    EXPECT_EQ(settings.LanguageNative(), "简体中文");
    settings.LanguageNative("沙雕中文");
    EXPECT_EQ(settings.LanguageLocale, std::optional<std::string>("zh"));
    settings.Language("Klingon");
    EXPECT_EQ(settings.LanguageLocale, std::optional<std::string>("zh")) << "unknown names change nothing";
    // Reading falls back where writing refuses: a locale put straight into the field that matches
    // no language reads as English, and so does an empty optional.
    settings.LanguageLocale = "tlh";
    EXPECT_EQ(settings.Language(), "English");
    settings.LanguageLocale.reset();
    EXPECT_EQ(settings.LanguageNative(), "English");
}

// Loads the term source without a manager component, so the language in force is the one the
// source itself starts in until a test changes it.
class LocalizationGlueTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Sources outlive a test. One left over from an earlier test could answer lookups in place
        // of the game's own, so the list is emptied first.
        Localization::ClearSources();
        Localization::AddSource(engine::LanguageSource::Load(GravikLocalizationManager::SourcePath));
    }
    void TearDown() override {
        Localization::ClearSources();
        AppTest::TearDown();
    }
};

// Every term the code asks for is in the game's source, in English as the code's default and in
// both Chinese columns.
TEST_F(LocalizationGlueTest, TheGameSourceHoldsEveryTermInEnglishAndChinese) {
    // Each Term pairs the path to look up with the English text the code carries as its default.
    // The loop below holds that default against the source's English column.
    std::vector<T::Term> terms = {
        T::Mobile::HotKeyRecall,
        T::Mobile::HotKeyDash,
        T::Popups::ConfirmNewGame_Title,
        T::Popups::ConfirmNewGame_Desc,
        T::Popups::ConfirmExitToMainMenu_Title,
        T::Popups::ConfirmExitToMainMenu_Desc,
        T::Popups::ConfirmRestartCheckpoint_Title,
        T::Popups::ConfirmRestartCheckpoint_Desc,
        T::Popups::ConfirmRestartLevel_Title,
        T::Popups::ConfirmRestartLevel_Desc,
        T::Popups::ConfirmSkipLevel_Title,
        T::Popups::ConfirmSkipLevel_Desc,
        T::Popups::ConfirmSkipCheckpoint_Title,
        T::Popups::ConfirmSkipCheckpoint_Desc,
        T::Popups::ConfirmExitToDesktop_Title,
        T::Popups::ConfirmExitToDesktop_Desc,
        T::Popups::NotEnoughScrap_Title,
        T::Popups::NotEnoughScrap_Desc,
        T::Popups::ConfirmUpgradePurchase_Title,
        T::Popups::ConfirmUpgradePurchase_Desc,
        T::Popups::ToBeContinued_Title,
        T::Popups::ToBeContinued_Desc,
        T::Input::Interact,
        T::Input::Dash,
        T::Input::Recall_Tower,
        T::Input::Build_Tower_1,
        T::Input::Build_Tower_2,
        T::Input::Build_Tower_3,
        T::Input::Build_Tower_4,
        T::Input::Move_Horizontally,
        T::Input::Move_Vertically,
        T::Input::Move_Left,
        T::Input::Move_Right,
        T::Input::Move_Up,
        T::Input::Move_Down,
    };
    // These constants are both the path and the English text, so each is entered as its own
    // default. T::MainMenu, for example, is looked up as "Main Menu" and expected to read "Main
    // Menu".
    for (const char* own :
         {T::Yes, T::No, T::Ok, T::NewGame, T::Play, T::NewQuest, T::QuestComplete, T::AlreadyPurchased,
          T::BuyUpgrade, T::NotEnoughScrap, T::Locked, T::MainMenu, T::CheckpointReached})
        terms.emplace_back(own, own);
    const std::vector<std::string> difficulties = {"Story", "Normal", "Challenge", "Extreme"};
    std::vector<std::string> difficultyTerms;
    // All the strings are stored before the next loop takes pointers into them with c_str(). A
    // push_back that makes the vector grow may move its strings and leave earlier pointers
    // dangling.
    for (const std::string& d : difficulties) difficultyTerms.push_back("Difficulty/" + d + ":Title");
    for (size_t i = 0; i < difficulties.size(); ++i)
        terms.emplace_back(difficultyTerms[i].c_str(), difficulties[i].c_str());

    // A lookup that finds nothing can answer with the path itself. For a term such as "Yes", whose
    // path equals its English text, that would look right, so the log is also watched for errors.
    LogCapture log;
    for (const auto& [term, english] : terms) {
        SCOPED_TRACE(term);
        EXPECT_EQ(LocUtil::GetTranslation(term, "English"), std::optional<std::string>(english));
        const auto chinese = LocUtil::GetTranslation(term, "Simplified Chinese");
        // ASSERT ends the test here if the term has no Chinese text, because the next line reads
        // the optional's value.
        ASSERT_TRUE(chinese.has_value());
        EXPECT_NE(*chinese, english);
        // Both Chinese columns must hold the same text for these terms, so switching between the
        // two languages changes none of this wording.
        EXPECT_EQ(LocUtil::GetTranslation(term, "Chinese"), chinese);
    }
    EXPECT_TRUE(log.Messages(LogType::Error).empty());
}

// No language is chosen at first, so the source's default, "zh-CN", applies. Lookups without a
// language argument use the current language and follow SetCurrentLanguage at once, with no frame
// in between.
TEST_F(LocalizationGlueTest, TextsComeByTermInSimplifiedChineseByDefaultWithEnglishDefaults) {
    EXPECT_EQ(Localization::currentLanguageCode(), "zh-CN");
    EXPECT_EQ(LocUtil::GetSetTranslation(T::Popups::ConfirmNewGame_Title), "确认新游戏");
    EXPECT_EQ(LocUtil::GetSetTranslation(T::Yes), "是");
    Localization::SetCurrentLanguage("English");
    EXPECT_EQ(LocUtil::GetSetTranslation(T::Popups::ConfirmNewGame_Title), "Confirm new game");
    // Passing only the path leaves out the default held in the pair, so this English text has to
    // come from the source.
    EXPECT_EQ(LocUtil::GetTranslation(T::Popups::ToBeContinued_Title.first),
              std::optional<std::string>("To be continued!"));
}

TEST_F(LocalizationGlueTest, BadTermsAndDefaultsFallBackAsTheyShould) {
    LogCapture log;
    // An unknown path comes back as itself and logs an error, while an empty one gives no value at
    // all. Callers of GetTranslation have to be ready for both.
    EXPECT_EQ(LocUtil::GetTranslation("Popup/NoSuch:Title"),
              std::optional<std::string>("Popup/NoSuch:Title"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Term data is null for Popup/NoSuch:Title."));
    EXPECT_EQ(LocUtil::GetTranslation(""), std::nullopt);

    // Starts the log afresh, so that the count at the end covers the GetSetTranslation calls
    // alone.
    log.Clear();
    // With a blank term the default is returned untouched, final line break included. The
    // stripping of breaks seen below does not take place on this path.
    EXPECT_EQ(LocUtil::GetSetTranslation(" \t", "As given\n"), "As given\n");
    EXPECT_TRUE(log.Contains(LogType::Error, "Parameter 'term' cannot be null or whitespace."));
    EXPECT_EQ(LocUtil::GetSetTranslation("Some/Term", "  "), "  ") << "a blank default comes back as is";
    // Breaks are removed and not turned into spaces: "Line one\r\nline two\n" loses both breaks
    // and joins up as "Line oneline two". The source lacks this term, yet with a default given
    // that counts as no error.
    EXPECT_EQ(LocUtil::GetSetTranslation("Some/Term", "Line one\r\nline two\n"), "Line oneline two");
    // Were the break left in the term, the lookup would miss and the default "x" would come back.
    EXPECT_EQ(LocUtil::GetSetTranslation("Difficulty/Normal:Title\n", "x"), "普通")
        << "the term loses its breaks too";
    EXPECT_EQ(log.Count(LogType::Error), 1u) << "only the blank term is an error";
}

// The conversation system is made first, so it is there when a manager starts. Each test adds the
// manager itself, because the settings saved before that moment are part of what it checks.
class GravikLocalizationManagerTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        talk = Make("Dialogue")->AddComponent<engine::talk::TalkSystem>();
    }
    void TearDown() override {
        Localization::ClearSources();
        AppTest::TearDown();
    }
    // Goes through SettingsManager::Save, so the manager hears of the choice as it would of any
    // other settings change. The save itself is enough; callers check the result without stepping
    // a frame.
    static void ChooseLanguage(const char* name) {
        SettingsManager::Save([name](Ref<Settings>& s) { s.Value.Language(name); });
    }
    engine::talk::TalkSystem* talk = nullptr;
};

// No frame shows the source's default language to a player who chose another one.
TEST_F(GravikLocalizationManagerTest, TheLibraryStartsInTheSettingsLanguage) {
    // Saved before the manager exists, so no change notice can reach it: it has to read the
    // settings as it starts.
    ChooseLanguage("English");
    Make("Managers")->AddComponent<GravikLocalizationManager>();
    EXPECT_EQ(Localization::currentLanguage(), "English") << "before the first frame";
    Step();
    EXPECT_EQ(talk->language(), "en") << "the conversation language is set at once";
    // A full second later the choice must still hold, so nothing that runs late may bring back the
    // source's default.
    StepSeconds(1.0f);
    EXPECT_EQ(Localization::currentLanguage(), "English");
}

TEST_F(GravikLocalizationManagerTest, TheLanguageFollowsTheSettingsAndTheConversationGetsTheLocale) {
    Make("Managers")->AddComponent<GravikLocalizationManager>();
    StepSeconds(1.1f);
    EXPECT_EQ(Localization::currentLanguage(), "Simplified Chinese");
    EXPECT_EQ(talk->language(), "zh-CN");

    ChooseLanguage("Chinese");
    EXPECT_EQ(Localization::currentLanguage(), "Chinese");
    EXPECT_EQ(talk->language(), "zh");
    ChooseLanguage("English");
    EXPECT_EQ(Localization::currentLanguage(), "English");
    EXPECT_EQ(LocUtil::GetSetTranslation(T::MainMenu), "Main Menu");

    // A language the source lacks is not pushed on a settings change.
    ChooseLanguage("Russian");
    EXPECT_EQ(Localization::currentLanguage(), "English");
    // The conversation still gets the new locale, so the texts stay English while it reports "ru".
    // The two need not match.
    EXPECT_EQ(talk->language(), "ru");
}

TEST_F(GravikLocalizationManagerTest, OnlyARealChangeRelocalizesShownTexts) {
    Make("Managers")->AddComponent<GravikLocalizationManager>();
    StepSeconds(1.1f);
    engine::SceneObject* label = Make("Label");
    auto* text = label->AddComponent<engine::Text>();
    auto* localized = label->AddComponent<engine::LocalizedText>();
    localized->SetTerm("Main Menu");
    EXPECT_EQ(text->text(), "主菜单");

    // Relocalizing would write the term's translation over this marker. That it survives shows
    // that neither a save with the same language nor a screen load touched the label.
    text->SetText("scribbled");
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.MusicVolume = 0.1f; });
    ScreenManager::ScreenLoaded.Invoke(GameScreen::MainMenuScene);
    EXPECT_EQ(text->text(), "scribbled") << "nothing changed, nothing redrawn";

    ChooseLanguage("English");
    EXPECT_EQ(text->text(), "Main Menu");
}

// The data is looked up by language name and not by locale, and all three Chinese names lead to
// the same title.
TEST_F(LocalizationGlueTest, EveryChineseNameFindsTheChineseRemappingTexts) {
    const std::pair<const char*, const char*> cases[] = {{"Simplified Chinese", "按键设置"},
                                                         {"Traditional Chinese", "按键设置"},
                                                         {"Chinese", "按键设置"},
                                                         {"English", "Controls"}};
    for (auto [language, title] : cases) {
        const ControlRemapLanguageData* data = ControlRemapLanguageUtility::Instance().GetData(language);
        ASSERT_NE(data, nullptr) << language;
        EXPECT_EQ(data->Title, title) << language;
    }
    // This object is given no language, and the source is still in its Chinese default; the action
    // name comes out in Chinese.
    GravikLanguageData texts;
    EXPECT_EQ(texts.GetActionName("Recall Tower"), "召回塔");
}

TEST_F(GravikLocalizationManagerTest, TheRemappingScreenGetsItsLanguageAtStartAndOnRealChanges) {
    ControlRemapper* remapper = Make("Remapper")->AddComponent<ControlRemapper>();
    // Registered before the manager is made, so the remapper can already be found when the manager
    // starts.
    EntityManager::Register(0, *engine::TypeRegistry::Find<ControlRemapper>(), remapper);
    Make("Managers")->AddComponent<GravikLocalizationManager>();
    Step();
    GravikLanguageData& language = remapper->language;
    EXPECT_EQ(language.CurrentLanguageName, "Simplified Chinese");
    ASSERT_TRUE(language.CurrentLanguage);
    EXPECT_EQ(language.CurrentLanguage->Title, "按键设置");

    // Cleared as a marker: loading the language again would fill it, so it stays null only if the
    // save below is recognized as no change.
    language.CurrentLanguage = nullptr;
    SettingsManager::Save([](Ref<Settings>& s) { s.Value.MusicVolume = 0.2f; });
    EXPECT_FALSE(language.CurrentLanguage) << "the same language is not loaded again";

    ChooseLanguage("English");
    ASSERT_TRUE(language.CurrentLanguage);
    EXPECT_EQ(language.CurrentLanguage->Title, "Controls");
    EXPECT_EQ(language.CurrentLanguageName, "English");
}

// The second manager arrives after the player's choice. Language and text are checked more than a
// second later, so a late reset to the source's Chinese default would show.
TEST_F(GravikLocalizationManagerTest, ALaterDuplicateLeavesTheLanguageAlone) {
    Make("Managers")->AddComponent<GravikLocalizationManager>();
    StepSeconds(1.1f);
    ChooseLanguage("English");
    Make("Later managers")->AddComponent<GravikLocalizationManager>();
    StepSeconds(1.1f);
    EXPECT_EQ(Localization::currentLanguage(), "English");
    EXPECT_EQ(LocUtil::GetSetTranslation(T::Yes), "Yes");
}
