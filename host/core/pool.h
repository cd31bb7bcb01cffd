#pragma once
// One pool per component type: stable addresses in chunks, swept in slot order.
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/bulk_memory.h"
#include "host/core/component.h"

namespace host {

// Something the physics step runs, in the order its kind was first used: the fixedUpdate
// sweep of a component type, or a system (World::addFixedStep).
class FixedStep {
public:
    virtual void fixedStep() = 0;

protected:
    ~FixedStep() = default;
};

class PoolBase : public FixedStep {
public:
    virtual ~PoolBase() = default;
    virtual void sweepUpdate() = 0;
    virtual void sweepGui() = 0;
    virtual bool hasFixed() const = 0;
    virtual bool hasUpdate() const = 0;
    virtual bool hasGui() const = 0;
    // Whether the type's GUI is swept after that of every other type (T::drawsGuiLast).
    virtual bool guiLast() const = 0;
    virtual Component* clone(const Component& src) = 0;
    // A new, empty pool of the same type (for a world that copies its first component of it).
    virtual std::unique_ptr<PoolBase> emptyLike() const = 0;
    virtual void release(Component* c) = 0;
    virtual std::size_t liveCount() const = 0;
};

template <class T>
class Pool final : public PoolBase {
    static constexpr std::uint32_t kChunk = 1024;
    struct alignas(T) Cell {
        unsigned char bytes[sizeof(T)];
    };

public:
    ~Pool() override {
        for (std::uint32_t i = 0; i < used_; ++i)
            if (live_[i]) at(i)->~T();
    }

    // A new component in a free slot (the copy constructor when given a T).
    template <class... Args>
    T* create(Args&&... args) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = used_++;
            if (slot / kChunk >= chunks_.size()) chunks_.emplace_back(kChunk);
            live_.push_back(0);
        }
        detail::slotForNext = slot;
        T* p = new (&chunks_[slot / kChunk][slot % kChunk]) T(std::forward<Args>(args)...);
        live_[slot] = 1;
        ++count_;
        return p;
    }
    Component* clone(const Component& src) override { return create(static_cast<const T&>(src)); }
    std::unique_ptr<PoolBase> emptyLike() const override { return std::make_unique<Pool<T>>(); }
    void release(Component* c) override {
        const std::uint32_t slot = c->slot();
        static_cast<T*>(c)->~T();
        live_[slot] = 0;
        free_.push_back(slot);
        --count_;
    }
    std::size_t liveCount() const override { return count_; }
    bool isLive(std::uint32_t slot) const { return slot < used_ && live_[slot]; }
    // The live component in a slot.
    T& component(std::uint32_t slot) { return *at(slot); }

    // Calls f(T&) for every live component, swept or not.
    template <class F>
    void forEach(F&& f) {
        for (std::uint32_t i = 0; i < used_; ++i)
            if (live_[i]) f(*at(i));
    }

    static constexpr bool kFixed = requires(T& t) { t.fixedUpdate(); };
    static constexpr bool kUpdate = requires(T& t) { t.update(); };
    static constexpr bool kGui = requires(T& t) { t.onGui(); };
    bool hasFixed() const override { return kFixed; }
    bool hasUpdate() const override { return kUpdate; }
    bool hasGui() const override { return kGui; }
    // A type whose controls give way to others (they move off the places of controls drawn
    // before them) declares `static constexpr bool drawsGuiLast = true`.
    static constexpr bool kGuiLast = [] {
        if constexpr (requires { T::drawsGuiLast; }) return static_cast<bool>(T::drawsGuiLast);
        else return false;
    }();
    bool guiLast() const override { return kGuiLast; }

    void fixedStep() override {
        if constexpr (kFixed) sweep([](T& t) { t.fixedUpdate(); });
    }
    void sweepUpdate() override {
        if constexpr (kUpdate) sweep([](T& t) { t.update(); });
    }
    void sweepGui() override {
        if constexpr (kGui) sweep([](T& t) { t.onGui(); });
    }

    // Visits the components that take part in the clocks: started, enabled, alive, on an
    // active object. Components made during the sweep wait for their start step.
    template <class F>
    void sweep(F&& f) {
        const std::uint32_t n = used_;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!live_[i]) continue;
            T* t = at(i);
            if (swept(*t)) f(*t);
        }
    }
    static bool swept(const T& t);

private:
    T* at(std::uint32_t i) { return std::launder(reinterpret_cast<T*>(&chunks_[i / kChunk][i % kChunk])); }

    std::vector<BulkArray<Cell>> chunks_;
    std::vector<std::uint8_t> live_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;
    std::size_t count_ = 0;
};

}  // namespace host
