/*
 * Pins how TextExcerpt renders arbitrary bytes: valid UTF-8 stays as it is, while control
 * characters, backslashes and malformed bytes come out as escapes, and long input is shortened.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/base/Excerpt.h"

using engine::TextExcerpt;

TEST(TextExcerpt, EscapesWhatIsNotPrintableUtf8AndKeepsTheRest) {
    struct Case {
        std::string text;
        std::string quoted;
    };
    const Case cases[] = {
        {"plain", "plain"},
        {"铁匠", "铁匠"},
        {"a\nb\tc\\", "a\\nb\\tc\\\\"},
        {"\x01\x7f", "\\x01\\x7f"},
        {"\xff", "\\xff"},
        {"\xc0\xaf", "\\xc0\\xaf"},           // an overlong '/'
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},  // a surrogate
        {"\xe9\x93", "\\xe9\\x93"},           // a sequence cut short
    };
    for (const Case& c : cases) EXPECT_EQ(TextExcerpt(c.text), c.quoted) << c.quoted;
}

TEST(TextExcerpt, ALongTextIsCutWithAMark) {
    const std::string quoted = TextExcerpt(std::string(1 << 20, 'x'));
    // A megabyte must shrink to at most 90 bytes, mark included, while 80 bytes still come back
    // whole and unmarked.
    EXPECT_LE(quoted.size(), 90u);
    EXPECT_TRUE(quoted.ends_with("x...")) << quoted;
    EXPECT_EQ(TextExcerpt(std::string(80, 'x')), std::string(80, 'x'));
}
