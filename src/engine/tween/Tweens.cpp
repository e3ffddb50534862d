/*
 * Builds tweens as getter and setter pairs over four float lanes and runs them for the current
 * World. A factory packs its value into a Vector4, wraps the target in a handle where there is
 * one, and passes the tween to the manager, which stores it in a slot and returns a handle made of
 * serial, slot and generation. The manager's frame hook then advances root tweens. Killing only
 * marks a tween; its slot is freed and its generation raised when the outermost Guard ends, so
 * callbacks may kill or add tweens during a walk. Bulk controls by key use the same guarded walk.
 */
#include "engine/tween/Tweens.h"

#include <any>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeInfo.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

// Gives each manager its own number, so a handle made by one World's manager does not resolve in
// the manager of a later World, even when slot and generation agree.
uint32_t nextSerial = 1;

Vector4 Lanes(Vector2 v) {
    return {v.x, v.y, 0.0f, 0.0f};
}
Vector4 Lanes(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}
Color ColorOf(const Vector4& v) {
    return {v.x, v.y, v.z, v.w};
}

// The tween is still unowned by a manager here, so callers can set mode, target and other fields
// before Start takes it. A negative duration becomes zero: -2 is stored as 0.
std::unique_ptr<ValueTween> MakeValue(std::function<Vector4()> get, std::function<void(const Vector4&)> set,
                                      Vector4 end, float duration, int lanes) {
    auto t = std::make_unique<ValueTween>();
    t->getter = std::move(get);
    t->setter = std::move(set);
    t->endInput = end;
    t->duration = std::max(0.0f, duration);
    t->lanes = lanes;
    return t;
}

// A value tween over one member of a live object: the getter and setter see the object only
// while its handle holds, and the object becomes the tween's target.
template <typename T, typename Get, typename Set>
std::unique_ptr<ValueTween> OnObject(T& object, Get get, Set set, Vector4 end, float duration, int lanes) {
    // The lambdas dereference the handle without testing it. They depend on the target set below,
    // which lets TargetLost stop the tween before the getter or setter runs.
    Handle<T> h(&object);
    auto t = MakeValue([h, get] { return get(*h.get()); }, [h, set](const Vector4& v) { set(*h.get(), v); },
                       end, duration, lanes);
    // Both fields are needed: an object key matches a tween only when hasTarget is set and the
    // instance ids agree.
    t->target = Handle<Object>(&object);
    t->hasTarget = true;
    return t;
}

// Takes ownership in either case: without a manager the tween is destroyed on return and the
// caller gets a default handle.
TweenHandle Start(std::unique_ptr<Tween> tween) {
    TweenManager* manager = World::RequireService<TweenManager>("TWEEN: tweens need a World");
    return manager ? manager->Add(std::move(tween)) : TweenHandle();
}

// Shared base of punches and shakes. `which` selects local position (0), local scale (1) or local
// Euler angles (any other value), and `amount` travels in the tween's end value although it is a
// size, not a destination. The result is not started, so that Punch and Shake can fill in their
// own fields first.
std::unique_ptr<ValueTween> Wobble(Transform& transform, int which, ValueTween::Mode mode, Vector3 amount,
                                   float duration) {
    auto get = [which](Transform& t) -> Vector4 {
        return which == 0 ? t.localPosition() : which == 1 ? t.localScale() : t.localEulerAngles();
    };
    auto set = [which](Transform& t, const Vector4& v) {
        if (which == 0)
            t.SetLocalPosition(v);
        else if (which == 1)
            t.SetLocalScale(v);
        else
            t.SetLocalEulerAngles(v);
    };
    auto tween = OnObject(transform, get, set, amount, duration, 3);
    tween->mode = mode;
    tween->ease = Ease::Linear;
    // One counter serves punches and shakes together: the first gets seed 1, the next 2, so two
    // wobbles started with equal arguments still have different seeds.
    static uint32_t shakes = 0;
    tween->seed = ++shakes;
    return tween;
}

}  // namespace

// --- TweenManager -------------------------------------------------------------------------------

