#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/reflect/ReflectFriend.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Handle.h"

namespace engine {

GRAVIK_ENUM(ParticleSystemStopBehavior, int32_t, (StopEmittingAndClear, 0), (StopEmitting, 1));
// Cone: within `angle` degrees of the object's up axis; Circle: any direction in the plane.
GRAVIK_ENUM(ParticleSystemShapeType, int32_t, (Cone, 4), (Circle, 10));
GRAVIK_ENUM(ParticleSystemSimulationSpace, int32_t, (Local, 0), (World, 1));

// Emits, moves and draws particles: quads of `sprite` (plain squares without one) that start with
// the main module's values and live for startLifetime seconds. It sorts as one renderer. Time is
// the game's (scaled) time unless useUnscaledTime. Calls that take withChildren also act on the
// particle systems of every descendant object. The random draws come from its own seed, so a
// system replays the same way after SetTime or Simulate.
class ParticleSystem : public Renderer {
public:
    struct MainModule {
        float duration = 5.0f;
        bool loop = true;
        float startDelay = 0.0f;
        float startLifetime = 5.0f;
        float startSpeed = 5.0f;
        float startSize = 1.0f;
        Color startColor = Color::white();
        float startRotation = 0.0f;  // degrees
        float gravityModifier = 0.0f;
        int32_t maxParticles = 1000;
        bool playOnAwake = true;
        float simulationSpeed = 1.0f;
        bool useUnscaledTime = false;
        ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    };
    struct Burst {
        float time = 0.0f;
        int32_t count = 10;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.0f;
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
        float angle = 25.0f;  // half the cone's opening, degrees
        float radius = 0.0f;  // particles start this far from the centre, at random
    };

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    Handle<Sprite> sprite;
    // Size and alpha at the end of a particle's life, as multipliers of its start values.
    float endSizeMultiplier = 1.0f;
    float endAlphaMultiplier = 1.0f;
    uint32_t randomSeed = 1;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    // Runs the system forward by t seconds at once (from the start when restart) and pauses it.
    void Simulate(float t, bool withChildren = true, bool restart = true);

    // Seconds into the current cycle.
    float time() const { return time_; }
    // Replays the system from its start to t (paused systems stay paused).
    void SetTime(float t);

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    // Emitting or holding live particles (in it or, withChildren, in a descendant).
    bool IsAlive(bool withChildren = true) const;

    void OnEnable() override;
    void Update() override;
    Bounds bounds() const override;
    void Draw(RenderContext& context) const override;

private:
    GRAVIK_REFLECT_FRIEND;
    struct Particle {
        Vector3 position;  // in the simulation space
        Vector3 velocity;
        float age = 0.0f, lifetime = 1.0f, size = 1.0f, rotation = 0.0f;
        Color color;
    };
    std::vector<ParticleSystem*> Family(bool withChildren);
    void Restart();
    void Advance(float dt);
    void Emit(int count);
    Vector3 ToWorld(const Vector3& p) const;

    std::vector<Particle> particles_;
    std::mt19937 random_{1};
    float time_ = 0.0f;
    float sincePlay_ = 0.0f;
    float emitDebt_ = 0.0f;
    bool playing_ = false;
    bool paused_ = false;
    bool emitting_ = false;
    bool awokePlaying_ = false;
};

}  // namespace engine
