#include "core/values/DateTimeX.h"

#include <cstdint>

#include "engine/base/Format.h"

using namespace std::chrono;

std::string DateTimeX::Stamp(microseconds sinceEpoch) {
    auto day = floor<days>(sinceEpoch);
    year_month_day date{sys_days(day)};
    hh_mm_ss<microseconds> time(sinceEpoch - day);
    int64_t tenThousandths = time.subseconds().count() / 100;
    return engine::Format("{0:04}{1:02}{2:02}{3:02}{4:02}{5:02}{6:04}", static_cast<int>(date.year()),
                          static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                          time.hours().count(), time.minutes().count(), time.seconds().count(),
                          tenThousandths);
}
