#pragma once
#include <span>

#include "engine/base/Vector2.h"
#include "engine/base/Vector3.h"
#include "engine/base/VectorInt.h"

namespace Gravik {

struct Vector2IntX {
    static engine::Vector2Int WithX(engine::Vector2Int vec2, int x) { return {x, vec2.y}; }
    static engine::Vector2Int WithY(engine::Vector2Int vec2, int y) { return {vec2.x, y}; }
    static engine::Vector2 ToVector2(engine::Vector2Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    static engine::Vector3 ToVector3(engine::Vector2Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), 0.0f};
    }
    // The nearest by distance, the first of equally near ones; zero for an empty span.
    static engine::Vector2Int SelectClosest(engine::Vector2Int v, std::span<const engine::Vector2Int> others);
};

struct Vector3IntX {
    static engine::Vector3Int WithX(engine::Vector3Int vec3, int x) { return {x, vec3.y, vec3.z}; }
    static engine::Vector3Int WithY(engine::Vector3Int vec3, int y) { return {vec3.x, y, vec3.z}; }
    static engine::Vector3Int WithZ(engine::Vector3Int vec3, int z) { return {vec3.x, vec3.y, z}; }
    static engine::Vector2 ToVector2(engine::Vector3Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y)};
    }
    static engine::Vector3 ToVector3(engine::Vector3Int v) {
        return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
    }
    // The nearest by distance in three dimensions, the first of equals; zero for an empty span.
    static engine::Vector3Int SelectClosest(engine::Vector3Int v, std::span<const engine::Vector3Int> others);
};

}  // namespace Gravik
