#include <gtest/gtest.h>

#include <algorithm>

#include "PhysicsTestSupport.h"
#include "engine/physics/PhysicsMaterial2D.h"

using namespace engine;
using Log = std::vector<std::string>;

namespace {

// A kinematic mover crossing a static box, one fixed step per frame, in every role.
TEST_F(PhysicsTest, TriggerEnterStayAndExitArriveInOrderOnBothSides) {
    struct Case {
        const char* what;
        bool moverIsTrigger, wallIsTrigger;
        bool moverHasBody, wallHasBody;
        bool events;
    };
    const Case cases[] = {
        {"static trigger, kinematic solid mover", false, true, true, false, true},
        {"kinematic trigger mover, static solid", true, false, true, false, true},
        {"both triggers", true, true, true, false, true},
        {"two static colliders never report", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BoxCollider2D* wall = Box("wall", {0, 0});
        wall->SetIsTrigger(c.wallIsTrigger);
        if (c.wallHasBody) Body(wall, RigidbodyType2D::Static);
        BoxCollider2D* mover = Box("mover", {-3, 0}, {0.5f, 0.5f});
        mover->SetIsTrigger(c.moverIsTrigger);
        Rigidbody2D* body = c.moverHasBody ? Body(mover, RigidbodyType2D::Kinematic) : nullptr;

        std::vector<Log> perStep;
        for (float x : {-2.0f, -0.5f, 0.0f, 2.0f, 3.0f}) {
            if (body)
                body->MovePosition({x, 0});
            else
                mover->transform().SetPosition({x, 0});
            Step();
            perStep.push_back(Take());
        }
        if (c.events) {
            EXPECT_EQ(perStep[0], Log{});
            EXPECT_EQ(perStep[1], (Log{"trigger-enter wall mover", "trigger-enter mover wall"}));
            EXPECT_EQ(perStep[2], (Log{"trigger-stay wall mover", "trigger-stay mover wall"}));
            EXPECT_EQ(perStep[3], (Log{"trigger-exit wall mover", "trigger-exit mover wall"}));
            EXPECT_EQ(perStep[4], Log{});
        } else {
            for (const Log& l : perStep) EXPECT_EQ(l, Log{});
        }
        Object::DestroyImmediate(&wall->sceneObject());
        Object::DestroyImmediate(&mover->sceneObject());
    }
}

TEST_F(PhysicsTest, LayersTheMatrixForbidsNeverTouch) {
    struct Case {
        int moverLayer, wallLayer;
        bool ignore;
        bool trigger;
    };
    const Case cases[] = {
        {23, 24, false, true}, {23, 24, true, true}, {8, 14, false, false},
        {8, 14, true, false},  {5, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.moverLayer << " vs " << c.wallLayer << " ignore " << c.ignore
                                          << " trigger " << c.trigger);
        Physics2D::IgnoreLayerCollision(c.moverLayer, c.wallLayer, c.ignore);
        EXPECT_EQ(Physics2D::GetIgnoreLayerCollision(c.wallLayer, c.moverLayer), c.ignore);
        BoxCollider2D* wall = Box("wall", {0, 0}, {1, 1}, c.wallLayer);
        wall->SetIsTrigger(c.trigger);
        CircleCollider2D* ball = Circle("ball", {-2, 0}, 0.25f, c.moverLayer);
        Rigidbody2D* body = Body(ball);
        body->SetVelocity({10, 0});
        Step(25);
        bool touched = false;
        for (const std::string& line : Take()) touched |= line.find("enter") != std::string::npos;
        EXPECT_EQ(touched, !c.ignore);
        // Solid contacts that are allowed stop the ball; forbidden ones let it through.
        if (!c.trigger) {
            EXPECT_EQ(body->position().x > 0.0f, c.ignore);
        }
        Physics2D::IgnoreLayerCollision(c.moverLayer, c.wallLayer, false);
        Object::DestroyImmediate(&wall->sceneObject());
        Object::DestroyImmediate(&ball->sceneObject());
    }
}

TEST_F(PhysicsTest, ATriggerSwitchedOffAndOnEntersAgain) {
    BoxCollider2D* zone = Box("zone", {0, 0}, {4, 4});
    zone->SetIsTrigger(true);
    CircleCollider2D* hero = Circle("hero", {0, 0}, 0.3f);
    Body(hero, RigidbodyType2D::Kinematic);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone hero", "trigger-enter hero zone"}));

    // Switching off ends the overlap at once for both sides; switching on starts it afresh.
    zone->SetEnabled(false);
    EXPECT_EQ(Take(), (Log{"trigger-exit zone hero", "trigger-exit hero zone"}));
    Step();
    EXPECT_EQ(Take(), Log{});
    zone->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone hero", "trigger-enter hero zone"}));

    // Off and on between two steps still counts as a new overlap.
    zone->sceneObject().SetActive(false);
    zone->sceneObject().SetActive(true);
    Take();
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone hero", "trigger-enter hero zone"}));
}

// Colliders and bodies that come after others went take over what those left (their entries,
// kept for reuse) and start afresh: contacts, callbacks and queries are theirs alone.
TEST_F(PhysicsTest, CollidersThatComeAfterOthersWentStartAfresh) {
    BoxCollider2D* zone = Box("zone", {0, 0}, {4, 4});
    zone->SetIsTrigger(true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // A moving trigger and a standing solid, alternately the first to go.
        CircleCollider2D* slime = Circle("slime", {0, 0}, 0.5f, 3);
        slime->SetIsTrigger(true);
        Body(slime, RigidbodyType2D::Kinematic);
        BoxCollider2D* crate = Box("crate", {0.6f, 0}, {0.5f, 0.5f}, 4);
        Step();
        EXPECT_EQ(Take(), (Log{"trigger-enter zone slime", "trigger-enter slime zone",
                               "trigger-enter slime crate", "trigger-enter crate slime"}));
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << 3), slime);
        EXPECT_EQ(Physics2D::OverlapPoint({0.8f, 0}, 1 << 4), crate);
        Object::DestroyImmediate(round % 2 ? &crate->sceneObject() : &slime->sceneObject());
        Take();
        Object::DestroyImmediate(round % 2 ? &slime->sceneObject() : &crate->sceneObject());
        Take();
        Step();
        EXPECT_EQ(Take(), Log{});
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, (1 << 3) | (1 << 4)), nullptr);
    }
}

