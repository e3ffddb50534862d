/*
 * Plays clips named by path by giving the object's animator an override controller for each. Awake
 * finds the renderer, image and animator, and Start then hides the object or calls Play. Play
 * picks a clip, lets UseClip install it and schedules Complete after the clip's length. Complete
 * runs the OnComplete action or hands over to AssignNewRandomAnimation, which reschedules itself
 * clip after clip. The controllers are cached by clip in overrides_ until the component is
 * destroyed.
 */
#include "fx/PlayAnimation.h"

#include "core/scene/ComponentX.h"
#include "engine/anim/AnimController.h"
#include "engine/assets/Resources.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/reflect/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace Gravik {

void PlayAnimation::Awake() {
    sprite_ = GetComponent<SpriteRenderer>();
    image_ = GetComponent<Image>();
    // With both components present the image's colour is the one kept, and ShowColour later writes
    // it to both.
    if (Image* image = image_.get())
        startColour_ = image->color;
    else if (SpriteRenderer* sprite = sprite_.get())
        startColour_ = sprite->color;
    engine::Animator* animator = GetComponent<engine::Animator>();
    if (!animator) animator = sceneObject().AddComponent<engine::Animator>();
    animator->SetController(Resources::Load<AnimController>(controllerPath));
    animator->updateMode = AnimatorUpdateMode;
    animator->SetCullingMode(AnimCulling::AlwaysAnimate);
    animator_ = animator;
}

void PlayAnimation::Start() {
    if (engine::Animator* animator = animator_.get()) animator->SetBool("PlayOnce", PlayOnce);
    if (HideOnStart)
        HideNow();
    else
        Play();
}

void PlayAnimation::OnDestroy() {
    // MakeClipController leaves ownership with its caller, so the cached controllers are destroyed
    // here.
    for (auto& [clip, controller] : overrides_)
        if (AnimController* c = controller.get()) Object::Destroy(c);
    overrides_.clear();
}

AnimController* PlayAnimation::MakeClipController(const std::string& clip, const std::string& owner) {
    if (clip.empty()) return nullptr;
    nlohmann::json json = {{"controller", controllerPath}, {"overrides", {{clipSlot, clip}}}};
    return AnimOverrides::Create(json, owner);
}

float PlayAnimation::UseClip(const std::string& clip) {
    engine::Animator* animator = animator_.get();
    if (!animator || clip.empty()) return -1.0f;
    // A new clip gets an empty handle first, so a controller that could not be made is tried again
    // at the next use, while a live one is reused.
    Handle<AnimController>& made = overrides_[clip];
    if (!made) made = MakeClipController(clip, "PlayAnimation " + clip);
    auto* overrides = dynamic_cast<AnimOverrides*>(made.get());
    const AnimClip* played = overrides ? overrides->OverrideFor(clipSlot) : nullptr;
    // Nothing has been changed yet at this point: a clip that fails leaves the running controller
    // and currentAnimation_ as they were.
    if (!played) return -1.0f;
    currentAnimation_ = clip;
    animator->SetController(overrides);
    // Passed again with each controller, so a PlayOnce changed since Start also reaches the
    // animator.
    animator->SetBool("PlayOnce", PlayOnce);
    return played->length;
}

void PlayAnimation::ShowColour(const Color& colour, bool enabled) {
    if (SpriteRenderer* sprite = sprite_.get()) {
        sprite->color = colour;
        sprite->SetEnabled(enabled);
    }
    if (Image* image = image_.get()) {
        image->color = colour;
        image->SetEnabled(enabled);
    }
}

void PlayAnimation::Play() {
    isPlaying_ = true;
    ShowColour(startColour_, true);
    std::string clip = Animation;
    // Random ignores Animation. An empty list gives an empty path, which UseClip answers with -1;
    // three clips draw from Range(0, 3), whose upper bound must be exclusive to keep the index
    // within 0 to 2.
    if (Random)
        clip = Animations.empty()
                   ? std::string()
                   : Animations[static_cast<size_t>(Random::Range(0, static_cast<int>(Animations.size())))];
    const float length = UseClip(clip);
    if (length < 0) {
        // Nothing to time a completion by: it stays shown, and says so once.
        if (!warnedNoClip_)
            Log::Error(Format("FX: {0}: PlayAnimation has no clip to play; nothing is scheduled",
                              sceneObject().name()),
                       this);
        warnedNoClip_ = true;
        isPlaying_ = false;
        return;
    }
    engine::Animator* animator = animator_.get();
    animator->SetTrigger("Show");
    // Steps the animator right away, so that the trigger need not wait for the next regular
    // update.
    animator->Update(Time::deltaTime());
    // With neither flag set no completion is scheduled, and isPlaying_ stays true.
    if (!PlayOnce && !Random) return;
    // The delayed call holds a handle instead of a raw pointer, so it does nothing once the
    // component is gone.
    Handle<PlayAnimation> self(this);
    ComponentX::DoIn(
        this,
        [self](const CallArgs&) {
            if (PlayAnimation* p = self.get()) p->Complete();
        },
        length);
}

void PlayAnimation::Complete() {
    // PlayOnce outranks Random: with both set, one random clip plays and no other follows. The
    // action runs before isPlaying_ is cleared, so it still sees the player as playing.
    if (PlayOnce) {
        if (MachineActionSlot action = OnComplete) action->DoAction();
        isPlaying_ = false;
        return;
    }
    AssignNewRandomAnimation();
    isPlaying_ = false;
}

void PlayAnimation::AssignNewRandomAnimation() {
    if (Animations.empty()) return;
    const float length =
        UseClip(Animations[static_cast<size_t>(Random::Range(0, static_cast<int>(Animations.size())))]);
    // A zero length ends the chain as well as a failed clip, since it would reschedule with no
    // delay between picks.
    if (length <= 0) return;
    Handle<PlayAnimation> self(this);
    ComponentX::DoIn(
        this,
        [self](const CallArgs&) {
            if (PlayAnimation* p = self.get()) p->AssignNewRandomAnimation();
        },
        length);
}

void PlayAnimation::Hide() {
    // Only fires the trigger; the renderer and image stay enabled until HideNow is called.
    if (engine::Animator* animator = animator_.get()) animator->SetTrigger("Hide");
}

void PlayAnimation::HideNow() {
    // startColour_ keeps its own alpha, so the next Play brings the first colour back.
    ShowColour(Color(startColour_.r, startColour_.g, startColour_.b, 0), false);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(PlayAnimation, "PlayAnimation") {
    type.Base<Behaviour>()
        .Field("Animation", &PlayAnimation::Animation)
        .Field("Animations", &PlayAnimation::Animations)
        .Field("Random", &PlayAnimation::Random)
        .Field("HideOnStart", &PlayAnimation::HideOnStart)
        .Field("PlayOnce", &PlayAnimation::PlayOnce)
        .Field("AnimatorUpdateMode", &PlayAnimation::AnimatorUpdateMode)
        .Field("OnComplete", &PlayAnimation::OnComplete)
        .Method("HideSprite_AnimationEventUseOnly", &PlayAnimation::HideSprite_AnimationEventUseOnly);
}
