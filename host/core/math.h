#pragma once
// Small value types shared by the whole engine: vectors, rotations, colours, rectangles.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3& operator+=(Vec3 b) { x += b.x; y += b.y; z += b.z; return *this; }
    Vec3& operator-=(Vec3 b) { x -= b.x; y -= b.y; z -= b.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator-(Vec3 a) { return {-a.x, -a.y, -a.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(float s, Vec3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator/(Vec3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    // Component-wise exact comparison; use approxEqual for the engine's vector equality.
    friend bool operator==(Vec3 a, Vec3 b) = default;

    static constexpr Vec3 zero() { return {0, 0, 0}; }
    static constexpr Vec3 one() { return {1, 1, 1}; }
};

inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float sqrMagnitude(Vec3 v) { return dot(v, v); }
inline float magnitude(Vec3 v) { return std::sqrt(dot(v, v)); }
inline Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

// Unit vector, or the zero vector when the length is 1e-5 or less.
inline Vec3 normalized(Vec3 v) {
    float m = magnitude(v);
    if (m > 1e-5f) return v / m;
    return Vec3::zero();
}
inline void normalize(Vec3& v) { v = normalized(v); }

// Unsigned angle in degrees, 0 to 180; 0 when the product of the lengths is below 1e-15.
inline float angle(Vec3 a, Vec3 b) {
    float denom = std::sqrt(sqrMagnitude(a) * sqrMagnitude(b));
    if (denom < 1e-15f) return 0.0f;
    float c = std::clamp(dot(a, b) / denom, -1.0f, 1.0f);
    return std::acos(c) * 57.29578f;
}

// Vector equality: the squared length of the difference is below 1e-10.
inline bool approxEqual(Vec3 a, Vec3 b) { return sqrMagnitude(a - b) < 1e-10f; }

inline float distance(Vec3 a, Vec3 b) { return magnitude(a - b); }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Turns a toward b by the fraction t of the angle between them and interpolates the length
// by t. Exactly opposite vectors turn in a plane through an axis perpendicular to a.
Vec3 slerp(Vec3 a, Vec3 b, float t);

struct Quat {
    float x = 0, y = 0, z = 0, w = 1;
    static constexpr Quat identity() { return {0, 0, 0, 1}; }
    friend bool operator==(Quat a, Quat b) = default;
};
Quat operator*(Quat a, Quat b);
Vec3 operator*(Quat q, Vec3 v);
Quat angleAxis(float degrees, Vec3 axis);
Quat eulerDegrees(Vec3 e);  // z, then x, then y, as a scene editor shows them
Quat inverse(Quat q);
// A rotation whose forward (+z) looks along `forward` with `up` as near to up as it goes.
Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});

// Floating colour, 0 to 1 per channel.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color a, Color b) = default;
};

// 8-bit colour, 0 to 255 per channel.
struct Color32 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    friend bool operator==(Color32 a, Color32 b) = default;
    constexpr Color toColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
};
inline Color toColor(Color32 c) { return c.toColor(); }
Color32 toColor32(Color c);

// Screen rectangle in pixels from the top-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    // Whether the two share pixels (rectangles that only touch do not).
    bool overlaps(Rect o) const { return x < o.x + o.width && o.x < x + width && y < o.y + o.height && o.y < y + height; }
    friend bool operator==(Rect a, Rect b) = default;
};

// Axis-aligned box.
struct Bounds {
    Vec3 min, max;
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    bool contains(Vec3 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y && p.z >= min.z && p.z <= max.z;
    }
    bool intersects(const Bounds& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
};

}  // namespace host
