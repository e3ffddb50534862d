#pragma once
#include "engine/app/CommandLine.h"

namespace engine {

// Boots the engine, loads the first scene and runs the frame loop until the game quits, the window
// closes or the requested number of frames has run. Returns the process exit code.
int Run(const RunOptions& options);

}  // namespace engine
