/*
 * Drives the mixer's parameters from two sources, the user's volume settings and a loading volume
 * between 0 and 1. Event handlers mostly store a setting or a target, and ApplyVolumeChange pushes
 * the combined result to the mixer. A screen load sets the target to 0, Update moves the level
 * towards it, and a delayed routine raises the target again after the load. Handlers are hooked up
 * in Initialize and taken off in OnDestroy, on the live instance only.
 */
#include "audio/GravikAudioManager.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/Time.h"
#include "services/screens/ScreenManager.h"
#include "services/settings/SettingsManager.h"

using namespace engine;

namespace Gravik {

namespace {
// Borrowed pointers, null until InstallPauseEvents runs; without them a manager simply gets no
// pause calls.
Event<>* pausedEvent = nullptr;
Event<>* unpausedEvent = nullptr;
}  // namespace

// Has to run before a manager initializes, because the events are hooked only there and a manager
// already alive does not pick up later ones.
void GravikAudioManager::InstallPauseEvents(Event<>* paused, Event<>* unpaused) {
    pausedEvent = paused;
    unpausedEvent = unpaused;
}

float GravikAudioManager::DenormalizeVolume(float volume) {
    // The floor keeps the logarithm finite: 1 gives 0, 0.5 about -13.9, and 0 becomes 0.0001,
    // about -184.
    if (volume <= 0.0f) volume = 0.0001f;
    return 20.0f * std::log(volume);
}

AudioMixer* GravikAudioManager::Mixer() const {
    if (gravikMixer.empty()) return SoundLibrary::mixer();
    return Resources::TryLoad<AudioMixer>(gravikMixer);
}

void GravikAudioManager::Initialize() {
    SingletonBehaviour::Initialize();
    // A duplicate that is not the accepted instance stops here, before it touches the mixer or
    // subscribes to anything.
    if (!Liveness::IsLive(this) || !HasInstance() || &Instance() != this) return;
    Settings settings = SettingsManager::ReadOnlyState();
    settingsMusicVolume = settings.MusicVolume;
    settingsSFXVolume = settings.SoundEffectsVolume;
    ApplyVolumeChange();
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(paramWorldSFXPitch, 1.0f);
    powerstoneCollectPitch = 1;
    powerstoneCollectTimer = 0;
    // Silent until the first screen has loaded.
    loadingVolume = 0;
    // With level and target equal, UpdateLoadingVolume has nothing to do until RaiseAfterLoad sets
    // the target to 1.
    loadingVolumeTarget = 0;
    ApplyVolumeChange();
    SettingsManager::StateUpdated().Add(this, &GravikAudioManager::OnSettingsUpdated);
    ScreenManager::StartScreenLoad.Add(this, &GravikAudioManager::OnStartScreenLoad);
    ScreenManager::ScreenLoaded.Add(this, &GravikAudioManager::OnScreenLoaded);
    if (pausedEvent) pausedEvent->Add(this, &GravikAudioManager::OnPause);
    if (unpausedEvent) unpausedEvent->Add(this, &GravikAudioManager::OnUnpause);
    subscribed_ = true;
}

void GravikAudioManager::OnDestroy() {
    // An instance that left Initialize early has no handlers to remove.
    if (!subscribed_) return;
    SettingsManager::StateUpdated().Remove(this, &GravikAudioManager::OnSettingsUpdated);
    ScreenManager::StartScreenLoad.Remove(this, &GravikAudioManager::OnStartScreenLoad);
    ScreenManager::ScreenLoaded.Remove(this, &GravikAudioManager::OnScreenLoaded);
    if (pausedEvent) pausedEvent->Remove(this, &GravikAudioManager::OnPause);
    if (unpausedEvent) unpausedEvent->Remove(this, &GravikAudioManager::OnUnpause);
}

// Music is scaled by both the setting and the loading level, so a setting of 0.8 halfway through a
// fade gives 0.4, about -18.3. The user's effects volume and the world fade go to separate
// parameters, so interface sounds need not fade with the world.
void GravikAudioManager::ApplyVolumeChange() {
    AudioMixer* mixer = Mixer();
    if (!mixer) return;
    mixer->SetFloat(paramMusicVol, DenormalizeVolume(settingsMusicVolume * loadingVolume));
    mixer->SetFloat(paramAllSFXVol, DenormalizeVolume(settingsSFXVolume));
    mixer->SetFloat(paramWorldSFXVol, DenormalizeVolume(loadingVolume));
}

void GravikAudioManager::Update() {
    UpdateLoadingVolume();
    if (powerstoneCollectTimer > 0) {
        powerstoneCollectTimer -= Time::deltaTime();
        if (powerstoneCollectTimer <= 0) {
            powerstoneCollectPitch = 1;
            powerstoneCollectTimer = 0;
        }
    }
}

// Unscaled, so the fade goes on while the game is paused.
void GravikAudioManager::UpdateLoadingVolume() {
    // A full fade out takes 0.6 s and a fade in 2 s: a frame of 0.06 s lowers the level by 0.1 or
    // raises it by 0.03. Clamping to the target ends the fade exactly there, which also stops the
    // mixer writes.
    float step = Time::unscaledDeltaTime();
    if (loadingVolume > loadingVolumeTarget) {
        loadingVolume = std::max(loadingVolumeTarget, loadingVolume - step / SCENE_FADE_OUT_TIME);
        ApplyVolumeChange();
    }
    if (loadingVolumeTarget > loadingVolume) {
        loadingVolume = std::min(loadingVolumeTarget, loadingVolume + step / SCENE_FADE_IN_TIME);
        ApplyVolumeChange();
    }
}

// The first pickup plays at 1.1 and the next at 1.2. Each one restarts the 2 s timer, and when it
// runs out Update puts the pitch back to 1, so the following pickup is at 1.1 again.
void GravikAudioManager::IncrementPowerstoneCollectPitch() {
    powerstoneCollectPitch += POWERSTONE_COLLECT_PITCHUP_INCREMENT;
    if (const SoundVariation* next = SoundLibrary::NextVariation(powerstoneCollectGroup))
        SoundLibrary::SetVariationPitch(powerstoneCollectGroup, next->name, powerstoneCollectPitch);
    powerstoneCollectTimer = POWERSTONE_COLLECT_PITCHUP_COOLDOWN_SECONDS;
}

void GravikAudioManager::OnSettingsUpdated(Settings settings) {
    settingsMusicVolume = settings.MusicVolume;
    settingsSFXVolume = settings.SoundEffectsVolume;
    ApplyVolumeChange();
}

void GravikAudioManager::OnStartScreenLoad() {
    loadingVolumeTarget = 0;
}

void GravikAudioManager::OnScreenLoaded(GameScreen) {
    // Forces silence even if the load finished before the 0.6 s fade out did, so the fade in
    // starts from 0.
    loadingVolume = 0;
    ApplyVolumeChange();
    StartRoutine(RaiseAfterLoad(Handle<GravikAudioManager>(this)));
    // A load started from the pause menu would otherwise leave the paused snapshot and a world
    // pitch of 0 in place.
    OnUnpause();
}

// Static and given a handle, so the manager is looked up again after the wait and nothing happens
// if it has been destroyed meanwhile.
Routine GravikAudioManager::RaiseAfterLoad(Handle<GravikAudioManager> manager) {
    co_await RealSeconds{1.0f};
    if (GravikAudioManager* m = manager.get()) m->loadingVolumeTarget = 1;
}

// Does nothing when the mixer or the named snapshot cannot be found.
void GravikAudioManager::TransitionTo(const std::string& snapshot, float seconds) {
    AudioMixer* mixer = Mixer();
    if (AudioMixerSnapshot* target = mixer ? mixer->FindSnapshot(snapshot) : nullptr)
        target->TransitionTo(seconds);
}

void GravikAudioManager::OnPause() {
    TransitionTo(snapshotPaused, 0.15f);
    // The pitch drops to 0 at once, while the snapshot blends in over 0.15 s.
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(paramWorldSFXPitch, 0.0f);
}

void GravikAudioManager::OnUnpause() {
    TransitionTo(snapshotDefault, 0.4f);
    if (AudioMixer* mixer = Mixer()) mixer->SetFloat(paramWorldSFXPitch, 1.0f);
}

}  // namespace Gravik

using namespace Gravik;

GRAVIK_REFLECT(GravikAudioManager, "GravikAudioManager") {
    type.Base<Behaviour>()
        .Field("gravikMixer", &GravikAudioManager::gravikMixer)
        .Field("snapshotDefault", &GravikAudioManager::snapshotDefault)
        .Field("snapshotPaused", &GravikAudioManager::snapshotPaused)
        .Field("powerstoneCollectPitch", &GravikAudioManager::powerstoneCollectPitch)
        .Field("powerstoneCollectTimer", &GravikAudioManager::powerstoneCollectTimer)
        .Field("loadingVolume", &GravikAudioManager::loadingVolume)
        .Field("loadingVolumeTarget", &GravikAudioManager::loadingVolumeTarget)
        .Field("settingsMusicVolume", &GravikAudioManager::settingsMusicVolume)
        .Field("settingsSFXVolume", &GravikAudioManager::settingsSFXVolume);
}
