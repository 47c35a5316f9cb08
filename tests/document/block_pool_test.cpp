// Tests of the small-block pools: class choice, block lifetime, free-list reuse, list order.
#include "editor/document/block_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

// Class index that ClassForSize gives for requests no class can hold, as the 257-byte case
// expects. No loop index over the classes ever equals it, so a heap case demands zero blocks in
// every class.
constexpr int kHeap = -1;

// Each test gets a fresh BlockPools, so all counts start at zero. Tests free every slot they take,
// so the closing counts show whether each block went back.
struct PoolTest : ::testing::Test {
    BlockPools pools;

    int TotalBlocks() const {
        int total = 0;
        for (int i = 0; i < BlockPools::kClassCount; ++i) total += pools.BlockCount(i);
        return total;
    }

    // Allocates `count` slots of a class and returns them in allocation order.
    std::vector<void*> Fill(int classIndex, int count) {
        std::vector<void*> slots;
        for (int i = 0; i < count; ++i)
            slots.push_back(pools.Allocate(BlockPools::kClassSizes[classIndex]));
        return slots;
    }
};

struct ClassChoiceCase {
    const char* name;
    std::size_t size;
    int expectedClass;
};

// Cases sit on class edges: 8 bytes still fit class 0 while 9 move to class 1, 25 lands in class 3
// and 33 in class 4, and 256 is the last size class 6 takes while 257 goes to the heap.
const ClassChoiceCase kClassChoiceCases[] = {
    {"zero_bytes_take_the_smallest_class", 0, 0},
    {"one_byte", 1, 0},
    {"eight_bytes_fill_the_smallest_class", 8, 0},
    {"nine_bytes_need_the_next_class", 9, 1},
    {"twenty_five_bytes_skip_to_32", 25, 3},
    {"thirty_three_bytes_jump_to_64", 33, 4},
    {"two_hundred_fifty_six_bytes_fill_the_largest_class", 256, 6},
    {"two_hundred_fifty_seven_bytes_go_to_the_heap", 257, kHeap},
};

struct ClassChoiceTest : PoolTest, ::testing::WithParamInterface<ClassChoiceCase> {};

