/*
 * Turns the settings of a scene component into a live tween and passes playback calls on to it.
 * Build picks the factory for the chosen kind, applies the shared settings and keeps the handle in
 * tween_. Play, Restart and the other calls that need a tween build one when the handle is dead,
 * so a killed tween is made anew from the current fields. The enable, disable and destroy hooks
 * act on that same handle.
 */
#include "engine/tween/SceneTween.h"

#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"

namespace engine {

void SceneTween::Build(bool play) {
    SceneObject* object = targetObject ? targetObject.get() : &sceneObject();
    Transform& t = object->transform();
    switch (kind) {
        case Kind::Move:
            tween_ = Tweens::Move(t, endValue, duration);
            break;
        case Kind::LocalMove:
            tween_ = Tweens::MoveLocal(t, endValue, duration);
            break;
        case Kind::Scale:
            tween_ = Tweens::Scale(t, endValue, duration);
            break;
        case Kind::RotateZ:
            tween_ = Tweens::RotateZ(t, endValue.x, duration);
            break;
        case Kind::Color:
        case Kind::Fade: {
            auto* renderer = object->GetComponent<SpriteRenderer>();
            // Returning here leaves tween_ empty, so calls forwarded to it do nothing and the next
            // Play or enable tries Build again.
            if (!renderer) {
                Log::Error("TWEEN: a colour or fade scene tween needs a SpriteRenderer on its target", this);
                return;
            }
            tween_ = kind == Kind::Color ? Tweens::ColorSprite(*renderer, endColor, duration)
                                         : Tweens::FadeSprite(*renderer, endValue.x, duration);
            break;
        }
    }
    // The callback holds a handle instead of `this`, because the tween could finish after the
    // component is gone.
    Handle<SceneTween> self(this);
    tween_.SetEase(ease)
        .SetLoops(loops, loopType)
        .SetDelay(delay)
        .SetRelative(relative)
        .SetUnscaled(unscaled)
        .SetAutoKill(false)
        .OnComplete([self] {
            if (self) self->completed.Invoke();
        });
    if (!id.empty()) tween_.SetId(id);
    // A new tween has `playing` set from birth, so it must be paused here before its first frame.
    if (!play) tween_.Pause();
}

void SceneTween::ApplyTiming() {
    tween_.SetDelay(delay).SetDuration(duration);
}

void SceneTween::Play() {
    if (!tween_) return Build(true);
    tween_.Play();
}
void SceneTween::Pause() {
    tween_.Pause();
}
void SceneTween::Restart() {
    if (!tween_) Build(true);
    // The delay has to be set before the restart, which copies it into the time left to wait.
    ApplyTiming();
    tween_.Restart();
}
void SceneTween::Rewind() {
    if (!tween_) Build(false);
    tween_.Rewind();
}
void SceneTween::Complete() {
    if (!tween_) Build(false);
    tween_.Complete();
}
void SceneTween::PlayBackwards() {
    // A fresh tween stands at time 0, so once its delay is over the first backward frame pauses it
    // again.
    if (!tween_) Build(false);
    tween_.PlayBackwards();
}
void SceneTween::PlayForward() {
    if (!tween_) return Build(true);
    tween_.PlayForward();
}
void SceneTween::Kill() {
    tween_.Kill();
}

// A tween that was playing when the component was disabled resumes only with playOnEnable;
// otherwise it stays paused until something plays it.
void SceneTween::OnEnable() {
    if (!tween_)
        Build(playOnEnable);
    else if (playOnEnable)
        tween_.Play();
}
void SceneTween::OnDisable() {
    tween_.Pause();
}
void SceneTween::OnDestroy() {
    tween_.Kill();
}

}  // namespace engine

GRAVIK_REFLECT(engine::LoopType, "LoopType") {
    type.Values();
}

GRAVIK_REFLECT(engine::SceneTween::Kind, "SceneTween.Kind") {
    type.Values();
}

GRAVIK_REFLECT(engine::SceneTween, "SceneTween") {
    using T = engine::SceneTween;
    type.Base<engine::Behaviour>()
        .Field("kind", &T::kind)
        .Field("targetObject", &T::targetObject)
        .Field("endValue", &T::endValue)
        .Field("endColor", &T::endColor)
        .Field("duration", &T::duration)
        .Field("delay", &T::delay)
        .Field("ease", &T::ease)
        .Field("loops", &T::loops)
        .Field("loopType", &T::loopType)
        .Field("relative", &T::relative)
        .Field("unscaled", &T::unscaled)
        .Field("playOnEnable", &T::playOnEnable)
        .Field("id", &T::id)
        .Method("Play", &T::Play)
        .Method("Pause", &T::Pause)
        .Method("Restart", &T::Restart)
        .Method("Rewind", &T::Rewind)
        .Method("Complete", &T::Complete)
        .Method("PlayBackwards", &T::PlayBackwards);
}
