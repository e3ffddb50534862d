#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/Enum.h"
#include "engine/talk/Quest.h"
#include "engine/talk/Value.h"

struct lua_State;
struct lua_Debug;

namespace engine::talk {

struct ScriptLimits {
    // Lua virtual-machine instructions one run may take, counted in blocks of 1000.
    int64_t maxSteps = 1'000'000;
    // Bytes the whole interpreter may hold.
    size_t maxBytes = 8u << 20;
};

struct ScriptResult {
    bool ok = true;
    std::string error;  // what went wrong, naming the chunk
    Value value;        // an expression's value (truth values, numbers and texts; nothing otherwise)
    explicit operator bool() const { return ok; }
};

// What scripts read and write. Every access arrives here as a name and a value through the C API;
// nothing is ever turned into script text.
class ScriptHost {
public:
    GRAVIK_NESTED_ENUM(Record, int, (Actor, 0), (Item, 1), (Quest, 2));
    virtual ~ScriptHost() = default;
    virtual Value GetVariable(std::string_view name) = 0;
    virtual void SetVariable(std::string_view name, Value value) = 0;
    // Nothing when there is no such record; an empty field title only asks whether it exists.
    virtual std::optional<Value> GetField(Record kind, std::string_view record, std::string_view field) = 0;
    // False when there is no such record.
    virtual bool SetField(Record kind, std::string_view record, std::string_view field, Value value) = 0;
    virtual std::optional<QuestState> GetQuestState(std::string_view quest) = 0;
    virtual bool SetQuestState(std::string_view quest, QuestState state) = 0;
    // Entries count from 1.
    virtual std::optional<QuestState> GetQuestEntryState(std::string_view quest, int entry) = 0;
    virtual bool SetQuestEntryState(std::string_view quest, int entry, QuestState state) = 0;
    virtual bool WasSaid(int conversation, int entry) = 0;
};

// A Lua 5.4 interpreter for conditions and scripts of conversation databases. Scripts get the
// base, string, table, math and utf8 libraries without anything that reaches files, the process,
// the loader or the collector (no io, os, package, require, load, loadfile, dofile, debug,
// collectgarbage, string.dump, rawset, pcall), nor anything that runs beyond the step limit's
// reach (the string pattern functions, finalizers), and see the host through:
//
//   vars.Name                       read and write a variable (vars.Name = 3)
//   actors["Name"].Field            read and write an actor's field; items[...], quests[...] too
//   quest_state("Quest")            "active", ...; set_quest("Quest", "success")
//   entry_state("Quest", 1)         set_entry("Quest", 1, "active")
//   said(conversationId, entryId)   whether that entry has been shown
//
// Each run gets its own global table (assignments to globals do not outlive it) and is stopped
// with a clear error when it exceeds the step limit or the memory limit. The library functions
// that loop inside C charge their loops to the step limit before they start, and what the host
// keeps of the values scripts hand it (variables, fields) counts against the memory limit.
class Sandbox {
public:
    explicit Sandbox(ScriptHost& host, ScriptLimits limits = {});
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    // Runs statements. `chunk` names the code in errors ("Intro#3 script").
    ScriptResult Run(std::string_view code, std::string_view chunk);
    // Evaluates one expression and gives its value.
    ScriptResult Evaluate(std::string_view expression, std::string_view chunk);
    // A condition: an empty one is met; one that fails to run is not met (the error is in the result).
    ScriptResult Test(std::string_view condition, std::string_view chunk);

    const ScriptLimits& limits() const { return limits_; }
    // The host has dropped what scripts gave it (a reset or a loaded save): it no longer counts
    // against the memory limit.
    void ForgetHostValues();
    void SetLimits(ScriptLimits limits) { limits_ = limits; }

private:
    friend struct SandboxAccess;
    static void* Allocate(void* self, void* block, size_t oldSize, size_t newSize);
    static void CountSteps(lua_State* L, lua_Debug* ar);
    ScriptResult Call(std::string_view code, std::string_view chunk, bool wantValue);
    void BuildLibrary();

    ScriptHost& host_;
    ScriptLimits limits_;
    lua_State* L_ = nullptr;
    size_t bytes_ = 0;
    // What the host keeps of values scripts handed it, by where it went, and their sum.
    std::map<std::string, size_t, std::less<>> hostKept_;
    size_t hostBytes_ = 0;
    bool limiting_ = false;  // the memory limit applies while a run is in progress
    bool memoryRefused_ = false;
    bool hostRefused_ = false;  // a value for the host was refused at the memory limit
    int64_t steps_ = 0;
    bool stepsExceeded_ = false;
    int libraryRef_ = 0;   // registry reference of the read-only library table
    bool truthy_ = false;  // Lua truth of the last expression (tables and functions are true)
};

}  // namespace engine::talk
