// The Qt side: a NASM file rendered in the scheme's colours, the output window's clickable
// lines and its replacement by the next failed build.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <memory>
#include <vector>

#include "app/nasm/edit_info_language_record.h"
#include "app/nasm/output_window.h"
#include "app/nasm/qt_build_messages.h"
#include "app/nasm/setup_nasm_language.h"
#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/qt/qt_editor_host.h"

namespace {

// A role name for failure messages and the exact RGB expected on screen.
struct Colour {
    const char* role;
    QRgb rgb;
};

// One colour per kind of word. The keyword classes store 0xFF0000 for registers and 0x0000FF for
// instructions, and these show as blue and red here, so the record's values have blue in the high
// byte.
const Colour kSchemeColours[] = {
    {"instruction red", qRgb(255, 0, 0)},   {"register blue", qRgb(0, 0, 255)},
    {"directive teal", qRgb(0, 128, 128)},  {"comment green", qRgb(0, 128, 0)},
    {"string magenta", qRgb(255, 0, 255)},
};

// The scheme colours found in one pixel row.
std::vector<const char*> ColoursInRow(const QImage& image, int y) {
    std::vector<const char*> found;
    for (const Colour& colour : kSchemeColours) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops the alpha byte on both sides, so only the RGB part is compared.
            if ((image.pixel(x, y) & 0xFFFFFF) == (colour.rgb & 0xFFFFFF)) {
                found.push_back(colour.role);
                // One hit is enough for each colour; roles come out in kSchemeColours order, not
                // from left to right.
                break;
            }
        }
    }
    return found;
}

TEST(NasmRendering, EachKindOfWordInItsColour) {
    CPfxEditDoc doc;
    CPfxEditView view;
    EditInfo language;
    nasm::EditInfoLanguageRecord record(language);
    nasm::SetupNasmLanguage(record);
    // Turned off so the caret row's highlight adds nothing to the first text row.
    language.NoCurrentRowHighlight = 1;
    doc.OnNewDocument();
    doc.AddView(&view);
    platform::QtEditorHost host;
    host.resize(640, 300);
    host.SetClient(&view);
    view.SetEditInfo(&language);
    view.OnInitialUpdate();
    // Ruler, line numbers, whitespace and line-break marks are hidden so only the words draw in
    // the viewport.
    view.SetShowRuler(false);
    view.SetShowLineNumbers(false);
    view.SetShowWhitespace(false);
    view.SetShowLineBreaks(false);
    // One kind of word per line, with blank lines between so the rows' colours stay apart.
    const std::string text =
        "MOV\r\n\r\neax\r\n\r\nsection\r\n\r\n; comment\r\n\r\n\"str\" 'c'\r\n";
    TextPos end{0, 0};
    doc.InsertText(end, text.data(), static_cast<int>(text.size()), &view);
    // Redraws every row after the insert and before the viewport is grabbed.
    view.UpdateViews(kHintEverything, 0, -1);
    host.show();
    const QImage image = host.viewport()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    // If PELLICOR_NASM_SCREENSHOT holds a file path, the grabbed image is saved there for
    // inspection.
    if (const char* out = std::getenv("PELLICOR_NASM_SCREENSHOT")) image.save(out);

    // Pixel rows grouped into bands of text, top to bottom; a gap of a few pixel rows (the
    // dot of an "i") stays inside a band, a blank text row ends it.
    constexpr int kGapEndingBand = 5;
    std::vector<std::vector<const char*>> bands;
    // Starting at the threshold makes the first coloured row open a band.
    int emptyRows = kGapEndingBand;
    for (int y = 0; y < image.height(); ++y) {
        const std::vector<const char*> found = ColoursInRow(image, y);
        if (found.empty()) {
            ++emptyRows;
            continue;
        }
        // Example: five or more colourless rows since the last coloured row start a new band; the
        // gap under the dot of an "i" is shorter.
        if (emptyRows >= kGapEndingBand) bands.push_back({});
        emptyRows = 0;
        for (const char* role : found) {
            // Each role is counted once per band, however many rows show it.
            if (std::find(bands.back().begin(), bands.back().end(), role) == bands.back().end())
                bands.back().push_back(role);
        }
    }
    const std::vector<std::vector<const char*>> expected = {
        {"instruction red"}, {"register blue"}, {"directive teal"},
        {"comment green"},   {"string magenta"},
    };
    // A readable list of the bands, printed when their count is wrong.
    std::string seen;
    for (const auto& band : bands) {
        for (const char* role : band) seen += std::string(role) + ",";
        seen += " | ";
    }
    ASSERT_EQ(bands.size(), expected.size()) << seen;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Exactly one colour per band, so the string line must show only magenta, with no quote in
        // another colour.
        ASSERT_EQ(bands[i].size(), 1u) << "band " << i;
        EXPECT_STREQ(bands[i][0], expected[i][0]) << "band " << i;
    }
    // Detaches the view from the host and the document before the locals are destroyed.
    host.SetClient(nullptr);
    doc.RemoveView(&view);
}

nasm::BuildOutput SampleOutput(const std::string& firstLine) {
    nasm::BuildOutput output;
    // Four lines with no final CRLF, so lineTargets has four entries, one for each text block.
    output.text = firstLine + "\r\n error: e\r\na.asm:7: error: f\r\nother";
    output.errorLine = 3;
    output.lineTargets = {3, 3, 7, 0};
    return output;
}

TEST(NasmOutputWindow, ClickingALineThatNamesOneGoesThere) {
    std::vector<int> visited;
    // The callback records every line the window asks to go to.
    nasm::OutputWindow window(SampleOutput("第3行出错："), [&](int line) { visited.push_back(line); },
                              nullptr);
    window.show();
    QPlainTextEdit* box = window.TextBox();
    EXPECT_TRUE(box->isReadOnly());
    // The box shows LF where the text had CRLF.
    EXPECT_EQ(box->toPlainText(), QString::fromUtf8("第3行出错：\n error: e\na.asm:7: error: f\nother"));
    EXPECT_EQ(box->palette().color(QPalette::Text), QColor(255, 0, 0));
    EXPECT_TRUE(box->font().bold());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("输出窗口"));
    // Clicks the renamed error line, then "other", then the heading, so the expected visits are 7
    // and then 3; moving 2 pixels right of the cursor keeps the click inside the line's text.
    for (int block : {2, 3, 0}) {
        const QTextBlock line = box->document()->findBlockByNumber(block);
        QTextCursor cursor(line);
        const QPoint at = box->cursorRect(cursor).center() + QPoint(2, 0);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, at);
    }
    EXPECT_EQ(visited, (std::vector<int>{7, 3}));  // "other" names no line
}

TEST(NasmOutputWindow, NextFailedBuildReplacesTheWindow) {
    QWidget owner;
    nasm::QtBuildMessages messages(&owner);
    // The first window is shown non-modal, so work can go on while it is open.
    messages.ShowOutputWindow(SampleOutput("first"), [](int) {});
    QPointer<nasm::OutputWindow> first = messages.CurrentOutputWindow();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    messages.ShowOutputWindow(SampleOutput("second"), [](int) {});
    // The QPointer turns null only once the first window is deleted, which shows it was destroyed
    // and not merely hidden.
    EXPECT_TRUE(first.isNull());
    ASSERT_NE(messages.CurrentOutputWindow(), nullptr);
    EXPECT_TRUE(messages.CurrentOutputWindow()->TextBox()->toPlainText().startsWith("second"));
    // The replacement is still a child of the widget given to QtBuildMessages.
    EXPECT_EQ(messages.CurrentOutputWindow()->parentWidget(), &owner);
}

}  // namespace
