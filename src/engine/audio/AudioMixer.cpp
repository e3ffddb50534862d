#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/assets/AssetFiles.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/JsonFields.h"
#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

using namespace detail::json_fields;

std::vector<AudioMixer*>& Live() {
    // Never freed: cached mixers are freed at exit, after function statics made later than the cache.
    static auto* mixers = new std::vector<AudioMixer*>;
    return *mixers;
}

float DbToGain(float db) {
    return std::pow(10.0f, db / 20.0f);
}

size_t Index(MixerProperty p) {
    return p == MixerProperty::Volume ? 0 : 1;
}

MixerProperty Property(const nlohmann::json& j, const std::string& where) {
    const std::string p = Text(j, "property", where);
    if (p == "volume") return MixerProperty::Volume;
    if (p == "pitch") return MixerProperty::Pitch;
    throw BadField(Format("{0}.property: '{1}' is neither \"volume\" nor \"pitch\"", where, p));
}

}  // namespace

float AudioMixerGroup::EffectiveGain() const {
    float gain = 1.0f;
    for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DbToGain(g->value_[0]);
    return gain;
}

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
    group->parent_ = parent ? parent : (groups_.empty() ? nullptr : groups_.front().get());
    group->defaults_[0] = group->value_[0] = volumeDb;
    group->defaults_[1] = group->value_[1] = pitch;
    snapshotValues_.push_back(volumeDb);
    snapshotValues_.push_back(pitch);
    groups_.push_back(std::move(group));
    return groups_.back().get();
}

bool AudioMixer::ExposeParameter(std::string name, AudioMixerGroup* group, MixerProperty property) {
    if (!GRAVIK_ASSERT(group && group->mixer_ == this, "AUDIO: a parameter needs a group of its own mixer"))
        return false;
    if (FindParameter(name)) return false;
    parameters_.push_back({std::move(name), group, property, std::nullopt});
    return true;
}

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

const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    auto* p = const_cast<Parameter*>(FindParameter(name));
    if (!p) {
        Log::Error(Format("AUDIO: mixer '{0}' exposes no parameter '{1}'", this->name(), name), this);
        return false;
    }
    p->value = value;
    Apply(snapshotValues_);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view name) const {
    const Parameter* p = FindParameter(name);
    if (!p) return std::nullopt;
    return p->group->value_[Index(p->property)];
}

bool AudioMixer::ClearFloat(std::string_view name) {
    auto* p = const_cast<Parameter*>(FindParameter(name));
    if (!p) return false;
    p->value.reset();
    Apply(snapshotValues_);
    return true;
}

void AudioMixer::StartTransition(const AudioMixerSnapshot& target, float seconds) {
    Transition t;
    t.start = AudioDevice::dspTime();
    t.end = t.start + std::max(0.0f, seconds);
    t.from = snapshotValues_;
    t.to.resize(groups_.size() * 2);
    for (size_t i = 0; i < groups_.size(); ++i) {
        t.to[2 * i] = groups_[i]->defaults_[0];
        t.to[2 * i + 1] = groups_[i]->defaults_[1];
    }
    for (const auto& v : target.values_) {
        for (size_t i = 0; i < groups_.size(); ++i)
            if (groups_[i].get() == v.group) t.to[2 * i + Index(v.property)] = v.value;
    }
    transition_ = std::move(t);
    Update(transition_->start);
}

void AudioMixer::Update(double dspTime) {
    if (!transition_) return;
    const Transition& t = *transition_;
    if (dspTime >= t.end) {
        snapshotValues_ = t.to;
        transition_.reset();
    } else {
        const float k = static_cast<float>((dspTime - t.start) / (t.end - t.start));
        for (size_t i = 0; i < snapshotValues_.size(); ++i)
            snapshotValues_[i] = t.from[i] + (t.to[i] - t.from[i]) * k;
    }
    Apply(snapshotValues_);
}