TEST_F(PhysicsTest, KinematicMovePositionArrivesWithinOneFixedStep) {
    struct Case {
        Vector2 from, to;
    };
    for (const Case& c : {Case{{0, 0}, {0.3f, -0.1f}}, Case{{5, 5}, {-40, 12}}, Case{{1, 1}, {1, 1}}}) {
        CircleCollider2D* mover = Circle("mover", c.from, 0.5f);
        Rigidbody2D* body = Body(mover, RigidbodyType2D::Kinematic);
        body->MovePosition(c.to);
        Step();
        EXPECT_NEAR(body->position().x, c.to.x, 1e-4f);
        EXPECT_NEAR(body->position().y, c.to.y, 1e-4f);
        EXPECT_NEAR(mover->transform().position().x, c.to.x, 1e-4f);
        EXPECT_NEAR(mover->transform().position().y, c.to.y, 1e-4f);
        // It does not keep going.
        Step();
        EXPECT_NEAR(body->position().x, c.to.x, 1e-4f);
        EXPECT_EQ(body->velocity(), Vector2::zero());
        Object::DestroyImmediate(&mover->sceneObject());
    }
}

// Bodies placed by their transforms: a body of triggers alone, which the physics world has nothing
// to do for, still meets what it is placed over, is found by queries, and moves by a velocity given
// later; solid ones placed into a resting body (one made solid after being a trigger too) wake it
// and push it aside.
TEST_F(PhysicsTest, BodiesPlacedByTheirTransformsMeetAndPushAsBefore) {
    BoxCollider2D* zone = Box("zone", {4, 0}, {1, 1});
    zone->SetIsTrigger(true);
    CircleCollider2D* ghost = Circle("ghost", {0, 0}, 0.3f);
    ghost->SetIsTrigger(true);
    Rigidbody2D* ghostBody = Body(ghost, RigidbodyType2D::Kinematic);
    Rigidbody2D* crate = Body(Box("crate", {0, 10}, {1, 1}));
    Rigidbody2D* pusher = Body(Box("pusher", {-5, 10}, {1, 1}), RigidbodyType2D::Kinematic);
    CircleCollider2D* wisp = Circle("wisp", {0, -10}, 0.3f);
    wisp->SetIsTrigger(true);
    Rigidbody2D* wispBody = Body(wisp);
    for (int i = 0; i < 60; ++i) Step();  // long enough for anything still to fall asleep
    Take();

    // A dynamic one placed and pushed in the same frame takes the push.
    wisp->transform().SetPosition({1, -10});
    wispBody->AddForce({0, 50});
    Step();
    EXPECT_GT(wispBody->velocity().y, 0.5f);

    const Log crossing{"trigger-enter zone ghost", "trigger-enter ghost zone", "trigger-stay zone ghost",
                       "trigger-stay ghost zone",  "trigger-exit zone ghost",  "trigger-exit ghost zone"};
    for (float x : {1.0f, 2.0f, 3.0f, 4.0f, 4.0f, 6.0f}) {
        ghost->transform().SetPosition({x, 0});
        Step();
    }
    EXPECT_EQ(Take(), crossing);
    ghostBody->SetVelocity({-50, 0});  // a unit a step: in at 4, out at 3
    for (int i = 0; i < 3; ++i) Step();
    EXPECT_NEAR(ghost->transform().position().x, 3.0f, 1e-3f);
    EXPECT_EQ(Take(), (Log{"trigger-enter zone ghost", "trigger-enter ghost zone", "trigger-exit zone ghost",
                           "trigger-exit ghost zone"}));

    // Queries find it where it stands, and no longer once it is not simulated.
    ghostBody->SetVelocity({0, 0});
    ghost->transform().SetPosition({-3, 3});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 3.2f}), ghost);
    EXPECT_EQ(Physics2D::Raycast({-6, 3}, {1, 0}).collider.get(), ghost);
    ghostBody->SetSimulated(false);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 3.2f}), nullptr);
    ghostBody->SetSimulated(true);
    EXPECT_EQ(Physics2D::OverlapPoint({-3, 3.2f}), ghost);

    // Solid bodies placed into a resting one push it aside: one made so, and one that was a trigger.
    pusher->transform().SetPosition({0.6f, 10});
    ghost->SetIsTrigger(false);
    ghost->transform().SetPosition({-20, 0});
    Step();
    Rigidbody2D* ball = Body(Circle("ball", {-20.5f, 0.1f}, 0.3f));
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_LT(crate->position().x, -0.3f);
    EXPECT_LT(ball->position().x, -20.55f);
    const Log contacts = Take();
    for (const char* line : {"collision-enter crate pusher", "collision-enter ball ghost"})
        EXPECT_NE(std::find(contacts.begin(), contacts.end(), line), contacts.end()) << line;
}

