#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/Asset.h"
#include "engine/base/Enum.h"

namespace engine {

class AudioMixer;

// What a group sets on the sounds routed through it.
GRAVIK_ENUM(MixerProperty, int, (Volume, 0), (Pitch, 1));

// A stage of the mixer: the sources routed to it, and its child groups, get its volume (in
// decibels) and pitch on top of their own and their parents'.
class AudioMixerGroup : public Object {
public:
    AudioMixer* audioMixer() const { return mixer_; }
    AudioMixerGroup* parent() const { return parent_; }
    float volumeDb() const { return value_[0]; }
    float pitch() const { return value_[1]; }
    // Linear gain and pitch ratio of this group and its parents together.
    float EffectiveGain() const;
    float EffectivePitch() const;

protected:
    bool CanDestroy() const override { return false; }  // the mixer owns it

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    AudioMixerGroup* parent_ = nullptr;
    float defaults_[2] = {0.0f, 1.0f};
    float value_[2] = {0.0f, 1.0f};
    float gain_ = 1.0f;  // value_[0] as a linear gain, kept with it: every source asks every frame
};

// A named set of group values the mixer can move to. A group value it does not list is the
// group's default.
class AudioMixerSnapshot : public Object {
public:
    AudioMixer* audioMixer() const { return mixer_; }
    // Moves every group value from where it is to this snapshot's over the seconds of the audio
    // clock (at once for 0 or less). Values held by exposed parameters stay as set.
    void TransitionTo(float seconds);

protected:
    bool CanDestroy() const override { return false; }

private:
    friend class AudioMixer;
    AudioMixer* mixer_ = nullptr;
    struct Value {
        AudioMixerGroup* group;
        MixerProperty property;
        float value;
    };
    std::vector<Value> values_;
};

// Groups, exposed parameters and snapshots, read from a JSON file (see docs/sound-groups.md) or
// built in code. Parameters are named group values set from code in decibels (volume) or as a
// ratio (pitch); while set they override snapshots.
class AudioMixer : public Asset {
public:
    AudioMixer();
    ~AudioMixer() override;

    // The first group is the root; a group without a parent hangs under it.
    AudioMixerGroup* AddGroup(std::string name, AudioMixerGroup* parent = nullptr, float volumeDb = 0.0f,
                              float pitch = 1.0f);
    bool ExposeParameter(std::string name, AudioMixerGroup* group, MixerProperty property);
    AudioMixerSnapshot* AddSnapshot(std::string name);
    void SetSnapshotValue(AudioMixerSnapshot* snapshot, AudioMixerGroup* group, MixerProperty property,
                          float value);

    // Groups whose name contains the text, in order ("" gives all; "Master" first when it matches).
    std::vector<AudioMixerGroup*> FindMatchingGroups(std::string_view subPath) const;
    AudioMixerGroup* FindGroup(std::string_view name) const;
    AudioMixerSnapshot* FindSnapshot(std::string_view name) const;
    const std::vector<std::unique_ptr<AudioMixerGroup>>& groups() const { return groups_; }

    // False (with a log line) for a parameter not exposed.
    bool SetFloat(std::string_view name, float value);
    std::optional<float> GetFloat(std::string_view name) const;
    // Gives the value back to the snapshots.
    bool ClearFloat(std::string_view name);

    // Moves the snapshot transition on to the audio clock's time (the audio update does this).
    void Update(double dspTime);

    // Reads a mixer file; none after one log line naming the file and the first bad field.
    static std::unique_ptr<AudioMixer> Load(const std::filesystem::path& file);
    static std::unique_ptr<AudioMixer> FromJson(const nlohmann::json& json, const std::string& source);

    // Mixers alive, for the audio update.
    static const std::vector<AudioMixer*>& All();

private:
    friend class AudioMixerSnapshot;
    struct Parameter {
        std::string name;
        AudioMixerGroup* group;
        MixerProperty property;
        std::optional<float> value;
    };
    struct Transition {
        double start = 0.0;
        double end = 0.0;
        std::vector<float> from;  // per group and property, [group * 2 + property]
        std::vector<float> to;
    };
    void StartTransition(const AudioMixerSnapshot& target, float seconds);
    void Apply(const std::vector<float>& values);
    const Parameter* FindParameter(std::string_view name) const;

    std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
    std::vector<std::unique_ptr<AudioMixerSnapshot>> snapshots_;
    std::vector<Parameter> parameters_;
    std::vector<float> snapshotValues_;  // where the snapshots have the groups now
    std::optional<Transition> transition_;
};

}  // namespace engine
