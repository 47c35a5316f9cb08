// 从置入代码导入 in the real window: the menu item, the real dialog pre-filled from the
// clipboard with its check box, and the imported source in the editor.
#include "app/qt/import_dialog.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include "app/importer/import_input.h"
#include "app/qt/qt_user_dialogs.h"
#include "tests/app/app_fixture.h"

namespace apptest {
namespace {

// Used both as the dialog's scripted answer and as clipboard text; the importer must accept it as
// a statement.
const char* const kStatement = "置入代码 ({85, 139, 236, 195})";

TEST_F(AppWindow, TheFileMenuImportsAStatementIntoANewDocument) {
    QAction* item =
        MenuAction({QString::fromUtf8("&F.文件"), QString::fromUtf8("&I.从置入代码导入…")});
    ASSERT_NE(item, nullptr);
    // When the menu item asks for text, the scripted dialogs hand back this statement, so
    // triggering the action runs the whole import into the editor.
    dialogs.QueueImport(std::string(kStatement));
    item->trigger();
    const std::string text = Editor().GetText();
    EXPECT_NE(text.find("push ebp"), std::string::npos) << text;
    EXPECT_NE(text.find("; mov ebp,esp"), std::string::npos) << text;
    // The imported source counts as an unsaved change.
    EXPECT_TRUE(Editor().Flag(app::EditorFlag::Modified));
}

// clipboard is put on the system clipboard, requestText and byteComments seed the request, and
// shown is what the text box must hold when the dialog opens.
struct ImportDialogCase {
    const char* name;
    const char* clipboard;
    const char* requestText;
    bool byteComments;
    const char* shown;
};

TEST_F(AppWindow, TheRealDialogShowsTheClipboardWhenItHoldsSomethingToImport) {
    // A non-empty requestText is shown instead of the clipboard; clipboard text that the importer
    // would reject, such as prose, leaves the box empty.
    const ImportDialogCase cases[] = {
        {"statement on the clipboard", kStatement, "", false, kStatement},
        {"hex on the clipboard, box checked", "55 8B EC", "", true, "55 8B EC"},
        {"prose on the clipboard", "hello", "", false, ""},
        {"text to correct wins over the clipboard", kStatement, "{1, 2", false, "{1, 2"},
    };
    app::QtUserDialogs real;
    for (const ImportDialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        app::ImportTextRequest request;
        request.text = c.requestText;
        request.byteComments = c.byteComments;
        // The dialog consults this predicate to decide whether the clipboard text is offered at
        // all.
        request.clipboardFits = [](const std::string& text) {
            return importer::LooksImportable(text);
        };
        std::optional<app::ImportTextAnswer> answer;
        WithModal<app::ImportDialog>(
            [&] { answer = real.AskImportText(request); },
            [&](app::ImportDialog& dialog) {
                auto* box = dialog.findChild<QPlainTextEdit*>("importText");
                auto* check = dialog.findChild<QCheckBox*>("importByteComments");
                ASSERT_NE(box, nullptr);
                ASSERT_NE(check, nullptr);
                EXPECT_EQ(box->toPlainText().toStdString(), c.shown);
                EXPECT_EQ(check->isChecked(), c.byteComments);
                // Both widgets are changed before accepting, so the answer is shown to come from
                // what the user left in the dialog and not from the request.
                box->setPlainText(QStringLiteral("90 C3"));
                check->setChecked(!c.byteComments);
                dialog.accept();
            });
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->text, "90 C3");
        EXPECT_EQ(answer->byteComments, !c.byteComments);
    }
}

TEST_F(AppWindow, CancellingTheRealDialogAnswersNothing) {
    app::QtUserDialogs real;
    // Seeded with a value, so that the check below proves a rejected dialog sets the answer to
    // empty rather than leaving it untouched.
    std::optional<app::ImportTextAnswer> answer{app::ImportTextAnswer{}};
    WithModal<app::ImportDialog>([&] { answer = real.AskImportText({}); },
                                 [](app::ImportDialog& dialog) { dialog.reject(); });
    EXPECT_FALSE(answer.has_value());
}

}  // namespace
}  // namespace apptest
