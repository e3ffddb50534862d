#pragma once
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/reflect/CodecFwd.h"
#include "engine/talk/Quest.h"
#include "engine/talk/Value.h"

namespace engine::talk {

// A text with translations: `text` is the default, `translations` maps language codes
// ("zh-CN") to their text.
struct LocalText {
    std::string text;
    std::map<std::string, std::string> translations;

    // The translation for the language, else for its base language ("zh" for "zh-CN"), else the
    // default text.
    const std::string& In(std::string_view language) const;
};

// One named value of a record. `type` is free text for the game ("actor" marks an actor id).
struct Field {
    std::string title;
    Value value;
    std::string type;
    std::map<std::string, std::string> translations;  // of a text value

    std::string Text(std::string_view language = {}) const;
};

// Fields in their file order (the game reads some in order: the first match wins).
struct FieldList {
    std::vector<Field> list;

    const Field* Find(std::string_view title) const;
    Field* Find(std::string_view title);
    // Sets the first field of that title, or appends one with this type.
    Field& Set(std::string_view title, Value value, std::string type = {});
};

struct Actor {
    int id = 0;
    std::string name;
    bool isPlayer = false;
    std::string portrait;   // resource path of a sprite, empty for none
    LocalText displayName;  // the default is the name when the file gives none
    FieldList fields;
};

struct Item {
    int id = 0;
    std::string name;
    FieldList fields;
};

struct QuestEntry {
    LocalText description;
    QuestState state = QuestState::Unassigned;
};

struct Quest {
    int id = 0;
    std::string name;
    LocalText title;  // the default is the name when the file gives none
    LocalText description;
    QuestState state = QuestState::Unassigned;
    bool trackable = false;
    bool tracked = false;
    std::vector<QuestEntry> entries;
    FieldList fields;
};

// A way on from an entry: an entry of the same conversation, or of another one.
struct Link {
    int conversation = 0;  // 0: the conversation that holds the link
    int entry = 0;
};

struct Entry {
    int id = 0;
    int actor = 0;       // 0: the conversation's actor
    int conversant = 0;  // 0: the conversation's conversant
    std::string title;
    LocalText text;
    std::string sequence;   // cue commands run while the line shows
    std::string condition;  // a Lua expression; empty is always met
    std::string script;     // Lua statements run when the entry is reached
    FieldList fields;
    std::vector<Link> links;
};

struct Conversation {
    int id = 0;
    std::string title;
    int actor = 0;
    int conversant = 0;
    int start = 0;  // id of the entry it starts from
    FieldList fields;
    std::vector<Entry> entries;

    const Entry* FindEntry(int id) const;
    Entry* FindEntry(int id);
    const Entry* StartEntry() const { return FindEntry(start); }
    Entry* StartEntry() { return FindEntry(start); }
};

// A conversation database: actors, items, quests, variables and conversations. Loaded as a data
// asset (`Resources::Load<talk::Database>(path)`; the format is in
// docs/conversation-database-format.md). A section that does not read is logged with the file and
// field path and left empty; the rest of the file still loads.
class Database : public DataAsset {
public:
    std::vector<Actor> actors;
    std::vector<Item> items;
    std::vector<Quest> quests;
    std::map<std::string, Value> variables;  // initial values
    std::vector<Conversation> conversations;

    const Actor* FindActor(int id) const;
    const Actor* FindActor(std::string_view name) const;
    const Item* FindItem(std::string_view name) const;
    const Quest* FindQuest(std::string_view name) const;
    const Conversation* FindConversation(std::string_view title) const;
    const Conversation* FindConversation(int id) const;
    Conversation* FindConversation(std::string_view title);
    Conversation* FindConversation(int id);

    // Problems between records that each read fine: duplicate ids or names, links to missing
    // entries, missing start entries, entries naming unknown actors. One text per problem, with
    // its field path ("conversations[0].entries[2].links[1]").
    // Actors may come from the other databases given.
    std::vector<std::string> Check(std::span<const Database* const> others = {}) const;

    // Reads a database from the JSON of a file; `source` names it in log lines. Never null:
    // sections that fail are logged and left empty.
    static std::unique_ptr<Database> FromJson(const nlohmann::json& json, const std::string& source);
};

}  // namespace engine::talk

namespace engine {

// Database values in the file's own shapes (docs/conversation-database-format.md): a text or an
// object of translations, a link as an entry id or {"conversation", "entry"}, an actor's display
// name and a quest's title defaulting to their names.
template <>
struct Codec<talk::LocalText> {
    static nlohmann::json Encode(const talk::LocalText& text);
    static void Decode(const nlohmann::json& json, talk::LocalText& text);
};
template <>
struct Codec<talk::FieldList> {
    static nlohmann::json Encode(const talk::FieldList& fields);
    static void Decode(const nlohmann::json& json, talk::FieldList& fields);
};
template <>
struct Codec<talk::Link> {
    static nlohmann::json Encode(const talk::Link& link);
    static void Decode(const nlohmann::json& json, talk::Link& link);
};
template <>
struct Codec<talk::Actor> {
    static nlohmann::json Encode(const talk::Actor& actor);
    static void Decode(const nlohmann::json& json, talk::Actor& actor);
};
template <>
struct Codec<talk::Quest> {
    static nlohmann::json Encode(const talk::Quest& quest);
    static void Decode(const nlohmann::json& json, talk::Quest& quest);
};

}  // namespace engine
