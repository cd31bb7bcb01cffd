#pragma once
// One pool per component type: stable addresses in chunks, swept in slot order.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/core/bulk_memory.h"
#include "host/core/component.h"

namespace host {

class PoolBase {
public:
    virtual ~PoolBase() = default;
    virtual void sweepFixed() = 0;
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

    // The routine in pieces that the type's records run in themselves, one at a time, when
    // the type names one (`static constexpr std::string_view kOwnRoutine`): no routine
    // record to make, keep and read for the routines a type starts by the thousand.
    const MessageEntry* ownRoutine = nullptr;
};

// A type may keep the fields its physics sweep reads in a dense array beside its pool, in
// slot order: it declares `struct Hot` (the fields, with their start values) and a member
// `HotSlot<Hot> hot_`. A record outside a pool keeps its cell inline; the pool points a new
// record at the slot's cell, which takes the values the record had (a copy: the original's).
template <class H>
struct HotSlot {
    H* p = &own;
    H own;
    HotSlot() = default;
    HotSlot(const HotSlot& o) : own(*o.p) {}  // p: its own cell
    HotSlot& operator=(const HotSlot& o) {
        *p = *o.p;
        return *this;
    }
    H* operator->() const { return p; }
    H& operator*() const { return *p; }
};

// A cell that lives only in the pool's array, with no inline copy (for records made by the
// million): the pool hands the slot's cell to the record as it builds it, which starts it
// from H{} (a copy: from the original's cell). Such a record exists only inside a pool.
namespace detail {
template <class H>
inline thread_local H* denseCellForNext = nullptr;
[[noreturn]] void denseCellMissing();
}  // namespace detail
template <class H>
struct DenseSlot {
    H* p;
    DenseSlot() : p(take()) { *p = H{}; }
    DenseSlot(const DenseSlot& o) : p(take()) { *p = *o.p; }
    DenseSlot& operator=(const DenseSlot& o) {
        *p = *o.p;
        return *this;
    }
    H* operator->() const { return p; }
    H& operator*() const { return *p; }

private:
    static H* take() {
        H* c = std::exchange(detail::denseCellForNext<H>, nullptr);
        if (!c) detail::denseCellMissing();
        return c;
    }
};

// A second array, `struct Warm` with `HotSlot<Warm> warm_`, keeps the rest of what the sweep
// reads apart from what other records' steps reach at random (Hot), so that array stays small.
//
// A type may also keep no member for its cells and find them from its own address (its record
// is then smaller): it declares `static constexpr bool kCellsBySlot = true`. The pool starts a
// new record's cells from Hot{} and Warm{} before the record is made (its constructor may use
// them), and a copy's from the original's cells after, unless the type declares
// `static constexpr bool kCopiesOwnCells = true` (its copy constructor sets them).
template <class T>
concept HasHot = requires { typename T::Hot; };
template <class T>
concept HasWarm = HasHot<T> && requires { typename T::Warm; };
struct NoHot {};
template <class T>
concept CellsBySlot = HasHot<T> && requires {
    requires T::kCellsBySlot;
};
template <class T>
concept CopiesOwnCells = CellsBySlot<T> && requires {
    requires T::kCopiesOwnCells;
};
// A type whose cells lie by slot may keep a third array, `struct Cool`: what its sweep reads
// only in some chunks. Each chunk then has a mark, a byte for the type's sweep to keep (say,
// that no cell there needs its Cool cell read): it is 0 for a new chunk and becomes 0 again
// whenever a record is made in the chunk.
template <class T>
concept HasCool = HasWarm<T> && CellsBySlot<T> && requires { typename T::Cool; };
template <class T>
struct HotOf {
    using type = NoHot;
    using warm = NoHot;
    using cool = NoHot;
};
template <HasHot T>
struct HotOf<T> {
    using type = typename T::Hot;
    using warm = NoHot;
    using cool = NoHot;
};
template <HasWarm T>
struct HotOf<T> {
    using type = typename T::Hot;
    using warm = typename T::Warm;
    using cool = NoHot;
};
template <HasCool T>
struct HotOf<T> {
    using type = typename T::Hot;
    using warm = typename T::Warm;
    using cool = typename T::Cool;
};

template <class T>
class Pool final : public PoolBase {
    static constexpr std::uint32_t kChunk = 1024;
    struct alignas(T) Cell {
        unsigned char bytes[sizeof(T)];
    };
    using Hot = typename HotOf<T>::type;
    using Warm = typename HotOf<T>::warm;
    using Cool = typename HotOf<T>::cool;

public:
    Pool() {
        if constexpr (requires { T::kOwnRoutine; }) ownRoutine = &routineEntry<T>(T::kOwnRoutine);
    }
    ~Pool() override {
        for (std::uint32_t i = 0; i < used_; ++i)
            if (live_[i]) at(i)->~T();
        for (std::size_t c = 0; c < blocks_.size(); ++c) {
            if constexpr (kHotBytes) std::destroy_n(hotChunks_[c], kChunk);
            if constexpr (kWarmBytes) std::destroy_n(warmChunks_[c], kChunk);
            if constexpr (kCoolBytes) std::destroy_n(coolChunks_[c], kChunk);
        }
    }