TEST_F(PhysicsTest, ABallHittingAWallReportsTheContactToBothAndBounces) {
    BoxCollider2D* wall = Box("wall", {2, 0}, {1, 4});
    CircleCollider2D* ball = Circle("ball", {0, 0}, 0.25f);
    Rigidbody2D* body = Body(ball);
    body->SetFreezeRotation(true);
    auto* rubber = new PhysicsMaterial2D();
    rubber->bounciness = 1.0f;
    rubber->friction = 0.0f;
    ball->SetSharedMaterial(rubber);
    body->SetVelocity({5, 0});

    Log all;
    for (int i = 0; i < 30; ++i) {
        Step();
        for (std::string& line : Take()) all.push_back(line);
    }
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0], "collision-enter wall ball");
    EXPECT_EQ(all[1], "collision-enter ball wall");
    EXPECT_NE(std::find(all.begin(), all.end(), "collision-exit ball wall"), all.end());

    auto* ballSide = ball->sceneObject().GetComponent<ContactRecorder>();
    ASSERT_EQ(ballSide->collisions.size(), 1u);
    const Collision2D& hit = ballSide->collisions[0];
    EXPECT_EQ(hit.collider, wall);
    EXPECT_EQ(hit.otherCollider, ball);
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(hit.otherRigidbody, body);
    ASSERT_GE(hit.contactCount(), 1);
    // From the wall towards the ball, and the wall coming at the ball.
    EXPECT_NEAR(hit.contacts[0].normal.x, -1.0f, 1e-3f);
    EXPECT_NEAR(hit.contacts[0].point.x, 1.5f, 0.02f);
    EXPECT_NEAR(hit.relativeVelocity.x, -5.0f, 0.1f);

    // A bounciness of 1 sends it back at the speed it came.
    EXPECT_NEAR(body->velocity().x, -5.0f, 0.1f);
    EXPECT_LT(ball->transform().position().x, 1.0f);
    Object::DestroyImmediate(rubber);
}

