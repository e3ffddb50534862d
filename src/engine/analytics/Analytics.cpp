/*
 * Appends play events to one JSON-lines file, opening and closing it for each event. Initialize
 * gives the session an id and writes its opening line; until then the event methods drop what they
 * are given. Each event is checked first, then AppendLine stamps it with session, number and time.
 * The id and the counter live in one shared Session behind a mutex, which is not recursive, so
 * nothing may call AppendLine or IsInitialized while holding it.
 */
#include "engine/analytics/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>
#include <mutex>

#include "engine/base/Assert.h"
#include "engine/base/Format.h"
#include "engine/base/Guid.h"
#include "engine/base/Log.h"
#include "engine/io/PersistentData.h"

namespace engine {
namespace {

constexpr int kMaxDesignParts = 5;

struct Session {
    std::mutex mutex;
    std::string id;  // empty until Initialize
    long long sequence = 0;
};

// A function-local static is built on the first call, so the session can be used even while other
// statics are still being initialized.
Session& State() {
    static Session session;
    return session;
}

std::string UtcNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    // Seconds and milliseconds come from the same clock reading, so they can't straddle a second
    // boundary.
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    // Adding 1000 and cutting the first digit pads to three places: 7 becomes "1007", then "007".
    return Format("{0}.{1}Z", text, Format("{0}", 1000 + millis).substr(1));
}

// One whole line in one append, so a crash leaves earlier lines intact and at most this one short.
bool AppendLine(nlohmann::json event) {
    Session& s = State();
    // Held through the write, so lines reach the file in the order of their numbers, even from
    // several threads.
    std::lock_guard lock(s.mutex);
    event["session"] = s.id;
    // The number is used up before the file is opened, so a lost event shows as a gap: if 3 fails,
    // the next line is 4.
    event["seq"] = s.sequence++;
    event["time"] = UtcNow();
    // The dump escapes line breaks inside strings, so the newline added here is the only one.
    const std::string line = event.dump() + "\n";
    const auto path = PersistentData::PathOf(Analytics::FileName);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error(Format("ANALYTICS: cannot open '{0}': {1}; the event is lost", path.string(),
                          std::strerror(errno)));
        return false;
    }
    size_t written = 0;
    // A write may take only part of the line, so the rest is sent again from where it stopped; a
    // call interrupted by a signal is repeated.
    while (written < line.size()) {
        const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        written += static_cast<size_t>(n);
    }
    // Read before close, which may change errno.
    const int error = written == line.size() ? 0 : errno;
    ::close(fd);
    if (error != 0 || written != line.size()) {
        Log::Error(Format("ANALYTICS: writing to '{0}' failed: {1}", path.string(), std::strerror(error)));
        return false;
    }
    return true;
}

bool Started(const char* what) {
    return GRAVIK_ASSERT(Analytics::IsInitialized(),
                         Format("ANALYTICS: {0} before Initialize; the event is dropped", what));
}

}  // namespace

void Analytics::Initialize() {
    {
        Session& s = State();
        std::lock_guard lock(s.mutex);
        if (!s.id.empty()) return;
        s.id = Guid::NewGuid().ToString();
        s.sequence = 0;
    }
    // Written after the block above has released the mutex, since AppendLine locks it again.
    AppendLine({{"kind", "session"}, {"version", GRAVIK_VERSION}});
}

bool Analytics::IsInitialized() {
    Session& s = State();
    std::lock_guard lock(s.mutex);
    return !s.id.empty();
}

bool Analytics::DesignEvent(std::string_view eventId, float value) {
    if (!Started("a design event")) return false;
    int parts = 1;
    bool emptyPart = eventId.empty() || eventId.front() == ':' || eventId.back() == ':' ||
                     eventId.find("::") != std::string_view::npos;
    // One part more than there are colons: "A:B:C" has two colons and three parts. Empty parts
    // count too, which is why they are tested separately.
    for (char c : eventId) parts += c == ':';
    if (emptyPart || parts > kMaxDesignParts) {
        Log::Warning(Format("ANALYTICS: the design event id '{0}' needs 1 to {1} non-empty parts; dropped",
                            eventId, kMaxDesignParts));
        return false;
    }
    // JSON has no NaN or infinity; the library would write null in their place.
    if (!std::isfinite(value)) {
        Log::Warning(Format("ANALYTICS: the design event '{0}' has no finite value; dropped", eventId));
        return false;
    }
    return AppendLine({{"kind", "design"}, {"event", eventId}, {"value", value}});
}

bool Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                 std::string_view progression2, std::string_view progression3) {
    if (!Started("a progression event")) return false;
    if (progression1.empty() || (progression2.empty() && !progression3.empty())) {
        Log::Warning(
            Format("ANALYTICS: a progression needs its names in order ('{0}', '{1}', '{2}'); dropped",
                   progression1, progression2, progression3));
        return false;
    }
    // The braces make an array even for a single name, so "progression" has the same shape at
    // every depth.
    nlohmann::json names = {progression1};
    if (!progression2.empty()) names.push_back(progression2);
    if (!progression3.empty()) names.push_back(progression3);
    // Indexed by the enum's value, so the order must follow ProgressionStatus, and a new status
    // needs its word here.
    static const char* statuses[] = {"start", "complete", "fail"};
    return AppendLine(
        {{"kind", "progression"}, {"status", statuses[static_cast<int>(status)]}, {"progression", names}});
}

// Writes no closing line and leaves the file alone; events are dropped again until the next
// Initialize.
void Analytics::Reset() {
    Session& s = State();
    std::lock_guard lock(s.mutex);
    s.id.clear();
    s.sequence = 0;
}

}  // namespace engine
