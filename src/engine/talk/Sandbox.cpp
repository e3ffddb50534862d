#include "engine/talk/Sandbox.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <lua5.4/lua.hpp>

#include "engine/base/Format.h"
#include "engine/base/Log.h"

namespace engine::talk {
namespace {

constexpr int kStepBlock = 1000;
const char* const kVarsMeta = "talk.vars";
const char* const kRecordsMeta = "talk.records";
const char* const kRecordMeta = "talk.record";

Sandbox*& SelfOf(lua_State* L) {
    return *static_cast<Sandbox**>(lua_getextraspace(L));
}

void PushValue(lua_State* L, const Value& v) {
    switch (v.kind()) {
        case Value::Kind::Bool:
            lua_pushboolean(L, v.AsBool());
            break;
        case Value::Kind::Int:
            lua_pushinteger(L, static_cast<lua_Integer>(v.AsInt()));
            break;
        case Value::Kind::Real:
            lua_pushnumber(L, v.AsReal());
            break;
        case Value::Kind::Text: {
            const std::string s = v.AsText();
            lua_pushlstring(L, s.data(), s.size());
            break;
        }
        default:
            lua_pushnil(L);
    }
}

// The value at idx, or none for tables, functions and other kinds a variable cannot hold.
std::optional<Value> ToValue(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
        case LUA_TNIL:
            return std::optional<Value>(std::in_place);
        case LUA_TBOOLEAN:
            return Value(lua_toboolean(L, idx) != 0);
        case LUA_TNUMBER:
            if (lua_isinteger(L, idx)) return Value(static_cast<int64_t>(lua_tointeger(L, idx)));
            return Value(static_cast<double>(lua_tonumber(L, idx)));
        case LUA_TSTRING: {
            size_t n = 0;
            const char* s = lua_tolstring(L, idx, &n);
            return Value(std::string(s, n));
        }
        default:
            return std::nullopt;
    }
}

std::optional<std::string> TextArg(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TSTRING) return std::nullopt;
    size_t n = 0;
    const char* s = lua_tolstring(L, idx, &n);
    return std::string(s, n);
}

// The functions below run inside a script. An error leaves Lua with a longjmp, which must not
// cross live C++ objects: each body runs in a helper that returns -1 after pushing the message,
// and only the thin wrapper raises it. Allocations made for the host are not held to the memory
// limit (they are one value each, and still counted), so that a refusal never lands in them.
class HostCall {
public:
    explicit HostCall(lua_State* L) : self_(SelfOf(L)), L_(L) {}
    Sandbox& self() { return *self_; }
    int Fail(const std::string& message) {
        lua_pushlstring(L_, message.data(), message.size());
        return -1;
    }

private:
    Sandbox* self_;
    lua_State* L_;
};

template <int (*Body)(lua_State*)>
int Raising(lua_State* L) {
    const int n = Body(L);
    if (n < 0) return lua_error(L);
    return n;
}

}  // namespace

// Grants the script-side functions access to the host, the limit switch and the limits.
struct SandboxAccess {
    static ScriptHost& Host(lua_State* L) { return SelfOf(L)->host_; }
    static bool& Limiting(lua_State* L) { return SelfOf(L)->limiting_; }

    // Work a library function does in a loop of its own, where the step hook never runs: `count`
    // steps are charged before it starts. False once the limit is passed.
    static bool ChargeSteps(lua_State* L, lua_Unsigned count) {
        Sandbox& self = *SelfOf(L);
        const auto left =
            static_cast<lua_Unsigned>(std::max<int64_t>(0, self.limits_.maxSteps - self.steps_));
        if (count > left) {
            self.stepsExceeded_ = true;
            return false;
        }
        self.steps_ += static_cast<int64_t>(count);
        return true;
    }

