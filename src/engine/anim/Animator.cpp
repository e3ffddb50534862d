/*
 * Steps animation state machines and shows their clips on scene objects. The world's Animators
 * phase calls StepAll, which for an animator leads through Update and Step to StepLayer: it
 * advances the times, fires events, calls state behaviours, tests transitions and then shows a
 * clip. Rebind builds the value and layer arrays from the controller's definition, and the indices
 * in that definition go straight into them. Setters write a value and clear `settled` on the
 * layers that test it, so that idle layers can skip their transition tests. Events and state
 * behaviours may rebind or destroy the animator, so layers are fetched again after such calls and
 * a false return ends the step.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/DecodeError.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Gives parameters() something to return by reference while no definition is bound.
const std::vector<AnimParam> kNoParameters;

// As a layer's `exitDue` it means that no exit time lies ahead, so only a parameter or state
// change can make a test worthwhile.
constexpr double kNever = std::numeric_limits<double>::infinity();

// The bit of a layer in a parameter's set of testing layers; layers from 63 on share the last.
uint64_t LayerBit(size_t layer) {
    // The clamp keeps the shift below 64, past which it is undefined. Layer 70 shares bit 63 with
    // layer 63, which costs at worst a needless transition test.
    return uint64_t(1) << std::min<size_t>(layer, 63);
}

}  // namespace

// --- AnimatorSystem -----------------------------------------------------------------------------

AnimatorSystem::AnimatorSystem(World& world) : world_(world) {
    // The hook captures `this`, so it must not outlive the system; the destructor removes it under
    // the same phase and name.
    world_.AddHook(FramePhase::Animators, "animators", [this] { StepAll(); });
}

AnimatorSystem::~AnimatorSystem() {
    world_.RemoveHook(FramePhase::Animators, "animators");
}

// Entries stay in place while others come and go, so the returned index holds until Remove. A
// freed slot is reused before the list grows.
int AnimatorSystem::Add(Behaviour& behaviour, void (*step)(Behaviour&, float, float)) {
    if (!free_.empty()) {
        const int i = free_.back();
        free_.pop_back();
        entries_[i] = {&behaviour, step};
        return i;
    }
    entries_.push_back({&behaviour, step});
    return static_cast<int>(entries_.size()) - 1;
}

// Empties the slot instead of erasing it, since erasing would shift the indices other behaviours
// hold. It may run during StepAll, which skips empty slots.
void AnimatorSystem::Remove(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    entries_[index] = {nullptr, nullptr};
    free_.push_back(index);
}

void AnimatorSystem::StepAll() {
    const WorldClock& c = world_.clock();
    for (size_t i = 0; i < entries_.size(); ++i) {
        // A step may add or remove entries. Adding can reallocate the vector, so the entry is
        // copied and the loop goes by index; a behaviour added at a later index is stepped in this
        // same pass.
        Entry e = entries_[i];
        if (e.behaviour && !e.behaviour->IsDestroyed())
            e.step(*e.behaviour, c.deltaTime, c.unscaledDeltaTime);
    }
}

// --- Animator -----------------------------------------------------------------------------------

Animator::~Animator() {
    Register(false);
}

// `registryIndex_` is -1 while unregistered, which makes repeated calls harmless: OnDisable,
// OnDestroy and the destructor can each ask for removal, and only the first one acts.
void Animator::Register(bool on) {
    World* world = World::Current();
    if (on && registryIndex_ < 0 && world) {
        registryIndex_ = world->Service<AnimatorSystem>().Add(*this, [](Behaviour& b, float dt, float udt) {
            auto& a = static_cast<Animator&>(b);
            // CullCompletely alone skips the step, so times, events and transitions stand still
            // while unseen. CullUpdateTransforms steps as usual here.
            if (a.cullingMode == AnimCulling::CullCompletely && a.Culled()) return;
            a.Update(a.updateMode == AnimUpdateMode::UnscaledTime ? udt : dt);
        });
    } else if (!on && registryIndex_ >= 0) {
        if (world)
            if (auto* system = world->FindService<AnimatorSystem>()) system->Remove(registryIndex_);
        // The index is dropped even with no world or system left, so that a later enable registers
        // anew.
        registryIndex_ = -1;
    }
}

bool Animator::Culled() const {
    // Without drawing nothing is seen, and nothing is culled.
    if (!RenderPipeline::Current()) return false;
    // An object without a renderer counts as visible and keeps stepping.
    const Renderer* renderer = GetComponent<Renderer>();
    return renderer && !renderer->isVisible();
}

// A parameter set while the object was still off (a new tower's upgrades) bound the controller
// already; waking keeps what it set.
void Animator::Awake() {
    if (!def_ || boundTo_ != controller.get()) Rebind();
}

void Animator::OnEnable() {
    // Only a disable without keepAnimatorStateOnDisable sets the flag, so a first enable keeps
    // what Awake bound. The rebind comes before registering, so the first step starts from the
    // defaults.
    if (needsRebind_) Rebind();
    needsRebind_ = false;
    Register(true);
}

void Animator::OnDisable() {
    Register(false);
    if (!keepAnimatorStateOnDisable) needsRebind_ = true;
}

void Animator::OnDestroy() {
    Register(false);
    for (auto& layer : layers_)
        for (auto& list : layer.behaviours)
            for (auto& b : list) b->OnDestroyed();
}

void Animator::SetController(AnimController* c) {
    controller = Handle<AnimController>(c);
    Rebind();
}

// Rebuilds all that is derived from the controller. Earlier parameter places and pointers into
// `values_` or `layers_` become stale, which `bindCount_` tells callers who keep places.
void Animator::Rebind() {
    AnimController* c = controller.get();
    ++bindCount_;
    // Taken before `boundTo_` and `def_` are overwritten; it decides whether the curve targets can
    // be kept.
    const bool sameController = def_ && c == boundTo_;
    boundTo_ = c;
    def_ = c ? c->Definition() : nullptr;
    values_.clear();
    testedBy_.clear();
    layers_.clear();
    warned_.clear();
    if (!def_) {
        curveTargets_.clear();
        return;
    }
    // The curves' targets belong to the object, not to the state: a pooled entity's next life
    // keeps them, and a new controller's are made here rather than in play.
    if (!sameController) {
        curveTargets_.clear();
        for (int slot = 0; slot < static_cast<int>(def_->clips.size()); ++slot)
            if (const AnimClip* clip = c->ClipAt(slot); clip && !clip->curves.empty())
                curveTargets_.push_back(
                    {clip->InstanceId(), std::vector<CurveTargets::Target>(clip->curves.size())});
    }
    // `values_` runs parallel to the definition's parameters, so one index serves both. Ints,
    // bools and triggers share `i`: an int defaulting to 3 starts at 3, a true bool at 1, a
    // trigger at 0.
    for (const AnimParam& p : def_->parameters) {
        Value v;
        v.f = p.defaultFloat;
        v.i = p.type == AnimParamType::Int    ? p.defaultInt
              : p.type == AnimParamType::Bool ? int(p.defaultBool)
                                              : 0;
        values_.push_back(v);
    }
    testedBy_.assign(values_.size(), 0);
    // Collects per parameter the layers with a condition on it. One tested on layers 0 and 2 gets
    // binary 101, so Changed wakes just those two; one that stays 0 wakes none.
    for (size_t li = 0; li < def_->layers.size(); ++li)
        for (const AnimTransition& t : def_->layers[li].transitions)
            for (const AnimCondition& c : t.conditions) testedBy_[c.param] |= LayerBit(li);
    layers_.resize(def_->layers.size());
    for (size_t li = 0; li < def_->layers.size(); ++li) {
        const AnimLayerDef& ld = def_->layers[li];
        // `entered` stays false, so the enter calls for the default state wait for the layer's
        // first step instead of running during the bind.
        Layer& l = layers_[li];
        l.state = ld.defaultState;
        // There is one list per state, empty or not, because the lists are indexed by state
        // number.
        l.behaviours.resize(ld.states.size());
        for (size_t si = 0; si < ld.states.size(); ++si) {
            for (const AnimBehaviourDef& def : ld.states[si].behaviours) {
                auto b = def.type->Create<StateBehaviour>();
                if (!b) continue;
                if (def.fields) {
                    try {
                        // The cast to void* yields the address of the complete object, which the
                        // registered type's decoder needs; the StateBehaviour part may lie at
                        // another address within it. If decoding throws, the instance is still
                        // added below.
                        def.type->Decode(dynamic_cast<void*>(b.get()), *def.fields);
                    } catch (const DecodeError&) {  // checked when the controller was read
                    }
                }
                l.behaviours[si].push_back(std::move(b));
            }
        }
    }
}

// Parameters.

void Animator::Warn(int32_t hash, const char* what) const {
    // Remembers the hash alone, so a second mistake with the same hash but another type stays
    // silent until Rebind clears the list.
    if (!def_ || std::find(warned_.begin(), warned_.end(), hash) != warned_.end()) return;
    warned_.push_back(hash);
    Log::Warning(Format("ANIM: no {0} parameter with hash {1} on this animator", what, hash), this);
}

// Looks up a value by hash and type, and warns on a mismatch. The pointer leads into `values_` and
// is good until the next Rebind.
Animator::Value* Animator::Find(int32_t hash, AnimParamType type) const {
    // Before its first wake the animator binds its controller when a parameter is first asked for.
    if (!def_ && controller) const_cast<Animator*>(this)->Rebind();
    if (!def_) return nullptr;
    const int i = def_->FindParam(hash);
    if (i < 0 || def_->parameters[i].type != type) {
        // Indexed by the enum's number, so the order must follow AnimParamType.
        static const char* names[] = {"float", "int", "bool", "trigger"};
        Warn(hash, names[static_cast<int>(type)]);
        return nullptr;
    }
    return const_cast<Value*>(&values_[i]);
}

int Animator::ParameterPlace(int32_t hash, AnimParamType type) const {
    const Value* v = Find(hash, type);
    // The distance from the start of `values_` is the parameter's index, the form SetIntegerAt and
    // SetFloatAt take.
    return v ? static_cast<int>(v - values_.data()) : -1;
}

// The argument must be an element of `values_` itself, not a copy, because its index is worked out
// from its address.
void Animator::Changed(const Value& value) {
    const uint64_t tested = testedBy_[&value - values_.data()];
    if (!tested) return;
    for (size_t li = 0; li < layers_.size(); ++li)
        if (tested & LayerBit(li)) layers_[li].settled = false;
}

void Animator::SetFloat(int32_t hash, float value) {
    // A NaN differs from itself, and so counts as a change every time.
    if (Value* v = Find(hash, AnimParamType::Float); v && !(v->f == value)) {
        v->f = value;
        Changed(*v);
    }
}
float Animator::GetFloat(int32_t hash) const {
    const Value* v = Find(hash, AnimParamType::Float);
    return v ? v->f : 0.0f;
}
void Animator::SetInteger(int32_t hash, int value) {
    // Writing the value already held leaves settled layers settled, so repeating a setter each
    // frame does not cause new transition tests.
    if (Value* v = Find(hash, AnimParamType::Int); v && v->i != value) {
        v->i = value;
        Changed(*v);
    }
}
int Animator::GetInteger(int32_t hash) const {
    const Value* v = Find(hash, AnimParamType::Int);
    return v ? v->i : 0;
}
void Animator::SetBool(int32_t hash, bool value) {
    if (Value* v = Find(hash, AnimParamType::Bool); v && v->i != int(value)) {
        v->i = value;
        Changed(*v);
    }
}
bool Animator::GetBool(int32_t hash) const {
    const Value* v = Find(hash, AnimParamType::Bool);
    return v && v->i != 0;
}
void Animator::SetTrigger(int32_t hash) {
    // Setting a trigger that is already set changes nothing: two calls before a transition fires
    // still count as one.
    if (Value* v = Find(hash, AnimParamType::Trigger); v && v->i != 1) {
        v->i = 1;
        Changed(*v);
    }
}
void Animator::ResetTrigger(int32_t hash) {
    if (Value* v = Find(hash, AnimParamType::Trigger); v && v->i != 0) {
        v->i = 0;
        // Clearing counts as a change too, since an IfNot condition can begin to hold by it.
        Changed(*v);
    }
}
bool Animator::HasParameter(int32_t hash) const {
    // Unlike the getters, this does not bind the controller on first use, so it answers false
    // until something else has bound it. It accepts a parameter of any type.
    return def_ && def_->FindParam(hash) >= 0;
}
const std::vector<AnimParam>& Animator::parameters() const {
    return def_ ? def_->parameters : kNoParameters;
}

// States.

int Animator::layerCount() const {
    return def_ ? static_cast<int>(def_->layers.size()) : 0;
}

std::string Animator::GetLayerName(int layer) const {
    return layer >= 0 && layer < layerCount() ? def_->layers[layer].name : std::string();
}

bool Animator::HasState(int layer, int32_t hash) const {
    if (layer < 0 || layer >= layerCount()) return false;
    for (const AnimStateDef& s : def_->layers[layer].states)
        if (s.shortHash == hash || s.fullHash == hash) return true;
    return false;
}

const AnimClip* Animator::ClipOf(const AnimStateDef& state) const {
    // `boundTo_` is a raw pointer and is followed only while the handle still resolves to the same
    // controller.
    if (state.clip < 0 || !controller || controller.get() != boundTo_) return nullptr;
    return boundTo_->ClipAt(state.clip);
}

float Animator::LengthOf(const AnimStateDef& state) const {
    const AnimClip* clip = ClipOf(state);
    return clip ? clip->length : 0.0f;
}

float Animator::StateSpeed(const AnimStateDef& state) const {
    float s = state.speed;
    // The parameter multiplies the state's own speed: speed 2 with a parameter of 0.5 plays at 1.
    // The animator's `speed` is applied separately, in Step.
    if (state.speedParam >= 0) s *= values_[state.speedParam].f;
    return s;
}

AnimStateInfo Animator::InfoOf(int layer, int state, double time) const {
    AnimStateInfo info;
    if (!def_ || layer < 0 || layer >= layerCount() || state < 0) return info;
    const AnimStateDef& s = def_->layers[layer].states[state];
    const AnimClip* clip = ClipOf(s);
    info.fullPathHash = s.fullHash;
    info.shortNameHash = s.shortHash;
    info.tagHash = s.tagHash;
    info.length = clip ? clip->length : 0.0f;
    info.loop = clip && clip->loop;
    info.speed = StateSpeed(s);
    // Loops stay in the whole part: 3 seconds into a 2 second clip gives 1.5. Without a clip or
    // length the state counts as played through, at 1.
    info.normalizedTime = info.length > 0.0f ? static_cast<float>(time / info.length) : 1.0f;
    return info;
}

AnimStateInfo Animator::GetCurrentStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    return InfoOf(layer, layers_[layer].state, layers_[layer].time);
}

AnimStateInfo Animator::GetNextStateInfo(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
    const Layer& l = layers_[layer];
    return l.next < 0 ? AnimStateInfo() : InfoOf(layer, l.next, l.nextTime);
}

bool Animator::IsInTransition(int layer) const {
    return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].next >= 0;
}

// During a transition this is still the source state's clip, although StepLayer shows the
// destination's.
const AnimClip* Animator::CurrentClip(int layer) const {
    if (layer < 0 || layer >= static_cast<int>(layers_.size()) || layers_[layer].state < 0) return nullptr;
    return ClipOf(def_->layers[layer].states[layers_[layer].state]);
}

void Animator::Play(int32_t hash, int layer, float normalizedTime) {
    if (!def_) return;
    for (int li = 0; li < layerCount(); ++li) {
        if (layer >= 0 && li != layer) continue;
        const auto& states = def_->layers[li].states;
        for (size_t si = 0; si < states.size(); ++si) {
            if (states[si].shortHash != hash && states[si].fullHash != hash) continue;
            Handle<Animator> alive(this);
            Layer& l = layers_[li];
            // Drops a transition under way, so the layer has a single state again before the
            // switch.
            l.next = -1;
            if (!SwitchTo(li, static_cast<int>(si), std::isfinite(normalizedTime) ? normalizedTime : 0.0f))
                return;
            if (!alive) return;
            // Shows the new state at once instead of at the next step. The layer is fetched again
            // because the behaviours called by SwitchTo may have rebuilt `layers_`.
            if (const AnimClip* clip = ClipOf(states[si])) Show(*clip, layers_[li].time);
            // Catches up on an Update that a behaviour asked for during the switch. If Play itself
            // was called from a behaviour, `notifying_` is above 0 and the step keeps waiting.
            RunDeferredStep();
            return;
        }
    }
    Log::Warning(Format("ANIM: Play: no state with hash {0} on layer {1}", hash, layer), this);
}

// Calls the behaviours of one state. A false result means the animator or the layer is gone, and
// callers must return without touching the layer.
bool Animator::Notify(int layer, int state, int which) {
    if (state < 0) return true;
    auto& list = layers_[layer].behaviours[state];
    if (list.empty()) return true;
    Handle<Animator> alive(this);
    // A state other than the current one is the transition's destination and reports its own time.
    const double time = layers_[layer].state == state ? layers_[layer].time : layers_[layer].nextTime;
    const AnimStateInfo info = InfoOf(layer, state, time);
    for (size_t i = 0; i < list.size(); ++i) {
        StateBehaviour& b = *list[i];
        // A counter, not a flag, because a behaviour may call Play and so start another Notify
        // inside this one. Above 0 it makes Update defer its step.
        ++notifying_;
        if (which == 0)
            b.OnStateEnter(*this, info, layer);
        else if (which == 1)
            b.OnStateUpdate(*this, info, layer);
        else
            b.OnStateExit(*this, info, layer);
        // Must come before the decrement: once the animator is freed, its members may not be
        // touched.
        if (!alive || IsDestroyed()) return false;
        --notifying_;
        // A behaviour may have rebound the animator to a controller with fewer layers.
        if (layers_.size() <= size_t(layer)) return false;
    }
    return true;
}

bool Animator::SwitchTo(int layer, int state, float normalizedTime) {
    Layer& l = layers_[layer];
    // The exit calls go out while the old state is still current, so they see its time. A state
    // that was never entered gets none.
    if (l.entered && !Notify(layer, l.state, 2)) return false;
    Layer& again = layers_[layer];
    again.state = state;
    again.settled = false;
    again.time = double(normalizedTime) * LengthOf(def_->layers[layer].states[state]);
    // A start of -1 puts an event at time 0 inside the first window. Starting halfway into a 2
    // second clip sets both time and window start to 1, so earlier events are passed over.
    again.eventsFrom = normalizedTime <= 0.0f ? -1.0 : again.time;
    again.entered = true;
    return Notify(layer, state, 0);
}

bool Animator::Holds(const AnimCondition& c) const {
    // Conditions hold parameter indices, valid here because `values_` and the definition are
    // replaced together.
    const Value& v = values_[c.param];
    const AnimParamType type = def_->parameters[c.param].type;
    using M = AnimCondition::Mode;
    switch (c.mode) {
        case M::If:
            return v.i != 0;
        case M::IfNot:
            return v.i == 0;
        case M::Greater:
            return type == AnimParamType::Float ? v.f > c.threshold : float(v.i) > c.threshold;
        case M::Less:
            return type == AnimParamType::Float ? v.f < c.threshold : float(v.i) < c.threshold;
        case M::Equals:
            return float(v.i) == c.threshold;
        case M::NotEqual:
            return float(v.i) != c.threshold;
    }
    return false;
}

const AnimClip* Animator::FindClip(int layer, int state, KnownClip& known) const {
    const AnimClip* clip = ClipOf(def_->layers[layer].states[state]);
    // With no clip, `from` stays null, so the next ClipOf searches again instead of trusting an
    // empty result. The id and slot let it notice that a remembered clip was freed.
    known = {state, clip ? boundTo_ : nullptr, clip, clip ? clip->InstanceId() : 0, clip ? clip->Slot() : 0};
    return clip;
}

// Takes the first transition in list order that may fire, so order is priority. `from` below 0
// means from any state. False means what it does for Notify.
bool Animator::TryTransitions(int index, KnownClip& current) {
    Layer& l = layers_[index];
    const AnimLayerDef& ld = def_->layers[index];
    const AnimClip* clip = ClipOf(index, l.state, current);
    const float length = clip ? clip->length : 0.0f;
    // A state without a clip or length counts as finished, so exit times up to 1 are met at once.
    const double normalized = length > 0.0f ? l.time / length : 1.0;
    // Skips the scan while nothing can have changed. In a 2 second clip with its earliest exit
    // time at 0.75, tests resume near 1.5 seconds. The tolerance must match the one in the loop,
    // or the two could disagree on whether the time has come.
    if (l.settled && normalized + 1e-6 < l.exitDue) return true;
    // Assumed until a transition fires; the loop gathers the nearest exit time still ahead into
    // `exitDue`.
    l.settled = true;
    l.exitDue = kNever;
    for (const AnimTransition& t : ld.transitions) {
        if (t.from >= 0 && t.from != l.state) continue;
        if (t.from < 0 && t.to == l.state && !t.canTransitionToSelf) continue;
        if (t.hasExitTime && normalized + 1e-6 < t.exitTime) {
            l.exitDue = std::min(l.exitDue, double(t.exitTime));
            continue;
        }
        if (!std::all_of(t.conditions.begin(), t.conditions.end(),
                         [&](const AnimCondition& c) { return Holds(c); }))
            continue;
        l.settled = false;
        // Uses up just the triggers this transition tests; others stay set. It happens before any
        // behaviour is called, so one set again during the enter call survives. Layers stepped
        // later in the same step see the trigger already cleared.
        for (const AnimCondition& c : t.conditions)
            if (def_->parameters[c.param].type == AnimParamType::Trigger && values_[c.param].i != 0) {
                values_[c.param].i = 0;
                Changed(values_[c.param]);
            }
        // Without a duration the source exits and the destination enters right here. Otherwise the
        // destination enters now and the source exits when StepLayer ends the transition.
        if (t.duration <= 0.0f) return SwitchTo(index, t.to, t.offset);
        l.next = t.to;
        // An offset of 0.25 into a 2 second clip starts the destination at 0.5 seconds.
        l.nextTime = double(t.offset) * LengthOf(ld.states[t.to]);
        l.nextEventsFrom = t.offset <= 0.0f ? -1.0 : l.nextTime;
        l.transitionLeft = t.duration;
        return Notify(index, t.to, 0);
    }
    return true;
}

bool Animator::StepLayer(int index, float dt) {
    Handle<Animator> alive(this);
    const AnimLayerDef& ld = def_->layers[index];
    {
        Layer& l = layers_[index];
        if (l.state < 0) return true;
        // Sends the enter calls for a default state, which Rebind set without notifying.
        if (!l.entered) {
            l.entered = true;
            if (!Notify(index, l.state, 0)) return false;
        }
    }
    // Fetched only after the enter calls, which may have rebuilt `layers_`.
    Layer* l = &layers_[index];
    const AnimStateDef& state = ld.states[l->state];
    l->time += double(dt) * StateSpeed(state);
    // State behaviours called below may switch the state or the controller; the clip found here
    // serves the rest of the step, and the next ones, only while neither changes.
    KnownClip known = l->known;
    // Nothing outside the animator has run in this step yet: while that holds, the clip found
    // first is still the state's.
    bool quiet = l->next < 0;
    const AnimClip* current = ClipOf(index, l->state, known);
    // Events fire only when time moved forward; a state standing still fires none again.
    if (current && !current->events.empty() && l->time > l->eventsFrom) {
        quiet = false;
        current->FireEventsBetween(sceneObject(), l->eventsFrom, l->time);
        if (!alive || IsDestroyed()) return false;
    }
    l = &layers_[index];
    // The next window begins where this one ended: a step from 0.9 to 1.1 is followed by one
    // starting at 1.1, so events are not repeated.
    l->eventsFrom = l->time;
    if (l->next >= 0) {
        const AnimStateDef& next = ld.states[l->next];
        // The destination plays alongside the source, at its own speed and with its own events.
        l->nextTime += double(dt) * StateSpeed(next);
        if (const AnimClip* clip = ClipOf(next); clip && l->nextTime > l->nextEventsFrom) {
            clip->FireEventsBetween(sceneObject(), l->nextEventsFrom, l->nextTime);
            if (!alive || IsDestroyed()) return false;
        }
        l = &layers_[index];
        l->nextEventsFrom = l->nextTime;
        // Counts down in animator time, regardless of either state's speed: a duration of 0.25
        // takes two steps of 0.125.
        l->transitionLeft -= dt;
        if (l->transitionLeft <= 0.0f) {
            // The transition ends: the source exits and the destination carries on where it is.
            const int to = l->next;
            const double time = l->nextTime;
            // Called before `state` changes, so that the exit reports the source's time.
            if (!Notify(index, l->state, 2)) return false;
            l = &layers_[index];
            l->state = to;
            // `exitDue` was worked out for the source state and says nothing about the
            // destination.
            l->settled = false;
            l->time = time;
            // Events up to this time have already fired while the state was the destination.
            l->eventsFrom = time;
            l->next = -1;
        }
    }
    if (!l->behaviours[l->state].empty()) {
        quiet = false;
        if (!Notify(index, l->state, 1)) return false;
    }
    if (layers_[index].next >= 0 && !NotifyAny(index, layers_[index].next, 1)) return false;
    // Transitions are not tested while one is under way. A settled layer with no exit time ahead
    // skips even the call.
    if (const Layer& now = layers_[index]; now.next < 0 && !(now.settled && now.exitDue == kNever)) {
        quiet = false;
        if (!TryTransitions(index, known)) return false;
    }
    if (!quiet && (!alive || IsDestroyed())) return false;
    Layer& shown = layers_[index];
    // Poses are not blended: from its start a transition shows the destination's clip.
    const int showing = shown.next >= 0 ? shown.next : shown.state;
    const AnimClip* clip = quiet ? current : ClipOf(index, showing, known);
    // Kept for the next step, where ClipOf checks it against the state, controller and clip before
    // using it.
    shown.known = known;
    if (clip) Show(*clip, shown.next >= 0 ? shown.nextTime : shown.time);
    return true;
}

void Animator::Show(const AnimClip& clip, double stateTime) {
    // A clip that shows nothing skips the time conversion and the search.
    if (!clip.Shows()) return;
    const float at = clip.LocalTime(stateTime);
    if (clip.curves.empty()) return clip.Apply(sceneObject(), at);
    // Rebind already made entries for the curved clips of the definition; a clip without one gets
    // an empty entry below, which Apply receives.
    for (CurveTargets& targets : curveTargets_)
        if (targets.clipId == clip.InstanceId()) return clip.Apply(sceneObject(), at, targets);
    curveTargets_.emplace_back();
    clip.Apply(sceneObject(), at, curveTargets_.back());
}

// Fires no events and moves no time, so it can be called between steps without disturbing them.
void Animator::ApplyPose() {
    if (!def_) return;
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i) {
        const Layer& l = layers_[i];
        if (l.state < 0) continue;
        const bool next = l.next >= 0;
        if (const AnimClip* clip = ClipOf(def_->layers[i].states[next ? l.next : l.state]))
            Show(*clip, next ? l.nextTime : l.time);
    }
}

void Animator::SetCullingMode(AnimCulling mode) {
    // Compared before the assignment, so setting AlwaysAnimate again does not redraw.
    const bool show = mode == AnimCulling::AlwaysAnimate && cullingMode != mode;
    cullingMode = mode;
    if (show) ApplyPose();
}

void Animator::Update(float deltaTime) {
    if (notifying_ > 0) {
        // Several requests add up to one step: two of 0.1 become a single step of 0.2.
        deferredStep_ += deltaTime;
        hasDeferredStep_ = true;
        return;
    }
    Step(deltaTime);
    if (hasDeferredStep_) RunDeferredStep();
}

void Animator::RunDeferredStep() {
    // The request is cleared before Step, because behaviours in that step may ask for another; the
    // loop then runs it too.
    while (hasDeferredStep_ && notifying_ == 0 && !IsDestroyed()) {
        const float dt = deferredStep_;
        deferredStep_ = 0.0f;
        hasDeferredStep_ = false;
        Step(dt);
    }
}

void Animator::Step(float deltaTime) {
    if (!def_ || IsDestroyed()) return;
    if (controller.get() != boundTo_) {
        Rebind();  // the controller was replaced or freed
        if (!def_) return;
    }
    // Multiplies with the state's speed later: 0.02 seconds at animator speed 1.5 in a state of
    // speed 2 moves its time by 0.06.
    const float dt = deltaTime * speed;
    // The size is read anew on each pass since a layer's behaviours may rebind. A false result
    // leaves the remaining layers unstepped.
    for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
        if (!StepLayer(i, dt)) return;
}

}  // namespace engine

// Registers no fields of its own; it is the base that subclasses name when they register.
GRAVIK_REFLECT(engine::StateBehaviour, "StateBehaviour") {}

GRAVIK_REFLECT(engine::AnimCulling, "AnimCulling") {
    type.Values();
}

GRAVIK_REFLECT(engine::AnimUpdateMode, "AnimUpdateMode") {
    type.Values();
}

// Registers the settings only. Current states, times and parameter values are left out, and Rebind
// sets them from the controller.
GRAVIK_REFLECT(engine::Animator, "Animator") {
    using T = engine::Animator;
    type.Base<engine::Behaviour>()
        .Field("controller", &T::controller)
        .Field("speed", &T::speed)
        .Field("cullingMode", &T::cullingMode)
        .Field("updateMode", &T::updateMode)
        .Field("keepAnimatorStateOnDisable", &T::keepAnimatorStateOnDisable);
}