TweenManager::TweenManager(World& world) : world_(world), serial_(nextSerial++) {
    // The hook captures `this`, so the destructor has to remove it under the same phase and name.
    // Both clock deltas are passed because each tween chooses between them.
    world_.AddHook(FramePhase::Tweens, "tweens", [this] {
        const WorldClock& c = world_.clock();
        Update(c.deltaTime, c.unscaledDeltaTime);
    });
}

TweenManager::~TweenManager() {
    world_.RemoveHook(FramePhase::Tweens, "tweens");
}

// Reuses the most recently freed slot before growing the list. The slot's generation is kept, not
// reset: if slot 3 was freed at generation 1, its next tween gets a handle with generation 2, and
// old handles to slot 3 stay dead.
TweenHandle TweenManager::Add(std::unique_ptr<Tween> tween) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    // Taken only after the possible emplace_back, which can move the slots and would leave an
    // earlier reference dangling.
    Slot& slot = slots_[index];
    tween->manager = this;
    tween->slot = index;
    tween->delayLeft = tween->delay;
    slot.tween = std::move(tween);
    return HandleOf(*slot.tween);
}

// Needs serial, slot and generation to agree. A killed tween stops resolving at once, even while
// its memory waits for Sweep.
Tween* TweenManager::Resolve(uint32_t serial, uint32_t slot, uint32_t generation) const {
    if (serial != serial_ || slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    if (s.generation != generation || !s.tween || s.tween->killed) return nullptr;
    return s.tween.get();
}

TweenHandle TweenManager::HandleOf(const Tween& tween) const {
    TweenHandle h;
    h.serial_ = serial_;
    h.slot_ = tween.slot;
    h.generation_ = slots_[tween.slot].generation;
    return h;
}

// Advances root tweens only; one with a parent is passed over. The guard keeps a tween killed by a
// callback allocated until the walk ends, so `t` stays valid through Advance.
void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
    Guard guard(*this);
    const size_t n = slots_.size();  // tweens made during the walk start next frame
    for (size_t i = 0; i < n; ++i) {
        // Holds the tween itself and not its Slot: a callback that adds a tween may reallocate the
        // slot list, but the heap object does not move.
        Tween* t = slots_[i].tween.get();
        if (!t || t->killed || t->parent) continue;
        // Must come before Advance, since object getters and setters dereference their handle
        // unchecked.
        if (t->TargetLost()) {
            KillSilently(*t);
            continue;
        }
        t->Advance(t->unscaled ? unscaledDeltaTime : deltaTime);
    }
}

// The killed flag is set before any callback, so an onKill that kills the same tween again returns
// at the first line and the slot enters the dead list once. The guard matters outside a walk too:
// if onKill kills another tween, that inner call would otherwise sweep and free this one while its
// callback is still running.
void TweenManager::Kill(Tween& tween) {
    if (tween.killed) return;
    Guard guard(*this);
    tween.killed = true;
    dead_.push_back(tween.slot);
    if (auto* seq = dynamic_cast<TweenSequence*>(&tween)) seq->KillChildren(false);
    if (tween.onKill) tween.onKill();
}

// Drops onKill before anything else, as Kill would call it. The pass over a sequence's children
// with true also has to precede Kill, which makes its own pass with false.
void TweenManager::KillSilently(Tween& tween) {
    if (tween.killed) return;
    tween.onKill = nullptr;
    if (auto* seq = dynamic_cast<TweenSequence*>(&tween)) seq->KillChildren(true);
    Kill(tween);
}

// A key of kind None accepts every tween. Otherwise the id is compared first, and an object key
// may also match through the target, so a tween with an unrelated id is still found by its object.
bool TweenManager::Matches(const Tween& tween, const TweenKey& key) {
    if (key.kind == TweenKey::Kind::None) return true;
    if (tween.id == key) return true;
    return key.kind == TweenKey::Kind::Object && tween.hasTarget && tween.target.InstanceId() == key.number;
}

// Counts paused and completed tweens as well, as long as they are not killed; a sequence counts as
// one because its children have a parent.
size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (const Slot& s : slots_)
        if (s.tween && !s.tween->killed && !s.tween->parent) ++n;
    return n;
}

