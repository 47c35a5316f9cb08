// The real assembler from folders whose names the ANSI code page cannot hold (Chinese, Korean
// and blanks): the program folder with nasm.exe and bits32.asm, the document's folder with
// an included file, and the output file all live there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/nasm/build_messages.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/nasm_editor.h"
#include "app/nasm/nasm_tools.h"
#include "app/win32/win32_wait_loop.h"
#include "platform/ansi_arguments.h"
#include "platform/utf8_path.h"

namespace {

namespace fs = std::filesystem;

// Hands the builder fixed text and a document path, and keeps the line it last moved the caret to;
// caretLine stays -1 until GoToPosition is called, so a test can tell whether the caret was moved
// at all.
class ScriptedEditor final : public nasm::NasmEditor {
public:
    std::string text;
    std::string path;
    int caretLine = -1;
    std::string GetText() override { return text; }
    // Only the line is kept; the column argument is dropped.
    void GoToPosition(int line, int) override { caretLine = line; }
    std::string DocumentPath() override { return path; }
};

// Errors are written down; the wait is the Win32 shell's.
class RecordingMessages final : public nasm::BuildMessages {
public:
    // Errors pile up in the order shown, while output keeps just the text of the latest output
    // window; the build assertions print the first error if any, otherwise that output.
    std::vector<std::string> errors;
    std::string output;
    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowInformation(const std::string&) override {}
    // Every question is answered no.
    bool AskYesNo(const std::string&) override { return false; }
    void ShowOutputWindow(const nasm::BuildOutput& shown, std::function<void(int)>) override {
        output = shown.text;
    }
    void ShowResultWindow(const std::string&) override {}
    void BeginWait() override {}
    void EndWait() override {}
    void ShowProgress(std::function<void()>) override {}
    void HideProgress() override {}
    void Beep() override {}
    // A real Win32 wait loop, so waiting for the assembler process runs as it does in the shell.
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override {
        return std::make_unique<app::Win32WaitLoop>();
    }
};

fs::path Path(const char* utf8) {
    return platform::PathFromUtf8(utf8);
}

std::string Utf8(const fs::path& path) {
    return platform::Utf8FromPath(path);
}

// Binary mode keeps every byte for the comparison with kMachineCode; a file that cannot be opened
// reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // trunc makes a shorter write replace an older, longer file completely, and binary keeps the
    // \r\n pairs as written.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << bytes;
}

class UnicodeFolders : public testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / Path("pellicor 汉字 目录 한글");
        // Clears what an earlier run may have left when it stopped before TearDown; copy_file
        // below throws if its target already exists.
        fs::remove_all(root);
        programDir = root / Path("程序 夹");
        documentDir = root / Path("源 码");
        fs::create_directories(programDir);
        fs::create_directories(documentDir);
        // Copies the assembler and its prelude from the folder nasm::ProgramDirectory reports;
        // copy_file throws if either is missing, failing the setup.
        const fs::path here = platform::PathFromUtf8(nasm::ProgramDirectory());
        for (const char* name : {"nasm.exe", "bits32.asm"}) {
            fs::copy_file(here / name, programDir / name);
        }
        // inc.asm lies only beside the document, so the %include in editor.text resolves only if
        // the build searches the document's folder.
        WriteBytes(documentDir / "inc.asm", "VALUE equ 5\r\n");
        // The document file itself is never written; the builder gets the source through GetText.
        editor.path = Utf8(documentDir / Path("例子 一.asm"));
        editor.text = "%include \"inc.asm\"\r\nmov eax, VALUE\r\nret\r\n";
        options.programDir = Utf8(programDir);
        // The ordinary work folder; TheWorkFolderMayLieThereToo swaps in one under root.
        options.workDir = nasm::WorkDirectory();
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    fs::path root;
    fs::path programDir;
    fs::path documentDir;
    ScriptedEditor editor;
    RecordingMessages messages;
    nasm::NasmBuildOptions options;
};

