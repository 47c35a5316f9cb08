// Faults while saving: folders and files the user may not write, and a saving process killed
// at random moments. The target is always the complete old or the complete new file, and a
// failed save says so and leaves the document modified. The next save removes what killed
// saves of the same target left behind, and nothing else.
#ifdef _WIN32
// Windows: the same faults through the system's own means (read-only attribute, a target
// another program holds without sharing, a live save's open temporary file).
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/document/doc_test_support.h"
#include "tests/document/temp_dir.h"

// After the project headers: windows.h defines VK_ macros that would rename their keys.
#include <windows.h>

namespace {

namespace fs = std::filesystem;

std::wstring Wide(const std::string& path) {
    return TempDir::Path(path).wstring();
}

// Sets the last write an hour back, for folders too (which need backup semantics to open).
void MakeIdle(const std::string& path) {
    HANDLE handle = CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE) << path;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{};
    ticks.LowPart = now.dwLowDateTime;
    ticks.HighPart = now.dwHighDateTime;
    ticks.QuadPart -= 3600ull * 10'000'000ull;
    const FILETIME anHourAgo{ticks.LowPart, ticks.HighPart};
    EXPECT_TRUE(SetFileTime(handle, nullptr, nullptr, &anHourAgo));
    CloseHandle(handle);
}

std::vector<std::string> FolderNames(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(TempDir::Path(folder)))
        names.push_back(TempDir::Utf8(entry.path().filename()));
    std::sort(names.begin(), names.end());
    return names;
}

