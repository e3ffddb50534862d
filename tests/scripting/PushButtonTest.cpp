/*
 * Drives a push button through physics triggers and key input together. A hero with a body is
 * placed outside and then inside the button's trigger circle, the E key is tapped in both places,
 * and an event on the button's interaction slot counts the pushes and keeps who made them.
 */
#include <gtest/gtest.h>

#include <memory>

#include "InputAppFixture.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "scripting/MachineActions.h"
#include "scripting/PushButton2D.h"

using namespace engine;
using namespace Gravik;

namespace {

class PushButtonTest : public InputAppTest {
protected:
    SceneObject* Circle(const char* name, Vector2 at, float radius, bool body, const char* tag = "Untagged") {
        SceneObject* o = Make(name);
        o->SetTag(tag);
        o->transform().SetPosition({at.x, at.y, 0});
        // Kinematic, so gravity does not move the object from where the test puts it.
        if (body) o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* circle = o->AddComponent<CircleCollider2D>();
        circle->SetIsTrigger(true);
        circle->SetRadius(radius);
        return o;
    }
    // Press and release each get a frame of their own, so the next tap is a new press.
    void Tap() {
        Key(KeyCode::E, true);
        Step();
        Key(KeyCode::E, false);
        Step();
    }
};

// Interact pushes the button only while the hero stands in its trigger; pushed, it runs its
// interaction with the hero, and once used (mode Once) it stays pushed.
TEST_F(PushButtonTest, InteractPushesOnlyWithTheHeroInsideAndOncePushedItStays) {
    auto* button = Circle("Button", {0, 0}, 1.0f, false)->AddComponent<PushButton2D>();
    auto pushed = std::make_shared<MachineInteractionEvent>();
    int pushes = 0;
    SceneObject* by = nullptr;
    pushed->ActionInvoked.Add([&](SceneObject* interactor) {
        ++pushes;
        by = interactor;
    });
    button->OnPush = pushed;
    SceneObject* hero = Circle("Hero", {4, 0}, 0.4f, true, "Player");
    Step(3);
    Tap();
    EXPECT_EQ(pushes, 0) << "the hero is outside";
    // The radii add up to 1.4: at x = 4 the circles are apart, at 0.5 they overlap. The steps
    // after the move let physics report the contact.
    hero->transform().SetPosition({0.5f, 0, 0});
    Step(3);
    ASSERT_TRUE(button->heroInside());
    Tap();
    EXPECT_EQ(pushes, 1);
    EXPECT_EQ(by, hero);
    EXPECT_TRUE(button->IsPushed());
    // The wait shows that the refusal lasts, and is not just a push still under way.
    StepSeconds(2);
    Tap();
    EXPECT_EQ(pushes, 1) << "a button used once stays used";
}

}  // namespace
