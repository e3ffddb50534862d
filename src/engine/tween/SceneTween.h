#pragma once
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Handle.h"
#include "engine/tween/Tween.h"

namespace engine {

// A tween set up in a scene file. It plays its object's (or `targetObject`'s) transform or sprite
// renderer from where it is when the tween starts to the end value. The tween is made when the
// component is first enabled (playing when `playOnEnable`, else paused), survives completion
// for Restart, Rewind and PlayBackwards, pauses while the component is disabled and dies with it.
class SceneTween : public Behaviour {
public:
    GRAVIK_NESTED_ENUM(Kind, int, (Move, 0), (LocalMove, 1), (Scale, 2), (RotateZ, 3), (Color, 4), (Fade, 5));

    Kind kind = Kind::Move;
    Handle<SceneObject> targetObject;    // none: this object
    Vector3 endValue = Vector3::zero();  // Move, LocalMove, Scale; x for RotateZ and Fade
    engine::Color endColor = engine::Color::white();
    float duration = 1.0f;
    float delay = 0.0f;
    Ease ease = kDefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool relative = false;
    bool unscaled = false;
    bool playOnEnable = true;
    std::string id;  // Tweens::Kill("...") and friends reach it by this
    Event<> completed;

    // Each makes the tween first when there is none yet. Restart and Play take the current
    // `delay` and `duration`.
    void Play();
    void Pause();
    void Restart();
    void Rewind();
    void Complete();
    void PlayBackwards();
    void PlayForward();
    void Kill();
    TweenHandle tween() const { return tween_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void Build(bool play);
    void ApplyTiming();

    TweenHandle tween_;
};

}  // namespace engine
