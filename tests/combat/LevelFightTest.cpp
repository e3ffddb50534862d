#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CombatFixture.h"
#include "combat/Health.h"
#include "core/objects/ContainerManager.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteFiles.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "shared/EntityManager.h"
#include "towers/Build.h"
#include "towers/FireProjectile.h"

using namespace engine;
using namespace Gravik;

namespace {

class LevelFightTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InstallSpriteLoaders();
        Physics2D::LoadLayerCollisions();
    }

    static std::vector<std::string> Names(ContainerType container) {
        std::vector<std::string> names;
        const Transform* parent = ContainerManager::Get(container);
        for (int i = 0; i < parent->childCount(); ++i)
            names.push_back(parent->GetChild(i)->sceneObject().name());
        return names;
    }
};

// The first level as the game plays it: the turret shoots the monsters in its sight until they
// die, the dart spitter shoots back, the slime behind the wall is left alone.
TEST_F(LevelFightTest, TheTurretShootsTheMonstersInSightUntilTheyDie) {
    LogCapture log;
    // Read again under the capture: the shipped table reads without a warning.
    ASSERT_TRUE(Physics2D::LoadLayerCollisions());
    ASSERT_TRUE(SceneManager::LoadScene("Level1.1Scene"));
    Step(2);
    EXPECT_EQ(Names(ContainerType::Monsters),
              (std::vector<std::string>{"Slime", "Slime", "Slime", "GnoblingDartSpitter", "GiantBat"}));
    ASSERT_EQ(Names(ContainerType::Towers), (std::vector<std::string>{"CrossbowTurret"}));
    const Transform* towers = ContainerManager::Get(ContainerType::Towers);
    const Health* turret = EntityManager::Get<Health>(towers->GetChild(0)->sceneObject());
    ASSERT_NE(turret, nullptr);
    const FireProjectile* crossbow = EntityManager::Get<FireProjectile>(*turret);
    ASSERT_NE(crossbow, nullptr);

    // The hero is entity 0 and its own.
    const Build* build = EntityManager::Get<Build>(0);
    ASSERT_NE(build, nullptr);
    EXPECT_EQ(build->sceneObject().name(), "Hero");
    EXPECT_EQ(EntityManager::Get<Health>(*build)->CurrentHealth(), 100);

    int shotsInFlight = 0;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step();
        shotsInFlight = std::max(shotsInFlight, crossbow->NumProjectiles());
    }
    EXPECT_GE(shotsInFlight, 1);
    StepSeconds(12.0f);
    // The one behind the wall is all that is left.
    ASSERT_EQ(Names(ContainerType::Monsters), (std::vector<std::string>{"Slime"}));
    const Transform* monsters = ContainerManager::Get(ContainerType::Monsters);
    EXPECT_EQ(monsters->GetChild(0)->position(), Vector3(12.5f, 8.0f, 0));
    EXPECT_LT(turret->CurrentHealth(), turret->MaxHealth);  // darts came back
    EXPECT_GT(turret->CurrentHealth(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Messages(LogType::Error).front();
    EXPECT_EQ(log.Count(LogType::Warning), 0u) << log.Messages(LogType::Warning).front();
}

}  // namespace
