/*
 * Converts dialogue databases to and from JSON, finds records in them and checks their references.
 * FromJson decodes the reflected fields, and types with a form of their own in the file go through
 * a Codec. Actor and Quest pass through record types there, so that a display text left out can be
 * told from an empty one and filled from the name. Lookups walk the lists in order, so the first
 * match wins. Check does not rely on ids or names being unique: it reports repeats and dangling
 * references as texts and changes nothing.
 */
#include "engine/talk/Database.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/assets/AssetFiles.h"
#include "engine/base/Excerpt.h"
#include "engine/base/Format.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine::talk {
namespace {

// The records of a database file (docs/conversation-database-format.md) where a runtime type
// takes a default from another field (a display name from the name): read as written, then
// turned into the runtime type. The other runtime types are records themselves.
struct ActorRecord {
    int id = 0;
    std::string name;
    bool player = false;
    std::string portrait;
    // Unset when the file gives none; an empty text counts as given and is kept.
    std::optional<LocalText> displayName;
    FieldList fields;
};

struct QuestRecord {
    int id = 0;
    std::string name;
    std::optional<LocalText> title;
    LocalText description;
    // Wrapped so that the codec reads and writes the state by name, not by number.
    SpelledQuestState state;
    bool trackable = false;
    bool tracked = false;
    std::vector<QuestEntry> entries;
    FieldList fields;
};

// A link given as {"conversation", "entry"}; a bare entry id is a link within the conversation.
struct LinkRecord {
    // 0 stands for the conversation that holds the link.
    int conversation = 0;
    int entry = 0;
};

// A field's value: a plain value, or a text with translations.
struct FieldValue {
    Value value;
    // Empty for a plain value. Otherwise `value` holds the default text.
    std::map<std::string, std::string> translations;
};

// {"default": text, "<language>": text, ...}
void ReadTranslations(const nlohmann::json& j, std::string& text,
                      std::map<std::string, std::string>& translations) {
    // Cleared first, so that decoding into a used object does not mix in old languages.
    // {"default": "Hi", "de": "Hallo"} gives the text "Hi" and one translation.
    translations.clear();
    bool hasDefault = false;
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (!it.value().is_string()) throw DecodeError("expected a text", "[" + it.key() + "]");
        if (it.key() == "default") {
            text = it.value().get<std::string>();
            hasDefault = true;
        } else {
            translations[it.key()] = it.value().get<std::string>();
        }
    }
    // Without a default there would be nothing to show for a language that is not listed.
    if (!hasDefault) throw DecodeError("a translated text needs a \"default\"");
}

nlohmann::json WriteTranslations(const std::string& text,
                                 const std::map<std::string, std::string>& translations) {
    nlohmann::json out = nlohmann::json::object();
    // ReadTranslations never stores "default" as a language, so the loop below does not overwrite
    // this for texts that were read from a file.
    out["default"] = text;
    for (const auto& [lang, t] : translations) out[lang] = t;
    return out;
}

}  // namespace
}  // namespace engine::talk

