#pragma once
#include <cstddef>
#include <iosfwd>
#include <iterator>
#include <string>

#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

namespace engine {

// Axis-aligned box from its center and half-size.
struct Bounds {
    Vector3 center;
    Vector3 extents;

    constexpr Bounds() = default;
    // Note: takes the full size, not the extents.
    constexpr Bounds(const Vector3& center, const Vector3& size)
        : center(center), extents(size.x * 0.5f, size.y * 0.5f, size.z * 0.5f) {}

    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(const Vector3& min, const Vector3& max) {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Inclusive of the faces.
    bool Contains(const Vector3& point) const;
    // Inclusive: boxes touching on a face intersect.
    bool Intersects(const Bounds& other) const;
    // Grows to include the point or box.
    void Encapsulate(const Vector3& point);
    void Encapsulate(const Bounds& other);
    // Grows the size (not the extents) by amount on every axis.
    void Expand(float amount);
    void Expand(const Vector3& amount);
    // The point itself when inside, else the nearest point on the box.
    Vector3 ClosestPoint(const Vector3& point) const;
    // Squared distance from the point to the box; 0 inside.
    float SqrDistance(const Vector3& point) const;

    std::string ToString() const;
};

inline bool operator==(const Bounds& a, const Bounds& b) {
    return a.center == b.center && a.extents == b.extents;
}
inline bool operator!=(const Bounds& a, const Bounds& b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& out, const Bounds& b);

// Cells from position (inclusive) to position + size (exclusive). A negative size extends the box
// the other way: xMin..zMax always give the ordered corners.
struct BoundsInt {
    Vector3Int position;
    Vector3Int size;

    constexpr BoundsInt() = default;
    constexpr BoundsInt(const Vector3Int& position, const Vector3Int& size)
        : position(position), size(size) {}
    constexpr BoundsInt(int x, int y, int z, int sizeX, int sizeY, int sizeZ)
        : position(x, y, z), size(sizeX, sizeY, sizeZ) {}

    int xMin() const { return Mathf::Min(position.x, position.x + size.x); }
    int yMin() const { return Mathf::Min(position.y, position.y + size.y); }
    int zMin() const { return Mathf::Min(position.z, position.z + size.z); }
    int xMax() const { return Mathf::Max(position.x, position.x + size.x); }
    int yMax() const { return Mathf::Max(position.y, position.y + size.y); }
    int zMax() const { return Mathf::Max(position.z, position.z + size.z); }
    Vector3Int min() const { return {xMin(), yMin(), zMin()}; }
    Vector3Int max() const { return {xMax(), yMax(), zMax()}; }
    Vector3 center() const {
        return {position.x + size.x * 0.5f, position.y + size.y * 0.5f, position.z + size.z * 0.5f};
    }
    void SetMinMax(const Vector3Int& min, const Vector3Int& max) {
        position = min;
        size = max - min;
    }

    // Min faces inside, max faces outside.
    bool Contains(const Vector3Int& cell) const {
        return cell.x >= xMin() && cell.y >= yMin() && cell.z >= zMin() && cell.x < xMax() &&
               cell.y < yMax() && cell.z < zMax();
    }

    // Every cell inside, x fastest, then y, then z. Empty when any size component is 0: a flat
    // 2D area needs size.z == 1.
    class PositionRange {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = Vector3Int;
            using difference_type = std::ptrdiff_t;
            using pointer = const Vector3Int*;
            using reference = const Vector3Int&;

            iterator() = default;
            iterator(Vector3Int current, Vector3Int min, Vector3Int max)
                : current_(current), min_(min), max_(max) {}
            const Vector3Int& operator*() const { return current_; }
            const Vector3Int* operator->() const { return &current_; }
            iterator& operator++() {
                if (++current_.x < max_.x) return *this;
                current_.x = min_.x;
                if (++current_.y < max_.y) return *this;
                current_.y = min_.y;
                ++current_.z;
                return *this;
            }
            iterator operator++(int) {
                iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const iterator& other) const { return current_ == other.current_; }
            bool operator!=(const iterator& other) const { return !(*this == other); }

        private:
            Vector3Int current_, min_, max_;
        };

        PositionRange(Vector3Int min, Vector3Int max) : min_(min), max_(max) {}
        bool empty() const { return min_.x >= max_.x || min_.y >= max_.y || min_.z >= max_.z; }
        iterator begin() const { return empty() ? end() : iterator(min_, min_, max_); }
        iterator end() const { return iterator({min_.x, min_.y, empty() ? min_.z : max_.z}, min_, max_); }

    private:
        Vector3Int min_, max_;
    };

    PositionRange allPositionsWithin() const { return PositionRange(min(), max()); }

    std::string ToString() const;
};

inline bool operator==(const BoundsInt& a, const BoundsInt& b) {
    return a.position == b.position && a.size == b.size;
}
inline bool operator!=(const BoundsInt& a, const BoundsInt& b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& out, const BoundsInt& b);

}  // namespace engine
