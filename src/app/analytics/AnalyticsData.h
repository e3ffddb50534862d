#pragma once
#include <cstdint>

namespace Gravik {

// The death counters of the analytics manager, kept for the whole run.
struct AnalyticsData {
    int32_t DeathsSinceLastCheckpoint = 0;
    int32_t TotalDeathsInLevel = 0;
};

}  // namespace Gravik
