#include "platform/core/Slabs.h"

#include <new>

namespace platform {
namespace {

static_assert(alignof(std::max_align_t) <= Slabs::kGranule, "blocks must be aligned for any object");

constexpr std::size_t kClasses = Slabs::kLargestBlock / Slabs::kGranule;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

// Plain data with constant initialisation and no destructor: blocks may still be freed by objects that
// outlive every other static (a global engine torn down at exit). The chunks are kept for the process's life
// and reused through the free lists.
struct SizeClass {
    FreeBlock* free;
    std::byte* next;  // first never-used byte of the newest chunk
    std::byte* end;
};
SizeClass g_classes[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + Slabs::kGranule - 1) / Slabs::kGranule - 1; }

void* Carve(SizeClass& c, std::size_t blockBytes) {
    if (static_cast<std::size_t>(c.end - c.next) < blockBytes) {
        c.next = static_cast<std::byte*>(::operator new(kChunkBytes));
        c.end = c.next + kChunkBytes;
    }
    void* block = c.next;
    c.next += blockBytes;
    return block;
}

}  // namespace

void* Slabs::Allocate(std::size_t size) {
    if (kBypassed || size == 0 || size > kLargestBlock) return ::operator new(size);
    const std::size_t index = ClassOf(size);
    SizeClass& c = g_classes[index];
    if (FreeBlock* b = c.free) {
        c.free = b->next;
        return b;
    }
    return Carve(c, (index + 1) * kGranule);
}

void Slabs::Free(void* block, std::size_t size) noexcept {
    if (!block) return;
    if (kBypassed || size == 0 || size > kLargestBlock) {
        ::operator delete(block);
        return;
    }
    SizeClass& c = g_classes[ClassOf(size)];
    c.free = ::new (block) FreeBlock{c.free};
}

}  // namespace platform
