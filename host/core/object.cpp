/*
 * Implements a scene object's naming, activity, transform and hierarchy on top of its world, which
 * holds the names, the poses and the objects. Parent and children are slot numbers, looked up
 * through the world at each use. World position, rotation and scale are not stored but computed by
 * walking up the parents on each read. Changes travel the other way: a transform or activity
 * setter stores its value first, then a recursive pass down the children reports to the world's
 * hooks.
 */
#include "host/core/object.h"

#include "host/core/world.h"

namespace host {

const std::string& Object::name() const { return w()->nameText(name_); }

void Object::setName(std::string name) {
    if (name == this->name()) return;
    // The old number is kept because the index needs it to find the list the object leaves, and
    // name_ is overwritten before the index is told.
    const std::uint32_t old = name_;
    name_ = w()->internName(std::move(name));
    w()->nameChanged(*this, old);
}

const std::string& Object::tag() const { return World::tagName(tag_); }
// Compares text instead of interning, so asking about an unknown tag does not add it to the
// process's table.
bool Object::compareTag(std::string_view tag) const { return World::tagName(tag_) == tag; }

void Object::setTag(std::string_view tag) {
    std::uint16_t id = World::internTag(tag);
    if (id == tag_) return;
    std::uint16_t old = tag_;
    tag_ = id;
    w()->tagChanged(*this, old);
}

void Object::setActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Object* p = parent();
    refreshActive(p ? p->activeInHierarchy_ : true, p ? p->template_ : templateRoot_);
}

// Recomputes the inherited flags from the parent's and passes the results down. An object's own
// active_ is never touched here, so a child switched off by its parent comes back with it, unless
// it was itself set inactive. The hook runs after both flags are stored, and for a parent before
// its children.
void Object::refreshActive(bool parentActive, bool parentTemplate) {
    bool now = parentActive && active_;
    bool tmpl = parentTemplate || templateRoot_;
    bool changed = now != activeInHierarchy_ || tmpl != template_;
    activeInHierarchy_ = now;
    template_ = tmpl;
    if (changed) w()->activeHook(*this);
    for (auto idx : children_)
        if (Object* c = w()->objectAt(idx)) c->refreshActive(activeInHierarchy_, template_);
}

Object* Object::parent() const { return parent_ == UINT32_MAX ? nullptr : w()->objectAt(parent_); }

Vec3 Object::position() const {
    // The parent's transformPoint calls position again, so this recurses to the root; the work
    // grows faster than the depth, because each level also walks up for rotation and scale.
    Object* p = parent();
    Vec3 local = localPosition();
    return p ? p->transformPoint(local) : local;
}

Vec3 Object::transformPoint(Vec3 local) const {
    // The order is scale, rotate, then move: at position (1,0,0) with scale 2 and no rotation,
    // local (3,0,0) becomes (7,0,0).
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Object::inverseTransformPoint(Vec3 w) const {
    Vec3 d = inverse(rotation()) * (w - position());
    Vec3 s = lossyScale();
    // An axis with zero scale has no inverse; it yields 0 instead of an infinity or NaN that would
    // end up in stored poses.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Object::setPosition(Vec3 p) {
    Object* par = parent();
    LocalPose pose = localPose();
    pose.position = par ? par->inverseTransformPoint(p) : p;
    storePose(pose);
    notifyMoved();
}

Quat Object::rotation() const {
    Object* p = parent();
    Quat local = localRotation();
    return p ? p->rotation() * local : local;
}

void Object::setRotation(Quat q) {
    Object* p = parent();
    LocalPose pose = localPose();
    // World rotation is parent times local, so the parent's inverse must be applied on the left.
    pose.rotation = p ? inverse(p->rotation()) * q : q;
    storePose(pose);
    notifyMoved();
}

void Object::setLocalPosition(Vec3 p) {
    LocalPose pose = localPose();
    pose.position = p;
    storePose(pose);
    notifyMoved();
}
void Object::setLocalRotation(Quat q) {
    LocalPose pose = localPose();
    pose.rotation = q;
    storePose(pose);
    notifyMoved();
}
void Object::setLocalScale(Vec3 s) {
    LocalPose pose = localPose();
    pose.scale = s;
    storePose(pose);
    notifyMoved();
}

Vec3 Object::localPosition() const { return poseAt_ == kDefaultPose ? Vec3{} : w()->objects().pose(poseAt_).position; }
Quat Object::localRotation() const { return poseAt_ == kDefaultPose ? Quat{} : w()->objects().pose(poseAt_).rotation; }
Vec3 Object::localScale() const { return poseAt_ == kDefaultPose ? Vec3::one() : w()->objects().pose(poseAt_).scale; }
LocalPose Object::localPose() const { return poseAt_ == kDefaultPose ? LocalPose{} : w()->objects().pose(poseAt_); }

// The place can change with each store: a default pose gives its place up and a first non-default
// one obtains one, so poseAt_ must take the result.
void Object::storePose(LocalPose pose) { poseAt_ = w()->objects().storePose(poseAt_, pose); }

Vec3 Object::lossyScale() const {
    Object* p = parent();
    // Multiplies per axis and ignores rotation: a parent of (2,1,1) and a child of (3,1,1) give
    // (6,1,1), even if the child is turned.
    return p ? host::scale(p->lossyScale(), localScale()) : localScale();
}

// Descendants are reported too: their local poses stay the same, but their world values depend on
// this object.
void Object::notifyMoved() {
    w()->movedHook(*this);
    for (auto idx : children_)
        if (Object* c = w()->objectAt(idx)) c->notifyMoved();
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    Object* old = this->parent();
    if (old == parent) return;
    // World values are computed through parent_, so they must be read before the link changes.
    // Without worldPositionStays the local pose is left alone and the object may jump in the
    // world.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    if (old) old->children_.remove(id_.index);
    parent_ = parent ? parent->id_.index : UINT32_MAX;
    if (parent) parent->children_.push_back(id_.index);
    if (worldPositionStays) {
        if (parent) {
            Vec3 ps = parent->lossyScale();
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            storePose({parent->inverseTransformPoint(wp), inverse(parent->rotation()) * wr,
                       {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)}});
        } else {
            storePose({wp, wr, ws});
        }
    }
    // Passing false for a missing parent loses nothing, as refreshActive adds the object's own
    // templateRoot_.
    refreshActive(parent ? parent->activeInHierarchy_ : true, parent ? parent->template_ : false);
    notifyMoved();
}

Object* Object::child(std::size_t i) const {
    return i < children_.size() ? w()->objectAt(children_[i]) : nullptr;
}

// Slots without an object are skipped, so the result can be shorter than childCount and its
// positions need not match child(i).
std::vector<Object*> Object::children() const {
    std::vector<Object*> out;
    out.reserve(children_.size());
    for (auto idx : children_)
        if (Object* c = w()->objectAt(idx)) out.push_back(c);
    return out;
}

Object* Object::findChild(std::string_view name) const {
    for (auto idx : children_) {
        Object* c = w()->objectAt(idx);
        if (!c) continue;
        if (c->name() == name) return c;
        // A child's whole subtree is searched before its next sibling, so a deeper match under the
        // first child wins over a direct second child of the same name.
        if (Object* d = c->findChild(name)) return d;
    }
    return nullptr;
}

void Object::destroyComponent(Component& c) { w()->destroyComponentNow(c); }

}  // namespace host
