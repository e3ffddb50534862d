/*
 * Checks how translation tables are parsed from CSV, how terms and languages are looked up, and
 * how a language switch reaches texts and fonts. Sources, current language and font path are
 * static and outlive a test, so the fixture clears the sources before and after and loads the same
 * test terms each time. Log messages are captured instead of printed, since much of the expected
 * behaviour is whether a problem is reported, how often, and with which line number.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/base/Log.h"
#include "engine/loc/Localization.h"
#include "engine/render/Font.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class LocalizationTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The handler captures this, so TearDown must put the previous one back before the fixture
        // is destroyed.
        previous_ = Log::SetHandler([this](const LogEntry& e) { logged.push_back(e.message); });
        Localization::ClearSources();
        Localization::AddSource(LanguageSource::Load("Loc/TestTerms"));
    }
    void TearDown() override {
        Log::SetHandler(previous_);
        Localization::ClearSources();
        // A language with its own font changes this static path, which would otherwise carry over
        // into later tests.
        Font::SetFilePath("");
        EngineTest::TearDown();
    }
    // Messages in the order logged since SetUp; tests clear it midway when they want to count from
    // zero again.
    std::vector<std::string> logged;

private:
    LogHandler previous_;
};

TEST_F(LocalizationTest, TheContentSourceLoadsWithSimplifiedChineseFirst) {
    EXPECT_TRUE(logged.empty());
    EXPECT_EQ(Localization::currentLanguageCode(), "zh-CN");
    EXPECT_EQ(Localization::currentLanguage(), "Chinese (Simplified)");
    struct Case {
        const char *term, *zh, *en;
    };
    const Case cases[] = {
        {"Menu/Start", "开始游戏", "Start Game"},
        {"Menu/Credits", "制作人员", "Credits, and \"thanks\""},  // quoted, comma, doubled quotes
        {"Tips/Two", "第一行\n第二行", "Line one\nline two"},     // newlines inside quotes
    };
    for (const Case& c : cases) {
        // One switch goes by code and the other by display name, as both forms are accepted.
        ASSERT_TRUE(Localization::SetCurrentLanguage("zh-CN"));
        EXPECT_EQ(Localization::Translate(c.term, "?"), c.zh);
        ASSERT_TRUE(Localization::SetCurrentLanguage("English"));
        EXPECT_EQ(Localization::Translate(c.term, "?"), c.en);
    }
    ASSERT_TRUE(Localization::SetCurrentLanguage("zh-CN"));
    EXPECT_EQ(Localization::Translate("Menu/Quit"), "退出") << "the row after the multi-line one";
}

TEST_F(LocalizationTest, MissingTermsAndLanguagesFallBackAsTheCallerAsks) {
    ASSERT_TRUE(Localization::SetCurrentLanguage("en"));
    EXPECT_EQ(Localization::Translate("Menu/Nope", "默认"), "默认") << "missing term";
    EXPECT_EQ(Localization::Translate("Menu/Nope"), "Menu/Nope") << "no fallback: the term";
    EXPECT_EQ(Localization::Translate("Menu/OnlyChinese", "Settings"), "Settings") << "empty cell";
    // The term exists but its English cell is empty, which counts as untranslated: Translate
    // returns the fallback and TryTranslate returns nothing.
    EXPECT_FALSE(Localization::TryTranslate("Menu/OnlyChinese"));

    EXPECT_FALSE(Localization::SetCurrentLanguage("fr"));
    EXPECT_EQ(Localization::currentLanguageCode(), "en") << "an unknown language changes nothing";
    // The single message belongs to the unknown language. The failed lookups before it logged
    // nothing, because reporting a missing term is left to LocalizedText.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'fr'"), std::string::npos);

    struct Case {
        const char* asked;
        bool has;
    };
    // Codes and names are both found and the form is loose, so 'ZH_cn' works as well as 'zh-CN',
    // while 'ja' finds nothing.
    for (const Case& c : {Case{"zh-CN", true}, Case{"zh-TW", true}, Case{"ZH_cn", true}, Case{"en-US", true},
                          Case{"English", true}, Case{"ja", false}, Case{"", false}})
        EXPECT_EQ(Localization::HasLanguage(c.asked), c.has) << c.asked;
}

TEST_F(LocalizationTest, SwitchingLanguageRelocalizesLiveTexts) {
    SceneObject* title = Make("title");
    auto* text = title->AddComponent<Text>();
    auto* localized = title->AddComponent<LocalizedText>();
    localized->SetTerm("Menu/Start");
    SceneObject* other = Make("other");
    auto* otherText = other->AddComponent<Text>();
    auto* missing = other->AddComponent<LocalizedText>();
    // The fallback is set before the term because SetTerm translates at once, as the check on the
    // title's text below shows without a Step between.
    missing->fallback = "Fallback";
    missing->SetTerm("Menu/Missing");
    EXPECT_EQ(text->text(), "开始游戏");

    int changes = 0;
    const EventToken listening = Localization::languageChanged().Add([&] { ++changes; });
    ASSERT_TRUE(Localization::SetCurrentLanguage("en"));
    EXPECT_EQ(text->text(), "Start Game");
    EXPECT_EQ(otherText->text(), "Fallback");
    EXPECT_EQ(changes, 1);
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(changes, 1) << "the same language again is no change";

    Object::Destroy(title);
    // The step lets the destruction take effect, so the next switch runs with one of the two
    // localized texts gone.
    Step();
    ASSERT_TRUE(Localization::SetCurrentLanguage("zh-CN"));  // the destroyed text is not touched
    EXPECT_EQ(changes, 2);
    // The event is static and the listener refers to the local counter, so it must not stay
    // registered after the test returns.
    Localization::languageChanged().Remove(listening);
}

// A term the source cannot translate shows its key and says so once per term and language, however
// often it is drawn again; arguments fill the translation's placeholders in every language.
TEST_F(LocalizationTest, AMissingTermShowsItsKeyOnceLoggedAndArgumentsFillPlaceholders) {
    SceneObject* label = Make("label");
    auto* text = label->AddComponent<Text>();
    auto* localized = label->AddComponent<LocalizedText>();
    localized->SetTerm("Menu/Nope");
    localized->Localize();
    EXPECT_EQ(text->text(), "Menu/Nope");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("'Menu/Nope' into 'zh-CN'"), std::string::npos) << logged[0];
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(logged.size(), 2u) << "once more for the other language";
    Localization::SetCurrentLanguage("zh-CN");
    // 'Menu/Nope' in 'zh-CN' was already reported before the switch, so coming back adds no line.
    EXPECT_EQ(logged.size(), 2u);

    // Arguments are matched to placeholders, not used up one by one: the English text shows the
    // first argument twice, and neither language uses the second, which is no error.
    localized->SetTerm("Menu/Version", {"1.2", "ignored"});
    EXPECT_EQ(text->text(), "版本 1.2");
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(text->text(), "Version 1.2 of 1.2");
    EXPECT_EQ(logged.size(), 2u);
}

TEST_F(LocalizationTest, FontsFollowTheLanguage) {
    // Registering a font only stores it for that language; the font path changes when the language
    // becomes current.
    Localization::SetFontForLanguage("en", "latin.ttf");
    EXPECT_TRUE(Font::FilePath() != "latin.ttf") << "not the current language";
    Localization::SetCurrentLanguage("en");
    EXPECT_EQ(Font::FilePath(), "latin.ttf");
    Localization::SetCurrentLanguage("zh-CN");
    EXPECT_NE(Font::FilePath(), "latin.ttf") << "back to the default font";
}

TEST_F(LocalizationTest, ATableIsBoundedInLanguagesAndCells) {
    // A header of 20,000 languages, and rows of one cell each.
    std::string wide = "Term";
    for (int i = 0; i < 20000; ++i) wide += ",L" + std::to_string(i) + "|l" + std::to_string(i);
    wide += "\n";
    // Padded out to the header, these short rows would make 20,000 x 3,000 = 60 million cells from
    // a small text, so the table is refused at its header and no row is read.
    for (int i = 0; i < 3000; ++i) wide += "T" + std::to_string(i) + ",x\n";
    const LanguageSource refused = LanguageSource::Parse(wide, "Wide.csv");
    EXPECT_TRUE(refused.languages().empty());
    EXPECT_EQ(refused.termCount(), 0u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Wide.csv line 1: the header"), std::string::npos) << logged[0];

    // 256 languages and 4,100 full rows: past a million cells the rest is left out.
    logged.clear();
    std::string big = "Term";
    for (int i = 0; i < 256; ++i) big += ",L" + std::to_string(i) + "|l" + std::to_string(i);
    big += "\n";
    std::string cells;
    for (int i = 0; i < 256; ++i) cells += ",c";
    for (int i = 0; i < 4100; ++i) big += "T" + std::to_string(i) + cells + "\n";
    const LanguageSource cut = LanguageSource::Parse(big, "Big.csv");
    EXPECT_EQ(cut.languages().size(), 256u);
    EXPECT_EQ(cut.termCount(), 4096u);
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Big.csv line 4098: the table holds more than"), std::string::npos) << logged[0];

    // A short row is not padded out to the header; its missing cells read as untranslated.
    const LanguageSource shortRows = LanguageSource::Parse("Term,A|a,B|b,C|c\nT,x\n", "Short.csv");
    // Find takes the language's position in the header, counted from 0 after the term column, so 2
    // is the column C that this row never reaches.
    EXPECT_EQ(shortRows.Find("T", 0), "x");
    EXPECT_FALSE(shortRows.Find("T", 2));
}

TEST_F(LocalizationTest, LanguagesOfSeveralSourcesAreListedOnceInTheOrderFirstSeen) {
    Localization::ClearSources();
    Localization::AddSource(LanguageSource::Parse("Term,A|a,B|b\n", "One.csv"));
    Localization::AddSource(LanguageSource::Parse("Term,B|b,C|c,A|a\n", "Two.csv"));
    std::vector<std::string> codes;
    for (const Language& l : Localization::Languages()) codes.push_back(l.code);
    // The first source gives a and b; the second adds only c, and its own order, with a last, does
    // not move the languages already listed.
    EXPECT_EQ(codes, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(LocalizationTest, AMalformedLineIsReportedByNumberAndTheRestLoads) {
    const std::string csv =
        "Term,zh-CN|zh-CN,English|en\n"
        "A,甲,a\n"
        "B,\"乙\n"
        "多行\",b\n"      // lines 3-4: one record
        "C,丙\"x,c\n"     // line 5: a quote inside an unquoted field
        "D,\"丁\"x,d\n"   // line 6: text after a closing quote
        "E,戊,e,extra\n"  // line 7: more fields than languages
        ",空,empty\n"     // line 8: no term
        "F,\"己,f\n"      // line 9: a quote never closed
        "G,庚,g\n";
    const LanguageSource s = LanguageSource::Parse(csv, "Inline.csv");
    EXPECT_EQ(s.malformedLines(), (std::vector<int>{5, 6, 7, 8, 9}));
    // A, B and G remain, since a malformed record is dropped whole and not loaded in part.
    EXPECT_EQ(s.termCount(), 3u);
    EXPECT_EQ(s.Find("B", 0), "乙\n多行");
    EXPECT_EQ(s.Find("G", 1), "g") << "the row after an unclosed quote still loads";
    ASSERT_EQ(logged.size(), 5u);
    EXPECT_NE(logged[0].find("Inline.csv line 5"), std::string::npos) << logged[0];

    logged.clear();
    const LanguageSource none = LanguageSource::Load("Loc/DoesNotExist");
    EXPECT_EQ(none.termCount(), 0u);
    // A file that cannot be found gives an empty source and one message, which names the path with
    // its extension added.
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_NE(logged[0].find("Loc/DoesNotExist.csv"), std::string::npos);
}

}  // namespace
