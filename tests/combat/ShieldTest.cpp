/*
 * Checks a guard's shield of four parts: which part is up, for how long, and what it stops. Guard
 * builds the shield and fills attack, through which a test raises the Attacked event as the
 * guard's own attack would; Shot places projectiles on the shield. A part can also be shown
 * directly with Show. Blocking and the two second limit need frames to pass, while the choice of a
 * part is checked right after the event.
 */
#include <gtest/gtest.h>

#include <string>

#include "CombatFixture.h"
#include "combat/Attack.h"
#include "combat/Shield.h"
#include "core/scene/Layer.h"
#include "engine/base/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "towers/Projectile.h"

using namespace engine;
using namespace Gravik;

namespace {

class ShieldTest : public CombatTest {
protected:
    // A guard with a shield of `parts` parts, each a sprite and a 1 x 1 trigger at the guard.
    Shield* Guard(int parts) {
        // Inactive until the parts are in place and wired, so that the shield starts with all of
        // them present.
        SceneObject* guard = Inactive("Guard", {0, 0}, "Monster");
        guard->AddComponent<Entity>();
        attack = guard->AddComponent<Attack>();
        guard->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* shield = guard->AddComponent<Shield>();
        const char* names[] = {"Left", "Right", "Up", "Down"};
        for (int i = 0; i < parts; ++i) {
            SceneObject* part = Make(names[i], &guard->transform());
            // Only the fourth part, Down, starts active; with three parts none does.
            part->SetActive(i == 3);
            auto* sprite = part->AddComponent<SpriteRenderer>();
            auto* box = part->AddComponent<BoxCollider2D>();
            box->SetIsTrigger(true);
            box->SetSize({1, 1});
            auto* p = part->AddComponent<ShieldPart>();
            p->Sprite = sprite;
            p->Trigger = box;
        }
        guard->SetActive(true);
        Step();
        return shield;
    }

    // A hero's projectile resting at the point, carrying the attack flags.
    Handle<BaseProjectile> Shot(Vector2 at, AttackTypes flags) {
        // Inactive while it is put together, so the flags and the distance are set before the
        // projectile starts.
        SceneObject* o = Inactive("Shot", at);
        o->AddComponent<Entity>();
        o->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        o->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
        Damage* d = o->AddComponent<Damage>();
        d->AttackTypes = flags;
        auto* p = o->AddComponent<Projectile>();
        p->MaxDistance = 100.0f;
        o->SetActive(true);
        return Handle<BaseProjectile>(p);
    }

    Attack* attack = nullptr;
};

TEST_F(ShieldTest, TheShieldStartsOnItsDownPartHiddenAndPartsSitOnTheShieldLayer) {
    Shield* shield = Guard(4);
    ASSERT_EQ(shield->shieldParts().size(), 4u);
    ShieldPart* down = shield->shieldPart();
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->sceneObject().name(), "Down");
    EXPECT_TRUE(down->sceneObject().activeSelf());
    EXPECT_TRUE(down->Hidden());
    EXPECT_FALSE(down->Sprite->enabled());
    EXPECT_EQ(down->sceneObject().layer(), static_cast<int>(Layer::Shield));
}

TEST_F(ShieldTest, AShieldWithFewerThanFourPartsIsLoggedAndLeftDown) {
    // Set up before Guard, since the warning comes while the shield starts.
    LogCapture log;
    Shield* shield = Guard(3);
    EXPECT_TRUE(log.Contains(LogType::Warning, "a shield needs 4 parts"));
    EXPECT_EQ(shield->shieldPart(), nullptr);
}

TEST_F(ShieldTest, AShownPartBlocksArrowsForTwoSecondsAndNothingElse) {
    ShieldPart* down = Guard(4)->shieldPart();
    down->Show();
    EXPECT_FALSE(down->Hidden());
    const Handle<BaseProjectile> arrow = Shot({0, 0}, AttackTypes::Arrow);
    // At 0.2 it is still inside the 1 x 1 trigger, which reaches 0.5 to each side, so it survives
    // by its kind and not by missing the shield.
    const Handle<BaseProjectile> chakram = Shot({0.2f, 0}, AttackTypes::Chakram);
    Step(3);
    EXPECT_FALSE(arrow->enabled()) << "the arrow is knocked away";
    EXPECT_TRUE(chakram->enabled()) << "only the combat rules answer a chakram";

    StepSeconds(2.1f);
    EXPECT_TRUE(down->Hidden());
    // The same spot and flags as the first arrow; only the hidden part differs.
    const Handle<BaseProjectile> late = Shot({0, 0}, AttackTypes::Arrow);
    Step(3);
    EXPECT_TRUE(late->enabled());
}

// The attack's choice of a target raises the part facing it, the only one whose object is active,
// and keeps it shown while the choices go on; with nothing chosen the shield stays as it is.
TEST_F(ShieldTest, TheAttacksChoiceRaisesThePartFacingItsTarget) {
    Shield* shield = Guard(4);
    // Names each active part, with + if shown and - if hidden. A second active part would add its
    // name, as in "Right+Down-", and fail the comparison.
    const auto activeParts = [shield] {
        std::string names;
        for (const Handle<ShieldPart>& p : shield->shieldParts())
            if (p->sceneObject().activeSelf()) names += p->sceneObject().name() + (p->Hidden() ? "-" : "+");
        return names;
    };
    // A zero direction means no target was chosen: the Down part stays active but is not shown.
    attack->Attacked.Invoke({0, 0});
    EXPECT_EQ(activeParts(), "Down-");
    const struct {
        Vector2 direction;
        const char* parts;
    } cases[] = {
        {{1, 0}, "Right+"}, {{0, 1}, "Up+"}, {{-1, 0}, "Left+"}, {{0, -1}, "Down+"}, {{0, 0}, "Down+"}};
    // The cases run in order on one shield, and the last relies on the one before: a zero
    // direction leaves Down shown.
    for (const auto& c : cases) {
        attack->Attacked.Invoke(c.direction);
        EXPECT_EQ(activeParts(), c.parts) << c.direction.x << ", " << c.direction.y;
    }
    // Raised again within its two seconds, it stays up; two seconds after the last, it drops.
    StepSeconds(1.5f);
    // Restarts the two seconds: at the next check 3.0 s have passed since the loop but 1.5 s since
    // this call, and 0.6 s more make 2.1 s, past the limit.
    attack->Attacked.Invoke({0, -1});
    StepSeconds(1.5f);
    EXPECT_EQ(activeParts(), "Down+");
    StepSeconds(0.6f);
    EXPECT_EQ(activeParts(), "Down-");
}

}  // namespace
