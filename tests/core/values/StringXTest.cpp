/*
 * Pins down text helpers for splitting and casing words, regex replacement, URL and path checks,
 * cutting to a length, reading numbers and finding prefixes, together with the character tables
 * for case and category. The helpers are static calls without a shared fixture, and the log is
 * captured only where an error line is part of the result. Bad input leaves in one of three ways:
 * as an exception, as a logged error with a false answer, or as null and empty handled like
 * ordinary values.
 */
#include <gtest/gtest.h>

#include <list>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/values/StringUtility.h"
#include "core/values/StringX.h"
#include "core/values/UnicodeText.h"
#include "engine/base/Log.h"

using namespace engine;
using namespace Gravik;

TEST(StringX, SplitCamelCase) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A space goes in where a small letter meets anything else, and before a capital that starts a
    // word after another character that is not small. In "HTMLParser" the P is followed by a small
    // a, so the break falls before P and HTML stays whole. The blank in "already split" is itself
    // not a small letter, so a second one is put before it.
    const Case cases[] = {
        {"maxHealthValue", "Max Health Value"},
        {"HTMLParser", "HTML Parser"},
        {"spawnAtXYPosition", "Spawn At XY Position"},
        {"level2Boss", "Level 2 Boss"},  // a digit is not a small letter
        {"already split", "Already  split"},
        {"x", "X"},
        {"", ""},
        {"équipeRouge", "Équipe Rouge"},
        {"начальныйУровень", "Начальный Уровень"},
        {"塔Defense", "塔 Defense"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringX::SplitCamelCase(c.in), c.out) << c.in;
}

TEST(StringX, TitleCaseKeepsAcronymsAndLowersTheRest) {
    struct Case {
        const char* in;
        const char* out;
    };
    // A word wholly in capitals stays as it is, while mixed case is lowered after its first
    // letter. An apostrophe does not end a word, so "o'NEIL" becomes "O'neil", but digits, hyphens
    // and underscores do, which turns "3rd" into "3Rd".
    const Case cases[] = {
        {"the quick brown fox", "The Quick Brown Fox"},
        {"hELLO wORLD", "Hello World"},
        {"NASA launches rockets", "NASA Launches Rockets"},
        {"don't stop", "Don't Stop"},
        {"o'NEIL", "O'neil"},
        {"3rd place", "3Rd Place"},
        {"mid-level boss_room", "Mid-Level Boss_Room"},
        {"  spaced   out ", "  Spaced   Out "},
        {"élan vital", "Élan Vital"},
        {"ÜBER straße", "ÜBER Straße"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StringX::ToTitleCase(c.in), c.out) << c.in;
}

TEST(StringX, RegexAndWhiteSpace) {
    // $1 is the first captured group: the match "_01_" loses its underscores and the digits land
    // between the brackets.
    EXPECT_EQ(StringX::ReplaceRegex("Level_01_Boss", "_(\\d+)_", "[$1]"), "Level[01]Boss");
    EXPECT_EQ(StringX::ReplaceRegex("a1b22c333", "\\d+", "#"), "a#b#c#");
    // std::regex_error derives from std::runtime_error, so letting it escape unchanged would fail
    // this check.
    EXPECT_THROW(StringX::ReplaceRegex("abc", "(unclosed", "x"), std::invalid_argument);
    // Tabs, line breaks, no-break and ideographic spaces all go.
    EXPECT_EQ(StringX::RemoveWhiteSpace(" a\tb\r\nc\u00A0d\u3000e\u2009f "), "abcdef");
    EXPECT_EQ(StringX::RemoveWhiteSpace("你 好"), "你好");
}

TEST(StringX, IsUrl) {
    struct Case {
        const char* text;
        bool url;
    };
    // The scheme must be http or https in either letter case, and a host must follow. Outer blanks
    // are ignored but one inside the host is refused, and port 99999 fails because a port has 16
    // bits, at most 65535.
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#top", true},
        {"HTTPS://Example.com:8080/x", true},
        {"http://localhost", true},
        {"http://user:pw@host.org/", true},
        {"http://[::1]:80/", true},
        {"  https://padded.org  ", true},
        {"ftp://example.com", false},
        {"example.com", false},
        {"http:/example.com", false},
        {"http://", false},
        {"http://exa mple.com", false},
        {"http://host:99999", false},
        {"mailto:someone@example.com", false},
        {"javascript:alert(1)", false},
    };
    for (const auto& c : cases) EXPECT_EQ(StringX::IsUrl(c.text), c.url) << c.text;

    // Null and empty text are logged as well as answered with false, one error per call. The
    // capture starts after the table, so it holds the messages of these two calls alone.
    LogCapture log;
    EXPECT_FALSE(StringX::IsUrl(std::nullopt));
    EXPECT_FALSE(StringX::IsUrl(""));
    EXPECT_EQ(log.Messages(LogType::Error), (std::vector<std::string>{"String has a null or empty value.",
                                                                      "String has a null or empty value."}));
}

