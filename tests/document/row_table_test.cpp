// RowTable: indexing across the gap, runs, growth and shrinking, and lazily shifted numbers.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "editor/document/row_table.h"
#include "tests/test_seed.h"

namespace {

// A row that remembers who it is through rowLength; heads carry a true line number.
LineRecord Row(int id, bool head, int number) {
    // Continuation rows get the kRowContinuation flag and line number -1, so only heads carry a
    // number; the id goes into the field the tests read back as rowLength.
    return LineRecord{head ? 0u : static_cast<uint32_t>(kRowContinuation), head ? number : -1, 0,
                      id, 0, -1, -1, nullptr, nullptr};
}

// Lists the ids of all rows in order through ForEachRun, which hands over contiguous runs of
// storage, for example one before the gap and one after it.
std::vector<int> Ids(RowTable& table) {
    std::vector<int> ids;
    table.ForEachRun(0, table.Count(), [&](LineRecord* run, int first, int n) {
        // Each run must start at the row where the previous one ended, so the runs cover the table
        // in order with no hole or overlap.
        EXPECT_EQ(first, static_cast<int>(ids.size()));
        for (int k = 0; k < n; ++k) ids.push_back(run[k].rowLength);
    });
    return ids;
}

TEST(RowTable, OpenAndRemoveKeepOrderAcrossTheGap) {
    RowTable table;
    table.Open(0, 6);
    for (int i = 0; i < 6; ++i) table.Put(i, Row(i, true, -1));
    table.Open(2, 2);  // [0 1 _ _ 2 3 4 5]
    table.Put(2, Row(10, true, -1));
    table.Put(3, Row(11, true, -1));
    // GapAt gives the row index where the gap begins: opening two rows at 2 and filling them
    // leaves it just after them, at 4.
    EXPECT_EQ(table.GapAt(), 4);
    EXPECT_EQ(Ids(table), (std::vector<int>{0, 1, 10, 11, 2, 3, 4, 5}));
    table.Remove(1, 3);  // the gap goes back and swallows 1 10 11
    // Removing rows 1 to 3 leaves the gap starting at row 1, where the removed rows were.
    EXPECT_EQ(table.GapAt(), 1);
    EXPECT_EQ(Ids(table), (std::vector<int>{0, 2, 3, 4, 5}));
    // Moving the gap changes only where the spare room sits in storage, never the order or
    // indexing of rows, so row 4 still has id 5.
    table.MoveGap(4);
    EXPECT_EQ(Ids(table), (std::vector<int>{0, 2, 3, 4, 5}));
    EXPECT_EQ(table[4].rowLength, 5);
}

TEST(RowTable, GrowingAndShrinkingWithTheGapInsideMovesTheRowsAfterIt) {
    RowTable table;
    const int n = 5000;
    table.Open(0, n);
    for (int i = 0; i < n; ++i) table.Put(i, Row(i, true, -1));
    // One row more than the spare room forces the table to grow.
    table.Open(10, table.Spare() + 1);  // grows while rows follow the gap
    // Count grows by exactly the rows opened, so this recovers Spare() + 1 as it was before the
    // call.
    const int opened = table.Count() - n;
    for (int i = 10; i < 10 + opened; ++i) table.Put(i, Row(-1, true, -1));
    table.Remove(10, opened);  // shrinks back while rows follow the gap
    // Removing the opened rows must give memory back, so the spare room ends up bounded instead of
    // staying at the grown size.
    EXPECT_LE(table.Spare(), 2560);
    std::vector<int> expected(n);
    for (int i = 0; i < n; ++i) expected[i] = i;
    EXPECT_EQ(Ids(table), expected);
}

// Random opens, removals, gap moves and renumberings against a vector of true numbers.
TEST(RowTable, LazyNumbersAgreeWithAPlainVectorUnderRandomEdits) {
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PELLICOR_TEST_SEED)");
    std::mt19937 rng(seed);
    RowTable table;
    std::vector<LineRecord> model;
    int nextId = 0;
    // Compares count, ids and LineNumber(i) row by row, so numbers shifted lazily after the gap
    // must read back equal to the model's plain values.
    auto check = [&](int step) {
        ASSERT_EQ(table.Count(), static_cast<int>(model.size())) << "step " << step;
        for (int i = 0; i < table.Count(); ++i) {
            ASSERT_EQ(table[i].rowLength, model[i].rowLength) << "step " << step << " row " << i;
            ASSERT_EQ(table.LineNumber(i), model[i].lineNumber) << "step " << step << " row " << i;
        }
    };
    for (int step = 0; step < 3000; ++step) {
        const int count = table.Count();
        // at runs from 0 to count inclusive, so opening at the very end is tested; for removal at
        // == count gives n == 0.
        const int at = static_cast<int>(rng() % (count + 1));
        switch (rng() % 5) {
            case 0:
            case 1: {  // open rows and give them numbers; shift every number after them
                // Usually 1 to 4 rows, but one time in 16 up to 300, enough to make the table
                // grow.
                const int n = 1 + static_cast<int>(rng() % (rng() % 16 == 0 ? 300 : 4));
                table.Open(at, n);
                model.insert(model.begin() + at, n, LineRecord{});
                for (int i = at; i < at + n; ++i) {
                    // About two rows in three are heads, numbered 100000 + index; the rest are
                    // continuations with -1.
                    model[i] = Row(nextId++, rng() % 3 != 0, 100000 + i);
                    table.Put(i, model[i]);
                }
                const int delta = static_cast<int>(rng() % 7) - 3;
                // The gap must sit right after the new rows so that ShiftNumbersAfterGap touches
                // only the rows the model shifts below.
                table.MoveGap(at + n);
                table.ShiftNumbersAfterGap(delta);
                for (size_t i = at + n; i < model.size(); ++i) {
                    // Continuation rows keep -1, matching a shift that applies to heads only.
                    if ((model[i].flags & kRowContinuation) == 0) model[i].lineNumber += delta;
                }
                break;
            }
            case 2: {
                // Clamped so the removal never runs past the last row.
                const int n = std::min(count - at, 1 + static_cast<int>(rng() % 40));
                table.Remove(at, n);
                model.erase(model.begin() + at, model.begin() + at + n);
                break;
            }
            case 3:
                table.MoveGap(at);
                break;
            default:
                // Only heads are renumbered, and at == count has no row to renumber.
                if (at < count && (model[at].flags & kRowContinuation) == 0) {
                    model[at].lineNumber = static_cast<int>(rng() % 1000);
                    table.SetLineNumber(at, model[at].lineNumber);
                }
        }
        // Checking every step is costly on large tables, so it runs each 50th step, or every step
        // while the table is under 100 rows.
        if (step % 50 == 0 || count < 100) check(step);
        // A failed ASSERT inside check only leaves the lambda, so the test stops here on the first
        // fatal failure.
        if (::testing::Test::HasFatalFailure()) return;
    }
    check(-1);
}

}  // namespace
