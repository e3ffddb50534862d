#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/Vector4.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;
class TweenSequence;
class Tweens;

GRAVIK_ENUM(LoopType, int, (Restart, 0),  // every loop runs from start to end
            (Yoyo, 1));                   // odd loops run back from end to start

// What tweens are found by for kill, complete, pause and play: an int, a text or an object. A
// tween matches its own id and, for an object key, also its target.
struct TweenKey {
    GRAVIK_NESTED_ENUM(Kind, uint8_t, (None, 0), (Int, 1), (Text, 2), (Object, 3));

    TweenKey() = default;
    TweenKey(int id) : kind(Kind::Int), number(id) {}
    TweenKey(std::string_view id) : kind(Kind::Text), text(id) {}
    TweenKey(const char* id) : TweenKey(std::string_view(id)) {}
    TweenKey(const std::string& id) : TweenKey(std::string_view(id)) {}
    TweenKey(const Object& object) : kind(Kind::Object), number(object.InstanceId()) {}

    bool operator==(const TweenKey& other) const {
        return kind == other.kind && number == other.number && text == other.text;
    }

    Kind kind = Kind::None;
    int64_t number = 0;
    std::string text;
};

// One tween or sequence as the manager keeps it. Game code holds a TweenHandle instead, which
// reads as inactive once the tween has been killed.
//
// Timing: after `delay` (only before the first loop, and again on Restart), `elapsed` runs from 0
// to duration × loops (endless when loops < 0); each loop renders progress 0..1, backwards on odd
// loops of a yoyo. The last frame renders the exact end (or, after an even number of yoyo loops,
// the exact start), then OnComplete runs and, with auto-kill, the tween is killed.
class Tween {
public:
    virtual ~Tween() = default;

    // Settings.
    float duration = 0.0f;
    float delay = 0.0f;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool unscaled = false;
    bool autoKill = true;
    TweenKey id;
    Handle<Object> target;  // when set, the tween dies with its target
    bool hasTarget = false;
    std::function<void()> onComplete, onUpdate, onPlay, onKill;

    // State.
    double elapsed = 0.0;
    float delayLeft = 0.0f;
    bool playing = true;
    bool backwards = false;
    bool started = false;  // start values captured
    bool complete = false;
    bool killed = false;
    bool playAnnounced = false;  // OnPlay ran since the tween last began playing
    TweenSequence* parent = nullptr;
    TweenManager* manager = nullptr;
    uint32_t slot = 0;

    bool Endless() const { return loops < 0; }
    double TotalDuration() const { return Endless() ? duration : double(duration) * loops; }
    bool TargetLost() const { return hasTarget && !target; }

    // Advances by dt seconds of this tween's clock (a root tween; sequences drive their children
    // through GotoTime).
    void Advance(float dt);
    // Jumps to a time within all loops and renders it, completing when it is the end.
    void GotoTime(double time, bool fireCallbacks = true);
    // Back to the start values, delay included, playing or paused as given.
    void Reset(bool play, bool includeDelay);
    void CompleteNow();
    // Playing again after a pause; OnPlay runs on the next frame that advances it.
    void Resume() {
        if (playing) return;
        playing = true;
        playAnnounced = false;
    }

    // Back to before the first frame of the timeline (sequences forget what they ran).
    virtual void OnReset() {}

protected:
    // Captures start values and derives what depends on them (speed-based duration).
    virtual void Startup() {}
    // Shows loop-local time `local` (seconds, 0..duration) of loop `loop`.
    virtual void Render(double local, int loop) = 0;

private:
    void RenderAt(double time);
};

// A tween of up to four float lanes between a start and an end value through a getter and a
// setter; punch and shake tweens offset the start value instead of moving towards the end.
class ValueTween final : public Tween {
public:
    GRAVIK_NESTED_ENUM(Mode, uint8_t, (Lerp, 0), (Punch, 1), (Shake, 2));

    std::function<Vector4()> getter;
    std::function<void(const Vector4&)> setter;
    int lanes = 1;  // how many lanes make the distance of a speed-based tween
    Vector4 startValue, endValue, endInput;
    Ease ease = kDefaultEase;
    EaseShape shape;
    bool relative = false;
    bool speedBased = false;  // `duration` was given as units per second
    bool startFixed = false;  // the start value was set, not read from the getter
    float speed = 0.0f;
    Mode mode = Mode::Lerp;
    // Punch: endInput is the punch; vibrato is how many swings; elasticity how far back they go.
    // Shake: endInput is the strength per lane; randomness in degrees; fadeOut shrinks it.
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool fadeOut = true;
    uint32_t seed = 0;

    Vector4 ValueAt(float progress) const;

protected:
    void Startup() override;
    void Render(double local, int loop) override;
};

// A timeline of tweens, intervals and callbacks. Children belong to the sequence: the manager no
// longer runs them on their own, and they die with it.
class TweenSequence final : public Tween {
public:
    struct Item {
        double start = 0.0;
        Tween* tween = nullptr;          // or
        std::function<void()> callback;  // a callback at `start`
        double End() const;
    };