// A failed save returns false with a reason, keeps the document modified, leaves the old file
// as it was and no temporary file beside it.
void ExpectRefusedSave(const std::string& target, const std::string& old) {
    auto doc = MakeDoc("new text");
    doc->SetModifiedFlag(true);
    EXPECT_FALSE(doc->OnSaveDocument(target));
    EXPECT_FALSE(doc->LastError().empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(TempDir::Read(target), old);
    EXPECT_EQ(FolderNames(TempDir::Utf8(TempDir::Path(target).parent_path())),
              std::vector<std::string>{TempDir::Utf8(TempDir::Path(target).filename())});
}

TEST(WindowsSave, OverAReadOnlyFileFails) {
    TempDir dir;
    const std::string target = dir.File("keep.asm");
    TempDir::Write(target, "old contents\r\n");
    ASSERT_TRUE(SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_READONLY));
    ExpectRefusedSave(target, "old contents\r\n");
    SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Another program has the file open and lets nobody delete or replace it: the swap fails and
// the old text stays.
TEST(WindowsSave, OverAFileHeldWithoutSharingFails) {
    TempDir dir;
    const std::string target = dir.File("held.asm");
    TempDir::Write(target, "old contents\r\n");
    HANDLE held = CreateFileW(Wide(target).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ExpectRefusedSave(target, "old contents\r\n");
    CloseHandle(held);
}

TEST(WindowsSave, ReplacingKeepsTheTargetsAttributes) {
    TempDir dir;
    const std::string target = dir.File("hidden.asm");
    TempDir::Write(target, "old");
    ASSERT_TRUE(SetFileAttributesW(Wide(target).c_str(), FILE_ATTRIBUTE_HIDDEN));
    auto doc = MakeDoc("new");
    ASSERT_TRUE(doc->OnSaveDocument(target)) << doc->LastError();
    EXPECT_EQ(TempDir::Read(target), "new");
    EXPECT_NE(GetFileAttributesW(Wide(target).c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(FolderNames(dir.Path()), std::vector<std::string>{"hidden.asm"});
}

TEST(KilledSave, LeavesTheCompleteOldOrNewFileAndLeftoversDoNotHurt) {
    GTEST_SKIP() << "kills a forked child in the middle of a save; Windows has no fork, and the "
                    "leftover cleanup after such a kill is checked by the test below";
}

struct Neighbour {
    const char* name;
    enum Kind { File, Folder, HeldFile } kind;
    bool idle;
    bool removed;
};

const Neighbour kNeighbours[] = {
    {"t.asm.0123abcd.tmp", Neighbour::File, true, true},
    {"t.asm.ffffffff.tmp", Neighbour::File, true, true},
    {"t.asm.89abcdef.tmp", Neighbour::File, false, false},     // written just now
    {"t.asm.deadbeef.tmp", Neighbour::HeldFile, true, false},  // a live save holds it
    {"t.asm.0badf00d.tmp", Neighbour::Folder, true, false},
    // Saves write lower case (a name differing only in case would be the same file here).
    {"t.asm.ABCDEF01.tmp", Neighbour::File, true, false},
    {"t.asm.0123abc.tmp", Neighbour::File, true, false},    // seven digits
    {"t.asm.0123abcde.tmp", Neighbour::File, true, false},  // nine digits
    {"t.asm.0123abcg.tmp", Neighbour::File, true, false},   // not hex
    {"t.asm0123abcd.tmp", Neighbour::File, true, false},
    {"t.asm.0123abcd.tmpx", Neighbour::File, true, false},
    {"xt.asm.0123abcd.tmp", Neighbour::File, true, false},
    {"u.asm.0123abcd.tmp", Neighbour::File, true, false},
    {"t.asm.0123abcd", Neighbour::File, true, false},
};

TEST(LeftoverTempFiles, TheNextSaveRemovesOnlyAbandonedTempFilesOfItsTarget) {
    TempDir dir;
    const std::string target = dir.File("t.asm");
    TempDir::Write(target, "old");
    std::vector<HANDLE> held;
    for (const Neighbour& n : kNeighbours) {
        const std::string path = dir.File(n.name);
        if (n.kind == Neighbour::Folder) {
            ASSERT_TRUE(fs::create_directory(TempDir::Path(path)));
        } else {
            TempDir::Write(path, "bytes");
        }
        if (n.idle) MakeIdle(path);
        // Held the way a save holds its temporary file: open for writing, shared for reading.
        if (n.kind == Neighbour::HeldFile) {
            HANDLE handle = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            ASSERT_NE(handle, INVALID_HANDLE_VALUE);
            held.push_back(handle);
        }
    }
    auto doc = MakeDoc("new");
    ASSERT_TRUE(doc->OnSaveDocument(target)) << doc->LastError();
    EXPECT_EQ(TempDir::Read(target), "new");
    for (const Neighbour& n : kNeighbours) {
        EXPECT_EQ(!fs::exists(TempDir::Path(dir.File(n.name))), n.removed) << n.name;
    }
    for (HANDLE handle : held) CloseHandle(handle);
}

}  // namespace

#else
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "tests/child_process.h"
#include "tests/document/doc_test_support.h"
#include "tests/document/temp_dir.h"
#include "tests/test_seed.h"

namespace {

namespace fs = std::filesystem;

// Temporary files count as left over only when untouched for a while: sets a file's times an
// hour back, as if the save that wrote it had been killed long ago.
void MakeIdle(const std::string& path) {
    const struct timespec anHourAgo = {::time(nullptr) - 3600, 0};
    const struct timespec times[2] = {anHourAgo, anHourAgo};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// Names in a folder other than the target's, sorted.
std::vector<std::string> OtherNames(const std::string& folder, const std::string& targetName) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.path().filename() != targetName) names.push_back(entry.path().filename());
    }
    std::sort(names.begin(), names.end());
    return names;
}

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
                                  child_process::kUnprivilegedId),
                          0);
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

    // Temporary files of killed saves may remain; the next save is not disturbed by them and,
    // once they are old enough to be told from a live save's, removes them. Files of similar
    // names that are not this target's leftovers stay.
    const std::vector<std::string> leftovers = OtherNames(dir.Path(), "big.asm");
    std::printf("killed saves left %zu temporary files\n", leftovers.size());
    for (const std::string& name : leftovers) {
        EXPECT_TRUE(name.size() == std::string("big.asm.12345678.tmp").size() &&
                    name.rfind("big.asm.", 0) == 0 && name.ends_with(".tmp"))
            << "unexpected file " << name;
        MakeIdle(dir.File(name));
    }
    const std::vector<std::string> unrelated = {"big.asm.1234567.tmp", "other.asm.1234abcd.tmp",
                                                "big.asm.1234abcd.tmp.bak"};
    for (const std::string& name : unrelated) {
        TempDir::Write(dir.File(name), "not a leftover of this target");
        MakeIdle(dir.File(name));
    }
    auto doc = MakeDoc("final");
    ASSERT_TRUE(doc->OnSaveDocument(target)) << doc->LastError();
    EXPECT_EQ(TempDir::Read(target), "final");
    std::vector<std::string> expected = unrelated;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(OtherNames(dir.Path(), "big.asm"), expected);
}

