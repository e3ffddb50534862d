// One 2D physics step of a busy level: 1,000 dynamic and kinematic bodies and 200 triggers on the
// game's layers, through the engine (sync, step, write-back, trigger and collision callbacks)
// beside a bare Box2D world holding the same bodies, stepped alternately in the same run.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "Smoke.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsScene2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;
constexpr int kDynamic = 800;
constexpr int kKinematic = 200;
constexpr int kTriggers = 200;
constexpr float kHalf = 40.0f;  // the arena is 80 x 80 units, walled
// Game layers: entities, projectiles, walls, hero and entity triggers.
constexpr int kEntityLayer = 8, kProjectileLayer = 11, kWallLayer = 14, kHeroTrigger = 23,
              kEntityTrigger = 24;

struct BodySpec {
    Vector2 position, velocity;
    bool kinematic;
    int layer;
};
struct TriggerSpec {
    Vector2 position, size;
    int layer;
};

struct Level {
    std::vector<BodySpec> bodies;
    std::vector<TriggerSpec> triggers;
    // The ballistic scene: no walls, and the bare sensors without Box2D's polygon skin.
    bool walls = true;
    float sensorSkin = b2_polygonRadius;
};

Level MakeLevel() {
    // A fixed sequence so both worlds hold the same level.
    uint32_t state = 12345u;
    auto next = [&]() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    };
    auto in = [&](float lo, float hi) { return lo + (hi - lo) * next(); };
    Level level;
    for (int i = 0; i < kDynamic + kKinematic; ++i) {
        bool kinematic = i >= kDynamic;
        level.bodies.push_back({{in(-kHalf + 2, kHalf - 2), in(-kHalf + 2, kHalf - 2)},
                                {in(-3, 3), in(-3, 3)},
                                kinematic,
                                i % 5 == 0 ? kProjectileLayer : kEntityLayer});
    }
    for (int i = 0; i < kTriggers; ++i)
        level.triggers.push_back({{in(-kHalf + 3, kHalf - 3), in(-kHalf + 3, kHalf - 3)},
                                  {in(1, 4), in(1, 4)},
                                  i % 2 ? kHeroTrigger : kEntityTrigger});
    return level;
}

// Projectiles pass through each other; triggers look at entities only.
bool Collide(int a, int b) {
    if (a == kProjectileLayer && b == kProjectileLayer) return false;
    bool aTrigger = a == kHeroTrigger || a == kEntityTrigger;
    bool bTrigger = b == kHeroTrigger || b == kEntityTrigger;
    if (aTrigger && bTrigger) return false;
    return true;
}

// Kinematic bodies circle: their velocity turns a little each step.
Vector2 Turned(Vector2 v) {
    const float c = std::cos(0.05f), s = std::sin(0.05f);
    return {c * v.x - s * v.y, s * v.x + c * v.y};
}

class TriggerCounter : public Behaviour {
public:
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
    int64_t enters = 0, exits = 0;
};

struct Engine {
    World world;
    std::vector<Rigidbody2D*> kinematic;
    std::vector<Vector2> kinematicVelocity;
    std::vector<TriggerCounter*> counters;

