#pragma once
#include <string>
#include <vector>

#include "engine/base/Enum.h"

namespace engine {

// Frame times of a run, kept per frame so that the median and the 99th percentile are exact: the
// whole frame, the simulation step (the frame without its drawing) and the drawing (the render
// phase and presenting) apart. Times are real seconds, measured by the caller.
class FrameStats {
public:
    FrameStats() { frames_.reserve(4096); }

    void Add(double frameSeconds, double drawSeconds) { frames_.push_back({frameSeconds, drawSeconds}); }
    size_t count() const { return frames_.size(); }

    struct Summary {
        double mean = 0, median = 0, p99 = 0, worst = 0;  // milliseconds
    };
    GRAVIK_NESTED_ENUM(Part, int, (Frame, 0), (Step, 1), (Drawing, 2));
    Summary Summarize(Part part) const;

    // "frame-stats: 600 frames\n  frame    mean ... ms\n  step ...\n  drawing ...\n".
    std::string Report() const;

private:
    struct Frame {
        double total;
        double drawing;
    };
    std::vector<Frame> frames_;
};

}  // namespace engine
