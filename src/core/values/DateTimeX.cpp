#include "core/values/DateTimeX.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/Format.h"

using namespace std::chrono;

namespace Gravik {

std::string DateTimeX::Stamp(microseconds sinceEpoch) {
    // Four digits of year: time points outside years 0 to 9999 take the nearest end. Clamping
    // first also keeps the day arithmetic below from overflowing near the ends of the range.
    static const microseconds first = sys_days(year(0) / 1 / 1).time_since_epoch();
    static const microseconds last = sys_days(year(10000) / 1 / 1).time_since_epoch() - microseconds(1);
    sinceEpoch = std::clamp(sinceEpoch, first, last);
    auto day = floor<days>(sinceEpoch);
    year_month_day date{sys_days(day)};
    hh_mm_ss<microseconds> time(sinceEpoch - day);
    int64_t tenThousandths = time.subseconds().count() / 100;
    return engine::Format("{0:04}{1:02}{2:02}{3:02}{4:02}{5:02}{6:04}", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                          time.hours().count(), time.minutes().count(), time.seconds().count(),
                          tenThousandths);
}

}  // namespace Gravik
