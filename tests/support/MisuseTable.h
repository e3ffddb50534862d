#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "AssertRecorder.h"
#include "engine/base/Assert.h"

// One programmer misuse of a module's calls: what it does, the assertion message it raises (or
// its start), and whether the defined result a release build goes on with holds afterwards.
struct Misuse {
    const char* name;
    const char* message;
    std::function<bool()> run;
};

inline void PrintTo(const Misuse& misuse, std::ostream* out) {
    *out << misuse.name;
}

// Runs each case of a module's table twice, in a fresh Fixture: with the assertions recorded
// (exactly one, with the message, and the defined result holds; a fixture with a frame loop
// then steps a frame), and, where assertions stop the program, as a death test.
template <typename Fixture>
class MisuseTable : public Fixture, public ::testing::WithParamInterface<Misuse> {
protected:
    void ExpectTheDefinedResult() {
        const Misuse& misuse = this->GetParam();
        {
            AssertRecorder recorder;
            EXPECT_TRUE(misuse.run()) << "the defined result does not hold";
            ASSERT_EQ(recorder.Messages().size(), 1u);
            EXPECT_EQ(recorder.Messages()[0].rfind(misuse.message, 0), 0u) << recorder.Messages()[0];
        }
        if constexpr (requires { this->Step(); }) this->Step();
    }

    void ExpectTheStop() {
        if (!engine::AssertionsStop()) GTEST_SKIP() << "assertions are off in this build";
        EXPECT_DEATH(this->GetParam().run(), Pattern(this->GetParam().message));
    }

private:
    // The message as a regular expression that matches it literally.
    static std::string Pattern(std::string_view message) {
        std::string out;
        for (char c : message) {
            if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
            out += c;
        }
        return out;
    }
};

// Declares a module's misuse tests over a table (a container of Misuse) in a Fixture.
#define GRAVIK_MISUSE_TABLE(Module, Fixture, table)                   \
    class Module##MisuseTest : public MisuseTable<Fixture> {};        \
    TEST_P(Module##MisuseTest, AssertsThenGivesTheDefinedResult) {    \
        ExpectTheDefinedResult();                                     \
    }                                                                 \
    TEST_P(Module##MisuseTest, StopsTheProgramWhereAssertionsAreOn) { \
        ExpectTheStop();                                              \
    }                                                                 \
    INSTANTIATE_TEST_SUITE_P(                                         \
        Module, Module##MisuseTest, ::testing::ValuesIn(table),       \
        [](const ::testing::TestParamInfo<Misuse>& info) { return std::string(info.param.name); })
