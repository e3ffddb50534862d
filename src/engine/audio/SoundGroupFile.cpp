// The sound-group files (docs/sound-groups.md), read into records by the field walk.
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/Resources.h"
#include "engine/audio/SoundLibrary.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine {
namespace {

// A variation's pitch: one number, or [lowest, highest] to pick from on each play.
struct PitchRange {
    // Equal ends mean a fixed pitch; the default is the clip's own.
    float lowest = 1.0f;
    float highest = 1.0f;
};

struct SoundVariationRecord {
    std::string name;
    std::string clip;
    float volume = 1.0f;
    PitchRange pitch;
    bool loop = false;
};

// The initial values serve as defaults for the fields not marked Required below. An empty `bus`
// leaves the group without one.
struct SoundGroupRecord {
    std::string name;
    std::string bus;
    Choice<VariationOrder> order{VariationOrder::Random};
    float minDistance = 1.0f;
    float maxDistance = 20.0f;
    Choice<AudioRolloffMode> rolloff{AudioRolloffMode::Linear};
    std::vector<SoundVariationRecord> variations;
};

// Ties a bus name, which groups refer to, to a group of the file's mixer.
struct SoundBusRecord {
    std::string name;
    std::string group;
};

struct SoundGroupFile {
    // One mixer serves all buses of the file.
    std::string mixer = SoundLibrary::DefaultMixer;
    std::vector<SoundBusRecord> buses;
    std::vector<SoundGroupRecord> groups;
};

}  // namespace
}  // namespace engine

// Lets one field take two forms: 1.2 reads as lowest = highest = 1.2, and [0.9, 1.1] as a range.
// Encode writes equal ends back as a single number. The specialisation must stand before the
// reflection blocks that use it.
template <>
struct engine::Codec<engine::PitchRange> {
    static nlohmann::json Encode(const PitchRange& p) {
        if (p.lowest == p.highest) return p.lowest;
        return nlohmann::json::array({p.lowest, p.highest});
    }
    static void Decode(const nlohmann::json& j, PitchRange& p) {
        if (j.is_number()) {
            p.lowest = p.highest = j.get<float>();
        } else if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
            p.lowest = j[0].get<float>();
            p.highest = j[1].get<float>();
        } else {
            throw DecodeError("expected a number or [lowest, highest], found " + detail::JsonExcerpt(j));
        }
        // Refuses [0, 1] and [1.2, 0.8] but takes [1, 1]. This runs for both forms, so a single 0
        // is refused as well.
        if (!(p.lowest > 0.0f) || p.highest < p.lowest) throw DecodeError("needs 0 < lowest <= highest");
    }
};

template <>
struct engine::ChoiceNames<engine::VariationOrder> {
    // The texts a file may use for `order`; changing one breaks the files that contain it.
    static constexpr std::pair<std::string_view, VariationOrder> kNames[] = {
        {"random", VariationOrder::Random}, {"inOrder", VariationOrder::InOrder}};
};

template <>
struct engine::ChoiceNames<engine::AudioRolloffMode> {
    static constexpr std::pair<std::string_view, AudioRolloffMode> kNames[] = {
        {"linear", AudioRolloffMode::Linear}, {"logarithmic", AudioRolloffMode::Logarithmic}};
};

GRAVIK_REFLECT(engine::SoundVariationRecord, "SoundGroups.Variation") {
    using R = engine::SoundVariationRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("clip", &R::clip)
        .Required()
        .Field("volume", &R::volume)
        .Field("pitch", &R::pitch)
        .Field("loop", &R::loop)
        .Check([](const R& r) {
            // Required covers an absent key; this covers one that is present but empty.
            engine::CheckNotEmpty(r.name, "name");
            engine::CheckNotEmpty(r.clip, "clip");
        });
}

GRAVIK_REFLECT(engine::SoundGroupRecord, "SoundGroups.Group") {
    using R = engine::SoundGroupRecord;
    type.Field("name", &R::name)
        .Required()
        .Field("bus", &R::bus)
        .Field("order", &R::order)
        .Field("minDistance", &R::minDistance)
        .Field("maxDistance", &R::maxDistance)
        .Field("rolloff", &R::rolloff)
        .Field("variations", &R::variations)
        .Required()
        .Check([](const R& r) {
            engine::CheckNotEmpty(r.name, "name");
            // Choosing a variation takes a remainder by their count, so a group from a file must
            // have at least one.
            if (r.variations.empty()) throw engine::DecodeError("needs at least one variation", "variations");
        });
}

GRAVIK_REFLECT(engine::SoundBusRecord, "SoundGroups.Bus") {
    using R = engine::SoundBusRecord;
    type.Field("name", &R::name).Required().Field("group", &R::group).Required();
}

GRAVIK_REFLECT(engine::SoundGroupFile, "SoundGroups.File") {
    using R = engine::SoundGroupFile;
    // No field is required, so a file may hold just buses or just groups.
    type.Field("mixer", &R::mixer).Field("buses", &R::buses).Field("groups", &R::groups);
}

namespace engine {

// The whole file is read into records before anything is added, so a bad field leaves the library
// as it was. Later problems, such as a missing mixer group or a taken group name, make the result
// false while the rest still loads.
bool SoundLibrary::AddFromJson(const nlohmann::json& json, const std::string& source) {
    SoundGroupFile file;
    FieldReport report(source);
    report.SetConsequence("none of its groups load");
    if (!ReadRecord(json, file, report)) return false;
    bool ok = true;
    if (!file.buses.empty()) {
        // The default mixer goes through the library's own handle. A file without buses loads no
        // mixer.
        AudioMixer* mix = file.mixer == DefaultMixer ? mixer() : Resources::Load<AudioMixer>(file.mixer);
        for (const SoundBusRecord& bus : file.buses) {
            AudioMixerGroup* group = mix ? mix->FindGroup(bus.group) : nullptr;
            if (!group) {
                Log::Error(Format("{0}: bus '{1}': mixer '{2}' has no group '{3}'; it plays unrouted", source,
                                  bus.name, file.mixer, bus.group));
                ok = false;
            }
            // Added even with no output, so that groups can name the bus and SetBusOutput can
            // route it later.
            AddBus(bus.name, group);
        }
    }
    for (SoundGroupRecord& g : file.groups) {
        SoundGroup group;
        group.name = std::move(g.name);
        group.bus = std::move(g.bus);
        group.order = g.order;
        group.minDistance = g.minDistance;
        group.maxDistance = g.maxDistance;
        group.rolloffMode = g.rolloff;
        // Filled by position, so the order here must follow the members of SoundVariation.
        for (SoundVariationRecord& v : g.variations)
            group.variations.push_back(
                {std::move(v.name), std::move(v.clip), v.volume, v.pitch.lowest, v.pitch.highest, v.loop});
        // AddGroup stands first in the `&&`; the other way round, one refused group would keep the
        // later ones from being added.
        ok = AddGroup(std::move(group)) && ok;
    }
    return ok;
}

}  // namespace engine
