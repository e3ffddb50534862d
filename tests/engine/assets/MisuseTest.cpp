#include <gtest/gtest.h>

#include "AssertRecorder.h"
#include "engine/assets/Resources.h"

using namespace engine;

namespace {

// A data asset type no registration names.
struct NeverRegistered : DataAsset {};

}  // namespace

TEST(ResourcesMisuse, AnUnregisteredTypeAssertsAndLoadsNothing) {
    {
        AssertRecorder recorder;
        EXPECT_EQ(Resources::Load<NeverRegistered>("Data/Anything"), nullptr);
        EXPECT_EQ(Resources::TryLoad<NeverRegistered>("Data/Anything"), nullptr);
        EXPECT_TRUE(Resources::LoadAll<NeverRegistered>("Data").empty());
        EXPECT_EQ(recorder.Messages().size(), 3u);
    }
    if (AssertionsStop()) {
        EXPECT_DEATH(Resources::Load<NeverRegistered>("Data/Anything"), "ASSETS: Resources asked for a type");
    }
}
