#pragma once
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Format.h"

namespace engine {

class Object;

GRAVIK_ENUM(LogType, int, (Info, 0), (Warning, 1), (Error, 2), (Exception, 3));

const char* LogTypeName(LogType type);

// One log line as it reaches the handler. The context is the object the line is about, valid for
// the duration of the call only.
struct LogEntry {
    LogType type;
    std::string message;
    const Object* context = nullptr;
};

using LogHandler = std::function<void(const LogEntry&)>;

class Log {
public:
    static void Info(std::string_view message, const Object* context = nullptr);
    static void Warning(std::string_view message, const Object* context = nullptr);
    static void Error(std::string_view message, const Object* context = nullptr);
    static void Exception(const std::exception& error, const Object* context = nullptr);
    static void Write(LogType type, std::string_view message, const Object* context = nullptr);

    // Replaces the handler and returns the previous one; an empty handler restores the default,
    // which writes to standard error.
    static LogHandler SetHandler(LogHandler handler);
    static void WriteDefault(const LogEntry& entry);
};

// Collects every line logged during its lifetime instead of printing it (tests, tools).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    // Lines of the given type, or of every type when none is given.
    std::vector<std::string> Messages() const;
    std::vector<std::string> Messages(LogType type) const;
    // True when some line of the type contains the text.
    bool Contains(LogType type, std::string_view text) const;
    size_t Count(LogType type) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    LogHandler previous_;
};

}  // namespace engine
