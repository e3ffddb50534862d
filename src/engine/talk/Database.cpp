#include "engine/talk/Database.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/assets/AssetFiles.h"
#include "engine/base/Format.h"
#include "engine/reflect/TypeBuilder.h"

namespace engine::talk {
namespace {

using nlohmann::json;

// Reads one JSON object key by key and refuses keys it was not asked about, so that a misspelt
// key ("condtion") is an error rather than a silently empty field.
class ObjectReader {
public:
    ObjectReader(const json& j, const char* what) : j_(j) {
        if (!j.is_object()) throw DecodeError(std::string("expected an object (") + what + ")");
    }
    template <typename F>
    bool Optional(const char* key, F&& read) {
        seen_.insert(key);
        auto it = j_.find(key);
        if (it == j_.end()) return false;
        try {
            read(*it);
        } catch (const DecodeError& e) {
            throw e.Within(key);
        }
        return true;
    }
    template <typename F>
    void Required(const char* key, F&& read) {
        if (!Optional(key, std::forward<F>(read))) throw DecodeError(std::string("missing \"") + key + "\"");
    }
    void Done() const {
        for (auto it = j_.begin(); it != j_.end(); ++it)
            if (!seen_.count(it.key())) throw DecodeError("unknown key \"" + it.key() + "\"");
    }

private:
    const json& j_;
    std::set<std::string, std::less<>> seen_;
};

template <typename T>
auto Into(T& out) {
    return [&out](const json& j) { Codec<T>::Decode(j, out); };
}

template <typename T, typename F>
void ReadList(const json& j, std::vector<T>& out, F&& readOne) {
    if (!j.is_array()) detail::ThrowWrongType("a list", j);
    out.clear();
    for (size_t i = 0; i < j.size(); ++i) {
        T item{};
        try {
            readOne(j[i], item);
        } catch (const DecodeError& e) {
            throw e.Within("[" + std::to_string(i) + "]");
        }
        out.push_back(std::move(item));
    }
}

void ReadValue(const json& j, Value& out) {
    auto v = Value::FromJson(j);
    if (!v) detail::ThrowWrongType("a value (null, boolean, number or text)", j);
    out = std::move(*v);
}

void ReadTranslations(const json& j, std::string& text, std::map<std::string, std::string>& translations) {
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
    if (!hasDefault) throw DecodeError("a translated text needs a \"default\"");
}

void ReadLocal(const json& j, LocalText& out) {
    if (j.is_string()) {
        out.text = j.get<std::string>();
        out.translations.clear();
    } else if (j.is_object()) {
        ReadTranslations(j, out.text, out.translations);
    } else {
        detail::ThrowWrongType("a text or an object of translations", j);
    }
}

json WriteLocal(const LocalText& t) {
    if (t.translations.empty()) return t.text;
    json out = json::object();
    out["default"] = t.text;
    for (const auto& [lang, text] : t.translations) out[lang] = text;
    return out;
}

void ReadState(const json& j, QuestState& out) {
    if (!j.is_string()) detail::ThrowWrongType("a quest state name", j);
    auto s = ParseQuestState(j.get<std::string>());
    if (!s) throw DecodeError("'" + j.get<std::string>() + "' is not a quest state");
    out = *s;
}

void ReadFields(const json& j, FieldList& out) {
    ReadList(j, out.list, [](const json& e, Field& f) {
        ObjectReader r(e, "a field");
        r.Required("title", Into(f.title));
        r.Required("value", [&](const json& v) {
            if (v.is_object()) {
                std::string text;
                ReadTranslations(v, text, f.translations);
                f.value = Value(std::move(text));
            } else {
                ReadValue(v, f.value);
            }
        });
        r.Optional("type", Into(f.type));
        r.Done();
    });
}

json WriteFields(const FieldList& fields) {
    json out = json::array();
    for (const Field& f : fields.list) {
        json e = {{"title", f.title}, {"value", f.value.ToJson()}};
        if (!f.translations.empty()) {
            e["value"] = json{{"default", f.value.AsText()}};
            for (const auto& [lang, text] : f.translations) e["value"][lang] = text;
        }
        if (!f.type.empty()) e["type"] = f.type;
        out.push_back(std::move(e));
    }
    return out;
}

void ReadLink(const json& j, Link& out) {
    if (j.is_number()) {
        Codec<int>::Decode(j, out.entry);
        return;
    }
    ObjectReader r(j, "a link: an entry id or {\"conversation\", \"entry\"}");
    r.Optional("conversation", Into(out.conversation));
    r.Required("entry", Into(out.entry));
    r.Done();
}

void ReadEntry(const json& j, Entry& e) {
    ObjectReader r(j, "an entry");
    r.Required("id", Into(e.id));
    r.Optional("actor", Into(e.actor));
    r.Optional("conversant", Into(e.conversant));
    r.Optional("title", Into(e.title));
    r.Optional("text", [&](const json& v) { ReadLocal(v, e.text); });
    r.Optional("sequence", Into(e.sequence));
    r.Optional("condition", Into(e.condition));
    r.Optional("script", Into(e.script));
    r.Optional("fields", [&](const json& v) { ReadFields(v, e.fields); });
    r.Optional("links", [&](const json& v) { ReadList(v, e.links, ReadLink); });
    r.Done();
}

json WriteEntry(const Entry& e) {
    json out = {{"id", e.id}};
    if (e.actor) out["actor"] = e.actor;
    if (e.conversant) out["conversant"] = e.conversant;
    if (!e.title.empty()) out["title"] = e.title;
    if (!e.text.text.empty() || !e.text.translations.empty()) out["text"] = WriteLocal(e.text);
    if (!e.sequence.empty()) out["sequence"] = e.sequence;
    if (!e.condition.empty()) out["condition"] = e.condition;
    if (!e.script.empty()) out["script"] = e.script;
    if (!e.fields.list.empty()) out["fields"] = WriteFields(e.fields);
    json links = json::array();
    for (const Link& l : e.links) {
        if (l.conversation)
            links.push_back({{"conversation", l.conversation}, {"entry", l.entry}});
        else
            links.push_back(l.entry);
    }
    if (!links.empty()) out["links"] = std::move(links);
    return out;
}

}  // namespace
}  // namespace engine::talk