void TweenManager::Sweep() {
    // Freeing runs destructors of callbacks, which may kill more; take the list first.
    while (!dead_.empty()) {
        const uint32_t index = dead_.back();
        dead_.pop_back();
        Slot& slot = slots_[index];
        // `gone` is destroyed at the end of the iteration, when the slot already has its new
        // generation and is on the free list. A destructor that resolves, adds or kills tweens
        // therefore finds the manager consistent.
        std::unique_ptr<Tween> gone = std::move(slot.tween);
        ++slot.generation;
        free_.push_back(index);
    }
}

// --- Tweens -------------------------------------------------------------------------------------

TweenManager* Tweens::Manager() {
    World* world = World::Current();
    return world ? &world->Service<TweenManager>() : nullptr;
}

TweenHandle Tweens::ToLanes(std::function<Vector4()> get, std::function<void(const Vector4&)> set,
                            Vector4 end, float duration, int lanes) {
    return Start(MakeValue(std::move(get), std::move(set), end, duration, lanes));
}

// The value rides in x with the other lanes at zero, so an end of 5 is stored as (5, 0, 0, 0) and
// only one lane counts.
TweenHandle Tweens::To(std::function<float()> get, std::function<void(float)> set, float end,
                       float duration) {
    return ToLanes([get = std::move(get)] { return Vector4(get(), 0.0f, 0.0f, 0.0f); },
                   [set = std::move(set)](const Vector4& v) { set(v.x); }, Vector4(end, 0.0f, 0.0f, 0.0f),
                   duration, 1);
}

TweenHandle Tweens::To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                       float duration) {
    return ToLanes([get = std::move(get)] { return Lanes(get()); },
                   [set = std::move(set)](const Vector4& v) { set(Vector2(v.x, v.y)); }, Lanes(end), duration,
                   2);
}

TweenHandle Tweens::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                       float duration) {
    return ToLanes([get = std::move(get)] { return Vector4(get()); },
                   [set = std::move(set)](const Vector4& v) { set(Vector3(v)); }, Vector4(end), duration, 3);
}

// Red, green, blue and alpha map to x, y, z and w, which uses all four lanes.
TweenHandle Tweens::To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                       float duration) {
    return ToLanes([get = std::move(get)] { return Lanes(get()); },
                   [set = std::move(set)](const Vector4& v) { set(ColorOf(v)); }, Lanes(end), duration, 4);
}

// The setter reads the colour afresh and replaces only alpha, so changes made to red, green or
// blue while the tween runs survive. The getter is copied, not moved, because both lambdas need
// it.
TweenHandle Tweens::ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float end,
                            float duration) {
    return ToLanes([get] { return Vector4(get().a, 0.0f, 0.0f, 0.0f); },
                   [get, set = std::move(set)](const Vector4& v) {
                       Color c = get();
                       c.a = v.x;
                       set(c);
                   },
                   Vector4(end, 0.0f, 0.0f, 0.0f), duration, 1);
}

// A sequence enters the manager as an ordinary root tween through the same Start, and the returned
// handle is then wrapped.
SequenceHandle Tweens::NewSequence() {
    return SequenceHandle(Start(std::make_unique<TweenSequence>()));
}

TweenHandle Tweens::Move(Transform& transform, Vector3 end, float duration) {
    return Start(OnObject(
        transform, [](Transform& t) { return Vector4(t.position()); },
        [](Transform& t, const Vector4& v) { t.SetPosition(v); }, end, duration, 3));
}

namespace {
// One axis of the world or local position.
TweenHandle MoveAxis(Transform& transform, int axis, bool local, float end, float duration) {
    auto get = [axis, local](Transform& t) {
        const Vector3 p = local ? t.localPosition() : t.position();
        return Vector4(axis == 0 ? p.x : p.y, 0.0f, 0.0f, 0.0f);
    };
    auto set = [axis, local](Transform& t, const Vector4& v) {
        Vector3 p = local ? t.localPosition() : t.position();
        (axis == 0 ? p.x : p.y) = v.x;
        if (local)
            t.SetLocalPosition(p);
        else
            t.SetPosition(p);
    };
    return Start(OnObject(transform, get, set, Vector4(end, 0.0f, 0.0f, 0.0f), duration, 1));
}
}  // namespace

