/*
 * Checks that an analytics event sent before the session starts is refused. A new temporary data
 * folder and a reset Analytics come first, so a file found there can only stem from the call
 * itself.
 */
#include <gtest/gtest.h>

#include "../io/TempFolder.h"
#include "MisuseTable.h"
#include "engine/analytics/Analytics.h"
#include "engine/io/Files.h"
#include "engine/io/PersistentData.h"

using namespace engine;

namespace {

class AnalyticsFolder : public ::testing::Test {
protected:
    void SetUp() override {
        PersistentData::SetFolder(data_.Path());
        Analytics::Reset();
    }
    void TearDown() override { PersistentData::SetFolder({}); }
    TempFolder data_;
};

// An event sent before the session starts is dropped: nothing is written.
const Misuse kMisuses[] = {
    {"EventBeforeInitialize", "ANALYTICS: a design event before Initialize",
     [] {
         // The return value alone would not show that the disk stayed untouched, so both are
         // tested.
         return !Analytics::DesignEvent("Tower:Built", 1.0f) &&
                !Files::Exists(PersistentData::PathOf(Analytics::FileName));
     }},
};
GRAVIK_MISUSE_TABLE(Analytics, AnalyticsFolder, kMisuses);

}  // namespace
