// What every benchmark that plays the game's content sets up first.
#pragma once
#include <cstdlib>

#include "engine/assets/Content.h"
#include "engine/base/Log.h"

namespace {

// One frame of play at 60 frames a second.
constexpr float kFrame = 1.0f / 60.0f;

// The content folder (GRAVIK_CONTENT_DIR, else "content" below the working folder) installed, and
// the log silenced so that its lines do not count in the figures.
inline void UseContent() {
    if (const char* dir = std::getenv("GRAVIK_CONTENT_DIR"))
        engine::Content::SetRoot(dir);
    else
        engine::Content::SetRoot("content");
    engine::Content::Install();
    engine::Log::SetHandler([](const engine::LogEntry&) {});
}

}  // namespace