TweenHandle Tweens::MoveX(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 0, false, end, duration);
}
TweenHandle Tweens::MoveY(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 1, false, end, duration);
}
TweenHandle Tweens::MoveLocalX(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 0, true, end, duration);
}
TweenHandle Tweens::MoveLocalY(Transform& transform, float end, float duration) {
    return MoveAxis(transform, 1, true, end, duration);
}

TweenHandle Tweens::MoveLocal(Transform& transform, Vector3 end, float duration) {
    return Start(OnObject(
        transform, [](Transform& t) { return Vector4(t.localPosition()); },
        [](Transform& t, const Vector4& v) { t.SetLocalPosition(v); }, end, duration, 3));
}

TweenHandle Tweens::Scale(Transform& transform, Vector3 end, float duration) {
    return Start(OnObject(
        transform, [](Transform& t) { return Vector4(t.localScale()); },
        [](Transform& t, const Vector4& v) { t.SetLocalScale(v); }, end, duration, 3));
}

// Applies the factor to z as well: 2 becomes (2, 2, 2).
TweenHandle Tweens::Scale(Transform& transform, float end, float duration) {
    return Scale(transform, Vector3(end, end, end), duration);
}

// Tweens the z component of the world Euler angles and leaves x and y as they are at each write.
// The end angle is not wrapped here: 450 is stored as 450.
TweenHandle Tweens::RotateZ(Transform& transform, float endDegrees, float duration) {
    return Start(OnObject(
        transform, [](Transform& t) { return Vector4(t.eulerAngles().z, 0.0f, 0.0f, 0.0f); },
        [](Transform& t, const Vector4& v) {
            Vector3 e = t.eulerAngles();
            e.z = v.x;
            t.SetEulerAngles(e);
        },
        Vector4(endDegrees, 0.0f, 0.0f, 0.0f), duration, 1));
}

TweenHandle Tweens::ColorSprite(SpriteRenderer& renderer, Color end, float duration) {
    return Start(OnObject(
        renderer, [](SpriteRenderer& r) { return Lanes(r.color); },
        [](SpriteRenderer& r, const Vector4& v) { r.color = ColorOf(v); }, Lanes(end), duration, 4));
}

// Writes alpha in place, so it can run alongside code that changes the other channels.
TweenHandle Tweens::FadeSprite(SpriteRenderer& renderer, float alpha, float duration) {
    return Start(OnObject(
        renderer, [](SpriteRenderer& r) { return Vector4(r.color.a, 0.0f, 0.0f, 0.0f); },
        [](SpriteRenderer& r, const Vector4& v) { r.color.a = v.x; }, Vector4(alpha, 0.0f, 0.0f, 0.0f),
        duration, 1));
}

// Looks the member up once and checks it before making the tween, so a bad name is reported at the
// call and not in a later frame.
TweenHandle Tweens::FloatProperty(Object& object, std::string_view member, float end, float duration) {
    const TypeInfo* type = TypeRegistry::OfObject(object);
    const FieldInfo* field = type ? type->FindField(member) : nullptr;
    // The type has to be exactly float; an int or double member is refused, because the getter's
    // any_cast<float> would throw on it.
    if (!field || field->type != typeid(float) || !field->CanRead() || !field->CanWrite()) {
        Log::Error(Format("TWEEN: {0} has no readable and writable float member '{1}'",
                          type ? type->Name() : "an unregistered type", member));
        return {};
    }
    // The lambdas outlive this call, so they need their own copy of the name; the view may point
    // to a temporary.
    std::string name(member);
    auto get = [type, name](Object& o) {
        // dynamic_cast to void* yields the address of the most derived object, which can differ
        // from the Object base address.
        return Vector4(std::any_cast<float>(type->Get(dynamic_cast<void*>(&o), name)), 0.0f, 0.0f, 0.0f);
    };
    auto set = [type, name](Object& o, const Vector4& v) {
        type->Set(dynamic_cast<void*>(&o), name, std::any(v.x));
    };
    return Start(OnObject(object, get, set, Vector4(end, 0.0f, 0.0f, 0.0f), duration, 1));
}

