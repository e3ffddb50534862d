/*
 * Prints integer vectors as plain component lists, such as (3, -1) or (3, -1, 2), with the stream
 * operators going through ToString so both forms match.
 */
#include "engine/base/VectorInt.h"

#include <fmt/format.h>

#include <ostream>

namespace engine {

std::string Vector2Int::ToString() const {
    return fmt::format("({}, {})", x, y);
}
std::string Vector3Int::ToString() const {
    return fmt::format("({}, {}, {})", x, y, z);
}
std::ostream& operator<<(std::ostream& out, Vector2Int v) {
    return out << v.ToString();
}
std::ostream& operator<<(std::ostream& out, const Vector3Int& v) {
    return out << v.ToString();
}

}  // namespace engine
