#pragma once
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimController.h"
#include "engine/base/Enum.h"
#include "engine/base/Hash.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"
#include "engine/scene/World.h"

namespace engine {

class Animator;

// What a layer is playing, as the animator reports it.
struct AnimStateInfo {
    int32_t fullPathHash = 0;   // of "<layer name>.<state name>"
    int32_t shortNameHash = 0;  // of the state name
    int32_t tagHash = 0;
    float normalizedTime = 0.0f;  // loops counted in the whole part; past 1 once a clip has ended
    float length = 0.0f;          // seconds of the state's clip
    float speed = 1.0f;
    bool loop = false;

    // The state name or "<layer>.<state>".
    bool IsName(std::string_view name) const {
        const int32_t h = StableHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
    bool IsTag(std::string_view tag) const { return StableHash(tag) == tagHash; }
};

// Game logic attached to an animator state in its controller file: "behaviours": [{"type":
// "<registered type>", "fields": {...}}]. Each animator makes its own instances, with the fields
// decoded from the file. A subclass registers with base engine::StateBehaviour.
class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    // Every animator step while the state plays (or is being transitioned to).
    virtual void OnStateUpdate(Animator& animator, const AnimStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    virtual void OnStateExit(Animator& animator, const AnimStateInfo& state, int layer) {
        (void)animator, (void)state, (void)layer;
    }
    // The animator that owns it is being destroyed.
    virtual void OnDestroyed() {}
};

GRAVIK_ENUM(AnimCulling, int, (AlwaysAnimate, 0), (CullUpdateTransforms, 1),
            (CullCompletely, 2));  // no steps while the object's renderer was not drawn (when anything draws)

GRAVIK_ENUM(AnimUpdateMode, int, (Normal, 0),  // scaled game time
            (UnscaledTime, 1));                // real time, on through time scale 0

// Plays an AnimController on its object: parameters, one state per layer with transitions, the
// states' clips shown on the object's SpriteRenderer and members, animation events and state
// behaviours. Enabled animators step in the World's Animators phase; Update(dt) steps by hand.
//
// With no controller, or a malformed one, the animator is idle: no layers, no parameters, every
// query answers zero or false.
class Animator : public Behaviour {
public:
    Handle<AnimController> controller;
    float speed = 1.0f;
    AnimCulling cullingMode = AnimCulling::AlwaysAnimate;
    AnimUpdateMode updateMode = AnimUpdateMode::Normal;
    // When false, disabling the animator sends it back to its default states and parameter values.
    bool keepAnimatorStateOnDisable = false;

    static int32_t StringToHash(std::string_view name) { return StableHash(name); }

    // Uses another controller from its default states.
    void SetController(AnimController* controller);
    AnimController* runtimeController() const { return controller.get(); }
    bool isInitialized() const { return def_ != nullptr; }