TEST(StringX, NullOrEmptyAndUnicodeHex) {
    EXPECT_TRUE(StringX::IsNullOrEmpty(std::nullopt));
    EXPECT_TRUE(StringX::IsNullOrEmpty(""));
    EXPECT_FALSE(StringX::IsNullOrEmpty(" "));

    // Four hex digits give one UTF-16 unit: 0041 is A and 0042 is B.
    EXPECT_EQ(StringX::ParseUnicodeHex("00410042"), "AB");
    EXPECT_EQ(StringX::ParseUnicodeHex("4F60597D"), "你好");
    // The two units must be joined before they become one character: 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600. The digits may mix letter case.
    EXPECT_EQ(StringX::ParseUnicodeHex("d83dDE00"), "\U0001F600");  // a surrogate pair
    EXPECT_EQ(StringX::ParseUnicodeHex(""), "");
    // Six digits leave the second unit half filled, and the text is refused rather than decoded in
    // part.
    EXPECT_THROW(StringX::ParseUnicodeHex("004100"), std::invalid_argument);
    EXPECT_THROW(StringX::ParseUnicodeHex("00G1"), std::invalid_argument);
}

TEST(StringX, FormatNumbersPlaceholdersFromZero) {
    EXPECT_EQ(StringX::Format("Data/Levels/{0}/{1}Tiles", "Act1", 3), "Data/Levels/Act1/3Tiles");
    EXPECT_EQ(StringX::Format("{1}-{0}", "a", "b"), "b-a");
}

TEST(StringX, SubPaths) {
    struct Case {
        const char* path;
        const char* base;
        bool inside;
    };
    // Separators and letter case are levelled and ".." is resolved before comparing, so
    // "/data/levels/../secrets" counts as "/data/secrets" and falls outside. The match must end at
    // a folder border, which keeps "/data/levelsX" out, and a folder counts as inside itself.
    const Case cases[] = {
        {"/data/levels", "/data/levels", true},
        {"/data/levels/", "/data/levels", true},
        {"/data/levels/act1/tiles.bytes", "/data/levels", true},
        {"/DATA/Levels/act1", "/data/levels/", true},
        {"\\data\\levels\\act1", "/data/levels", true},
        {"/data/levels/../levels/act1", "/data/levels", true},
        {"/data/levelsX", "/data/levels", false},
        {"/data", "/data/levels", false},
        {"/data/levels/../secrets", "/data/levels", false},
        {"relative/child", "relative", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StringX::IsSubPathOf(c.path, c.base), c.inside) << c.path << " in " << c.base;
}

TEST(StringX, WithEndingAndFolders) {
    EXPECT_EQ(StringX::WithEnding("Data/Levels", "/"), "Data/Levels/");
    EXPECT_EQ(StringX::WithEnding("Data/Levels/", "/"), "Data/Levels/");
    EXPECT_EQ(StringX::WithEnding("file.", ".json"), "file.json");  // the overlap counts
    // The text already ends with ".js", the start of the ending, so only "on" is added.
    EXPECT_EQ(StringX::WithEnding("level.js", ".json"), "level.json");
    EXPECT_EQ(StringX::WithEnding("abc", ""), "abc");
    EXPECT_EQ(StringX::WithEnding(std::nullopt, ".txt"), ".txt");

    // Whole path parts are compared and, unlike in IsSubPathOf, letter case counts.
    EXPECT_TRUE(StringX::ContainsFolder("Assets/Resources/Data", "Resources"));
    EXPECT_TRUE(StringX::ContainsFolder("Assets\\Resources\\Data", "Resources"));
    EXPECT_FALSE(StringX::ContainsFolder("Assets/MyResources/Data", "Resources"));
    EXPECT_FALSE(StringX::ContainsFolder("Assets/resources/Data", "Resources"));
    EXPECT_TRUE(StringX::ContainsFolder("Data", "Data"));
}

TEST(StringX, RightAndMaxLengthCountUtf16Units) {
    EXPECT_EQ(StringX::Right("abcdef", 2), "ef");
    EXPECT_EQ(StringX::Right("abcdef", 10), "abcdef");
    EXPECT_EQ(StringX::Right("abcdef", 0), "");
    EXPECT_EQ(StringX::Right("塔防游戏", 2), "游戏");
    // A try block instead of EXPECT_THROW, because the message is checked too. The search respects
    // case, so "length" must appear in small letters apart from the capitalised sentence.
    try {
        StringX::Right("abc", -1);
        ADD_FAILURE() << "no error for a negative length";
    } catch (const std::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("Length is less than zero"), std::string::npos);
        EXPECT_NE(std::string(e.what()).find("length"), std::string::npos);
    }

    std::optional<std::string> cut;
    // The result tells whether anything was cut, and the out parameter is written either way. The
    // text has 12 units, so the last two go.
    EXPECT_TRUE(StringX::WithMaxLength("twelve units", 10, cut));
    EXPECT_EQ(cut, "twelve uni");
    EXPECT_FALSE(StringX::WithMaxLength("short", 10, cut));
    EXPECT_EQ(cut, "short");
    EXPECT_FALSE(StringX::WithMaxLength(std::nullopt, 10, cut));
    EXPECT_EQ(cut, std::nullopt);
    EXPECT_FALSE(StringX::WithMaxLength(std::nullopt, -1, cut)) << "nothing to cut, whatever the length";
    EXPECT_THROW(StringX::WithMaxLength("text", -1, cut), std::out_of_range);
    EXPECT_EQ(StringX::WithMaxLength("一二三四五", 3), "一二三");
    EXPECT_EQ(StringX::WithMaxLength("exactly10!", 10), "exactly10!");
}

