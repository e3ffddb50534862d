/*
 * Reduces the recorded frame times to mean, median, 99th percentile and worst, in milliseconds,
 * and formats them as a table with one row per part. Report calls Summarize once for each part,
 * and each call sorts its own copy, so the recorded order is kept.
 */
#include "engine/app/FrameStats.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Format.h"

namespace engine {

FrameStats::Summary FrameStats::Summarize(Part part) const {
    Summary s;
    // With no frames the summary stays all zeros; the indexing below needs at least one value.
    if (frames_.empty()) return s;
    std::vector<double> ms;
    ms.reserve(frames_.size());
    for (const Frame& f : frames_) {
        const double seconds = part == Part::Frame     ? f.total
                               : part == Part::Drawing ? f.drawing
                                                       : f.total - f.drawing;
        ms.push_back(seconds * 1000.0);
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms) sum += v;
    const size_t n = ms.size();
    s.mean = sum / static_cast<double>(n);
    // Relies on the sort: 5 values take ms[2], 4 values average ms[1] and ms[2].
    s.median = n % 2 ? ms[n / 2] : (ms[n / 2 - 1] + ms[n / 2]) / 2;
    // Nearest rank: the smallest time that at least 99 % of the frames do not exceed.
    s.p99 = ms[static_cast<size_t>(std::ceil(0.99 * static_cast<double>(n))) - 1];
    s.worst = ms.back();
    return s;
}

std::string FrameStats::Report() const {
    std::string text = Format(
        "frame-stats: {0} frames (milliseconds: mean, median, 99th percentile, worst)\n", frames_.size());
    const std::pair<const char*, Part> parts[] = {
        {"frame", Part::Frame}, {"step", Part::Step}, {"drawing", Part::Drawing}};
    for (const auto& [name, part] : parts) {
        const Summary s = Summarize(part);
        text +=
            Format("  {0:<8} {1:8.3f} {2:8.3f} {3:8.3f} {4:8.3f}\n", name, s.mean, s.median, s.p99, s.worst);
    }
    return text;
}

}  // namespace engine
