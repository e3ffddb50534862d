// The conversation save text: the variables, record fields, quests and said entries that differ
// from nothing, read into records by the field walk. A text that is not a save of a known version,
// or a section of the wrong shape, changes nothing; a bad part is reported and left out alone.
#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/reflect/RecordReader.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/talk/TalkSystem.h"

namespace engine::talk {
namespace {

// Members are optional so that a key missing from the save can be told from a saved value.
// ApplySaveText overwrites just the members that are set, and the rest keep what the database
// seeded.
struct SavedQuest {
    std::optional<SpelledQuestState> state;
    std::optional<bool> trackable;
    std::optional<bool> tracked;
    std::optional<TolerantList<SpelledQuestState>> entries;
    TolerantMap<Value> fields;
};

// Filled completely before anything is applied, so a read that fails can be dropped without having
// touched the live tables. The keys of `said` are conversation ids written as text, because JSON
// object keys are strings.
struct SaveRecord {
    int version = 0;
    TolerantMap<Value> variables;
    TolerantMap<TolerantMap<Value>> actors;
    TolerantMap<TolerantMap<Value>> items;
    TolerantMap<SavedQuest> quests;
    TolerantMap<TolerantList<int>> said;
};

// Starting from object() makes a record without fields come out as {} and not as null, which is
// what a default-constructed json would give.
nlohmann::json FieldsOf(const FieldList& fields) {
    nlohmann::json out = nlohmann::json::object();
    for (const Field& field : fields.list) out[field.title] = field.value.ToJson();
    return out;
}

}  // namespace
}  // namespace engine::talk

GRAVIK_REFLECT(engine::talk::SavedQuest, "Talk.SavedQuest") {
    using R = engine::talk::SavedQuest;
    // These names must match the keys SaveText writes for a quest.
    type.Field("state", &R::state)
        .Field("trackable", &R::trackable)
        .Field("tracked", &R::tracked)
        .Field("entries", &R::entries)
        .Field("fields", &R::fields);
}

GRAVIK_REFLECT(engine::talk::SaveRecord, "Talk.SaveData") {
    using R = engine::talk::SaveRecord;
    type.Field("version", &R::version)
        .Required()
        .Field("variables", &R::variables)
        .Field("actors", &R::actors)
        .Field("items", &R::items)
        .Field("quests", &R::quests)
        .Field("said", &R::said)
        .Check([](const R& r) {
            // A save with version 2 throws here, naming the field at fault. SaveText must go on
            // writing the number this check accepts.
            if (r.version != 1) throw engine::DecodeError("only version 1 is known", "version");
        });
}

namespace engine::talk {

// Writes the complete live state, including values that still equal the databases' own.
// questOrder_ is not written, because loading seeds it again from the databases.
std::string TalkSystem::SaveText() const {
    nlohmann::json out = nlohmann::json::object();
    out["version"] = 1;
    nlohmann::json vars = nlohmann::json::object();
    for (const auto& [name, value] : variables_) vars[name] = value.ToJson();
    out["variables"] = std::move(vars);
    auto records = [](const std::map<std::string, FieldList, std::less<>>& table) {
        nlohmann::json section = nlohmann::json::object();
        for (const auto& [name, fields] : table) section[name] = FieldsOf(fields);
        return section;
    };
    out["actors"] = records(actorFields_);
    out["items"] = records(itemFields_);
    nlohmann::json quests = nlohmann::json::object();
    for (const auto& [name, q] : quests_) {
        nlohmann::json entries = nlohmann::json::array();
        for (QuestState s : q.entries) entries.push_back(QuestStateName(s));
        // nlohmann::json turns a brace list of pairs that each begin with a string into an object,
        // so this builds one object per quest.
        quests[name] = {{"state", QuestStateName(q.state)},
                        {"trackable", q.trackable},
                        {"tracked", q.tracked},
                        {"entries", std::move(entries)},
                        {"fields", FieldsOf(q.fields)}};
    }
    out["quests"] = std::move(quests);
    nlohmann::json said = nlohmann::json::object();
    // Conversation 12 is stored under "12", and its set of entry ids becomes an array.
    for (const auto& [conversation, entries] : said_) said[std::to_string(conversation)] = entries;
    out["said"] = std::move(said);
    return out.dump();
}

// Works in two phases: read the whole text into `save`, then clear and apply. A false return
// leaves the current state untouched; true may still mean that single parts were reported and
// skipped.
bool TalkSystem::ApplySaveText(std::string_view text) {
    SaveRecord save;
    FieldReport report("conversation save data", this);
    report.SetConsequence("nothing applied");
    if (!ReadRecordText(text, save, report)) return false;
    report.SetConsequence("left out");

    // The save holds the whole state: start from the databases' values, then apply.
    ClearToInitialValues();

    for (auto& [name, value] : save.variables) SetVariable(name, std::move(value));
    for (auto [section, kind] :
         {std::pair{&save.actors, Record::Actor}, std::pair{&save.items, Record::Item}}) {
        const char* key = kind == Record::Actor ? "actors" : "items";
        for (auto& [record, fields] : *section) {
            // Looked up first so that a missing record gives one report, where SetField would
            // return false for each of its fields.
            if (!FindRecordFields(kind, record)) {
                report.Error(Format("{0}[{1}]", key, record), "no such record in the databases");
                continue;
            }
            for (auto& [field, value] : fields) SetField(kind, record, field, std::move(value));
        }
    }
    for (auto& [name, saved] : save.quests) {
        const std::string at = Format("quests[{0}]", name);
        QuestRecord* q = FindQuest(name);
        if (!q) {
            report.Error(at, "no such quest in the databases");
            continue;
        }
        // Written straight into the record and not through SetQuestState or SetQuestTracked, so
        // loading raises no event per quest and does not untrack other quests on the way.
        if (saved.state) q->state = saved.state->value;
        if (saved.trackable) q->trackable = *saved.trackable;
        if (saved.tracked) q->tracked = *saved.tracked;
        if (saved.entries) {
            for (size_t i = 0; i < saved.entries->size(); ++i) {
                // The target is the element's position, not its index in the list. Two states with
                // positions 0 and 2 go to entries 0 and 2, and entry 1 keeps its seeded state.
                const size_t entry = saved.entries->PositionOf(i);
                if (entry < q->entries.size()) q->entries[entry] = (*saved.entries)[i].value;
            }
            // Looking at the last position alone gives one report per quest, however many entries
            // are too many.
            if (!saved.entries->positions.empty() && saved.entries->positions.back() >= q->entries.size())
                report.Error(at + ".entries", "more entries than the quest has");
        }
        for (auto& [field, value] : saved.fields) q->fields.Set(field, std::move(value));
    }
    for (const auto& [key, entries] : save.said) {
        int conversation = 0;
        const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), conversation);
        // The whole key has to be a number: "12x" parses as 12 but stops before the x, and an
        // empty key gives an error code, so both are refused.
        if (ec != std::errc() || end != key.data() + key.size()) {
            report.Error(Format("said[{0}]", key), "not a conversation id");
            continue;
        }
        // Inserting merges, so keys such as "7" and "07" add to the same conversation.
        said_[conversation].insert(entries.begin(), entries.end());
    }
    // One refresh after all parts are in place, since the direct writes above told no listener.
    RefreshTracker();
    return true;
}

}  // namespace engine::talk
