#pragma once
// Sphere and box colliders and the physics queries of the world, answered from a uniform grid.
#include <climits>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/core/world.h"
#include "host/physics/cell_map.h"

namespace host {

class PhysicsWorld;

class Collider : public Component {
public:
    // Axis-aligned bounds in world space.
    virtual Bounds bounds() const = 0;
    // Closest distance from p to the shape (0 inside).
    virtual float distanceTo(Vec3 p) const = 0;
    // Ray hit distance along a unit direction, if any.
    virtual std::optional<float> rayHit(Vec3 origin, Vec3 dir) const = 0;

    void awake() override;
    void onDestroy() override;

protected:
    Collider() = default;
    Collider(const Collider& o) : Component(o) {}

private:
    friend class PhysicsWorld;
    std::int32_t entry_ = -1;
};

class SphereCollider final : public Collider {
public:
    Vec3 center;
    float radius = 0.5f;

    Vec3 worldCenter() const;
    float worldRadius() const;
    Bounds bounds() const override;
    float distanceTo(Vec3 p) const override;
    std::optional<float> rayHit(Vec3 origin, Vec3 dir) const override;
    const MessageTable& messageTable() const override { return messageTableFor<SphereCollider>(); }
};

class BoxCollider final : public Collider {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};

    Bounds bounds() const override;
    float distanceTo(Vec3 p) const override;
    std::optional<float> rayHit(Vec3 origin, Vec3 dir) const override;
    const MessageTable& messageTable() const override { return messageTableFor<BoxCollider>(); }
};

struct RaycastHit {
    Collider* collider = nullptr;
    Object* object = nullptr;
    Vec3 point;
    float distance = 0;
};

// The world's physics: every enabled collider on an active, non-template object.
class PhysicsWorld final : public System {
public:
    explicit PhysicsWorld(World& w);
    ~PhysicsWorld() override;
    static PhysicsWorld& of(World& w) { return w.service<PhysicsWorld>(); }

    // Any collider within radius of center, on the layers of mask.
    bool checkSphere(Vec3 center, float radius, std::uint32_t mask = layers::ordinary);
    // All colliders within radius of center, in creation order.
    std::vector<Collider*> overlapSphere(Vec3 center, float radius, std::uint32_t mask = layers::ordinary);
    // The nearest hit along the ray within maxDistance.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = 1e30f,
                                      std::uint32_t mask = layers::ordinary);
    // Every collider whose bounds, grown by `radius` on each side, the ray meets within
    // maxDistance (so every one that comes within `radius` of it), in no particular order.
    std::vector<Collider*> nearRay(Vec3 origin, Vec3 direction, float maxDistance, float radius,
                                   std::uint32_t mask = layers::ordinary);

    void add(Collider& c);
    void remove(Collider& c);

    void onMoved(Object& o) override;
    void onActiveChanged(Object& o) override;
    void onDestroyed(Object& o) override;
    // Only copies with a collider have anything to mark.
    bool followsCopiesOf(const Object& original) override;

private:
    struct Entry {
        // Read for every candidate of a query, so kept together at the front: the bounds, a
        // sphere's world centre and radius (the sphere tests need not reach the collider for
        // the candidates they reject), the mark of the last query that saw it, its object.
        Bounds box;
        Vec3 sphereCenter;
        float sphereRadius = 0;
        std::uint32_t stamp = 0;
        bool sphere = false;
        const Object* object = nullptr;
        Collider* collider = nullptr;
        std::uint64_t serial = 0;
        int c0[3]{}, c1[3]{};
        bool inGrid = false, big = false, dirty = true, used = false;
    };
    // Starts a query's marks (clearing them all when the counter wraps).
    void nextStamp();
    void flush();
    void unlink(std::uint32_t e);
    void link(std::uint32_t e);
    bool eligible(const Collider& c) const;
    // Calls f(entry) once for each entry whose cells meet b; stops when f returns true.
    template <class F>
    void forCandidates(const Bounds& b, F&& f);
    // Calls f(cell, tExit) for the cells the ray (unit direction) passes through in order,
    // within maxDistance and the occupied region grown by `grow` cells; tExit is where it
    // leaves the cell. Stops when f returns true.
    template <class F>
    void walkCells(Vec3 origin, Vec3 d, float maxDistance, int grow, F&& f);
    // Distance from p to the entry's shape (0 inside).
    float distanceTo(const Entry& en, Vec3 p) const;
    static std::uint64_t key(int x, int y, int z);
    void markDirty(Object& o);
    // Whether components of this type are colliders, by type number (found once per type).
    bool isCollider(const Component& c);

    World& world_;
    float cell_ = 4.0f;
    std::vector<Entry> entries_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> dirty_;
    std::vector<std::uint32_t> big_;
    std::vector<std::int8_t> colliderType_;  // -1 not yet known
    CellMap cells_;
    // Bounds of every cell ever occupied, for clipping rays.
    int occLo_[3]{INT32_MAX, INT32_MAX, INT32_MAX}, occHi_[3]{INT32_MIN, INT32_MIN, INT32_MIN};
    std::uint32_t stampValue_ = 0;
};

}  // namespace host
