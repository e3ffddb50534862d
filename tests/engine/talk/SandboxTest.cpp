/*
 * Runs small Lua texts through the conversation system and checks what they can reach, what stops
 * them and what they leave behind. The fixture loads one actor, one item and one quest before each
 * test, and a test then sets its own limits or values. Statements go through RunScript, whose
 * result holds an ok flag and an error text with the chunk name in it; expressions go through the
 * True helper, which wraps TestCondition. Several tests follow a stopped run with a True call, to
 * show that the interpreter still works.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "TalkFixture.h"

using namespace engine;
using namespace engine::talk;
using ::testing::HasSubstr;

namespace {

class SandboxTest : public TalkTest {
protected:
    void SetUp() override {
        TalkTest::SetUp();
        // The quest has a single entry, so entry 2 is the first number out of range in the misuse
        // test. Qty starts at 0, which the record test adds to.
        AddDatabase(R"J({"actors": [{"id": 1, "name": "Hero", "fields": [{"title": "Age", "value": 30}]}],
                        "items": [{"id": 1, "name": "GoldKey", "fields": [{"title": "Qty", "value": 0}]}],
                        "quests": [{"id": 1, "name": "Q", "entries": [{"description": "e"}]}]})J");
    }
    // Evaluates a Lua expression and returns its truth. A failed evaluation is also recorded as a
    // test failure, so a condition expected to be false cannot pass merely because its text did
    // not compile.
    bool True(const std::string& condition) {
        ScriptResult r = system->TestCondition(condition, "test");
        EXPECT_TRUE(r.ok) << condition << ": " << r.error;
        return r.value.AsBool();
    }
};

TEST_F(SandboxTest, EndlessLoopsStopAtTheStepLimit) {
    system->scriptStepLimit = 50'000;
    // The texts loop by while, by tail call, by repeat and by a counted for. A Lua tail call adds
    // no stack frame, so the endless recursion meets the step limit and not a stack overflow.
    for (const char* code : {"while true do end", "local function f() return f() end f()",
                             "repeat local x = 1 until false", "for i = 1, math.maxinteger do end"}) {
        ScriptResult r = system->RunScript(code, "loop");
        EXPECT_FALSE(r.ok) << code;
        EXPECT_THAT(r.error, HasSubstr("loop: stopped after more than 50000 steps"))
            << code << ": " << r.error;
    }
    // The interpreter is usable again at once.
    EXPECT_TRUE(True("1 + 1 == 2"));
}

TEST_F(SandboxTest, EndlessAllocationStopsAtTheMemoryLimit) {
    // 1 << 20 is the 1048576 bytes that the error text has to name. The step limit goes up to 100
    // million so that the memory limit is met first.
    system->scriptMemoryLimit = 1 << 20;
    system->scriptStepLimit = 100'000'000;
    // Three ways to fill memory: many short strings, one string that doubles each round and passes
    // 2^20 bytes after about 20 rounds, and many empty tables.
    for (const char* code :
         {"local t = {} local i = 0 while true do i = i + 1; t[i] = string.rep('x', 1000) .. i end",
          "local s = 'x' while true do s = s .. s end", "local t = {} while true do t[#t + 1] = {} end"}) {
        ScriptResult r = system->RunScript(code, "hog");
        EXPECT_FALSE(r.ok) << code;
        EXPECT_THAT(r.error, HasSubstr("hog: stopped at the memory limit of 1048576 bytes"))
            << code << ": " << r.error;
    }
    EXPECT_TRUE(True("#string.rep('y', 100) == 100"));
}

TEST_F(SandboxTest, LibraryLoopsInsideCStopAtTheStepLimit) {
    // The empty tables in the last two texts claim a length of 2^60 through __len, so inserting or
    // removing at position 1 would have to shift that many elements.
    system->scriptStepLimit = 50'000;
    // Each of these would loop 2^60 times inside C, where the step hook never runs.
    for (const char* code : {"table.move({}, 1, 1 << 60, 2)",
                             "table.insert(setmetatable({}, {__len = function() return 1 << 60 end}), 1, 0)",
                             "table.remove(setmetatable({}, {__len = function() return 1 << 60 end}), 1)"}) {
        ScriptResult r = system->RunScript(code, "c-loop");
        EXPECT_FALSE(r.ok) << code;
        EXPECT_THAT(r.error, HasSubstr("c-loop: stopped after more than 50000 steps"))
            << code << ": " << r.error;
    }
    // An empty text repeated is empty, at once.
    EXPECT_TRUE(True("string.rep('', 1 << 62) == '' and (''):rep(1 << 62, '') == ''"));
    // The functions still do their work within the limit.
    EXPECT_TRUE(True("string.rep('ab', 3, ',') == 'ab,ab,ab'"));
    // Moving elements 1 to 3 to position 2 gives {1, 1, 2, 3}. The ranges overlap: copying from
    // the front would overwrite the 2 before it was read and leave a 1 in third place.
    EXPECT_TRUE(True("table.move({1, 2, 3}, 1, 3, 2)[3] == 2"));
    // The function called on the spot lets statements stand inside a single expression.
    EXPECT_TRUE(True("(function() local t = {1, 3} table.insert(t, 2, 2) return t[2] end)() == 2"));
    // Removing from an empty table gives nil and no error.
    EXPECT_TRUE(True("table.remove({1, 2, 3}, 1) == 1 and table.remove({}) == nil"));
}

TEST_F(SandboxTest, WhatTheHostKeepsForScriptsCountsAgainstTheMemoryLimit) {
    // Four copies of the 1 MiB text already amount to these 4194304 bytes, so a run must stop
    // within the first few of its 100000 rounds.
    system->scriptMemoryLimit = 4 << 20;
    system->scriptStepLimit = 100'000'000;
    // One text, stored under many names: the script holds it once, the host a copy each.
    const struct {
        const char* code;
        const char* error;
    } cases[] = {
        {"local s = string.rep('x', 1 << 20) for i = 1, 100000 do vars['v' .. i] = s end",
         "the memory limit is reached"},
        {"local s = string.rep('x', 1 << 20) for i = 1, 100000 do actors.Hero['f' .. i] = s end",
         "the memory limit is reached"},
    };
    for (const auto& c : cases) {
        ScriptResult r = system->RunScript(c.code, "hoard");
        EXPECT_FALSE(r.ok) << c.code;
        EXPECT_THAT(r.error, HasSubstr("hoard: stopped at the memory limit of 4194304 bytes")) << r.error;
        // Puts the stored values back to the database's own, so that what the first case hoarded
        // does not use up the second one's limit.
        system->ResetDatabase();
    }
    // Writing one name again replaces what it held, so rewriting is not hoarding.
    EXPECT_TRUE(system
                    ->RunScript("local s = string.rep('x', 1 << 20) for i = 1, 50 do vars.big = s .. i end",
                                "rewrite")
                    .ok);
    // The last round appends '50' to the text, hence the two extra bytes.
    EXPECT_EQ(system->GetVariable("big").AsText().size(), (1u << 20) + 2);
}

TEST_F(SandboxTest, NothingReachesFilesTheProcessOrTheLoader) {
    // pcall and xpcall belong on this list because a script could use them to catch an error
    // raised inside it and carry on. rawset would write past a __newindex metamethod.
    for (const char* name : {"io", "os", "load", "loadstring", "loadfile", "dofile", "require", "package",
                             "debug", "collectgarbage", "pcall", "xpcall", "rawset", "coroutine", "_G"})
        EXPECT_TRUE(True(std::string(name) + " == nil")) << name;
    // Pattern functions match inside C, where a costly pattern can run for long without a counted
    // step.
    for (const char* name : {"dump", "find", "match", "gmatch", "gsub"})
        EXPECT_TRUE(True(std::string("string.") + name + " == nil")) << name;
    // A finalizer would run during collection, beyond any step limit.
    ScriptResult gc = system->RunScript("setmetatable({}, {__gc = function() while true do end end})", "gc");
    EXPECT_FALSE(gc.ok);
    EXPECT_THAT(gc.error, HasSubstr("finalizers (__gc) are not allowed"));
    // Metatables without __gc stay allowed, here one with __index.
    EXPECT_TRUE(True("getmetatable(setmetatable({}, {__index = {a = 1}})) ~= nil"));
    // A binary chunk is refused even as text handed to the interpreter.
    ScriptResult binary = system->RunScript(std::string("\x1bLua", 4) + "T\x00", "binary");
    // An escape byte followed by Lua is the signature at the start of a precompiled chunk.
    EXPECT_FALSE(binary.ok);
    EXPECT_THAT(binary.error, HasSubstr("binary"));
}

TEST_F(SandboxTest, TheLibraryIsReadOnlyAndGlobalsDoNotOutliveARun) {
    EXPECT_FALSE(system->RunScript("string.upper = nil", "a").ok);
    EXPECT_FALSE(system->RunScript("math.pi = 3", "a").ok);
    // Lua returns a __metatable field in place of the metatable itself, so a script gets this word
    // and no table it could change. All strings share one metatable, so a change to it would
    // affect every string.
    EXPECT_TRUE(True("getmetatable('') == 'locked'"));
    EXPECT_TRUE(True("getmetatable(vars) == 'locked'"));
    // Both assignments succeed, even the one over print, because they go to the globals of this
    // run; the next line shows that the following run sees neither.
    EXPECT_TRUE(system->RunScript("leftover = 1; print = nil", "b").ok);
    EXPECT_TRUE(True("leftover == nil and print ~= nil"));
    EXPECT_TRUE(True("string.upper('a') == 'A'"));
}

TEST_F(SandboxTest, VariablesKeepTheirKindBetweenCodeAndScripts) {
    struct Case {
        Value value;
        const char* luaType;
    };
    // Each value crosses twice: C++ sets it, Lua checks its type and copies it, and C++ compares
    // the copy. Nil comes last, so copying it must also clear the true that vars.copy held from
    // the case before.
    for (const Case& c :
         {Case{Value(3), "number"}, Case{Value(2.5), "number"}, Case{Value("three"), "string"},
          Case{Value(true), "boolean"}, Case{Value(), "nil"}}) {
        system->SetVariable("v", c.value);
        EXPECT_TRUE(True(std::string("type(vars.v) == '") + c.luaType + "'")) << c.luaType;
        ASSERT_TRUE(system->RunScript("vars.copy = vars.v", "copy").ok);
        EXPECT_EQ(system->GetVariable("copy"), c.value);
    }
    // math.type gives nil for anything that is not a number, so this also shows that reading an
    // unset variable raises no error.
    EXPECT_TRUE(True("math.type(vars.n) == nil"));
    // An integer must arrive with Lua's integer subtype, which plain type() would not tell from a
    // float.
    system->SetVariable("n", Value(7));
    EXPECT_TRUE(True("math.type(vars.n) == 'integer'"));
    // Names with any characters are keys, never code.
    system->SetVariable("a b'); os.exit(1) --", Value(1));
    EXPECT_TRUE(True("vars[\"a b'); os.exit(1) --\"] == 1"));
}

TEST_F(SandboxTest, RecordsAndQuestsThroughTheirFunctions) {
    // Qty goes from 0 to 2. Mood is not in the database and comes into being by the assignment.
    ASSERT_TRUE(
        system->RunScript("items['GoldKey'].Qty = items['GoldKey'].Qty + 2; actors.Hero.Mood = 'glad'", "r")
            .ok);
    EXPECT_EQ(system->GetField(ScriptHost::Record::Item, "GoldKey", "Qty"), Value(2));
    EXPECT_EQ(system->GetField(ScriptHost::Record::Actor, "Hero", "Mood"), Value("glad"));
    // A missing field reads as nil, whereas a missing record is an error, as the misuse test
    // shows.
    EXPECT_TRUE(True("actors.Hero.Age == 30 and actors.Hero.Nothing == nil"));
    ASSERT_TRUE(system->RunScript("set_quest('Q', 'success'); set_entry('Q', 1, 'failure')", "q").ok);
    EXPECT_TRUE(True("quest_state('Q') == 'success' and entry_state('Q', 1) == 'failure'"));
}

TEST_F(SandboxTest, MisuseFailsWithAClearError) {
    struct Case {
        const char* code;
        const char* error;
    };
    // 'finished' fails on the arguments, while 'Nope' comes with a good state name and fails on
    // the lookup. The last text does not compile, and its error arrives through the same result.
    for (const Case& c :
         {Case{"vars.t = {}", "vars.t: a variable holds nil, a truth value, a number or a text, not a table"},
          Case{"local x = items.Nothing", "there is no item named 'Nothing'"},
          Case{"set_quest('Q', 'finished')", "set_quest: expected a quest name and a quest state name"},
          Case{"set_quest('Nope', 'active')", "no quest named 'Nope'"},
          Case{"entry_state('Q', 2)", "quest 'Q' has no entry 2"}, Case{"x = (", "near <eof>"}}) {
        ScriptResult r = system->RunScript(c.code, "misuse");
        EXPECT_FALSE(r.ok) << c.code;
        EXPECT_THAT(r.error, HasSubstr(c.error)) << c.code;
    }
    // Shadowing a name in a run's own globals is harmless to the next run.
    EXPECT_TRUE(system->RunScript("vars = 1", "shadow").ok);
    EXPECT_TRUE(True("getmetatable(vars) == 'locked'"));
}

TEST_F(SandboxTest, ConditionsFollowLuaTruth) {
    struct Case {
        const char* condition;
        bool met;
    };
    // Lua treats nil and false as false and every other value as true, so 0, '' and {} are met. An
    // empty or blank condition counts as met too.
    for (const Case& c :
         {Case{"", true}, Case{"  ", true}, Case{"nil", false}, Case{"false", false}, Case{"0", true},
          Case{"''", true}, Case{"{}", true}, Case{"1 < 2 -- a comment", true}}) {
        EXPECT_EQ(True(c.condition), c.met) << "'" << c.condition << "'";
    }
    // Called directly, because True would record the failed compile as a test failure. A broken
    // condition has to read as not met, unlike an empty one.
    ScriptResult broken = system->TestCondition("1 +", "broken");
    EXPECT_FALSE(broken.ok);
    EXPECT_FALSE(broken.value.AsBool());
}

}  // namespace
