/*
 * Integer vectors in two and three dimensions, with exact arithmetic and comparison, plus the
 * hashes that let them serve as keys in unordered containers. They turn into float vectors
 * implicitly, while the way back goes through FloorToInt, CeilToInt or RoundToInt, so the caller
 * picks the rounding. A two-component vector widens to three with z 0, and narrowing has to be
 * asked for. Lengths are summed in int and only then turned into float, which limits how large the
 * components may be.
 */
#pragma once
#include <cmath>
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>

#include "engine/base/Assert.h"
#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"

namespace engine {

// Grid cells and pixel sizes: integer vectors with exact equality.
struct Vector2Int {
    int x = 0;
    int y = 0;

    constexpr Vector2Int() = default;
    constexpr Vector2Int(int x, int y) : x(x), y(y) {}
    // Float holds whole numbers exactly up to 16777216; larger components may be rounded.
    constexpr operator Vector2() const { return {static_cast<float>(x), static_cast<float>(y)}; }

    static constexpr Vector2Int zero() { return {0, 0}; }
    static constexpr Vector2Int one() { return {1, 1}; }
    static constexpr Vector2Int up() { return {0, 1}; }
    static constexpr Vector2Int down() { return {0, -1}; }
    static constexpr Vector2Int left() { return {-1, 0}; }
    static constexpr Vector2Int right() { return {1, 0}; }

    // Returns a reference, so v[1] = 4 writes y. Valid indices are 0 and 1.
    int& operator[](int i) {
        GRAVIK_ASSERT(i >= 0 && i < 2, "BASE: Vector2Int index out of range");
        return i == 0 ? x : y;
    }
    int operator[](int i) const {
        GRAVIK_ASSERT(i >= 0 && i < 2, "BASE: Vector2Int index out of range");
        return i == 0 ? x : y;
    }

    // The sum must fit an int: 46340 squared still does, 46341 squared does not.
    int sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // Clamps each component into [min, max] in place.
    void Clamp(Vector2Int min, Vector2Int max) {
        // Each axis is limited on its own: (7, -2) within (0, 0) and (5, 5) becomes (5, 0).
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
    }

    std::string ToString() const;

    // Straight-line distance, not a count of grid steps: (0, 0) to (3, 4) is 5. The differences
    // are squared as ints, so the range of sqrMagnitude holds here too.
    static float Distance(Vector2Int a, Vector2Int b) { return Vector2Int(a.x - b.x, a.y - b.y).magnitude(); }
    static Vector2Int Min(Vector2Int a, Vector2Int b) { return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y)}; }
    static Vector2Int Max(Vector2Int a, Vector2Int b) { return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y)}; }
    static Vector2Int Scale(Vector2Int a, Vector2Int b) { return {a.x * b.x, a.y * b.y}; }
    // Rounds down on both sides of zero, so -0.5 lands in cell -1 and 0.5 in cell 0. A plain cast
    // would put both in cell 0.
    static Vector2Int FloorToInt(Vector2 v) { return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y)}; }
    static Vector2Int CeilToInt(Vector2 v) { return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y)}; }
    static Vector2Int RoundToInt(Vector2 v) { return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y)}; }
};

