/*
 * Rotation and blending maths on vectors and unit quaternions, plus the packing of float colours
 * into bytes. angleAxis builds the rotations that slerp and eulerDegrees use, and the two products
 * chain them or turn a vector. The functions keep no state.
 */
#include "host/core/math.h"

namespace host {

Vec3 slerp(Vec3 a, Vec3 b, float t) {
    float la = magnitude(a), lb = magnitude(b);
    float len = la + (lb - la) * t;
    // A near-zero vector has no direction to turn, and dividing by its length would blow up.
    if (la < 1e-5f || lb < 1e-5f) return lerp(a, b, t);
    Vec3 ua = a / la, ub = b / lb;
    float c = std::clamp(dot(ua, ub), -1.0f, 1.0f);
    float theta = std::acos(c);
    if (theta < 1e-5f) return normalized(lerp(ua, ub, t)) * len;
    Vec3 axis = cross(ua, ub);
    if (sqrMagnitude(axis) < 1e-12f) {
        // Opposite: any perpendicular axis gives a valid plane.
        axis = cross(ua, Vec3{1, 0, 0});
        // ua lies along x, so the first cross product vanished; y cannot be parallel too.
        if (sqrMagnitude(axis) < 1e-6f) axis = cross(ua, Vec3{0, 1, 0});
    }
    // Divided directly: nearly opposite vectors give a short but well-defined axis, which the
    // 1e-5 floor of normalized() would turn into no rotation at all.
    axis = axis / magnitude(axis);
    Quat q = angleAxis(theta * t * 57.29578f, axis);
    return (q * ua) * len;
}

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
            a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

// Equals q * v * inverse(q) for unit q, without two full products. A quarter turn about y takes
// (0,0,1) to (1,0,0): t is (1.414,0,0), and the last two terms add (1,0,0) and (0,0,-1).
Vec3 operator*(Quat q, Vec3 v) {
    Vec3 u{q.x, q.y, q.z};
    Vec3 t = cross(u, v) * 2.0f;
    return v + t * q.w + cross(u, t);
}

Quat angleAxis(float degrees, Vec3 axis) {
    axis = normalized(axis);
    float h = degrees * 0.5f * 0.017453292f;
    float s = std::sin(h);
    return {axis.x * s, axis.y * s, axis.z * s, std::cos(h)};
}

Quat eulerDegrees(Vec3 e) {
    // The rightmost factor acts first: z, then x, then y.
    return angleAxis(e.y, {0, 1, 0}) * angleAxis(e.x, {1, 0, 0}) * angleAxis(e.z, {0, 0, 1});
}

// The conjugate, which is the inverse only at unit length.
Quat inverse(Quat q) { return {-q.x, -q.y, -q.z, q.w}; }

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (sqrMagnitude(f) == 0) return Quat::identity();
    Vec3 r = cross(up, f);
    // Forward runs along up, so x replaces up.
    if (sqrMagnitude(r) < 1e-10f) r = cross(Vec3{1, 0, 0}, f);
    r = normalized(r);
    Vec3 u = cross(f, r);
    // Rotation matrix columns r, u, f to quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // Each branch keeps the divisor s away from zero. A half turn about y has trace -1, which
    // would give s = 0 here; the m11 branch gets s = 4 and y = 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q;
}

Color32 toColor32(Color c) {
    // Clamped after rounding, so 1.2 gives 306, then 255 instead of wrapping.
    auto ch = [](float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); };
    return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace host
