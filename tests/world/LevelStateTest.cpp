// The first level's state over a run: one seed plays one game, and the crate's loot roll shows
// another seed in the objects it drops.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "EngineTest.h"
#include "combat/Health.h"
#include "engine/assets/Resources.h"
#include "engine/base/Guid.h"
#include "engine/base/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/StateDiff.h"
#include "engine/scene/StateHash.h"
#include "shared/EntityManager.h"
#include "world/Destructible.h"

using namespace engine;
using namespace Gravik;

namespace {

class LevelStateTest : public EngineTest {
protected:
    struct Run {
        std::string dump;
        uint64_t hash = 0;
        float scrap = 0;
    };

    // A fresh world each time: the level loaded with the seed, its crate broken, a second on.
    Run Play(uint32_t seed) {
        TearDown();
        SetUp();
        Resources::UnloadAll();
        // Seeded as a run with --seed is: the generator and the new GUIDs (dropped loot's save ids).
        Random::InitState(seed);
        Guid::SeedForRun(seed);
        EXPECT_TRUE(SceneManager::LoadScene("Level1.1Scene"));
        Step(2);
        Run run;
        SceneObject* crate = SceneObject::Find("Crate");
        SceneObject* body = SceneObject::Find("CrateEntity");
        if (!crate || !body) {
            ADD_FAILURE() << "the level has no crate";
            return run;
        }
        run.scrap = crate->GetComponent<Destructible>()->CountScrap();
        body->GetComponent<Health>()->Died.Invoke(EntityManager::GetID(*body));
        Step(60);
        run.dump = StateHash::Dump(world());
        run.hash = StateHash::Compute(world());
        return run;
    }
};

TEST_F(LevelStateTest, OneSeedPlaysOneGameAndTheLootRollShowsAnother) {
    // The first play in a process draws one GUID more than the later ones (something made once per
    // process), so the two compared plays come after one that has made it.
    Play(1);
    const Run first = Play(1), again = Play(1);
    EXPECT_EQ(again.hash, first.hash);
    EXPECT_TRUE(DiffStateDumps(first.dump, again.dump).Same())
        << DiffStateDumps(first.dump, again.dump).differences[0];

    // A seed whose roll drops another amount of scrap.
    Run other;
    for (uint32_t seed = 2; seed < 20; ++seed) {
        other = Play(seed);
        if (other.scrap != first.scrap) break;
    }
    ASSERT_NE(other.scrap, first.scrap) << "every seed rolled the same amount";
    EXPECT_NE(other.hash, first.hash);
    const StateDiff diff = DiffStateDumps(first.dump, other.dump, "A", "B", 1000);
    ASSERT_FALSE(diff.differences.empty()) << diff.error;
    // The first difference names a piece of scrap by its place (under the level's loot container,
    // after whatever containers the level made before) and the field that differs; a third piece
    // is only in the run that dropped three.
    EXPECT_NE(diff.differences[0].find("]/Scrap[0]': position"), std::string::npos) << diff.differences[0];
    EXPECT_NE(diff.differences[0].find("/Loot["), std::string::npos) << diff.differences[0];
    const std::string third = "]/Scrap[2]': only in " + std::string(first.scrap > other.scrap ? "A" : "B");
    EXPECT_TRUE(std::any_of(diff.differences.begin(), diff.differences.end(), [&](const std::string& line) {
        return line.find(third) != std::string::npos;
    })) << third;
}

}  // namespace
