// The executable's own path, finding a program on a search path, the private folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/private_directory.h"
#include "platform/program_location.h"
#include "platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// Creates a new private directory whose name starts with the test prefix. A failure is recorded as
// a nonfatal expectation carrying the error text, and the null result is still returned, so every
// caller asserts on it before use.
std::unique_ptr<platform::PrivateDirectory> MakeFolder() {
    std::string error;
    auto folder = platform::PrivateDirectory::Create("pellicor-location-test-", error);
    EXPECT_NE(folder, nullptr) << error;
    return folder;
}

// Parent folders are created first so nested paths work in one call. The one-byte file's
// permissions decide its role: owner_all makes it executable for the owner, while owner read and
// write leaves it a plain file that a program search must pass over.
void MakeFile(const fs::path& path, bool executable) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "x";
    fs::permissions(
        path, executable ? fs::perms::owner_all : fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ProgramLocation, ExecutablePathIsThisTestProgram) {
    const std::string path = platform::ExecutablePath();
    const fs::path native = platform::PathFromUtf8(path);
    EXPECT_TRUE(native.is_absolute()) << path;
    EXPECT_EQ(native.stem().string(), "platform_tests");
    EXPECT_TRUE(platform::IsExecutableFile(path));
    EXPECT_EQ(platform::ExecutableDirectory(), platform::Utf8FromPath(native.parent_path()));
}

TEST(ProgramLocation, SearchPathTakesTheFirstExecutableAndSkipsEmptyEntries) {
    const auto folder = MakeFolder();
    ASSERT_NE(folder, nullptr);
    const fs::path root = platform::PathFromUtf8(folder->Path());
    const std::string name = "tool";
    // kExecutableSuffix is appended so the file name matches what FindInSearchPath looks for under
    // the bare name on this platform.
    const std::string file = name + platform::kExecutableSuffix;
    MakeFile(root / "plain" / file, false);
    fs::create_directories(root / "folder" / file);  // a folder of that name is no program
    MakeFile(root / "中文 目录" / file, true);
    MakeFile(root / "later" / file, true);
    const char sep = platform::kSearchPathSeparator;
    const auto dir = [&root](const char* sub) {
        return platform::Utf8FromPath(root / platform::PathFromUtf8(sub));
    };
    // The leading separator makes an empty first entry and the doubled separator after "plain"
    // makes another. "plain" holds a non-executable file and "folder" holds a directory of that
    // name, so the hit is the non-ASCII entry, and "later" is never reached.
    const std::string search = std::string(1, sep) + dir("plain") + sep + sep + dir("folder") +
                               sep + dir("中文 目录") + sep + dir("later");
    EXPECT_EQ(platform::FindInSearchPath(name, search),
              platform::Utf8FromPath(root / platform::PathFromUtf8("中文 目录") / file));
    // An empty string means nothing was found: a list with no usable program, an empty search
    // path, and a path of nothing but separators all give it.
    EXPECT_EQ(platform::FindInSearchPath(name, dir("plain") + sep + dir("folder")), "");
    EXPECT_EQ(platform::FindInSearchPath(name, ""), "");
    EXPECT_EQ(platform::FindInSearchPath(name, std::string(3, sep)), "");
}

TEST(ProgramLocation, EnvironmentVariables) {
    ::setenv("PELLICOR_LOCATION_TEST", "值 value", 1);
    EXPECT_EQ(platform::EnvironmentVariable("PELLICOR_LOCATION_TEST"), "值 value");
    ::unsetenv("PELLICOR_LOCATION_TEST");
    EXPECT_EQ(platform::EnvironmentVariable("PELLICOR_LOCATION_TEST"), "");
}

// The inner block scopes both folders, so leaving it destroys them. The check after the block
// proves that destruction removes a directory holding nested subfolders and files.
TEST(PrivateDirectory, OnlyTheUserMayEnterAndDestructionRemovesEverything) {
    std::string path;
    {
        const auto first = MakeFolder();
        const auto second = MakeFolder();
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        path = first->Path();
        EXPECT_NE(path, second->Path());
        const fs::path native = platform::PathFromUtf8(path);
        EXPECT_TRUE(fs::is_directory(native));
        // Masking with perms::all drops special bits, so equality with owner_all means group and
        // others get no permission at all.
        EXPECT_EQ(fs::status(native).permissions() & fs::perms::all, fs::perms::owner_all);
        MakeFile(native / "sub" / "deeper" / "bak.asm", false);
        MakeFile(native / "code.bin", false);
    }
    EXPECT_FALSE(fs::exists(platform::PathFromUtf8(path)));
}

TEST(PrivateDirectory, MadeUnderTmpdir) {
    const auto outer = MakeFolder();
    ASSERT_NE(outer, nullptr);
    // TMPDIR is saved, pointed at the outer folder only while the inner one is made, and restored
    // before any assertion. A failing ASSERT returns early, so restoring first keeps the changed
    // variable from reaching later tests.
    const std::string saved = platform::EnvironmentVariable("TMPDIR");
    ::setenv("TMPDIR", outer->Path().c_str(), 1);
    const auto inner = MakeFolder();
    // A saved empty value is restored as unset rather than as an empty variable.
    if (saved.empty()) {
        ::unsetenv("TMPDIR");
    } else {
        ::setenv("TMPDIR", saved.c_str(), 1);
    }
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(platform::PathFromUtf8(inner->Path()).parent_path(),
              platform::PathFromUtf8(outer->Path()));
}

}  // namespace
