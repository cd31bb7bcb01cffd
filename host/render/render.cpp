/*
 * Converts between world space and screen pixels, picks the main camera, tests a pixel against a
 * sprite and builds two shared unit meshes. The conversions read the size in screen() at each
 * call, so they follow a resize. spriteHitDistance builds on screenPointToRay, so picking uses the
 * same projection as the other conversions.
 */
#include "host/render/render.h"

#include <cmath>

namespace host {

Screen& screen() {
    static Screen s;
    return s;
}

// Returns the first match in pool order, or null when there is none; templates and dead objects
// are passed over.
Camera* Camera::main(World& w) {
    Camera* found = nullptr;
    if (auto* p = w.findPool<Camera>())
        p->forEach([&](Camera& c) {
            if (!found && c.mainCamera && c.alive() && !c.object().isTemplate() && !c.object().dead()) found = &c;
        });
    return found;
}

Vec3 Camera::worldToScreenPoint(Vec3 p) const {
    const Object& o = object();
    Vec3 l = inverse(o.rotation()) * (p - o.position());
    float w = static_cast<float>(screen().width), h = static_cast<float>(screen().height);
    if (orthographic) {
        // Half the view's height and width in world units: size 5 on 1280x720 gives 5 and about
        // 8.89, so a local y of 5 lands on pixel row 720.
        float hs = orthographicSize, ws = hs * w / h;
        return {(l.x / ws * 0.5f + 0.5f) * w, (l.y / hs * 0.5f + 0.5f) * h, l.z};
    }
    float f = 1.0f / std::tan(fieldOfView * 0.5f * 0.017453292f);
    // A point in the camera's own plane has no projection, and dividing by its depth would blow
    // up. Points behind the camera do get x and y, mirrored, so callers must check the sign of z.
    if (std::fabs(l.z) < 1e-6f) return {0, 0, l.z};
    float aspect = w / h;
    float nx = l.x * f / aspect / l.z, ny = l.y * f / l.z;
    return {(nx * 0.5f + 0.5f) * w, (ny * 0.5f + 0.5f) * h, l.z};
}

Ray Camera::screenPointToRay(Vec2 px) const {
    const Object& o = object();
    float w = static_cast<float>(screen().width), h = static_cast<float>(screen().height);
    float nx = px.x / w * 2 - 1, ny = px.y / h * 2 - 1;
    if (orthographic) {
        float hs = orthographicSize, ws = hs * w / h;
        // Here the ray starts on the near plane, while the perspective ray below starts at the
        // camera itself; distances along the two are measured from different places.
        Vec3 origin = o.position() + o.rotation() * Vec3{nx * ws, ny * hs, nearClip};
        return {origin, o.forward()};
    }
    float t = std::tan(fieldOfView * 0.5f * 0.017453292f);
    // At depth 1 the view's half height is t, so the centre pixel (640, 360) of 1280x720 gives {0,
    // 0, 1}, straight ahead.
    Vec3 dir{nx * t * (w / h), ny * t, 1};
    return {o.position(), normalized(o.rotation() * dir)};
}

std::optional<float> spriteHitDistance(const Camera& cam, const SpriteRenderer& sprite, Vec2 pixel) {
    if (!sprite.visible) return std::nullopt;
    const Object& o = sprite.object();
    const Object& co = cam.object();
    // The plane the quad lies in: the camera's right and up through the sprite's centre, or
    // its own object's x and y.
    const Quat q = sprite.facesCamera ? co.rotation() : o.rotation();
    const Vec3 right = q * Vec3{1, 0, 0}, up = q * Vec3{0, 1, 0}, normal = q * Vec3{0, 0, 1};
    const Ray ray = cam.screenPointToRay(pixel);
    const Vec3 c = o.position();
    const float facing = dot(ray.direction, normal);
    // The plane is seen edge-on: the division below would have no usable result.
    if (std::fabs(facing) < 1e-9f) return std::nullopt;
    const float t = dot(c - ray.origin, normal) / facing;
    // Written as a negation so that NaN is rejected along with hits behind the ray's start.
    if (!(t >= 0)) return std::nullopt;
    const Vec3 at = ray.origin + ray.direction * t;
    const float lx = dot(at - c, right), ly = dot(at - c, up);
    // The half sizes, and the smallest the renderer draws at the sprite's depth.
    const Vec3 sc = o.lossyScale();
    const float h = static_cast<float>(std::max(screen().height, 1));
    // World units covered by one pixel at the sprite's depth. Orthographic size 5 on 720 rows
    // gives 10 / 720, about 0.0139, so the smallest half size is about 0.0104. The depth floor
    // keeps this positive for a centre at or behind the camera.
    const float perUnit = cam.orthographic ? 2 * cam.orthographicSize / h
                                           : 2 * std::tan(cam.fieldOfView * 0.5f * 0.017453292f) / h *
                                                 std::max(dot(c - co.position(), co.forward()), 1e-4f);
    const float hx = std::max(std::fabs(sprite.size * sc.x) * 0.5f, kMinSpriteHalfPixels * perUnit);
    const float hy = std::max(std::fabs(sprite.size * sc.y) * 0.5f, kMinSpriteHalfPixels * perUnit);
    // Each axis is divided by its own half size, so an unevenly scaled disc is tested as an
    // ellipse.
    const bool inside = sprite.round ? (lx / hx) * (lx / hx) + (ly / hy) * (ly / hy) <= 1
                                     : std::fabs(lx) <= hx && std::fabs(ly) <= hy;
    if (!inside) return std::nullopt;
    return t;
}

std::shared_ptr<Mesh> Mesh::box() {
    // Built once and handed to every caller: changing the mesh through one pointer changes it for
    // all.
    static auto m = [] {
        auto b = std::make_shared<Mesh>();
        const Vec3 n[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
        for (auto f : n) {
            // u must not be parallel to the face normal, or the cross product below would be zero;
            // the y faces therefore take x instead.
            Vec3 u = std::fabs(f.y) > 0.5f ? Vec3{1, 0, 0} : Vec3{0, 1, 0};
            Vec3 v = cross(f, u);
            auto base = static_cast<std::uint32_t>(b->vertices.size());
            Vec3 c = f * 0.5f;
            b->vertices.push_back(c - u * 0.5f - v * 0.5f);
            b->vertices.push_back(c + u * 0.5f - v * 0.5f);
            b->vertices.push_back(c + u * 0.5f + v * 0.5f);
            b->vertices.push_back(c - u * 0.5f + v * 0.5f);
            for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) b->triangles.push_back(base + i);
        }
        return b;
    }();
    return m;
}

std::shared_ptr<Mesh> Mesh::ball() {
    static auto m = [] {
        auto b = std::make_shared<Mesh>();
        const int rings = 12, segs = 24;
        for (int r = 0; r <= rings; ++r) {
            float phi = 3.14159265f * r / rings;
            // The last column repeats the first one's positions, giving 25 vertices per ring, so
            // the quads at the seam need no wrap-around.
            for (int s = 0; s <= segs; ++s) {
                float th = 2 * 3.14159265f * s / segs;
                b->vertices.push_back({0.5f * std::sin(phi) * std::cos(th), 0.5f * std::cos(phi),
                                       0.5f * std::sin(phi) * std::sin(th)});
            }
        }
        for (int r = 0; r < rings; ++r)
            for (int s = 0; s < segs; ++s) {
                // a is a vertex and c the one below it in the next ring: ring 1, segment 2 gives
                // 27 and 52.
                auto a = static_cast<std::uint32_t>(r * (segs + 1) + s), c = a + segs + 1;
                for (std::uint32_t i : {a, c, a + 1, a + 1, c, c + 1}) b->triangles.push_back(i);
            }
        return b;
    }();
    return m;
}

}  // namespace host
