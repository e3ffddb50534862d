/*
 * Feeds argument lists to the command line parser and checks either the options it fills in or the
 * error text it returns. The parser reports failure through ok() and error, so a bad list can be
 * tested without ending the program. The list of editions is a second argument that most calls
 * here leave out.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace engine;

TEST(CommandLine, ParsesEveryFlag) {
    auto r = ParseCommandLine({"--headless",
                               "--frames",
                               "120",
                               "--seed",
                               "42",
                               "--scene",
                               "MainMenuScene",
                               "--content",
                               "c",
                               "--data-dir",
                               "d",
                               "--screenshot",
                               "s.png",
                               "--input",
                               "i.txt",
                               "--record-input",
                               "r.input",
                               "--state-hash",
                               "--state-dump",
                               "state.json",
                               "--frame-stats",
                               "--draw-every-frame"});
    // Asserted with the error text, as the options checked below say nothing useful after a failed
    // parse.
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.headless);
    EXPECT_EQ(r.options.frames, 120);
    EXPECT_EQ(r.options.seed, 42u);
    EXPECT_EQ(r.options.scene, "MainMenuScene");
    EXPECT_EQ(r.options.contentDir, "c");
    EXPECT_EQ(r.options.dataDir, "d");
    EXPECT_EQ(r.options.screenshot, "s.png");
    EXPECT_EQ(r.options.inputScript, "i.txt");
    EXPECT_EQ(r.options.recordInput, "r.input");
    EXPECT_TRUE(r.options.stateHash);
    EXPECT_EQ(r.options.stateDump, "state.json");
    EXPECT_TRUE(r.options.frameStats);
    EXPECT_TRUE(r.options.drawEveryFrame);
    // No option is required, so an empty list parses.
    EXPECT_TRUE(ParseCommandLine({}).ok());
    // This option takes two values, which are kept as a pair in the order given.
    auto diff = ParseCommandLine({"--state-diff", "a.json", "b.json"});
    ASSERT_TRUE(diff.ok()) << diff.error;
    EXPECT_EQ(diff.options.stateDiff, std::make_pair(std::string("a.json"), std::string("b.json")));
}

TEST(CommandLine, RejectsBadInputWithAClearMessage) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // A number must be whole and in range: "12x" is refused for its tail, 0 lies below the minimum
    // of 1, and 4294967296 is one more than a 32-bit unsigned seed can hold. An option where a
    // value is due, as in "--scene --headless", counts as a missing value and is not taken as the
    // scene's name.
    const Case cases[] = {
        {{"--frames"}, "--frames needs"},
        {{"--frames", "0"}, "at least 1"},
        {{"--frames", "12x"}, "'12x'"},
        {{"--frames", "-3"}, "'-3'"},
        {{"--seed", "4294967296"}, "4294967295"},
        {{"--scene", "--headless"}, "--scene needs"},
        {{"--input"}, "--input needs a file name"},
        {{"--record-input", "--headless"}, "--record-input needs a file name"},
        {{"--state-dump"}, "--state-dump needs a file name"},
        {{"--state-diff", "a.json"}, "--state-diff needs two file names"},
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args);
        EXPECT_FALSE(r.ok());
        // Only a part of the message is compared, so its other wording can change without touching
        // the table.
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}

TEST(CommandLine, TakesOnlyAnEditionTheProgramOffers) {
    const std::vector<std::string> editions = {"Full", "Demo"};
    auto ok = ParseCommandLine({"--edition", "Demo"}, editions);
    ASSERT_TRUE(ok.ok()) << ok.error;
    EXPECT_EQ(ok.options.edition, "Demo");

    struct Case {
        std::vector<std::string> args;
        std::vector<std::string> editions;
        const char* mentions;
    };
    // Names are matched by exact case, so "demo" is not "Demo", and the message lists the valid
    // ones in the order given. With an empty list even a plausible name is refused, with a message
    // of its own.
    const Case cases[] = {
        {{"--edition", "demo"}, editions, "unknown edition 'demo' (the editions are Full, Demo)"},
        {{"--edition"}, editions, "--edition needs an edition name"},
        {{"--edition", "Full"}, {}, "this program has no editions"},
    };
    for (const auto& c : cases) {
        auto r = ParseCommandLine(c.args, c.editions);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.mentions), std::string::npos) << r.error;
    }
}
