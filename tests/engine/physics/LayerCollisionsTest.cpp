/*
 * Checks how a JSON file in the content folder decides which of the 32 layers may touch. The tests
 * write the file through a ContentFolder, load it with LoadLayerCollisions, then read the outcome
 * from the layer matrix or from the trigger events of a stepped scene. Layer names used in the
 * JSON have to be set before the load, which SetUp does. A failed load must leave every pair
 * touching.
 */
#include <gtest/gtest.h>

#include <string>

#include "ContentFolder.h"
#include "PhysicsTestSupport.h"
#include "engine/base/Log.h"
#include "engine/scene/Layers.h"

using namespace engine;

namespace {

class LayerCollisionsTest : public PhysicsTest {
protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        LayerMask::SetLayerName(8, "Attack");
        LayerMask::SetLayerName(13, "Target");
        LayerMask::SetLayerName(14, "Wall");
    }
    static bool Touch(int a, int b) { return !Physics2D::GetIgnoreLayerCollision(a, b); }
    // A row of ~0 has all 32 bits set, so a single ignored pair clears a bit and makes this false.
    static bool AllTouch() {
        for (int a = 0; a < 32; ++a)
            if (Physics2D::GetLayerCollisionMask(a) != ~0) return false;
        return true;
    }
};

TEST_F(LayerCollisionsTest, ALayerWithAnEntryTouchesWhatItNamesAndWhatNamesIt) {
    ContentFolder content;
    content.Write("LayerCollisions.json", R"({"collisions": {"Attack": ["Target", 3], "Target": []}})");
    EXPECT_TRUE(Physics2D::LoadLayerCollisions());
    EXPECT_TRUE(Touch(8, 13));
    EXPECT_TRUE(Touch(13, 8));
    EXPECT_TRUE(Touch(8, 3));
    EXPECT_FALSE(Touch(8, 0));
    // An entry is exact: "Attack" doesn't list itself, so two colliders on layer 8 pass each
    // other.
    EXPECT_FALSE(Touch(8, 8));
    EXPECT_FALSE(Touch(13, 14));  // named by no one, and naming nothing
    EXPECT_TRUE(Touch(0, 14));    // neither has an entry
}

TEST_F(LayerCollisionsTest, AMissingFileLeavesEveryPairTouching) {
    ContentFolder content;
    // Ignoring a pair first shows that the load resets the matrix; without it the final check
    // would hold even if nothing happened.
    Physics2D::IgnoreLayerCollision(1, 2);
    EXPECT_TRUE(Physics2D::LoadLayerCollisions());
    EXPECT_TRUE(AllTouch());
}

TEST_F(LayerCollisionsTest, AMalformedFileNamesItselfAndTheEntryAndEveryPairTouches) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"collisions": {"Attack": ["Target", "Nowhere"]}})",
         "collisions[Attack][1]: no layer \"Nowhere\""},
        {R"({"collisions": {"Attack": ["Target", 32]}})", "collisions[Attack][1]: no layer 32"},
        {R"({"collisions": {"Attack": "Target"}})", "collisions[Attack]: expected a list, found a text"},
        {R"({"collisions": {"Moat": []}})", "collisions[Moat]: no layer of that name"},
        {R"({"layers": []})", "collisions: missing"},
        {R"({"collisions": )", ""},
    };
    for (const Case& c : cases) {
        ContentFolder content;
        content.Write("LayerCollisions.json", c.text);
        LogCapture log;
        EXPECT_FALSE(Physics2D::LoadLayerCollisions()) << c.text;
        ASSERT_EQ(log.Count(LogType::Error), 1u) << c.text;
        const std::string line = log.Messages(LogType::Error)[0];
        // With a start position of 0, rfind can match at the front alone, so this is a prefix
        // test.
        EXPECT_EQ(line.rfind("LayerCollisions.json: ", 0), 0u) << line;
        // The truncated JSON has an empty message, which matches any line; for it just the prefix
        // and the ending are checked.
        EXPECT_NE(line.find(c.message), std::string::npos) << line;
        EXPECT_TRUE(line.ends_with("; every layer touches every other")) << line;
        EXPECT_TRUE(AllTouch()) << c.text;
    }
}

TEST_F(LayerCollisionsTest, TriggersOfLayersThatDoNotTouchMeetNoMore) {
    ContentFolder content;
    content.Write("LayerCollisions.json", R"({"collisions": {"Attack": ["Target"]}})");
    Physics2D::LoadLayerCollisions();
    // The ring reaches x = 2 and both bodies span 0.7 to 1.3, so only their layers can tell them
    // apart.
    Circle("Ring", {0, 0}, 2.0f, 8)->SetIsTrigger(true);
    for (auto [name, layer] : {std::pair{"Monster", 13}, std::pair{"Ghost", 0}}) {
        auto* body = Circle(name, {1, 0}, 0.3f, layer);
        body->sceneObject().AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    }
    Step(2);
    EXPECT_EQ(log, (std::vector<std::string>{"trigger-enter Ring Monster", "trigger-enter Monster Ring",
                                             "trigger-stay Ring Monster", "trigger-stay Monster Ring"}));
}

}  // namespace