// The database sections read through the codecs, so a problem is reported with its field path.
namespace engine {

template <>
struct Codec<talk::Value> {
    static nlohmann::json Encode(const talk::Value& v) { return v.ToJson(); }
    static void Decode(const nlohmann::json& j, talk::Value& v) { talk::ReadValue(j, v); }
};

template <>
struct Codec<talk::Actor> {
    static nlohmann::json Encode(const talk::Actor& a) {
        nlohmann::json out = {{"id", a.id}, {"name", a.name}};
        if (a.isPlayer) out["player"] = true;
        if (!a.portrait.empty()) out["portrait"] = a.portrait;
        if (a.displayName.text != a.name || !a.displayName.translations.empty())
            out["displayName"] = talk::WriteLocal(a.displayName);
        if (!a.fields.list.empty()) out["fields"] = talk::WriteFields(a.fields);
        return out;
    }
    static void Decode(const nlohmann::json& j, talk::Actor& a) {
        talk::ObjectReader r(j, "an actor");
        r.Required("id", talk::Into(a.id));
        r.Required("name", talk::Into(a.name));
        r.Optional("player", talk::Into(a.isPlayer));
        r.Optional("portrait", talk::Into(a.portrait));
        if (!r.Optional("displayName", [&](const nlohmann::json& v) { talk::ReadLocal(v, a.displayName); }))
            a.displayName.text = a.name;
        r.Optional("fields", [&](const nlohmann::json& v) { talk::ReadFields(v, a.fields); });
        r.Done();
    }
};

template <>
struct Codec<talk::Item> {
    static nlohmann::json Encode(const talk::Item& i) {
        nlohmann::json out = {{"id", i.id}, {"name", i.name}};
        if (!i.fields.list.empty()) out["fields"] = talk::WriteFields(i.fields);
        return out;
    }
    static void Decode(const nlohmann::json& j, talk::Item& i) {
        talk::ObjectReader r(j, "an item");
        r.Required("id", talk::Into(i.id));
        r.Required("name", talk::Into(i.name));
        r.Optional("fields", [&](const nlohmann::json& v) { talk::ReadFields(v, i.fields); });
        r.Done();
    }
};

template <>
struct Codec<talk::Quest> {
    static nlohmann::json Encode(const talk::Quest& q) {
        nlohmann::json out = {{"id", q.id}, {"name", q.name}, {"state", talk::QuestStateName(q.state)}};
        if (q.title.text != q.name || !q.title.translations.empty()) out["title"] = talk::WriteLocal(q.title);
        if (!q.description.text.empty()) out["description"] = talk::WriteLocal(q.description);
        if (q.trackable) out["trackable"] = true;
        if (q.tracked) out["tracked"] = true;
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& e : q.entries)
            entries.push_back(
                {{"description", talk::WriteLocal(e.description)}, {"state", talk::QuestStateName(e.state)}});
        if (!entries.empty()) out["entries"] = std::move(entries);
        if (!q.fields.list.empty()) out["fields"] = talk::WriteFields(q.fields);
        return out;
    }
    static void Decode(const nlohmann::json& j, talk::Quest& q) {
        talk::ObjectReader r(j, "a quest");
        r.Required("id", talk::Into(q.id));
        r.Required("name", talk::Into(q.name));
        if (!r.Optional("title", [&](const nlohmann::json& v) { talk::ReadLocal(v, q.title); }))
            q.title.text = q.name;
        r.Optional("description", [&](const nlohmann::json& v) { talk::ReadLocal(v, q.description); });
        r.Optional("state", [&](const nlohmann::json& v) { talk::ReadState(v, q.state); });
        r.Optional("trackable", talk::Into(q.trackable));
        r.Optional("tracked", talk::Into(q.tracked));
        r.Optional("entries", [&](const nlohmann::json& v) {
            talk::ReadList(v, q.entries, [](const nlohmann::json& e, talk::QuestEntry& qe) {
                talk::ObjectReader er(e, "a quest entry");
                er.Required("description",
                            [&](const nlohmann::json& d) { talk::ReadLocal(d, qe.description); });
                er.Optional("state", [&](const nlohmann::json& s) { talk::ReadState(s, qe.state); });
                er.Done();
            });
        });
        r.Optional("fields", [&](const nlohmann::json& v) { talk::ReadFields(v, q.fields); });
        r.Done();
    }
};

