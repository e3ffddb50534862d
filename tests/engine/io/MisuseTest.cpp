#include <gtest/gtest.h>

#include <string>

#include "AssertRecorder.h"
#include "TempFolder.h"
#include "engine/io/IoResult.h"
#include "engine/io/PersistentData.h"

using namespace engine;

TEST(IoMisuse, ReadingTheValueOfAFailureAssertsAndGivesADefault) {
    {
        AssertRecorder recorder;
        const IoResult<std::string> failed = IoResult<std::string>::Failure("IO: no file");
        EXPECT_EQ(failed.Value(), "");
        IoResult<int> moved = IoResult<int>::Failure("IO: no file");
        EXPECT_EQ(std::move(moved).Value(), 0);
        EXPECT_EQ(recorder.Messages().size(), 2u);
    }
    if (AssertionsStop()) {
        const IoResult<int> failed = IoResult<int>::Failure("IO: no file");
        EXPECT_DEATH((void)failed.Value(), "IO: IoResult::Value on a failure");
    }
}

TEST(IoMisuse, APathGivenForABareFileNameStaysInTheDataFolder) {
    TempFolder data;  // never the user's folder
    PersistentData::SetFolder(data.Path());
    AssertRecorder recorder;
    EXPECT_EQ(PersistentData::PathOf("../outside/save.dat"), PersistentData::PathOf("save.dat"));
    EXPECT_EQ(recorder.Messages().size(), 1u);
    PersistentData::SetFolder({});
}