namespace {
// The extra fields are set between Wobble and Start, because Start gives the tween away.
TweenHandle Punch(Transform& transform, int which, Vector3 punch, float duration, int vibrato,
                  float elasticity) {
    auto t = Wobble(transform, which, ValueTween::Mode::Punch, punch, duration);
    t->vibrato = vibrato;
    t->elasticity = elasticity;
    return Start(std::move(t));
}
}  // namespace

TweenHandle Tweens::PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato,
                                  float elasticity) {
    return Punch(transform, 0, punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                               float elasticity) {
    return Punch(transform, 1, punch, duration, vibrato, elasticity);
}
TweenHandle Tweens::PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato,
                                  float elasticity) {
    return Punch(transform, 2, punch, duration, vibrato, elasticity);
}

namespace {
// Takes duration before strength, while Wobble expects the amount first; keep that swap in mind
// when changing either call.
TweenHandle Shake(Transform& transform, int which, float duration, Vector3 strength, int vibrato,
                  float randomness, bool fadeOut) {
    auto t = Wobble(transform, which, ValueTween::Mode::Shake, strength, duration);
    t->vibrato = vibrato;
    t->randomness = randomness;
    t->fadeOut = fadeOut;
    return Start(std::move(t));
}
}  // namespace

TweenHandle Tweens::ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Shake(transform, 0, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato,
                               float randomness, bool fadeOut) {
    return Shake(transform, 1, duration, strength, vibrato, randomness, fadeOut);
}
TweenHandle Tweens::ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato,
                                  float randomness, bool fadeOut) {
    return Shake(transform, 2, duration, strength, vibrato, randomness, fadeOut);
}

namespace {
// Returns how many root tweens matched, or 0 without a manager. Its guard spans the whole walk: a
// Kill inside the callback raises the depth from 1 to 2 and back to 1, so nothing is freed until
// this function returns.
template <typename F>
int ForEach(TweenManager* m, const TweenKey& key, F&& call) {
    if (!m) return 0;
    TweenManager::Guard guard(*m);
    return m->ForEachMatch(key, call);
}
}  // namespace

// Completion comes first, while the tween is still alive. If that already killed it, the following
// Kill returns at once, and the guard in ForEach keeps the reference valid.
int Tweens::Kill(const TweenKey& key, bool complete) {
    TweenManager* m = Manager();
    return ForEach(m, key, [&](Tween& t) {
        if (complete) t.CompleteNow();
        m->Kill(t);
    });
}
int Tweens::Complete(const TweenKey& key) {
    return ForEach(Manager(), key, [](Tween& t) { t.CompleteNow(); });
}
int Tweens::Pause(const TweenKey& key) {
    return ForEach(Manager(), key, [](Tween& t) { t.playing = false; });
}
int Tweens::Play(const TweenKey& key) {
    return ForEach(Manager(), key, [](Tween& t) { t.Resume(); });
}
// Differs from Rewind in the first argument to Reset, and lets the caller leave out the delay,
// which Rewind always includes.
int Tweens::Restart(const TweenKey& key, bool includeDelay) {
    return ForEach(Manager(), key, [&](Tween& t) { t.Reset(true, includeDelay); });
}
int Tweens::Rewind(const TweenKey& key) {
    return ForEach(Manager(), key, [](Tween& t) { t.Reset(false, true); });
}
// A paused or completed tween counts only with alsoPaused. The walk goes on after a hit, since
// ForEach has no early exit.
bool Tweens::IsTweening(const TweenKey& key, bool alsoPaused) {
    bool found = false;
    ForEach(Manager(), key, [&](Tween& t) {
        if (alsoPaused || (t.playing && !t.complete)) found = true;
    });
    return found;
}
// Relies on a default key being of the kind that Matches accepts for every tween.
int Tweens::KillAll(bool complete) {
    return Kill(TweenKey(), complete);
}
int Tweens::ActiveCount() {
    TweenManager* m = Manager();
    return m ? static_cast<int>(m->ActiveCount()) : 0;
}

}  // namespace engine
