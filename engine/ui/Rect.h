#pragma once
#include "engine/math/Vector2.h"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates and a size. On the screen
// the origin is the bottom-left corner and y goes up (see Screen).
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    static constexpr Rect MinMax(Vector2 min, Vector2 max) {
        return {min.x, min.y, max.x - min.x, max.y - min.y};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    constexpr Vector2 Min() const { return {x, y}; }
    constexpr Vector2 Max() const { return {x + width, y + height}; }
    constexpr Vector2 Size() const { return {width, height}; }
    constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
    // The point at `normalized` across the rectangle: (0, 0) is Min(), (1, 1) is Max().
    constexpr Vector2 PointAt(Vector2 normalized) const {
        return {x + width * normalized.x, y + height * normalized.y};
    }

    // Edges included, so that neighbouring rectangles leave no gap between them.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    // The part shared with `o`; empty (zero size, at the nearer corner) when they do not meet.
    constexpr Rect Intersection(const Rect& o) const {
        float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        float x1 = XMax() < o.XMax() ? XMax() : o.XMax(), y1 = YMax() < o.YMax() ? YMax() : o.YMax();
        return {x0, y0, x1 > x0 ? x1 - x0 : 0, y1 > y0 ? y1 - y0 : 0};
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine
