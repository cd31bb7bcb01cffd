/*
 * Gives spheres and boxes their bounds, distance and ray tests, and keeps colliders in a uniform
 * grid so that queries look mainly at nearby ones. Colliders register on waking; moves and
 * activity changes only mark their entries dirty, and flush, which the queries run first, relinks
 * those into cells, or into big_ when they span too many. Queries gather candidates from both,
 * using a stamp per query to test an entry once even if it lies in several cells.
 */
#include "host/physics/collider.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace host {

// ---- shapes

void Collider::awake() { PhysicsWorld::of(world()).add(*this); }
void Collider::onDestroy() {
    if (auto* p = world().findService<PhysicsWorld>()) p->remove(*this);
}

Vec3 SphereCollider::worldCenter() const { return object().transformPoint(center); }
// The largest axis scale wins, so the shape stays a sphere under uneven scaling: radius 0.5 with
// scale (1, -3, 2) gives 1.5.
float SphereCollider::worldRadius() const {
    Vec3 s = object().lossyScale();
    return radius * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}
Bounds SphereCollider::bounds() const {
    Vec3 c = worldCenter();
    float r = worldRadius();
    return {c - Vec3{r, r, r}, c + Vec3{r, r, r}};
}
float SphereCollider::distanceTo(Vec3 p) const { return std::max(0.0f, distance(p, worldCenter()) - worldRadius()); }
// Solves the ray and sphere quadratic, which in this short form needs d to be of unit length. A
// start outside (c > 0) heading away (b > 0) misses at once; a start inside gives a negative root,
// clamped to 0. From 5 units away, straight at a sphere of radius 1, b is -5, c is 24, disc is 1
// and t is 4.
std::optional<float> SphereCollider::rayHit(Vec3 o, Vec3 d) const {
    Vec3 m = o - worldCenter();
    float r = worldRadius();
    float b = dot(m, d), c = dot(m, m) - r * r;
    if (c > 0 && b > 0) return std::nullopt;
    float disc = b * b - c;
    if (disc < 0) return std::nullopt;
    float t = -b - std::sqrt(disc);
    return std::max(t, 0.0f);
}

namespace {
// A box in world space: centre, rotation, and half sizes along its own axes.
struct Obb {
    Vec3 c;
    Quat q;
    Vec3 h;
};
Obb obbOf(const BoxCollider& b) {
    Vec3 s = b.object().lossyScale();
    // A mirrored object has a negative scale; without the absolute values taken below, a negative
    // half size would make distanceTo treat every point as outside.
    Vec3 h = scale(b.size, s) * 0.5f;
    return {b.object().transformPoint(b.center), b.object().rotation(),
            {std::fabs(h.x), std::fabs(h.y), std::fabs(h.z)}};
}
}  // namespace

Bounds BoxCollider::bounds() const {
    Obb o = obbOf(*this);
    // Each half axis is turned into world space, and the sums of absolute components give the
    // upright box around it. A cube of side 2 turned 45 degrees about y reaches 0.707 + 0.707 =
    // 1.414 along x.
    Vec3 ax = o.q * Vec3{o.h.x, 0, 0}, ay = o.q * Vec3{0, o.h.y, 0}, az = o.q * Vec3{0, 0, o.h.z};
    Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x), std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {o.c - e, o.c + e};
}
float BoxCollider::distanceTo(Vec3 p) const {
    Obb o = obbOf(*this);
    Vec3 l = inverse(o.q) * (p - o.c);
    // How far the point lies beyond the faces on each axis, 0 when between them. With half sizes
    // of 1, local point (4, 5, 0) gives (3, 4, 0) and so distance 5; a point inside gives 0.
    Vec3 d{std::max(std::fabs(l.x) - o.h.x, 0.0f), std::max(std::fabs(l.y) - o.h.y, 0.0f),
           std::max(std::fabs(l.z) - o.h.z, 0.0f)};
    return magnitude(d);
}
std::optional<float> BoxCollider::rayHit(Vec3 origin, Vec3 dir) const {
    Obb o = obbOf(*this);
    Quat inv = inverse(o.q);
    Vec3 lo = inv * (origin - o.c), ld = inv * dir;
    // The ray is clipped against three pairs of faces in the box's frame; rotation keeps lengths,
    // so t also holds in world space. Starting tmin at 0 makes a start inside return 0 and a box
    // behind the ray miss.
    float tmin = 0, tmax = 1e30f;
    float oa[3]{lo.x, lo.y, lo.z}, da[3]{ld.x, ld.y, ld.z}, ha[3]{o.h.x, o.h.y, o.h.z};
    for (int i = 0; i < 3; ++i) {
        // Nearly parallel to these faces: rather than divide by almost zero, only ask whether the
        // ray already runs between them.
        if (std::fabs(da[i]) < 1e-12f) {
            if (oa[i] < -ha[i] || oa[i] > ha[i]) return std::nullopt;
            continue;
        }
        float t1 = (-ha[i] - oa[i]) / da[i], t2 = (ha[i] - oa[i]) / da[i];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return std::nullopt;
    }
    return tmin;
}

