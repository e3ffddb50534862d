#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistPlayer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/World.h"

namespace engine {

void AudioSystem::Update() {
    World* world = World::Current();
    if (world && AudioDevice::backend() == AudioBackend::Null)
        AudioDevice::Advance(world->clock().unscaledDeltaTime);
    const double now = AudioDevice::dspTime();
    for (AudioMixer* mixer : AudioMixer::All()) mixer->Update(now);
    detail::UpdateSoundLibrary(now);
    PlaylistPlayer::UpdateAll(now);
    // Copy: a sync may not add or remove sources, but the list must not move under the walk.
    const std::vector<AudioSource*> sources = AudioSource::All();
    for (AudioSource* source : sources)
        if (!source->IsDestroyed()) source->Sync();
}

void AudioSystem::EnsureInstalled() {
    World* world = World::Current();
    if (world && !world->HasHook(FramePhase::Audio, "audio"))
        world->AddHook(FramePhase::Audio, "audio", &Update);
}

}  // namespace engine