    // What the host keeps of a value a script hands it, held to the memory limit with the
    // interpreter's own bytes. Keyed by where it goes, so a value written again replaces its
    // earlier size. False, with nothing kept, past the limit.
    static bool KeepForHost(lua_State* L, std::string key, const Value& value) {
        Sandbox& self = *SelfOf(L);
        // The key lives in the host's table and in this one; a fixed share stands for the nodes.
        constexpr size_t kEntryBytes = 96;
        const size_t text = value.kind() == Value::Kind::Text ? value.AsText().size() : 0;
        const size_t cost = 2 * key.size() + text + kEntryBytes;
        auto it = self.hostKept_.find(key);
        const size_t before = it == self.hostKept_.end() ? 0 : it->second;
        if (cost > before && self.bytes_ + self.hostBytes_ - before + cost > self.limits_.maxBytes) {
            self.hostRefused_ = true;
            return false;
        }
        self.hostBytes_ = self.hostBytes_ - before + cost;
        if (it == self.hostKept_.end())
            self.hostKept_.emplace(std::move(key), cost);
        else
            it->second = cost;
        return true;
    }
};

namespace {

struct Unlimited {
    explicit Unlimited(lua_State* L) : flag(SandboxAccess::Limiting(L)), was(flag) { flag = false; }
    ~Unlimited() { flag = was; }
    bool& flag;
    bool was;
};

int VarsIndex(lua_State* L) {
    Unlimited u(L);
    auto name = TextArg(L, 2);
    if (!name) return HostCall(L).Fail("vars: a variable name must be a text");
    PushValue(L, SandboxAccess::Host(L).GetVariable(*name));
    return 1;
}

int VarsNewIndex(lua_State* L) {
    Unlimited u(L);
    auto name = TextArg(L, 2);
    if (!name) return HostCall(L).Fail("vars: a variable name must be a text");
    auto value = ToValue(L, 3);
    if (!value)
        return HostCall(L).Fail(
            Format("vars.{0}: a variable holds nil, a truth value, a number or a text, not a {1}", *name,
                   luaL_typename(L, 3)));
    if (!SandboxAccess::KeepForHost(L, "vars." + *name, *value))
        return HostCall(L).Fail(Format("vars.{0}: the memory limit is reached", *name));
    SandboxAccess::Host(L).SetVariable(*name, std::move(*value));
    return 0;
}

const char* RecordKindName(ScriptHost::Record kind) {
    switch (kind) {
        case ScriptHost::Record::Actor:
            return "actor";
        case ScriptHost::Record::Item:
            return "item";
        default:
            return "quest";
    }
}

// actors["Name"]: a record handle remembering the kind and the name.
int RecordsIndex(lua_State* L) {
    Unlimited u(L);
    const auto kind = static_cast<ScriptHost::Record>(*static_cast<int*>(lua_touserdata(L, 1)));
    auto name = TextArg(L, 2);
    if (!name) return HostCall(L).Fail(Format("{0}s: a record name must be a text", RecordKindName(kind)));
    if (!SandboxAccess::Host(L).GetField(kind, *name, "")) {
        // An empty field title asks only whether the record exists.
        return HostCall(L).Fail(Format("there is no {0} named '{1}'", RecordKindName(kind), *name));
    }
    auto* rec = static_cast<int*>(lua_newuserdatauv(L, sizeof(int), 1));
    *rec = static_cast<int>(kind);
    lua_pushlstring(L, name->data(), name->size());
    lua_setiuservalue(L, -2, 1);
    luaL_setmetatable(L, kRecordMeta);
    return 1;
}

// The record handle at index 1 and the field name at index 2.
struct FieldRef {
    ScriptHost::Record kind;
    std::optional<std::string> record;
    std::optional<std::string> field;
};

FieldRef ReadFieldRef(lua_State* L) {
    FieldRef ref{static_cast<ScriptHost::Record>(*static_cast<int*>(lua_touserdata(L, 1))), {}, {}};
    lua_getiuservalue(L, 1, 1);
    ref.record = TextArg(L, -1);
    lua_pop(L, 1);
    ref.field = TextArg(L, 2);
    return ref;
}

int RecordIndex(lua_State* L) {
    Unlimited u(L);
    const FieldRef ref = ReadFieldRef(L);
    if (!ref.record || !ref.field) return HostCall(L).Fail("a field name must be a text");
    auto value = SandboxAccess::Host(L).GetField(ref.kind, *ref.record, *ref.field);
    PushValue(L, value.value_or(Value()));
    return 1;
}

int RecordNewIndex(lua_State* L) {
    Unlimited u(L);
    const FieldRef ref = ReadFieldRef(L);
    if (!ref.record || !ref.field) return HostCall(L).Fail("a field name must be a text");
    const auto kind = ref.kind;
    const std::string& record = *ref.record;
    const std::string& field = *ref.field;
    auto value = ToValue(L, 3);
    if (!value)
        return HostCall(L).Fail(
            Format("{0} '{1}'.{2}: a field holds nil, a truth value, a number or a text, not a {3}",
                   RecordKindName(kind), record, field, luaL_typename(L, 3)));
    if (!SandboxAccess::KeepForHost(L, Format("{0}:{1}.{2}", RecordKindName(kind), record, field), *value))
        return HostCall(L).Fail(
            Format("{0} '{1}'.{2}: the memory limit is reached", RecordKindName(kind), record, field));
    if (!SandboxAccess::Host(L).SetField(kind, record, field, std::move(*value)))
        return HostCall(L).Fail(Format("there is no {0} named '{1}'", RecordKindName(kind), record));
    return 0;
}

std::optional<QuestState> StateArg(lua_State* L, int idx) {
    auto name = TextArg(L, idx);
    if (!name) return std::nullopt;
    return ParseQuestState(*name);
}

int PushState(lua_State* L, QuestState s) {
    const std::string_view name = QuestStateName(s);
    lua_pushlstring(L, name.data(), name.size());
    return 1;
}

int QuestStateFn(lua_State* L) {
    Unlimited u(L);
    auto quest = TextArg(L, 1);
    if (!quest) return HostCall(L).Fail("quest_state: the quest name must be a text");
    auto s = SandboxAccess::Host(L).GetQuestState(*quest);
    if (!s) return HostCall(L).Fail(Format("quest_state: there is no quest named '{0}'", *quest));
    return PushState(L, *s);
}

int SetQuestFn(lua_State* L) {
    Unlimited u(L);
    auto quest = TextArg(L, 1);
    auto state = StateArg(L, 2);
    if (!quest || !state) return HostCall(L).Fail("set_quest: expected a quest name and a quest state name");
    if (!SandboxAccess::Host(L).SetQuestState(*quest, *state))
        return HostCall(L).Fail(Format("set_quest: there is no quest named '{0}'", *quest));
    return 0;
}

int EntryStateFn(lua_State* L) {
    Unlimited u(L);
    auto quest = TextArg(L, 1);
    if (!quest || !lua_isinteger(L, 2))
        return HostCall(L).Fail("entry_state: expected a quest name and an entry number");
    const int entry = static_cast<int>(lua_tointeger(L, 2));
    auto s = SandboxAccess::Host(L).GetQuestEntryState(*quest, entry);
    if (!s) return HostCall(L).Fail(Format("entry_state: quest '{0}' has no entry {1}", *quest, entry));
    return PushState(L, *s);
}

int SetEntryFn(lua_State* L) {
    Unlimited u(L);
    auto quest = TextArg(L, 1);
    auto state = StateArg(L, 3);
    if (!quest || !lua_isinteger(L, 2) || !state)
        return HostCall(L).Fail("set_entry: expected a quest name, an entry number and a quest state name");
    const int entry = static_cast<int>(lua_tointeger(L, 2));
    if (!SandboxAccess::Host(L).SetQuestEntryState(*quest, entry, *state))
        return HostCall(L).Fail(Format("set_entry: quest '{0}' has no entry {1}", *quest, entry));
    return 0;
}

int SaidFn(lua_State* L) {
    if (!lua_isinteger(L, 1) || !lua_isinteger(L, 2)) {
        lua_pushliteral(L, "said: expected a conversation id and an entry id");
        return -1;
    }
    lua_pushboolean(L, SandboxAccess::Host(L).WasSaid(static_cast<int>(lua_tointeger(L, 1)),
                                                      static_cast<int>(lua_tointeger(L, 2))));
    return 1;
}

int PrintFn(lua_State* L) {
    Unlimited u(L);
    std::string line;
    const int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
        if (i > 1) line += '\t';
        if (auto v = ToValue(L, i))
            line += v->IsNil() ? "nil" : v->AsText();
        else
            line += luaL_typename(L, i);
    }
    Log::Info("TALK: script: " + line);
    return 0;
}

