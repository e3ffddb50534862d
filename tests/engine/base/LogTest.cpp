/*
 * Checks that a LogCapture takes over logging for its scope and then gives it back to the earlier
 * handler, and that Format fills numbered placeholders.
 */
#include <gtest/gtest.h>

#include "engine/base/Log.h"

using namespace engine;

TEST(Log, CaptureCollectsAndRestoresTheHandler) {
    std::vector<std::string> outer;
    auto previous = Log::SetHandler([&](const LogEntry& e) { outer.push_back(e.message); });
    {
        LogCapture capture;
        Log::Warning("inner {0}");
        Log::Error(Format("value {0} of {1}", 3, "x"));
        EXPECT_EQ(capture.Count(LogType::Warning), 1u);
        EXPECT_TRUE(capture.Contains(LogType::Error, "value 3 of x"));
    }
    Log::Info("after");
    // The lambda refers to the local vector, so it is removed before an ASSERT can leave the test.
    Log::SetHandler(std::move(previous));
    // One entry shows that the captured messages did not also reach the outer handler.
    ASSERT_EQ(outer.size(), 1u);
    EXPECT_EQ(outer[0], "after");
}

TEST(Format, MalformedPatternIsReturnedAsIs) {
    EXPECT_EQ(Format("{0}.{1}.{2}", 1, 2, 3), "1.2.3");
    EXPECT_EQ(Format("{1} {0}", "a", "b"), "b a");
    EXPECT_EQ(Format("broken {", 1), "broken {");
    EXPECT_EQ(Format("{3}", 1), "{3}");
}