    template <class... Args>
    T* create(Args&&... args) {
        std::uint32_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
        } else {
            slot = used_++;
            if (slot / kChunk >= chunks_.size()) addChunk();
            live_.push_back(0);
        }
        if constexpr (kDense) detail::denseCellForNext<Hot> = &hotChunks_[slot / kChunk][slot % kChunk];
        if constexpr (kDenseWarm) detail::denseCellForNext<Warm> = &warmChunks_[slot / kChunk][slot % kChunk];
        if constexpr (CellsBySlot<T>) {
            hotChunks_[slot / kChunk][slot % kChunk] = Hot{};
            if constexpr (HasWarm<T>) warmChunks_[slot / kChunk][slot % kChunk] = Warm{};
            if constexpr (HasCool<T>) {
                coolChunks_[slot / kChunk][slot % kChunk] = Cool{};
                *markAt(slot / kChunk) = 0;
            }
        }
        detail::slotForNext = slot;
        T* p = new (&chunks_[slot / kChunk][slot % kChunk]) T(std::forward<Args>(args)...);
        if constexpr (CellsBySlot<T> && !CopiesOwnCells<T>) {
            if constexpr (sizeof...(Args) == 1 && (std::is_same_v<std::remove_cvref_t<Args>, T> && ...)) {
                // The original may live in another world's pool.
                const T& src = (args, ...);
                auto& from = *src.world().template findPool<T>();
                hotChunks_[slot / kChunk][slot % kChunk] = from.hot(src.slot());
                if constexpr (HasWarm<T>) warmChunks_[slot / kChunk][slot % kChunk] = from.warm(src.slot());
                if constexpr (HasCool<T>) coolChunks_[slot / kChunk][slot % kChunk] = from.cool(src.slot());
            }
        } else if constexpr (HasHot<T> && !kDense && !CellsBySlot<T>) {
            Hot& h = hotChunks_[slot / kChunk][slot % kChunk];
            h = *p->hot_.p;
            p->hot_.p = &h;
        }
        if constexpr (HasWarm<T> && !kDenseWarm && !CellsBySlot<T>) {
            Warm& w = warmChunks_[slot / kChunk][slot % kChunk];
            w = *p->warm_.p;
            p->warm_.p = &w;
        }
        live_[slot] = 1;
        static_cast<Component*>(p)->slot_ = slot;
        ++count_;
        return p;
    }
    Component* clone(const Component& src) override { return create(static_cast<const T&>(src)); }
    std::unique_ptr<PoolBase> emptyLike() const override { return std::make_unique<Pool<T>>(); }
    void release(Component* c) override {
        std::uint32_t slot = c->slot_;
        static_cast<T*>(c)->~T();
        live_[slot] = 0;
        free_.push_back(slot);
        --count_;
    }
    std::size_t liveCount() const override { return count_; }