// ---- the grid

namespace {
// Cells beyond this many from the origin are never used: a collider reaching past it (or with
// a NaN or infinite coordinate) is kept with the big ones, and queries are clipped to it, so
// the cell numbers always fit an int.
constexpr float kCellLimit = 1 << 29;
bool withinGrid(float cell) { return cell >= -kCellLimit && cell <= kCellLimit; }
// std::clamp would let NaN through, and casting that to int is undefined, hence the separate case.
int cellClamped(float cell) { return std::isnan(cell) ? 0 : static_cast<int>(std::clamp(cell, -kCellLimit, kCellLimit)); }
}  // namespace

PhysicsWorld::PhysicsWorld(World& w) : world_(w) { w.addSystem(this); }
PhysicsWorld::~PhysicsWorld() { world_.removeSystem(this); }

// Shifts each cell number by 2^20 and keeps 21 bits, so -1 becomes 1048575 and 0 becomes 1048576.
// Cells 2097152 apart on an axis share a key; that only adds candidates, which the queries' own
// box or shape tests turn away.
std::uint64_t PhysicsWorld::key(int x, int y, int z) {
    auto u = [](int v) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(v + (1 << 20)) & 0x1FFFFF); };
    return u(x) | (u(y) << 21) | (u(z) << 42);
}

bool PhysicsWorld::eligible(const Collider& c) const {
    const Object& o = c.object();
    return c.alive() && c.enabled() && o.activeInHierarchy() && !o.isTemplate() && !o.dead();
}

// Takes a freed slot before growing entries_. The index kept in the collider makes a second add do
// nothing. The grid itself is untouched until flush reads the dirty list.
void PhysicsWorld::add(Collider& c) {
    if (c.entry_ >= 0) return;
    std::uint32_t e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        e = static_cast<std::uint32_t>(entries_.size());
        entries_.emplace_back();
    }
    entries_[e] = Entry{};
    entries_[e].collider = &c;
    entries_[e].serial = c.object().serial();
    entries_[e].object = &c.object();
    entries_[e].used = true;
    c.entry_ = static_cast<std::int32_t>(e);
    dirty_.push_back(e);
}

void PhysicsWorld::remove(Collider& c) {
    if (c.entry_ < 0) return;
    auto e = static_cast<std::uint32_t>(c.entry_);
    // Must come before the entry is reset, since unlink needs the cell range stored in it.
    unlink(e);
    entries_[e] = Entry{};
    c.entry_ = -1;
    free_.push_back(e);
}

// Remembers the answer per type id (-1 not asked yet, 0 no, 1 yes), so the dynamic_cast runs once
// per type rather than on each move.
bool PhysicsWorld::isCollider(const Component& c) {
    const std::uint32_t t = c.typeId();
    if (t >= colliderType_.size()) colliderType_.resize(t + 1, -1);
    if (colliderType_[t] < 0) colliderType_[t] = dynamic_cast<const Collider*>(&c) ? 1 : 0;
    return colliderType_[t] == 1;
}

