/*
 * Checks that a world's state hash depends on what the state is and not on ids, addresses or table
 * order. Build makes the same small tree each time, with references between its parts, and the
 * tests compare the hash before and after a change. The last test reads the text dump of the same
 * state, where references appear as paths, and has DiffStateDumps name what differs between two
 * dumps. The hash also takes in the clock, the shared random generator and added sources, so each
 * has to be put back before two worlds can match.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "SceneTest.h"
#include "engine/base/Random.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/StateWriter.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/StateDiff.h"
#include "engine/scene/StateHash.h"

using namespace engine;

namespace {

// A record kind held through a polymorphic slot, as scene components hold actions.
class Effect {
public:
    virtual ~Effect() = default;
    virtual void Apply() = 0;
};

class Aim : public Effect {
public:
    void Apply() override {}
    Handle<SceneObject> at;
    float shimmer = 0.0f;  // what drawing alone decides
};

class Part : public Behaviour {
public:
    int health = 3;
    std::string label;
    Handle<SceneObject> target;
    Handle<Behaviour> partner;
    // Its iteration order is unspecified and can depend on the order of insertion, so the hash may
    // not simply follow it.
    std::unordered_map<int, int> tallies;
    std::shared_ptr<Effect> effect;
    float glow = 0.0f;  // what drawing alone decides
    int scratch = 0;    // not serialized
};

// State outside the world that reaches the hash through the source added in SetUp. It is a global
// so that the source's lambda needs no capture and doesn't depend on the fixture.
int recordCount = 0;

}  // namespace

GRAVIK_REFLECT_INTERFACE(Effect, "Test.Effect");

GRAVIK_REFLECT(Aim, "Test.Aim") {
    type.Interface<Effect>().Field("at", &Aim::at).Field("shimmer", &Aim::shimmer).NotHashed("shimmer");
}

// The two exclusions differ: glow is still serialized but left out of the hash, while scratch is
// left out of serialization and so must not show in the hash either.
GRAVIK_REFLECT(Part, "Test.Part") {
    type.Base<Behaviour>()
        .Field("health", &Part::health)
        .Field("label", &Part::label)
        .Field("target", &Part::target)
        .Field("partner", &Part::partner)
        .Field("tallies", &Part::tallies)
        .Field("effect", &Part::effect)
        .Field("glow", &Part::glow)
        .Field("scratch", &Part::scratch)
        .NotHashed("glow")
        .NotSerialized("scratch");
}

class StateHashTest : public SceneTest {
protected:
    // Tests also call this themselves after EndWorld to get a second world, so it must put back
    // everything it touches, recordCount included.
    void SetUp() override {
        SceneTest::SetUp();
        StateHash::AddSource("Test.Record", [](StateWriter& out) { out.Int(recordCount); });
        recordCount = 0;
    }

    // Root with children A and B, each with a Part; A's refers to B and to B's Part. The tallies
    // go in either order, so the table's own order differs.
    void Build(bool reversed = false) {
        // The generator's state is part of the hash, so each build has to start it from the same
        // seed.
        Random::InitState(1);
        SceneObject* root = Make("Root");
        a = Make("A", &root->transform());
        b = Make("B", &root->transform());
        partA = a->AddComponent<Part>();
        partB = b->AddComponent<Part>();
        partA->target = b;
        partA->partner = partB;
        auto aim = std::make_shared<Aim>();
        aim->at = b;
        partA->effect = aim;
        for (int i = 0; i < 64; ++i) {
            // Reversed, the first key is 63 and the last is 0. The value depends on the key alone
            // (63 gives 441), so both orders end with the same contents.
            const int key = reversed ? 63 - i : i;
            partA->tallies[key] = key * 7;
        }
        a->transform().SetLocalPosition({1, 2, 0});
    }

    uint64_t Hash() { return StateHash::Compute(world()); }
    // Valid only while effect holds an Aim, as it does after Build; it must not be called once the
    // slot is emptied.
    Aim& Aimed() { return static_cast<Aim&>(*partA->effect); }
    std::string Scene() { return world().activeScene().name(); }

    // These point into the current world and dangle after EndWorld until Build sets them again.
    SceneObject* a = nullptr;
    SceneObject* b = nullptr;
    Part* partA = nullptr;
    Part* partB = nullptr;
};

TEST_F(StateHashTest, TheSameStateHashesAlikeWhateverTheIdsAddressesAndTableOrder) {
    Build();
    const uint64_t first = Hash();
    EXPECT_EQ(Hash(), first) << "hashing changes nothing";

    // A second world whose objects get other ids and other addresses.
    EndWorld();
    SetUp();
    // The extra objects use up ids and memory, so those built next get different ones. The Step
    // then lets the destruction finish, so that no junk is left to be hashed.
    for (int i = 0; i < 100; ++i) Object::Destroy(Make("Junk"));
    Step();
    // That Step moved the clock, which the hash includes, so frame and times go back to zero to
    // match the first world.
    world().clock().frameCount = 0;
    world().clock().time = world().clock().unscaledTime = world().clock().fixedTime = 0;
    Build(/*reversed=*/true);
    EXPECT_EQ(Hash(), first);
}