namespace engine {

nlohmann::json Codec<talk::LocalText>::Encode(const talk::LocalText& t) {
    // The short form is used whenever it loses nothing: {"default": "Hi"} is written back as just
    // "Hi".
    if (t.translations.empty()) return t.text;
    return talk::WriteTranslations(t.text, t.translations);
}

void Codec<talk::LocalText>::Decode(const nlohmann::json& j, talk::LocalText& t) {
    if (j.is_string()) {
        t.text = j.get<std::string>();
        // A bare string replaces the whole text, including translations from an earlier decode.
        t.translations.clear();
    } else if (j.is_object()) {
        talk::ReadTranslations(j, t.text, t.translations);
    } else {
        detail::ThrowWrongType("a text or an object of translations", j);
    }
}

template <>
struct Codec<talk::FieldValue> {
    static nlohmann::json Encode(const talk::FieldValue& v) {
        if (v.translations.empty()) return v.value.ToJson();
        // With translations the value is written as text, the only kind the object form can hold.
        return talk::WriteTranslations(v.value.AsText(), v.translations);
    }
    static void Decode(const nlohmann::json& j, talk::FieldValue& v) {
        // In a field, an object always means translations. Other JSON is left to the codec of
        // Value, and old translations are dropped.
        if (j.is_object()) {
            std::string text;
            talk::ReadTranslations(j, text, v.translations);
            v.value = talk::Value(std::move(text));
        } else {
            Codec<talk::Value>::Decode(j, v.value);
            v.translations.clear();
        }
    }
};

nlohmann::json Codec<talk::FieldList>::Encode(const talk::FieldList& f) {
    // Written as the bare list, without an object around it.
    return Codec<std::vector<talk::Field>>::Encode(f.list);
}

void Codec<talk::FieldList>::Decode(const nlohmann::json& j, talk::FieldList& f) {
    Codec<std::vector<talk::Field>>::Decode(j, f.list);
}

nlohmann::json Codec<talk::SpelledQuestState>::Encode(const talk::SpelledQuestState& s) {
    return std::string(talk::QuestStateName(s.value));
}

void Codec<talk::SpelledQuestState>::Decode(const nlohmann::json& j, talk::SpelledQuestState& s) {
    if (!j.is_string()) detail::ThrowWrongType("a quest state name", j);
    // The spelling must match exactly. An unknown name is an error and does not turn into
    // unassigned.
    auto state = talk::ParseQuestState(j.get_ref<const std::string&>());
    if (!state)
        throw DecodeError("'" + TextExcerpt(j.get_ref<const std::string&>()) + "' is not a quest state");
    s.value = *state;
}

nlohmann::json Codec<talk::Link>::Encode(const talk::Link& l) {
    // A link within the conversation to entry 7 is written as 7, one to entry 7 of conversation 2
    // as {"conversation": 2, "entry": 7}.
    if (!l.conversation) return l.entry;
    return {{"conversation", l.conversation}, {"entry", l.entry}};
}

void Codec<talk::Link>::Decode(const nlohmann::json& j, talk::Link& l) {
    if (j.is_number()) {
        // Reset first, so that a conversation id from before does not turn a bare entry id into a
        // link elsewhere.
        l = {};
        Codec<int>::Decode(j, l.entry);
        return;
    }
    if (!j.is_object()) detail::ThrowWrongType("an entry id or {\"conversation\", \"entry\"}", j);
    // Starts at zero, so an object without "conversation" also links within its own conversation.
    talk::LinkRecord r;
    Codec<talk::LinkRecord>::Decode(j, r);
    l = {r.conversation, r.entry};
}

nlohmann::json Codec<talk::Actor>::Encode(const talk::Actor& a) {
    // The values are matched by position and must follow the order of ActorRecord. The display
    // name is set here even when it only repeats the name.
    return Codec<talk::ActorRecord>::Encode({a.id, a.name, a.isPlayer, a.portrait, a.displayName, a.fields});
}

void Codec<talk::Actor>::Decode(const nlohmann::json& j, talk::Actor& a) {
    // Decoded into a local record, so that an exception leaves the actor as it was.
    talk::ActorRecord r;
    Codec<talk::ActorRecord>::Decode(j, r);
    a = {r.id, std::move(r.name), r.player, std::move(r.portrait), {}, std::move(r.fields)};
    // Comes after the assignment because r.name has been moved from by then; the fallback copies
    // the actor's new name.
    a.displayName = r.displayName ? std::move(*r.displayName) : talk::LocalText{a.name, {}};
}

nlohmann::json Codec<talk::Quest>::Encode(const talk::Quest& q) {
    // Matched by position with QuestRecord. `trackable` and `tracked` are both bool, so swapping
    // them would still compile.
    return Codec<talk::QuestRecord>::Encode(
        {q.id, q.name, q.title, q.description, {q.state}, q.trackable, q.tracked, q.entries, q.fields});
}

void Codec<talk::Quest>::Decode(const nlohmann::json& j, talk::Quest& q) {
    talk::QuestRecord r;
    Codec<talk::QuestRecord>::Decode(j, r);
    q.id = r.id;
    q.name = std::move(r.name);
    // Needs q.name from the line before: a quest without a title is shown under its name.
    q.title = r.title ? std::move(*r.title) : talk::LocalText{q.name, {}};
    q.description = std::move(r.description);
    q.state = r.state.value;
    q.trackable = r.trackable;
    q.tracked = r.tracked;
    q.entries = std::move(r.entries);
    q.fields = std::move(r.fields);
}

}  // namespace engine

