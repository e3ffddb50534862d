#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// What two state dumps (StateHash::Dump) disagree on, first differences first.
struct StateDiff {
    std::string error;  // a text that is not a dump; empty otherwise
    // One line each, naming the object by its place and the field by its path:
    // "object 'Level1.1Scene/Crate[4]': components[1] (Destructible).fields.Health: 3 != 2".
    std::vector<std::string> differences;
    bool truncated = false;  // more differences than were listed

    bool Same() const { return error.empty() && differences.empty(); }
};

// `limit` lines at most; the lines and the error call the sides by the names given.
StateDiff DiffStateDumps(std::string_view a, std::string_view b, std::string_view nameA = "A",
                         std::string_view nameB = "B", size_t limit = 10);

}  // namespace engine
