#pragma once
#include <cstdint>
#include <vector>

#include "engine/base/Enum.h"
#include "engine/base/Ray.h"
#include "engine/base/Vector2.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace Gravik {

// How a ray-cast point is given.
GRAVIK_ENUM(PointContext, int32_t, (WorldPoint, 0), (ScreenPoint, 1));

// What lies under a point: the main camera's ray through a world point or a screen point (pixels),
// or under the mouse, meets the 2D colliders in its path, each in the plane of its object's z.
// With the game's camera, which looks along the depth axis, a world point asks what lies at that
// spot of the plane. A layer list restricts the colliders; an empty list means every layer but
// IgnoreRaycast. Hits come nearest the camera first, with a zero normal.
//
// Without a main camera a world point is cast straight along the depth axis through every depth,
// and a screen point (or the mouse) hits nothing, with a log line.
class RaycastUtility2D {
public:
    // The mask a layer list stands for.
    static int32_t GetMask(const std::vector<int>& layers);

    // The main camera's ray through the point (a world point is taken at z 0). Without a main
    // camera: a log line, and the ray along +z from the point.
    static engine::Ray GetRay(engine::Vector2 point, PointContext pointType);

    static bool Raycast(engine::Vector2 point, PointContext pointType, const std::vector<int>& layers = {});
    static bool Raycast(engine::Vector2 point, PointContext pointType, engine::RaycastHit2D& hit,
                        const std::vector<int>& layers = {});
    static bool RaycastAll(engine::Vector2 point, PointContext pointType,
                           const std::vector<int>& layers = {});
    // Every collider met, nearest first; empty when none.
    static bool RaycastAll(engine::Vector2 point, PointContext pointType,
                           std::vector<engine::RaycastHit2D>& hits, const std::vector<int>& layers = {});

    static bool WorldPointRaycast(engine::Vector2 point, const std::vector<int>& layers = {});
    static bool WorldPointRaycast(engine::Vector2 point, engine::RaycastHit2D& hit,
                                  const std::vector<int>& layers = {});
    static bool WorldPointRaycastAll(engine::Vector2 point, const std::vector<int>& layers = {});
    static bool WorldPointRaycastAll(engine::Vector2 point, std::vector<engine::RaycastHit2D>& hits,
                                     const std::vector<int>& layers = {});

    static bool ScreenPointRaycast(engine::Vector2 point, const std::vector<int>& layers = {});
    static bool ScreenPointRaycast(engine::Vector2 point, engine::RaycastHit2D& hit,
                                   const std::vector<int>& layers = {});
    static bool ScreenPointRaycastAll(engine::Vector2 point, const std::vector<int>& layers = {});
    static bool ScreenPointRaycastAll(engine::Vector2 point, std::vector<engine::RaycastHit2D>& hits,
                                      const std::vector<int>& layers = {});

    static bool MouseRaycast(const std::vector<int>& layers = {});
    static bool MouseRaycast(engine::RaycastHit2D& hit, const std::vector<int>& layers = {});
    static bool MouseRaycastAll(const std::vector<int>& layers = {});
    static bool MouseRaycastAll(std::vector<engine::RaycastHit2D>& hits, const std::vector<int>& layers = {});

    // True when the first collider under the mouse has a T; `component` is that T, or nullptr.
    template <typename T>
    static bool MouseRaycast(T*& component, const std::vector<int>& layers = {}) {
        component = nullptr;
        engine::RaycastHit2D hit;
        if (!MouseRaycast(hit, layers)) return false;
        component = hit.collider->template GetComponent<T>();
        return component != nullptr;
    }
    template <typename T>
    static bool MouseRaycast(const std::vector<int>& layers = {}) {
        T* component = nullptr;
        return MouseRaycast<T>(component, layers);
    }

    // True when some collider under the mouse has a T; `components` are those Ts in hit order.
    template <typename T>
    static bool MouseRaycastAll(std::vector<T*>& components, const std::vector<int>& layers = {}) {
        components.clear();
        std::vector<engine::RaycastHit2D> hits;
        if (!MouseRaycastAll(hits, layers)) return false;
        for (const engine::RaycastHit2D& hit : hits)
            if (T* component = hit.collider->template GetComponent<T>()) components.push_back(component);
        return !components.empty();
    }
    template <typename T>
    static bool MouseRaycastAll(const std::vector<int>& layers = {}) {
        std::vector<T*> components;
        return MouseRaycastAll<T>(components, layers);
    }
};

}  // namespace Gravik