void PhysicsWorld::markDirty(Object& o) {
    for (Component* comp : o.components()) {
        if (!comp->alive() || !isCollider(*comp)) continue;
        auto* c = static_cast<Collider*>(comp);
        if (c->entry_ < 0) continue;
        Entry& en = entries_[static_cast<std::uint32_t>(c->entry_)];
        if (!en.dirty) {
            en.dirty = true;
            dirty_.push_back(static_cast<std::uint32_t>(c->entry_));
        }
    }
}

void PhysicsWorld::onMoved(Object& o) {
    if (!o.components().empty()) markDirty(o);
}
void PhysicsWorld::onActiveChanged(Object& o) {
    if (!o.components().empty()) markDirty(o);
}
bool PhysicsWorld::followsCopiesOf(const Object& original) {
    for (Component* comp : original.components())
        if (comp->alive() && isCollider(*comp)) return true;
    return false;
}
void PhysicsWorld::onDestroyed(Object& o) {
    // Unlike markDirty, this does not ask whether the component is alive, so a dead one still
    // leaves the grid.
    for (Component* comp : o.components())
        if (auto* c = dynamic_cast<Collider*>(comp)) remove(*c);
}

void PhysicsWorld::unlink(std::uint32_t e) {
    Entry& en = entries_[e];
    if (!en.inGrid) return;
    if (en.big) {
        big_.erase(std::remove(big_.begin(), big_.end(), e), big_.end());
    } else {
        // Walks the range saved by link, not the current bounds, because the collider may have
        // moved since.
        for (int x = en.c0[0]; x <= en.c1[0]; ++x)
            for (int y = en.c0[1]; y <= en.c1[1]; ++y)
                for (int z = en.c0[2]; z <= en.c1[2]; ++z) {
                    const std::uint64_t k = key(x, y, z);
                    CellMap::Items* v = cells_.find(k);
                    if (!v) continue;
                    auto p = std::find(v->begin(), v->end(), e);
                    if (p != v->end()) {
                        *p = v->back();
                        v->pop_back();
                    }
                    // Dropping empty cells keeps cells_.size() a count of occupied ones, which
                    // forCandidates relies on to choose its path.
                    if (v->empty()) cells_.erase(k);
                }
    }
    en.inGrid = false;
}

void PhysicsWorld::link(std::uint32_t e) {
    Entry& en = entries_[e];
    en.box = en.collider->bounds();
    if (auto* s = dynamic_cast<const SphereCollider*>(en.collider)) {
        en.sphere = true;
        en.sphereCenter = s->worldCenter();
        en.sphereRadius = s->worldRadius();
    }
    float mn[3]{en.box.min.x, en.box.min.y, en.box.min.z}, mx[3]{en.box.max.x, en.box.max.y, en.box.max.z};
    long cells = 1;
    bool inside = true;
    for (int i = 0; i < 3; ++i) {
        const float lo = std::floor(mn[i] / cell_), hi = std::floor(mx[i] / cell_);
        inside = inside && withinGrid(lo) && withinGrid(hi);  // false for NaN too
        en.c0[i] = inside ? static_cast<int>(lo) : 0;
        en.c1[i] = inside ? static_cast<int>(hi) : 0;
        cells *= (en.c1[i] - en.c0[i] + 1);
    }
    // A span of 4 by 4 by 4 cells (64) still goes into the grid; 5 by 4 by 4 (80) goes to big_,
    // which saves linking work but is visited by every query.
    en.big = !inside || cells > 64;
    if (en.big) {
        big_.push_back(e);
    } else {
        for (int x = en.c0[0]; x <= en.c1[0]; ++x)
            for (int y = en.c0[1]; y <= en.c1[1]; ++y)
                for (int z = en.c0[2]; z <= en.c1[2]; ++z) cells_[key(x, y, z)].push_back(e);
        for (int i = 0; i < 3; ++i) {
            occLo_[i] = std::min(occLo_[i], en.c0[i]);
            occHi_[i] = std::max(occHi_[i], en.c1[i]);
        }
    }
    en.inGrid = true;
}

// A collider that is no longer eligible is unlinked but keeps its entry, so marking it dirty later
// can bring it back. An index can be listed twice when its slot was freed and taken again;
// clearing the flag first makes the second visit do nothing.
void PhysicsWorld::flush() {
    for (std::uint32_t e : dirty_) {
        Entry& en = entries_[e];
        if (!en.used || !en.dirty) continue;
        en.dirty = false;
        unlink(e);
        if (eligible(*en.collider)) link(e);
    }
    dirty_.clear();
}

