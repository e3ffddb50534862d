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

// The first level as the game plays it: the monsters leave their places for the hero and the turret,
// the one behind the wall walking round it, the dart spitter shoots at the turret, and the turret
// shoots them all until they die.
TEST_F(LevelFightTest, TheMonstersComeForTheHeroAndTheTurretShootsThemUntilTheyDie) {
    LogCapture log;
    // Read again under the capture: the shipped table reads without a warning.
    ASSERT_TRUE(Physics2D::LoadLayerCollisions());
    ASSERT_TRUE(SceneManager::LoadScene("Level1.1Scene"));
    Step(2);
    EXPECT_EQ(
        Names(ContainerType::Monsters),
        (std::vector<std::string>{"Slime", "Slime", "Slime", "GnoblingDartSpitter", "GiantBat", "GiantBat",
                                  "SlimeGuard", "SlimeGuard", "SlimeGuard", "SlimePatroller"}));
    ASSERT_EQ(Names(ContainerType::Towers), (std::vector<std::string>{"CrossbowTurret", "ZapTrap"}));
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

    const Transform* monsters = ContainerManager::Get(ContainerType::Monsters);
    const Handle<Transform> hidden(monsters->GetChild(2));
    ASSERT_LT(Vector3::Distance(hidden->position(), Vector3(12.5f, 8.0f, 0)), 0.1f);

    int shotsInFlight = 0;
    for (int frame = 0; frame < 60 * 3; ++frame) {
        Step();
        shotsInFlight = std::max(shotsInFlight, crossbow->NumProjectiles());
    }
    EXPECT_GE(shotsInFlight, 1);
    ASSERT_TRUE(hidden);
    EXPECT_GT(Vector3::Distance(hidden->position(), Vector3(12.5f, 8.0f, 0)), 2.0f)
        << "it set off for the hero";
    // The last dies about 14.5 s in; its die animation and the delays of its parts take half a
    // second more.
    StepSeconds(13.0f);
    // All but the bat over the pit, which the long wall hides from the turret, and the guards at
    // their posts in the east room and on their round beside it, who never see the hero.
    EXPECT_EQ(
        Names(ContainerType::Monsters),
        (std::vector<std::string>{"GiantBat", "SlimeGuard", "SlimeGuard", "SlimeGuard", "SlimePatroller"}));
    EXPECT_LT(turret->CurrentHealth(), turret->MaxHealth);  // darts came back
    EXPECT_GT(turret->CurrentHealth(), 0);
    EXPECT_EQ(log.Count(LogType::Error), 0u) << log.Messages(LogType::Error).front();
    EXPECT_EQ(log.Count(LogType::Warning), 0u) << log.Messages(LogType::Warning).front();
}

}  // namespace
