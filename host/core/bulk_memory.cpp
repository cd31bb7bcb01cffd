#include "host/core/bulk_memory.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define NG_PLAIN_BULK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NG_PLAIN_BULK 1
#endif
#endif

namespace host {

#ifndef NG_PLAIN_BULK
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kRegion = std::size_t{64} << 20;
// Blocks are aligned to a cache line at least: neighbours never share one.
constexpr std::size_t kGrain = 64;

struct Arena {
    std::mutex m;
    char* next = nullptr;
    char* end = nullptr;
    std::unordered_map<std::size_t, std::vector<void*>> spare;  // by rounded size

    // A fresh region on a huge-page boundary; address space only until it is touched.
    bool grow(std::size_t atLeast) {
        const std::size_t size = (std::max(atLeast, kRegion) + kHugePage - 1) / kHugePage * kHugePage;
        void* raw = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (raw == MAP_FAILED) return false;
        auto base = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (base + kHugePage - 1) / kHugePage * kHugePage;
        if (aligned > base) munmap(raw, aligned - base);
        const std::uintptr_t tail = aligned + size;
        if (base + size + kHugePage > tail) munmap(reinterpret_cast<void*>(tail), base + size + kHugePage - tail);
        madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);  // a hint; refused is fine
        next = reinterpret_cast<char*>(aligned);
        end = next + size;
        return true;
    }
};

Arena& arena() {
    static Arena* a = new Arena;  // never destroyed: blocks may be freed during exit
    return *a;
}

std::size_t rounded(std::size_t bytes) { return (std::max<std::size_t>(bytes, 1) + kGrain - 1) / kGrain * kGrain; }

}  // namespace

void* bulkAllocate(std::size_t bytes, std::size_t align) {
    if (align > kGrain) return ::operator new(bytes, std::align_val_t{align});
    const std::size_t size = rounded(bytes);
    Arena& a = arena();
    std::lock_guard lock(a.m);
    if (auto it = a.spare.find(size); it != a.spare.end() && !it->second.empty()) {
        void* p = it->second.back();
        it->second.pop_back();
        return p;
    }
    if (static_cast<std::size_t>(a.end - a.next) < size && !a.grow(size)) throw std::bad_alloc();
    void* p = a.next;
    a.next += size;
    return p;
}

void bulkFree(void* p, std::size_t bytes, std::size_t align) noexcept {
    if (!p) return;
    if (align > kGrain) {
        ::operator delete(p, std::align_val_t{align});
        return;
    }
    Arena& a = arena();
    std::lock_guard lock(a.m);
    try {
        a.spare[rounded(bytes)].push_back(p);
    } catch (...) {
        // Out of memory for the list: the block is simply not reused.
    }
}

#else

// Blocks are aligned to a cache line at least, as from the arena.
void* bulkAllocate(std::size_t bytes, std::size_t align) {
    return ::operator new(bytes, std::align_val_t{std::max<std::size_t>(align, 64)});
}
void bulkFree(void* p, std::size_t, std::size_t align) noexcept {
    ::operator delete(p, std::align_val_t{std::max<std::size_t>(align, 64)});
}

#endif

}  // namespace host