// Calls f with each entry that may touch the box, until f returns true. Big entries come
// unfiltered and cells are coarse, so f must test the shape itself, and it must not link or unlink
// anything while the lists are being walked.
template <class F>
void PhysicsWorld::forCandidates(const Bounds& b, F&& f) {
    flush();
    nextStamp();
    for (std::uint32_t e : big_) {
        entries_[e].stamp = stampValue_;
        if (f(e)) return;
    }
    if (cells_.empty()) return;
    int c0[3], c1[3];
    float mn[3]{b.min.x, b.min.y, b.min.z}, mx[3]{b.max.x, b.max.y, b.max.z};
    double visits = 1;
    for (int i = 0; i < 3; ++i) {
        const float lo = std::floor(mn[i] / cell_), hi = std::floor(mx[i] / cell_);
        if (std::isnan(lo) || std::isnan(hi)) return;  // a query about no place meets no cell
        // Only the occupied region can hold anything.
        c0[i] = std::max(cellClamped(lo), occLo_[i]);
        c1[i] = std::min(cellClamped(hi), occHi_[i]);
        if (c0[i] > c1[i]) return;
        visits *= static_cast<double>(c1[i]) - c0[i] + 1;
    }
    // A query wider than the occupied cells walks those instead.
    if (visits > static_cast<double>(cells_.size())) {
        // forEach cannot be stopped from inside, so done makes the remaining calls return without
        // testing more entries.
        bool done = false;
        cells_.forEach([&](std::uint64_t, const CellMap::Items& v) {
            for (std::uint32_t e : v) {
                if (done) return;
                Entry& en = entries_[e];
                if (en.stamp == stampValue_) continue;
                en.stamp = stampValue_;
                // This path also meets cells far from the query, so the entry's own cell range is
                // compared with the query's.
                if (en.c0[0] > c1[0] || en.c1[0] < c0[0] || en.c0[1] > c1[1] || en.c1[1] < c0[1] ||
                    en.c0[2] > c1[2] || en.c1[2] < c0[2])
                    continue;
                done = f(e);
            }
        });
        return;
    }
    for (int x = c0[0]; x <= c1[0]; ++x)
        for (int y = c0[1]; y <= c1[1]; ++y)
            for (int z = c0[2]; z <= c1[2]; ++z) {
                const CellMap::Items* v = cells_.find(key(x, y, z));
                if (!v) continue;
                for (std::uint32_t e : *v) {
                    Entry& en = entries_[e];
                    if (en.stamp == stampValue_) continue;
                    en.stamp = stampValue_;
                    if (f(e)) return;
                }
            }
}

// When the counter wraps to 0, old stamps could equal new values and hide entries, so all are
// cleared and counting restarts at 1.
void PhysicsWorld::nextStamp() {
    if (++stampValue_ == 0) {
        for (Entry& en : entries_) en.stamp = 0;
        stampValue_ = 1;
    }
}

float PhysicsWorld::distanceTo(const Entry& en, Vec3 p) const {
    if (en.sphere) return std::max(0.0f, distance(p, en.sphereCenter) - en.sphereRadius);
    return en.collider->distanceTo(p);
}

