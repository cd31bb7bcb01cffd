#include "host/core/object.h"

#include <cstring>

#include "host/core/world.h"

namespace host {

namespace {
// Exact, bit for bit: a -0.0 written must read back as -0.0, so it is no default.
bool isDefaultPose(const LocalPose& p) {
    static constexpr LocalPose kDefault;
    static_assert(sizeof(LocalPose) == 10 * sizeof(float), "compared as bytes: no padding");
    return std::memcmp(&p, &kDefault, sizeof p) == 0;
}
}  // namespace

namespace layers {
int nameToLayer(std::string_view name) {
    if (name == "Default") return Default;
    if (name == "TransparentFX") return TransparentFX;
    if (name == "Ignore Raycast") return IgnoreRaycast;
    if (name == "Water") return Water;
    if (name == "UI") return UI;
    if (name == "Handles") return Handles;
    return -1;
}
}  // namespace layers

const std::string& Object::name() const { return w()->nameText(name_); }

void Object::setName(std::string name) {
    if (name == this->name()) return;
    const std::uint32_t old = name_;
    name_ = w()->internName(std::move(name));
    w()->nameChanged(*this, old);
}

const std::string& Object::tag() const { return World::tagName(tag_); }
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
    Object* p = parent();
    Vec3 local = localPosition();
    return p ? p->transformPoint(local) : local;
}

Vec3 Object::transformPoint(Vec3 local) const {
    return position() + rotation() * scale(lossyScale(), local);
}

Vec3 Object::inverseTransformPoint(Vec3 w) const {
    Vec3 d = inverse(rotation()) * (w - position());
    Vec3 s = lossyScale();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Object::setPosition(Vec3 p) {
    w()->placementsChanging(*this);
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
    w()->placementsChanging(*this);
    Object* p = parent();
    LocalPose pose = localPose();
    pose.rotation = p ? inverse(p->rotation()) * q : q;
    storePose(pose);
    notifyMoved();
}

void Object::setLocalPosition(Vec3 p) {
    w()->placementsChanging(*this);
    LocalPose pose = localPose();
    pose.position = p;
    storePose(pose);
    notifyMoved();
}
void Object::setLocalRotation(Quat q) {
    w()->placementsChanging(*this);
    LocalPose pose = localPose();
    pose.rotation = q;
    storePose(pose);
    notifyMoved();
}
void Object::setLocalScale(Vec3 s) {
    w()->placementsChanging(*this);
    LocalPose pose = localPose();
    pose.scale = s;
    storePose(pose);
    notifyMoved();
}

Vec3 Object::localPosition() const { return poseAt_ == kDefaultPose ? Vec3{} : w()->poses_[poseAt_].position; }
Quat Object::localRotation() const { return poseAt_ == kDefaultPose ? Quat{} : w()->poses_[poseAt_].rotation; }
Vec3 Object::localScale() const { return poseAt_ == kDefaultPose ? Vec3::one() : w()->poses_[poseAt_].scale; }
LocalPose Object::localPose() const { return poseAt_ == kDefaultPose ? LocalPose{} : w()->poses_[poseAt_]; }

void Object::storePose(LocalPose pose) {
    World& world = *w();
    if (isDefaultPose(pose)) {
        if (poseAt_ != kDefaultPose) world.freePoses_.push_back(poseAt_);
        poseAt_ = kDefaultPose;
        return;
    }
    if (poseAt_ == kDefaultPose) {
        if (world.freePoses_.empty()) {
            poseAt_ = static_cast<std::uint32_t>(world.poses_.size());
            world.poses_.push_back(pose);
            return;
        }
        poseAt_ = world.freePoses_.back();
        world.freePoses_.pop_back();
    }
    world.poses_[poseAt_] = pose;
}

Vec3 Object::lossyScale() const {
    Object* p = parent();
    return p ? host::scale(p->lossyScale(), localScale()) : localScale();
}

void Object::notifyMoved() {
    w()->movedHook(*this);
    for (auto idx : children_)
        if (Object* c = w()->objectAt(idx)) c->notifyMoved();
}

void Object::setParent(Object* parent, bool worldPositionStays) {
    w()->placementsChanging(*this);
    Object* old = this->parent();
    if (old == parent) return;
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
    refreshActive(parent ? parent->activeInHierarchy_ : true, parent ? parent->template_ : false);
    notifyMoved();
}

Object* Object::child(std::size_t i) const {
    return i < children_.size() ? w()->objectAt(children_[i]) : nullptr;
}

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
        if (Object* d = c->findChild(name)) return d;
    }
    return nullptr;
}

void Object::destroyComponent(Component& c) { w()->destroyComponentNow(c); }

}  // namespace host
