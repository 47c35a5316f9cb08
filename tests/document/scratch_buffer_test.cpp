// Tests of the scratch-block cache (rounding, first fit, keep-or-free rule) and its holder.
#include "editor/document/scratch_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;

// Pairs a requested byte count with the block size Acquire should hand back for it.
struct RoundingCase {
    const char* name;
    std::size_t request;
    std::size_t blockSize;
};

// Sizes round up to whole 16 KiB units: 40000 bytes is 2.44 units, so it becomes 3 units, 48 KiB;
// even 0 bytes gets one unit.
const RoundingCase kRoundingCases[] = {
    {"empty_request_gets_one_unit", 0, 16 * KiB}, {"one_byte", 1, 16 * KiB},
    {"exactly_one_unit", 16 * KiB, 16 * KiB},     {"one_byte_over_a_unit", 16 * KiB + 1, 32 * KiB},
    {"forty_thousand_bytes", 40000, 48 * KiB},
};

struct RoundingTest : ::testing::TestWithParam<RoundingCase> {};

TEST_P(RoundingTest, NewBlockIsRequestRoundedUpTo16KiB) {
    ScratchCache cache;
    const ScratchCache::Block block = cache.Acquire(GetParam().request);
    ASSERT_NE(block.data, nullptr);
    EXPECT_EQ(block.size, GetParam().blockSize);
    // Writing the last byte shows the whole reported size is usable, not just the bytes requested.
    block.data[block.size - 1] = 'x';  // the whole block is usable
    cache.Release(block.data);
}