// What the next save of "t.asm" does with files beside it: only idle regular files of this
// user, named exactly as its temporary files, that no save holds, are removed.
struct Neighbour {
    const char* name;
    enum Kind { File, Folder, Link, LockedFile, OtherOwner } kind;
    bool idle;
    bool removed;
};

const Neighbour kNeighbours[] = {
    {"t.asm.0123abcd.tmp", Neighbour::File, true, true},
    {"t.asm.ffffffff.tmp", Neighbour::File, true, true},
    {"t.asm.89abcdef.tmp", Neighbour::File, false, false},       // written just now
    {"t.asm.deadbeef.tmp", Neighbour::LockedFile, true, false},  // a live save holds it
    {"t.asm.0badf00d.tmp", Neighbour::Folder, true, false},
    {"t.asm.cafebabe.tmp", Neighbour::Link, true, false},
    {"t.asm.00000001.tmp", Neighbour::OtherOwner, true, false},
    {"t.asm.0123ABCD.tmp", Neighbour::File, true, false},   // saves write lower case
    {"t.asm.0123abc.tmp", Neighbour::File, true, false},    // seven digits
    {"t.asm.0123abcde.tmp", Neighbour::File, true, false},  // nine digits
    {"t.asm.0123abcg.tmp", Neighbour::File, true, false},   // not hex
    {"t.asm0123abcd.tmp", Neighbour::File, true, false},
    {"t.asm.0123abcd.tmpx", Neighbour::File, true, false},
    {"xt.asm.0123abcd.tmp", Neighbour::File, true, false},
    {"u.asm.0123abcd.tmp", Neighbour::File, true, false},
    {"t.asm.0123abcd", Neighbour::File, true, false},
};

TEST(LeftoverTempFiles, TheNextSaveRemovesOnlyAbandonedTempFilesOfItsTarget) {
    TempDir dir;
    const std::string target = dir.File("t.asm");
    TempDir::Write(target, "old");
    std::vector<int> heldLocks;
    for (const Neighbour& n : kNeighbours) {
        const std::string path = dir.File(n.name);
        switch (n.kind) {
            case Neighbour::Folder:
                ASSERT_TRUE(fs::create_directory(path));
                break;
            case Neighbour::Link:
                ASSERT_EQ(::symlink("t.asm", path.c_str()), 0);
                break;
            default:
                TempDir::Write(path, "bytes");
                break;
        }
        if (n.kind == Neighbour::LockedFile) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX), 0);
            heldLocks.push_back(fd);
        }
        // Only root can give a file away; otherwise it stays ours and counts as a leftover.
        if (n.kind == Neighbour::OtherOwner && ::geteuid() == 0) {
            ASSERT_EQ(::chown(path.c_str(), child_process::kUnprivilegedId,
                              child_process::kUnprivilegedId),
                      0);
        }
        if (n.idle) MakeIdle(path);
    }

    auto doc = MakeDoc("new");
    ASSERT_TRUE(doc->OnSaveDocument(target)) << doc->LastError();
    EXPECT_EQ(TempDir::Read(target), "new");
    for (const Neighbour& n : kNeighbours) {
        const bool ownedByAnother = n.kind == Neighbour::OtherOwner && ::geteuid() == 0;
        const bool shouldGo = n.removed || (n.kind == Neighbour::OtherOwner && !ownedByAnother);
        EXPECT_EQ(!fs::exists(fs::symlink_status(dir.File(n.name))), shouldGo) << n.name;
    }
    for (const int fd : heldLocks) ::close(fd);
}

}  // namespace

#endif
