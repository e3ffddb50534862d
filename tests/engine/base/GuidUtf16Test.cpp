/*
 * Checks Guid parsing and printing, the UTF-8 and UTF-16 helpers, and StableHash against fixed
 * values. The Guid cases go from text to value and back, and feed the same bad text to both
 * parsers. The UTF-16 cases keep text in UTF-8 but measure it in 16-bit units, so lengths, offsets
 * and search results differ from byte positions. Malformed input is expected to become replacement
 * characters, not an error.
 */
#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <unordered_set>

#include "engine/base/Guid.h"
#include "engine/base/Hash.h"
#include "engine/base/Log.h"
#include "engine/base/Utf16.h"

using namespace engine;

namespace {
const char* const kSample = "0123abcd-4567-89ef-0a1b-2c3d4e5f6a7b";
}

TEST(Guid, TextFormsAndRoundTrip) {
    Guid g = Guid::Parse(kSample);
    EXPECT_EQ(g.ToString(), kSample);
    EXPECT_EQ(g.ToString("N"), "0123abcd456789ef0a1b2c3d4e5f6a7b");
    EXPECT_EQ(Guid::Parse(g.ToString("N")), g);
    EXPECT_EQ(Guid::Parse("0123ABCD-4567-89EF-0A1B-2C3D4E5F6A7B"), g);
    // Bytes follow the order of the text: the leading digits 01 are byte 0 and the closing 7b is
    // byte 15.
    EXPECT_EQ(g.bytes()[0], 0x01);
    EXPECT_EQ(g.bytes()[15], 0x7b);

    EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Parse("00000000000000000000000000000000").IsEmpty());
    EXPECT_FALSE(g.IsEmpty());
}

TEST(Guid, NewGuidIsRandomVersionFour) {
    std::unordered_set<Guid> seen;
    for (int i = 0; i < 100; ++i) {
        Guid g = Guid::NewGuid();
        std::string text = g.ToString();
        ASSERT_EQ(text.size(), 36u);
        // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version digit. Index 19
        // opens the fourth, whose top two bits are 10, which leaves 8, 9, a or b.
        EXPECT_EQ(text[14], '4');
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        for (size_t dash : {8u, 13u, 18u, 23u}) EXPECT_EQ(text[dash], '-');
        EXPECT_EQ(text.find_first_not_of("0123456789abcdef-"), std::string::npos) << text;
        seen.insert(g);
    }
    // The set drops duplicates, so a full hundred means no two draws were equal.
    EXPECT_EQ(seen.size(), 100u);
}

TEST(Guid, MalformedTextIsRejected) {
    const char* const bad[] = {
        "",
        "0123abcd-4567-89ef-0a1b-2c3d4e5f6a7",    // one digit short
        "0123abcd-4567-89ef-0a1b-2c3d4e5f6a7bc",  // one too many
        "0123abcd4-567-89ef-0a1b-2c3d4e5f6a7b",   // hyphen misplaced
        "0123abcd-4567-89ef-0a1b-2c3d4e5f6a7g",   // not hex
        "{0123abcd-4567-89ef-0a1b-2c3d4e5f6a}",   // braces
        "0123abcd_4567_89ef_0a1b_2c3d4e5f6a7b",
        " 0123abcd456789ef0a1b2c3d4e5f6a7b",
        "0123abcd456789ef0a1b2c3d4e5f6a7-",
        "0x23abcd456789ef0a1b2c3d4e5f6a7b",
    };
    // Both entry points must reject the same text: TryParse with an empty optional, Parse with an
    // exception.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Guid::TryParse(text).has_value());
        EXPECT_THROW(Guid::Parse(text), std::invalid_argument);
    }
}

TEST(Guid, OrderingHashAndUnknownFormat) {
    // The two values differ only in the last byte and the first byte, so a comparison that began
    // at the wrong end would reverse them.
    Guid low = Guid::Parse("00000000-0000-0000-0000-0000000000ff");
    Guid high = Guid::Parse("01000000-0000-0000-0000-000000000000");
    EXPECT_LT(low, high);
    EXPECT_FALSE(high < low);
    EXPECT_NE(std::hash<Guid>{}(low), std::hash<Guid>{}(high));

    // The capture must exist before ToString runs, or the warning is missed. An unknown format
    // still yields the hyphenated text.
    LogCapture capture;
    EXPECT_EQ(high.ToString("X"), "01000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(capture.Contains(LogType::Warning, "unknown format"));
}

TEST(Utf16, LengthCountsSixteenBitUnits) {
    struct Case {
        const char* utf8;
        int units;
    };
    // A valid prefix cut short counts as one unit, so E4 B8 gives 1. Bytes that cannot belong
    // together count one by one: C0 never starts a sequence, so C0 AF gives 2.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"\xE4\xB8\xAD\xE6\x96\x87", 2},  // 中文
        {"\xF0\x9F\x98\x80", 2},          // 😀, a surrogate pair
        {"a\xF0\x9F\x98\x80"
         "b",
         4},
        {"\xFF", 1},              // invalid byte
        {"\xE4\xB8", 1},          // truncated 中
        {"\xC0\xAF", 2},          // overlong '/'
        {"\xED\xA0\x80", 3},      // a surrogate encoded in UTF-8
        {"\xF4\x90\x80\x80", 4},  // above U+10FFFF
        {"\xE4\xB8"
         "a",
         2},  // truncation does not eat the next character
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.utf8 << "\"");
        EXPECT_EQ(Utf16Length(c.utf8), c.units);
        // The measured length must match a real conversion, bad bytes included, or offsets
        // computed from one would not fit the other.
        EXPECT_EQ(static_cast<int>(Utf8ToUtf16(c.utf8).size()), c.units);
    }
}

