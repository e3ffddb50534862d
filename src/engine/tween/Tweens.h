#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

class SpriteRenderer;
class Transform;

// The running tweens of one World, advanced in the Tweens phase of every frame (scaled or
// unscaled time per tween). New tweens start playing on the next Tweens phase; a tween whose
// target has been destroyed is killed there without any callback, before it renders.
class TweenManager final : public WorldService {
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;

    TweenHandle Add(std::unique_ptr<Tween> tween);
    Tween* Resolve(uint32_t serial, uint32_t slot, uint32_t generation) const;
    TweenHandle HandleOf(const Tween& tween) const;

    void Update(float deltaTime, float unscaledDeltaTime);
    // Runs OnKill, then frees the tween (and a sequence's children) once no frame walk uses it.
    void Kill(Tween& tween);
    // Kills without callbacks (the target is gone, so they could only reach freed objects).
    void KillSilently(Tween& tween);

    template <typename F>
    int ForEachMatch(const TweenKey& key, F&& call) {
        int count = 0;
        const size_t n = slots_.size();
        for (size_t i = 0; i < n; ++i) {
            Tween* t = slots_[i].tween.get();
            if (!t || t->killed || t->parent || !Matches(*t, key)) continue;
            ++count;
            call(*t);
        }
        return count;
    }
    size_t ActiveCount() const;

    // Defers freeing killed tweens while callbacks may still be on the stack.
    class Guard {
    public:
        explicit Guard(TweenManager& m) : m_(m) { ++m_.walking_; }
        ~Guard() {
            if (--m_.walking_ == 0) m_.Sweep();
        }
        Guard(const Guard&) = delete;
        Guard& operator=(const Guard&) = delete;

    private:
        TweenManager& m_;
    };

private:
    struct Slot {
        std::unique_ptr<Tween> tween;
        uint32_t generation = 1;
        uint32_t nextFree = 0;
    };
    static bool Matches(const Tween& tween, const TweenKey& key);
    void Sweep();

    World& world_;
    uint32_t serial_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> dead_;
    int walking_ = 0;
};

// Making and controlling tweens in the current World.
//
// A shortcut is a value tween over a handle-checked getter and setter with the object as target.
// A module that adds its own (the UI's image and canvas-group fades) writes one the same way:
//
//     TweenHandle FadeImage(Image& image, float alpha, float duration) {
//         Handle<Image> h(&image);
//         return Tweens::To([h] { return h->color.a; },
//                           [h](float a) { h->color.a = a; }, alpha, duration)
//             .SetTarget(image);
//     }
//
// (the target check runs before every getter and setter call, so the lambdas may dereference).
class Tweens {
public:
    // Generic tweens from the getter's value when the tween starts to `end`.
    static TweenHandle To(std::function<float()> get, std::function<void(float)> set, float end,
                          float duration);
    static TweenHandle To(std::function<Vector2()> get, std::function<void(Vector2)> set, Vector2 end,
                          float duration);
    static TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 end,
                          float duration);
    static TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color end,
                          float duration);
    // Only the alpha of a colour.
    static TweenHandle ToAlpha(std::function<Color()> get, std::function<void(Color)> set, float end,
                               float duration);
    // The lane form the others build on; `lanes` is the number of lanes a speed-based tween measures.
    static TweenHandle ToLanes(std::function<Vector4()> get, std::function<void(const Vector4&)> set,
                               Vector4 end, float duration, int lanes);
    static SequenceHandle NewSequence();

    // Transform shortcuts (world position unless named local; rotation about z in degrees).
    static TweenHandle Move(Transform& transform, Vector3 end, float duration);
    static TweenHandle MoveX(Transform& transform, float end, float duration);
    static TweenHandle MoveY(Transform& transform, float end, float duration);
    static TweenHandle MoveLocal(Transform& transform, Vector3 end, float duration);
    static TweenHandle MoveLocalX(Transform& transform, float end, float duration);
    static TweenHandle MoveLocalY(Transform& transform, float end, float duration);
    static TweenHandle Scale(Transform& transform, Vector3 end, float duration);
    static TweenHandle Scale(Transform& transform, float end, float duration);
    static TweenHandle RotateZ(Transform& transform, float endDegrees, float duration);
    // Sprite renderer colour and alpha.
    static TweenHandle ColorSprite(SpriteRenderer& renderer, Color end, float duration);
    static TweenHandle FadeSprite(SpriteRenderer& renderer, float alpha, float duration);
    // A float field or property of a component or asset, by its registered name. An inactive
    // handle, with a log line, when the type has no such float member.
    static TweenHandle FloatProperty(Object& object, std::string_view member, float end, float duration);

    // Swings the local position, scale or rotation (degrees) away from where it is and back:
    // `vibrato` swings, each later one smaller; `elasticity` (0..1) is how far past the start the
    // swings go back.
    static TweenHandle PunchPosition(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle PunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenHandle PunchRotation(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    // Random offsets up to `strength` per axis, `vibrato` per second, ending where it began.
    static TweenHandle ShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeScale(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                  float randomness = 90.0f, bool fadeOut = true);
    static TweenHandle ShakeRotation(Transform& transform, float duration, Vector3 strength, int vibrato = 10,
                                     float randomness = 90.0f, bool fadeOut = true);

    // Control by id or target; each returns how many root tweens it touched.
    static int Kill(const TweenKey& key, bool complete = false);
    static int Complete(const TweenKey& key);
    static int Pause(const TweenKey& key);
    static int Play(const TweenKey& key);
    static int Restart(const TweenKey& key, bool includeDelay = true);
    static int Rewind(const TweenKey& key);
    // A tween with this id or target is active and (unless alsoPaused) playing.
    static bool IsTweening(const TweenKey& key, bool alsoPaused = false);
    static int KillAll(bool complete = false);
    // Root tweens alive, playing or not.
    static int ActiveCount();

private:
    static TweenManager* Manager();
};

}  // namespace engine
