/*
 * Checks the text format in which a PathSystem saves its grid graphs. One test writes two graphs,
 * loads them into a second system and compares every node; the others feed in broken text and
 * expect false, a single log line that names the source, and, in the table of cases, untouched
 * graphs. The log handler is replaced for each test, so the messages can be read back and counted.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineTest.h"
#include "GridMaps.h"
#include "engine/assets/Asset.h"
#include "engine/base/Log.h"
#include "engine/path/GraphFile.h"
#include "engine/path/PathSystem.h"

using namespace engine;

namespace {

class GraphFileTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // SetHandler hands back the handler it replaces. TearDown restores it, as this one writes
        // into the fixture and must not outlive it.
        previous_ = Log::SetHandler([this](const LogEntry& e) { logs_.push_back(e.message); });
        system_ = Make("Path")->AddComponent<PathSystem>();
    }
    void TearDown() override {
        Log::SetHandler(previous_);
        EngineTest::TearDown();
    }
    PathSystem* system_ = nullptr;
    std::vector<std::string> logs_;
    LogHandler previous_;
};

// The sizes are asserted because the loop indexes both graphs by the same number and would run
// past a smaller b. A failed assert only leaves this helper, not the calling test. Node values are
// compared exactly, so the text must carry them without rounding.
void ExpectSameNodes(const GridGraph& a, const GridGraph& b) {
    ASSERT_EQ(a.width(), b.width());
    ASSERT_EQ(a.depth(), b.depth());
    for (size_t i = 0; i < a.nodeCount(); ++i) {
        const GridNode &x = a.nodes()[i], &y = b.nodes()[i];
        EXPECT_EQ(x.walkable, y.walkable) << "node " << i;
        EXPECT_EQ(x.tag, y.tag) << "node " << i;
        EXPECT_EQ(x.penalty, y.penalty) << "node " << i;
        EXPECT_EQ(x.elevation, y.elevation) << "node " << i;
        EXPECT_EQ(x.connections, y.connections) << "node " << i;
        EXPECT_EQ(x.position, y.position) << "node " << i;
    }
}

TEST_F(GraphFileTest, GraphsRoundTripWithEverythingTheyHold) {
    GridGraph& a = system_->AddGridGraph();
    // The name holds a space on purpose: it comes back as an underscore, while the dot is kept.
    a.name = "Level 1.2";
    FillGrid(a, {"..#.7", ".3#..", "....."});
    a.center = Vector3(0.5f, -2.25f, 0.0f);
    a.obstacleLayers = (1 << 14) | (1 << 27);
    a.collisionDiameter = 0.75f;
    a.initialPenalty = 9;
    a.SetDimensions(5, 3, 0.5f);  // re-laid around the new centre
    a.GetNode(0, 0)->walkable = false;
    a.GetNode(1, 1)->tag = 31;
    a.GetNode(2, 1)->penalty = 250;
    a.GetNode(3, 2)->elevation = 2;
    a.GetNode(4, 2)->elevation = -1;
    // Rebuilt after the node edits so that the links match them, and before the link edit below,
    // which a rebuild would overwrite. A loader that recalculated links instead of reading them
    // would fail the comparison for the same reason.
    a.RecalculateConnections();
    // A link the rule would not make, as a custom scan leaves it.
    a.GetNode(1, 2)->connections &= static_cast<uint8_t>(~(1u << 1));
    // A second graph of another size shows that entries stay with their own graph and that the
    // order of the graphs is kept.
    GridGraph& b = system_->AddGridGraph();
    FillGrid(b, {"#..", "..."});

    const std::string text = system_->SerializeGraphs();
    PathSystem* other = Make("Other")->AddComponent<PathSystem>();
    ASSERT_TRUE(other->LoadGraphs(text, "round trip")) << (logs_.empty() ? "" : logs_.back());
    ASSERT_EQ(other->graphs.size(), 2u);
    const GridGraph& ra = *other->graphs[0];
    EXPECT_EQ(ra.name, "Level_1.2");
    EXPECT_EQ(ra.center, a.center);
    EXPECT_FLOAT_EQ(ra.nodeSize(), 0.5f);
    EXPECT_EQ(ra.obstacleLayers, a.obstacleLayers);
    EXPECT_FLOAT_EQ(ra.collisionDiameter, 0.75f);
    EXPECT_EQ(ra.initialPenalty, 9u);
    ExpectSameNodes(a, ra);
    ExpectSameNodes(b, *other->graphs[1]);
    // This also covers written values that are not compared above. It holds only if the space in
    // the name is replaced when writing, since the loaded graph already has the underscore.
    EXPECT_EQ(other->SerializeGraphs(), text) << "writing again gives the same text";
}

TEST_F(GraphFileTest, ABrokenTextAssetIsReportedByItsName) {
    const std::string text = "gravik-grid-graphs 1\ngraph A\nsize 2 1 1\nwalkable\n.x\nend\n";
    TextAsset asset(std::vector<uint8_t>(text.begin(), text.end()));
    // The dot must survive in the message and not be cut off like a file extension.
    asset.SetName("Level1.1Graph");
    EXPECT_FALSE(system_->LoadGraphs(asset));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("\"Level1.1Graph\""), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[0].find("line 5: walkable row 0 holds 'x'"), std::string::npos) << logs_[0];
}

struct Malformed {
    // Also becomes the suffix of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* text;
    const char* says;  // a part of the error line
};

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from the
// gtest base class and would otherwise inherit it twice.
class MalformedGraphFile : public GraphFileTest, public ::testing::WithParamInterface<Malformed> {};

TEST_P(MalformedGraphFile, IsReportedWithTheSourceAndLineAndChangesNothing) {
    GridGraph& before = system_->AddGridGraph();
    FillGrid(before, {"..."});
    const Malformed& m = GetParam();
    EXPECT_FALSE(system_->LoadGraphs(m.text, "Data/AStarGraphData/Broken"));
    ASSERT_EQ(logs_.size(), 1u);
    EXPECT_NE(logs_[0].find("Data/AStarGraphData/Broken"), std::string::npos) << logs_[0];
    EXPECT_NE(logs_[0].find(m.says), std::string::npos) << logs_[0];
    ASSERT_EQ(system_->graphs.size(), 1u);
    // The address is compared, not just the content: a failed load has to leave the very same
    // graph object in place, so nothing may be replaced until the whole text has been accepted.
    EXPECT_EQ(system_->graphs[0].get(), &before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedGraphFile,
    ::testing::Values(
        Malformed{"Empty", "", "line 0: not a graph file"},
        Malformed{"WrongHeader", "{\"nodes\": []}\n", "line 1: not a graph file"},
        Malformed{"FutureVersion", "gravik-grid-graphs 7\n", "unsupported graph file version 7"},
        Malformed{"NoEnd", "gravik-grid-graphs 1\ngraph A\nsize 2 1 1\n", "no \"end\""},
        Malformed{"ShortRow", "gravik-grid-graphs 1\ngraph A\nsize 3 2 1\nwalkable\n...\n..\nend\n",
                  "line 6: walkable row 1 should hold 3 characters"},
        Malformed{"MissingRows", "gravik-grid-graphs 1\ngraph A\nsize 3 2 1\nwalkable\n...\n",
                  "ends after 1 of 2 rows"},
        Malformed{"BadTag", "gravik-grid-graphs 1\ngraph A\nsize 2 1 1\ntags\n0w\nend\n",
                  "line 5: tags row 0 holds 'w'"},
        Malformed{"HugeSize", "gravik-grid-graphs 1\ngraph A\nsize 99999 2 1\nend\n",
                  "line 3: \"size\" takes"},
        // A grid of 16 million nodes from a file of a few bytes: refused before anything is built.
        Malformed{"SizeBeyondTheRows", "gravik-grid-graphs 1\ngraph A\nsize 4096 4096 1\nend\n",
                  "line 3: \"size\" 4096 x 4096 needs rows of 16777216 nodes, and the file holds only 4"},
        Malformed{
            "LongUnknownEntry",
            "gravik-grid-graphs 1\ngraph A\nsize 1 1 1\n"
            "colourcolourcolourcolourcolourcolourcolourcolourcolourcolourcolourcolourcolourcolour\nend\n",
            "line 4: unknown entry \"colourcolourcolourcolourcolourcolourcolourcolourcolourcolourcolourcolour"
            "colourco...\""},
        Malformed{"NodeOutside", "gravik-grid-graphs 1\ngraph A\nsize 2 2 1\npenalty 5 0 10\nend\n",
                  "line 4: node (5, 0) is outside the 2x2 grid"},
        Malformed{"NegativePenalty", "gravik-grid-graphs 1\ngraph A\nsize 2 2 1\npenalty 0 0 -4\nend\n",
                  "a penalty is"},
        Malformed{"BeforeSize", "gravik-grid-graphs 1\ngraph A\nwalkable\n",
                  "line 3: \"walkable\" before \"size\""},
        Malformed{"UnknownEntry", "gravik-grid-graphs 1\ngraph A\nsize 1 1 1\ncolour red\nend\n",
                  "unknown entry \"colour red\""},
        Malformed{"NotANumber", "gravik-grid-graphs 1\ngraph A\ncenter 1 two 3\n",
                  "\"center\" takes three numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