TEST_F(StateHashTest, EveryPartOfTheStateShowsAndWhatDrawingDecidesDoesNot) {
    struct Case {
        const char* what;
        std::function<void()> change;
        bool shows;
    };
    // Each case makes one change and says whether the hash must notice. The table entry, for
    // example, goes from 21 to 0, while the three cases at the end must leave the hash as it was.
    const Case cases[] = {
        {"position",
         [this] {
             a->transform().SetLocalPosition({1, 2.001f, 0});
         },
         true},
        {"rotation",
         [this] {
             a->transform().SetLocalEulerAngles({0, 0, 5});
         },
         true},
        {"scale",
         [this] {
             b->transform().SetLocalScale({2, 1, 1});
         },
         true},
        {"active flag", [this] { b->SetActive(false); }, true},
        {"name", [this] { a->SetName("A2"); }, true},
        {"tag", [this] { a->SetTag("Player"); }, true},
        {"layer", [this] { a->SetLayer(5); }, true},
        {"sibling order", [this] { b->transform().SetAsFirstSibling(); }, true},
        {"a field", [this] { partB->health = 4; }, true},
        {"a text field", [this] { partB->label = "x"; }, true},
        {"a table entry", [this] { partA->tallies[3] = 0; }, true},
        {"a reference's target", [this] { partA->target = a; }, true},
        {"a component reference", [this] { partA->partner = partA; }, true},
        {"a reference inside a held record", [this] { Aimed().at = a; }, true},
        {"an emptied record slot", [this] { partA->effect.reset(); }, true},
        {"enabled", [this] { partB->SetEnabled(false); }, true},
        {"a new object", [this] { Make("C"); }, true},
        {"the shared generator", [] { Random::value(); }, true},
        {"a frame", [this] { Step(); }, true},
        {"a source", [] { recordCount = 1; }, true},
        {"a field left out of the hash", [this] { partA->glow = 1; }, false},
        {"a field that is not serialized", [this] { partA->scratch = 1; }, false},
        {"a field left out inside a held record", [this] { Aimed().shimmer = 1; }, false},
    };
    for (const auto& c : cases) {
        // Each case starts from a new world, so one change can't hide or cause the effect of
        // another.
        EndWorld();
        SetUp();
        Build();
        const uint64_t before = Hash();
        c.change();
        EXPECT_EQ(Hash() != before, c.shows) << c.what;
    }
}

TEST_F(StateHashTest, TheDumpNamesPlacesAndTheDiffNamesTheObjectAndField) {
    Build();
    const std::string dump = StateHash::Dump(world());
    // A place is the scene's name followed by object names, each with its index among its
    // siblings: A is A[0] and B is B[1] under Root[0].
    const std::string root = Scene() + "/Root[0]";
    EXPECT_NE(dump.find("\"path\": \"" + root + "/A[0]\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("\"target\": \"" + root + "/B[1]\""), std::string::npos);
    // The numbering differs by context: B's Part is #1 in a reference, but components[0] in the
    // component list that the diff quotes.
    EXPECT_NE(dump.find("\"partner\": \"" + root + "/B[1]#1:Test.Part\""), std::string::npos);
    EXPECT_NE(dump.find("\"$type\": \"Test.Aim\""), std::string::npos);
    EXPECT_NE(dump.find("\"at\": \"" + root + "/B[1]\""), std::string::npos)
        << "a held record's reference by place";
    EXPECT_NE(dump.find("\"Test.Record\": 0"), std::string::npos);
    EXPECT_EQ(dump.find("glow"), std::string::npos);
    EXPECT_EQ(dump.find("shimmer"), std::string::npos);
    EXPECT_TRUE(DiffStateDumps(dump, dump).Same());

    // Two changes of different kinds, a field that goes from 3 to 4 and a second root object,
    // which should give exactly two entries.
    partB->health = 4;
    Make("C");
    const StateDiff diff = DiffStateDumps(dump, StateHash::Dump(world()), "run1", "run2");
    ASSERT_EQ(diff.differences.size(), 2u) << diff.differences[0];
    EXPECT_EQ(diff.differences[0],
              "object '" + root + "/B[1]': components[0] (Test.Part).fields.health: 3 != 4");
    EXPECT_EQ(diff.differences[1], "object '" + Scene() + "/C[1]': only in run2");

    // This text is valid JSON but has no state in it, so the result is an error that names the
    // input by its label.
    EXPECT_EQ(DiffStateDumps(dump, "{\"frame\": 1}", "run1", "run2").error, "run2 is not a state dump");
}
