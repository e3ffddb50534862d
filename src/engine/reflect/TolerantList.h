#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace engine {

// A list of a content file whose entries read one by one: an entry at fault is reported with its
// path (by the field walk in progress) and left out, and the others stay. Outside a walk a fault
// fails the whole list, as any list's does.
template <typename T>
struct TolerantList : std::vector<T> {
    using std::vector<T>::vector;

    // Where each entry stood in the file, for the reader's own checks (an entry left out leaves a
    // gap): "actions[{0}]" with PositionOf(i).
    std::vector<size_t> positions;
    size_t PositionOf(size_t i) const { return i < positions.size() ? positions[i] : i; }
};

// The same for a map of a content file by text keys ("variables": {"gold": 8, ...}): an entry at
// fault is reported and left out, the others stay.
template <typename V>
struct TolerantMap : std::map<std::string, V, std::less<>> {};

}  // namespace engine