// The six bytes every successful build here must produce; the explicit length keeps the embedded
// zero bytes, which the C-string constructor would stop at.
const std::string kMachineCode("\xb8\x05\x00\x00\x00\xc3", 6);

TEST_F(UnicodeFolders, TheNamesReallyLieOutsideTheAnsiCodePage) {
    EXPECT_FALSE(platform::FitsAnsiCodePage(Utf8(root)));
    // A plain path must fit, so the check above cannot pass merely because the function always
    // answers false.
    EXPECT_TRUE(platform::FitsAnsiCodePage("C:\\plain folder\\a.asm"));
}

TEST_F(UnicodeFolders, AnInlineBuildFindsThePreludeAndTheIncludedFile) {
    nasm::NasmBuilder builder(editor, messages, options);
    std::string output;
    ASSERT_TRUE(builder.BuildWithNasm(output, nasm::BuildMode::Inline))
        << (messages.errors.empty() ? messages.output : messages.errors.front());
    // An inline build is given no target, so its result is read from the path the builder reports.
    EXPECT_EQ(ReadBytes(platform::PathFromUtf8(builder.WorkBinaryPath())), kMachineCode);
}

TEST_F(UnicodeFolders, TheWorkFolderMayLieThereToo) {
    // A user whose profile (and so temporary) folder has such a name.
    const fs::path work = root / Path("临时 工作");
    fs::create_directories(work);
    options.workDir = Utf8(work);
    const fs::path target = documentDir / Path("出 口.bin");
    // A fresh builder per mode with the same options: the inline build leaves code.bin in the work
    // folder, the file build writes the target.
    for (nasm::BuildMode mode : {nasm::BuildMode::Inline, nasm::BuildMode::File}) {
        nasm::NasmBuilder builder(editor, messages, options);
        std::string output = Utf8(target);
        ASSERT_TRUE(builder.BuildWithNasm(output, mode))
            << (messages.errors.empty() ? messages.output : messages.errors.front());
    }
    EXPECT_EQ(ReadBytes(work / "code.bin"), kMachineCode);
    EXPECT_EQ(ReadBytes(target), kMachineCode);
}

TEST_F(UnicodeFolders, AFileBuildWritesTheChosenFileAndReplacesAnOldOne) {
    const fs::path target = documentDir / Path("出 口.bin");
    // Longer than six bytes, so a write that failed to truncate would leave a tail and fail the
    // comparison.
    WriteBytes(target, "an older and longer file");
    nasm::NasmBuilder builder(editor, messages, options);
    std::string output = Utf8(target);
    ASSERT_TRUE(builder.BuildWithNasm(output, nasm::BuildMode::File))
        << (messages.errors.empty() ? messages.output : messages.errors.front());
    EXPECT_EQ(ReadBytes(target), kMachineCode);
    // The file build leaves no output.bin behind in the work folder.
    EXPECT_FALSE(fs::exists(platform::PathFromUtf8(options.workDir) / "output.bin"));
}

TEST_F(UnicodeFolders, AFailedFileBuildLeavesTheOldFileAndNamesTheLine) {
    const fs::path target = documentDir / Path("出 口.bin");
    WriteBytes(target, "old");
    // The third line has three operands, which the assembler rejects.
    editor.text = "%include \"inc.asm\"\r\nmov eax, VALUE\r\nmov eax, ebx, ecx\r\n";
    nasm::NasmBuilder builder(editor, messages, options);
    std::string output = Utf8(target);
    EXPECT_FALSE(builder.BuildWithNasm(output, nasm::BuildMode::File));
    EXPECT_EQ(builder.LastFailure(), nasm::BuildFailure::AssemblerFailed);
    // ErrorLine counts from 1 (third line of editor.text gives 3) while the caret line counts from
    // 0, so 3 becomes 2.
    EXPECT_EQ(builder.ErrorLine(), 3);
    EXPECT_EQ(editor.caretLine, 2);
    EXPECT_EQ(ReadBytes(target), "old");
}

}  // namespace