TEST(Utf16, ConversionsRoundTripAndReplaceInvalidInput) {
    const std::string mixed = "a\xE4\xB8\xAD\xF0\x9F\x98\x80\xC3\xA9";  // a中😀é
    std::u16string wide = Utf8ToUtf16(mixed);
    EXPECT_EQ(wide, u"a\u4E2D\U0001F600\u00E9");
    EXPECT_EQ(Utf16ToUtf8(wide), mixed);

    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16("x\xFFy")), "x\xEF\xBF\xBDy");
    // The closing 0 ends the string, as the array is passed without a length. An unpaired half
    // turns into U+FFFD, which is EF BF BD in UTF-8.
    const char16_t loneHigh[] = {0xD83D, u'a', 0};
    const char16_t loneLow[] = {u'a', 0xDE00, 0};
    EXPECT_EQ(Utf16ToUtf8(loneHigh),
              "\xEF\xBF\xBD"
              "a");
    EXPECT_EQ(Utf16ToUtf8(loneLow), "a\xEF\xBF\xBD");
}

TEST(Utf16, SubstringCountsUnitsAndNeverSplitsAPair) {
    const std::string emoji =
        "a\xF0\x9F\x98\x80"
        "b";  // a😀b: units a, hi, lo, b
    struct Case {
        std::string text;
        int start, length;
        std::string expected;
    };
    // A negative start uses up length instead of being moved to 0: start -1 with length 2 covers
    // units -1 and 0, leaving "a". With INT_MAX as the length, a plain int sum of start and length
    // would overflow.
    const Case cases[] = {
        {"hello", 1, 3, "ell"},
        {"\xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97", 1, 1, "\xE6\x96\x87"},  // 中文字 -> 文
        {emoji, 1, 2, "\xF0\x9F\x98\x80"},
        {emoji, 0, 2, "a"},  // would end between the halves
        {emoji, 2, 2, "b"},  // would start between the halves
        {emoji, 0, 100, emoji},
        {"abc", -1, 2, "a"},
        {"abc", 2, 10, "c"},
        {"abc", 5, 2, ""},
        {"abc", 0, -1, ""},
        {"abc", 1, INT_MAX, "bc"},
        {"a\xFF"
         "b",
         0, 3,
         "a\xEF\xBF\xBD"
         "b"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" " << c.start << ", " << c.length);
        EXPECT_EQ(Utf16Substring(c.text, c.start, c.length), c.expected);
    }
}

TEST(Utf16, IndexOfIsInUnits) {
    const std::string emoji =
        "a\xF0\x9F\x98\x80"
        "b";
    // Unit 0 is a and the emoji takes units 1 and 2, so b is at 3, although its byte offset is 5.
    EXPECT_EQ(Utf16IndexOf(emoji, "b"), 3);
    EXPECT_EQ(Utf16IndexOf(emoji, "\xF0\x9F\x98\x80"), 1);
    EXPECT_EQ(Utf16IndexOf("\xE4\xB8\xAD\xE6\x96\x87", "\xE6\x96\x87"), 1);
    EXPECT_EQ(Utf16IndexOf("abc", ""), 0);
    EXPECT_EQ(Utf16IndexOf("abc", "d"), -1);
    EXPECT_EQ(Utf16IndexOf("ab", "abc"), -1);
}

TEST(StableHash, IsFnv1aOfTheBytes) {
    // The static_assert also requires StableHash to work at compile time. The value is the 32-bit
    // FNV offset basis 2166136261 read as a signed int.
    static_assert(StableHash("") == -2128831035);
    EXPECT_EQ(StableHash("a"), -468965076);
    EXPECT_EQ(StableHash("Enemy"), 1004962635);
    EXPECT_NE(StableHash("Enemy"), StableHash("enemy"));
}
