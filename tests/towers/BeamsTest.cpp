/*
 * Checks beams at three levels: single renderers that travel from one point to another, a path
 * renderer that chains such links through a list of targets, and the projectiles that a tower
 * fires using them. Renderer tests call Show and then step the clock, counting arrivals through
 * the DestinationReached events. Projectile tests build templates from JSON, attach the link
 * template in code, and fire from a launcher at an overridden target. Many use a 0.01 s frame so
 * that arrival times can be bracketed closely.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TowersFixture.h"
#include "engine/base/Log.h"
#include "engine/render/LineRenderer.h"
#include "towers/BeamProjectiles.h"
#include "towers/BeamRenderers.h"

using namespace engine;
using namespace Gravik;

namespace {

// Adds beam builders to the tower fixture for the renderer and projectile tests.
class BeamsTest : public TowersTest {
protected:
    // A beam renderer of the kind on an object with a line.
    template <typename T>
    T* Beam(Vector3 from, Vector3 to, float speed) {
        SceneObject* o = Make("Beam");
        // The line is added before the beam, so it is already there when the beam component is
        // created.
        o->AddComponent<LineRenderer>();
        T* beam = o->AddComponent<T>();
        beam->FromPosition = from;
        beam->ToPosition = to;
        beam->TravelSpeed = speed;
        return beam;
    }

    // One link of a chain: a line with a simple beam on it. The extended-beam test uses it as its
    // single beam too.
    SceneObject* LinkTemplate() {
        return MakeTemplate(R"({"objects": [{"id": 1, "name": "LinkTemplate", "components": [
            {"type": "LineRenderer", "id": 2}, {"type": "SimpleBeamRenderer", "id": 3}]}]})");
    }

    std::vector<std::string> ChildNames(const Transform& t) {
        std::vector<std::string> names;
        for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->sceneObject().name());
        return names;
    }
};

// Five units at 10 units per second take 0.5 s, so the checks at 0.45 s and 0.55 s stand on either
// side of the arrival. The last half second shows that a beam resting at its end does not report
// again.
TEST_F(BeamsTest, ASimpleBeamArrivesOnceAtItsSpeedAndTurnsItsScrollThen) {
    auto* beam = Beam<SimpleBeamRenderer>({0, 0, 0}, {5, 0, 0}, 10.0f);
    int arrivals = 0;
    beam->DestinationReached.Add([&arrivals](Vector3, Vector3) { ++arrivals; });
    SetFrameDelta(0.01f);
    beam->Show();
    EXPECT_FLOAT_EQ(beam->ScrollSpeed, -0.5f) << "scrolls against its sign while travelling";
    StepSeconds(0.45f);
    EXPECT_EQ(arrivals, 0);
    // About 4.5 units would be covered in 0.45 s; the tolerance leaves room for a frame or two of
    // lag.
    EXPECT_NEAR(beam->Magnitude(), 4.4f, 0.15f);
    StepSeconds(0.1f);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FLOAT_EQ(beam->ScrollSpeed, 0.5f);
    StepSeconds(0.5f);
    EXPECT_EQ(arrivals, 1);
    const auto* line = beam->GetComponent<LineRenderer>();
    ASSERT_EQ(line->positionCount(), 2);
    EXPECT_NEAR(line->GetPosition(1).x, 5.0f, 1e-4f);
    // Hiding leaves the line a single position, which is too few to draw a segment.
    beam->Hide();
    EXPECT_EQ(line->positionCount(), 1);
}

TEST_F(BeamsTest, LightningDrawsItsStrandsByLengthAndArrivesWithinOneUnit) {
    // Two units at 3 points per unit give 6 points a strand, and three strands make 18. For 0.3
    // units the product is 0.9, less than one point, and nothing is drawn.
    EXPECT_EQ(LightningBeamRenderer::StrandPoints({0, 0, 0}, {2, 0, 0}, 3, 3.0f, 0.6f).size(), 18u);
    EXPECT_TRUE(LightningBeamRenderer::StrandPoints({0, 0, 0}, {0.3f, 0, 0}, 3, 3.0f, 0.6f).empty());
    // Even strands run out from the start, odd ones back from the head; jitter stays within Variation.
    const auto points = LightningBeamRenderer::StrandPoints({0, 0, 0}, {2, 0, 0}, 3, 3.0f, 0.6f);
    // Indices 0, 6 and 12 are the first points of the three strands. The tolerance is the 0.6
    // variation plus a little for rounding.
    EXPECT_NEAR(points[0].x, 0.0f, 0.61f);
    EXPECT_NEAR(points[6].x, 2.0f, 0.61f);
    EXPECT_NEAR(points[12].x, 0.0f, 0.61f);

    auto* beam = Beam<LightningBeamRenderer>({0, 0, 0}, {4, 0, 0}, 10.0f);
    bool arrived = false;
    beam->DestinationReached.Add([&arrived](Vector3, Vector3) { arrived = true; });
    SetFrameDelta(0.01f);
    beam->Show();
    StepSeconds(0.26f);  // six redraws: the head is 3 units out, 1 from the end
    EXPECT_FALSE(arrived);
    StepSeconds(0.05f);
    EXPECT_TRUE(arrived);
    // Each redraw moves the head 0.5 units, so the seventh puts it at 3.5. That is half a unit
    // short of the end, and it stays there instead of snapping to 4.
    EXPECT_NEAR(beam->HeadPosition().x, 3.5f, 1e-4f);
}

TEST_F(BeamsTest, AChainDrawsItsLinksInOrderAndRedrawsFromAnIndex) {
    SceneObject* path = Make("Path");
    auto* chain = path->AddComponent<BeamPathRenderer>();
    chain->TravelSpeed = 20.0f;
    chain->BounceTemplate = LinkTemplate();
    // Marks 2 units apart at speed 20 give each link about 0.1 s, so one second is ample for the
    // three in turn.
    std::vector<Transform*> marks{&Mark({2, 0}), &Mark({4, 0}), &Mark({6, 0})};
    for (Transform* m : marks) chain->Targets.emplace_back(m);
    std::vector<std::string> events;
    chain->DestinationReached.Add([&events](Transform*, Transform* to) {
        events.push_back("reached " + std::to_string(static_cast<int>(to->position().x)));
    });
    chain->FinalDestinationReached.Add([&events](Transform*, Transform*) { events.push_back("final"); });
    SetFrameDelta(0.01f);
    chain->Show(0);
    StepSeconds(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"reached 2", "reached 4", "reached 6", "final"}));
    EXPECT_EQ(ChildNames(path->transform()), (std::vector<std::string>{"Bounce_0", "Bounce_1", "Bounce_2"}));

    events.clear();
    // Starting at index 1 replays links 1 and 2 alone, so "reached 2" must not appear a second
    // time.
    chain->Show(1);
    EXPECT_TRUE(chain->bounces()[0]->HasReachedDestination()) << "link 0 stays drawn";
    StepSeconds(1.0f);
    EXPECT_EQ(events, (std::vector<std::string>{"reached 4", "reached 6", "final"}));

    // Shrinking drops the last link's object; growing again makes one new Bounce_2.
    chain->Targets.pop_back();
    chain->Init();
    // The shrunken chain is checked after a frame, the regrown one directly after Init.
    Step();
    EXPECT_EQ(ChildNames(path->transform()), (std::vector<std::string>{"Bounce_0", "Bounce_1"}));
    chain->Targets.emplace_back(marks[2]);
    chain->Init();
    EXPECT_EQ(ChildNames(path->transform()), (std::vector<std::string>{"Bounce_0", "Bounce_1", "Bounce_2"}));
}

class BeamPathTest : public BeamsTest {
protected:
    // A hero tower at the origin firing a chain (or lightning) beam; its template's Damage is of
    // the monsters' team, as the launcher's team arrives only after set-up.
    FireProjectile* Tower(const std::string& type, const std::string& fields = R"("TravelSpeed": 1)") {
        // The type and the fields are pasted into the JSON as they stand, so fields must be a
        // comma-separated run of members without outer braces.
        SceneObject* beam = MakeTemplate(R"({"objects": [{"id": 1, "name": "ChainTemplate", "components": [
            {"type": "Entity", "id": 2},
            {"type": "CircleCollider2D", "id": 3, "fields": {"isTrigger": true, "radius": 0.05}},
            {"type": "Damage", "id": 4, "fields": {"Amount": 2, "team": "Monster"}},
            {"type": "BeamPathRenderer", "id": 5},
            {"type": ")" + type + R"(", "id": 6, "fields": {)" +
                                         fields + "}}]}]}");
        beam->GetComponent<BeamPathRenderer>()->BounceTemplate = LinkTemplate();
        FireProjectile* tower = MakeLauncher(beam, {0, 0}, 0.0f, [](FireProjectile& f) {
            f.TravelSpeed = 50.0f;
            f.Damage = 2;
        });
        // The launcher gets a frame before a test fires it.
        Step();
        return tower;
    }

    std::vector<std::string> Chain(const BeamPathProjectile& beam) {
        std::vector<std::string> names;
        // A handle whose target has been destroyed tests false and shows as "-", so a stale entry
        // would be visible in the comparison.
        for (const Handle<Transform>& t : beam.targets()) names.push_back(t ? t->sceneObject().name() : "-");
        return names;
    }
};

// From A, B is 3 away, D 4.5 and C 6, so B comes next; from B, C is 3 away and D about 5.4, which
// gives A, B, C. Friend stands just 1 from A and must be passed over for its team. With B dead the
// nearest to A is D, and C, 7.5 from D, is not added.
TEST_F(BeamPathTest, TheChainTakesTheNearestUnchainedEnemiesAndRefillsAfterADeath) {
    Health* a = MakeHealth("A", Team::Monster, {3, 0}, 100);
    Health* b = MakeHealth("B", Team::Monster, {6, 0}, 100);
    MakeHealth("C", Team::Monster, {9, 0}, 100);
    MakeHealth("D", Team::Monster, {3, 4.5f}, 100);
    MakeHealth("Far", Team::Monster, {30, 0}, 100);
    MakeHealth("Friend", Team::Hero, {4, 0}, 100);
    FireProjectile* tower = Tower("BeamPathProjectile");
    tower->OverridedTargetTransform(&a->transform());
    tower->Fire();
    auto* beam = dynamic_cast<BeamPathProjectile*>(tower->Projectiles()[0].get());
    ASSERT_NE(beam, nullptr);
    EXPECT_EQ(Chain(*beam), (std::vector<std::string>{"A", "B", "C"}))
        << "chosen against the launcher's foes";

    b->Kill();
    EXPECT_EQ(Chain(*beam), (std::vector<std::string>{"A", "D"})) << "cut at B, refilled from A";
    beam->OnTargetDied(123456);  // a death the chain does not hold
    EXPECT_EQ(Chain(*beam), (std::vector<std::string>{"A", "D"}));

    // The raw beam pointer would dangle once the beam is destroyed; the handle turns false
    // instead.
    const Handle<BaseProjectile> held(beam);
    a->Kill();
    Step();
    EXPECT_FALSE(held) << "the first target's death ends the beam";
}

TEST_F(BeamPathTest, LightningHurtsWhatItHasReachedOnItsTickAndEndsAfterItsLastLink) {
    Health* a = MakeHealth("A", Team::Monster, {3, 0}, 100);
    Health* b = MakeHealth("B", Team::Monster, {6, 0}, 100);
    // One bounce means two targets: the first one and one more.
    FireProjectile* tower = Tower("LightningBeamProjectile", R"("TravelSpeed": 1, "BounceCount": 1)");
    tower->OverridedTargetTransform(&a->transform());
    SetFrameDelta(0.01f);
    tower->Fire();
    const Handle<BaseProjectile> beam = tower->Projectiles()[0];
    auto* lightning = dynamic_cast<LightningBeamProjectile*>(beam.get());
    ASSERT_NE(lightning, nullptr);
    StepSeconds(0.5f);
    EXPECT_EQ(lightning->reachedTargets().size(), 2u);
    EXPECT_EQ(a->CurrentHealth(), 98) << "a victim once until the trigger's victims are cleared";
    EXPECT_EQ(b->CurrentHealth(), 98);
    // This brings the time since firing to 1.8 s, too early for two seconds to have passed since
    // the last link, whenever it landed. The next half second reaches 2.3 s, so that link must
    // land within the first 0.3 s.
    StepSeconds(1.3f);
    EXPECT_TRUE(beam);
    StepSeconds(0.5f);
    EXPECT_FALSE(beam) << "two seconds after its last link";
}

TEST_F(BeamsTest, AnExtendedBeamRunsToTheFirstWallOrItsRange) {
    SceneObject* ray = MakeTemplate(R"({"objects": [{"id": 1, "name": "RayTemplate", "components": [
        {"type": "Entity", "id": 2}, {"type": "BeamProjectile", "id": 3, "fields": {"ExtendToMaxDistance": true,
        "Duration": 5}}]}]})");
    ray->GetComponent<BeamProjectile>()->BeamTemplate = LinkTemplate();
    Health* near = MakeHealth("Near", Team::Monster, {2, 0}, 100);
    Health* high = MakeHealth("High", Team::Monster, {0, 2}, 100);
    // The box is 1 high and centred on y = 6, so its lower face is at 5.5, where the upward beam
    // has to stop.
    Wall({0, 6}, {4, 1});
    FireProjectile* tower = MakeLauncher(ray, {0, 0}, 0.0f, [](FireProjectile& f) {
        f.TravelSpeed = 10.0f;
        f.MaxDistance = 5.0f;
    });
    Step();
    tower->OverridedTargetTransform(&near->transform());
    tower->Fire();
    // No frame runs between the two shots and the first beam lasts 5 s, so the newest projectile
    // is taken from the back.
    auto* free = dynamic_cast<BeamProjectile*>(tower->Projectiles().back().get());
    ASSERT_NE(free, nullptr);
    EXPECT_FALSE(free->hitsWall());
    // The end is the target's x of 2 plus the maximum distance of 5. Upwards the same sum would
    // also give 7, but the wall cuts that beam short.
    EXPECT_NEAR(free->beamRenderer()->ToPosition.x, 7.0f, 1e-3f);
    tower->OverridedTargetTransform(&high->transform());
    tower->Fire();
    auto* walled = dynamic_cast<BeamProjectile*>(tower->Projectiles().back().get());
    EXPECT_TRUE(walled->hitsWall());
    EXPECT_NEAR(walled->beamRenderer()->ToPosition.y, 5.5f, 0.1f);
}

}  // namespace
