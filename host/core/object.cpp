#include "host/core/object.h"

#include "host/core/world.h"

namespace host {

namespace layers {
int nameToLayer(std::string_view name) {
    if (name == "Default") return Default;
    if (name == "TransparentFX") return TransparentFX;
    if (name == "Ignore Raycast") return IgnoreRaycast;
    if (name == "Water") return Water;
    if (name == "UI") return UI;
    return -1;
}
}  // namespace layers

void Object::setName(std::string name) {
    if (name == *name_) return;
    const std::string& old = *name_;  // interned: stays valid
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
    return p ? p->transformPoint(localPosition_) : localPosition_;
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
    w()->placementsChanging();
    Object* par = parent();
    localPosition_ = par ? par->inverseTransformPoint(p) : p;
    notifyMoved();
}

Quat Object::rotation() const {
    Object* p = parent();
    return p ? p->rotation() * localRotation_ : localRotation_;
}

void Object::setRotation(Quat q) {
    w()->placementsChanging();
    Object* p = parent();
    localRotation_ = p ? inverse(p->rotation()) * q : q;
    notifyMoved();
}

void Object::setLocalPosition(Vec3 p) {
    w()->placementsChanging();
    localPosition_ = p;
    notifyMoved();
}
void Object::setLocalRotation(Quat q) {
    w()->placementsChanging();
    localRotation_ = q;
    notifyMoved();
}
void Object::setLocalScale(Vec3 s) {
    w()->placementsChanging();
    storeScale(s);
    notifyMoved();
}

Vec3 Object::localScale() const { return scaleAt_ == kUnitScale ? Vec3{1, 1, 1} : w()->scales_[scaleAt_]; }

void Object::storeScale(Vec3 s) {
    World& world = *w();
    if (s.x == 1 && s.y == 1 && s.z == 1) {
        if (scaleAt_ != kUnitScale) world.freeScales_.push_back(scaleAt_);
        scaleAt_ = kUnitScale;
        return;
    }
    if (scaleAt_ == kUnitScale) {
        if (world.freeScales_.empty()) {
            scaleAt_ = static_cast<std::uint32_t>(world.scales_.size());
            world.scales_.push_back(s);
            return;
        }
        scaleAt_ = world.freeScales_.back();
        world.freeScales_.pop_back();
    }
    world.scales_[scaleAt_] = s;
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
    w()->placementsChanging();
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
            localPosition_ = parent->inverseTransformPoint(wp);
            localRotation_ = inverse(parent->rotation()) * wr;
            Vec3 ps = parent->lossyScale();
            auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
            storeScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            storeScale(ws);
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
        if (*c->name_ == name) return c;
        if (Object* d = c->findChild(name)) return d;
    }
    return nullptr;
}

void Object::destroyComponent(Component& c) { w()->destroyComponentNow(c); }

}  // namespace host
