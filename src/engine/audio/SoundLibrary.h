#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundPlayHandle.h"
#include "engine/base/Enum.h"
#include "engine/base/Vector3.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Handle.h"

namespace engine {

// Which variation a group plays next: Random plays each once in a shuffled round (never the
// same one twice running across rounds), InOrder goes down the list and starts over.
GRAVIK_ENUM(VariationOrder, int, (Random, 0), (InOrder, 1));

struct SoundVariation {
    std::string name;
    std::string clipPath;  // resource path of the clip
    float volume = 1.0f;
    float pitchMin = 1.0f;  // each play picks a pitch in [pitchMin, pitchMax]
    float pitchMax = 1.0f;
    bool loop = false;
};

// A named sound the game plays: its variations, how it picks one, the bus it plays through and
// how its positioned plays fade with distance.
struct SoundGroup {
    std::string name;
    std::vector<SoundVariation> variations;
    VariationOrder order = VariationOrder::Random;
    std::string bus;
    float minDistance = 1.0f;
    float maxDistance = 20.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Linear;
};

struct PlayOptions {
    float volumePercent = 1.0f;            // times the variation's volume
    std::optional<float> pitch;            // instead of the variation's pitch range
    float delay = 0.0f;                    // seconds of the audio clock
    std::string variation;                 // this variation by name, instead of the group's next
    std::optional<double> scheduledStart;  // audio-clock time, instead of now plus delay
};

// One play of a variation: an object of its own with the source, given back to the library
// when the sound ends and taken again, cleared, for a later play of the same variation. Move its
// transform to move the sound. What a play hands out is a SoundPlayHandle, which reads as null
// once that play ends.
class SoundInstance : public Behaviour {
public:
    const std::string& groupName() const { return group_; }
    const std::string& variationName() const { return variation_; }
    AudioSource* source() const { return source_.get(); }
    bool IsPlaying() const;
    bool IsLooping() const;
    // Stops now; the instance goes back to the library in the same frame's audio update.
    void Stop();
    // Fades to silence over the seconds of the audio clock, then stops.
    void FadeOut(float seconds);
    // The play under way (null while the instance is idle in the library).
    SoundPlayHandle play() const;

    // Engine use: set up by the sound library's play; moved on by its update, which gives false
    // once the sound has ended.
    void Init(const std::string& group, const std::string& variation, AudioSource& source, Transform* follow,
              float volume);
    bool Tick(double dspTime);

private:
    friend class SoundLibrary;
    friend class SoundPlayHandle;
    friend struct SoundPool;
    std::string group_;
    std::string variation_;
    Handle<AudioSource> source_;
    Handle<Transform> follow_;
    float baseVolume_ = 1.0f;
    double fadeStart_ = 0.0;
    double fadeEnd_ = -1.0;  // no fade while below fadeStart_
    float fadeFrom_ = 1.0f;
    float fade_ = 1.0f;
    uint32_t play_ = 1;        // moves on as each play ends, so the handles of earlier plays read null
    int pool_ = -1;            // the library's idle list for its variation
    uint64_t components_ = 0;  // its object's component list as made, to tell a changed one
};

// What a play gives back: the acting variation, or none when nothing played.
struct PlayResult {
    SoundPlayHandle actingVariation;
    explicit operator bool() const { return static_cast<bool>(actingVariation); }
};

// A named route to a mixer group, shared by groups that name it.
struct SoundBus {
    std::string name;
    Handle<AudioMixerGroup> outputGroup;
};

// The game's sounds by group name. Groups come from the JSON files below the resource folder
// "Audio/SoundGroups" (see docs/sound-groups.md), read on first use; buses and their mixer
// groups come with them, from the mixer at "Audio/Mixer" unless a file names another.
class SoundLibrary {
public:
    static constexpr const char* GroupsFolder = "Audio/SoundGroups";
    static constexpr const char* DefaultMixer = "Audio/Mixer";

    // Non-positional (heard the same wherever the listener is).
    static PlayResult Play(std::string_view group, const PlayOptions& options = {});
    // At a point, attenuated by distance from the listener.
    static PlayResult PlayAt(std::string_view group, const Vector3& position,
                             const PlayOptions& options = {});
    // Following a transform until it goes (then staying where it was last).
    static PlayResult PlayFollowing(std::string_view group, Transform& target,
                                    const PlayOptions& options = {});

    static bool HasGroup(std::string_view group);
    static const SoundGroup* FindGroup(std::string_view group);
    // The variation the group's next play without a name would pick (none for an unknown group).
    static const SoundVariation* NextVariation(std::string_view group);
    static bool SetVariationPitch(std::string_view group, std::string_view variation, float pitch);
    // Every playing instance of the group.
    static void FadeOutGroup(std::string_view group, float seconds);
    static void StopGroup(std::string_view group);
    static std::vector<SoundInstance*> PlayingInstances(std::string_view group);

    static SoundBus* FindBus(std::string_view name);
    static void SetBusOutput(std::string_view name, AudioMixerGroup* group);
    static AudioMixer* mixer();

    // Groups in code (tests, tools). False, with a log line, for an empty or taken name.
    static bool AddGroup(SoundGroup group);
    static SoundBus& AddBus(std::string name, AudioMixerGroup* group);
    // Reads one group file's text; false after a log line naming the source and field.
    static bool AddFromJson(const nlohmann::json& json, const std::string& source);
    // Forgets every group, bus and play; the next use reads the content again.
    static void Reset();
    // Instances that ended and wait for their variation's next play (tests and figures); at most
    // IdlePerVariation for each variation, past which an ended one is destroyed.
    static constexpr int IdlePerVariation = 64;
    static int IdleCount();
};

namespace detail {
void UpdateSoundLibrary(double dspTime);
}

}  // namespace engine
