/*
 * Plays one clip at a time on the component's object. Awake loads the clips and OnEnable registers
 * a callback with the current world's AnimatorSystem, which drives Step with scaled or unscaled
 * time. Play selects a clip and applies its pose at time 0; Step then advances the time, fires the
 * events passed and applies the new pose. playing_ indexes loaded_, and -1 means nothing plays.
 */
#include "engine/anim/ClipPlayer.h"

#include "engine/anim/Animator.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {

ClipPlayer::~ClipPlayer() {
    Register(false);
}

void ClipPlayer::Register(bool on) {
    World* world = World::Current();
    if (on && registryIndex_ < 0 && world) {
        registryIndex_ = world->Service<AnimatorSystem>().Add(*this, [](Behaviour& b, float dt, float udt) {
            auto& p = static_cast<ClipPlayer&>(b);
            p.Step(p.unscaled ? udt : dt);
        });
    } else if (!on && registryIndex_ >= 0) {
        if (world)
            if (auto* system = world->FindService<AnimatorSystem>()) system->Remove(registryIndex_);
        // Cleared even when the world or its system is already gone, so a later Register(true) can
        // add the player again.
        registryIndex_ = -1;
    }
}

void ClipPlayer::AddClip(std::unique_ptr<AnimClip> clip) {
    if (clip) loaded_.push_back(std::move(clip));
}

void ClipPlayer::Awake() {
    for (const std::string& path : clips) AddClip(AnimClip::Load(path));
}

void ClipPlayer::OnEnable() {
    Register(true);
    // The flag limits automatic play to one start: disabling and enabling again does not restart
    // the clip. With no clips loaded it stays false, so a later enable can still start one.
    if (playAutomatically && !autoPlayed_ && !loaded_.empty()) {
        autoPlayed_ = true;
        Play();
    }
}

void ClipPlayer::OnDisable() {
    Register(false);
}

const AnimClip* ClipPlayer::GetClip(std::string_view name) const {
    for (const auto& c : loaded_)
        if (c->ClipName() == name) return c.get();
    return nullptr;
}

bool ClipPlayer::Play(std::string_view name) {
    for (size_t i = 0; i < loaded_.size(); ++i) {
        if (!name.empty() && loaded_[i]->ClipName() != name) continue;
        playing_ = static_cast<int>(i);
        time_ = 0.0;
        // Below zero, so that an event at time 0 lies inside the first step's span (-1 to 0.016,
        // say) and not on its edge.
        eventsFrom_ = -1.0;
        loaded_[i]->Apply(sceneObject(), 0.0f);
        return true;
    }
    Log::Warning(Format("ANIM: ClipPlayer has no clip '{0}'", name), this);
    return false;
}

void ClipPlayer::Stop() {
    playing_ = -1;
}

bool ClipPlayer::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && loaded_[playing_]->ClipName() == name;
}

void ClipPlayer::Step(float dt) {
    if (playing_ < 0) return;
    const AnimClip& clip = *loaded_[playing_];
    time_ += dt;
    // Event handlers may destroy this player or stop it, so both are checked after the call,
    // before any member is used again.
    Handle<ClipPlayer> alive(this);
    clip.FireEventsBetween(sceneObject(), eventsFrom_, time_);
    if (!alive || IsDestroyed() || playing_ < 0) return;
    eventsFrom_ = time_;
    clip.Apply(sceneObject(), clip.LocalTime(time_));
    // Tested after Apply, so a clip of length 1.0 that reaches 1.02 still gets its last events and
    // pose before it ends.
    if (!clip.loop && time_ >= clip.length) playing_ = -1;
}

}  // namespace engine

GRAVIK_REFLECT(engine::ClipPlayer, "ClipPlayer") {
    using T = engine::ClipPlayer;
    type.Base<engine::Behaviour>()
        .Field("clips", &T::clips)
        .Field("playAutomatically", &T::playAutomatically)
        .Field("unscaled", &T::unscaled);
}
