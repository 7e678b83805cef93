// Bullet allocates and frees small blocks while the game runs: its broadphase moves a collider that stood
// still for a few steps into the tree of resting things, and back into the tree of moving ones when it
// moves again (the witch stopping at a patrol point and walking on), each time taking new tree nodes and
// freeing the old ones. Those blocks go through free lists kept here, by size, so that once the game has
// run a while such a move reuses memory and a steady frame never reaches the heap. Large blocks go to
// the heap as before. Bullet is used from the main loop only, so the lists need no lock.
#include "engine/physics/bullet_memory.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <LinearMath/btAlignedAllocator.h>

namespace hex::physics_memory {
namespace {

constexpr std::size_t kHeader = 16; // keeps the block 16-aligned, as malloc's are
constexpr std::size_t kGranule = 16;
constexpr std::size_t kClasses = 32; // blocks of up to 512 bytes are kept
constexpr std::size_t kLarge = kClasses;
// Marks the blocks made here; a block Bullet got before the lists were installed goes back to the heap.
constexpr std::uint64_t kMark = 0x6865786275636b74ull;

// 64-bit fields on every target: 16 bytes also where size_t has 32 bits (wasm32).
struct Header {
    std::uint64_t mark;
    std::uint64_t cls;
};
static_assert(sizeof(Header) == kHeader);

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* freeLists[kClasses] = {};

void* allocate(std::size_t size) {
    const std::size_t cls = size == 0 ? 0 : (size - 1) / kGranule;
    if (cls < kClasses) {
        if (FreeBlock* b = freeLists[cls]) {
            freeLists[cls] = b->next;
            return b;
        }
    }
    const std::size_t payload = cls < kClasses ? (cls + 1) * kGranule : size;
    auto* base = static_cast<unsigned char*>(std::malloc(kHeader + payload));
    if (!base) return nullptr;
    *reinterpret_cast<Header*>(base) = Header{kMark, cls < kClasses ? cls : kLarge};
    return base + kHeader;
}

void release(void* p) {
    if (!p) return;
    auto* base = static_cast<unsigned char*>(p) - kHeader;
    const Header h = *reinterpret_cast<const Header*>(base);
    if (h.mark != kMark) {
        std::free(p);
        return;
    }
    if (h.cls < kClasses) {
        auto* b = static_cast<FreeBlock*>(p);
        b->next = freeLists[h.cls];
        freeLists[h.cls] = b;
        return;
    }
    std::free(base);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif

// Installed while the program starts: every Bullet block is then made and freed by the same pair.
const bool installed = [] {
    if (kPool) btAlignedAllocSetCustom(&allocate, &release);
    return kPool;
}();

} // namespace

bool pooled() {
    return installed;
}

} // namespace hex::physics_memory