    explicit Engine(const Level& level) {
        for (int a = 0; a < 32; ++a) {
            int32_t mask = 0;
            for (int b = 0; b < 32; ++b)
                if (Collide(a, b)) mask |= static_cast<int32_t>(1u << b);
            Physics2D::SetLayerCollisionMask(a, mask);
        }
        for (Vector2 wall : {Vector2(0, kHalf), Vector2(0, -kHalf), Vector2(kHalf, 0), Vector2(-kHalf, 0)}) {
            if (!level.walls) break;
            SceneObject* o = SceneObject::Create("Wall");
            o->SetLayer(kWallLayer);
            o->transform().SetPosition(wall);
            o->AddComponent<BoxCollider2D>()->SetSize(wall.x == 0 ? Vector2(2 * kHalf, 1)
                                                                  : Vector2(1, 2 * kHalf));
        }
        for (const BodySpec& spec : level.bodies) {
            SceneObject* o = SceneObject::Create(spec.kinematic ? "Mover" : "Monster");
            o->SetLayer(spec.layer);
            o->transform().SetPosition(spec.position);
            o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
            auto* body = o->AddComponent<Rigidbody2D>();
            body->SetFreezeRotation(true);
            body->SetBodyType(spec.kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
            body->SetVelocity(spec.velocity);
            if (spec.kinematic) {
                kinematic.push_back(body);
                kinematicVelocity.push_back(spec.velocity);
            }
        }
        for (const TriggerSpec& spec : level.triggers) {
            SceneObject* o = SceneObject::Create("Zone");
            o->SetLayer(spec.layer);
            o->transform().SetPosition(spec.position);
            auto* box = o->AddComponent<BoxCollider2D>();
            box->SetSize(spec.size);
            box->SetIsTrigger(true);
            counters.push_back(o->AddComponent<TriggerCounter>());
        }
        world.Step(kStep);  // Start and the first step
    }
    ~Engine() {
        for (int a = 0; a < 32; ++a) Physics2D::SetLayerCollisionMask(a, ~0);
    }

    void Step() {
        for (size_t i = 0; i < kinematic.size(); ++i) {
            kinematicVelocity[i] = Turned(kinematicVelocity[i]);
            kinematic[i]->SetVelocity(kinematicVelocity[i]);
        }
        PhysicsScene2D::Current()->Step(kStep);
    }
};

struct Bare : b2ContactListener {
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<b2Body*> kinematic;
    std::vector<b2Vec2> kinematicVelocity;
    // Every contact begun, and those of a sensor: what the engine reports as trigger enters.
    int64_t begins = 0, ends = 0, sensorBegins = 0;

    static b2Filter FilterFor(int layer) {
        b2Filter f;
        f.categoryBits = static_cast<uint16_t>(1u << (layer % 16));
        f.maskBits = 0;
        for (int other : {kEntityLayer, kProjectileLayer, kWallLayer, kHeroTrigger, kEntityTrigger})
            if (Collide(layer, other)) f.maskBits |= static_cast<uint16_t>(1u << (other % 16));
        return f;
    }

