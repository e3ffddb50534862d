#pragma once
#include <cstdint>

// The death counters of the analytics manager, kept for the whole run.
struct AnalyticsData {
    int32_t DeathsSinceLastCheckpoint = 0;
    int32_t TotalDeathsInLevel = 0;
};