TEST_F(PhysicsTest, CallbacksMayDestroyOrDisableWhatTheyTouch) {
    // A pickup that destroys itself and switches the hero's collider off on contact.
    class Pickup : public Behaviour {
    public:
        void OnTriggerEnter2D(Collider2D& other) override {
            other.SetEnabled(false);
            Object::Destroy(&sceneObject());
        }
    };
    BoxCollider2D* second = Box("second", {0, 0});
    second->SetIsTrigger(true);
    CircleCollider2D* hero = Circle("hero", {0, 0}, 0.3f);
    Body(hero, RigidbodyType2D::Kinematic);
    Step();
    Take();
    BoxCollider2D* coin = Box("coin", {0, 0});
    coin->SetIsTrigger(true);
    coin->sceneObject().AddComponent<Pickup>();
    Handle<BoxCollider2D> coinHandle(coin);
    Step();
    EXPECT_FALSE(coinHandle);
    EXPECT_FALSE(hero->enabled());
    // The trigger the hero stood in heard it leave when its collider went off, and nothing is
    // reported for it after that.
    EXPECT_EQ(Take(), (Log{"trigger-stay second hero", "trigger-stay hero second", "trigger-enter hero coin",
                           "trigger-enter coin hero", "trigger-exit second hero", "trigger-exit hero second",
                           "trigger-exit hero coin", "trigger-exit coin hero"}));
    Step();
    EXPECT_EQ(Take(), Log{});
}

// Static triggers look for moving bodies among boxes sorted by their left edges: a body whose
// left edge lies far left of the trigger still reaches it, and only simulated bodies count.
TEST_F(PhysicsTest, StaticTriggersMeetMovingBodiesOfAnySize) {
    BoxCollider2D* zone = Box("zone", {10, 0});
    zone->SetIsTrigger(true);
    for (int i = 0; i < 6; ++i) Body(Circle("pebble" + std::to_string(i), {-30.0f + i, 5}, 0.2f));
    BoxCollider2D* platform = Box("platform", {-20, 0}, {30, 1}, 8);
    Rigidbody2D* platformBody = Body(platform, RigidbodyType2D::Kinematic);
    CircleCollider2D* ghost = Circle("ghost", {-10, 0}, 0.3f, 9);
    Physics2D::IgnoreLayerCollision(8, 9);  // the ghost passes through the platform
    Rigidbody2D* ghostBody = Body(ghost);
    ghostBody->SetSimulated(false);
    Step();
    EXPECT_EQ(Take(), Log{});

    platformBody->MovePosition({0, 0});  // now from x = -15 to 15
    ghost->transform().SetPosition({10, 0});
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone platform", "trigger-enter platform zone"}));

    ghostBody->SetSimulated(true);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-stay zone platform", "trigger-stay platform zone",
                           "trigger-enter zone ghost", "trigger-enter ghost zone"}));
}