    void Add(double start, Tween* tween);
    void AddCallback(double start, std::function<void()> callback);
    void KillChildren(bool silently);
    void OnReset() override;

    std::vector<Item> items;
    double lastStart = 0.0;  // where the last appended item starts (what Join joins)

protected:
    void Render(double local, int loop) override;

private:
    // Moves the timeline to `local`: forwards in chronological steps so that callbacks and child
    // completions run in time order, backwards by rendering only.
    void MoveTo(double local);
    void RenderChildren(double local, bool reverse);
    void RewindChildren();

    double position_ = -1.0;  // where the timeline was last rendered; -1 before its start
    int loop_ = 0;
};

// A reference to a tween that outlives one call; every call on an inactive (killed) tween does
// nothing and every query answers as for a stopped tween. Setters return the handle for chaining.
class TweenHandle {
public:
    TweenHandle() = default;

    Tween* get() const;
    bool IsActive() const { return get() != nullptr; }
    explicit operator bool() const { return IsActive(); }
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsBackwards() const;
    float Duration(bool includeLoops = true) const;
    float Elapsed(bool includeLoops = true) const;
    int CompletedLoops() const;

    TweenHandle& SetEase(Ease ease, float overshootOrAmplitude = NAN, float period = NAN);
    // loops < 0 loops for ever.
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetDuration(float seconds);
    // The end value is an offset from the start value read when the tween starts.
    TweenHandle& SetRelative(bool relative = true);
    // The duration given is a speed in units per second.
    TweenHandle& SetSpeedBased(bool speedBased = true);
    // Runs on unscaled time (on through pauses at time scale 0).
    TweenHandle& SetUnscaled(bool unscaled = true);
    TweenHandle& SetId(TweenKey id);
    TweenHandle& SetTarget(Object& target);
    TweenHandle& SetAutoKill(bool autoKill);
    TweenHandle& OnComplete(std::function<void()> callback);
    TweenHandle& OnUpdate(std::function<void()> callback);
    TweenHandle& OnPlay(std::function<void()> callback);
    TweenHandle& OnKill(std::function<void()> callback);

    void Play();
    void Pause();
    void TogglePause();
    void PlayForward();
    void PlayBackwards();
    // To the start values and playing again (after the delay when includeDelay).
    void Restart(bool includeDelay = true);
    // To the start values, paused.
    void Rewind();
    // To the end values; OnComplete runs; auto-kill applies. Endless tweens ignore it.
    void Complete();
    void Kill(bool complete = false);
    void Goto(float seconds, bool andPlay = false);

    // New values on a value tween (a no-op on sequences). The tween goes back to its start and
    // keeps its play state; a newDuration >= 0 replaces the duration.
    void ChangeStartValue(Vector4 value, float newDuration = -1.0f);
    void ChangeEndValue(Vector4 value, float newDuration = -1.0f, bool snapStartValue = false);
    void ChangeValues(Vector4 start, Vector4 end, float newDuration = -1.0f);
    void ChangeStartValue(const Color& value, float newDuration = -1.0f) {
        ChangeStartValue(Vector4(value.r, value.g, value.b, value.a), newDuration);
    }
    void ChangeEndValue(const Color& value, float newDuration = -1.0f, bool snapStartValue = false) {
        ChangeEndValue(Vector4(value.r, value.g, value.b, value.a), newDuration, snapStartValue);
    }
    void ChangeValues(const Color& start, const Color& end, float newDuration = -1.0f) {
        ChangeValues(Vector4(start.r, start.g, start.b, start.a), Vector4(end.r, end.g, end.b, end.a),
                     newDuration);
    }
    void ChangeEndValue(float value, float newDuration = -1.0f, bool snapStartValue = false) {
        ChangeEndValue(Vector4(value, 0.0f, 0.0f, 0.0f), newDuration, snapStartValue);
    }

    friend bool operator==(const TweenHandle& a, const TweenHandle& b) {
        return a.serial_ == b.serial_ && a.slot_ == b.slot_ && a.generation_ == b.generation_;
    }

private:
    friend class TweenManager;
    template <typename F>
    TweenHandle& With(F&& change);

    uint32_t serial_ = 0;  // which manager made it (managers die with their World)
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

// A handle to a sequence, adding the timeline builders. Each tween added is taken out of the
// manager's own list; adding one that is already in a sequence, or the sequence itself, is a
// programmer error (asserted, then ignored).
class SequenceHandle : public TweenHandle {
public:
    SequenceHandle() = default;
    // At the end of the timeline so far.
    SequenceHandle& Append(const TweenHandle& tween);
    // At the start of the last appended item, beside it.
    SequenceHandle& Join(const TweenHandle& tween);
    SequenceHandle& Insert(float atSeconds, const TweenHandle& tween);
    SequenceHandle& AppendInterval(float seconds);
    SequenceHandle& AppendCallback(std::function<void()> callback);
    SequenceHandle& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class Tweens;
    explicit SequenceHandle(const TweenHandle& handle) : TweenHandle(handle) {}
    TweenSequence* sequence() const;
    SequenceHandle& Place(double start, const TweenHandle& tween, bool join);
};

}  // namespace engine
