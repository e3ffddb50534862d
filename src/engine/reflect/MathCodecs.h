/*
 * Converts math values to and from fixed-length number lists, with one macro producing the codec,
 * the plain-copy mark and the state writer of each type. Encoding and decoding pass through a
 * std::array of components, and each component goes through the codec of its element type, which
 * decides what a single number may be. State writing uses the same array expression but sends the
 * elements straight to the StateWriter, without building a JSON tree.
 */
#pragma once
// Math values in files: vectors, quaternions and colours as arrays of their components
// ([x, y, z], [x, y, z, w], [r, g, b, a]), rects as [x, y, width, height], bounds as
// [centre..., extents...] (BoundsInt: [position..., size...]).
#include <array>

#include "engine/base/Math.h"
#include "engine/reflect/Codec.h"
#include "engine/reflect/FieldCopy.h"
#include "engine/reflect/StateWriter.h"

namespace engine {
namespace detail {

// The target is untouched on failure: components land in a local array, and the codec assigns its
// value only after all N have decoded.
template <typename Elem, size_t N>
std::array<Elem, N> DecodeComponents(const nlohmann::json& j, const char* what) {
    // The length must match exactly, so three numbers for a Vector2 are refused rather than cut,
    // with a message ending in " of 3". The array test is needed besides the size, since an object
    // with N entries has the same size().
    if (!j.is_array() || j.size() != N)
        throw DecodeError(std::string("expected ") + what + " as a list of " + std::to_string(N) +
                          " numbers, found " + JsonTypeName(j) +
                          (j.is_array() ? " of " + std::to_string(j.size()) : ""));
    std::array<Elem, N> out{};
    for (size_t i = 0; i < N; ++i) {
        try {
            Codec<Elem>::Decode(j[i], out[i]);
        } catch (const DecodeError& e) {
            // Adds the component's index to the path: a bad y in a field named position ends up as
            // "position[1]", as Within puts no point before a bracket.
            throw e.Within("[" + std::to_string(i) + "]");
        }
    }
    return out;
}

// Component order is the array's order, so it is settled by the ToArray expression of each type
// below.
template <typename Elem, size_t N>
nlohmann::json EncodeComponents(const std::array<Elem, N>& values) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& v : values) out.push_back(Codec<Elem>::Encode(v));
    return out;
}

}  // namespace detail

// ToArray is an expression over v and FromArray one over a, the names used inside the macro; the
// two must list the components in the same order or a value changes when written and read back.
// The arguments are wrapped in parentheses because the preprocessor would split them at the commas
// within braces and angle brackets. With kPlainCopy true, CopyField assigns these types and skips
// the codec, and so it does for vectors, optionals and map values of them. The specializations
// have to be seen before the first use of these templates with the type.
#define GRAVIK_ARRAY_CODEC(Type, Elem, N, What, ToArray, FromArray)                                        \
    template <>                                                                                            \
    struct Codec<Type> {                                                                                   \
        static nlohmann::json Encode(const Type& v) { return detail::EncodeComponents<Elem, N>(ToArray); } \
        static void Decode(const nlohmann::json& j, Type& v) {                                             \
            auto a = detail::DecodeComponents<Elem, N>(j, What);                                           \
            v = FromArray;                                                                                 \
        }                                                                                                  \
    };                                                                                                     \
    template <>                                                                                            \
    inline constexpr bool kPlainCopy<Type> = true;                                                         \
    template <>                                                                                            \
    struct StateOf<Type> {                                                                                 \
        static void Write(StateWriter& w, const Type& v) {                                                 \
            w.BeginList();                                                                                 \
            for (const Elem& e : ToArray) StateOf<Elem>::Write(w, e);                                      \
            w.EndList();                                                                                   \
        }                                                                                                  \
    };

// Bounds is written as centre and extents but rebuilt with doubled extents as the second argument:
// [0, 0, 0, 1, 2, 3] passes (2, 4, 6). BoundsInt writes its size and passes it back undoubled.
// Color holds floats and Color32 uint8_t, with no scaling between them, so a list written for one
// is not converted when read as the other.
GRAVIK_ARRAY_CODEC(Vector2, float, 2, "a 2D vector", (std::array<float, 2>{v.x, v.y}), (Vector2(a[0], a[1])))
GRAVIK_ARRAY_CODEC(Vector3, float, 3, "a 3D vector", (std::array<float, 3>{v.x, v.y, v.z}),
                   (Vector3(a[0], a[1], a[2])))
GRAVIK_ARRAY_CODEC(Vector4, float, 4, "a 4D vector", (std::array<float, 4>{v.x, v.y, v.z, v.w}),
                   (Vector4(a[0], a[1], a[2], a[3])))
GRAVIK_ARRAY_CODEC(Vector2Int, int, 2, "an integer 2D vector", (std::array<int, 2>{v.x, v.y}),
                   (Vector2Int(a[0], a[1])))
GRAVIK_ARRAY_CODEC(Vector3Int, int, 3, "an integer 3D vector", (std::array<int, 3>{v.x, v.y, v.z}),
                   (Vector3Int(a[0], a[1], a[2])))
GRAVIK_ARRAY_CODEC(Quaternion, float, 4, "a quaternion", (std::array<float, 4>{v.x, v.y, v.z, v.w}),
                   (Quaternion(a[0], a[1], a[2], a[3])))
GRAVIK_ARRAY_CODEC(Color, float, 4, "a colour", (std::array<float, 4>{v.r, v.g, v.b, v.a}),
                   (Color(a[0], a[1], a[2], a[3])))
GRAVIK_ARRAY_CODEC(Color32, uint8_t, 4, "a colour", (std::array<uint8_t, 4>{v.r, v.g, v.b, v.a}),
                   (Color32(a[0], a[1], a[2], a[3])))
GRAVIK_ARRAY_CODEC(Rect, float, 4, "a rect", (std::array<float, 4>{v.x, v.y, v.width, v.height}),
                   (Rect(a[0], a[1], a[2], a[3])))
GRAVIK_ARRAY_CODEC(RectInt, int, 4, "an integer rect", (std::array<int, 4>{v.x, v.y, v.width, v.height}),
                   (RectInt(a[0], a[1], a[2], a[3])))
GRAVIK_ARRAY_CODEC(Bounds, float, 6, "bounds",
                   (std::array<float, 6>{v.center.x, v.center.y, v.center.z, v.extents.x, v.extents.y,
                                         v.extents.z}),
                   (Bounds(Vector3(a[0], a[1], a[2]), Vector3(a[3] * 2, a[4] * 2, a[5] * 2))))
GRAVIK_ARRAY_CODEC(BoundsInt, int, 6, "integer bounds",
                   (std::array<int, 6>{v.position.x, v.position.y, v.position.z, v.size.x, v.size.y,
                                       v.size.z}),
                   (BoundsInt(Vector3Int(a[0], a[1], a[2]), Vector3Int(a[3], a[4], a[5]))))

#undef GRAVIK_ARRAY_CODEC

}  // namespace engine
