/*
 * Tables of wrong calls to the audio API, each row holding a test name, the message expected and a
 * lambda that makes the call and returns true when it had no effect. One table runs on the audio
 * fixture, the other on a bare test so that no World exists.
 */
#include <gtest/gtest.h>

#include <memory>

#include "AudioTest.h"
#include "MisuseTable.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/PlaylistPlayer.h"
#include "engine/audio/SoundLibrary.h"

using namespace engine;

namespace {

SoundGroup GroupNamed(const char* name) {
    SoundGroup group;
    group.name = name;
    return group;
}

Playlist PlaylistNamed(const char* name) {
    Playlist list;
    list.name = name;
    return list;
}

// Two mixers, so a group of one can be handed to the other.
struct Mixers {
    std::unique_ptr<AudioMixer> own = std::make_unique<AudioMixer>();
    std::unique_ptr<AudioMixer> other = std::make_unique<AudioMixer>();
    // Members are initialised in declaration order, so both mixers must stay above the groups made
    // from them. The groups share a name, so a refusal has to rest on which mixer owns the group.
    AudioMixerGroup* ownGroup = own->AddGroup("Master");
    AudioMixerGroup* otherGroup = other->AddGroup("Master");
};

const Misuse kMisuses[] = {
    {"ParameterOnAnotherMixersGroup", "AUDIO: a parameter needs a group of its own mixer",
     [] {
         Mixers m;
         return !m.own->ExposeParameter("Volume", m.otherGroup, MixerProperty::Volume) &&
                !m.own->GetFloat("Volume");
     }},
    {"SnapshotValueOnAnotherMixersGroup",
     "AUDIO: a snapshot value needs a snapshot and a group of this mixer",
     [] {
         Mixers m;
         AudioMixerSnapshot* snapshot = m.own->AddSnapshot("Paused");
         m.own->SetSnapshotValue(snapshot, m.otherGroup, MixerProperty::Volume, -20.0f);
         snapshot->TransitionTo(0.0f);
         // A transition of zero length followed by an update would bring a stored -20 dB straight
         // to the group; its volume staying at 0 shows that nothing was stored.
         m.own->Update(AudioDevice::dspTime());
         return m.otherGroup->volumeDb() == 0.0f;
     }},
};
GRAVIK_MISUSE_TABLE(Audio, AudioTest, kMisuses);

// The calls that keep sounds, made without a World: nothing is kept.
const Misuse kWithoutWorld[] = {
    {"PlayWithoutWorld", "AUDIO: SoundLibrary::Play needs a World",
     [] { return !SoundLibrary::Play("Hit"); }},
    {"AddGroupWithoutWorld", "AUDIO: SoundLibrary::AddGroup needs a World",
     [] { return !SoundLibrary::AddGroup(GroupNamed("Beep")) && !SoundLibrary::HasGroup("Beep"); }},
    {"AddPlaylistWithoutWorld", "AUDIO: Playlists::Add needs a World",
     [] { return !Playlists::Add(PlaylistNamed("Songs")) && !Playlists::Find("Songs"); }},
};
// The plain gtest fixture is used because AudioTest brings a World, which would make these calls
// valid.
GRAVIK_MISUSE_TABLE(AudioWithoutWorld, ::testing::Test, kWithoutWorld);

}  // namespace
