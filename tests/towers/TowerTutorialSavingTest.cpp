#include <gtest/gtest.h>

#include "ShippedLevelTest.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/CheckpointTrigger.h"
#include "services/session/SaveFileManager.h"
#include "services/settings/GravikApplicationSettings.h"

using namespace engine;
using namespace Gravik;

namespace {

constexpr const char* kSign = "CrossbowTurret Tutorial";

// The first level as shipped, whose crossbow sign the hero walks over.
class TowerTutorialSavingTest : public ShippedLevelTest {
protected:
    // Sets the hero down on the sign and waits out its fade.
    void WalkOverTheSign() {
        SceneObject* sign = SceneObject::Find(kSign);
        SceneObject* hero = SceneObject::Find("Hero");
        ASSERT_TRUE(sign && hero);
        hero->transform().SetPosition(sign->transform().position());
        StepSeconds(2.5f);
        ASSERT_EQ(SceneObject::Find(kSign), nullptr) << "the sign fades away under the hero";
    }
};

// Gone for good once a checkpoint has saved it gone; a reload from before that brings it back.
TEST_F(TowerTutorialSavingTest, AWalkedOverSignStaysGoneAfterACheckpointReload) {
    LoadLevel();
    WalkOverTheSign();
    LoadLevel();
    EXPECT_NE(SceneObject::Find(kSign), nullptr) << "no checkpoint saved since";

    WalkOverTheSign();
    ASSERT_TRUE(CheckpointTrigger::PerformSave(1));
    LoadLevel();
    EXPECT_EQ(SceneObject::Find(kSign), nullptr);
    Step(10);
    EXPECT_EQ(SceneObject::Find(kSign), nullptr);
}

}  // namespace