template <>
struct Codec<talk::Conversation> {
    static nlohmann::json Encode(const talk::Conversation& c) {
        nlohmann::json out = {{"id", c.id}, {"title", c.title}};
        if (c.actor) out["actor"] = c.actor;
        if (c.conversant) out["conversant"] = c.conversant;
        if (c.start) out["start"] = c.start;
        if (!c.fields.list.empty()) out["fields"] = talk::WriteFields(c.fields);
        nlohmann::json entries = nlohmann::json::array();
        for (const auto& e : c.entries) entries.push_back(talk::WriteEntry(e));
        out["entries"] = std::move(entries);
        return out;
    }
    static void Decode(const nlohmann::json& j, talk::Conversation& c) {
        talk::ObjectReader r(j, "a conversation");
        r.Required("id", talk::Into(c.id));
        r.Required("title", talk::Into(c.title));
        r.Optional("actor", talk::Into(c.actor));
        r.Optional("conversant", talk::Into(c.conversant));
        r.Optional("start", talk::Into(c.start));
        r.Optional("fields", [&](const nlohmann::json& v) { talk::ReadFields(v, c.fields); });
        r.Required("entries",
                   [&](const nlohmann::json& v) { talk::ReadList(v, c.entries, talk::ReadEntry); });
        r.Done();
    }
};

}  // namespace engine

namespace engine::talk {

std::string_view QuestStateName(QuestState state) {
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
    for (QuestState s : {QuestState::Unassigned, QuestState::Active, QuestState::Success, QuestState::Failure,
                         QuestState::Abandoned, QuestState::Grantable, QuestState::ReturnToNpc})
        if (QuestStateName(s) == name) return s;
    return std::nullopt;
}

const std::string& LocalText::In(std::string_view language) const {
    if (!language.empty() && !translations.empty()) {
        if (auto it = translations.find(std::string(language)); it != translations.end()) return it->second;
        if (auto dash = language.find('-'); dash != std::string_view::npos)
            if (auto it = translations.find(std::string(language.substr(0, dash))); it != translations.end())
                return it->second;
    }
    return text;
}

std::string Field::Text(std::string_view language) const {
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
        f->value = std::move(value);
        f->translations.clear();
        return *f;
    }
    list.push_back(Field{std::string(title), std::move(value), std::move(type), {}});
    return list.back();
}

const Entry* Conversation::FindEntry(int id) const {
    for (const Entry& e : entries)
        if (e.id == id) return &e;
    return nullptr;
}

Entry* Conversation::FindEntry(int id) {
    return const_cast<Entry*>(std::as_const(*this).FindEntry(id));
}

namespace {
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
    return problems;
}

std::unique_ptr<Database> Database::FromJson(const nlohmann::json& json, const std::string& source) {
    auto db = std::make_unique<Database>();
    const TypeInfo* type = TypeRegistry::Find<Database>();
    AssetFiles::DecodeFields(*type, db.get(), json, source);
    if (auto n = json.find("name"); n != json.end() && n->is_string())
        db->SetName(n->get<std::string>());
    else
        db->SetName(source);
    return db;
}

}  // namespace engine::talk

GRAVIK_REFLECT(engine::talk::Database, "Talk.Database") {
    type.Base<engine::DataAsset>()
        .Field("actors", &engine::talk::Database::actors)
        .Field("items", &engine::talk::Database::items)
        .Field("quests", &engine::talk::Database::quests)
        .Field("variables", &engine::talk::Database::variables)
        .Field("conversations", &engine::talk::Database::conversations);
}
