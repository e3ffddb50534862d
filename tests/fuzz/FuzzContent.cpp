/*
 * Gives a fuzz program a scratch content root in the system's temporary directory and a world to
 * load into. Write drops loaded resources and invalidates the build settings before the new text
 * reaches the disk, so later loads see the new file; Reset clears what one input left behind.
 */
#include "FuzzContent.h"

#include <unistd.h>
#include <fstream>

#include "engine/assets/BuildSettings.h"
#include "engine/assets/Content.h"
#include "engine/assets/Resources.h"
#include "engine/base/Log.h"

using namespace engine;

FuzzContent::FuzzContent() {
    // The process id keeps fuzz programs running side by side out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("gravik-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root_);
    Log::SetHandler([](const LogEntry&) {});
    Content::SetRoot(root_);
    Content::Install();
    world_ = std::make_unique<World>();
}

FuzzContent::~FuzzContent() {
    world_.reset();
    Content::Reset();
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void FuzzContent::Reset() {
    Resources::UnloadAll();
    world_.reset();
    world_ = std::make_unique<World>();
}

void FuzzContent::Write(const std::string& relative, std::string_view text) {
    Resources::UnloadAll();
    BuildSettings::Invalidate();
    const std::filesystem::path file = root_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));
}
