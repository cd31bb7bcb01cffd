#pragma once
// A scene object: name, tag, layer, active flag, transform (with parent and children) and
// components.
#include <cstdint>
#include <string>
#include <vector>

#include "host/core/child_list.h"
#include "host/core/component.h"
#include "host/core/component_list.h"
#include "host/core/math.h"
#include "host/core/ref.h"

namespace host {

class World;

// An object's transform relative to its parent.
struct LocalPose {
    Vec3 position;
    Quat rotation;
    Vec3 scale = Vec3::one();
};

// Layers 0 to 31. "Ignore Raycast" is left out of every ordinary physics query.
namespace layers {
constexpr int Default = 0;
constexpr int TransparentFX = 1;
constexpr int IgnoreRaycast = 2;
constexpr int Water = 4;
constexpr int UI = 5;
// Handles and gizmos the pointer drags: picked like anything else, but never in the way.
constexpr int Handles = 8;
constexpr std::uint32_t everything = 0xFFFFFFFFu;
constexpr std::uint32_t ordinary = ~(1u << IgnoreRaycast);
// What occupies space in a free-space test: the ordinary layers without the handles.
constexpr std::uint32_t obstacles = ordinary & ~(1u << Handles);
}  // namespace layers

class Object {
public:
    World& world() const { return *w(); }
    ObjectId id() const { return id_; }
    Ref<Object> ref() const { return Ref<Object>(this); }
    std::uint64_t serial() const { return serial_; }

    const std::string& name() const;
    void setName(std::string name);
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;
    void setTag(std::string_view tag);
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);
    bool isTemplate() const { return template_; }
    bool dead() const { return dead_; }

    // Transform. World values compose the parents' positions, rotations and scales.
    Vec3 position() const;
    void setPosition(Vec3 p);
    Quat rotation() const;
    void setRotation(Quat q);
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 p);
    Quat localRotation() const;
    void setLocalRotation(Quat q);
    Vec3 localScale() const;
    void setLocalScale(Vec3 s);
    Vec3 lossyScale() const;
    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    Object* parent() const;
    // Reparents, keeping the world position (and rotation) unless told otherwise.
    void setParent(Object* parent, bool worldPositionStays = true);
    std::size_t childCount() const { return children_.size(); }
    Object* child(std::size_t i) const;
    std::vector<Object*> children() const;
    // The first descendant (depth first) with this name.
    Object* findChild(std::string_view name) const;

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const {
        std::uint32_t id = typeIdOf<T>();
        for (Component* c : components_)
            if (c->typeId_ == id && !c->dead_) return static_cast<T*>(c);
        if constexpr (!std::is_final_v<T>) {
            for (Component* c : components_)
                if (!c->dead_)
                    if (auto p = dynamic_cast<T*>(c)) return p;
        }
        return nullptr;
    }
    template <class T>
    T* getComponentInChildren() const;
    const ComponentList& components() const { return components_; }
    void destroyComponent(Component& c);

private:
    friend class World;
    friend class ObjectStore;
    friend class NameIndex;
    template <class T>
    friend class Pool;
    void refreshActive(bool parentActive, bool parentTemplate);
    void notifyMoved();

    World* w() const { return detail::worlds[worldNumber_]; }

    ObjectId id_;
    // Interned in its world (see World::internName): objects with one name share one string.
    std::uint32_t name_ = 0;
    std::uint32_t serial_ = 0;  // creation order (four billion objects per world)
    std::uint16_t tag_ = 0;
    std::uint8_t layer_ = 0;
    bool active_ : 1 = true;
    bool activeInHierarchy_ : 1 = true;
    bool template_ : 1 = false;
    bool templateRoot_ : 1 = false;
    bool dead_ : 1 = false;
    bool persistent_ : 1 = false;
    bool inUse_ : 1 = false;
    // Listed in the world's name and tag indexes (see NameIndex).
    bool inNames_ : 1 = false;
    bool inTags_ : 1 = false;
    std::uint8_t colliders_ = 0;
    std::uint8_t worldNumber_ = 0;  // its world, found by number (see Component)
    // Most objects (children made at their parent) keep the default local pose; any other is kept
    // by the world's object store, in this place.
    static constexpr std::uint32_t kDefaultPose = UINT32_MAX;
    std::uint32_t poseAt_ = kDefaultPose;
    LocalPose localPose() const;
    // By value: the pose may come from the store it is written into.
    void storePose(LocalPose pose);
    std::uint32_t parent_ = UINT32_MAX;
    ChildList children_;
    ComponentList components_;
};
static_assert(sizeof(Object) <= 48);

}  // namespace host
