/*
 * Defines a float and an integer rectangle that share one layout and one set of rules: a minimum
 * corner plus a size, with the maximum edges computed on demand. Containment and overlap are both
 * written in terms of those edges, treating each rectangle as half-open. Sizes are not checked or
 * normalized, so a negative width or height is stored as given and such a rectangle contains no
 * point.
 */
#pragma once
#include <iosfwd>
#include <string>

#include "engine/base/Vector2.h"
#include "engine/base/VectorInt.h"

namespace engine {

// Axis-aligned rectangle from its minimum corner (x, y) and its size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float width, float height) : x(x), y(y), width(width), height(height) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect zero() { return {}; }
    // Corners are converted to a size: (1, 2, 4, 6) becomes width 3 and height 4. Since xMax()
    // adds the size back, rounding can make it differ slightly from the xmax passed in.
    static constexpr Rect MinMaxRect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    float xMin() const { return x; }
    float yMin() const { return y; }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    Vector2 position() const { return {x, y}; }
    Vector2 size() const { return {width, height}; }
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2 min() const { return {xMin(), yMin()}; }
    Vector2 max() const { return {xMax(), yMax()}; }

    // Min edges inside, max edges outside, so tiled rects never both claim a point.
    bool Contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // Strict: rects that only touch along an edge do not overlap.
    bool Overlaps(const Rect& other) const {
        // Tests that the intervals cross on both axes. Rects spanning x 0 to 2 and 2 to 4 fail
        // because 2 > 2 is false.
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    std::string ToString() const;
};

// Exact comparison, unlike the tolerant == of Vector2, so values that went through different
// arithmetic may compare unequal.
inline bool operator==(const Rect& a, const Rect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const Rect& a, const Rect& b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& out, const Rect& r);

// Integer rectangle: cells x .. x + width - 1 and y .. y + height - 1.
struct RectInt {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr RectInt() = default;
    constexpr RectInt(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    constexpr RectInt(Vector2Int position, Vector2Int size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr RectInt MinMaxRect(int xmin, int ymin, int xmax, int ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    int xMin() const { return x; }
    int yMin() const { return y; }
    int xMax() const { return x + width; }
    int yMax() const { return y + height; }
    Vector2Int position() const { return {x, y}; }
    Vector2Int size() const { return {width, height}; }
    // Returned in floats because the middle of an odd size falls inside a cell: x = 0 and width =
    // 3 give 1.5.
    Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    Vector2Int min() const { return {xMin(), yMin()}; }
    // One past the last cell on each axis, so this corner is itself outside the rectangle; loops
    // over cells should stop before it.
    Vector2Int max() const { return {xMax(), yMax()}; }

    bool Contains(Vector2Int point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // True when at least one cell is shared, provided both sizes are positive.
    bool Overlaps(const RectInt& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    std::string ToString() const;
};

inline bool operator==(const RectInt& a, const RectInt& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
inline bool operator!=(const RectInt& a, const RectInt& b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& out, const RectInt& r);

}  // namespace engine
