/*
 * Exercises two components that place copies of template objects: one places a list of templates
 * on creation or after a delay, the other drops a copy whenever its object has moved far enough.
 * The placer tests follow one order: build the component on an inactive holder, set its fields,
 * then activate the holder so the creation step sees them. Results are read back from the
 * hierarchy as names of children or scene roots, so a missing, extra or misordered copy shows up
 * in one comparison. The fixture remembers only the latest holder, and activation acts on that
 * one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "core/objects/SceneObjects.h"
#include "core/scene/InstantiateOnAwake.h"
#include "core/scene/InstantiateOverDistance.h"
#include "engine/base/Log.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

using namespace engine;
using namespace Gravik;

namespace {

// Keeps sibling order, so comparing the result checks the order of placement as well as the names.
// An object without children gives an empty list.
std::vector<std::string> ChildNames(const Transform& t) {
    std::vector<std::string> names;
    for (int i = 0; i < t.childCount(); ++i) names.push_back(t.GetChild(i)->sceneObject().name());
    return names;
}

std::vector<std::string> RootNames(const Scene& scene) {
    std::vector<std::string> names;
    for (SceneObject* root : scene.GetRootObjects()) names.push_back(root->name());
    return names;
}

class InstantiateOnAwakeTest : public EngineTest {
protected:
    // The component is added to an inactive holder so its fields are set before its creation
    // step, which runs on activation.
    InstantiateOnAwake* Placer(std::vector<SceneObject*> templates) {
        // Each call overwrites holder, so Create must run before the next Placer call. Earlier
        // holders stay in the scene and still count as roots named "Placer".
        holder = Make("Placer");
        holder->SetActive(false);
        auto* placer = holder->AddComponent<InstantiateOnAwake>();
        for (SceneObject* t : templates) placer->Templates.push_back(t);
        return placer;
    }
    // The name is spliced into the JSON text unescaped, so it must hold no quote or backslash. The
    // position (1, 2, 0) matches none of the positions the placement cases expect, so a copy that
    // merely kept its template's position would fail.
    SceneObject* Template(const std::string& name) {
        return MakeTemplate(R"({"objects":[{"name":")" + name + R"(","transform":{"position":[1,2,0]}}]})");
    }
    void Create() { holder->SetActive(true); }

    SceneObject* holder = nullptr;
};

TEST_F(InstantiateOnAwakeTest, CopiesAreNamedWithoutTemplateAndPlaced) {
    SceneObject* parent = Make("Parent");
    parent->transform().SetPosition({10, 0, 0});
    SceneObject* marker = Make("Marker");
    marker->transform().SetPosition({-3, -4, 0});
    SceneObject* ui = Make("HudTemplate");
    ui->AddComponent<RectTransform>();

    struct Case {
        const char* what;
        bool useParent, useMarker, local;
        Vector3 position;
        SceneObject* templ;
        std::string name;
        Vector3 world;
    };
    // The parent stands at x = 10, so (5, 6, 0) taken as local ends at world (15, 6, 0), while
    // taken as world it stays (5, 6, 0). In the last case the marker's place wins over Position
    // even though PositionIsLocal is set. "TemplateBoxTemplate" becomes "Box", so the word is
    // removed from the front as well as the end.
    const Case cases[] = {
        {"defaults: the world origin",
         false,
         false,
         false,
         {0, 0, 0},
         Template("TowerTemplate"),
         "Tower",
         {0, 0, 0}},
        {"world position under a parent",
         true,
         false,
         false,
         {5, 6, 0},
         Template("TemplateBoxTemplate"),
         "Box",
         {5, 6, 0}},
        {"local position under a parent", true, false, true, {5, 6, 0}, Template("Box"), "Box", {15, 6, 0}},
        {"at the position transform", true, true, true, {5, 6, 0}, Template("Box"), "Box", {-3, -4, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* placer = Placer({c.templ});
        placer->Position = c.position;
        placer->PositionIsLocal = c.local;
        if (c.useParent) placer->Parent = &parent->transform();
        if (c.useMarker) placer->PositionTransform = &marker->transform();
        Create();
        // A new copy goes last among its siblings. Without a parent it is the last root, because
        // the holder was made before it was activated.
        Transform* copy = c.useParent ? parent->transform().GetChild(parent->transform().childCount() - 1)
                                      : &SceneManager::GetActiveScene().GetRootObjects().back()->transform();
        EXPECT_EQ(copy->sceneObject().name(), c.name);
        EXPECT_EQ(copy->position(), c.world);
        EXPECT_FALSE(copy->sceneObject().IsTemplate());
    }

    auto* placer = Placer({ui});
    placer->Parent = &parent->transform();
    placer->Position = {7, 8, 9};
    Create();
    // Find returns a plain Transform, so the cast also proves that the copy kept its
    // RectTransform. For such a copy Position sets the anchored position and z, here 9, has no
    // part in the check.
    auto* hud = dynamic_cast<RectTransform*>(parent->transform().Find("Hud"));
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->anchoredPosition(), Vector2(7, 8));
}

// A hero placed in a level is found under "Hero" before any character's first frame asks for it.
TEST_F(InstantiateOnAwakeTest, APlacedCopyIsFoundUnderItsOwnNameBeforeAnyFirstFrame) {
    Placer({MakeTemplate(
        R"({"objects":[{"name":"PlacedHeroTemplate","components":[{"type":"CacheObject","fields":{"Mode":"Name"}}]}]})")});
    // No frame is stepped between creation and the lookup, so the copy has to register itself
    // during Create. It also has to be renamed by then, since the lookup uses the name without
    // "Template".
    Create();
    const Handle<SceneObject> found = SceneObjects::Get("PlacedHero");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name(), "PlacedHero");
}

TEST_F(InstantiateOnAwakeTest, PersistentSkipsNamesAlreadyThere) {
    SceneObject* managers = Make("Managers");
    SceneObject::DontDestroyOnLoad(managers);
    auto* placer = Placer({Template("ManagersTemplate"), Template("AudioTemplate")});
    placer->Persistent = true;
    Create();
    // "ManagersTemplate" would become "Managers", which already exists as a persistent root, so
    // only "Audio" is placed. It lands in the active scene: Persistent does not move the copy
    // itself.
    EXPECT_EQ(RootNames(world().persistentScene()), std::vector<std::string>{"Managers"});
    EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), (std::vector<std::string>{"Placer", "Audio"}));

    SceneObject* parent = Make("Parent");
    Make("Gate", &parent->transform());
    // With a parent set, only that parent's children are compared. "Gate" is among them and is
    // skipped, while "Managers" exists only as a persistent root and is therefore placed.
    auto* underParent = Placer({Template("GateTemplate"), Template("Managers")});
    underParent->Persistent = true;
    underParent->Parent = &parent->transform();
    Create();
    EXPECT_EQ(ChildNames(parent->transform()), (std::vector<std::string>{"Gate", "Managers"}));

    // Without Persistent nothing is skipped.
    auto* again = Placer({Template("GateTemplate")});
    again->Parent = &parent->transform();
    Create();
    EXPECT_EQ(ChildNames(parent->transform()), (std::vector<std::string>{"Gate", "Managers", "Gate"}));
}

TEST_F(InstantiateOnAwakeTest, DelayCountsGameTimeAndWaitsWhilePaused) {
    SceneObject* parent = Make("Parent");
    auto* placer = Placer({Template("CrateTemplate")});
    placer->Parent = &parent->transform();
    // The delay of 2 is approached in steps: 1.5 s, then 5 s at time scale 0 that add nothing,
    // then 0.4 s for 1.9 in total, still too early. The last 0.2 s brings it to 2.1 and the crate
    // appears.
    placer->Delay = 2.0f;
    Create();
    EXPECT_EQ(parent->transform().childCount(), 0);
    StepSeconds(1.5f);
    EXPECT_EQ(parent->transform().childCount(), 0);
    Time::SetTimeScale(0.0f);
    StepSeconds(5.0f);
    EXPECT_EQ(parent->transform().childCount(), 0);
    Time::SetTimeScale(1.0f);
    StepSeconds(0.4f);
    EXPECT_EQ(parent->transform().childCount(), 0);
    StepSeconds(0.2f);
    EXPECT_EQ(ChildNames(parent->transform()), std::vector<std::string>{"Crate"});
}

TEST_F(InstantiateOnAwakeTest, ASwitchedOffComponentPlacesNothing) {
    auto* placer = Placer({Template("CrateTemplate")});
    // Only the component is switched off; its holder still becomes active. The step after Create
    // shows that the first frame does not place the copy late either.
    placer->SetEnabled(false);
    Create();
    Step();
    EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), std::vector<std::string>{"Placer"});
}

// Each copy of an object that lists itself (or an object above it) holds a placer listing that
// copy, so it used to place copies without end.
TEST_F(InstantiateOnAwakeTest, ATemplateHoldingThePlacerItselfIsSkippedWithOneLine) {
    struct Case {
        const char* what;
        const char* file;
        std::vector<std::string> roots;
    };
    // The ids are resolved inside each JSON text, so {"$ref":1} makes Templates point back at the
    // template's own root. In the last case "CrateTemplate" is a child of that root but does not
    // contain the placer, so it may still be placed.
    const Case cases[] = {
        {"the template's root holds a placer listing the root",
         R"({"objects":[{"id":1,"name":"LoopTemplate","components":[
             {"type":"InstantiateOnAwake","fields":{"Templates":[{"$ref":1}]}}]}]})",
         {"Loop"}},
        {"a child holds a placer listing the root",
         R"({"objects":[{"id":1,"name":"LoopTemplate","children":[{"name":"Inner","components":[
             {"type":"InstantiateOnAwake","fields":{"Templates":[{"$ref":1}]}}]}]}]})",
         {"Loop"}},
        {"the placer also lists another template, which is placed",
         R"({"objects":[{"id":1,"name":"LoopTemplate","children":[{"id":2,"name":"CrateTemplate"}],"components":[
             {"type":"InstantiateOnAwake","fields":{"Templates":[{"$ref":1},{"$ref":2}]}}]}]})",
         {"Loop", "Crate"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* original = MakeTemplate(c.file);
        ASSERT_NE(original, nullptr);
        // Capturing starts before Instantiate so that an error logged while the copy is being
        // created is counted too.
        LogCapture log;
        SceneObject* copy = engine::Instantiate(*original);
        ASSERT_NE(copy, nullptr);
        // This copy comes straight from the engine call rather than from a placer, so the test
        // gives it the name the expected list uses.
        copy->SetName("Loop");
        Step();
        EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), c.roots);
        EXPECT_EQ(log.Count(LogType::Error), 1u);
        EXPECT_TRUE(log.Contains(LogType::Error, "holds this component itself; it was skipped"));
        // The roots are destroyed at once because no frame runs before the next case compares the
        // scene's full root list.
        for (SceneObject* root : SceneManager::GetActiveScene().GetRootObjects())
            Object::DestroyImmediate(root);
    }

    // A placer listing its own object in a scene.
    auto* placer = Placer({});
    // The holder exists only after Placer returns, so it cannot be passed in the template list and
    // is added here, still before activation.
    placer->Templates.push_back(holder);
    LogCapture log;
    Create();
    Step();
    EXPECT_EQ(RootNames(SceneManager::GetActiveScene()), std::vector<std::string>{"Placer"});
    EXPECT_EQ(log.Count(LogType::Error), 1u);
}

// The test makes no "Loot" object itself; after creation one must be found under "Level". The
// placer also stores that container in its own Parent field, which was left unset.
TEST_F(InstantiateOnAwakeTest, ParentToContainerUsesTheLevelsContainer) {
    SceneObject* level = Make("Level");
    auto* placer = Placer({Template("TurretTemplate")});
    placer->ParentToContainer = true;
    placer->Container = ContainerType::Loot;
    Create();
    Transform* loot = level->transform().Find("Loot");
    ASSERT_NE(loot, nullptr);
    EXPECT_EQ(ChildNames(*loot), std::vector<std::string>{"Turret"});
    EXPECT_EQ(placer->Parent.get(), loot);
}

TEST_F(EngineTest, InstantiateOverDistanceDropsACopyEverySpacing) {
    SceneObject* level = Make("Level");
    SceneObject* trailTemplate = MakeTemplate(R"({"objects":[{"name":"Footprint"}]})");
    SceneObject* walker = Make("Walker");
    walker->SetActive(false);
    auto* trail = walker->AddComponent<InstantiateOverDistance>();
    trail->Spacing = 1.0f;
    trail->Template = trailTemplate;
    walker->SetActive(true);

    // The "Particles" container may not exist before the first drop, so a missing one counts as
    // zero copies.
    auto copies = [&] {
        Transform* particles = level->transform().Find("Particles");
        return particles ? particles->childCount() : 0;
    };
    std::vector<int> placedOn;
    // The walker advances 0.4 a frame, so frame 3 is at 0.8, short of the spacing, and frame 4 at
    // 1.2 drops a copy. Distance is then measured from that drop: 2.4 and 3.6 follow at frames 7
    // and 10. Carrying the extra 0.2 over would already drop one at 2.0, in frame 6.
    for (int frame = 1; frame <= 10; ++frame) {
        walker->transform().SetPosition({(frame - 1) * 0.4f, 0, 0});
        int before = copies();
        Step();
        if (copies() > before) placedOn.push_back(frame);
    }
    EXPECT_EQ(placedOn, (std::vector<int>{1, 4, 7, 10}));
    Transform* particles = level->transform().Find("Particles");
    // Child 0 is the copy from the first frame at x = 0, so child 1 is the one dropped in frame 4.
    EXPECT_NEAR(particles->GetChild(1)->position().x, 1.2f, 1e-5f);
    EXPECT_EQ(trail->mostRecentPosition, particles->GetChild(3)->position());
}

}  // namespace