TEST_P(ClassChoiceTest, RequestIsServedBySmallestClassThatHoldsIt) {
    const ClassChoiceCase& c = GetParam();
    EXPECT_EQ(BlockPools::ClassForSize(c.size), c.expectedClass);

    // Besides the static choice, a real allocation must open exactly one block, in the expected
    // class or on the heap, and nothing elsewhere.
    void* p = pools.Allocate(c.size);
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < BlockPools::kClassCount; ++i) {
        EXPECT_EQ(pools.BlockCount(i), i == c.expectedClass ? 1 : 0) << "class " << i;
    }
    EXPECT_EQ(pools.HeapAllocationCount(), c.expectedClass == kHeap ? 1 : 0);

    // Freeing the only slot must hand its block back at once, leaving no empty block behind.
    pools.Free(p);
    EXPECT_EQ(TotalBlocks(), 0);
    EXPECT_EQ(pools.HeapAllocationCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ClassChoiceTest, ::testing::ValuesIn(kClassChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Per-class behaviour that depends on the slot count of a block.
struct PerClassTest : PoolTest, ::testing::WithParamInterface<int> {
    int ClassIndex() const { return GetParam(); }
    int SlotsPerBlock() const { return static_cast<int>(BlockPools::kSlotsPerBlock[GetParam()]); }
    std::size_t ClassSize() const { return BlockPools::kClassSizes[GetParam()]; }
};

TEST_P(PerClassTest, BlockHoldsItsSlotCountThenANewBlockStarts) {
    // Exactly one block's worth of slots fits in one block; the next request of the same size must
    // open a second.
    std::vector<void*> slots = Fill(ClassIndex(), SlotsPerBlock());
    EXPECT_EQ(pools.BlockCount(ClassIndex()), 1);
    slots.push_back(pools.Allocate(ClassSize()));
    EXPECT_EQ(pools.BlockCount(ClassIndex()), 2);
    for (void* p : slots) pools.Free(p);
    EXPECT_EQ(pools.BlockCount(ClassIndex()), 0);
}

TEST_P(PerClassTest, SlotsAreAlignedAndDoNotOverlap) {
    // One slot more than a block holds, so the check spans two blocks. Every slot gets its own
    // index byte before any is read back, so overlapping slots would show a foreign byte.
    std::vector<void*> slots = Fill(ClassIndex(), SlotsPerBlock() + 1);
    for (std::size_t i = 0; i < slots.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(slots[i]) % 8, 0u) << "slot " << i;
        std::memset(slots[i], static_cast<int>(i & 0xFF), ClassSize());
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const auto* bytes = static_cast<const unsigned char*>(slots[i]);
        for (std::size_t b = 0; b < ClassSize(); ++b) {
            ASSERT_EQ(bytes[b], i & 0xFF) << "slot " << i << " byte " << b;
        }
    }
    // Filling whole payloads must leave the headers intact, or freeing would go astray.
    for (void* p : slots) pools.Free(p);
    EXPECT_EQ(pools.BlockCount(ClassIndex()), 0);
}

INSTANTIATE_TEST_SUITE_P(Classes, PerClassTest, ::testing::Range(0, BlockPools::kClassCount));

TEST_F(PoolTest, BlockIsReturnedOnlyWhenItsLastSlotIsFreed) {
    // Two 8-byte requests share one class-0 block; freeing one leaves a live slot, so the block
    // must stay.
    void* first = pools.Allocate(8);
    void* second = pools.Allocate(8);
    pools.Free(first);
    EXPECT_EQ(pools.BlockCount(0), 1);
    pools.Free(second);
    EXPECT_EQ(pools.BlockCount(0), 0);
}

TEST_F(PoolTest, FreedSlotIsHandedOutAgain) {
    void* a = pools.Allocate(16);
    void* b = pools.Allocate(16);
    pools.Free(a);
    void* c = pools.Allocate(16);
    EXPECT_EQ(c, a);
    EXPECT_NE(c, b);
    EXPECT_EQ(pools.BlockCount(1), 1);
    pools.Free(b);
    pools.Free(c);
}

// Block A full, block B made for one more slot, then a slot of A freed: B is at the head of
// the list, so it serves the next request; only once B is full does A's free slot come back.
TEST_F(PoolTest, NewBlockGoesToTheHeadOfTheList) {
    const int perBlock = static_cast<int>(BlockPools::kSlotsPerBlock[0]);
    std::vector<void*> blockA = Fill(0, perBlock);
    std::vector<void*> blockB = Fill(0, 1);
    ASSERT_EQ(pools.BlockCount(0), 2);

    void* freedInA = blockA[perBlock / 2];
    pools.Free(freedInA);
    // Removed from the list so the final loop does not free it twice.
    blockA.erase(blockA.begin() + perBlock / 2);

    void* next = pools.Allocate(8);
    EXPECT_NE(next, freedInA) << "the older block was searched before the head";
    blockB.push_back(next);

    // B already holds 2 slots, so perBlock - 2 more fill it exactly; with B full, the next request
    // falls through to A.
    std::vector<void*> rest = Fill(0, perBlock - 2);
    blockB.insert(blockB.end(), rest.begin(), rest.end());
    EXPECT_EQ(pools.BlockCount(0), 2);

    void* afterBFull = pools.Allocate(8);
    EXPECT_EQ(afterBFull, freedInA);
    EXPECT_EQ(pools.BlockCount(0), 2);
    blockA.push_back(afterBFull);

    // A now holds perBlock - 1 old slots plus the reused one, so freeing them all empties A while
    // B stays.
    for (void* p : blockA) pools.Free(p);
    EXPECT_EQ(pools.BlockCount(0), 1);
    for (void* p : blockB) pools.Free(p);
    EXPECT_EQ(pools.BlockCount(0), 0);
}

TEST_F(PoolTest, EmptyingAMiddleBlockKeepsTheOthersUsable) {
    const int perBlock = static_cast<int>(BlockPools::kSlotsPerBlock[6]);
    // Three full blocks of the largest class; the middle one is then emptied, so the list must be
    // relinked around it.
    std::vector<void*> oldest = Fill(6, perBlock);
    std::vector<void*> middle = Fill(6, perBlock);
    std::vector<void*> newest = Fill(6, perBlock);
    ASSERT_EQ(pools.BlockCount(6), 3);

    for (void* p : middle) pools.Free(p);
    EXPECT_EQ(pools.BlockCount(6), 2);

    // One slot freed in each remaining block: both must still be reachable through the list.
    pools.Free(oldest.back());
    oldest.pop_back();
    pools.Free(newest.back());
    newest.pop_back();
    // The count check below confirms that 200 bytes fall in class 6. Each result is filed under
    // one list only so that it is freed once; which block served it is not checked.
    newest.push_back(pools.Allocate(200));
    oldest.push_back(pools.Allocate(200));
    EXPECT_EQ(pools.BlockCount(6), 2);

    for (void* p : oldest) pools.Free(p);
    for (void* p : newest) pools.Free(p);
    EXPECT_EQ(pools.BlockCount(6), 0);
}

TEST_F(PoolTest, HeapAllocationIsAlignedAndUsable) {
    // 1000 bytes is past every class, so it goes to the heap, yet it must still be 8-byte aligned,
    // writable over its full length, and open no block.
    void* p = pools.Allocate(1000);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 8, 0u);
    std::memset(p, 0x5A, 1000);
    EXPECT_EQ(TotalBlocks(), 0);
    pools.Free(p);
    EXPECT_EQ(pools.HeapAllocationCount(), 0);
}