TEST(StringUtility, ExtractIndex) {
    // The number is read after the last underscore; without an underscore the whole text must be a
    // number. Unreadable text and a number too large for int throw different types: 99999999999 is
    // above 2147483647.
    EXPECT_EQ(StringUtility::ExtractIndex("Spawn_12"), 12);
    EXPECT_EQ(StringUtility::ExtractIndex("A_B_3"), 3);
    EXPECT_EQ(StringUtility::ExtractIndex("42"), 42);
    EXPECT_EQ(StringUtility::ExtractIndex("Point_-2"), -2);
    EXPECT_THROW(StringUtility::ExtractIndex("Spawn_"), std::invalid_argument);
    EXPECT_THROW(StringUtility::ExtractIndex("Spawn_x1"), std::invalid_argument);
    EXPECT_THROW(StringUtility::ExtractIndex("Spawn"), std::invalid_argument);
    EXPECT_THROW(StringUtility::ExtractIndex("Spawn_99999999999"), std::out_of_range);
}

TEST(StringUtility, FindCommonPrefix) {
    const std::vector<std::string> levels{"Level1", "Level2", "Lever"};
    // "Level1" and "Level2" share "Level", and "Lever" cuts that back to "Leve".
    EXPECT_EQ(StringUtility::FindCommonPrefix(levels), "Leve");
    EXPECT_EQ(StringUtility::FindCommonPrefix(std::vector<std::string>{"Level1", "", "Level2"}), "");
    EXPECT_EQ(StringUtility::FindCommonPrefix(std::vector<std::string>{"Alone"}), "Alone");
    EXPECT_EQ(StringUtility::FindCommonPrefix(std::vector<std::string>{"abc", "ABC"}), "");
    // Any sequence of texts works; a shared first unit of two different characters is not kept.
    const std::list<std::string_view> faces{"\U0001F600a", "\U0001F603b"};
    // Both faces begin with the UTF-16 unit D83D, which alone is only half a character, so the
    // result backs off to empty.
    EXPECT_EQ(StringUtility::FindCommonPrefix(faces), "");
    const std::list<const char*> words{"towerA", "towerB"};
    EXPECT_EQ(StringUtility::FindCommonPrefix(words), "tower");
    EXPECT_THROW(StringUtility::FindCommonPrefix(std::vector<std::string>{}), std::invalid_argument);
}

TEST(UnicodeText, CaseTablesPairUp) {
    // Mappings that are not a pair in both directions.
    const std::set<char32_t> oneWay{0x00B5, 0x0131, 0x017F, 0x03C2, 0x0130, 0x1E9E};
    int pairs = 0;
    for (char32_t c = 0; c < 0x10000; ++c) {
        // These would fail the round trip: in Unicode the micro sign 00B5 goes up to 039C, whose
        // small form is 03BC.
        if (oneWay.count(c)) continue;
        char32_t upper = UnicodeText::ToUpper(c);
        char32_t lower = UnicodeText::ToLower(c);
        if (upper != c) {
            ++pairs;
            EXPECT_EQ(UnicodeText::ToLower(upper), c) << std::hex << static_cast<uint32_t>(c);
            EXPECT_EQ(UnicodeText::CategoryOf(upper), UnicodeText::Category::UppercaseLetter)
                << std::hex << static_cast<uint32_t>(c);
        }
        if (lower != c) {
            EXPECT_EQ(UnicodeText::ToUpper(lower), c) << std::hex << static_cast<uint32_t>(c);
        }
        // A character may change in one direction at most, or it would be capital and small at
        // once.
        EXPECT_FALSE(upper != c && lower != c) << std::hex << static_cast<uint32_t>(c);
    }
    // The checks in the loop run only for characters that change, so a table that maps nothing
    // would pass them all. This floor catches that.
    EXPECT_GT(pairs, 500);
    EXPECT_EQ(UnicodeText::ToUpper(U'ǎ'), U'Ǎ');  // pinyin tone marks
    EXPECT_EQ(UnicodeText::ToUpper(U'ü'), U'Ü');
    EXPECT_EQ(UnicodeText::ToLower(U'Ж'), U'ж');
    EXPECT_EQ(UnicodeText::CategoryOf(U'ß'), UnicodeText::Category::LowercaseLetter);
    EXPECT_EQ(UnicodeText::CategoryOf(U'塔'), UnicodeText::Category::OtherLetter);
    EXPECT_EQ(UnicodeText::CategoryOf(U'，'), UnicodeText::Category::Punctuation);
    EXPECT_EQ(UnicodeText::CategoryOf(U'7'), UnicodeText::Category::Number);
    EXPECT_EQ(UnicodeText::CategoryOf(U'+'), UnicodeText::Category::Symbol);
}
