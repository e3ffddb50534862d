/*
 * Gives static access to the clock of the current World. Getters read through Clock(), which falls
 * back to a default-constructed clock when there is no World. Setters check their argument first
 * and then write through MutableClock(), so without a World a valid value is dropped silently,
 * while a refused one is still logged.
 */
#include "engine/scene/Time.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

const WorldClock& Clock() {
    static const WorldClock none;
    World* world = World::Current();
    return world ? world->clock() : none;
}

WorldClock* MutableClock() {
    World* world = World::Current();
    return world ? &world->clock() : nullptr;
}

}  // namespace

float Time::deltaTime() {
    const WorldClock& c = Clock();
    // Code shared by frame and fixed updates can call this one getter and get the step that
    // applies to it.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
float Time::unscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
float Time::time() {
    const WorldClock& c = Clock();
    return static_cast<float>(c.inFixedStep ? c.fixedTime : c.time);
}
float Time::unscaledTime() {
    return static_cast<float>(Clock().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(Clock().realtimeSinceStartup);
}
float Time::fixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(Clock().fixedTime);
}
float Time::timeScale() {
    return Clock().timeScale;
}
int Time::frameCount() {
    return Clock().frameCount;
}
float Time::maximumDeltaTime() {
    return Clock().maximumDeltaTime;
}

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
    if (!(seconds > 0.0f)) {
        Log::Error(Format("Time: fixedDeltaTime must be positive, not {0}", seconds));
        return;
    }
    if (WorldClock* c = MutableClock()) c->fixedDeltaTime = seconds;
}

void Time::SetTimeScale(float scale) {
    // Zero is allowed. NaN fails the comparison, and infinity needs its own test because it passes
    // it.
    if (!(scale >= 0.0f) || std::isinf(scale)) {
        Log::Error(Format("Time: timeScale must be zero or more, not {0}", scale));
        return;
    }
    if (WorldClock* c = MutableClock()) c->timeScale = scale;
}

void Time::SetMaximumDeltaTime(float seconds) {
    if (!(seconds > 0.0f)) {
        Log::Error(Format("Time: maximumDeltaTime must be positive, not {0}", seconds));
        return;
    }
    if (WorldClock* c = MutableClock()) c->maximumDeltaTime = seconds;
}

}  // namespace engine
