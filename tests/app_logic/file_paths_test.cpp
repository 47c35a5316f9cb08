// Paths as the shared logic handles them: absolute and clean, their parts, and whether two
// spellings name one file.
#include "app/logic/file_paths.h"

#include "tests/app_logic/logic_fixture.h"

namespace logictest {
namespace {

TEST(FilePaths, PartsOfAPath) {
    struct Case {
        const char* path;
        const char* fileName;
        const char* baseName;
    };
    const Case cases[] = {
        {"prog.asm", "prog.asm", "prog"},
        {"prog.v2.asm", "prog.v2.asm", "prog.v2"},
        {"Makefile", "Makefile", "Makefile"},
        {".hidden", ".hidden", ""},
        {"目录/汇编 文件.inc", "汇编 文件.inc", "汇编 文件"},
    };
    TempFolder folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = folder.Path() + "/" + c.path;
        EXPECT_EQ(app::FileNameOf(path), c.fileName);
        EXPECT_EQ(app::BaseNameOf(path), c.baseName);
        // FolderOf gives a folder that a file name can be appended to.
        EXPECT_EQ(app::FileNameOf(app::FolderOf(path) + "/x"), "x");
        // Joining a path's folder and file name gives back the same absolute path.
        EXPECT_EQ(app::AbsolutePath(app::JoinPath(app::FolderOf(path), c.fileName)),
                  app::AbsolutePath(path));
    }
}

TEST(FilePaths, AbsolutePathsAreCleanWhateverTheSpelling) {
    TempFolder folder;
    const std::string clean = app::AbsolutePath(folder.Path() + "/a/b.asm");
    // Each spelling holds one of a "." part, a "c/.." detour or repeated separators; AbsolutePath
    // removes all three.
    for (const std::string& spelling :
         {folder.Path() + "/a/./b.asm", folder.Path() + "/a/c/../b.asm",
          folder.Path() + "//a///b.asm"}) {
        SCOPED_TRACE(spelling);
        EXPECT_EQ(app::AbsolutePath(spelling), clean);
    }
    // A folder named with a trailing separator keeps its name.
    EXPECT_EQ(app::FileNameOf(app::AbsolutePath(folder.Path() + "/a/")), "a");
    // An empty path stays empty; it does not become the working folder.
    EXPECT_EQ(app::AbsolutePath(""), "");
    // Neither a nor b.asm exists on disk, so for this to be a folder, ".." must be resolved before
    // the last part is cut: .../a/b.asm/.. becomes .../a, whose folder is the temp folder.
    EXPECT_TRUE(app::IsFolder(app::FolderOf(clean + "/..")));
}

TEST(FilePaths, SameFileSeesThroughSpellingsButNotAcrossFiles) {
    TempFolder folder;
    const std::string a = folder.Write("a.asm", "a");
    const std::string b = folder.Write("sub/b.asm", "b");
    // For existing files, a ".." detour still names the same file, and two different files never
    // match.
    EXPECT_TRUE(app::SameFile(a, folder.Path() + "/sub/../a.asm"));
    EXPECT_FALSE(app::SameFile(a, b));
    // Files that do not exist yet compare by their clean spelling.
    EXPECT_TRUE(app::SameFile(folder.Path() + "/new.asm", folder.Path() + "/sub/../new.asm"));
    // Without files on disk, SameFile compares the cleaned spellings, so only the names decide.
    EXPECT_FALSE(app::SameFile(folder.Path() + "/new.asm", folder.Path() + "/other.asm"));
    EXPECT_TRUE(app::IsFile(a));
    // IsFile is false for a folder, while PathExists accepts a folder as well as a file.
    EXPECT_FALSE(app::IsFile(folder.Path()));
    EXPECT_TRUE(app::PathExists(folder.Path()));
    EXPECT_FALSE(app::PathExists(folder.Path() + "/missing"));
}

}  // namespace
}  // namespace logictest
