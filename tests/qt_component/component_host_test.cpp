// The component in a real Qt window (offscreen): a unit made through the Qt host, a language
// set by record methods, typing through real key and input-method events, GetText read back.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QTemporaryDir>
#include <QFontDatabase>
#include <QInputMethodEvent>
#include <QMainWindow>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "app/qt/component_host/qt_component_host.h"
#include "app/qt/component_host/qt_fonts.h"
#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_printing.h"

namespace {

using component_host::QtComponentHost;
using H = HostValue;

// Packs a LogFont into the fixed-size byte array that a font HostValue carries, copying
// LogFontBytes to the front of a zeroed array; the serialized bytes must fit in FontBytes.
HostValue FontValue(const platform::LogFont& font) {
    const std::vector<uint8_t> bytes = LogFontBytes(font);
    HostValue::FontBytes out{};
    std::copy(bytes.begin(), bytes.end(), out.begin());
    return HostValue::Font(out);
}

TEST(QtComponentHost, UnitInAQtWindowTypesAndGivesItsTextBack) {
    QtComponentHost& host = QtComponentHost::Instance();
    std::vector<std::pair<int, int>> events;  // (unit, number)
    // Records each (unit, number) pair raised by any unit and answers with an empty optional; the
    // lambda captures locals by reference, so it is cleared at the end of the test.
    host.SetEventHandler([&](int unit, int number, const std::vector<HostValue>&) {
        events.emplace_back(unit, number);
        return std::optional<bool>();
    });
    std::vector<int> destroyed;
    host.SetDestroyedHandler([&](int unit) { destroyed.push_back(unit); });

    auto window = std::make_unique<QMainWindow>();
    auto* central = new QWidget(window.get());
    window->setCentralWidget(central);
    window->resize(640, 400);
    auto* layout = new QVBoxLayout(central);
    // The unit's widget is created as a child of central, so deleting the window later also
    // deletes the unit, which is what fires the destroyed handler.
    const QtComponentHost::CreatedUnit created = host.CreateUnit(central);
    ASSERT_NE(created.unit, 0);
    ASSERT_NE(created.widget, nullptr);
    EXPECT_EQ(created.widget->parentWidget(), central);
    layout->addWidget(created.widget);

    const int language = host.NewLanguage();
    // The number returned by record method 23 is passed back as the first argument of method 24; a
    // fresh language is expected to give 18.
    const int regs = host.CallRecordMethod(language, 23, {H::Text("regs"), H::Int(0xFF0000)}).AsInt();
    EXPECT_EQ(regs, 18);
    host.CallRecordMethod(language, 24, {H::Int(regs), H::Text("eax")});
    host.CallRecordMethod(language, 21, {H::Int(0), H::Text(";"), H::Text("")});
    // The configured language is handed to the unit before any typing, so the typed text is
    // handled under it.
    host.CallMethod(created.unit, 5, {H::Record(language)});

    window->show();
    // QTest delivers events to the widget it is given, so the editor child is looked up and
    // targeted rather than the unit's outer widget.
    auto* editor = created.widget->findChild<platform::QtEditorHost*>();
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    QTest::keyClicks(editor, "mov eax, 1");
    QTest::keyClick(editor, Qt::Key_Return);
    // A committed input-method string brings in text without any key events, the way Chinese input
    // arrives.
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf16(u"; 你好"));
    QCoreApplication::sendEvent(editor, &commit);

    const platform::CodePage& gbk = platform::AnsiCodePage();
    // Text is read back in the ANSI code page set in main, so the expectation converts the same
    // UTF-16 text with that page; the Return key reads back as CR LF.
    EXPECT_EQ(host.CallMethod(created.unit, 15, {}).AsText(), gbk.FromUtf16(u"mov eax, 1\r\n; 你好"));
    // Two lines were entered: the keyed line, and the committed text after Return.
    EXPECT_EQ(host.CallMethod(created.unit, 34, {}).AsInt(), 2);
    EXPECT_TRUE(host.ReadProperty(created.unit, 16).AsBool());  // Modified
    EXPECT_TRUE(std::count(events.begin(), events.end(), std::pair<int, int>{created.unit, 1}) > 0)
        << "typed characters are announced with CharsTyped";

    // Deleting the host's window takes the unit down and reports it.
    window.reset();
    EXPECT_EQ(destroyed, std::vector<int>{created.unit});
    // Once the unit is destroyed, calls on its old number give a none value.
    EXPECT_TRUE(host.CallMethod(created.unit, 15, {}).IsNone());
    host.DeleteLanguage(language);
    // The host is a single process-wide instance that outlives this test, so handlers that capture
    // its locals are removed here.
    host.SetEventHandler(nullptr);
    host.SetDestroyedHandler(nullptr);
}

