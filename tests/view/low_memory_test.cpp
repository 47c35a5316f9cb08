// Exhausted memory: with an address-space limit, a load that cannot get memory fails with
// notice 258 and keeps the document it had, and an edit that cannot get memory leaves the
// text and its undo history consistent. Each case runs in a forked child under the limit.
#ifdef _WIN32
#include <gtest/gtest.h>

// Windows has no fork and no address-space limit for a part of a process.
TEST(LowMemory, ALoadThatCannotGetMemoryFailsWithNotice258AndKeepsTheDocument) {
    GTEST_SKIP() << "needs an address-space limit (setrlimit) inside a forked child";
}
TEST(LowMemory, AnEditThatCannotGetMemoryLeavesTextAndHistoryConsistent) {
    GTEST_SKIP() << "needs an address-space limit (setrlimit) inside a forked child";
}
#else
#include <sys/resource.h>

#include <cstdio>
#include <fstream>

#include "tests/child_process.h"
#include "tests/document/temp_dir.h"
#include "tests/view/view_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
#define PELLICOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PELLICOR_ASAN 1
#endif
#endif

namespace {

// The sanitizer reserves terabytes of address space for its shadow memory at start-up, so an
// address-space limit cannot be set under it.
bool AddressLimitUsable() {
#ifdef PELLICOR_ASAN
    return false;
#else
    return true;
#endif
}

size_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    statm >> pages;
    return pages * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// Limits this process's address space to what it uses now plus `headroom` bytes, until
// destroyed.
class AddressLimit {
public:
    explicit AddressLimit(size_t headroom) {
        ::getrlimit(RLIMIT_AS, &m_saved);
        struct rlimit tight = m_saved;
        tight.rlim_cur = AddressSpaceInUse() + headroom;
        ::setrlimit(RLIMIT_AS, &tight);
    }
    ~AddressLimit() { ::setrlimit(RLIMIT_AS, &m_saved); }
    AddressLimit(const AddressLimit&) = delete;
    AddressLimit& operator=(const AddressLimit&) = delete;

private:
    struct rlimit m_saved {};
};

constexpr size_t kMiB = 1 << 20;

// A text of `bytes` bytes in lines of 64 (or one line when lineLength is 0).
std::string BigText(size_t bytes, size_t lineLength) {
    std::string text(bytes, 'x');
    if (lineLength > 0) {
        for (size_t i = lineLength; i + 1 < bytes; i += lineLength) {
            text[i - 2] = '\r';
            text[i - 1] = '\n';
        }
    }
    return text;
}

std::string Describe(const ::testing::AssertionResult& result) {
    return result ? "" : result.message();
}

TEST(LowMemory, ALoadThatCannotGetMemoryFailsWithNotice258AndKeepsTheDocument) {
    if (!AddressLimitUsable()) GTEST_SKIP() << "address-space limits do not work under ASan";
    TempDir dir;
    const std::string small = dir.File("small.asm"), big = dir.File("big.asm");
    TempDir::Write(small, "before\r\ntext");
    TempDir::Write(big, BigText(48 * kMiB, 64));

    int refused = 0;
    for (const size_t headroom : {8 * kMiB, 56 * kMiB, 96 * kMiB, 140 * kMiB, 1024 * kMiB}) {
        SCOPED_TRACE("headroom " + std::to_string(headroom / kMiB) + " MiB");
        const auto outcome = child_process::Run([&]() -> std::string {
            auto editor = EditorWith("");
            CPfxEditDoc& doc = editor->Doc();
            if (!doc.OnOpenDocument(small)) return "cannot open the small file";
            doc.SetModifiedFlag(true);
            bool opened;
            {
                AddressLimit limit(headroom);
                opened = doc.OnOpenDocument(big);
            }
            if (opened) {
                return Describe(TableInvariantsHold(doc)) +
                       (doc.lineCount == 786432 ? "" : " wrong line count");
            }
            std::string failure = Describe(TableInvariantsHold(doc));
            if (JoinedText(doc) != "before\r\ntext") failure += " the text changed;";
            if (!doc.IsModified()) failure += " the modified flag was cleared;";
            if (doc.GetPathName() != small) failure += " the path changed;";
            bool noticed = false;
            for (const auto& [code, value] : editor->Notices())
                noticed |= code == kNoticeOutOfMemory;
            if (!noticed) failure += " no notice 258;";
            if (doc.LastError().empty()) failure += " no reason given;";
            return failure.empty() ? "refused" : failure;
        });
        ASSERT_TRUE(outcome.ran);
        if (outcome.failure == "refused") {
            ++refused;
        } else {
            EXPECT_EQ(outcome.failure, "");
        }
    }
    std::printf("%d of 5 address-space limits refused the load\n", refused);
    EXPECT_GE(refused, 1) << "no limit was tight enough to exercise the failure";
}

// An insertion that runs out of memory either happens whole, with its undo record, or not at
// all; wrapped, a layout that cannot get memory leaves the new lines unwrapped but consistent.
TEST(LowMemory, AnEditThatCannotGetMemoryLeavesTextAndHistoryConsistent) {
    if (!AddressLimitUsable()) GTEST_SKIP() << "address-space limits do not work under ASan";
    int failedEdits = 0, edits = 0;
    for (const bool wrapped : {false, true})
        for (const size_t lineLength : {size_t{0}, size_t{64}}) {
            for (const size_t headroom : {1 * kMiB, 12 * kMiB, 40 * kMiB}) {
                SCOPED_TRACE("headroom " + std::to_string(headroom / kMiB) + " MiB, lines of " +
                             std::to_string(lineLength) + (wrapped ? ", wrapped" : ""));
                ++edits;
                const auto outcome = child_process::Run([&]() -> std::string {
                    auto editor = EditorWith("start\r\ntext");
                    CPfxEditView& view = editor->View();
                    CPfxEditDoc& doc = editor->Doc();
                    if (wrapped) view.SetWrapMode(1, 0);
                    editor->TypeBytes("ab");
                    const std::string initial = "start\r\ntext";
                    const std::string before = JoinedText(doc);
                    const std::string insert = BigText(8 * kMiB, lineLength);
                    bool threw = false;
                    {
                        AddressLimit limit(headroom);
                        try {
                            view.InsertTextAt(1, 2, insert.data(), static_cast<int>(insert.size()));
                        } catch (const std::exception&) {
                            threw = true;
                        }
                    }
                    std::string failure = Describe(TableInvariantsHold(doc));
                    const std::string after = JoinedText(doc);
                    const std::string withInsert =
                        before.substr(0, 11) + insert + before.substr(11);
                    if (after != before && after != withInsert) {
                        failure += " the text is neither the old nor the new text;";
                    }
                    while (view.CanUndo()) view.Undo();
                    if (JoinedText(doc) != initial)
                        failure += " undoing everything missed the start;";
                    while (view.CanRedo()) view.Redo();
                    if (JoinedText(doc) != after) failure += " redoing everything missed the end;";
                    failure += Describe(TableInvariantsHold(doc));
                    if (!failure.empty()) return failure;
                    return threw ? "threw" : "";
                });
                ASSERT_TRUE(outcome.ran);
                if (outcome.failure == "threw") {
                    ++failedEdits;
                } else {
                    EXPECT_EQ(outcome.failure, "");
                }
            }
        }
    std::printf("%d of %d edits ran out of memory\n", failedEdits, edits);
    EXPECT_GE(failedEdits, 1) << "no limit was tight enough to exercise the failure";
}

}  // namespace

#endif
