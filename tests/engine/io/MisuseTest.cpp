/*
 * Tables calls that break a rule of the io code, each paired with a message text, and hands them
 * to GRAVIK_MISUSE_TABLE together with a fixture that redirects the data folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "MisuseTable.h"
#include "TempFolder.h"
#include "engine/io/IoResult.h"
#include "engine/io/PersistentData.h"

using namespace engine;

namespace {

// A data folder of the test's own, never the user's.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override { PersistentData::SetFolder(data_.Path()); }
    // The folder is static state; an empty path lifts the override.
    void TearDown() override { PersistentData::SetFolder({}); }
    TempFolder data_;
};

const Misuse kMisuses[] = {
    {"ValueOfAFailure", "IO: IoResult::Value on a failure",
     [] {
         const IoResult<std::string> failed = IoResult<std::string>::Failure("IO: no file");
         return failed.Value().empty();
     }},
    {"MovedValueOfAFailure", "IO: IoResult::Value on a failure",
     [] {
         IoResult<int> moved = IoResult<int>::Failure("IO: no file");
         // An rvalue call, where the row above calls Value on a const object.
         return std::move(moved).Value() == 0;
     }},
    {"PathOutsideTheDataFolder", "IO: PathOf takes a bare file name",
     [] { return PersistentData::PathOf("../outside/save.dat") == PersistentData::PathOf("save.dat"); }},
};
GRAVIK_MISUSE_TABLE(Io, DataFolder, kMisuses);

}  // namespace