TEST_F(PoolTest, FreeingNullDoesNothing) {
    void* p = pools.Allocate(8);
    pools.Free(nullptr);
    EXPECT_EQ(pools.BlockCount(0), 1);
    pools.Free(p);
}

TEST(BlockCountTest, ClassIndexOutsideTheTableCountsNothing) {
    BlockPools pools;
    void* p = pools.Allocate(8);
    EXPECT_EQ(pools.BlockCount(-1), 0);
    EXPECT_EQ(pools.BlockCount(BlockPools::kClassCount), 0);
    pools.Free(p);
}

TEST(EditorPoolsTest, SharedFunctionsUseTheProcessWidePools) {
    // The same object comes back on every call. These pools are shared by the whole process, so
    // counts are measured against their value before the test.
    EXPECT_EQ(&EditorPools(), &EditorPools());
    const int before = EditorPools().BlockCount(6) + EditorPools().HeapAllocationCount();
    std::vector<void*> slots;
    for (uint32_t i = 0; i < BlockPools::kSlotsPerBlock[6] + 1; ++i)
        slots.push_back(PoolAllocate(256));
    // 300 bytes go to the heap, adding one; the check asks for more than before + 1, so the
    // class-6 slots must have opened at least one block.
    void* big = PoolAllocate(300);
    EXPECT_GT(EditorPools().BlockCount(6) + EditorPools().HeapAllocationCount(), before + 1);
    for (void* p : slots) PoolFree(p);
    PoolFree(big);
    EXPECT_EQ(EditorPools().BlockCount(6) + EditorPools().HeapAllocationCount(), before);
}

// Random allocations and frees of every size; each live allocation carries a pattern that
// must survive, and the pools must hand every block back at the end.
TEST(BlockPoolSoakTest, RandomTrafficKeepsContentsAndReturnsAllBlocks) {
    const unsigned seed = 20240611;
    // A fixed seed makes every run repeat the same traffic, and the trace puts the seed into any
    // failure message. Sizes 0 to 300 reach every class and, from 257 up, the heap.
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> sizeOf(0, 300);

    struct Live {
        unsigned char* bytes;
        std::size_t size;
        unsigned char pattern;
    };
    BlockPools pools;
    std::vector<Live> live;
    // Checks the pattern, frees the allocation, then moves the last entry into its place, since
    // the order of live entries does not matter. An ASSERT inside only leaves the lambda, hence
    // the HasFatalFailure checks in the loops.
    auto freeAt = [&](std::size_t i) {
        for (std::size_t b = 0; b < live[i].size; ++b) {
            ASSERT_EQ(live[i].bytes[b], live[i].pattern) << "allocation of " << live[i].size;
        }
        pools.Free(live[i].bytes);
        live[i] = live.back();
        live.pop_back();
    };
    for (int step = 0; step < 20000; ++step) {
        // Three times in five the step allocates, so the live set tends to grow; an empty set
        // always allocates.
        if (live.empty() || random() % 5 < 3) {
            const std::size_t size = sizeOf(random);
            auto* bytes = static_cast<unsigned char*>(pools.Allocate(size));
            // The step number is cut to one byte. A size of 0 writes nothing, and freeAt then
            // checks nothing.
            const auto pattern = static_cast<unsigned char>(step);
            std::memset(bytes, pattern, size);
            live.push_back({bytes, size, pattern});
        } else {
            freeAt(random() % live.size());
        }
        if (HasFatalFailure()) return;
    }
    while (!live.empty() && !HasFatalFailure()) freeAt(live.size() - 1);
    for (int i = 0; i < BlockPools::kClassCount; ++i)
        EXPECT_EQ(pools.BlockCount(i), 0) << "class " << i;
    EXPECT_EQ(pools.HeapAllocationCount(), 0);
}

}  // namespace