    explicit Bare(const Level& level) {
        world.SetContactListener(this);
        for (Vector2 wall : {Vector2(0, kHalf), Vector2(0, -kHalf), Vector2(kHalf, 0), Vector2(-kHalf, 0)}) {
            if (!level.walls) break;
            b2BodyDef def;
            def.position = {wall.x, wall.y};
            b2PolygonShape box;
            box.SetAsBox(wall.x == 0 ? kHalf : 0.5f, wall.x == 0 ? 0.5f : kHalf);
            b2FixtureDef fd;
            fd.shape = &box;
            fd.filter = FilterFor(kWallLayer);
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        for (const BodySpec& spec : level.bodies) {
            b2BodyDef def;
            def.type = spec.kinematic ? b2_kinematicBody : b2_dynamicBody;
            def.position = {spec.position.x, spec.position.y};
            def.linearVelocity = {spec.velocity.x, spec.velocity.y};
            def.fixedRotation = true;
            b2Body* body = world.CreateBody(&def);
            b2CircleShape circle;
            circle.m_radius = 0.3f;
            b2FixtureDef fd;
            fd.shape = &circle;
            fd.density = 1.0f;
            fd.filter = FilterFor(spec.layer);
            body->CreateFixture(&fd);
            if (spec.kinematic) {
                kinematic.push_back(body);
                kinematicVelocity.push_back(def.linearVelocity);
            }
        }
        for (const TriggerSpec& spec : level.triggers) {
            b2BodyDef def;
            def.position = {spec.position.x, spec.position.y};
            b2PolygonShape box;
            box.SetAsBox(spec.size.x * 0.5f, spec.size.y * 0.5f);
            box.m_radius = level.sensorSkin;
            b2FixtureDef fd;
            fd.shape = &box;
            fd.isSensor = true;
            fd.filter = FilterFor(spec.layer);
            world.CreateBody(&def)->CreateFixture(&fd);
        }
        world.Step(kStep, 8, 3);
    }

    void BeginContact(b2Contact* c) override {
        ++begins;
        if (c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) ++sensorBegins;
    }
    void EndContact(b2Contact*) override { ++ends; }

    void Step() {
        for (size_t i = 0; i < kinematic.size(); ++i) {
            Vector2 v = Turned({kinematicVelocity[i].x, kinematicVelocity[i].y});
            kinematicVelocity[i] = {v.x, v.y};
            kinematic[i]->SetLinearVelocity(kinematicVelocity[i]);
        }
        world.Step(kStep, 8, 3);
    }
};

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    size_t i = static_cast<size_t>(std::min<double>(values.size() - 1, std::ceil(p * values.size()) - 1));
    return values[i];
}

double Mean(const std::vector<double>& values) {
    double sum = 0.0;
    for (double v : values) sum += v;
    return values.empty() ? 0.0 : sum / static_cast<double>(values.size());
}

template <typename F>
double TimeMs(F&& f) {
    auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Both worlds step once per iteration, in turn; the counters give each one's mean and p99 step
// in milliseconds and the engine's mean as a multiple of the bare one's.
//
// Trigger enters against sensor begins: the engine reports a trigger entered by any body that
// moves, kinematic ones too (as the game needs: a kinematic projectile entering a zone), which
// Box2D, whose contacts need a dynamic body, never begins; the engine finds those pairs with
// queries of its own. Scenes (range(0)): 1 the busy level, 0 the same without the kinematic
// bodies, 2 the ballistic one. Without kinematic bodies the two count the same pairs, but the
// worlds' bodies drift apart after their first collisions (the engine's fixtures have a friction
// of 0.4 and a restitution threshold of 0.1, bare Box2D's defaults are 0.2 and 1), and Box2D's sensor boxes
// carry a polygon skin of 0.01 that the engine's exact test does not; in the ballistic scene neither applies
// and the counts must agree, up to the enters of one step (Box2D begins a contact in the step after the one
// that made it).
void BM_PhysicsStepBesideBareBox2D(benchmark::State& state) {
    Level level = MakeLevel();
    const int scene = static_cast<int>(state.range(0));
    if (scene != 1) std::erase_if(level.bodies, [](const BodySpec& b) { return b.kinematic; });
    if (scene == 2) {
        // Bodies that never touch anything solid move alike in both worlds, so both must report
        // the same trigger pairs: projectiles pass through each other, and no walls.
        for (BodySpec& b : level.bodies) b.layer = kProjectileLayer;
        level.walls = false;
        level.sensorSkin = 0.0f;
    }
    Bare bare(level);
    Engine engine(level);
    std::vector<double> bareMs, engineMs;
    for (auto _ : state) {
        bareMs.push_back(TimeMs([&] { bare.Step(); }));
        engineMs.push_back(TimeMs([&] { engine.Step(); }));
    }
    int64_t enters = 0;
    for (const TriggerCounter* c : engine.counters) enters += c->enters;
    if (enters == 0 || bare.sensorBegins == 0)
        state.SkipWithError("no contacts: the scene does not exercise triggers");
    state.counters["bare_mean_ms"] = Mean(bareMs);
    state.counters["bare_p99_ms"] = Percentile(bareMs, 0.99);
    state.counters["engine_mean_ms"] = Mean(engineMs);
    state.counters["engine_p99_ms"] = Percentile(engineMs, 0.99);
    state.counters["ratio"] = Mean(engineMs) / Mean(bareMs);
    state.counters["trigger_enters"] = static_cast<double>(enters);
    state.counters["bare_sensor_begins"] = static_cast<double>(bare.sensorBegins);
}
BENCHMARK(BM_PhysicsStepBesideBareBox2D)
    ->Arg(1)
    ->Arg(0)
    ->Arg(2)
    ->ArgName("scene")
    ->Iterations(BenchSmoke() ? 20 : 1500)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
