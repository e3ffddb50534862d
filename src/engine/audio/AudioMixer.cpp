/*
 * Builds mixers from JSON and works out the volume and pitch of each group from three layers:
 * defaults, snapshot levels and parameter overrides. Load reads the file, FromJson turns it into
 * records, and Build adds groups, parameters and snapshots in that order because the later ones
 * refer to the earlier by name. StartTransition and Update move snapshotValues_, which holds two
 * floats per group in the order of groups_. Apply then copies those levels to the groups, lays the
 * overrides on top and refreshes the gains. Update must be given times from the clock of
 * AudioDevice::dspTime, which stamps the start of a transition.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// Each mixer enters itself here on construction and leaves on destruction, including one that
// FromJson gives up on halfway.
std::vector<AudioMixer*>& Live() {
    // Never freed: cached mixers are freed at exit, after function statics made later than the cache.
    static auto* mixers = new std::vector<AudioMixer*>;
    return *mixers;
}

// 0 dB gives 1, -20 dB gives 0.1 and -80 dB gives 0.0001.
float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

// The slot of a property in value_ and defaults_, and its offset within a group's pair in the flat
// vectors: group 3's pitch is at 2 * 3 + 1 = 7.
size_t Index(MixerProperty p) {
    return p == MixerProperty::Volume ? 0 : 1;
}

// The mixer file as written (docs/sound-groups.md).
struct MixerGroupRecord {
    std::string name;
    // Left out, the group goes under the first group in the file.
    std::optional<std::string> parent;
    float volume = 0.0f;
    float pitch = 1.0f;
};

struct MixerParameterRecord {
    std::string name;
    std::string group;
    Choice<MixerProperty> property;
};

struct MixerValueRecord {
    std::string group;
    Choice<MixerProperty> property;
    // Decibels for a volume, a multiplier for a pitch.
    float value = 0.0f;
};

struct MixerSnapshotRecord {
    std::string name;
    std::vector<MixerValueRecord> values;
};

struct MixerFileRecord {
    std::vector<MixerGroupRecord> groups;
    std::vector<MixerParameterRecord> parameters;
    std::vector<MixerSnapshotRecord> snapshots;
    std::optional<std::string> startSnapshot;
};

// The groups, parameters and snapshots the file names, in file order; false after an error at
// the first name that does not fit.
bool Build(const MixerFileRecord& file, AudioMixer& mixer, FieldReport& report) {
    if (file.groups.empty()) {
        report.Error("groups", "needs at least the root group");
        return false;
    }
    for (size_t i = 0; i < file.groups.size(); ++i) {
        const MixerGroupRecord& g = file.groups[i];
        const std::string at = Format("groups[{0}]", i);
        if (mixer.FindGroup(g.name)) {
            report.Error(at + ".name", Format("'{0}' is given twice", g.name));
            return false;
        }
        // The parent is looked up before this group is added, so a group can name neither itself
        // nor a later one. That rules out cycles, which EffectiveGain and EffectivePitch would
        // walk forever, and it means the first group cannot name a parent at all.
        AudioMixerGroup* parent = g.parent ? mixer.FindGroup(*g.parent) : nullptr;
        if (g.parent && !parent) {
            report.Error(at + ".parent", "no group before it has that name");
            return false;
        }
        mixer.AddGroup(g.name, parent, g.volume, g.pitch);
    }
    for (size_t i = 0; i < file.parameters.size(); ++i) {
        const MixerParameterRecord& p = file.parameters[i];
        const std::string at = Format("parameters[{0}]", i);
        AudioMixerGroup* group = mixer.FindGroup(p.group);
        if (!group) {
            report.Error(at + ".group", "no such group");
            return false;
        }
        // The group was just found in this mixer, so a false here can only mean a repeated name.
        if (!mixer.ExposeParameter(p.name, group, p.property)) {
            report.Error(at + ".name", Format("'{0}' is given twice", p.name));
            return false;
        }
    }
    for (size_t i = 0; i < file.snapshots.size(); ++i) {
        const MixerSnapshotRecord& s = file.snapshots[i];
        const std::string at = Format("snapshots[{0}]", i);
        if (mixer.FindSnapshot(s.name)) {
            report.Error(at + ".name", Format("'{0}' is given twice", s.name));
            return false;
        }
        AudioMixerSnapshot* snapshot = mixer.AddSnapshot(s.name);
        for (size_t k = 0; k < s.values.size(); ++k) {
            AudioMixerGroup* group = mixer.FindGroup(s.values[k].group);
            if (!group) {
                report.Error(Format("{0}.values[{1}].group", at, k), "no such group");
                return false;
            }
            // A group and property listed twice in one snapshot is no error; the later value
            // replaces the earlier.
            mixer.SetSnapshotValue(snapshot, group, s.values[k].property, s.values[k].value);
        }
    }
    if (file.startSnapshot) {
        AudioMixerSnapshot* start = mixer.FindSnapshot(*file.startSnapshot);
        if (!start) {
            report.Error("startSnapshot", "no such snapshot");
            return false;
        }
        // A zero-length transition finishes inside the call, so the mixer comes out of Build
        // already at these levels. It runs last because a transition sizes its vectors by the
        // groups present when it starts.
        start->TransitionTo(0.0f);
    }
    return true;
}

}  // namespace

// Multiplying linear gains adds decibels: a group at -20 dB under a parent at -20 dB gives 0.1 *
// 0.1 = 0.01, or -40 dB. It reads the stored gain_, so no power is computed per call.
float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= g->gain_;
    return gain;
}

// Pitches multiply up the chain: 1.5 under 2 plays at 3.
float AudioMixerGroup::EffectivePitch() const {
    float pitch = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) pitch *= g->value_[1];
    return pitch;
}

void AudioMixerSnapshot::TransitionTo(float seconds) {
    mixer_->StartTransition(*this, seconds);
}

AudioMixer::AudioMixer() {
    Live().push_back(this);
}

AudioMixer::~AudioMixer() {
    std::erase(Live(), this);
}

const std::vector<AudioMixer*>& AudioMixer::All() {
    return Live();
}

AudioMixerGroup* AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent, float volumeDb,
                                      float pitch) {
    auto group = std::make_unique<AudioMixerGroup>();
    group->SetName(std::move(name));
    group->mixer_ = this;
    // Without a parent given, the group hangs under the first group; the first itself becomes the
    // root.
    group->parent_ = parent ? parent : (groups_.empty() ? nullptr : groups_.front().get());
    group->defaults_[0] = group->value_[0] = volumeDb;
    group->defaults_[1] = group->value_[1] = pitch;
    group->gain_ = DbToGain(volumeDb);
    // Keeps snapshotValues_ at two entries per group, in step with groups_. Update and Apply index
    // both by the same position.
    snapshotValues_.push_back(volumeDb);
    snapshotValues_.push_back(pitch);
    groups_.push_back(std::move(group));
    // The group is held by pointer, so this address stays valid as groups_ grows.
    return groups_.back().get();
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group, MixerProperty property) {
    if (!GRAVIK_ASSERT(group && group->mixer_ == this, "AUDIO: a parameter needs a group of its own mixer"))
        return false;
    // Fails without logging; Build reports the repeated name against its place in the file.
    if (FindParameter(name)) return false;
    // With no value yet, the parameter leaves its group to the snapshot levels until SetFloat is
    // called.
    parameters_.push_back({std::move(name), group, property, std::nullopt});
    return true;
}

// Does not look for a repeated name; Build does so beforehand. FindSnapshot would return the first
// of two.
AudioMixerSnapshot* AudioMixer::AddSnapshot(std::string name) {
    auto snapshot = std::make_unique<AudioMixerSnapshot>();
    snapshot->SetName(std::move(name));
    snapshot->mixer_ = this;
    snapshots_.push_back(std::move(snapshot));
    return snapshots_.back().get();
}

void AudioMixer::SetSnapshotValue(AudioMixerSnapshot* snapshot, AudioMixerGroup* group,
                                  MixerProperty property, float value) {
    if (!GRAVIK_ASSERT(snapshot && group && snapshot->mixer_ == this && group->mixer_ == this,
                       "AUDIO: a snapshot value needs a snapshot and a group of this mixer"))
        return;
    // Keeps at most one value per group and property, so the order of the list never matters to
    // StartTransition.
    for (auto& v : snapshot->values_) {
        if (v.group == group && v.property == property) {
            v.value = value;
            return;
        }
    }
    snapshot->values_.push_back({group, property, value});
}

std::vector<AudioMixerGroup*> AudioMixer::FindMatchingGroups(std::string_view subPath) const {
    std::vector<AudioMixerGroup*> out;
    for (const auto& g : groups_)
        if (g->name().find(subPath) != std::string::npos) out.push_back(g.get());
    return out;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g.get();
    return nullptr;
}

AudioMixerSnapshot* AudioMixer::FindSnapshot(std::string_view name) const {
    for (const auto& s : snapshots_)
        if (s->name() == name) return s.get();
    return nullptr;
}

// The pointer is into parameters_ itself, so it holds only until the next ExposeParameter.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // The lookup is const, but this mixer is not, so writing through the result is allowed.
    auto* p = const_cast<Parameter*>(FindParameter(name));
    if (!p) {
        Log::Error(Format("AUDIO: mixer '{0}' exposes no parameter '{1}'", this->name(), name), this);
        return false;
    }
    p->value = value;
    // Applied at once, from unchanged snapshot levels. The override never enters snapshotValues_,
    // which lets ClearFloat uncover the level beneath it.
    Apply(snapshotValues_);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    if (!p) return std::nullopt;
    // The value in force now, whether it comes from an override or from a snapshot, even partway
    // through a transition.
    return p->group->value_[Index(p->property)];
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto* p = const_cast<Parameter*>(FindParameter(name));
    if (!p) return false;
    p->value.reset();
    // The group returns to where the snapshot levels stand now, which may have moved since
    // SetFloat if a transition ran meanwhile.
    Apply(snapshotValues_);
    return true;
}

void AudioMixer::StartTransition(const AudioMixerSnapshot& target, float seconds) {
    Transition t;
    t.start = AudioDevice::dspTime();
    // A negative time counts as zero.
    t.end = t.start + std::max(0.0f, seconds);
    // Starts from the levels reached so far, so a transition that interrupts another does not
    // jump.
    t.from = snapshotValues_;
    t.to.resize(groups_.size() * 2);
    // Whatever the target does not mention heads for the group's default, not for its present
    // level. The snapshot's own values are then written over these.
    for (size_t i = 0; i < groups_.size(); ++i) {
        t.to[2 * i] = groups_[i]->defaults_[0];
        t.to[2 * i + 1] = groups_[i]->defaults_[1];
    }
    for (const auto& v : target.values_) {
        for (size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].get() == v.group) t.to[2 * i + Index(v.property)] = v.value;
    }
    transition_ = std::move(t);
    // Brings a zero-length transition to its end immediately; a longer one starts at k = 0, which
    // leaves the levels unchanged.
    Update(transition_->start);
}

void AudioMixer::Update(double dspTime) {
    if (!transition_) return;
    const Transition& t = *transition_;
    if (dspTime >= t.end) {
        // Copied before the reset, because t refers to the transition that the reset destroys.
        snapshotValues_ = t.to;
        transition_.reset();
    } else {
        // Cannot divide by zero, since StartTransition finishes a zero-length transition itself.
        // From 10 s to 12 s, a time of 10.5 gives k = 0.25, so a volume going from 0 to -20 dB
        // stands at -5 dB. Volumes blend in decibels, not in gain.
        const float k = static_cast<float>((dspTime - t.start) / (t.end - t.start));
        for (size_t i = 0; i < snapshotValues_.size(); ++i)
            snapshotValues_[i] = t.from[i] + (t.to[i] - t.from[i]) * k;
    }
    Apply(snapshotValues_);
}

// The order matters: levels first, then overrides so they win, then gains from the final volumes.
// If two parameters with values drive the same property, the one exposed later wins.
void AudioMixer::Apply(const std::vector<float>& values) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        groups_[i]->value_[0] = values[2 * i];
        groups_[i]->value_[1] = values[2 * i + 1];
    }
    for (const auto& p : parameters_)
        if (p.value) p.group->value_[Index(p.property)] = *p.value;
    for (const auto& g : groups_) g->gain_ = DbToGain(g->value_[0]);
}

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json, const std::string& source) {
    MixerFileRecord file;
    FieldReport report(source);
    report.SetConsequence("the mixer does not load");
    auto mixer = std::make_unique<AudioMixer>();
    // Build runs only on records that were read without failure. When it fails partway, the
    // half-built mixer is freed on return.
    if (!ReadRecord(json, file, report) || !Build(file, *mixer, report)) return nullptr;
    return mixer;
}

std::unique_ptr<AudioMixer> AudioMixer::Load(const std::filesystem::path& file) {
    auto json = AssetFiles::ReadJson(file);
    if (!json) return nullptr;
    return FromJson(*json, Content::Describe(file));
}

namespace {

std::filesystem::path MixerFile(const std::string& path) {
    std::filesystem::path file = Content::ResourcesFolder() / path;
    file += ".json";
    return file;
}

// Only asked for by type: a .json found by LoadAny stays with the JSON kinds.
const bool kInstalled =
    (Resources::AddLoader({.type = [] { return TypeRegistry::Find<AudioMixer>(); },
                           .claims = [](const std::string& path) { return Files::Exists(MixerFile(path)); },
                           .load = [](const std::string& path) -> std::unique_ptr<Asset> {
                               const std::filesystem::path file = MixerFile(path);
                               // The claim only tests that a .json exists, so any JSON file at the
                               // path gets this far when an AudioMixer is asked for; FromJson then
                               // decides whether it is one.
                               if (!Content::ResolvesInside(file, Content::ResourcesFolder())) return nullptr;
                               return AudioMixer::Load(file);
                           },
                           .expand = {},
                           .forAny = false}),
     true);

}  // namespace

}  // namespace engine

// The words for each property in a mixer file. A further property would also need its own slot in
// Index and wider storage per group, since Index sends everything but Volume to slot 1.
template <>
struct engine::ChoiceNames<engine::MixerProperty> {
    static constexpr std::pair<std::string_view, MixerProperty> kNames[] = {{"volume", MixerProperty::Volume},
                                                                            {"pitch", MixerProperty::Pitch}};
};

// Only the name is required; a group that gives nothing else sits at 0 dB and pitch 1. Whether the
// parent exists is left to Build, which sees the other groups.
GRAVIK_REFLECT(engine::MixerGroupRecord, "AudioMixer.Group") {
    using R = engine::MixerGroupRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("parent", &R::parent)
        .Field("volume", &R::volume)
        .Field("pitch", &R::pitch)
        .Check([](const R& r) { engine::CheckNotEmpty(r.name, "name"); });
}
GRAVIK_REFLECT(engine::MixerParameterRecord, "AudioMixer.Parameter") {
    using R = engine::MixerParameterRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("group", &R::group)
        .Required()
        .Field("property", &R::property)
        .Required()
        .Check([](const R& r) { engine::CheckNotEmpty(r.name, "name"); });
}
// The value is required because no default suits both properties: 0 is unity for a volume but not
// for a pitch.
GRAVIK_REFLECT(engine::MixerValueRecord, "AudioMixer.SnapshotValue") {
    using R = engine::MixerValueRecord;
    type.Field("group", &R::group)
        .Required()
        .Field("property", &R::property)
        .Required()
        .Field("value", &R::value)
        .Required();
}
GRAVIK_REFLECT(engine::MixerSnapshotRecord, "AudioMixer.Snapshot") {
    using R = engine::MixerSnapshotRecord;
    // Values are optional: a snapshot without them takes every group back to its defaults.
    type.Field("name", &R::name).Required().Field("values", &R::values).Check([](const R& r) {
        engine::CheckNotEmpty(r.name, "name");
    });
}
GRAVIK_REFLECT(engine::MixerFileRecord, "AudioMixer.File") {
    using R = engine::MixerFileRecord;
    // No field is marked required here; Build is what refuses a file without groups.
    type.Field("groups", &R::groups)
        .Field("parameters", &R::parameters)
        .Field("snapshots", &R::snapshots)
        .Field("startSnapshot", &R::startSnapshot);
}

GRAVIK_REFLECT(engine::MixerProperty, "MixerProperty") {
    type.Values();
}
// The loader above finds the mixer type through this registration. No fields are listed, since
// FromJson fills a mixer by way of the records.
GRAVIK_REFLECT(engine::AudioMixer, "AudioMixer") {
    type.Base<engine::Asset>();
}
GRAVIK_REFLECT(engine::AudioMixerGroup, "AudioMixerGroup") {
    type.Base<engine::Object>();
}
GRAVIK_REFLECT(engine::AudioMixerSnapshot, "AudioMixerSnapshot") {
    type.Base<engine::Object>();
}
