// The XML documents' memory comes from regions of its own, mapped from the system and given
// back whole once the last block in them is freed. A document is parsed, loaded and dropped;
// from the ordinary heap its pages would stay with the process after every load (they lie
// between the net's own allocations, so the heap cannot shrink past them).
#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <new>
#include <mutex>

#include <sys/mman.h>

namespace netfiles {

namespace {

#if defined(__SANITIZE_ADDRESS__)
// The ordinary heap, so that misuse stays visible to the sanitizer.
const bool kInstalled = true;
#else
constexpr std::size_t kRegionBytes = std::size_t{4} << 20;
constexpr std::size_t kAlign = 16;

struct Region {
    std::size_t bytes;  // mapped, this header included
    std::size_t used;
    std::size_t live;   // blocks not yet freed
};
// Before every block: the region it lies in.
struct alignas(kAlign) BlockHeader {
    Region* region;
};

std::mutex lock;
Region* current = nullptr;

constexpr std::size_t roundUp(std::size_t n) { return (n + kAlign - 1) & ~(kAlign - 1); }

void* allocate(std::size_t size) {
    const std::size_t need = roundUp(sizeof(BlockHeader) + size);
    std::lock_guard<std::mutex> g(lock);
    if (!current || current->used + need > current->bytes) {
        const std::size_t bytes = std::max(kRegionBytes, roundUp(sizeof(Region)) + need);
        void* m = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return nullptr;
        // A region left behind stays mapped until its last block is freed.
        current = new (m) Region{bytes, roundUp(sizeof(Region)), 0};
    }
    auto* h = reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(current) + current->used);
    h->region = current;
    current->used += need;
    ++current->live;
    return h + 1;
}

void deallocate(void* p) {
    if (!p) return;
    Region* r = (static_cast<BlockHeader*>(p) - 1)->region;
    std::lock_guard<std::mutex> g(lock);
    if (--r->live > 0) return;
    if (r == current) current = nullptr;
    ::munmap(r, r->bytes);
}

const bool kInstalled = [] {
    pugi::set_memory_management_functions(allocate, deallocate);
    return true;
}();
#endif

}  // namespace

// Referenced from the document code, so that this file is linked wherever documents are.
bool documentMemoryInstalled() { return kInstalled; }

}  // namespace netfiles
