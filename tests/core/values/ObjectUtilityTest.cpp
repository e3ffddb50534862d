/*
 * Checks when groups of scene objects really disappear: at the end of the frame, after a delay, or
 * at once. Handles are taken before destruction because they turn false when their object is
 * freed, which a raw pointer cannot show. The frame steps from the fixture drive the deferred
 * cases.
 */
#include <gtest/gtest.h>

#include <vector>

#include "EngineTest.h"
#include "core/values/ObjectUtility.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

using namespace engine;
using namespace Gravik;

class ObjectUtilityTest : public EngineTest {};

TEST_F(ObjectUtilityTest, DestroyManyWaitsForTheEndOfTheFrameOrTheDelay) {
    // The null entry must be skipped.
    std::vector<SceneObject*> now{Make("a"), Make("b"), nullptr};
    std::vector<Handle<SceneObject>> later{Make("c"), Make("d")};
    Handle<SceneObject> a = now[0], b = now[1];

    ObjectUtility::DestroyMany(now);
    // Dereferencing now[0] is still valid here: it is only marked, and is not freed until Step.
    ObjectUtility::DestroyMany(*now[0], later, 0.5f);  // the extension form
    EXPECT_TRUE(a);                                    // still there until the frame ends
    EXPECT_TRUE(a->IsDestroyed());
    Step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(later[0]);
    // Passes the 0.5 second delay.
    StepSeconds(0.6f);
    EXPECT_FALSE(later[0]);
    EXPECT_FALSE(later[1]);
}

TEST_F(ObjectUtilityTest, DestroyManyImmediateSurvivesChildrenAndRepeats) {
    SceneObject* parent = Make("parent");
    SceneObject* child = Make("child", &parent->transform());
    SceneObject* other = Make("other");
    Handle<SceneObject> childHandle = child, otherHandle = other;
    // The child comes after its parent, and the parent twice: both were freed by then.
    std::vector<SceneObject*> objects{parent, child, parent, other};
    ObjectUtility::DestroyManyImmediate(objects);
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(otherHandle);
    EXPECT_EQ(SceneObject::Find("parent"), nullptr);
}