INSTANTIATE_TEST_SUITE_P(Requests, RoundingTest, ::testing::ValuesIn(kRoundingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScratchCacheTest, ReleasedSmallBlockServesTheNextRequest) {
    ScratchCache cache;
    const ScratchCache::Block first = cache.Acquire(100);
    cache.Release(first.data);
    EXPECT_EQ(cache.FreeBlockCount(), 1u);

    // The 100-byte request got a full 16 KiB block, so a request of exactly 16 KiB reuses it and
    // BlockCount stays 1.
    const ScratchCache::Block again = cache.Acquire(16 * KiB);
    EXPECT_EQ(again.data, first.data);
    EXPECT_EQ(cache.BlockCount(), 1u);
    EXPECT_EQ(cache.FreeBlockCount(), 0u);
    cache.Release(again.data);
}

TEST(ScratchCacheTest, CachedBlockTooSmallIsPassedOver) {
    ScratchCache cache;
    const ScratchCache::Block small = cache.Acquire(1);
    cache.Release(small.data);

    // 16 KiB + 1 needs 32 KiB, so the cached 16 KiB block is skipped, a second one is allocated,
    // and the small one stays free.
    const ScratchCache::Block large = cache.Acquire(16 * KiB + 1);
    EXPECT_NE(large.data, small.data);
    EXPECT_EQ(large.size, 32 * KiB);
    EXPECT_EQ(cache.BlockCount(), 2u);
    EXPECT_EQ(cache.FreeBlockCount(), 1u);
    cache.Release(large.data);
}

TEST(ScratchCacheTest, FirstFreeBlockLargeEnoughWinsOverABetterFit) {
    ScratchCache cache;
    const ScratchCache::Block big = cache.Acquire(32 * KiB);
    const ScratchCache::Block small = cache.Acquire(1);
    cache.Release(big.data);
    cache.Release(small.data);
    ASSERT_EQ(cache.FreeBlockCount(), 2u);

    // With big released before small, Acquire(1) takes big although small would fit exactly: the
    // first free block large enough wins.
    const ScratchCache::Block taken = cache.Acquire(1);
    EXPECT_EQ(taken.data, big.data);
    EXPECT_EQ(taken.size, 32 * KiB);
    cache.Release(taken.data);
}

// The released block is one of `blocksHeld` blocks the cache knows (the others stay in use).
struct KeepOrFreeCase {
    const char* name;
    std::size_t blocksHeld;
    std::size_t releasedSize;
    bool kept;
};

// A released block is kept only while the cache knows at most three blocks and the block is at
// most 32 KiB; four blocks or a 48 KiB block means it is freed.
const KeepOrFreeCase kKeepOrFreeCases[] = {
    {"only_block_of_16_KiB_is_kept", 1, 16 * KiB, true},
    {"third_block_is_kept", 3, 16 * KiB, true},
    {"fourth_block_is_freed", 4, 16 * KiB, false},
    {"block_of_32_KiB_is_kept", 1, 32 * KiB, true},
    {"block_of_48_KiB_is_freed_even_alone", 1, 48 * KiB, false},
    {"block_of_32_KiB_among_three_is_kept", 3, 32 * KiB, true},
    {"block_of_48_KiB_among_four_is_freed", 4, 48 * KiB, false},
};

struct KeepOrFreeTest : ::testing::TestWithParam<KeepOrFreeCase> {};

TEST_P(KeepOrFreeTest, ReleaseKeepsSmallBlocksWhileTheCacheIsSmall) {
    const KeepOrFreeCase& c = GetParam();
    ScratchCache cache;
    std::vector<char*> others;
    // Each other block is a 1-byte request, so 16 KiB, and stays in use while the block under test
    // is released.
    for (std::size_t i = 1; i < c.blocksHeld; ++i) others.push_back(cache.Acquire(1).data);
    const ScratchCache::Block released = cache.Acquire(c.releasedSize);
    ASSERT_EQ(cache.BlockCount(), c.blocksHeld);

    cache.Release(released.data);
    EXPECT_EQ(cache.FreeBlockCount(), c.kept ? 1u : 0u);
    EXPECT_EQ(cache.BlockCount(), c.kept ? c.blocksHeld : c.blocksHeld - 1);
    for (char* data : others) cache.Release(data);
}

INSTANTIATE_TEST_SUITE_P(Rule, KeepOrFreeTest, ::testing::ValuesIn(kKeepOrFreeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScratchCacheTest, ReleasingFourBlocksLeavesThreeCached) {
    ScratchCache cache;
    std::vector<char*> blocks;
    // The first release happens while four blocks are known, so that block is freed; the other
    // three are released into a cache of three and kept.
    for (int i = 0; i < 4; ++i) blocks.push_back(cache.Acquire(1).data);
    for (char* data : blocks) cache.Release(data);
    EXPECT_EQ(cache.BlockCount(), 3u);
    EXPECT_EQ(cache.FreeBlockCount(), 3u);
}

// Null and addresses the cache never gave out change nothing, and a second release of an already
// cached block does not count it twice.
TEST(ScratchCacheTest, UnknownOrNullAddressIsIgnored) {
    ScratchCache cache;
    const ScratchCache::Block block = cache.Acquire(1);
    char local = 0;
    cache.Release(nullptr);
    cache.Release(&local);
    EXPECT_EQ(cache.BlockCount(), 1u);
    EXPECT_EQ(cache.FreeBlockCount(), 0u);
    cache.Release(block.data);
    cache.Release(block.data);  // a second release of a cached block changes nothing
    EXPECT_EQ(cache.FreeBlockCount(), 1u);
}

// Each test gets its own cache, so block counts start at zero.
struct ScratchBufferTest : ::testing::Test {
    ScratchCache cache;
};

TEST_F(ScratchBufferTest, GrowingCopiesTheBytesInUseAndReleasesTheOldBlock) {
    ScratchBuffer buffer(cache);
    buffer.Append("header", 6);
    const char* oldData = buffer.Data();
    EXPECT_EQ(buffer.Capacity(), 16 * KiB);

    const std::string tail(20000, 't');
    // 6 + 20000 bytes no longer fit in 16 KiB, so the buffer takes a 32 KiB block, copies the 6
    // bytes over and releases the old block.
    buffer.Append(tail.data(), tail.size());
    EXPECT_NE(buffer.Data(), oldData);
    EXPECT_EQ(buffer.Capacity(), 32 * KiB);
    ASSERT_EQ(buffer.Length(), 6 + tail.size());
    EXPECT_EQ(std::string(buffer.Data(), buffer.Length()), "header" + tail);
    // The outgrown 16 KiB block is kept, since the cache knows only two blocks.
    EXPECT_EQ(cache.BlockCount(), 2u);
    EXPECT_EQ(cache.FreeBlockCount(), 1u) << "the outgrown block goes back to the cache";
}

TEST_F(ScratchBufferTest, GrowingReusesACachedBlockLargeEnough) {
    const ScratchCache::Block spare = cache.Acquire(32 * KiB);
    cache.Release(spare.data);

    ScratchBuffer buffer(cache);
    // The cached 32 KiB block is the first free one large enough, so it is taken even though 16
    // KiB would do.
    buffer.Append("ab", 2);  // takes the cached 32 KiB block: first fit
    EXPECT_EQ(buffer.Data(), spare.data);
    buffer.Reserve(20000);
    EXPECT_EQ(buffer.Data(), spare.data) << "room enough already, no new block";
    EXPECT_EQ(cache.BlockCount(), 1u);
}

TEST_F(ScratchBufferTest, ReserveNeverShrinks) {
    // 40000 bytes start the buffer with a 48 KiB block.
    ScratchBuffer buffer(40000, cache);
    const char* data = buffer.Data();
    buffer.Reserve(10);
    EXPECT_EQ(buffer.Data(), data);
    EXPECT_EQ(buffer.Capacity(), 48 * KiB);
}

TEST_F(ScratchBufferTest, SetLengthGrowsAndKeepsBytes) {
    ScratchBuffer buffer(cache);
    buffer.Append("xyz", 3);
    // 17 KiB exceeds the first 16 KiB block, so the buffer moves to a 32 KiB block and keeps the
    // first 3 bytes.
    buffer.SetLength(17 * KiB);
    EXPECT_EQ(buffer.Length(), 17 * KiB);
    EXPECT_GE(buffer.Capacity(), 17 * KiB);
    EXPECT_EQ(std::string(buffer.Data(), 3), "xyz");
    // Clear only resets the length; the 32 KiB block stays with the buffer.
    buffer.Clear();
    EXPECT_EQ(buffer.Length(), 0u);
    EXPECT_EQ(buffer.Capacity(), 32 * KiB);
}

TEST_F(ScratchBufferTest, DestructionReleasesTheBlockToTheCache) {
    {
        // A 100-byte buffer holds one 16 KiB block, kept by the cache on destruction because it is
        // the only one.
        ScratchBuffer buffer(100, cache);
        EXPECT_EQ(cache.FreeBlockCount(), 0u);
    }
    EXPECT_EQ(cache.BlockCount(), 1u);
    EXPECT_EQ(cache.FreeBlockCount(), 1u);
}

TEST_F(ScratchBufferTest, MovedFromBufferNoLongerOwnsTheBlock) {
    ScratchBuffer target(cache);
    {
        ScratchBuffer source(100, cache);
        source.Append("abc", 3);
        target = std::move(source);
        EXPECT_EQ(source.Data(), nullptr);
        EXPECT_EQ(source.Capacity(), 0u);
    }
    // No free block after source's destructor shows the block moved to target and source had
    // nothing left to release.
    EXPECT_EQ(cache.FreeBlockCount(), 0u) << "the source released the block it gave away";
    EXPECT_EQ(std::string(target.Data(), target.Length()), "abc");

    ScratchBuffer constructed(std::move(target));
    EXPECT_EQ(target.Data(), nullptr);
    EXPECT_EQ(constructed.Length(), 3u);
}

TEST_F(ScratchBufferTest, ReleaseEmptiesTheBuffer) {
    ScratchBuffer buffer(cache);
    buffer.Append("abc", 3);
    // Release hands the block back to the cache at once and leaves the buffer empty, with no data
    // and no capacity.
    buffer.Release();
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.Length(), 0u);
    EXPECT_EQ(buffer.Capacity(), 0u);
    EXPECT_EQ(cache.FreeBlockCount(), 1u);
}

TEST(EditorScratchCacheTest, DefaultHolderUsesTheProcessWideCache) {
    ScratchCache& shared = EditorScratchCache();
    EXPECT_EQ(&shared, &EditorScratchCache());
    // The shared cache may already hold blocks from other code in the process, so in-use blocks
    // are counted relative to this starting value.
    const std::size_t inUseBefore = shared.BlockCount() - shared.FreeBlockCount();
    {
        // A buffer built without a cache uses the process-wide one, so it adds exactly one in-use
        // block there.
        ScratchBuffer buffer;
        buffer.Append("a", 1);
        EXPECT_EQ(shared.BlockCount() - shared.FreeBlockCount(), inUseBefore + 1);
    }
    EXPECT_EQ(shared.BlockCount() - shared.FreeBlockCount(), inUseBefore);
}

}  // namespace