    // Parameters by name or name hash. A missing one (or one of another type) logs a warning once
    // per animator and name, and reads as 0 or false.
    void SetFloat(std::string_view name, float value) { SetFloat(StringToHash(name), value); }
    void SetFloat(int32_t hash, float value);
    float GetFloat(std::string_view name) const { return GetFloat(StringToHash(name)); }
    float GetFloat(int32_t hash) const;
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int32_t hash, int value);
    int GetInteger(std::string_view name) const { return GetInteger(StringToHash(name)); }
    int GetInteger(int32_t hash) const;
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int32_t hash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int32_t hash) const;
    // A trigger stays set until a transition that tests it fires, or it is reset.
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int32_t hash);
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int32_t hash);
    bool HasParameter(int32_t hash) const;
    const std::vector<AnimParam>& parameters() const;
    int parameterCount() const { return static_cast<int>(parameters().size()); }
    // Parameters by place, for a caller that writes the same ones every frame: the place of the
    // parameter with this hash and type, or -1 after the warning the calls by hash give. A place
    // holds while bindCount() stays the same; writing at -1 does nothing.
    int ParameterPlace(int32_t hash, AnimParamType type) const;
    void SetIntegerAt(int place, int value) {
        if (place >= 0 && place < static_cast<int>(values_.size()) && values_[place].i != value) {
            values_[place].i = value;
            Changed(values_[place]);
        }
    }
    void SetFloatAt(int place, float value) {
        // A NaN differs from itself, and so counts as a change every time.
        if (place >= 0 && place < static_cast<int>(values_.size()) && !(values_[place].f == value)) {
            values_[place].f = value;
            Changed(values_[place]);
        }
    }
    // Counts the bindings to a controller: every Rebind, SetController and first use.
    uint32_t bindCount() const { return bindCount_; }

    // Starts a state now, at a normalized time, on a layer (-1: the first layer that has it).
    // An unknown state logs a warning and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f) {
        Play(StringToHash(state), layer, normalizedTime);
    }
    void Play(int32_t stateHash, int layer = -1, float normalizedTime = 0.0f);

    int layerCount() const;
    std::string GetLayerName(int layer) const;
    // Short or full hash of a state of the layer.
    bool HasState(int layer, int32_t stateHash) const;
    AnimStateInfo GetCurrentStateInfo(int layer) const;
    AnimStateInfo GetNextStateInfo(int layer) const;
    bool IsInTransition(int layer) const;
    // The clip the layer's current state shows, or none.
    const AnimClip* CurrentClip(int layer) const;

    // Back to the default states and parameter values, with new behaviour instances.
    void Rebind();
    // Shows every layer's clip at its current time, without stepping.
    void ApplyPose();
    // Switching to AlwaysAnimate shows the current pose at once, so that an animator that was
    // culled catches up before its next step.
    void SetCullingMode(AnimCulling mode);
    // One step of dt seconds (times `speed`), whether or not the animator is enabled. Asked for by
    // a state behaviour while the animator calls it, the step waits until that step or Play is
    // done: stepping inside it would run the state being left a second time.
    void Update(float deltaTime);
    using Behaviour::Update;

    // The state behaviours of type T on every state of every layer.
    template <typename T>
    std::vector<T*> GetBehaviours() const {
        std::vector<T*> out;
        for (const auto& layer : layers_)
            for (const auto& list : layer.behaviours)
                for (const auto& b : list)
                    if (T* t = dynamic_cast<T*>(b.get())) out.push_back(t);
        return out;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Animator() override;

private:
    friend class AnimatorSystem;
    struct Value {
        float f = 0.0f;
        int i = 0;  // ints, bools and triggers
    };
    // A state's clip as resolved earlier, kept while the state, the controller it came from and
    // the clip itself stay.
    struct KnownClip {
        int state = -1;
        const AnimController* from = nullptr;
        const AnimClip* clip = nullptr;
        int32_t clipId = 0;
        uint32_t clipSlot = 0;
    };
    struct Layer {
        int state = -1;
        double time = 0.0;  // seconds into the state, times its speed
        double eventsFrom = -1.0;
        bool entered = false;
        int next = -1;
        double nextTime = 0.0;
        double nextEventsFrom = -1.0;
        float transitionLeft = 0.0f;
        // The last test of the transitions found none that could fire, and neither the state nor
        // a parameter they test has changed since: the next test can only find one once the
        // state's normalized time reaches `exitDue`, the earliest exit time still ahead.
        bool settled = false;
        double exitDue = 0.0;
        KnownClip known;  // the current state's clip, from one step to the next
        std::vector<std::vector<std::unique_ptr<StateBehaviour>>> behaviours;  // per state
    };

    void Step(float deltaTime);
    void RunDeferredStep();
    const AnimClip* ClipOf(int layer, int state, KnownClip& known) const {
        if (known.from && known.state == state && boundTo_ == known.from && controller.get() == known.from &&
            detail::LookupObject(known.clipId, known.clipSlot))
            return known.clip;
        return FindClip(layer, state, known);
    }
    const AnimClip* FindClip(int layer, int state, KnownClip& known) const;
    bool StepLayer(int index, float deltaTime);  // false once the animator is gone
    bool TryTransitions(int index, KnownClip& current);
    bool SwitchTo(int layer, int state, float normalizedTime);
    bool Notify(int layer, int state, int which);  // 0 enter, 1 update, 2 exit; false if gone
    // Notify, without the call for a state that has no behaviours.
    bool NotifyAny(int layer, int state, int which) {
        return state < 0 || layers_[layer].behaviours[state].empty() || Notify(layer, state, which);
    }
    AnimStateInfo InfoOf(int layer, int state, double time) const;
    float StateSpeed(const AnimStateDef& state) const;
    float LengthOf(const AnimStateDef& state) const;
    const AnimClip* ClipOf(const AnimStateDef& state) const;
    bool Holds(const AnimCondition& c) const;
    // Shows a clip at a state time, its curves through the targets bound when it was first shown.
    void Show(const AnimClip& clip, double stateTime);
    Value* Find(int32_t hash, AnimParamType type) const;
    // A parameter's value changed: the layers whose transitions test it test them again.
    void Changed(const Value& value);
    void Warn(int32_t hash, const char* what) const;
    void Register(bool on);
    bool Culled() const;

    const AnimControllerDef* def_ = nullptr;
    AnimController* boundTo_ = nullptr;  // checked through `controller` before use
    std::vector<Value> values_;
    std::vector<uint64_t> testedBy_;  // per parameter, the layers whose transitions test it (bit 63: 63 on)
    std::vector<Layer> layers_;
    std::vector<CurveTargets> curveTargets_;  // per clip with curves shown since the last bind
    mutable std::vector<int32_t> warned_;
    bool needsRebind_ = false;
    uint32_t bindCount_ = 0;
    int registryIndex_ = -1;
    int notifying_ = 0;  // state behaviours being called
    float deferredStep_ = 0.0f;
    bool hasDeferredStep_ = false;
};

// The enabled animators and clip players of one World, stepped in its Animators phase.
class AnimatorSystem final : public WorldService {
public:
    explicit AnimatorSystem(World& world);
    ~AnimatorSystem() override;

    // A behaviour stepped every frame through `step` until removed; returns its index.
    int Add(Behaviour& behaviour, void (*step)(Behaviour&, float dt, float unscaledDt));
    void Remove(int index);

private:
    void StepAll();
    struct Entry {
        Behaviour* behaviour;
        void (*step)(Behaviour&, float, float);
    };
    World& world_;
    std::vector<Entry> entries_;
    std::vector<int> free_;
};

}  // namespace engine