// A moving trigger meets what moves, what stands as a trigger and what stands solid (walls), each
// found its own way; one whose layer touches no standing solid's layer still meets the rest.
TEST_F(PhysicsTest, MovingTriggersMeetWhatMovesAndWhatStands) {
    Box("wall", {0, 0}, {1, 1}, 14);
    Box("zone", {0, 0}, {1, 1}, 5)->SetIsTrigger(true);
    Body(Circle("pebble", {0, 0}, 0.2f, 6), RigidbodyType2D::Kinematic);
    for (auto [name, layer] : {std::pair{"dart", 9}, std::pair{"ghost", 12}}) {
        CircleCollider2D* shot = Circle(name, {0.3f, 0}, 0.3f, layer);
        shot->SetIsTrigger(true);
        Body(shot, RigidbodyType2D::Kinematic);
    }
    Physics2D::IgnoreLayerCollision(12, 14);  // the ghost passes through walls
    Step();
    std::vector<std::string> entered;
    for (const std::string& line : Take())
        if (line.starts_with("trigger-enter ")) entered.push_back(line.substr(14));
    std::sort(entered.begin(), entered.end());
    EXPECT_EQ(entered, (std::vector<std::string>{"dart ghost", "dart pebble", "dart wall", "dart zone",
                                                 "ghost dart", "ghost pebble", "ghost zone", "pebble dart",
                                                 "pebble ghost", "pebble zone", "wall dart", "zone dart",
                                                 "zone ghost", "zone pebble"}));
}

// Who hears a contact is decided at each callback from the objects' components as they are.
TEST_F(PhysicsTest, CallbacksReachComponentsAddedOrRemovedDuringAContact) {
    BoxCollider2D* zone = Box("zone", {0, 0});
    zone->SetIsTrigger(true);
    SceneObject* hero = Make("hero");
    Rigidbody2D* body = hero->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    SceneObject* feet = Make("feet", &hero->transform());
    feet->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    Step();
    EXPECT_EQ(Take(), Log{"trigger-enter zone feet"});  // no recorder on the hero yet

    auto* late = hero->AddComponent<ContactRecorder>();
    late->log = &log;
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-stay zone feet", "trigger-stay hero zone"}));

    Object::DestroyImmediate(zone->sceneObject().GetComponent<ContactRecorder>());
    late->SetEnabled(false);
    Step();
    EXPECT_EQ(Take(), Log{});
    late->SetEnabled(true);
    Step();
    EXPECT_EQ(Take(), Log{"trigger-stay hero zone"});
}

TEST_F(PhysicsTest, ImpulsesAndForcesMoveOnlyDynamicSimulatedBodies) {
    struct Case {
        RigidbodyType2D type;
        bool simulated;
        ForceMode2D mode;
        float expectedSpeed;
    };
    const Case cases[] = {
        {RigidbodyType2D::Dynamic, true, ForceMode2D::Impulse, 4.0f},  // impulse 8 on mass 2
        {RigidbodyType2D::Dynamic, true, ForceMode2D::Force, 0.08f},   // 8 N on 2 kg for 0.02 s
        {RigidbodyType2D::Kinematic, true, ForceMode2D::Impulse, 0.0f},
        {RigidbodyType2D::Dynamic, false, ForceMode2D::Impulse, 0.0f},
    };
    for (const Case& c : cases) {
        CircleCollider2D* disc = Circle("disc", {0, 0}, 0.5f);
        Rigidbody2D* body = Body(disc, c.type);
        body->SetMass(2.0f);
        body->SetSimulated(c.simulated);
        body->AddForce({8, 0}, c.mode);
        Step();
        EXPECT_NEAR(body->velocity().x, c.expectedSpeed, 1e-4f);
        // A body that is not simulated is not found either.
        EXPECT_EQ(Physics2D::OverlapPoint(disc->transform().position()) == disc, c.simulated);
        Object::DestroyImmediate(&disc->sceneObject());
    }
}

TEST_F(PhysicsTest, CollidersBelowABodyMoveWithIt) {
    SceneObject* hero = Make("hero");
    Rigidbody2D* body = hero->AddComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Kinematic);
    SceneObject* hitbox = Make("hitbox", &hero->transform());
    hitbox->transform().SetLocalPosition({1, 0, 0});
    auto* box = hitbox->AddComponent<BoxCollider2D>();
    box->SetSize({0.5f, 0.5f});
    EXPECT_EQ(box->attachedRigidbody(), body);

    body->MovePosition({10, 0});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({11, 0}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 0}), nullptr);

    // The child moved by game code on its own.
    hitbox->transform().SetLocalPosition({0, 2, 0});
    EXPECT_EQ(Physics2D::OverlapPoint({10, 2}), box);

    // Without the body the collider is static where it stands.
    body->SetEnabled(false);
    EXPECT_EQ(box->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({10, 2}), box);
}

