/*
 * Formats both rectangle types as text, with the stream operators delegating to ToString; Rect
 * shows two decimals, so smaller differences between printed values are lost.
 */
#include "engine/base/Rect.h"

#include <fmt/format.h>

#include <ostream>

namespace engine {

std::string Rect::ToString() const {
    return fmt::format("(x:{:.2f}, y:{:.2f}, width:{:.2f}, height:{:.2f})", x, y, width, height);
}
std::string RectInt::ToString() const {
    return fmt::format("(x:{}, y:{}, width:{}, height:{})", x, y, width, height);
}
std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << r.ToString();
}
std::ostream& operator<<(std::ostream& out, const RectInt& r) {
    return out << r.ToString();
}

}  // namespace engine
