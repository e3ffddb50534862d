/*
 * Feeds a FrameStats one hundred known frame times and checks the mean, median, 99th percentile
 * and worst it gives in milliseconds for the frame, the drawing and the step, which is the frame
 * less its drawing.
 */
#include <gtest/gtest.h>

#include "engine/app/FrameStats.h"

using namespace engine;

// Frames of 1 to 100 ms in a shuffled order, a quarter of each spent drawing.
TEST(FrameStats, SummarisesTheFrameTheStepAndTheDrawingApart) {
    FrameStats stats;
    for (int i = 0; i < 100; ++i) {
        // 37 and 100 share no factor, so each of 1 to 100 comes up once (1, 38, 75, 12 and so on),
        // which makes the mean 50.5.
        const double ms = 1 + (i * 37) % 100;
        stats.Add(ms / 1000.0, ms / 4000.0);
    }
    struct Case {
        FrameStats::Part part;
        double scale;
    };
    for (const Case& c : {Case{FrameStats::Part::Frame, 1.0}, Case{FrameStats::Part::Step, 0.75},
                          Case{FrameStats::Part::Drawing, 0.25}}) {
        const auto s = stats.Summarize(c.part);
        EXPECT_NEAR(s.mean, 50.5 * c.scale, 1e-9);
        EXPECT_NEAR(s.median, 50.5 * c.scale, 1e-9);
        EXPECT_NEAR(s.p99, 99 * c.scale, 1e-9) << "the 99th of 100 frames";
        EXPECT_NEAR(s.worst, 100 * c.scale, 1e-9);
    }
    // With no frames added the summary is zero.
    EXPECT_EQ(FrameStats().Summarize(FrameStats::Part::Frame).worst, 0.0);
    EXPECT_NE(stats.Report().find("frame-stats: 100 frames"), std::string::npos) << stats.Report();
}
