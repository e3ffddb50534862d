#include <gtest/gtest.h>

#include "EngineTest.h"
#include "engine/scene/Time.h"
#include "fx/TimeEffectManager.h"

using namespace engine;
using namespace Gravik;

namespace {

class TimeEffectManagerTest : public EngineTest {};

// A freeze holds its cooldown for its duration and cooldown together, ignoring calls meanwhile, and
// leaves the time scale alone; without a manager nothing happens.
TEST_F(TimeEffectManagerTest, AFreezeRunsItsDurationAndCooldownOnceAtATime) {
    TimeEffectManager::FreezeFrame();
    EXPECT_FALSE(TimeEffectManager::HasInstance());

    auto* manager = Make("TimeEffects")->AddComponent<TimeEffectManager>();
    manager->FreezeFrameDuration = 0.1f;
    manager->FreezeFrameCooldown = 0.3f;
    TimeEffectManager::FreezeFrame();
    EXPECT_TRUE(manager->IsFreezeFrameOnCooldown());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    StepSeconds(0.3f);
    TimeEffectManager::FreezeFrame();
    EXPECT_TRUE(manager->IsFreezeFrameOnCooldown());
    StepSeconds(0.15f);
    EXPECT_FALSE(manager->IsFreezeFrameOnCooldown()) << "the call during the cooldown started nothing";
}

}  // namespace
