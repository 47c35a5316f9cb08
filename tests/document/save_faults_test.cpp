// Faults while saving: folders and files the user may not write, and a saving process killed
// at random moments. The target is always the complete old or the complete new file, and a
// failed save says so and leaves the document modified.
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include "tests/child_process.h"
#include "tests/document/doc_test_support.h"
#include "tests/document/temp_dir.h"
#include "tests/test_seed.h"

namespace {

namespace fs = std::filesystem;

// A folder inside the test's temporary directory that belongs to the unprivileged user, with a
// target file in it, so the only thing that can refuse the save is the permission bits.
struct UnprivilegedSave : ::testing::Test {
    TempDir dir;
    std::string folder, target;
    const std::string old = "old contents\r\n";
    void SetUp() override {
        ::chmod(dir.Path().c_str(), 0755);
        folder = dir.File("work");
        fs::create_directory(folder);
        target = folder + "/keep.asm";
        TempDir::Write(target, old);
        for (const std::string& path : {folder, target}) {
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(path.c_str(), child_process::kUnprivilegedId,
                                  child_process::kUnprivilegedId), 0);
            }
        }
    }
    void TearDown() override { ::chmod(folder.c_str(), 0755); }

    // Saves new text over the target as the unprivileged user; "" when the save failed as it
    // should: false returned, a reason given, the document still modified.
    void ExpectRefusedSave() {
        const auto outcome = child_process::Run([&]() -> std::string {
            child_process::DropPrivilegesOrExit();
            auto doc = MakeDoc("new text");
            doc->SetModifiedFlag(true);
            if (doc->OnSaveDocument(target)) return "the save succeeded";
            if (doc->LastError().empty()) return "no reason given";
            if (!doc->IsModified()) return "the document was marked saved";
            return "";
        });
        if (!outcome.ran) GTEST_SKIP() << "cannot become an unprivileged user here";
        EXPECT_EQ(outcome.failure, "");
        EXPECT_EQ(TempDir::Read(target), old);
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(entry.path().filename(), "keep.asm") << "left behind: " << entry.path();
        }
    }
};

TEST_F(UnprivilegedSave, IntoAReadOnlyFolderFails) {
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    ExpectRefusedSave();
}

// Replacing the file by renaming a new one over it would need only the folder's permission;
// a file the user may not write must stay as it is all the same.
TEST_F(UnprivilegedSave, OverAReadOnlyFileFails) {
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    ExpectRefusedSave();
}

TEST_F(UnprivilegedSave, OverAWritableFileSucceeds) {
    const auto outcome = child_process::Run([&]() -> std::string {
        child_process::DropPrivilegesOrExit();
        auto doc = MakeDoc("new text");
        return doc->OnSaveDocument(target) ? "" : "save failed: " + doc->LastError();
    });
    if (!outcome.ran) GTEST_SKIP() << "cannot become an unprivileged user here";
    EXPECT_EQ(outcome.failure, "");
    EXPECT_EQ(TempDir::Read(target), "new text");
}

// Lines of one repeated letter, large enough that a save takes many writes.
std::string Version(char letter, size_t bytes) {
    std::string line(63, letter);
    line += "\n";
    std::string text;
    while (text.size() < bytes) text += line;
    return text;
}

TEST(KilledSave, LeavesTheCompleteOldOrNewFileAndLeftoversDoNotHurt) {
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PELLICOR_TEST_SEED)");
    std::mt19937 random(seed);
    TempDir dir;
    const std::string target = dir.File("big.asm");
    const std::string a = Version('a', 2 << 20), b = Version('b', 3 << 19);
    TempDir::Write(target, a);

    int sawA = 0, sawB = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // Saves the two versions in turn until killed.
            auto docA = MakeDoc(a), docB = MakeDoc(b);
            for (;;) {
                (void)docB->OnSaveDocument(target);
                (void)docA->OnSaveDocument(target);
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 300'000));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        const std::string now = TempDir::Read(target);
        ASSERT_TRUE(now == a || now == b)
            << "round " << round << ": the target has " << now.size() << " bytes";
        (now == a ? sawA : sawB) += 1;
    }
    std::printf("killed saves: target old/new %d/%d times\n", sawA, sawB);

    // Temporary files of killed saves may remain; the next save is not disturbed by them.
    size_t leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir.Path())) leftovers += entry.path() != target;
    std::printf("killed saves left %zu temporary files\n", leftovers);
    auto doc = MakeDoc("final");
    ASSERT_TRUE(doc->OnSaveDocument(target)) << doc->LastError();
    EXPECT_EQ(TempDir::Read(target), "final");
}

}  // namespace
