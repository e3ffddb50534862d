#pragma once

namespace Gravik {

// A circle in the plane; a value that does not change once built.
class Circle {
public:
    constexpr Circle(float x, float y, float radius) : x_(x), y_(y), radius_(radius) {}

    constexpr float X() const { return x_; }
    constexpr float Y() const { return y_; }
    constexpr float Radius() const { return radius_; }

    // Touching circles intersect.
    constexpr bool Intersects(const Circle& c) const {
        float dx = c.x_ - x_;
        float dy = c.y_ - y_;
        float reach = radius_ + c.radius_;
        return dx * dx + dy * dy <= reach * reach;
    }

private:
    float x_;
    float y_;
    float radius_;
};

}  // namespace Gravik
