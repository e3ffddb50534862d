#pragma once
#include <string>

#include "core/objects/SingletonBehaviour.h"
#include "engine/scene/Event.h"
#include "engine/scene/Routine.h"
#include "services/screens/GameScreen.h"
#include "services/settings/Settings.h"

namespace engine {
class AudioMixer;
}

namespace Gravik {

// The mixer controller: the user's volumes, the fade of world sound and music around scene loads,
// the pause mix and the rising pitch of power-stone pickups. It lives on the persistent managers'
// object; code that only adjusts the mix asks HasInstance first, since without one nothing mixes.
class GravikAudioManager : public SingletonBehaviour<GravikAudioManager> {
public:
    static constexpr float POWERSTONE_COLLECT_PITCHUP_COOLDOWN_SECONDS = 2.0f;
    static constexpr float POWERSTONE_COLLECT_PITCHUP_INCREMENT = 0.1f;
    static constexpr float SCENE_FADE_IN_TIME = 2.0f;
    static constexpr float SCENE_FADE_OUT_TIME = 0.6f;
    static constexpr const char* paramMusicVol = "MusicVolume";
    static constexpr const char* paramAllSFXVol = "AllSFXVolume";
    static constexpr const char* paramWorldSFXVol = "WorldSFXVolume";
    static constexpr const char* paramWorldSFXPitch = "WorldSFXPitch";
    static constexpr const char* powerstoneCollectGroup = "ObjectPowerStoneCollect";

    // Set in the scene: the mixer's resource path (empty: the sound library's mixer) and its two
    // snapshots by name.
    std::string gravikMixer;
    std::string snapshotDefault = "snapshotDefault";
    std::string snapshotPaused = "snapshotPaused";

    float powerstoneCollectPitch = 1;
    float powerstoneCollectTimer = 0;
    float loadingVolume = 0;
    float loadingVolumeTarget = 0;
    float settingsMusicVolume = 1;
    float settingsSFXVolume = 1;

    // The mixer level in decibels of a 0..1 volume: 20 ln(v), with v <= 0 taken as 0.0001.
    static float DenormalizeVolume(float volume);

    // Called just before "ObjectPowerStoneCollect" plays: the variation that plays next gets a
    // pitch 0.1 higher than the last pickup's, until 2 s of game time pass without a pickup.
    void IncrementPowerstoneCollectPitch();
    // The same on the live manager; nothing without one.
    static void RaisePowerStoneCollectPitch() {
        if (HasInstance()) Instance().IncrementPowerstoneCollectPitch();
    }

    void OnSettingsUpdated(Settings settings);
    void OnStartScreenLoad();
    void OnScreenLoaded(GameScreen screen);
    void OnPause();
    void OnUnpause();

    // The pause controller sits above the audio subsystem; it hands its two events down here at
    // start-up, and each manager hooks them while it lives.
    static void InstallPauseEvents(engine::Event<>* paused, engine::Event<>* unpaused);

protected:
    void Initialize() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::AudioMixer* Mixer() const;
    void ApplyVolumeChange();
    void UpdateLoadingVolume();
    void TransitionTo(const std::string& snapshot, float seconds);
    static engine::Routine RaiseAfterLoad(engine::Handle<GravikAudioManager> manager);
    bool subscribed_ = false;
};

}  // namespace Gravik