inline Vector2Int operator+(Vector2Int a, Vector2Int b) {
    return {a.x + b.x, a.y + b.y};
}
inline Vector2Int operator-(Vector2Int a, Vector2Int b) {
    return {a.x - b.x, a.y - b.y};
}
inline Vector2Int operator-(Vector2Int v) {
    return {-v.x, -v.y};
}
inline Vector2Int operator*(Vector2Int v, int d) {
    return {v.x * d, v.y * d};
}
inline Vector2Int operator*(int d, Vector2Int v) {
    return {v.x * d, v.y * d};
}
// Integer division, truncating towards zero.
inline Vector2Int operator/(Vector2Int v, int d) {
    // So -3 / 2 is -1, where FloorToInt of -1.5 gives -2. d must not be 0.
    return {v.x / d, v.y / d};
}
inline Vector2Int& operator+=(Vector2Int& a, Vector2Int b) {
    return a = a + b;
}
inline Vector2Int& operator-=(Vector2Int& a, Vector2Int b) {
    return a = a - b;
}
inline Vector2Int& operator*=(Vector2Int& a, int d) {
    return a = a * d;
}
// Exact, as the hash below needs: vectors that compare equal must hash alike.
inline bool operator==(Vector2Int a, Vector2Int b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(Vector2Int a, Vector2Int b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& out, Vector2Int v);

// The three-axis counterpart of Vector2Int, following the same rules for rounding, range and
// equality.
struct Vector3Int {
    int x = 0;
    int y = 0;
    int z = 0;

    constexpr Vector3Int() = default;
    constexpr Vector3Int(int x, int y, int z) : x(x), y(y), z(z) {}
    constexpr Vector3Int(int x, int y) : x(x), y(y), z(0) {}
    // Tile cells are addressed in both forms; z is 0 on the way up, dropped only explicitly.
    constexpr Vector3Int(Vector2Int v) : x(v.x), y(v.y), z(0) {}
    // Explicit because z is lost: (2, 3, 7) and (2, 3, 0) both become (2, 3).
    constexpr explicit operator Vector2Int() const { return {x, y}; }
    constexpr operator Vector3() const {
        return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)};
    }

    static constexpr Vector3Int zero() { return {0, 0, 0}; }
    static constexpr Vector3Int one() { return {1, 1, 1}; }
    static constexpr Vector3Int up() { return {0, 1, 0}; }
    static constexpr Vector3Int down() { return {0, -1, 0}; }
    static constexpr Vector3Int left() { return {-1, 0, 0}; }
    static constexpr Vector3Int right() { return {1, 0, 0}; }
    static constexpr Vector3Int forward() { return {0, 0, 1}; }
    static constexpr Vector3Int back() { return {0, 0, -1}; }

    int& operator[](int i) {
        GRAVIK_ASSERT(i >= 0 && i < 3, "BASE: Vector3Int index out of range");
        return i == 0 ? x : (i == 1 ? y : z);
    }
    int operator[](int i) const {
        GRAVIK_ASSERT(i >= 0 && i < 3, "BASE: Vector3Int index out of range");
        return i == 0 ? x : (i == 1 ? y : z);
    }

    // Three squares share one int here, so equal components may reach only 26754 before the sum
    // overflows.
    int sqrMagnitude() const { return x * x + y * y + z * z; }
    float magnitude() const { return std::sqrt(static_cast<float>(sqrMagnitude())); }
    // Clamps each component into [min, max] in place.
    void Clamp(const Vector3Int& min, const Vector3Int& max) {
        // Expects min to be no greater than max on each axis.
        x = Mathf::Clamp(x, min.x, max.x);
        y = Mathf::Clamp(y, min.y, max.y);
        z = Mathf::Clamp(z, min.z, max.z);
    }

    std::string ToString() const;

    // The subtraction happens in int, so far-apart cells must stay within the range of
    // sqrMagnitude.
    static float Distance(const Vector3Int& a, const Vector3Int& b) {
        return Vector3Int(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
    }
    static Vector3Int Min(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3Int Max(const Vector3Int& a, const Vector3Int& b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Multiplies axis by axis; the result is a vector, not a dot product.
    static Vector3Int Scale(const Vector3Int& a, const Vector3Int& b) {
        return {a.x * b.x, a.y * b.y, a.z * b.z};
    }
    // Rounds each axis down, so (-0.2, 1.9, 0) gives (-1, 1, 0).
    static Vector3Int FloorToInt(const Vector3& v) {
        return {Mathf::FloorToInt(v.x), Mathf::FloorToInt(v.y), Mathf::FloorToInt(v.z)};
    }
    static Vector3Int CeilToInt(const Vector3& v) {
        return {Mathf::CeilToInt(v.x), Mathf::CeilToInt(v.y), Mathf::CeilToInt(v.z)};
    }
    // Which way an exact half goes is decided by Mathf::RoundToInt.
    static Vector3Int RoundToInt(const Vector3& v) {
        return {Mathf::RoundToInt(v.x), Mathf::RoundToInt(v.y), Mathf::RoundToInt(v.z)};
    }
};

inline Vector3Int operator+(const Vector3Int& a, const Vector3Int& b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3Int operator-(const Vector3Int& a, const Vector3Int& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3Int operator-(const Vector3Int& v) {
    return {-v.x, -v.y, -v.z};
}
inline Vector3Int operator*(const Vector3Int& v, int d) {
    return {v.x * d, v.y * d, v.z * d};
}
inline Vector3Int operator*(int d, const Vector3Int& v) {
    return {v.x * d, v.y * d, v.z * d};
}
// Integer division, truncating towards zero.
inline Vector3Int operator/(const Vector3Int& v, int d) {
    // Each component drops its fraction: (-7, 7, 1) / 2 is (-3, 3, 0). d must not be 0.
    return {v.x / d, v.y / d, v.z / d};
}
inline Vector3Int& operator+=(Vector3Int& a, const Vector3Int& b) {
    return a = a + b;
}
inline Vector3Int& operator-=(Vector3Int& a, const Vector3Int& b) {
    return a = a - b;
}
inline Vector3Int& operator*=(Vector3Int& a, int d) {
    return a = a * d;
}
inline bool operator==(const Vector3Int& a, const Vector3Int& b) {
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
inline bool operator!=(const Vector3Int& a, const Vector3Int& b) {
    return !(a == b);
}
std::ostream& operator<<(std::ostream& out, const Vector3Int& v);

}  // namespace engine

// Specialised outside namespace engine, because a std template can be specialised only from a
// namespace that encloses std. Code that uses the type as an unordered key has to see this first.
template <>
struct std::hash<engine::Vector2Int> {
    size_t operator()(engine::Vector2Int v) const noexcept {
        size_t h = std::hash<int>{}(v.x);
        // Shifted copies of h make the order of the components count, so swapped pairs such as (1,
        // 2) and (2, 1) do not cancel out as they would under a plain XOR. The added constant lets
        // a component whose hash is 0 still change the result.
        return h ^ (std::hash<int>{}(v.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2));
    }
};

template <>
struct std::hash<engine::Vector3Int> {
    size_t operator()(const engine::Vector3Int& v) const noexcept {
        size_t h = std::hash<int>{}(v.x);
        h ^= std::hash<int>{}(v.y) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        // Mixes z into a state that already depends on x and y, so the two steps cannot be swapped
        // without changing the hash.
        h ^= std::hash<int>{}(v.z) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
        return h;
    }
};
