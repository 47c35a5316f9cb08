// Scripted messages, the build fixture and file helpers.
#include "tests/nasm/nasm_test_support.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <fstream>
#include <iterator>

#include "app/nasm/code_page_text.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_tools.h"
#include "app/nasm/qt_wait_loop.h"

namespace nasm_test {

// Each call gives the caller a fresh QtWaitLoop that it owns.
std::unique_ptr<nasm::WaitLoop> ScriptedMessages::MakeWaitLoop() {
    return std::make_unique<nasm::QtWaitLoop>();
}

std::string ReadFileBytes(const std::string& path) {
    // A missing file gives an empty string, so the comparing test then fails on the content.
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed assertion here ends only this helper; the calling test carries on.
    ASSERT_TRUE(file.good()) << path;
}

std::string Gbk(const std::string& utf8) {
    return nasm::Utf8ToCodePage(utf8);
}

std::string TestProgramDir() {
    // Needs the application object that the test entry creates, since applicationDirPath reads it.
    return QCoreApplication::applicationDirPath().toStdString();
}

int RunRealNasm(const std::vector<std::string>& arguments, const std::string& workingDir) {
    QProcess process;
    QStringList args;
    for (const auto& argument : arguments) args.push_back(QString::fromStdString(argument));
    process.setWorkingDirectory(QString::fromStdString(workingDir));
    // The assembler is found on PATH by its name, and the working folder decides where relative
    // arguments point.
    process.start("nasm", args);
    // -1 marks a run that had not ended after 60 seconds.
    if (!process.waitForFinished(60000)) return -1;
    return process.exitCode();
}

void BuildFixture::SetUp() {
    // All three temporary folders must exist before anything is copied into them or pointed at
    // them.
    ASSERT_TRUE(programDir.isValid() && workDir.isValid() && documentDir.isValid());
    const std::string bits32 = nasm::JoinPath(TestProgramDir(), "bits32.asm");
    // programDir starts empty, so this copy is what puts bits32.asm where options.programDir will
    // point.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(bits32),
                            QString::fromStdString(ProgramPath("bits32.asm"))))
        << "bits32.asm is not beside the test program";
    options.programDir = programDir.path().toStdString();
    options.searchPath = nasm::SearchPathFromEnvironment();
    options.workDir = workDir.path().toStdString();
    // Made last, over the document and view the editor member built at construction; every builder
    // made later refers to it.
    nasmEditor = std::make_unique<nasm::DocViewNasmEditor>(editor->Doc(), &editor->View());
}

std::string BuildFixture::ProgramPath(const std::string& name) const {
    return nasm::JoinPath(programDir.path().toStdString(), name);
}

std::string BuildFixture::DocumentPath(const std::string& name) const {
    return nasm::JoinPath(documentDir.path().toStdString(), name);
}

void BuildFixture::SetText(const std::string& bytes) {
    editor->SetText(bytes);
}

void BuildFixture::OpenDocument(const std::string& name, const std::string& bytes) {
    WriteFileBytes(DocumentPath(name), bytes);
    CPfxEditDoc& doc = editor->Doc();
    // Opens the file written just above; LastError explains a failure.
    ASSERT_TRUE(doc.OnOpenDocument(DocumentPath(name))) << doc.LastError();
    // Refreshes the view for the newly loaded text, as a window would after opening.
    editor->View().OnInitialUpdate();
}

std::unique_ptr<nasm::NasmBuilder> BuildFixture::MakeBuilder() {
    return std::make_unique<nasm::NasmBuilder>(*nasmEditor, messages, options);
}

std::string BuildFixture::CompileInline() {
    auto builder = MakeBuilder();
    std::string statement;
    // Any outcome other than Shown gives "", whatever the reason; the recorded messages tell the
    // reasons apart.
    if (nasm::CompileToInlineCode(*builder, messages, &statement) != nasm::InlineOutcome::Shown) {
        return {};
    }
    return statement;
}

}  // namespace nasm_test
