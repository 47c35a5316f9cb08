// Shared pieces of the NASM tests: scripted messages, a build fixture over a headless editor
// with a private program directory, file helpers.
#pragma once

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/nasm/build_messages.h"
#include "app/nasm/doc_view_nasm_editor.h"
#include "app/nasm/nasm_build.h"
#include "platform/headless/headless_editor.h"

namespace nasm_test {

// Records every message; the question is answered with `answerYes`; `onProgress` runs when
// the progress dialog would appear.
struct ScriptedMessages final : nasm::BuildMessages {
    std::vector<std::string> errors;
    std::vector<std::string> informations;
    std::vector<std::string> questions;
    std::vector<nasm::BuildOutput> outputs;
    std::function<void(int)> goToLine;
    std::vector<std::string> results;
    bool answerYes = false;
    int waitsBegun = 0;
    int waitsEnded = 0;
    int progressShown = 0;
    int progressHidden = 0;
    int beeps = 0;
    std::function<void(std::function<void()>)> onProgress;

    void ShowError(const std::string& text) override { errors.push_back(text); }
    void ShowInformation(const std::string& text) override { informations.push_back(text); }
    bool AskYesNo(const std::string& question) override {
        questions.push_back(question);
        return answerYes;
    }
    void ShowOutputWindow(const nasm::BuildOutput& output, std::function<void(int)> go) override {
        outputs.push_back(output);
        goToLine = std::move(go);
    }
    void ShowResultWindow(const std::string& statement) override { results.push_back(statement); }
    void BeginWait() override { ++waitsBegun; }
    void EndWait() override { ++waitsEnded; }
    void ShowProgress(std::function<void()> cancel) override {
        ++progressShown;
        if (onProgress) onProgress(std::move(cancel));
    }
    void HideProgress() override { ++progressHidden; }
    void Beep() override { ++beeps; }
    // The application's wait: a Qt event loop, so timers fire while the assembler runs.
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override;
};

std::string ReadFileBytes(const std::string& path);
void WriteFileBytes(const std::string& path, const std::string& bytes);
// GBK bytes of a UTF-8 literal (the tests run with code page 936).
std::string Gbk(const std::string& utf8);
// The directory of the test program, where the build put a copy of "bits32.asm".
std::string TestProgramDir();
// Runs the real nasm on a file with the given arguments; returns its exit code.
int RunRealNasm(const std::vector<std::string>& arguments, const std::string& workingDir);

// A headless editor, scripted messages and a builder whose program directory is a fresh
// temporary folder holding "bits32.asm" (the assembler comes from PATH).
struct BuildFixture : ::testing::Test {
    QTemporaryDir programDir;
    QTemporaryDir workDir;
    QTemporaryDir documentDir;
    std::unique_ptr<HeadlessEditor> editor = HeadlessEditor::Create(640, 480);
    ScriptedMessages messages;
    nasm::NasmBuildOptions options;
    std::unique_ptr<nasm::DocViewNasmEditor> nasmEditor;

    void SetUp() override;
    std::string ProgramPath(const std::string& name) const;
    std::string DocumentPath(const std::string& name) const;
    // The editor's text replaced by bytes (a new, untitled document).
    void SetText(const std::string& bytes);
    // A file written into the document folder and opened in the editor.
    void OpenDocument(const std::string& name, const std::string& bytes);
    // A builder over the current options (make one after changing them).
    std::unique_ptr<nasm::NasmBuilder> MakeBuilder();
    // Inline build and statement; the statement, or "" when none was shown.
    std::string CompileInline();
    TextPos Caret() { return editor->Doc().RowToLogical(editor->View().CaretPos()); }
};

}  // namespace nasm_test
