#pragma once
#include <string>
#include <string_view>

#include "engine/base/Enum.h"

namespace engine {

GRAVIK_ENUM(ProgressionStatus, int, (Start, 0), (Complete, 1), (Fail, 2));

// Play statistics, kept in the data folder as JSON lines: one object a line, appended a line at a
// time, earlier lines never rewritten. Every line carries the session it belongs to, its number
// within the session and the wall-clock time.
class Analytics {
public:
    static constexpr const char* FileName = "analytics.jsonl";

    // Starts a session and writes its first line. Later calls keep the session already started.
    static void Initialize();
    static bool IsInitialized();

    // A value under a colon-separated event id of one to five non-empty parts
    // ("PlayerDeath:1.2.0:Postion_x"). False, with a log line, for a bad id or value, before
    // Initialize, or when the line could not be written.
    static bool DesignEvent(std::string_view eventId, float value);
    // A step of progress under one to three names, outermost first ("3"; "World", "Level"). A
    // later name needs the ones before it. False as for DesignEvent.
    static bool ProgressionEvent(ProgressionStatus status, std::string_view progression1,
                                 std::string_view progression2 = {}, std::string_view progression3 = {});

    // Ends the session (tests; a new Initialize starts another).
    static void Reset();
};

}  // namespace engine
