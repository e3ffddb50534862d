#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/path/GridGraph.h"

namespace engine {

// The text format of grid graphs (docs/path-graph-format.md).
class GraphFile {
public:
    // Fills `out` from the text; on a malformed file returns false with `error` naming the line
    // and what was wrong there, and leaves `out` untouched.
    static bool Read(std::string_view text, std::vector<std::unique_ptr<GridGraph>>& out, std::string& error);
    static std::string Write(const std::vector<std::unique_ptr<GridGraph>>& graphs);
};

}  // namespace engine