TEST_F(PhysicsTest, CompositeReportsTheCollidersMergedIntoIt) {
    SceneObject* wall = Object("wall", {0, 0});
    wall->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    auto* composite = wall->AddComponent<CompositeCollider2D>();
    for (float x : {0.0f, 1.0f, 2.0f}) {
        SceneObject* piece = Make("piece", &wall->transform());
        piece->transform().SetLocalPosition({x, 0, 0});
        piece->AddComponent<BoxCollider2D>()->SetUsedByComposite(true);
    }
    SceneObject* loose = Make("loose", &wall->transform());
    loose->transform().SetLocalPosition({5, 0, 0});
    auto* alone = loose->AddComponent<BoxCollider2D>();

    std::vector<RaycastHit2D> hits = Physics2D::RaycastAll({-3, 0}, {1, 0});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, composite);
    EXPECT_NEAR(hits[0].distance, 2.5f, 1e-4f);
    EXPECT_EQ(hits[1].collider, alone);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), composite);

    // Its trigger flag is theirs.
    composite->SetIsTrigger(true);
    CircleCollider2D* ball = Circle("ball", {1, 0}, 0.2f);
    Body(ball, RigidbodyType2D::Kinematic);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter wall ball", "trigger-enter ball wall"}));
}

// Far-apart movers spread the grid static triggers look in over wide cells; every one is found,
// wherever it lies against the others.
TEST_F(PhysicsTest, StaticTriggersMeetMoversFarApart) {
    const Vector2 spots[] = {{-5000, -5000}, {0, 0}, {0.5f, 30000}, {90000, -2}};
    for (size_t i = 0; i < std::size(spots); ++i) {
        const std::string n = std::to_string(i);
        Box("zone" + n, spots[i], {2, 2})->SetIsTrigger(true);
        Body(Circle("mover" + n, spots[i] + Vector2(0.9f, 0.9f), 0.3f), RigidbodyType2D::Kinematic);
    }
    Step();
    std::vector<std::string> entered;
    for (const std::string& line : Take())
        if (line.starts_with("trigger-enter zone")) entered.push_back(line.substr(14));
    EXPECT_EQ(entered,
              (std::vector<std::string>{"zone0 mover0", "zone1 mover1", "zone2 mover2", "zone3 mover3"}));
}

// A behaviour that does not take a callback is called once at most; the behaviours beside it
// that take it, and those added later, still hear every one.
TEST_F(PhysicsTest, CallbacksAnObjectDoesNotTakeStillReachThoseThatDo) {
    struct Silent : Behaviour {};
    struct StayCounter : Behaviour {
        int stays = 0;
        void OnTriggerStay2D(Collider2D&) override { ++stays; }
    };
    SceneObject* zone = Make("zone");
    zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
    zone->AddComponent<Silent>();
    SceneObject* mover = Make("mover");
    mover->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    mover->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    auto* moverSilent = mover->AddComponent<Silent>();
    Step(3);  // enter, then stays no one takes
    EXPECT_FALSE(moverSilent->TakesContact(Behaviour::kTriggerStay));

    auto* counter = zone->AddComponent<StayCounter>();
    auto* other = mover->AddComponent<StayCounter>();
    Step(2);
    EXPECT_EQ(counter->stays, 2);
    EXPECT_EQ(other->stays, 2);
    EXPECT_TRUE(counter->TakesContact(Behaviour::kTriggerStay));
    Object::DestroyImmediate(counter);
    Step();
    EXPECT_EQ(other->stays, 3);
}

}  // namespace