GRAVIK_REFLECT(engine::talk::Field, "Talk.Field") {
    using engine::talk::Field;
    using engine::talk::FieldValue;
    // `value` and `translations` are two members but one property in the file. FieldValue joins
    // them for the codec, and the setter replaces both, so a plain value leaves no old
    // translations behind.
    type.Field("title", &Field::title)
        .Required()
        .Property(
            "value",
            [](const Field& f) {
                return FieldValue{f.value, f.translations};
            },
            [](Field& f, FieldValue v) {
                f.value = std::move(v.value);
                f.translations = std::move(v.translations);
            },
            engine::Access::Public, true)
        .Required()
        .Field("type", &Field::type);
}

GRAVIK_REFLECT(engine::talk::LinkRecord, "Talk.Link") {
    // Only the entry is required; a conversation left out stays 0.
    type.Field("conversation", &engine::talk::LinkRecord::conversation)
        .Field("entry", &engine::talk::LinkRecord::entry)
        .Required();
}

GRAVIK_REFLECT(engine::talk::ActorRecord, "Talk.Actor") {
    using R = engine::talk::ActorRecord;
    // Describes the record, not Actor itself, whose codec converts between the two. `displayName`
    // is not required, as the codec fills it from the name.
    type.Field("id", &R::id)
        .Required()
        .Field("name", &R::name)
        .Required()
        .Field("player", &R::player)
        .Field("portrait", &R::portrait)
        .Field("displayName", &R::displayName)
        .Field("fields", &R::fields);
}

GRAVIK_REFLECT(engine::talk::Item, "Talk.Item") {
    using R = engine::talk::Item;
    type.Field("id", &R::id).Required().Field("name", &R::name).Required().Field("fields", &R::fields);
}

GRAVIK_REFLECT(engine::talk::QuestEntry, "Talk.QuestEntry") {
    using R = engine::talk::QuestEntry;
    using engine::talk::SpelledQuestState;
    // The entry stores a plain QuestState, so the property wraps it in SpelledQuestState to get
    // the same spelling in the file as a quest's own state.
    type.Field("description", &R::description)
        .Required()
        .Property(
            "state", [](const R& e) { return SpelledQuestState{e.state}; },
            [](R& e, SpelledQuestState s) { e.state = s.value; }, engine::Access::Public, true);
}

GRAVIK_REFLECT(engine::talk::QuestRecord, "Talk.Quest") {
    using R = engine::talk::QuestRecord;
    // Like the actor's, this is the form in the file; the codec of Quest fills a missing title
    // from the name.
    type.Field("id", &R::id)
        .Required()
        .Field("name", &R::name)
        .Required()
        .Field("title", &R::title)
        .Field("description", &R::description)
        .Field("state", &R::state)
        .Field("trackable", &R::trackable)
        .Field("tracked", &R::tracked)
        .Field("entries", &R::entries)
        .Field("fields", &R::fields);
}

GRAVIK_REFLECT(engine::talk::Entry, "Talk.Entry") {
    using R = engine::talk::Entry;
    // An entry needs no more than its id. Actor ids left at 0 pass Check as not set.
    type.Field("id", &R::id)
        .Required()
        .Field("actor", &R::actor)
        .Field("conversant", &R::conversant)
        .Field("title", &R::title)
        .Field("text", &R::text)
        .Field("sequence", &R::sequence)
        .Field("condition", &R::condition)
        .Field("script", &R::script)
        .Field("fields", &R::fields)
        .Field("links", &R::links);
}

GRAVIK_REFLECT(engine::talk::Conversation, "Talk.Conversation") {
    using R = engine::talk::Conversation;
    // `entries` must be present, while a wrong `start` only shows up in Check, since decoding does
    // not compare fields with each other.
    type.Field("id", &R::id)
        .Required()
        .Field("title", &R::title)
        .Required()
        .Field("actor", &R::actor)
        .Field("conversant", &R::conversant)
        .Field("start", &R::start)
        .Field("fields", &R::fields)
        .Field("entries", &R::entries)
        .Required();
}

