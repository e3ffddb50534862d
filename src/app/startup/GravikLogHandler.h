#pragma once
#include <string>

#include "engine/base/Log.h"

namespace engine {
class Object;
}

namespace Gravik {

// Appends to every error the object that logged it, the active scene and the build's version, so a
// player's log alone locates the fault. Other lines pass through unchanged.
class GravikLogHandler {
public:
    // Makes a GravikLogHandler the log's handler. Installing it again replaces the earlier one in
    // place of wrapping it, so the context lines are never added twice.
    static void Initialize();

    explicit GravikLogHandler(engine::LogHandler defaultHandler)
        : defaultLogHandler(std::move(defaultHandler)) {}

    void operator()(const engine::LogEntry& entry) const { LogFormat(entry); }
    // Errors get the context lines; everything else, exceptions included, goes on as it came.
    void LogFormat(const engine::LogEntry& entry) const;

    // "\nAdditional info:\n - Path: <path>\n - Scene: <scene>\n - Version: <version>"; empty while
    // no scene can be asked for, or when asked again from inside its own work.
    static std::string GetAdditionalInformation(const engine::Object* context);

private:
    void Forward(const engine::LogEntry& entry) const;

    // Where every line ends: the handler the log had before the first GravikLogHandler.
    engine::LogHandler defaultLogHandler;
};

}  // namespace Gravik