// setmetatable without finalizers: a __gc function would run during collection, outside any
// run and its step limit.
int SetMetatableFn(lua_State* L) {
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        if (lua_rawget(L, 2) != LUA_TNIL) {
            lua_pushliteral(L, "setmetatable: finalizers (__gc) are not allowed in scripts");
            return -1;
        }
        lua_pop(L, 1);
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// The library functions that loop inside C, where the step hook never runs, replaced by ones that
// bound their loops before handing over to the original (upvalue 1). They keep no C++ object
// alive, so their errors may leave by longjmp.

// string.rep allocates its whole result first, so the memory limit bounds its copying loop,
// except for an empty result: ("").rep(s, 1 << 62) would loop 2^62 times for nothing.
int CheckedRep(lua_State* L) {
    size_t length = 0, separator = 0;
    luaL_checklstring(L, 1, &length);
    const lua_Integer n = luaL_checkinteger(L, 2);
    luaL_optlstring(L, 3, "", &separator);
    if (n > 0 && length + separator == 0) {
        lua_pushliteral(L, "");
        return 1;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

int CallOriginal(lua_State* L, lua_Unsigned steps) {
    if (!SandboxAccess::ChargeSteps(L, steps)) return luaL_error(L, "step limit");
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// table.move(a1, f, e, t [, a2]) moves e - f + 1 elements, however few the table holds.
int CheckedMove(lua_State* L) {
    const lua_Integer f = luaL_checkinteger(L, 2);
    const lua_Integer e = luaL_checkinteger(L, 3);
    luaL_checkinteger(L, 4);
    return CallOriginal(L, e >= f ? static_cast<lua_Unsigned>(e) - static_cast<lua_Unsigned>(f) + 1 : 0);
}

// The length of the table at 1 as table.insert and table.remove see it: a __len metamethod may
// claim any length.
lua_Unsigned Length(lua_State* L) {
    if (lua_type(L, 1) != LUA_TTABLE) return 0;
    return static_cast<lua_Unsigned>(luaL_len(L, 1));
}

// table.insert(t, pos, v) shifts the elements from pos to #t up by one.
int CheckedInsert(lua_State* L) {
    lua_Unsigned steps = 0;
    if (lua_gettop(L) == 3 && lua_isinteger(L, 2)) {
        const lua_Unsigned end = Length(L) + 1;
        const auto pos = static_cast<lua_Unsigned>(lua_tointeger(L, 2));
        if (pos - 1u < end) steps = end - pos;
    }
    return CallOriginal(L, steps);
}

// table.remove(t, pos) shifts the elements after pos down by one.
int CheckedRemove(lua_State* L) {
    lua_Unsigned steps = 0;
    if (lua_gettop(L) >= 2 && lua_isinteger(L, 2)) {
        const lua_Unsigned size = Length(L);
        const auto pos = static_cast<lua_Unsigned>(lua_tointeger(L, 2));
        if (pos - 1u < size) steps = size - pos;
    }
    return CallOriginal(L, steps);
}

void Replace(lua_State* L, const char* name, lua_CFunction checked) {
    lua_getfield(L, -1, name);
    lua_pushcclosure(L, checked, 1);
    lua_setfield(L, -2, name);
}

int ReadOnly(lua_State* L) {
    lua_pushliteral(L, "the script library is read-only");
    return -1;
}

// A table that reads through to `real` (at the top of the stack) and refuses writes; replaces it.
void MakeReadOnly(lua_State* L) {
    lua_newtable(L);
    lua_newtable(L);
    lua_pushvalue(L, -3);
    lua_setfield(L, -2, "__index");
    lua_pushcfunction(L, Raising<ReadOnly>);
    lua_setfield(L, -2, "__newindex");
    lua_pushliteral(L, "locked");
    lua_setfield(L, -2, "__metatable");
    lua_setmetatable(L, -2);
    lua_remove(L, -2);
}

void NewMeta(lua_State* L, const char* name, lua_CFunction index, lua_CFunction newindex) {
    luaL_newmetatable(L, name);
    lua_pushcfunction(L, index);
    lua_setfield(L, -2, "__index");
    if (newindex)
        lua_pushcfunction(L, newindex);
    else
        lua_pushcfunction(L, Raising<ReadOnly>);
    lua_setfield(L, -2, "__newindex");
    lua_pushliteral(L, "locked");
    lua_setfield(L, -2, "__metatable");
    lua_pop(L, 1);
}

}  // namespace

void* Sandbox::Allocate(void* ud, void* block, size_t oldSize, size_t newSize) {
    auto* self = static_cast<Sandbox*>(ud);
    const size_t old = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        self->bytes_ -= old;
        return nullptr;
    }
    if (self->limiting_ && newSize > old &&
        self->bytes_ - old + newSize + self->hostBytes_ > self->limits_.maxBytes) {
        self->memoryRefused_ = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (!grown) return nullptr;
    self->bytes_ = self->bytes_ - old + newSize;
    return grown;
}

void Sandbox::CountSteps(lua_State* L, lua_Debug*) {
    Sandbox* self = SelfOf(L);
    self->steps_ += kStepBlock;
    if (self->steps_ > self->limits_.maxSteps) {
        self->stepsExceeded_ = true;
        luaL_error(L, "step limit");
    }
}

Sandbox::Sandbox(ScriptHost& host, ScriptLimits limits) : host_(host), limits_(limits) {
    L_ = lua_newstate(&Sandbox::Allocate, this);
    if (!L_) {
        Log::Error("TALK: the script interpreter could not be created (out of memory)");
        return;
    }
    SelfOf(L_) = this;
    BuildLibrary();
}

Sandbox::~Sandbox() {
    if (L_) lua_close(L_);
}

void Sandbox::BuildLibrary() {
    lua_State* L = L_;
    luaL_requiref(L, "_G", luaopen_base, 0);
    lua_pop(L, 1);

    lua_newtable(L);  // the library scripts see
    const int lib = lua_gettop(L);
    static const char* const kBase[] = {"assert", "error",    "ipairs",       "next",    "pairs",
                                        "select", "tonumber", "tostring",     "type",    "rawequal",
                                        "rawlen", "rawget",   "getmetatable", "_VERSION"};
    lua_pushglobaltable(L);
    for (const char* name : kBase) {
        lua_getfield(L, -1, name);
        lua_setfield(L, lib, name);
    }
    lua_pop(L, 1);
    lua_pushcfunction(L, PrintFn);
    lua_setfield(L, lib, "print");
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, Raising<SetMetatableFn>, 1);
    lua_setfield(L, lib, "setmetatable");

    struct Library {
        const char* name;
        lua_CFunction open;
    };
    for (Library l : {Library{"string", luaopen_string}, Library{"table", luaopen_table},
                      Library{"math", luaopen_math}, Library{"utf8", luaopen_utf8}}) {
        luaL_requiref(L, l.name, l.open, 0);
        if (std::strcmp(l.name, "string") == 0) {
            // dump writes bytecode; the pattern functions backtrack inside C, where the step
            // limit cannot stop them.
            for (const char* name : {"dump", "find", "match", "gmatch", "gsub"}) {
                lua_pushnil(L);
                lua_setfield(L, -2, name);
            }
            // In the real table, which the strings' metatable reaches too ((""):rep(n)).
            Replace(L, "rep", CheckedRep);
        }
        if (std::strcmp(l.name, "table") == 0) {
            Replace(L, "move", CheckedMove);
            Replace(L, "insert", CheckedInsert);
            Replace(L, "remove", CheckedRemove);
        }
        MakeReadOnly(L);
        lua_setfield(L, lib, l.name);
    }
    // Strings share one metatable; locking it keeps scripts from reaching the real string table.
    lua_pushliteral(L, "");
    if (lua_getmetatable(L, -1)) {
        lua_pushliteral(L, "locked");
        lua_setfield(L, -2, "__metatable");
        lua_pop(L, 1);
    }
    lua_pop(L, 1);

    NewMeta(L, kVarsMeta, Raising<VarsIndex>, Raising<VarsNewIndex>);
    NewMeta(L, kRecordsMeta, Raising<RecordsIndex>, nullptr);
    NewMeta(L, kRecordMeta, Raising<RecordIndex>, Raising<RecordNewIndex>);

    lua_newuserdatauv(L, 0, 0);
    luaL_setmetatable(L, kVarsMeta);
    lua_setfield(L, lib, "vars");
    struct Records {
        const char* name;
        ScriptHost::Record kind;
    };
    for (Records r :
         {Records{"actors", ScriptHost::Record::Actor}, Records{"items", ScriptHost::Record::Item},
          Records{"quests", ScriptHost::Record::Quest}}) {
        *static_cast<int*>(lua_newuserdatauv(L, sizeof(int), 0)) = static_cast<int>(r.kind);
        luaL_setmetatable(L, kRecordsMeta);
        lua_setfield(L, lib, r.name);
    }
    struct Fn {
        const char* name;
        lua_CFunction fn;
    };
    for (Fn f : {Fn{"quest_state", Raising<QuestStateFn>}, Fn{"set_quest", Raising<SetQuestFn>},
                 Fn{"entry_state", Raising<EntryStateFn>}, Fn{"set_entry", Raising<SetEntryFn>},
                 Fn{"said", Raising<SaidFn>}}) {
        lua_pushcfunction(L, f.fn);
        lua_setfield(L, lib, f.name);
    }

    MakeReadOnly(L);
    libraryRef_ = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_settop(L, 0);
}

ScriptResult Sandbox::Call(std::string_view code, std::string_view chunk, bool wantValue) {
    ScriptResult result;
    if (!L_) {
        result.ok = false;
        result.error = Format("{0}: no script interpreter", chunk);
        return result;
    }
    lua_State* L = L_;
    const int top = lua_gettop(L);
    const std::string name = "=" + std::string(chunk);
    int status = luaL_loadbufferx(L, code.data(), code.size(), name.c_str(), "t");
    if (status == LUA_OK) {
        // A fresh global table per run that reads through to the library.
        lua_newtable(L);
        lua_newtable(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, libraryRef_);
        lua_setfield(L, -2, "__index");
        lua_pushliteral(L, "locked");
        lua_setfield(L, -2, "__metatable");
        lua_setmetatable(L, -2);
        lua_setupvalue(L, -2, 1);

        steps_ = 0;
        stepsExceeded_ = false;
        memoryRefused_ = false;
        hostRefused_ = false;
        lua_sethook(L, &Sandbox::CountSteps, LUA_MASKCOUNT, kStepBlock);
        limiting_ = true;
        status = lua_pcall(L, 0, wantValue ? 1 : 0, 0);
        limiting_ = false;
        lua_sethook(L, nullptr, 0, 0);
    }
    if (status != LUA_OK) {
        result.ok = false;
        if (stepsExceeded_) {
            result.error = Format("{0}: stopped after more than {1} steps (the step limit; an endless loop?)",
                                  chunk, limits_.maxSteps);
        } else if (status == LUA_ERRMEM || hostRefused_) {
            result.error = Format("{0}: stopped at the memory limit of {1} bytes", chunk, limits_.maxBytes);
        } else if (const char* msg = lua_tostring(L, -1)) {
            result.error = msg;
        } else {
            result.error = Format("{0}: failed with an error that is not a text", chunk);
        }
    } else if (wantValue) {
        if (auto v = ToValue(L, -1)) result.value = std::move(*v);
        truthy_ = lua_toboolean(L, -1) != 0;
    }
    lua_settop(L, top);
    // What a failed run left behind is garbage now; free it before the next run counts it.
    if (status != LUA_OK) lua_gc(L, LUA_GCCOLLECT);
    return result;
}

void Sandbox::ForgetHostValues() {
    hostKept_.clear();
    hostBytes_ = 0;
}

ScriptResult Sandbox::Run(std::string_view code, std::string_view chunk) {
    return Call(code, chunk, false);
}

ScriptResult Sandbox::Evaluate(std::string_view expression, std::string_view chunk) {
    // The expression stays text of its own line, so a trailing comment cannot swallow the bracket.
    const std::string code = "return (\n" + std::string(expression) + "\n)";
    return Call(code, chunk, true);
}

ScriptResult Sandbox::Test(std::string_view condition, std::string_view chunk) {
    bool blank = true;
    for (char c : condition)
        if (!std::isspace(static_cast<unsigned char>(c))) blank = false;
    if (blank) {
        ScriptResult r;
        r.value = Value(true);
        return r;
    }
    ScriptResult r = Evaluate(condition, chunk);
    // Lua truth: only nil and false fail.
    r.value = Value(r.ok && truthy_);
    return r;
}

}  // namespace engine::talk
