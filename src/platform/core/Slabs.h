// Where scene objects, components and their life tokens live: fixed-size blocks carved in order from large
// chunks, one free list per size class. Objects made one after the other (a template's pieces, the pieces of
// a loaded farm) land next to each other, so that the frame's walks over them touch neighbouring memory
// instead of blocks scattered over the heap between strings and vectors. Single-threaded, like the engine.
// Under the address sanitizer every block comes from the global heap, so that it still sees each misuse.
#pragma once

#include <cstddef>

#if defined(__SANITIZE_ADDRESS__)
#define AGRIMO_SLABS_BYPASS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define AGRIMO_SLABS_BYPASS 1
#endif
#endif

namespace platform {

class Slabs {
public:
    // Blocks up to this size come from the slabs; larger ones from the global heap.
    static constexpr std::size_t kLargestBlock = 1024;
    static constexpr std::size_t kGranule = 16;  // block sizes are multiples of this, and so is the alignment
#ifdef AGRIMO_SLABS_BYPASS
    static constexpr bool kBypassed = true;
#else
    static constexpr bool kBypassed = false;  // whether every block comes from the global heap
#endif

    static void* Allocate(std::size_t size);
    // `size` is the size the block was allocated with.
    static void Free(void* block, std::size_t size) noexcept;
};

}  // namespace platform
