/*
 * Simulates particles on the CPU and draws each as a rotated, tinted quad. Update scales the frame
 * time and passes it to Advance, which ages and moves particles, removes the dead and then emits
 * new ones. Simulate drives the same Advance in fixed steps, after reseeding the random generator
 * when it restarts, so replays and live play share one path. Three flags hold the state: playing_
 * while the system runs, emitting_ while it may create particles, and paused_ to freeze both.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Mathf.h"
#include "engine/reflect/MathCodecs.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/RenderContext.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Steps used by SetTime and Simulate, so a replay does not depend on the frame rate.
constexpr float kReplayStep = 1.0f / 60.0f;
constexpr float kGravity = 9.81f;

}  // namespace

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
    if (!withChildren) return {this};
    return GetComponentsInChildren<ParticleSystem>(true);
}

// The flag is set once, so disabling and enabling the object again does not start the effect a
// second time. Children are left out because each system has its own OnEnable.
void ParticleSystem::OnEnable() {
    if (main.playOnAwake && !awokePlaying_) {
        awokePlaying_ = true;
        Play(false);
    }
}

void ParticleSystem::Restart() {
    particles_.clear();
    // Reseeding makes each restart draw the same random sequence, so equal settings and steps give
    // equal particles.
    random_.seed(randomSeed);
    time_ = 0.0f;
    sincePlay_ = 0.0f;
    emitDebt_ = 0.0f;
}

// A paused system just resumes where it was, and one still emitting is left alone. One that has
// stopped emitting but still has live particles keeps them and starts its clock again. Only a
// system that is not playing is fully reset.
void ParticleSystem::Play(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (p->paused_) {
            p->paused_ = false;
            continue;
        }
        if (p->playing_ && p->emitting_) continue;
        if (!p->playing_) p->Restart();
        p->time_ = 0.0f;
        p->sincePlay_ = 0.0f;
        p->playing_ = true;
        p->emitting_ = true;
    }
}

// When only emission stops, playing_ stays true so that the remaining particles can live out their
// time; Advance clears it once they are gone. Lifting the pause lets them age.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    for (ParticleSystem* p : Family(withChildren)) {
        p->emitting_ = false;
        p->paused_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) {
            p->particles_.clear();
            p->playing_ = false;
        }
    }
}

void ParticleSystem::Pause(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren))
        if (p->playing_) p->paused_ = true;
}

void ParticleSystem::Clear(bool withChildren) {
    for (ParticleSystem* p : Family(withChildren)) p->particles_.clear();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
    for (ParticleSystem* p : Family(withChildren)) {
        if (restart || !p->playing_) {
            p->Restart();
            p->playing_ = true;
            p->emitting_ = true;
        }
        p->paused_ = false;
        // The last step is shortened to land on t. For t = 0.04 the steps are two of 1/60 and one
        // of about 0.0067.
        for (float done = 0.0f; done < t; done += kReplayStep) p->Advance(std::min(kReplayStep, t - done));
        // The system stays paused afterwards, so Update does not move it on from the simulated
        // moment.
        p->paused_ = true;
    }
}

// Replays from zero, so the cost grows with t. Simulate always ends paused, which is why the
// earlier pause state is saved and put back.
void ParticleSystem::SetTime(float t) {
    const bool wasPaused = paused_;
    Simulate(std::max(0.0f, t), false, true);
    paused_ = wasPaused;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    for (ParticleSystem* p : const_cast<ParticleSystem*>(this)->Family(withChildren))
        if (p->isEmitting() || !p->particles_.empty()) return true;
    return false;
}

void ParticleSystem::Update() {
    if (!playing_ || paused_) return;
    const float dt =
        (main.useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * main.simulationSpeed;
    Advance(dt);
}

// The dead are removed before emission, which frees room under maxParticles for this step's new
// particles. New ones start at age 0 and first move in the next step.
void ParticleSystem::Advance(float dt) {
    if (dt <= 0.0f) return;
    for (auto& p : particles_) {
        p.age += dt;
        p.velocity.y -= kGravity * main.gravityModifier * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    sincePlay_ += dt;
    if (!emitting_ || sincePlay_ < main.startDelay) {
        // Playing ends here, once emission has stopped and the last particle has died.
        if (!emitting_ && particles_.empty()) playing_ = false;
        return;
    }
    const float before = time_;
    time_ += dt;
    if (emission.enabled) {
        for (const Burst& b : emission.bursts)
            if (b.time >= before && b.time < time_) Emit(b.count);
        // Fractions of a particle carry over between steps. At a rate of 100 and a dt of 0.016,
        // the debt is 1.6, so one is emitted and 0.6 kept; the next step reaches 2.2 and emits
        // two.
        emitDebt_ += emission.rateOverTime * dt;
        const int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        Emit(n);
    }
    if (time_ >= main.duration) {
        if (main.loop) {
            // The remainder keeps the overshoot, so a duration of 5 reached at 5.01 continues from
            // 0.01. The lower bound prevents a division by zero for a zero duration.
            time_ = std::fmod(time_, std::max(main.duration, 1e-3f));
        } else {
            time_ = main.duration;
            emitting_ = false;
        }
    }
}

// Stops as soon as maxParticles are alive, and the rest of the count is dropped rather than
// postponed. A count of zero or less does nothing.
void ParticleSystem::Emit(int count) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const Transform& t = transform();
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < main.maxParticles; ++i) {
        float angle;  // from the up axis, degrees
        // A cone spreads up to shape.angle to either side of up, and other shapes cover the full
        // circle. With the shape disabled, particles start at the origin and go straight up.
        if (!shape.enabled || shape.shapeType == ParticleSystemShapeType::Cone)
            angle = shape.enabled ? (unit(random_) * 2.0f - 1.0f) * shape.angle : 0.0f;
        else
            angle = unit(random_) * 360.0f;
        const float r = angle * Mathf::Deg2Rad;
        // An angle of 0 gives (0, 1) and 90 gives (-1, 0), so angles turn anticlockwise from up.
        Vector3 dir(-std::sin(r), std::cos(r), 0.0f);
        const float offset = shape.enabled ? shape.radius * unit(random_) : 0.0f;
        Particle p;
        p.position = dir * offset;
        p.velocity = dir * main.startSpeed;
        // World particles are placed once at birth and stay behind when the object moves. Local
        // ones are converted by ToWorld whenever they are drawn or measured, so they follow it.
        if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
            p.position = t.TransformPoint(p.position);
            p.velocity = t.TransformDirection(p.velocity);
        }
        // The minimum lifetime keeps the age / lifetime division in Draw from dividing by zero.
        p.lifetime = std::max(main.startLifetime, 1e-3f);
        p.size = main.startSize;
        p.rotation = main.startRotation;
        p.color = main.startColor;
        particles_.push_back(p);
    }
}

Vector3 ParticleSystem::ToWorld(const Vector3& p) const {
    return main.simulationSpace == ParticleSystemSimulationSpace::World ? p : transform().TransformPoint(p);
}

Bounds ParticleSystem::bounds() const {
    Bounds b(transform().position(), Vector3());
    float largest = 0.0f;
    for (const auto& p : particles_) {
        b.Encapsulate(ToWorld(p.position));
        // Size changes linearly over life, so its peak is at one of the two ends. Taking at least
        // 1 covers particles that shrink.
        largest = std::max(largest, p.size * std::max(1.0f, endSizeMultiplier));
    }
    b.Expand(Vector3(largest, largest, 0));
    return b;
}

void ParticleSystem::Draw(RenderContext& context) const {
    const Sprite* s = sprite.get();
    const Texture2D* texture = s ? s->texture() : nullptr;
    const Rect rect = s ? s->rect() : Rect();
    for (const auto& p : particles_) {
        // Runs from 0 at birth towards 1, as Advance removes particles that reach their lifetime.
        // With an endSizeMultiplier of 0.5, a particle halfway through is drawn at 0.75 of its
        // size.
        const float life = p.age / p.lifetime;
        const float half = 0.5f * p.size * (1.0f + (endSizeMultiplier - 1.0f) * life);
        Color c = p.color;
        c.a *= 1.0f + (endAlphaMultiplier - 1.0f) * life;
        const Vector3 at = ToWorld(p.position);
        const float r = p.rotation * Mathf::Deg2Rad;
        // u and v are the quad's rotated half axes. Without rotation, the corners passed below run
        // from bottom left to bottom right, top right and top left.
        const Vector3 u(std::cos(r) * half, std::sin(r) * half, 0),
            v(-std::sin(r) * half, std::cos(r) * half, 0);
        context.DrawQuad(texture, {at - u - v, at + u - v, at + u + v, at - u + v}, rect, Tint(c), Blend());
    }
}

}  // namespace engine

GRAVIK_REFLECT(engine::ParticleSystemStopBehavior, "ParticleSystemStopBehavior") {
    type.Values();
}

GRAVIK_REFLECT(engine::ParticleSystemShapeType, "ParticleSystemShapeType") {
    type.Values();
}

GRAVIK_REFLECT(engine::ParticleSystemSimulationSpace, "ParticleSystemSimulationSpace") {
    type.Values();
}

GRAVIK_REFLECT(engine::ParticleSystem::MainModule, "ParticleSystem.MainModule") {
    using M = engine::ParticleSystem::MainModule;
    type.Field("duration", &M::duration)
        .Field("loop", &M::loop)
        .Field("startDelay", &M::startDelay)
        .Field("startLifetime", &M::startLifetime)
        .Field("startSpeed", &M::startSpeed)
        .Field("startSize", &M::startSize)
        .Field("startColor", &M::startColor)
        .Field("startRotation", &M::startRotation)
        .Field("gravityModifier", &M::gravityModifier)
        .Field("maxParticles", &M::maxParticles)
        .Field("playOnAwake", &M::playOnAwake)
        .Field("simulationSpeed", &M::simulationSpeed)
        .Field("useUnscaledTime", &M::useUnscaledTime)
        .Field("simulationSpace", &M::simulationSpace);
}

GRAVIK_REFLECT(engine::ParticleSystem::Burst, "ParticleSystem.Burst") {
    type.Field("time", &engine::ParticleSystem::Burst::time)
        .Field("count", &engine::ParticleSystem::Burst::count);
}

GRAVIK_REFLECT(engine::ParticleSystem::EmissionModule, "ParticleSystem.EmissionModule") {
    using E = engine::ParticleSystem::EmissionModule;
    type.Field("enabled", &E::enabled).Field("rateOverTime", &E::rateOverTime).Field("bursts", &E::bursts);
}

GRAVIK_REFLECT(engine::ParticleSystem::ShapeModule, "ParticleSystem.ShapeModule") {
    using S = engine::ParticleSystem::ShapeModule;
    type.Field("enabled", &S::enabled)
        .Field("shapeType", &S::shapeType)
        .Field("angle", &S::angle)
        .Field("radius", &S::radius);
}

// The last two entries are registered with a getter alone, since they report running state rather
// than settings.
GRAVIK_REFLECT(engine::ParticleSystem, "ParticleSystem") {
    using P = engine::ParticleSystem;
    type.Base<engine::Renderer>()
        .Field("main", &P::main)
        .Field("emission", &P::emission)
        .Field("shape", &P::shape)
        .Field("sprite", &P::sprite)
        .Field("endSizeMultiplier", &P::endSizeMultiplier)
        .Field("endAlphaMultiplier", &P::endAlphaMultiplier)
        .Field("randomSeed", &P::randomSeed)
        .Property("isPlaying", &P::isPlaying)
        .Property("particleCount", &P::particleCount);
}