// A contact goes to the behaviours that take it as they stand when it is sent, with or without a
// snapshot of several: a receiver switched off or destroyed by an earlier callback of the step
// hears nothing more, whether it is its object's only one or one of two.
TEST_F(PhysicsTest, AReceiverSwitchedOffOrDestroyedMidStepHearsNothingMore) {
    // Switches off, or destroys, the hero's recorders as it feels the hero stay.
    class Stopper : public Behaviour {
    public:
        bool destroy = false;
        void OnTriggerStay2D(Collider2D& other) override {
            for (ContactRecorder* r : other.sceneObject().GetComponents<ContactRecorder>()) {
                if (destroy)
                    Object::Destroy(r);
                else
                    r->SetEnabled(false);
            }
        }
    };
    for (const bool destroy : {false, true})
        for (const int recorders : {1, 2}) {
            SCOPED_TRACE(::testing::Message() << "destroy " << destroy << ", recorders " << recorders);
            const float y = (destroy ? 20.0f : 0.0f) + recorders * 5.0f;
            BoxCollider2D* first = Box("first", {0, y});
            first->SetIsTrigger(true);
            first->sceneObject().AddComponent<Stopper>()->destroy = destroy;
            CircleCollider2D* hero = Circle("hero", {0, y}, 0.3f);
            Body(hero, RigidbodyType2D::Kinematic);
            if (recorders == 2) hero->sceneObject().AddComponent<ContactRecorder>()->log = &log;
            BoxCollider2D* second = Box("second", {0, y});
            second->SetIsTrigger(true);
            Step();
            Take();
            Step();
            // The first zone's pair comes first (lower ids): once it has stayed, the hero's
            // recorders are off or gone, in that pair and in the second zone's.
            EXPECT_EQ(Take(), (Log{"trigger-stay first hero", "trigger-stay second hero"}));
            Object::DestroyImmediate(&first->sceneObject());
            Object::DestroyImmediate(&hero->sceneObject());
            Object::DestroyImmediate(&second->sceneObject());
            Take();
        }
}

// A body whose object goes inactive (a pooled shot put away) stays in the physics world, switched
// off with its colliders' shapes: it meets and is found by nothing, and coming back it starts
// afresh where its object now stands, without its shapes made again.
TEST_F(PhysicsTest, ABodyPutAwayWithItsObjectComesBackWithoutItsShapesMadeAgain) {
    BoxCollider2D* zone = Box("zone", {0, 0}, {4, 4});
    zone->SetIsTrigger(true);
    for (const bool bodyFirst : {false, true}) {
        SCOPED_TRACE(bodyFirst ? "rigidbody before its collider" : "collider before its rigidbody");
        SceneObject* shot = Object("shot", {0, 0});
        if (bodyFirst) shot->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        auto* circle = shot->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.25f);
        circle->SetIsTrigger(true);
        Rigidbody2D* body =
            bodyFirst ? shot->GetComponent<Rigidbody2D>() : Body(circle, RigidbodyType2D::Kinematic);
        Step();
        EXPECT_EQ(Take(), (Log{"trigger-enter zone shot", "trigger-enter shot zone"}));
        const uint64_t built = PhysicsScene2D::Current()->shapesBuilt();

        // The shot's own behaviours are off before its collider: only the zone hears.
        shot->SetActive(false);
        EXPECT_EQ(Take(), (Log{"trigger-exit zone shot"}));
        shot->transform().SetPosition({10, 0});
        body->MovePosition({11, 0});  // kept for when it comes back
        Step();
        EXPECT_EQ(Take(), Log{});
        EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), nullptr);
        EXPECT_EQ(circle->attachedRigidbody(), nullptr);
        EXPECT_EQ(circle->bounds().size(), Vector3::zero());

        shot->SetActive(true);
        EXPECT_EQ(circle->attachedRigidbody(), body);
        EXPECT_EQ(Physics2D::OverlapPoint({10, 0}), circle);
        Step();
        EXPECT_EQ(Take(), Log{});
        EXPECT_EQ(body->position(), Vector2(11, 0));
        body->MovePosition({0, 0});
        Step();
        EXPECT_EQ(Take(), (Log{"trigger-enter zone shot", "trigger-enter shot zone"}));
        EXPECT_EQ(PhysicsScene2D::Current()->shapesBuilt(), built);
        Object::DestroyImmediate(shot);
        Take();
    }
}

