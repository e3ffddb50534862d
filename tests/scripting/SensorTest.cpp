/*
 * Checks who a sensor's settings accept, without physics or a running sensor. One scene holds a
 * hero, a slime and a stone inside a group; a table of settings, one row for each case, is then
 * asked about all three objects and about null.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineTest.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/MachineManager.h"
#include "scripting/Sensor.h"
#include "shared/Entity.h"

using namespace engine;
using namespace Gravik;

namespace {

// Says no to everyone, so a row using it shows whether the requirement can overrule a matching
// target.
class Refuses : public IInteractorRequirement {
public:
    bool IsRequirementMet(SceneObject*) override { return false; }
};

class SensorTest : public EngineTest {};

// Who sets a sensor off, by the kind of target its settings name: the hero by its tag, a slime by
// its entity, its tag or its layer, and a stone by the group it lies in.
TEST_F(SensorTest, EachKindOfTargetAcceptsOnlyWhatItNames) {
    Make("Machine Manager")->AddComponent<PuzzleMachine::MachineManager>();
    SceneObject* hero = Make("Hero");
    hero->SetTag("Player");
    SceneObject* slime = Make("Slime");
    slime->SetTag("Monster");
    slime->SetLayer(13);
    auto* entity = slime->AddComponent<Gravik::Entity>();
    SceneObject* group = Make("Group");
    SceneObject* stone = Make("Stone", &group->transform());

    // The three flags are the expected answers for the hero, the slime and the stone.
    struct Case {
        const char* name;
        Sensor2DSettings settings;
        bool hero, slime, stone;
    };
    // Starts from default settings and applies one change, so a row shows just what differs from
    // the defaults.
    const auto with = [](auto change) {
        Sensor2DSettings s;
        change(s);
        return s;
    };
    const Case cases[] = {
        {"player", with([](Sensor2DSettings& s) { s.Target = SensorTarget::Player; }), true, false, false},
        {"entity", with([&](Sensor2DSettings& s) {
             s.Target = SensorTarget::Entity;
             s.TargetEntities = {Handle<Gravik::Entity>(entity)};
         }),
         false, true, false},
        {"scene object", with([&](Sensor2DSettings& s) {
             s.Target = SensorTarget::SceneObject;
             // The empty handle comes first: it must neither match nor end the search. The stone
             // is not listed itself and is accepted through its parent, the group.
             s.TargetSceneObjects = {Handle<SceneObject>(), Handle<SceneObject>(group)};
         }),
         false, false, true},
        {"tag", with([](Sensor2DSettings& s) {
             s.Target = SensorTarget::Tag;
             s.TargetTags = {"Crate", "Monster"};
         }),
         false, true, false},
        {"layer", with([](Sensor2DSettings& s) {
             s.Target = SensorTarget::Layer;
             // The mask has one bit for each layer, so bit 13 stands for the slime's layer 13. The
             // next row leaves the mask at its default, which accepts nobody.
             s.TargetLayers = 1 << 13;
         }),
         false, true, false},
        {"empty layer mask", with([](Sensor2DSettings& s) { s.Target = SensorTarget::Layer; }), false, false,
         false},
        {"refused first", with([](Sensor2DSettings& s) {
             s.Target = SensorTarget::Player;
             // The hero passes this same target in the first row, so the false here comes from the
             // requirement alone.
             s.Requirement = std::make_shared<Refuses>();
         }),
         false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.settings.IsValidInteractor(hero), c.hero) << c.name;
        EXPECT_EQ(c.settings.IsValidInteractor(slime), c.slime) << c.name;
        EXPECT_EQ(c.settings.IsValidInteractor(stone), c.stone) << c.name;
        // A null interactor is refused whatever the target kind.
        EXPECT_FALSE(c.settings.IsValidInteractor(nullptr)) << c.name;
    }
}

}  // namespace