void AudioMixer::Apply(const std::vector<float>& values) {
    for (size_t i = 0; i < groups_.size(); ++i) {
        groups_[i]->value_[0] = values[2 * i];
        groups_[i]->value_[1] = values[2 * i + 1];
    }
    for (const auto& p : parameters_)
        if (p.value) p.group->value_[Index(p.property)] = *p.value;
}

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const nlohmann::json& json, const std::string& source) {
    auto mixer = std::make_unique<AudioMixer>();
    try {
        if (!json.is_object()) throw BadField("the file needs an object");
        const auto& groups = List(json, "groups", "");
        if (groups.empty()) throw BadField("groups: needs at least the root group");
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::string where = Format("groups[{0}]", i);
            const auto& g = groups[i];
            const std::string name = Text(g, "name", where);
            if (mixer->FindGroup(name)) throw BadField(Format("{0}.name: '{1}' is given twice", where, name));
            AudioMixerGroup* parent = nullptr;
            if (g.contains("parent")) {
                parent = mixer->FindGroup(Text(g, "parent", where));
                if (!parent) throw BadField(Format("{0}.parent: no group before it has that name", where));
            }
            mixer->AddGroup(name, parent, Number(g, "volume", 0.0f, where), Number(g, "pitch", 1.0f, where));
        }
        const auto& params = List(json, "parameters", "");
        for (size_t i = 0; i < params.size(); ++i) {
            const std::string where = Format("parameters[{0}]", i);
            const std::string name = Text(params[i], "name", where);
            AudioMixerGroup* group = mixer->FindGroup(Text(params[i], "group", where));
            if (!group) throw BadField(Format("{0}.group: no such group", where));
            if (!mixer->ExposeParameter(name, group, Property(params[i], where)))
                throw BadField(Format("{0}.name: '{1}' is given twice", where, name));
        }
        const auto& snapshots = List(json, "snapshots", "");
        for (size_t i = 0; i < snapshots.size(); ++i) {
            const std::string where = Format("snapshots[{0}]", i);
            const std::string name = Text(snapshots[i], "name", where);
            if (mixer->FindSnapshot(name))
                throw BadField(Format("{0}.name: '{1}' is given twice", where, name));
            AudioMixerSnapshot* snapshot = mixer->AddSnapshot(name);
            const auto& values =
                snapshots[i].contains("values") ? snapshots[i]["values"] : nlohmann::json::array();
            if (!values.is_array()) throw BadField(where + ".values: needs a list");
            for (size_t k = 0; k < values.size(); ++k) {
                const std::string at = Format("{0}.values[{1}]", where, k);
                AudioMixerGroup* group = mixer->FindGroup(Text(values[k], "group", at));
                if (!group) throw BadField(at + ".group: no such group");
                if (!values[k].contains("value")) throw BadField(at + ".value: missing");
                mixer->SetSnapshotValue(snapshot, group, Property(values[k], at),
                                        Number(values[k], "value", 0.0f, at));
            }
        }
        if (json.contains("startSnapshot")) {
            AudioMixerSnapshot* start = mixer->FindSnapshot(Text(json, "startSnapshot", "file"));
            if (!start) throw BadField("startSnapshot: no such snapshot");
            start->TransitionTo(0.0f);
        }
    } catch (const BadField& e) {
        Log::Error(Format("AUDIO: {0}: {1}", source, e.what()));
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        Log::Error(Format("AUDIO: {0}: {1}", source, e.what()));
        return nullptr;
    }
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
                               if (!Content::ResolvesInside(file, Content::ResourcesFolder())) return nullptr;
                               return AudioMixer::Load(file);
                           },
                           .expand = {},
                           .forAny = false}),
     true);

}  // namespace

}  // namespace engine

GRAVIK_REFLECT(engine::MixerProperty, "MixerProperty") {
    type.Values();
}
GRAVIK_REFLECT(engine::AudioMixer, "AudioMixer") {
    type.Base<engine::Asset>();
}
GRAVIK_REFLECT(engine::AudioMixerGroup, "AudioMixerGroup") {
    type.Base<engine::Object>();
}
GRAVIK_REFLECT(engine::AudioMixerSnapshot, "AudioMixerSnapshot") {
    type.Base<engine::Object>();
}
