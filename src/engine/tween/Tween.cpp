/*
 * Runs tweens over time and gives game code handles to control them. Advance handles pausing,
 * delay and direction, then GotoTime captures start values once, clamps the time, renders and
 * completes. RenderAt turns total time into a loop and a local time, which a value tween turns
 * into a setter call and a sequence into moves of its children, again through GotoTime. Callbacks
 * can kill or pause a tween at almost any step, so `killed` is tested again after them and the
 * object must outlive the call. Handles look their tween up on every call.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/base/Assert.h"
#include "engine/tween/Tweens.h"

namespace engine {
namespace {

// A repeatable value in [-1, 1] for a shake segment and lane, so shakes never draw from the
// game's shared random generator.
float Noise(uint32_t seed, int64_t segment, int lane) {
    // The lane is offset by one so that lane 0 also contributes to the hash.
    uint32_t h = seed * 0x9E3779B1u ^ static_cast<uint32_t>(segment) * 0x85EBCA77u ^
                 static_cast<uint32_t>(lane + 1) * 0xC2B2AE3Du;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // Maps the full 32-bit range linearly: 0 gives -1 and the largest value gives 1.
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

}  // namespace

// --- Tween --------------------------------------------------------------------------------------

void Tween::Advance(float dt) {
    // A finished tween keeps `playing` set, so `complete` is what stops it; playing backwards is
    // still allowed from the end.
    if (killed || !playing || (complete && !backwards)) return;
    if (delayLeft > 0.0f) {
        delayLeft -= dt;
        if (delayLeft > 0.0f) return;
        // The part of the frame left after the delay moves the tween: with 0.1 s to wait and a dt
        // of 0.25, it advances 0.15 s.
        dt = -delayLeft;
        delayLeft = 0.0f;
    }
    if (!playAnnounced) {
        playAnnounced = true;
        if (onPlay) onPlay();
        // onPlay may have killed or paused the tween, in which case this frame must not move it.
        if (killed || !playing) return;
    }
    GotoTime(elapsed + (backwards ? -double(dt) : double(dt)));
    if (!killed && backwards && elapsed <= 0.0) playing = false;  // rewound: waits, paused
}

void Tween::GotoTime(double time, bool fireCallbacks) {
    if (killed) return;
    // Start values are captured on the first move, not at creation, so a tween begins from
    // wherever its target is by then.
    if (!started) {
        started = true;
        Startup();
    }
    // Read after Startup, because a speed-based tween gets its duration there.
    const double total = TotalDuration();
    time = std::max(0.0, time);
    if (!Endless()) time = std::min(time, total);
    elapsed = time;
    const bool atEnd = !Endless() && time >= total;
    // Leaving the end re-arms completion, so onComplete runs again on the next arrival, while
    // seeking to the end twice in a row runs it once.
    if (!atEnd) complete = false;
    RenderAt(time);
    if (killed) return;
    if (fireCallbacks && onUpdate) onUpdate();
    if (killed || !atEnd || complete) return;
    complete = true;
    if (fireCallbacks && onComplete) onComplete();
    // Children of a sequence are left alive, since the timeline may still rewind or replay them.
    if (!killed && autoKill && !parent && manager) manager->Kill(*this);
}

void Tween::RenderAt(double time) {
    // Avoids dividing by zero below; a value tween without length renders progress 1, its end
    // value.
    if (duration <= 0.0f) {
        Render(0.0, std::max(0, loops - 1));
        return;
    }
    int loop;
    double local;
    // The end needs its own case: with duration 2 and 3 loops, time 6 would divide into loop 3 at
    // local 0, the start of a loop that does not exist, instead of loop 2 at local 2.
    if (!Endless() && time >= TotalDuration()) {
        loop = loops - 1;
        local = duration;
    } else {
        loop = static_cast<int>(std::floor(time / duration));
        local = time - double(loop) * duration;
    }
    // With duration 2, time 2.5 is loop 1 at local 0.5, which a yoyo shows as 1.5.
    if (loopType == LoopType::Yoyo && (loop & 1)) local = duration - local;
    Render(local, loop);
}

// `started` is left alone, so a restart reuses the start values captured the first time instead of
// reading the target again. A tween that never started has nothing to put back and is not
// rendered.
void Tween::Reset(bool play, bool includeDelay) {
    if (killed) return;
    elapsed = 0.0;
    complete = false;
    backwards = false;
    delayLeft = includeDelay ? delay : 0.0f;
    playing = play;
    playAnnounced = false;
    OnReset();
    if (started) RenderAt(0.0);
}

void Tween::CompleteNow() {
    if (killed || Endless() || complete) return;
    backwards = false;
    delayLeft = 0.0f;
    GotoTime(TotalDuration());
}

// --- ValueTween ---------------------------------------------------------------------------------

void ValueTween::Startup() {
    if (TargetLost()) return;
    if (!startFixed) startValue = getter();
    // Punch and shake need just the start value; they use endInput as a strength, not as a
    // destination.
    if (mode != Mode::Lerp) return;
    // endInput stays as given, so the end can be derived again whenever Startup is rerun.
    endValue = relative ? startValue + endInput : endInput;
    if (speedBased) {
        float distance = 0.0f;
        for (int i = 0; i < lanes; ++i)
            distance += (endValue[i] - startValue[i]) * (endValue[i] - startValue[i]);
        // A move by (3, 4, 0) over three lanes at speed 10 covers distance 5 and takes 0.5 s; a
        // speed of zero or less gives no duration.
        duration = speed > 0.0f ? std::sqrt(distance) / speed : 0.0f;
    }
}

Vector4 ValueTween::ValueAt(float p) const {
    switch (mode) {
        case Mode::Lerp:
            // The ends bypass the arithmetic, so rounding cannot leave the target slightly off its
            // start or end value.
            if (p <= 0.0f) return startValue;
            if (p >= 1.0f) return endValue;
            return startValue + (endValue - startValue) * Evaluate(ease, p, shape);
        case Mode::Punch: {
            if (p <= 0.0f || p >= 1.0f) return startValue;
            // Each unit of vibrato is half a sine wave, alternating sides of the start value. With
            // vibrato 10 and elasticity 0.5, p = 0.05 gives 0.95 of the punch and p = 0.15 gives
            // -0.85 * 0.5 = -0.425.
            const float swing = std::sin(p * std::numbers::pi_v<float> * float(std::max(1, vibrato)));
            const float amount =
                (1.0f - p) * (swing >= 0.0f ? swing : swing * std::clamp(elasticity, 0.0f, 1.0f));
            return startValue + endInput * amount;
        }
        case Mode::Shake: {
            if (p <= 0.0f || p >= 1.0f) return startValue;
            // For shakes vibrato counts segments per second: 10 over 0.5 s makes 5.
            const int segments = std::max(1, static_cast<int>(std::round(float(vibrato) * duration)));
            const float s = p * float(segments);
            const int64_t k = static_cast<int64_t>(s);
            const float f = s - float(k);
            const float spread = std::clamp(randomness / 180.0f, 0.0f, 1.0f);
            // Offset at a segment boundary. It is zero at both outer boundaries, so the shake
            // leaves from and returns to the start value. Inner ones alternate sides, with noise
            // mixed in: randomness 90 gives spread 0.5, which keeps odd boundaries in [0, 1] and
            // even ones in [-1, 0].
            auto offset = [&](int64_t segment, int lane) {
                if (segment <= 0 || segment >= segments) return 0.0f;
                const float side = (segment & 1) ? 1.0f : -1.0f;
                return side * (1.0f - spread) + Noise(seed, segment, lane) * spread;
            };
            const float fade = fadeOut ? 1.0f - p : 1.0f;
            Vector4 out = startValue;
            for (int i = 0; i < 4; ++i) {
                // Blends linearly between the two boundaries around p, so the motion has no jumps.
                // A lane with zero strength keeps its start value.
                const float a = offset(k, i), b = offset(k + 1, i);
                out[i] += endInput[i] * (a + (b - a) * f) * fade;
            }
            return out;
        }
    }
    return startValue;
}

void ValueTween::Render(double local, int) {
    // The setter must not run once the target is gone.
    if (TargetLost()) return;
    const float p = duration > 0.0f ? static_cast<float>(local / duration) : 1.0f;
    setter(ValueAt(p));
}

// --- TweenSequence ------------------------------------------------------------------------------

double TweenSequence::Item::End() const {
    return tween ? start + tween->TotalDuration() : start;
}

void TweenSequence::Add(double start, Tween* tween) {
    tween->parent = this;
    if (tween->loops < 0) tween->loops = 1;  // an endless child would hold the timeline for ever
    Item item;
    // The child's delay becomes part of its place on the timeline, since GotoTime ignores
    // delayLeft. A child added at 2 with delay 0.5 and duration 1 runs from 2.5 to 3.5.
    item.start = start + tween->delay;
    tween->delayLeft = 0.0f;
    item.tween = tween;
    items.push_back(std::move(item));
    // Stored without the child's delay, so a joined tween lines up with the slot and not with the
    // delayed start.
    lastStart = start;
    duration = std::max(duration, static_cast<float>(items.back().End()));
}

void TweenSequence::AddCallback(double start, std::function<void()> callback) {
    Item item;
    item.start = start;
    item.callback = std::move(callback);
    items.push_back(std::move(item));
    // A callback placed past the end lengthens the timeline; lastStart is untouched, so Join still
    // refers to the last tween added.
    duration = std::max(duration, static_cast<float>(start));
}

void TweenSequence::KillChildren(bool silently) {
    for (Item& item : items) {
        if (!item.tween || item.tween->killed) continue;
        // Dropped before the kill, so no onKill is left to run for this child.
        if (silently) item.tween->onKill = nullptr;
        manager->Kill(*item.tween);
    }
}

void TweenSequence::OnReset() {
    RewindChildren();
    // Items count as reached when their start is greater than position_, so it must lie below 0
    // for those at time 0 to run.
    position_ = -1.0;
    loop_ = 0;
}

void TweenSequence::Render(double local, int loop) {
    if (loop < loop_) {
        OnReset();
    } else if (loop > loop_) {
        // Finish the loop that ended first (its callbacks and completions), then begin the next.
        if (loopType == LoopType::Restart) {
            MoveTo(duration);
            if (killed) return;
            RewindChildren();
            position_ = -1.0;
        } else {
            // An even yoyo loop ends at the full duration and an odd one at 0. Nothing is rewound,
            // because the next loop continues from that turning point.
            MoveTo((loop_ & 1) ? 0.0 : double(duration));
            if (killed) return;
        }
        loop_ = loop;
    }
    MoveTo(local);
}

// Going forwards, the move is cut at every start and end on the way. With children at 0 to 1 and 1
// to 2, moving from 0.5 to 1.6 stops at 1, where the first completes and the second starts, then
// goes on to 1.6. A single jump would let later children capture start values too late. Going
// backwards, children are rendered and the sequence's own callbacks are skipped.
void TweenSequence::MoveTo(double target) {
    if (target < position_) {
        RenderChildren(target, true);
        position_ = target;
        return;
    }
    for (;;) {
        // The next time something starts, ends or is called, up to the target.
        double next = target;
        for (const Item& item : items) {
            if (item.start > position_ && item.start < next) next = item.start;
            const double end = item.End();
            if (item.tween && end > position_ && end < next) next = end;
        }
        const double previous = position_;
        position_ = next;
        for (Item& item : items) {
            if (item.tween) {
                Tween& child = *item.tween;
                const double local = next - item.start;
                // Finished children are passed over, so they do not overwrite a later child that
                // drives the same value.
                if (child.killed || local < 0.0 || (child.complete && local >= child.TotalDuration()))
                    continue;
                child.GotoTime(local);
            } else if (item.start > previous && item.start <= next && item.callback) {
                item.callback();
            }
            if (killed) return;
        }
        if (next >= target) return;
    }
}

void TweenSequence::RenderChildren(double local, bool reverse) {
    const size_t n = items.size();
    for (size_t k = 0; k < n; ++k) {
        Item& item = items[reverse ? n - 1 - k : k];
        // A child that has not started must be skipped, because GotoTime would make it capture its
        // start values now.
        if (!item.tween || item.tween->killed || !item.tween->started) continue;
        item.tween->GotoTime(std::clamp(local - item.start, 0.0, item.tween->TotalDuration()));
        if (killed) return;
    }
}

// Goes from last to first, so when several children drive one value, the earliest child's start
// value is what remains.
void TweenSequence::RewindChildren() {
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Tween* child = it->tween;
        if (!child || child->killed) continue;
        if (child->started) child->GotoTime(0.0, false);
        // A child of zero length is at its end even at time 0 and was just marked complete;
        // clearing that lets it run in the next pass.
        child->complete = false;
        child->OnReset();
    }
}

// --- Handles ------------------------------------------------------------------------------------

Tween* TweenHandle::get() const {
    World* world = World::Current();
    if (!world || serial_ == 0) return nullptr;
    TweenManager* manager = world->FindService<TweenManager>();
    return manager ? manager->Resolve(serial_, slot_, generation_) : nullptr;
}

template <typename F>
TweenHandle& TweenHandle::With(F&& change) {
    if (Tween* t = get()) {
        // Held until the change returns, since changes such as Kill and Goto still read the tween
        // after callbacks that may have killed it.
        TweenManager::Guard guard(*t->manager);
        change(*t);
    }
    return *this;
}

bool TweenHandle::IsPlaying() const {
    const Tween* t = get();
    // A child also needs its direct parent to be playing, as its own flag stays set while the
    // sequence is paused.
    return t && t->playing && !(t->complete && !t->backwards) && !(t->parent && !t->parent->playing);
}
bool TweenHandle::IsComplete() const {
    const Tween* t = get();
    return t && t->complete;
}
bool TweenHandle::IsBackwards() const {
    const Tween* t = get();
    return t && t->backwards;
}
float TweenHandle::Duration(bool includeLoops) const {
    const Tween* t = get();
    if (!t) return 0.0f;
    return includeLoops ? static_cast<float>(t->Endless() ? INFINITY : t->TotalDuration()) : t->duration;
}
float TweenHandle::Elapsed(bool includeLoops) const {
    const Tween* t = get();
    if (!t) return 0.0f;
    if (includeLoops || t->duration <= 0.0f) return static_cast<float>(t->elapsed);
    // With duration 2, 5 s elapsed gives 1; an exact multiple gives 0. Yoyo loops are not mirrored
    // here.
    return static_cast<float>(std::fmod(t->elapsed, double(t->duration)));
}
int TweenHandle::CompletedLoops() const {
    const Tween* t = get();
    if (!t || t->duration <= 0.0f) return t && t->complete ? std::max(1, t->loops) : 0;
    // The small addition keeps an elapsed time that rounding left just below a loop boundary from
    // losing that loop.
    return static_cast<int>(std::floor(t->elapsed / t->duration + 1e-6));
}

TweenHandle& TweenHandle::SetEase(Ease ease, float overshootOrAmplitude, float period) {
    return With([&](Tween& t) {
        if (auto* v = dynamic_cast<ValueTween*>(&t)) {
            v->ease = ease;
            v->shape = {overshootOrAmplitude, period};
        }
    });
}
TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
    return With([&](Tween& t) {
        t.loops = loops == 0 ? 1 : loops;
        t.loopType = type;
    });
}
TweenHandle& TweenHandle::SetDelay(float seconds) {
    return With([&](Tween& t) {
        t.delay = std::max(0.0f, seconds);
        // Once the tween has moved, a new delay waits for the next reset. For a child it is too
        // late, as its start on the timeline is already fixed.
        if (!t.started && t.elapsed == 0.0 && !t.parent) t.delayLeft = t.delay;
    });
}
TweenHandle& TweenHandle::SetDuration(float seconds) {
    return With([&](Tween& t) {
        auto* v = dynamic_cast<ValueTween*>(&t);
        if (v && v->speedBased) {
            v->speed = seconds;
            if (v->started) {  // derive the duration again from the values it has
                // Keeping the start value and clearing `started` makes the next GotoTime run
                // Startup again, which works out the duration from the new speed.
                v->startFixed = true;
                v->started = false;
            }
        } else if (v) {
            // Sequences are left out, because their duration follows from what they contain.
            t.duration = std::max(0.0f, seconds);
        }
    });
}
TweenHandle& TweenHandle::SetRelative(bool relative) {
    return With([&](Tween& t) {
        if (auto* v = dynamic_cast<ValueTween*>(&t)) v->relative = relative;
    });
}
// Reinterprets the number already given: a duration of 5 becomes a speed of 5, and switching back
// restores it. After the start this is ignored.
TweenHandle& TweenHandle::SetSpeedBased(bool speedBased) {
    return With([&](Tween& t) {
        auto* v = dynamic_cast<ValueTween*>(&t);
        if (!v || v->started || v->speedBased == speedBased) return;
        v->speedBased = speedBased;
        if (speedBased)
            v->speed = v->duration;
        else
            v->duration = v->speed;
    });
}
TweenHandle& TweenHandle::SetUnscaled(bool unscaled) {
    return With([&](Tween& t) { t.unscaled = unscaled; });
}
TweenHandle& TweenHandle::SetId(TweenKey id) {
    return With([&](Tween& t) { t.id = std::move(id); });
}
TweenHandle& TweenHandle::SetTarget(Object& target) {
    return With([&](Tween& t) {
        t.target = Handle<Object>(&target);
        t.hasTarget = true;
    });
}
TweenHandle& TweenHandle::SetAutoKill(bool autoKill) {
    return With([&](Tween& t) { t.autoKill = autoKill; });
}
TweenHandle& TweenHandle::OnComplete(std::function<void()> callback) {
    return With([&](Tween& t) { t.onComplete = std::move(callback); });
}
TweenHandle& TweenHandle::OnUpdate(std::function<void()> callback) {
    return With([&](Tween& t) { t.onUpdate = std::move(callback); });
}
TweenHandle& TweenHandle::OnPlay(std::function<void()> callback) {
    return With([&](Tween& t) { t.onPlay = std::move(callback); });
}
TweenHandle& TweenHandle::OnKill(std::function<void()> callback) {
    return With([&](Tween& t) { t.onKill = std::move(callback); });
}

void TweenHandle::Play() {
    With([](Tween& t) { t.Resume(); });
}
void TweenHandle::Pause() {
    With([](Tween& t) { t.playing = false; });
}
void TweenHandle::TogglePause() {
    if (IsPlaying())
        Pause();
    else
        Play();
}
void TweenHandle::PlayForward() {
    With([](Tween& t) { t.backwards = false; });
    Play();
}
void TweenHandle::PlayBackwards() {
    With([](Tween& t) { t.backwards = true; });
    Play();
}
void TweenHandle::Restart(bool includeDelay) {
    With([&](Tween& t) { t.Reset(true, includeDelay); });
}
void TweenHandle::Rewind() {
    With([](Tween& t) { t.Reset(false, true); });
}
void TweenHandle::Complete() {
    With([](Tween& t) { t.CompleteNow(); });
}
void TweenHandle::Kill(bool complete) {
    With([&](Tween& t) {
        if (complete) t.CompleteNow();
        // Completing may already have auto-killed the tween, so it is not killed a second time.
        if (!t.killed) t.manager->Kill(t);
    });
}
void TweenHandle::Goto(float seconds, bool andPlay) {
    With([&](Tween& t) {
        // A jump cancels the remaining delay, which would otherwise hold the tween back after it.
        t.delayLeft = 0.0f;
        t.GotoTime(seconds);
        if (!t.killed) t.playing = andPlay;
    });
}

namespace {
// Makes the next GotoTime run Startup with the new values; nothing is rendered now, and the delay
// left and play state stay as they are. A negative newDuration keeps the old one.
void Restarted(ValueTween& v, float newDuration) {
    v.started = false;
    v.elapsed = 0.0;
    v.complete = false;
    if (newDuration >= 0.0f) (v.speedBased ? v.speed : v.duration) = newDuration;
}
}  // namespace

void TweenHandle::ChangeStartValue(Vector4 value, float newDuration) {
    With([&](Tween& t) {
        if (auto* v = dynamic_cast<ValueTween*>(&t)) {
            v->startValue = value;
            v->startFixed = true;
            Restarted(*v, newDuration);
        }
    });
}
void TweenHandle::ChangeEndValue(Vector4 value, float newDuration, bool snapStartValue) {
    With([&](Tween& t) {
        if (auto* v = dynamic_cast<ValueTween*>(&t)) {
            // With a tween from 0 to 10 that has reached 4, a new end of 20 runs from 0 again, or
            // from 4 when snapStartValue has the getter read once more.
            if (v->started && !snapStartValue) v->startFixed = true;
            if (snapStartValue) v->startFixed = false;
            v->endInput = value;
            Restarted(*v, newDuration);
        }
    });
}
void TweenHandle::ChangeValues(Vector4 start, Vector4 end, float newDuration) {
    With([&](Tween& t) {
        if (auto* v = dynamic_cast<ValueTween*>(&t)) {
            v->startValue = start;
            v->startFixed = true;
            v->endInput = end;
            Restarted(*v, newDuration);
        }
    });
}

TweenSequence* SequenceHandle::sequence() const {
    return dynamic_cast<TweenSequence*>(get());
}

SequenceHandle& SequenceHandle::Place(double start, const TweenHandle& tween, bool join) {
    TweenSequence* s = sequence();
    Tween* child = tween.get();
    if (!s || !child) return *this;
    // A started child is refused, since its start values and elapsed time would not match its
    // place on the timeline.
    if (!GRAVIK_ASSERT(child != s && !child->parent && !child->started,
                       "TWEEN: a tween can join one sequence once, before it has started"))
        return *this;
    if (join) start = s->lastStart;
    s->Add(start, child);
    return *this;
}

SequenceHandle& SequenceHandle::Append(const TweenHandle& tween) {
    const TweenSequence* s = sequence();
    // The end is read before the child is added, so consecutive appends follow one another. The
    // 0.0 is never used, as Place ignores a dead sequence.
    return Place(s ? s->duration : 0.0, tween, false);
}
SequenceHandle& SequenceHandle::Join(const TweenHandle& tween) {
    return Place(0.0, tween, true);
}
SequenceHandle& SequenceHandle::Insert(float atSeconds, const TweenHandle& tween) {
    return Place(std::max(0.0f, atSeconds), tween, false);
}
SequenceHandle& SequenceHandle::AppendInterval(float seconds) {
    // An interval is no item, just extra length: the next Append starts after it, while Join still
    // uses the last tween's slot.
    if (TweenSequence* s = sequence()) s->duration += std::max(0.0f, seconds);
    return *this;
}
SequenceHandle& SequenceHandle::AppendCallback(std::function<void()> callback) {
    if (TweenSequence* s = sequence()) s->AddCallback(s->duration, std::move(callback));
    return *this;
}
SequenceHandle& SequenceHandle::InsertCallback(float atSeconds, std::function<void()> callback) {
    if (TweenSequence* s = sequence()) s->AddCallback(std::max(0.0f, atSeconds), std::move(callback));
    return *this;
}

}  // namespace engine
