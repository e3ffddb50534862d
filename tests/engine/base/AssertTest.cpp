/*
 * Checks that an assertion returns its condition's value, reports a failure to the current
 * handler, and by default logs or stops depending on the build. A recorder in place of the handler
 * lets failing checks run on.
 */
#include <gtest/gtest.h>

#include "AssertRecorder.h"
#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

using namespace engine;

TEST(Assert, TrueConditionIsSilentAndFalseOneGoesToTheHandler) {
    AssertRecorder recorder;
    int evaluations = 0;
    EXPECT_TRUE(GRAVIK_ASSERT(++evaluations == 1, "never reported"));
    EXPECT_FALSE(GRAVIK_ASSERT(++evaluations == 1, "BASE: reported"));
    EXPECT_EQ(evaluations, 2);  // the condition runs once per check
    EXPECT_EQ(recorder.Messages(), std::vector<std::string>{"BASE: reported"});
}

TEST(Assert, DefaultHandlerLogsThePlaceThenStopsWhereAssertionsAreOn) {
    if (AssertionsStop()) {
        // The death test runs the statement in a child process and matches its output as a regular
        // expression, hence the escaped brackets and plus sign.
        EXPECT_DEATH(GRAVIK_ASSERT(1 + 1 == 3, "BASE: arithmetic"),
                     "BASE: arithmetic \\(assertion '1 \\+ 1 == 3'");
    } else {
        LogCapture log;
        EXPECT_FALSE(GRAVIK_ASSERT(1 + 1 == 3, "BASE: arithmetic"));
        EXPECT_TRUE(log.Contains(LogType::Error, "BASE: arithmetic (assertion '1 + 1 == 3' failed at"));
    }
}

TEST(Assert, AnIndexOutOfRangeGivesTheLastComponent) {
    AssertRecorder recorder;
    const Vector3 v(1, 2, 3);
    const Vector3Int vi(4, 5, 6);
    EXPECT_EQ(v[3], 3.0f);
    // An index below the range also gives the last component, 6, not the first.
    EXPECT_EQ(vi[-1], 6);
    EXPECT_EQ(recorder.Messages().size(), 2u);
}
