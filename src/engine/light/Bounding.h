#pragma once
#include <algorithm>
#include <span>

#include "engine/base/Rect.h"

namespace engine::detail {

// The axis-aligned rectangle around points with x and y (at least one).
template <typename Point>
Rect BoundingRect(std::span<const Point> points) {
    float x0 = points[0].x, x1 = points[0].x, y0 = points[0].y, y1 = points[0].y;
    for (const Point& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMaxRect(x0, y0, x1, y1);
}

}  // namespace engine::detail