    // One chunk of dense cells as forEachHotChunk hands it over: `count` slots from `base`,
    // their cells, their live flags and their records. `live` holds only until a component is
    // made; the cells and records stay where they are.
    static constexpr std::uint32_t chunkSlots = kChunk;
    struct HotChunk {
        Hot* hot;
        Warm* warm;
        Cool* cool;          // nullptr unless T has Cool
        std::uint8_t* mark;  // the chunk's mark (nullptr unless T has Cool)
        const std::uint8_t* live;
        T* records;
        std::uint32_t base, count;
    };
    // Calls f(const HotChunk&) for every chunk of slots in use now, in slot order.
    template <class F>
    void forEachHotChunk(F&& f) requires HasWarm<T> {
        const std::uint32_t n = used_;
        for (std::uint32_t c = 0; c * kChunk < n; ++c) {
            const std::uint32_t base = c * kChunk;
            Cool* cool = nullptr;
            std::uint8_t* mark = nullptr;
            if constexpr (HasCool<T>) {
                cool = coolChunks_[c];
                mark = markAt(c);
            }
            f(HotChunk{hotChunks_[c], warmChunks_[c], cool, mark, live_.data() + base, at(base), base,
                       std::min(kChunk, n - base)});
        }
    }
    // The dense cell of a slot.
    Hot& hot(std::uint32_t slot) requires HasHot<T> { return hotChunks_[slot / kChunk][slot % kChunk]; }
    const Hot* hotAt(std::uint32_t slot) const requires HasHot<T> { return &hotChunks_[slot / kChunk][slot % kChunk]; }
    // The dense cells by slot, through the chunks' table as it is now: for a loop that writes
    // cells and adds no record (after each write through the pool, the table is read again).
    struct HotTable {
        Hot* const* chunks;
        Hot& operator[](std::uint32_t slot) const { return chunks[slot / kChunk][slot % kChunk]; }
    };
    HotTable hotTable() requires HasHot<T> { return {hotChunks_.data()}; }
    Warm& warm(std::uint32_t slot) requires HasWarm<T> { return warmChunks_[slot / kChunk][slot % kChunk]; }
    Cool& cool(std::uint32_t slot) requires HasCool<T> { return coolChunks_[slot / kChunk][slot % kChunk]; }
    // A live record's cells, from its own address alone (they share its chunk's block).
    static Hot& hotOf(const T& t) requires HasHot<T> { return cellsOf<Hot, kHotAt>(t); }
    static Warm& warmOf(const T& t) requires HasWarm<T> { return cellsOf<Warm, kWarmAt>(t); }
    static Cool& coolOf(const T& t) requires HasCool<T> { return cellsOf<Cool, kCoolAt>(t); }
    // The mark of the chunk a live record is in.
    static std::uint8_t& markOf(const T& t) requires HasCool<T> { return *(blockOf(t) + kMarkAt); }
    bool isLive(std::uint32_t slot) const { return slot < used_ && live_[slot]; }
    // The live component in a slot.
    T& component(std::uint32_t slot) { return *at(slot); }

    // Calls f(T&) for every live component, swept or not.
    template <class F>
    void forEach(F&& f) {
        for (std::uint32_t i = 0; i < used_; ++i)
            if (live_[i]) f(*at(i));
    }

    // The record's cells are DenseSlots (they have no inline copy).
    static constexpr bool kDense = [] {
        if constexpr (HasHot<T> && !CellsBySlot<T>) return std::is_same_v<decltype(std::declval<T&>().hot_), DenseSlot<Hot>>;
        else return false;
    }();
    static constexpr bool kDenseWarm = [] {
        if constexpr (HasWarm<T> && !CellsBySlot<T>) return std::is_same_v<decltype(std::declval<T&>().warm_), DenseSlot<Warm>>;
        else return false;
    }();
    static constexpr bool kFixedSweep = requires(Pool<T>& p) { T::fixedSweep(p); };
    static constexpr bool kFixed = kFixedSweep || requires(T& t) { t.fixedUpdate(); };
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

