#pragma once
#include <string>

namespace Gravik {

struct IntToTime {
    // "mm:ss" below an hour, "hh:mm:ss" from an hour on; the hours are those within a day, so whole
    // days are not shown (90000 seconds is "01:00:00"). The sign is not shown.
    static std::string GetTimeFromInt(int seconds);
};

}  // namespace Gravik
