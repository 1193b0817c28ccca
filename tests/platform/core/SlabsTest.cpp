#include "platform/core/Slabs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

using namespace platform;

namespace {

struct Block {
    unsigned char* at;
    std::size_t size;
    unsigned char fill;
};

bool Intact(const Block& b) {
    for (std::size_t i = 0; i < b.size; ++i) {
        if (b.at[i] != b.fill) return false;
    }
    return true;
}

}  // namespace

// Blocks of every size around the class boundaries and past the largest one, freed in a scattered order
// and made again: each stays aligned, and writing any block never reaches another.
TEST(Slabs, BlocksOfEverySizeStayAlignedAndApartThroughReuse) {
    const std::size_t sizes[] = {1, 8, 15, 16, 17, 31, 32, 33, 100, 200, 1000, Slabs::kLargestBlock,
                                 Slabs::kLargestBlock + 1, 4096};
    std::vector<Block> live;
    unsigned char fill = 1;
    auto make = [&](std::size_t size) {
        auto* at = static_cast<unsigned char*>(Slabs::Allocate(size));
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % Slabs::kGranule, 0u) << "size " << size;
        std::memset(at, fill, size);
        live.push_back({at, size, fill});
        fill = static_cast<unsigned char>(fill % 250 + 1);
    };
    for (int round = 0; round < 40; ++round) {
        for (std::size_t s : sizes) make(s);
    }
    // Free every third block, then make as many again: the freed blocks are reused among the live ones.
    std::vector<Block> kept;
    for (std::size_t i = 0; i < live.size(); ++i) {
        if (i % 3 == 0) {
            Slabs::Free(live[i].at, live[i].size);
        } else {
            kept.push_back(live[i]);
        }
    }
    live = kept;
    for (int round = 0; round < 20; ++round) {
        for (std::size_t s : sizes) make(s);
    }
    for (const Block& b : live) EXPECT_TRUE(Intact(b)) << "a block of " << b.size << " bytes was overwritten";
    for (const Block& b : live) Slabs::Free(b.at, b.size);
}

// What the frame gains from: blocks of one size made one after the other sit side by side, and a freed
// block is the next one given out for its size.
TEST(Slabs, BlocksOfOneSizeAreMadeSideBySideAndReusedFirst) {
    if (Slabs::kBypassed) GTEST_SKIP() << "the sanitizer build takes every block from the global heap";
    constexpr std::size_t kSize = 984;  // a size nothing else here frees blocks of; rounded up to 992
    constexpr std::size_t kBlock = 992;
    std::vector<unsigned char*> blocks;
    for (int i = 0; i < 8; ++i) blocks.push_back(static_cast<unsigned char*>(Slabs::Allocate(kSize)));
    int neighbours = 0;
    for (std::size_t i = 1; i < blocks.size(); ++i) neighbours += blocks[i] == blocks[i - 1] + kBlock ? 1 : 0;
    EXPECT_GE(neighbours, 6) << "at most one chunk boundary among eight blocks";
    Slabs::Free(blocks[3], kSize);
    void* again = Slabs::Allocate(kSize);
    EXPECT_EQ(again, blocks[3]);
    blocks[3] = static_cast<unsigned char*>(again);
    for (unsigned char* b : blocks) Slabs::Free(b, kSize);
}
