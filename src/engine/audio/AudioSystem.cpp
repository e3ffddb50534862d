#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/PlaylistPlayer.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/scene/SceneObject.h"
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
    // A sync neither adds nor removes sources, so the list can be walked as it is. Sources in the
    // template store (templates, sounds waiting in the library's pool) play nothing.
    for (AudioSource* source : AudioSource::All())
        if (!source->IsDestroyed() && !source->sceneObject().IsTemplate()) source->Sync();
}

void AudioSystem::EnsureInstalled() {
    World* world = World::Current();
    if (world && !world->HasHook(FramePhase::Audio, "audio"))
        world->AddHook(FramePhase::Audio, "audio", &Update);
}

}  // namespace engine
