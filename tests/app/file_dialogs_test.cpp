// The file dialogs through the real window: the extension a save gets from the shown filter,
// the question before an added extension replaces a file, and the folder each dialog starts in.
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/qt/qt_user_dialogs.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

using app::MessageAnswer;

const QString kAsmFilter = QStringLiteral("汇编文件(*.asm *.inc)");
const QString kAllFilter = QStringLiteral("所有文件(*)");

struct SaveAsCase {
    const char* name;
    const char* typed;  // in the test's folder
    QString filter;     // empty: the dialog's first, untouched
    const char* saved;  // the file that must hold the text
};

TEST_F(AppWindow, SaveAsAddsTheShownFiltersExtensionOnlyToANameWithout) {
    const SaveAsCase cases[] = {
        {"plain name, filter untouched", "prog", QString(), "prog.asm"},
        {"plain name under the asm filter", "second", kAsmFilter, "second.asm"},
        {"plain name under all files", "Makefile-part", kAllFilter, "Makefile-part"},
        {"own extension kept", "macros.inc", QString(), "macros.inc"},
        {"another extension kept", "notes.txt", kAsmFilter, "notes.txt"},
        {"dotted name kept", "v1.2", QString(), "v1.2"},
        {"Chinese name", "程序", QString(), "程序.asm"},
    };
    for (const SaveAsCase& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.ClearRecords();
        SetText("nop\r\n");
        const QString typed = folder.filePath(QString::fromUtf8(c.typed));
        if (c.filter.isEmpty()) {
            dialogs.QueueSaveFile(typed);
        } else {
            dialogs.QueueSaveFile(typed, c.filter);
        }
        ASSERT_TRUE(window->SaveDocument(true));
        const QString saved = folder.filePath(QString::fromUtf8(c.saved));
        EXPECT_EQ(ReadFile(saved), "nop\r\n");
        EXPECT_EQ(window->CurrentPath(), saved);
        if (saved != typed) {
            EXPECT_FALSE(QFileInfo::exists(typed));
        }
        EXPECT_TRUE(dialogs.Messages().empty());
    }
}

TEST_F(AppWindow, AnAddedExtensionThatNamesAnExistingFileAsksBeforeReplacingIt) {
    const QString existing = WriteFile("prog.asm", "old\r\n");
    SetText("new\r\n");
    dialogs.QueueSaveFile(folder.filePath("prog"));
    dialogs.QueueAnswer(MessageAnswer::No);
    EXPECT_FALSE(window->SaveDocument(true));
    EXPECT_EQ(ReadFile(existing), "old\r\n");
    EXPECT_TRUE(Editor().Flag(app::EditorFlag::Modified));
    EXPECT_TRUE(window->CurrentPath().isEmpty());
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QDir::toNativeSeparators(existing)));
    EXPECT_EQ(dialogs.Messages()[0].buttons, app::MessageButtons::YesNo);

    dialogs.QueueSaveFile(folder.filePath("prog"));
    dialogs.QueueAnswer(MessageAnswer::Yes);
    EXPECT_TRUE(window->SaveDocument(true));
    EXPECT_EQ(ReadFile(existing), "new\r\n");
    EXPECT_EQ(window->CurrentPath(), existing);

    // The name the user typed in full was confirmed by the dialog itself: no second question.
    dialogs.ClearRecords();
    dialogs.QueueSaveFile(existing);
    EXPECT_TRUE(window->SaveDocument(true));
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(AppWindow, CompileToFileAddsBinUnderItsFilter) {
    SetText("db 1");
    dialogs.QueueSaveFile(folder.filePath("out"));
    window->CompileToFile();
    EXPECT_EQ(ReadFile(folder.filePath("out.bin")), "\x01");
    dialogs.QueueSaveFile(folder.filePath("raw"), kAllFilter);
    window->CompileToFile();
    EXPECT_EQ(ReadFile(folder.filePath("raw")), "\x01");
}