TEST(QtComponentHost, FontsMapBothWaysAndFallBackToAFixedCjkFace) {
    const platform::LogFont fallback = component_host::EditorFallbackFont();
    EXPECT_EQ(fallback.lfPitchAndFamily & 3, 1) << "fixed pitch";
    EXPECT_EQ(fallback.lfCharSet, 134);
    EXPECT_LT(fallback.lfHeight, 0);
    const QFont font = component_host::QFontFromLogFont(fallback);
    EXPECT_TRUE(QFontDatabase::writingSystems(font.family()).contains(QFontDatabase::SimplifiedChinese))
        << font.family().toStdString();
    EXPECT_TRUE(component_host::HasFontFamily(fallback.lfFaceName));
    EXPECT_EQ(component_host::LogFontFromQFont(font), fallback);

    // A unit given a face that is not installed uses the fallback and reads it back.
    QtComponentHost& host = QtComponentHost::Instance();
    QWidget parent;
    parent.resize(300, 200);
    const int unit = host.CreateUnit(&parent).unit;
    ASSERT_NE(unit, 0);
    EXPECT_EQ(LogFontFromBytes(host.ReadProperty(unit, 8).AsFont().data()), fallback)
        << "the stock font of a unit made with the default design";
    platform::LogFont missing = fallback;
    std::strncpy(missing.lfFaceName, "No Such Family 123", sizeof missing.lfFaceName);
    host.WriteProperty(unit, 8, FontValue(missing));
    // Writing a face that is not installed stores the fallback, so the written face name does not
    // read back.
    EXPECT_EQ(LogFontFromBytes(host.ReadProperty(unit, 8).AsFont().data()), fallback);
    platform::LogFont bold = fallback;
    bold.lfWeight = 700;
    bold.lfHeight = -20;
    host.WriteProperty(unit, 8, FontValue(bold));
    // An installed face with a different weight and height is kept exactly as written; only
    // missing families are replaced.
    EXPECT_EQ(LogFontFromBytes(host.ReadProperty(unit, 8).AsFont().data()), bold);
    host.DestroyUnit(unit);
}

// The preview's own print button closes the preview; the unit prints once, afterwards.
TEST(QtComponentHost, PrintButtonOfThePreviewPrintsOnceAfterItClosed) {
    QtComponentHost& host = QtComponentHost::Instance();
    platform::QtPrintService printing;
    QTemporaryDir dir;
    const QString pdf = dir.filePath("out.pdf");
    printing.SetPdfOutput(platform::QtPrintService::PdfOutput{pdf});
    bool printedWhilePreviewOpen = false;
    printing.SetPreviewShownHook([&](QPrintPreviewDialog& dialog) {
        // The Print action is matched against the translated label, so it is found under whatever
        // translation is loaded.
        const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (action->text() == printText) {
                action->trigger();
                break;
            }
        }
        // Checked immediately after the button is triggered; the test expects no output yet,
        // because printing should wait until the preview has closed.
        printedWhilePreviewOpen = QFileInfo::exists(pdf) && QFileInfo(pdf).size() > 0;
        // Rejecting a preview that is still open ends the dialog, so the call that opened it can
        // return.
        if (dialog.isVisible()) dialog.reject();  // the button did not close it: end the test
    });

    QWidget window;
    window.resize(400, 300);
    auto* layout = new QVBoxLayout(&window);
    const auto created = host.CreateUnit(&window);
    ASSERT_NE(created.unit, 0);
    layout->addWidget(created.widget);
    window.show();
    host.CallMethod(created.unit, 17, {H::Text("mov eax, 1\r\nret")});
    // Method 25 opens the preview, where the hook presses Print; once it returns, the PDF must
    // already have been written.
    EXPECT_EQ(host.CallMethod(created.unit, 25, {}).AsInt(), 1);
    EXPECT_FALSE(printedWhilePreviewOpen);
    EXPECT_TRUE(QFileInfo::exists(pdf) && QFileInfo(pdf).size() > 0) << "printed after closing";
    EXPECT_FALSE(printing.LastJob().preview);
    host.DestroyUnit(created.unit);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Uses the offscreen platform unless the caller chose another; this has to happen before
    // QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Code page 936 is held as the ANSI code page for the entire run of all tests.
    const platform::ScopedAnsiCodePage gbk(936);
    return RUN_ALL_TESTS();
}
