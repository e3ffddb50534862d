/*
 * Checks the exact text returned by three value helpers: an MD5 digest in lowercase hex, an
 * 18-digit timestamp and a clock-style duration. The tests share no state and can run in any
 * order. Table rows are compared with EXPECT and print their input, so one bad row does not hide
 * the rest.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/values/DateTimeX.h"
#include "core/values/IntToTime.h"
#include "core/values/MD5X.h"

using namespace std::chrono;

using namespace Gravik;

TEST(MD5X, KnownDigests) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // MD5 works on 64-byte blocks and appends a marker byte and an 8-byte length. 55 + 9 = 64 just
    // fits one block, while 56 + 9 = 65 spills into a second.
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
        {"The quick brown fox jumps over the lazy dog.", "e4d909c290d0fb1ca068ffaddf22cbd0"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},                        // more than one block
        {std::string(55, 'x'), "04364420e25c512fd958a70738aa8f72"},  // padding fits the block
        {std::string(56, 'x'), "668a72d5ba17f08e62dabcafad6db14b"},  // padding needs a new one
    };
    for (const auto& c : cases) EXPECT_EQ(MD5X::CalculateMD5Hash(c.text), c.digest) << c.text;
    // Characters outside 7-bit ASCII are hashed as '?', one per character.
    EXPECT_EQ(MD5X::CalculateMD5Hash("é塔"), MD5X::CalculateMD5Hash("??"));
}

TEST(DateTimeX, TimestampCutsTheFraction) {
    sys_time<nanoseconds> t =
        sys_days(year(2024) / 3 / 7) + hours(9) + minutes(5) + seconds(4) + nanoseconds(123456789);
    EXPECT_EQ(DateTimeX::ToTimestamp(t), "202403070905041234");
    // Rounding to four digits would carry .999999 into the next year; cutting leaves 9999.
    EXPECT_EQ(DateTimeX::ToTimestamp(sys_days(year(2024) / 12 / 31) + hours(23) + minutes(59) + seconds(59) +
                                     microseconds(999999)),
              "202412312359599999");
    EXPECT_EQ(DateTimeX::ToTimestamp(sys_days(year(1) / 1 / 1)), "000101010000000000");
    // Local time is written as it stands, so noon stays 12.
    EXPECT_EQ(DateTimeX::ToTimestamp(local_days(year(9999) / 6 / 15) + hours(12)), "999906151200000000");
    EXPECT_EQ(DateTimeX::ToTimestamp(system_clock::now()).size(), 18u);
}

TEST(DateTimeX, TimePointsBeyondFourDigitYearsGiveTheNearestEnd) {
    using Micro = sys_time<microseconds>;
    struct Case {
        Micro time;
        const char* stamp;
    };
    // A 64-bit count of microseconds reaches about 292,000 years either side of 1970, far past
    // four digits. Year 0 is still in range, so its second 1 is kept.
    const Case cases[] = {
        {Micro(microseconds::min()), "000001010000000000"},
        {Micro(microseconds::min() + days(1)), "000001010000000000"},
        {Micro(microseconds::max()), "999912312359599999"},
        {Micro(microseconds::max() - days(1)), "999912312359599999"},
        {sys_days(year(-1) / 12 / 31), "000001010000000000"},
        {sys_days(year(10000) / 1 / 1), "999912312359599999"},
        {sys_days(year(0) / 1 / 1) + seconds(1), "000001010000010000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateTimeX::ToTimestamp(c.time), c.stamp) << c.time.time_since_epoch().count();
}

TEST(IntToTime, MinutesBelowAnHourThenHoursWithinADay) {
    struct Case {
        int seconds;
        const char* text;
    };
    // The hour part appears from 3600 on and wraps by day: 90000 - 86400 = 3600 gives 01:00:00,
    // and 86400 keeps three parts. Negative input loses its sign and never gets an hour part, so
    // -7200 shows only its zero minutes and seconds.
    const Case cases[] = {{0, "00:00"},        {59, "00:59"},      {61, "01:01"},       {3599, "59:59"},
                          {3600, "01:00:00"},  {3661, "01:01:01"}, {86399, "23:59:59"}, {86400, "00:00:00"},
                          {90000, "01:00:00"}, {-59, "00:59"},     {-7200, "00:00"}};
    for (const auto& c : cases) EXPECT_EQ(IntToTime::GetTimeFromInt(c.seconds), c.text) << c.seconds;
}
