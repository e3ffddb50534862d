/*
 * Checks which Transform ContainerManager::Get gives for a ContainerType. A container registered
 * through CacheObject comes before a child of the first root named Level, and a missing child is
 * made there. Each test builds its scene with Level() and Make, then compares the returned
 * addresses, since names alone could not tell a remembered container from a new one of the same
 * name.
 */
#include <gtest/gtest.h>

#include "EngineTest.h"
#include "core/collections/Exceptions.h"
#include "core/objects/CacheObject.h"
#include "core/objects/ContainerManager.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

using engine::Handle;
using engine::SceneManager;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

using namespace Gravik;

namespace {

// ContainerManager remembers containers across Worlds; handles of an old World read as null, so
// each test starts from scratch as far as it can tell.
class ContainerManagerTest : public EngineTest {
protected:
    // The level stands away from the origin, so a container put at the world origin can be told
    // from one left at its parent's position.
    SceneObject* Level() {
        SceneObject* level = Make("Level");
        level->transform().SetPosition(Vector3(5, 2, 0));
        return level;
    }
};

TEST_F(ContainerManagerTest, FindsTheLevelsChildThenRemembersIt) {
    SceneObject* level = Level();
    Make("Particles", &level->transform());
    SceneObject* loot = Make("Loot", &level->transform());
    Transform* found = ContainerManager::Get(ContainerType::Loot);
    EXPECT_EQ(found, &loot->transform());

    // After the rename a search by name would find no Loot child, so the same pointer must come
    // from memory.
    loot->SetName("Renamed");  // a remembered container is not searched for again
    EXPECT_EQ(ContainerManager::Get(ContainerType::Loot), found);
}

TEST_F(ContainerManagerTest, MakesAMissingContainerUnderLevelAtTheOrigin) {
    SceneObject* level = Level();
    Transform* made = ContainerManager::Get(ContainerType::Particles);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->sceneObject().name(), "Particles");
    EXPECT_EQ(made->parent(), &level->transform());
    EXPECT_EQ(made->position(), Vector3(0, 0, 0));
    EXPECT_EQ(ContainerManager::Get(ContainerType::Particles), made);
    // Still one child: the second Get gave back the first container instead of making another.
    EXPECT_EQ(level->transform().childCount(), 1);

    EXPECT_EQ(ContainerManager::Get(ContainerType::GarrisonSpawnDirectionIndicators)->sceneObject().name(),
              "GarrisonSpawnDirectionIndicators");
}

TEST_F(ContainerManagerTest, ARegisteredObjectWinsOverTheLevelsChild) {
    SceneObject* level = Level();
    // Both objects are named Towers, so only the CacheObject added below can decide between them.
    Make("Towers", &level->transform());
    SceneObject* elsewhere = Make("Elsewhere");
    SceneObject* towers = Make("Towers", &elsewhere->transform());
    towers->AddComponent<CacheObject>();
    EXPECT_EQ(ContainerManager::Get(ContainerType::Towers), &towers->transform());
}

TEST_F(ContainerManagerTest, TheFirstLevelRootIsUsed) {
    SceneObject* first = Level();
    Level();
    EXPECT_EQ(ContainerManager::Get(ContainerType::Corpses)->parent(), &first->transform());
}

TEST_F(ContainerManagerTest, AfterASceneChangeTheNewScenesContainerIsGiven) {
    engine::Scene& old = SceneManager::GetActiveScene();
    SceneObject* oldLevel = Level();
    Make("Misc", &oldLevel->transform());
    Transform* oldMisc = ContainerManager::Get(ContainerType::Misc);
    // Taken before the unload because oldMisc itself dangles afterwards, while the handle can
    // still be asked.
    Handle<Transform> oldHandle(oldMisc);

    engine::Scene& next = SceneManager::CreateScene("Next");
    // The new scene becomes active before the old one is unloaded, and the steps let the unload
    // finish before the handle is checked.
    SceneManager::SetActiveScene(next);
    SceneManager::UnloadSceneAsync(old);
    Step(2);
    ASSERT_FALSE(oldHandle);

    SceneObject* newLevel = Level();
    SceneObject* newMisc = Make("Misc", &newLevel->transform());
    EXPECT_EQ(ContainerManager::Get(ContainerType::Misc), &newMisc->transform());
}

TEST_F(ContainerManagerTest, WithoutLevelNothingIsMade) {
    Make("NotLevel");
    // Counted before the failing call, to show that it leaves no stray root behind.
    const int roots = SceneManager::GetActiveScene().rootCount();
    EXPECT_THROW(ContainerManager::Get(ContainerType::Projectiles), InvalidOperationException);
    EXPECT_EQ(SceneManager::GetActiveScene().rootCount(), roots);

    // Once a level exists the same request succeeds.
    SceneObject* level = Level();
    EXPECT_EQ(ContainerManager::Get(ContainerType::Projectiles)->parent(), &level->transform());
}

}  // namespace