    void sweepFixed() override {
        ++fixedSweeps_;
        if constexpr (kFixedSweep) {
            T::fixedSweep(*this);
        } else if constexpr (kFixed) {
            sweep([](T& t) { t.fixedUpdate(); });
        }
    }
    // Physics-step sweeps so far (counted as each begins).
    std::uint32_t fixedSweeps() const { return fixedSweeps_; }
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
        std::uint32_t n = used_;
        for (std::uint32_t i = 0; i < n; ++i) {
            if (!live_[i]) continue;
            T* t = at(i);
            if (swept(*t)) f(*t);
        }
    }
    static bool swept(const T& t);

private:
    T* at(std::uint32_t i) { return std::launder(reinterpret_cast<T*>(&chunks_[i / kChunk][i % kChunk])); }

    // A chunk's records, then its Hot, Warm and Cool cells and its mark, in one block (each
    // part starts on a multiple of the chunk size).
    static constexpr std::size_t kHotBytes = HasHot<T> ? sizeof(Hot) : 0;
    static constexpr std::size_t kWarmBytes = HasWarm<T> ? sizeof(Warm) : 0;
    static constexpr std::size_t kCoolBytes = HasCool<T> ? sizeof(Cool) : 0;
    static constexpr std::size_t kHotAt = kChunk * sizeof(Cell);
    static constexpr std::size_t kWarmAt = kHotAt + kChunk * kHotBytes;
    static constexpr std::size_t kCoolAt = kWarmAt + kChunk * kWarmBytes;
    // The mark, after the cells (on a line of its own).
    static constexpr std::size_t kMarkAt = kCoolAt + kChunk * kCoolBytes;
    struct alignas(alignof(T) > 64 ? alignof(T) : 64) Block {
        unsigned char bytes[kMarkAt + (HasCool<T> ? 64 : 0)];
    };
    static_assert(alignof(Hot) <= 1024 && alignof(Warm) <= 1024 && alignof(Cool) <= 1024);
    void addChunk() {
        unsigned char* b = blocks_.emplace_back(1)[0].bytes;
        chunks_.push_back(reinterpret_cast<Cell*>(b));
        if constexpr (kHotBytes) {
            hotChunks_.push_back(reinterpret_cast<Hot*>(b + kHotAt));
            std::uninitialized_default_construct_n(hotChunks_.back(), kChunk);
        }
        if constexpr (kWarmBytes) {
            warmChunks_.push_back(reinterpret_cast<Warm*>(b + kWarmAt));
            std::uninitialized_default_construct_n(warmChunks_.back(), kChunk);
        }
        if constexpr (kCoolBytes) {
            coolChunks_.push_back(reinterpret_cast<Cool*>(b + kCoolAt));
            std::uninitialized_default_construct_n(coolChunks_.back(), kChunk);
            *markAt(static_cast<std::uint32_t>(blocks_.size() - 1)) = 0;
        }
    }
    std::uint8_t* markAt(std::uint32_t chunk) { return reinterpret_cast<std::uint8_t*>(chunks_[chunk]) + kMarkAt; }
    static std::uint32_t slotInChunk(const T& t) { return static_cast<const Component&>(t).slot_ % kChunk; }
    // The block a live record lies in, from its own address.
    static unsigned char* blockOf(const T& t) {
        return reinterpret_cast<unsigned char*>(const_cast<Cell*>(reinterpret_cast<const Cell*>(&t) - slotInChunk(t)));
    }
    template <class C, std::size_t at>
    static C& cellsOf(const T& t) {
        return *std::launder(reinterpret_cast<C*>(blockOf(t) + at) + slotInChunk(t));
    }
    std::vector<BulkArray<Block>> blocks_;
    std::vector<Cell*> chunks_;
    std::vector<Hot*> hotChunks_;    // empty unless T has Hot
    std::vector<Warm*> warmChunks_;  // empty unless T has Warm
    std::vector<Cool*> coolChunks_;  // empty unless T has Cool
    std::vector<std::uint8_t> live_;
    std::vector<std::uint32_t> free_;
    std::uint32_t used_ = 0;
    std::uint32_t fixedSweeps_ = 0;
    std::size_t count_ = 0;
};

}  // namespace host
