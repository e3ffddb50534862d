#include "core/values/IntToTime.h"

#include <cstdint>

#include "engine/base/Format.h"

namespace Gravik {

std::string IntToTime::GetTimeFromInt(int seconds) {
    int64_t total = seconds < 0 ? -static_cast<int64_t>(seconds) : seconds;
    int64_t hours = total / 3600 % 24;
    int64_t minutes = total / 60 % 60;
    int64_t rest = total % 60;
    // The form follows the signed count, so every negative duration reads as minutes.
    if (seconds < 3600) return engine::Format("{0:02}:{1:02}", minutes, rest);
    return engine::Format("{0:02}:{1:02}:{2:02}", hours, minutes, rest);
}

}  // namespace Gravik