namespace engine::talk {

std::string_view QuestStateName(QuestState state) {
    // These are the spellings used in files, for reading as well as writing, so changing one makes
    // existing files fail to load. Values outside the enum also come out as "unassigned".
    switch (state) {
        case QuestState::Active:
            return "active";
        case QuestState::Success:
            return "success";
        case QuestState::Failure:
            return "failure";
        case QuestState::Abandoned:
            return "abandoned";
        case QuestState::Grantable:
            return "grantable";
        case QuestState::ReturnToNpc:
            return "returnToNpc";
        default:
            return "unassigned";
    }
}

std::optional<QuestState> ParseQuestState(std::string_view name) {
    // Reads by comparing with QuestStateName, so the two cannot disagree. A new state has to be
    // added both here and in the switch, or its name is refused. Case matters: "Active" gives
    // nothing.
    for (QuestState s : {QuestState::Unassigned, QuestState::Active, QuestState::Success, QuestState::Failure,
                         QuestState::Abandoned, QuestState::Grantable, QuestState::ReturnToNpc})
        if (QuestStateName(s) == name) return s;
    return std::nullopt;
}

const std::string& LocalText::In(std::string_view language) const {
    if (!language.empty() && !translations.empty()) {
        // Tries the exact language, then the part before the first dash, then the default text.
        // "de-AT" falls back to "de"; "zh-Hant-TW" goes straight to "zh" without trying "zh-Hant".
        if (auto it = translations.find(std::string(language)); it != translations.end()) return it->second;
        if (auto dash = language.find('-'); dash != std::string_view::npos)
            if (auto it = translations.find(std::string(language.substr(0, dash))); it != translations.end())
                return it->second;
    }
    return text;
}

std::string Field::Text(std::string_view language) const {
    // Translations count only while the value is a text. The reference from In points into a
    // temporary, so the result has to be returned as a copy.
    if (!translations.empty() && value.kind() == Value::Kind::Text)
        return LocalText{value.AsText(), translations}.In(language);
    return value.AsText();
}

const Field* FieldList::Find(std::string_view title) const {
    for (const Field& f : list)
        if (f.title == title) return &f;
    return nullptr;
}

Field* FieldList::Find(std::string_view title) {
    for (Field& f : list)
        if (f.title == title) return &f;
    return nullptr;
}

Field& FieldList::Set(std::string_view title, Value value, std::string type) {
    if (Field* f = Find(title)) {
        // An existing field keeps its type; the `type` argument is used only for a new one.
        f->value = std::move(value);
        // Old translations would otherwise hide the new value in their languages.
        f->translations.clear();
        return *f;
    }
    list.push_back(Field{std::string(title), std::move(value), std::move(type), {}});
    // The reference is good until the list next grows.
    return list.back();
}

const Entry* Conversation::FindEntry(int id) const {
    for (const Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

Entry* Conversation::FindEntry(int id) {
    // Casting const away is allowed because this overload runs only on a non-const conversation.
    return const_cast<Entry*>(std::as_const(*this).FindEntry(id));
}

namespace {
// The return type follows the list: a const list gives a pointer to const, so one template serves
// both kinds of FindConversation.
template <typename List, typename Pred>
auto FindIn(List& list, Pred pred) -> decltype(&list.front()) {
    for (auto& x : list)
        if (pred(x)) return &x;
    return nullptr;
}
}  // namespace

const Actor* Database::FindActor(int id) const {
    return FindIn(actors, [&](const Actor& a) { return a.id == id; });
}
const Actor* Database::FindActor(std::string_view name) const {
    return FindIn(actors, [&](const Actor& a) { return a.name == name; });
}
const Item* Database::FindItem(std::string_view name) const {
    return FindIn(items, [&](const Item& i) { return i.name == name; });
}
const Quest* Database::FindQuest(std::string_view name) const {
    return FindIn(quests, [&](const Quest& q) { return q.name == name; });
}
const Conversation* Database::FindConversation(std::string_view title) const {
    return FindIn(conversations, [&](const Conversation& c) { return c.title == title; });
}
const Conversation* Database::FindConversation(int id) const {
    return FindIn(conversations, [&](const Conversation& c) { return c.id == id; });
}
Conversation* Database::FindConversation(std::string_view title) {
    return FindIn(conversations, [&](const Conversation& c) { return c.title == title; });
}
Conversation* Database::FindConversation(int id) {
    return FindIn(conversations, [&](const Conversation& c) { return c.id == id; });
}

std::vector<std::string> Database::Check(std::span<const Database* const> others) const {
    std::vector<std::string> problems;
    // `first` maps each key to the index of its first user, and later users are all reported
    // against that one. Ids 1, 2, 1 in actors give "actors[2]: id 1 is already used by actors[0]".
    auto unique = [&](const char* section, auto& list, auto key, const char* what) {
        std::map<std::string, size_t> first;
        for (size_t i = 0; i < list.size(); ++i) {
            const std::string k = key(list[i]);
            auto [it, fresh] = first.emplace(k, i);
            if (!fresh)
                problems.push_back(
                    Format("{0}[{1}]: {2} {3} is already used by {0}[{4}]", section, i, what, k, it->second));
        }
    };
    // Actors and conversations are found by id as well as by name or title, so both must be
    // unique. Items and quests are checked by name alone.
    unique(
        "actors", actors, [](const Actor& a) { return std::to_string(a.id); }, "id");
    unique(
        "actors", actors, [](const Actor& a) { return "'" + a.name + "'"; }, "name");
    unique(
        "items", items, [](const Item& i) { return "'" + i.name + "'"; }, "name");
    unique(
        "quests", quests, [](const Quest& q) { return "'" + q.name + "'"; }, "name");
    unique(
        "conversations", conversations, [](const Conversation& c) { return std::to_string(c.id); }, "id");
    unique(
        "conversations", conversations, [](const Conversation& c) { return "'" + c.title + "'"; }, "title");

    auto actorKnown = [&](int id) {
        // 0 means that no actor is set and passes. Other ids may also be found in `others`, where
        // null pointers are skipped.
        if (id == 0 || FindActor(id)) return true;
        return std::any_of(others.begin(), others.end(),
                           [&](const Database* d) { return d && d->FindActor(id); });
    };
    for (size_t ci = 0; ci < conversations.size(); ++ci) {
        const Conversation& c = conversations[ci];
        const std::string at = Format("conversations[{0}]", ci);
        if (!c.StartEntry())
            problems.push_back(Format("{0}.start: no entry {1} in '{2}'", at, c.start, c.title));
        if (!actorKnown(c.actor)) problems.push_back(Format("{0}.actor: no actor {1}", at, c.actor));
        if (!actorKnown(c.conversant))
            problems.push_back(Format("{0}.conversant: no actor {1}", at, c.conversant));
        // The temporary string lives until the call returns, which is long enough, as `unique`
        // does not keep the pointer. Entry ids need to be unique only within their conversation.
        unique((at + ".entries").c_str(), c.entries, [](const Entry& e) { return std::to_string(e.id); },
               "id");
        for (size_t ei = 0; ei < c.entries.size(); ++ei) {
            const Entry& e = c.entries[ei];
            const std::string eat = Format("{0}.entries[{1}]", at, ei);
            if (!actorKnown(e.actor)) problems.push_back(Format("{0}.actor: no actor {1}", eat, e.actor));
            if (!actorKnown(e.conversant))
                problems.push_back(Format("{0}.conversant: no actor {1}", eat, e.conversant));
            for (size_t li = 0; li < e.links.size(); ++li) {
                const Link& l = e.links[li];
                // Links are resolved in this database alone; unlike actors, conversations are not
                // looked for in `others`.
                const Conversation* target = l.conversation ? FindConversation(l.conversation) : &c;
                if (!target)
                    problems.push_back(
                        Format("{0}.links[{1}]: no conversation {2}", eat, li, l.conversation));
                else if (!target->FindEntry(l.entry))
                    problems.push_back(
                        Format("{0}.links[{1}]: no entry {2} in '{3}'", eat, li, l.entry, target->title));
            }
        }
    }
    // Empty when none of these checks found anything.
    return problems;
}

std::unique_ptr<Database> Database::FromJson(const nlohmann::json& json, const std::string& source) {
    auto db = std::make_unique<Database>();
    // The type information is dereferenced without a test, so this relies on Database being
    // registered, which the block at the end does.
    const TypeInfo* type = TypeRegistry::Find<Database>();
    AssetFiles::DecodeFields(*type, db.get(), json, source);
    // The name is not among the fields reflected below, so it is read by hand. A missing name, or
    // one that is not a text, gives way to `source`.
    if (auto n = json.find("name"); n != json.end() && n->is_string())
        db->SetName(n->get<std::string>());
    else
        db->SetName(source);
    return db;
}

}  // namespace engine::talk

GRAVIK_REFLECT(engine::talk::Database, "Talk.Database") {
    // None of the lists is marked as required, so a database may hold, say, only actors for others
    // to refer to.
    type.Base<engine::DataAsset>()
        .Field("actors", &engine::talk::Database::actors)
        .Field("items", &engine::talk::Database::items)
        .Field("quests", &engine::talk::Database::quests)
        .Field("variables", &engine::talk::Database::variables)
        .Field("conversations", &engine::talk::Database::conversations);
}
