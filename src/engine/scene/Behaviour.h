#pragma once
#include <array>
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class Collider2D;
class Collision2D;

// A component with an enabled flag and per-frame callbacks. The World calls the hooks in the
// order of the frame; every hook is a no-op by default.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    // On an active object, enabling runs OnEnable (and Start before the next Update when it has
    // not run yet); disabling runs OnDisable. Routines keep running either way.
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Runs the routine's first step inside this call. Empty handle when it finished there, or
    // (with a log line) when this object is inactive or destroyed.
    RoutineHandle StartRoutine(Routine routine);
    // An empty or finished handle is ignored.
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The step callbacks' defaults mark the behaviour as not taking that step, so the World's
    // walks pass it by (an override that calls the default is marked too).
    virtual void FixedUpdate() { skippedSteps_ |= kFixedUpdateStep; }
    virtual void Update() { skippedSteps_ |= kUpdateStep; }
    virtual void LateUpdate() { skippedSteps_ |= kLateUpdateStep; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationQuit() {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}
    // The contact callbacks' defaults also mark the behaviour as not taking that callback, so
    // the physics scene stops sending it (an override that calls the default is marked too).
    virtual void OnTriggerEnter2D(Collider2D& other) {
        (void)other;
        SkipContact(kTriggerEnter);
    }
    virtual void OnTriggerStay2D(Collider2D& other) {
        (void)other;
        SkipContact(kTriggerStay);
    }
    virtual void OnTriggerExit2D(Collider2D& other) {
        (void)other;
        SkipContact(kTriggerExit);
    }
    virtual void OnCollisionEnter2D(Collision2D& collision) {
        (void)collision;
        SkipContact(kCollisionEnter);
    }
    virtual void OnCollisionStay2D(Collision2D& collision) {
        (void)collision;
        SkipContact(kCollisionStay);
    }
    virtual void OnCollisionExit2D(Collision2D& collision) {
        (void)collision;
        SkipContact(kCollisionExit);
    }
    // The pointer and the collider on this object under it, through the main camera: the left
    // button went down over it; went up after going down over it (wherever the pointer is now);
    // the pointer left it.
    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseExit() {}

    Behaviour* AsBehaviour() final { return this; }

    // Lifecycle state (engine use and tests).
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

    // ---- Step callbacks, one bit each (engine use).
    static constexpr uint8_t kFixedUpdateStep = 1 << 0, kUpdateStep = 1 << 1, kLateUpdateStep = 1 << 2;
    bool TakesStep(uint8_t step) const { return (skippedSteps_ & step) == 0; }

    // ---- Contact callbacks, one bit each (engine use).
    static constexpr uint8_t kTriggerEnter = 1 << 0, kTriggerStay = 1 << 1, kTriggerExit = 1 << 2,
                             kCollisionEnter = 1 << 3, kCollisionStay = 1 << 4, kCollisionExit = 1 << 5;
    // False once the callback's default ran on this behaviour: calling it again does nothing.
    bool TakesContact(uint8_t callback) const { return (skippedContacts_ & callback) == 0; }
    // Grows whenever a behaviour is first seen not to take a callback, for caches of the above.
    static uint64_t contactSkipsSeen() { return contactSkipsSeen_; }

protected:
    Behaviour() = default;
    void OnDestroyRequested() override;

private:
    friend class Component;
    friend class SceneObject;
    friend class World;
    friend class RoutineScheduler;
    friend class SceneSerializer;

    // The lifecycle steps, each guarded so that it runs at most when due.
    void RunAwake();
    void RunEnable();
    void RunDisable();
    void RunStart();
    void RunDestroy();

    void SkipContact(uint8_t callback) {
        if (skippedContacts_ & callback) return;
        skippedContacts_ |= callback;
        ++contactSkipsSeen_;
    }

    inline static uint64_t contactSkipsSeen_ = 0;
    uint8_t skippedContacts_ = 0;
    uint8_t skippedSteps_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;                       // OnEnable ran and OnDisable has not since
    std::array<int, 4> activeIndex_{-1, -1, -1, -1};  // slots in the World's lists of enabled behaviours
    int routineCount_ = 0;
};

}  // namespace engine
