/*
 * Sends log lines to one handler shared by the whole process, or to standard error when none is
 * set. The Info, Warning, Error and Exception calls go through Write, which picks the handler at
 * that moment. LogCapture installs itself as the handler for its lifetime and puts the earlier one
 * back, so captures that overlap must end in the reverse order of their creation.
 */
#include "engine/base/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {

LogHandler& CurrentHandler() {
    // Built on first use, so logging from another file's static initialiser still finds a
    // constructed handler.
    static LogHandler handler;
    return handler;
}

std::mutex& HandlerMutex() {
    static std::mutex mutex;
    return mutex;
}

}  // namespace

const char* LogTypeName(LogType type) {
    switch (type) {
        case LogType::Info:
            return "info";
        case LogType::Warning:
            return "warning";
        case LogType::Error:
            return "error";
        case LogType::Exception:
            return "exception";
    }
    return "?";
}

void Log::Info(std::string_view message, const Object* context) {
    Write(LogType::Info, message, context);
}
void Log::Warning(std::string_view message, const Object* context) {
    Write(LogType::Warning, message, context);
}
void Log::Error(std::string_view message, const Object* context) {
    Write(LogType::Error, message, context);
}
void Log::Exception(const std::exception& error, const Object* context) {
    Write(LogType::Exception, error.what(), context);
}

void Log::Write(LogType type, std::string_view message, const Object* context) {
    LogEntry entry{type, std::string(message), context};
    LogHandler handler;
    {
        // The handler is copied under the lock and called after it is released, because the mutex
        // is not recursive: a handler that logs or calls SetHandler would otherwise lock it twice.
        std::lock_guard lock(HandlerMutex());
        handler = CurrentHandler();
    }
    if (handler)
        handler(entry);
    else
        WriteDefault(entry);
}

LogHandler Log::SetHandler(LogHandler handler) {
    std::lock_guard lock(HandlerMutex());
    LogHandler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

void Log::WriteDefault(const LogEntry& entry) {
    std::fprintf(stderr, "[%s] %s\n", LogTypeName(entry.type), entry.message.c_str());
}

LogCapture::LogCapture() {
    // The lambda holds this object's address, so the capture must stay where it was built.
    previous_ = Log::SetHandler([this](const LogEntry& entry) { entries_.push_back(entry); });
}

LogCapture::~LogCapture() {
    Log::SetHandler(std::move(previous_));
}

std::vector<std::string> LogCapture::Messages() const {
    std::vector<std::string> out;
    for (const auto& e : entries_) out.push_back(e.message);
    return out;
}

std::vector<std::string> LogCapture::Messages(LogType type) const {
    std::vector<std::string> out;
    for (const auto& e : entries_)
        if (e.type == type) out.push_back(e.message);
    return out;
}

bool LogCapture::Contains(LogType type, std::string_view text) const {
    // An empty text matches any line of the type.
    for (const auto& e : entries_)
        if (e.type == type && e.message.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(LogType type) const {
    size_t n = 0;
    for (const auto& e : entries_)
        if (e.type == type) ++n;
    return n;
}

}  // namespace engine
