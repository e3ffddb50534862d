/*
 * Builds small physics scenes for tests and gathers what their objects are told into one list of
 * strings. Object makes a named object, places it, sets its layer and attaches a recorder that
 * points at the fixture's log; Box and Circle add a collider to such an object, and Body later
 * adds a rigidbody to the object that holds a given collider. A test then steps the engine and
 * calls Take to read and empty the log before its next check.
 */
#pragma once
#include <string>
#include <vector>

#include "EngineTest.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

// Writes every trigger and collision callback its object receives as "<kind> <own> <other>".
class ContactRecorder : public engine::Behaviour {
public:
    // Not owned. While it is null the callbacks write no strings, but collision-enter still stores
    // its Collision2D.
    std::vector<std::string>* log = nullptr;
    std::vector<engine::Collision2D> collisions;

    void OnTriggerEnter2D(engine::Collider2D& other) override { Write("trigger-enter", other); }
    void OnTriggerStay2D(engine::Collider2D& other) override { Write("trigger-stay", other); }
    void OnTriggerExit2D(engine::Collider2D& other) override { Write("trigger-exit", other); }
    void OnCollisionEnter2D(engine::Collision2D& c) override {
        // Stored by value, so a test can look at the contact after the callback has returned.
        collisions.push_back(c);
        Write("collision-enter", *c.collider);
    }
    void OnCollisionStay2D(engine::Collision2D& c) override { Write("collision-stay", *c.collider); }
    void OnCollisionExit2D(engine::Collision2D& c) override { Write("collision-exit", *c.collider); }

private:
    void Write(const char* kind, engine::Collider2D& other) {
        if (log) log->push_back(std::string(kind) + " " + name() + " " + other.name());
    }
};

// One frame is one fixed step; the layer collision matrix is restored after each test.
class PhysicsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetFrameDelta(0.02f);
        // One mask for each of the 32 layers, matching the 32 bits of an int32_t.
        for (int layer = 0; layer < 32; ++layer)
            savedMatrix_[layer] = engine::Physics2D::GetLayerCollisionMask(layer);
    }
    void TearDown() override {
        EngineTest::TearDown();
        for (int layer = 0; layer < 32; ++layer)
            engine::Physics2D::SetLayerCollisionMask(layer, savedMatrix_[layer]);
    }

    engine::SceneObject* Object(const std::string& name, engine::Vector2 at, int layer = 0) {
        engine::SceneObject* o = Make(name);
        o->transform().SetPosition(at);
        o->SetLayer(layer);
        auto* recorder = o->AddComponent<ContactRecorder>();
        recorder->log = &log;
        return o;
    }
    engine::BoxCollider2D* Box(const std::string& name, engine::Vector2 at, engine::Vector2 size = {1, 1},
                               int layer = 0) {
        auto* box = Object(name, at, layer)->AddComponent<engine::BoxCollider2D>();
        box->SetSize(size);
        return box;
    }
    engine::CircleCollider2D* Circle(const std::string& name, engine::Vector2 at, float radius,
                                     int layer = 0) {
        auto* circle = Object(name, at, layer)->AddComponent<engine::CircleCollider2D>();
        circle->SetRadius(radius);
        return circle;
    }
    // The collider has to exist first, since the body goes onto that collider's own object.
    static engine::Rigidbody2D* Body(engine::Collider2D* collider,
                                     engine::RigidbodyType2D type = engine::RigidbodyType2D::Dynamic) {
        auto* body = collider->sceneObject().AddComponent<engine::Rigidbody2D>();
        body->SetBodyType(type);
        return body;
    }
    std::vector<std::string> Take() {
        // A moved-from vector has no guaranteed contents, so the clear makes it surely empty. The
        // recorders point at the member itself, whose address stays the same, and go on writing
        // into it.
        std::vector<std::string> out = std::move(log);
        log.clear();
        return out;
    }

    std::vector<std::string> log;

private:
    int32_t savedMatrix_[32] = {};
};
