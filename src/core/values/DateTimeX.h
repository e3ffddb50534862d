#pragma once
#include <chrono>
#include <string>

namespace Gravik {

struct DateTimeX {
    // "yyyyMMddHHmmssffff": the calendar fields of the time point, then the first four digits of
    // the fraction of the second, cut (never rounded). System-clock time points give UTC fields;
    // local_time points give the fields as they stand. Points before year 0 or after 9999 give the
    // first or last stamp.
    template <typename Duration>
    static std::string ToTimestamp(std::chrono::sys_time<Duration> dateTime) {
        return Stamp(std::chrono::floor<std::chrono::microseconds>(dateTime.time_since_epoch()));
    }
    template <typename Duration>
    static std::string ToTimestamp(std::chrono::local_time<Duration> dateTime) {
        return Stamp(std::chrono::floor<std::chrono::microseconds>(dateTime.time_since_epoch()));
    }

private:
    // Microseconds reach far enough for any calendar year, and finer than the stamp shows.
    static std::string Stamp(std::chrono::microseconds sinceEpoch);
};

}  // namespace Gravik