// What comes back without its body, or a body without one of its colliders, is as it would be had
// the body gone with its object: the collider left inactive meets nothing, one whose rigidbody was
// switched off meanwhile stands on its own.
TEST_F(PhysicsTest, WhatDoesNotComeBackWithAPutAwayBodyStaysOut) {
    BoxCollider2D* zone = Box("zone", {0, 0}, {4, 4});
    zone->SetIsTrigger(true);
    SceneObject* root = Object("root", {0, 0});
    auto* rootCircle = root->AddComponent<CircleCollider2D>();
    rootCircle->SetIsTrigger(true);
    Rigidbody2D* body = Body(rootCircle, RigidbodyType2D::Kinematic);
    SceneObject* part = Object("part", {0, 0});
    part->transform().SetParent(&root->transform());
    auto* partCircle = part->AddComponent<CircleCollider2D>();
    partCircle->SetIsTrigger(true);
    Step();
    Take();

    root->SetActive(false);
    part->SetActive(false);
    Take();
    root->SetActive(true);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone root", "trigger-enter root zone"}));
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 2u);  // the zone and the root
    part->SetActive(true);
    EXPECT_EQ(partCircle->attachedRigidbody(), body);
    Step();
    // The part's callbacks go to its body's object too.
    EXPECT_EQ(Take(), (Log{"trigger-stay zone root", "trigger-stay root zone", "trigger-enter zone part",
                           "trigger-enter part zone", "trigger-enter root zone"}));

    root->SetActive(false);
    Take();
    body->SetEnabled(false);
    root->SetActive(true);
    EXPECT_EQ(rootCircle->attachedRigidbody(), nullptr);
    EXPECT_EQ(partCircle->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 3u);
    body->SetEnabled(true);
    EXPECT_EQ(rootCircle->attachedRigidbody(), body);
    EXPECT_EQ(partCircle->attachedRigidbody(), body);
}

// Overlaps are kept from step to step for bodies that stay where they were; what changes an
// overlap without moving anything (a shape, a layer, the body's type) is seen the step it happens.
TEST_F(PhysicsTest, OverlapsChangeWithShapesLayersAndTypesOfBodiesThatStayPut) {
    BoxCollider2D* zone = Box("zone", {0, 0}, {2, 2});
    zone->SetIsTrigger(true);
    CircleCollider2D* slime = Circle("slime", {2, 0}, 0.5f);
    Rigidbody2D* body = Body(slime, RigidbodyType2D::Kinematic);
    Step();
    EXPECT_EQ(Take(), Log{});
    slime->SetRadius(1.2f);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone slime", "trigger-enter slime zone"}));
    for (int i = 0; i < 3; ++i) {
        Step();
        EXPECT_EQ(Take(), (Log{"trigger-stay zone slime", "trigger-stay slime zone"}));
    }
    Physics2D::IgnoreLayerCollision(0, 5);
    slime->sceneObject().SetLayer(5);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-exit zone slime", "trigger-exit slime zone"}));
    slime->sceneObject().SetLayer(0);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone slime", "trigger-enter slime zone"}));
    // A standing trigger meets only what moves.
    body->SetBodyType(RigidbodyType2D::Static);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-exit zone slime", "trigger-exit slime zone"}));
    body->SetBodyType(RigidbodyType2D::Kinematic);
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone slime", "trigger-enter slime zone"}));
    // Ended and started again between two steps, in the same place, it meets what it met.
    body->SetSimulated(false);
    body->SetSimulated(true);
    EXPECT_EQ(Take(), (Log{"trigger-exit zone slime", "trigger-exit slime zone"}));
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone slime", "trigger-enter slime zone"}));
    slime->sceneObject().SetActive(false);
    slime->sceneObject().SetActive(true);
    Take();
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-enter zone slime", "trigger-enter slime zone"}));
    zone->SetSize({0.5f, 0.5f});
    Step();
    EXPECT_EQ(Take(), (Log{"trigger-exit zone slime", "trigger-exit slime zone"}));
}