TEST_F(AppWindow, DialogsStartInTheLastFolderUsedNeverTheProgramsFolder) {
    const QString programFolder = QCoreApplication::applicationDirPath();
    QDir(folder.path()).mkpath("a");
    QDir(folder.path()).mkpath("b");
    const QString a = folder.filePath("a");
    const QString b = folder.filePath("b");

    // Nothing used yet: an existing folder that is not the program's.
    dialogs.QueueOpenFile(std::nullopt);
    window->OpenDocument();
    ASSERT_EQ(dialogs.OpenRequests().size(), 1u);
    const QString first = dialogs.OpenRequests()[0].initialName;
    EXPECT_TRUE(QFileInfo(first).isDir()) << first.toStdString();
    EXPECT_NE(QDir(first).canonicalPath(), QDir(programFolder).canonicalPath());

    // A file opened in a: the next open and a new document's save start there.
    const QString source = WriteFile("a/one.asm", "nop\r\n");
    dialogs.QueueOpenFile(source);
    window->OpenDocument();
    EXPECT_EQ(window->LastFolder(), a);
    dialogs.QueueOpenFile(std::nullopt);
    window->OpenDocument();
    EXPECT_EQ(dialogs.OpenRequests().back().initialName, a);
    window->NewDocument();
    SetText("ret");
    dialogs.QueueSaveFile(folder.filePath("b/two.asm"));
    ASSERT_TRUE(window->SaveDocument(false));
    EXPECT_EQ(dialogs.SaveRequests().back().initialName, a);
    EXPECT_EQ(window->LastFolder(), b);

    // Save As of a named document proposes the document itself.
    dialogs.QueueSaveFile(std::nullopt);
    window->SaveDocument(true);
    EXPECT_EQ(dialogs.SaveRequests().back().initialName, folder.filePath("b/two.asm"));

    // The binary file of a new document is offered in the last folder; choosing one moves it.
    window->NewDocument();
    SetText("db 2");
    QDir(folder.path()).mkpath("c");
    dialogs.QueueSaveFile(folder.filePath("c/x.bin"));
    window->CompileToFile();
    EXPECT_EQ(dialogs.SaveRequests().back().initialName, folder.filePath("b/code.bin"));
    EXPECT_EQ(window->LastFolder(), folder.filePath("c"));

    // The last folder gone: the current file's folder.
    ASSERT_TRUE(window->OpenPath(source));
    dialogs.QueueSaveFile(folder.filePath("c/y.bin"));
    window->CompileToFile();
    EXPECT_EQ(window->LastFolder(), folder.filePath("c"));
    ASSERT_TRUE(QDir(folder.filePath("c")).removeRecursively());
    dialogs.QueueOpenFile(std::nullopt);
    window->OpenDocument();
    EXPECT_EQ(dialogs.OpenRequests().back().initialName, a);
}

// The real save dialog: typing a bare name under the asm filter gives the .asm file, so the
// dialog's own question about replacing a file is about the right one.
TEST_F(AppWindow, RealSaveDialogAddsTheExtensionOfTheShownFilter) {
    app::QtUserDialogs real;
    std::optional<app::FileChoice> choice;
    WithModal<QFileDialog>(
        [&] {
            choice = real.SaveFileName({"请输入要保存的文件名:",
                                        (kAsmFilter + ";;" + kAllFilter).toStdString(),
                                        folder.path().toStdString()});
        },
        [&](QFileDialog& dialog) {
            EXPECT_EQ(QDir(dialog.directory()).canonicalPath(),
                      QDir(folder.path()).canonicalPath());
            dialog.selectFile(QStringLiteral("typed"));
            QMetaObject::invokeMethod(&dialog, "accept");
        });
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(QFileInfo(QString::fromStdString(choice->path)).fileName(),
              QStringLiteral("typed.asm"));
    EXPECT_EQ(QString::fromStdString(choice->filter), kAsmFilter);
}

}  // namespace
}  // namespace apptest