bool PhysicsWorld::checkSphere(Vec3 center, float radius, std::uint32_t mask) {
    Bounds b{center - Vec3{radius, radius, radius}, center + Vec3{radius, radius, radius}};
    bool hit = false;
    // Cheapest test first: the cached bounds and shape, then the layer on the object.
    forCandidates(b, [&](std::uint32_t e) {
        const Entry& en = entries_[e];
        if (!en.box.intersects(b) || distanceTo(en, center) > radius) return false;
        // Only a matching layer ends the search; layer() has to lie in 0 to 31 for the shift to be
        // valid.
        hit = (mask & (1u << en.object->layer())) != 0;
        return hit;
    });
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlapSphere(Vec3 center, float radius, std::uint32_t mask) {
    Bounds b{center - Vec3{radius, radius, radius}, center + Vec3{radius, radius, radius}};
    std::vector<std::pair<std::uint64_t, Collider*>> found;
    forCandidates(b, [&](std::uint32_t e) {
        const Entry& en = entries_[e];
        if (!en.box.intersects(b) || distanceTo(en, center) > radius) return false;
        if (mask & (1u << en.object->layer())) found.emplace_back(en.serial, en.collider);
        return false;
    });
    std::sort(found.begin(), found.end(), [](auto& a, auto& b2) { return a.first < b2.first; });
    std::vector<Collider*> out;
    out.reserve(found.size());
    for (auto& f : found) out.push_back(f.second);
    return out;
}

namespace {

// Clips [t0, t1] of the ray (unit direction) to the box [lo, hi]; false when nothing is left,
// and when a coordinate is not a number (such a ray or box is nowhere).
bool clipToBox(Vec3 origin, Vec3 d, Vec3 lo, Vec3 hi, float& t0, float& t1) {
    const float o[3]{origin.x, origin.y, origin.z}, dv[3]{d.x, d.y, d.z};
    const float a[3]{lo.x, lo.y, lo.z}, b[3]{hi.x, hi.y, hi.z};
    for (int i = 0; i < 3; ++i) {
        if (std::fabs(dv[i]) < 1e-12f) {
            // Written as a negated range test so that NaN, which fails every comparison, is
            // rejected.
            if (!(o[i] >= a[i] && o[i] <= b[i])) return false;
            continue;
        }
        float ta = (a[i] - o[i]) / dv[i], tb = (b[i] - o[i]) / dv[i];
        if (std::isnan(ta) || std::isnan(tb)) return false;
        if (ta > tb) std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
    }
    return t0 <= t1;
}

}  // namespace

// Steps a ray of unit direction through the grid, giving f each cell and the distance at which the
// ray leaves it, until f returns true or the ray passes maxDistance or the region's edge. grow
// widens the region by whole cells.
template <class F>
void PhysicsWorld::walkCells(Vec3 origin, Vec3 d, float maxDistance, int grow, F&& f) {
    if (cells_.empty()) return;
    // The occupied region only grows; an emptied edge costs a few empty cells.
    int lo[3], hi[3];
    for (int i = 0; i < 3; ++i) {
        lo[i] = occLo_[i] - grow;
        hi[i] = occHi_[i] + grow;
    }
    float t0 = 0, t1 = maxDistance;
    const Vec3 regionLo{lo[0] * cell_, lo[1] * cell_, lo[2] * cell_};
    const Vec3 regionHi{(hi[0] + 1) * cell_, (hi[1] + 1) * cell_, (hi[2] + 1) * cell_};
    if (!clipToBox(origin, d, regionLo, regionHi, t0, t1)) return;
    const float o[3]{origin.x, origin.y, origin.z}, dv[3]{d.x, d.y, d.z};
    int c[3], step[3];
    float tNext[3], tDelta[3];
    for (int i = 0; i < 3; ++i) {
        const float p = o[i] + dv[i] * t0;
        // Rounding can put the entry point just past the region's edge, so the cell is clamped
        // back into it.
        c[i] = std::clamp(cellClamped(std::floor(p / cell_)), lo[i], hi[i]);
        if (dv[i] > 0) {
            step[i] = 1;
            // The distance at which the next face on this axis is crossed: with cell size 1, t0 0,
            // p 0.25 and dv 0.5 it is 1.5, and then every 2 units.
            tNext[i] = t0 + ((c[i] + 1) * cell_ - p) / dv[i];
            tDelta[i] = cell_ / dv[i];
        } else if (dv[i] < 0) {
            step[i] = -1;
            tNext[i] = t0 + (c[i] * cell_ - p) / dv[i];
            tDelta[i] = -cell_ / dv[i];
        } else {
            step[i] = 0;
            tNext[i] = 1e30f;
            tDelta[i] = 1e30f;
        }
    }
    while (true) {
        const int axis = tNext[0] < tNext[1] ? (tNext[0] < tNext[2] ? 0 : 2) : (tNext[1] < tNext[2] ? 1 : 2);
        const float tExit = tNext[axis];
        if (f(c, tExit)) return;
        if (tExit > t1) return;
        c[axis] += step[axis];
        if (c[axis] < lo[axis] || c[axis] > hi[axis]) return;
        tNext[axis] += tDelta[axis];
    }
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                std::uint32_t mask) {
    flush();
    Vec3 d = normalized(direction);
    if (!(sqrMagnitude(d) > 0)) return std::nullopt;  // none, or not a number
    float best = maxDistance;
    Collider* bestC = nullptr;
    auto test = [&](std::uint32_t e) {
        Collider* c = entries_[e].collider;
        if (!(mask & (1u << c->object().layer()))) return;
        auto t = c->rayHit(origin, d);
        // On equal distance the lower serial wins, so the object found does not depend on the
        // order of testing: hits at 2.0 with serials 7 and 4 give 4.
        if (t && *t <= best && (!bestC || *t < best || entries_[e].serial < bestC->object().serial())) {
            best = *t;
            bestC = c;
        }
    };
    for (std::uint32_t e : big_) test(e);
    // Cell by cell along the ray (3D DDA), stopping once the best hit lies before the cell
    // being entered.
    nextStamp();
    walkCells(origin, d, maxDistance, 0, [&](const int* c, float tExit) {
        if (const CellMap::Items* v = cells_.find(key(c[0], c[1], c[2])))
            for (std::uint32_t e : *v) {
                if (entries_[e].stamp == stampValue_) continue;
                entries_[e].stamp = stampValue_;
                test(e);
            }
        // A hit beyond this cell is not final: a collider spanning cells may be hit at 3 while the
        // ray leaves here at 2, and the next cell may hold one hit at 2.5.
        return bestC && best <= tExit;
    });
    if (!bestC) return std::nullopt;
    return RaycastHit{bestC, &bestC->object(), origin + d * best, best};
}

// Collects colliders whose bounding box, grown by radius on each side, the ray crosses. The test
// is rough: near box corners it can include something farther away than radius. Results come in
// order of discovery, not sorted.
std::vector<Collider*> PhysicsWorld::nearRay(Vec3 origin, Vec3 direction, float maxDistance, float radius,
                                             std::uint32_t mask) {
    flush();
    std::vector<Collider*> out;
    Vec3 d = normalized(direction);
    if (!(sqrMagnitude(d) > 0)) return out;
    if (!(radius >= 0)) radius = 0;
    const Vec3 grow{radius, radius, radius};
    auto test = [&](std::uint32_t e) {
        Entry& en = entries_[e];
        // The blocks of cells around successive steps overlap, so the stamp check sits in here,
        // and nextStamp has to run before the first call.
        if (en.stamp == stampValue_) return;
        en.stamp = stampValue_;
        float t0 = 0, t1 = maxDistance;
        if (!clipToBox(origin, d, en.box.min - grow, en.box.max + grow, t0, t1)) return;
        if (mask & (1u << en.object->layer())) out.push_back(en.collider);
    };
    nextStamp();
    for (std::uint32_t e : big_) test(e);
    // A collider within `radius` of the ray has a cell within this many cells of one the
    // ray passes through; past a few cells, every collider is tried instead.
    const float reach = std::ceil(radius / cell_);
    // At the limit of 3, each step already looks at 7 by 7 by 7 = 343 cells. An infinite radius
    // also ends here and never reaches the cast below.
    if (reach > 3) {
        cells_.forEach([&](std::uint64_t, const CellMap::Items& v) {
            for (std::uint32_t e : v) test(e);
        });
        return out;
    }
    const int k = static_cast<int>(reach);
    // Passing k widens the walked region, so a ray that runs outside the occupied cells but within
    // reach of them still finds their colliders.
    walkCells(origin, d, maxDistance, k, [&](const int* c, float) {
        for (int x = c[0] - k; x <= c[0] + k; ++x)
            for (int y = c[1] - k; y <= c[1] + k; ++y)
                for (int z = c[2] - k; z <= c[2] + k; ++z)
                    if (const CellMap::Items* v = cells_.find(key(x, y, z)))
                        for (std::uint32_t e : *v) test(e);
        return false;
    });
    return out;
}

}  // namespace host
