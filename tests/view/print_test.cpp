// Printing through the headless printer: page layout, number column, wrapping for the page,
// page ranges, printer colours, margins, the order of the job's operations, and the
// host-embedded view's events, corner square and print set-up.
#include <map>
#include <string>
#include <vector>

#include "editor/document/edit_info.h"
#include "editor/view/kiv_code_editor_view.h"
#include "platform/headless/headless_printer.h"
#include "platform/system_colours.h"
#include "tests/view/view_test_support.h"

namespace {

using platform::COLORREF;
using platform::HeadlessPrinter;
using platform::HeadlessPrintService;
using platform::HeadlessSurface;
using platform::Rect;
using Call = HeadlessSurface::Call;

std::string Lines(int count, const std::string& prefix = "line ") {
    std::string text;
    for (int i = 1; i <= count; ++i) {
        if (i > 1) text += "\r\n";
        text += prefix + std::to_string(i);
    }
    return text;
}

// One printed row: its top, the number drawn left of the text area and the text bytes.
struct PrintedRow {
    int y = 0;
    std::string number;
    std::string text;
    int textX = -1;  // x of the row's first text run
    COLORREF numberColour = 0;
    std::vector<COLORREF> textColours;
};

// The rows of a page in top-down order. Runs left of `textLeft` are line numbers.
std::vector<PrintedRow> RowsOf(const HeadlessPrinter::Page& page, int textLeft) {
    std::map<int, PrintedRow> rows;
    for (const Call& c : page.surface.TextRuns()) {
        PrintedRow& row = rows[c.y];
        row.y = c.y;
        if (c.x < textLeft) {
            row.number += c.bytes;
            row.numberColour = c.textColour;
        } else {
            if (row.textX < 0) row.textX = c.x;
            row.text += c.bytes;
            row.textColours.push_back(c.textColour);
        }
    }
    std::vector<PrintedRow> out;
    for (auto& [y, row] : rows) out.push_back(row);
    return out;
}

// A headless editor whose view prints on the headless print service. The screen is 96 dpi
// and the printer 192 dpi, so the scale is 2 (the headless font keeps its 8 x 16 cells).
class PrintFixture {
public:
    explicit PrintFixture(const std::string& text, std::unique_ptr<CPfxEditView> view = nullptr) {
        editor = view ? HeadlessEditor::CreateWithView(std::move(view), 640, 480)
                      : HeadlessEditor::Create(640, 480);
        editor->SetText(text);
        View().SetEditInfo(&info);
        Doc().ShowRuler = 0;
        View().Layout();
    }
    CPfxEditView& View() { return editor->View(); }
    CPfxEditDoc& Doc() { return editor->Doc(); }
    // A sheet of the given printable size with no unprintable border.
    void Sheet(int width, int height) {
        service.setup.paper = Rect{0, 0, width, height};
        service.setup.printable = service.setup.paper;
    }
    const HeadlessPrintService::Job& Print(unsigned from = 1,
                                           unsigned to = platform::PrintInfo::kNoLimit) {
        service.dialogFrom = from;
        service.dialogTo = to;
        lastResult = View().OnFilePrint();
        return service.jobs.back();
    }
    int NoticesOf(int code) const {
        int n = 0;
        for (const auto& [c, v] : editor->Notices()) n += c == code ? 1 : 0;
        return n;
    }

    HeadlessPrintService service;
    EditInfo info;
    std::unique_ptr<HeadlessEditor> editor;
    bool lastResult = false;
};

// ---- Number column, empty document, pages ----------------------------------------------------

// Numbers take digits x the widest digit (8 px); the gap is the screen's 5-pixel margin gap
// scaled by 2.
TEST(PrintLayout, NumberColumnIsAsWideAsTheDigitsOfTheLineCount) {
    struct Case {
        int lines;
        int textLeft;
    };
    for (const Case c : {Case{9, 8 + 10}, Case{12, 16 + 10}, Case{100, 24 + 10}}) {
        SCOPED_TRACE(c.lines);
        PrintFixture f(Lines(c.lines));
        const auto& job = f.Print();
        ASSERT_EQ(job.printer->Pages().size(), 1u);
        const auto rows = RowsOf(*job.printer->Pages()[0], c.textLeft);
        ASSERT_EQ(static_cast<int>(rows.size()), c.lines);
        for (int i = 0; i < c.lines; ++i) {
            const PrintedRow& row = rows[i];
            EXPECT_EQ(row.textX, c.textLeft);
            EXPECT_EQ(row.text, "line " + std::to_string(i + 1));
            EXPECT_EQ(row.number, std::to_string(i + 1));
            EXPECT_EQ(row.y, 16 * i);
        }
        // The last number is right-aligned against the number column's right edge.
        const std::string last = std::to_string(c.lines);
        bool found = false;
        for (const Call& run : job.printer->Pages()[0]->surface.TextRuns()) {
            if (run.bytes == last && run.x < c.textLeft) {
                EXPECT_EQ(run.x + HeadlessSurface::ExtentOf(last), c.textLeft - 10);
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST(PrintLayout, WithoutLineNumbersTextStartsAtTheContentEdge) {
    PrintFixture f(Lines(12));
    f.Doc().ShowLineNumbers = 0;
    const auto rows = RowsOf(*f.Print().printer->Pages()[0], 0);
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].textX, 0);
    EXPECT_EQ(rows[0].number, "");
}

TEST(PrintLayout, EmptyDocumentPrintsOnePageNumberedOne) {
    PrintFixture f("");
    const auto& job = f.Print();
    ASSERT_EQ(job.printer->Pages().size(), 1u);
    EXPECT_EQ(job.info.toPage, 1u);
    const auto rows = RowsOf(*job.printer->Pages()[0], 18);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].number, "1");
    EXPECT_EQ(rows[0].text, "");
}

// 10 rows of 16 px fit on a 160-pixel page: 50 lines make 5 pages.
TEST(PrintPages, PageRangesAreClampedToThePageCount) {
    struct Case {
        unsigned from, to;
        std::vector<std::string> firstNumbers;  // first number of every printed page
    };
    const Case cases[] = {
        {1, platform::PrintInfo::kNoLimit, {"1", "11", "21", "31", "41"}},
        {2, 3, {"11", "21"}},
        {4, 9, {"31", "41"}},
        {3, 2, {"11", "21"}},  // reversed ranges are put in order
        {7, 9, {"41"}},        // beyond the end: the last page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + "-" + std::to_string(c.to));
        PrintFixture f(Lines(50));
        f.Sheet(800, 160);
        const auto& job = f.Print(c.from, c.to);
        std::vector<std::string> firsts;
        for (const auto& page : job.printer->Pages()) {
            const auto rows = RowsOf(*page, 26);
            ASSERT_EQ(rows.size(), 10u);
            firsts.push_back(rows[0].number);
            EXPECT_EQ(rows[0].text, "line " + rows[0].number);
        }
        EXPECT_EQ(firsts, c.firstNumbers);
        EXPECT_TRUE(f.lastResult);
    }
}

// One row per page: more pages than a 16-bit page number holds, printed to the end.
TEST(PrintPages, RangeToTheEndOfADocumentOfMoreThan65535Pages) {
    PrintFixture f(Lines(70000, ""));
    f.Doc().ShowLineNumbers = 0;
    f.Sheet(800, 16);
    const auto& job = f.Print(69999);
    EXPECT_EQ(job.info.fromPage, 69999u);
    EXPECT_EQ(job.info.toPage, 70000u);
    ASSERT_EQ(job.printer->Pages().size(), 2u);
    EXPECT_EQ(job.printer->Pages()[0]->surface.DrawnText(), "69999");
    EXPECT_EQ(job.printer->Pages()[1]->surface.DrawnText(), "70000");
}

TEST(PrintPages, LastPageHoldsTheRemainingRows) {
    PrintFixture f(Lines(23));
    f.Sheet(800, 160 + 15);  // 10 whole rows; the rest of the height is unused
    const auto& job = f.Print();
    ASSERT_EQ(job.printer->Pages().size(), 3u);
    EXPECT_EQ(RowsOf(*job.printer->Pages()[2], 26).size(), 3u);
    EXPECT_EQ(RowsOf(*job.printer->Pages()[2], 26).back().text, "line 23");
}

// A text area lower than one row fits nothing: nothing is printed and the failure reported.
TEST(PrintPages, TextAreaLowerThanARowPrintsNothingAndFails) {
    PrintFixture f(Lines(5));
    f.Sheet(800, 15);
    const auto& job = f.Print();
    EXPECT_TRUE(job.printer->Pages().empty());
    EXPECT_FALSE(job.result);
    EXPECT_FALSE(f.lastResult);
    EXPECT_EQ(f.NoticesOf(kNoticeFailed), 1);
}

TEST(PrintPages, CancelledDialogPrintsNothingAndIsNoFailure) {
    PrintFixture f(Lines(5));
    f.service.cancelDialog = true;
    EXPECT_TRUE(f.View().OnFilePrint());
    EXPECT_EQ(f.service.dialogsShown, 1);
    EXPECT_TRUE(f.service.jobs.empty());
}

TEST(PrintPages, PrintDocumentNeedsAVisibleTopLevelWindow) {
    PrintFixture f(Lines(5));
    f.service.topLevelVisible = false;
    EXPECT_EQ(f.View().PrintDocument(), 0);
    EXPECT_EQ(f.service.dialogsShown, 0);
    f.service.topLevelVisible = true;
    EXPECT_EQ(f.View().PrintDocument(), 1);
    EXPECT_EQ(f.service.jobs.size(), 1u);
}

// ---- Long lines: cut or wrapped for the page ---------------------------------------------------

// Sheet 400 px wide, 3 lines (numbers 8 px + gap 10: text from 18), the middle one 100 bytes.
class LongLine : public ::testing::Test {
protected:
    LongLine() : f("one\r\n" + std::string(100, 'x') + "\r\nthree") { f.Sheet(400, 2000); }
    std::vector<PrintedRow> PrintRows() { return RowsOf(*f.Print().printer->Pages()[0], 18); }
    PrintFixture f;
};

TEST_F(LongLine, WithoutWrappingItIsCutAtTheRightEdge) {
    const auto rows = PrintRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].number, "2");
    // The row is clipped to the text area.
    bool clipped = false;
    for (const Call& c : f.service.jobs.back().printer->Pages()[0]->surface.Calls()) {
        if (c.kind == Call::Kind::SetClip && c.rect == Rect{18, 16, 400, 32}) clipped = true;
    }
    EXPECT_TRUE(clipped);
    EXPECT_EQ(rows[2].text, "three");
}

// Wrapped at the page's text width (382 px: 47 cells of 8 px fit in 381), whatever the screen
// wraps at; only the first row of the line carries its number.
TEST_F(LongLine, WrappedAtWindowWidthItContinuesOnUnnumberedRows) {
    f.View().SetWrapMode(1, 0);
    const auto rows = PrintRows();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[1].text, std::string(47, 'x'));
    EXPECT_EQ(rows[2].text, std::string(47, 'x'));
    EXPECT_EQ(rows[3].text, std::string(6, 'x'));
    std::vector<std::string> numbers;
    for (const auto& row : rows) numbers.push_back(row.number);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "", "", "3"}));
}

TEST_F(LongLine, WrappedAtAColumnItUsesTheDocumentsColumn) {
    f.View().SetWrapMode(2, 30);
    const auto rows = PrintRows();
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(rows[i].text, std::string(30, 'x'));
    EXPECT_EQ(rows[4].text, std::string(10, 'x'));
    EXPECT_EQ(rows[4].number, "");
    EXPECT_EQ(rows[5].number, "3");
}

// Tabs expand to the tab size in columns of one space width, counted within the logical line.
TEST(PrintLayout, TabsAdvanceToTheNextTabStop) {
    PrintFixture f("ab\tc");
    f.Doc().ShowLineNumbers = 0;
    const auto& page = *f.Print().printer->Pages()[0];
    const auto runs = page.surface.TextRuns();
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].bytes, "ab");
    EXPECT_EQ(runs[1].bytes, "c");
    EXPECT_EQ(runs[1].x, 8 * 8);
}

// ---- Colours ---------------------------------------------------------------------------------

constexpr COLORREF kRed = platform::Rgb(200, 0, 0);
constexpr COLORREF kBlue = platform::Rgb(0, 0, 200);
constexpr COLORREF kGreen = platform::Rgb(0, 150, 0);
constexpr COLORREF kWhite = 0xFFFFFF;

// Text red, comments (rule 0 ";") green, keyword "mov" blue, line numbers blue.
void PrintLanguage(EditInfo& info) {
    for (int i = 0; i < EditInfo::kFirstKeywordClass; ++i) info.SetClassColour(i, kBlue);
    info.SetClassColour(2, kRed);
    info.SetClassColour(14, kGreen);
    info.SetRule(0, ";", nullptr);
    info.AddKeyword(info.AddKeywordClass("instructions", kBlue), "mov");
}

struct ColourCase {
    const char* name;
    bool colouring;
    COLORREF textSlot;
    COLORREF keywordClass;
    COLORREF numberSlot;
    // expected colours of: number, "mov", " eax ", "; note"
    COLORREF number, keyword, plain, comment;
};

TEST(PrintColours, PrinterColoursNeverPrintWhite) {
    const ColourCase cases[] = {
        {"coloured", true, kRed, kBlue, kBlue, kBlue, kBlue, kRed, kGreen},
        {"white keyword class and numbers print as text", true, kRed, kWhite, kWhite, kRed, kRed,
         kRed, kGreen},
        {"white text prints black", true, kWhite, kBlue, kBlue, kBlue, kBlue, 0, kGreen},
        {"colouring off prints all text in slot 2", false, kRed, kBlue, kBlue, kBlue, kRed, kRed,
         kRed},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f("mov eax ; note");
        PrintLanguage(f.info);
        f.info.SetClassColour(2, c.textSlot);
        f.info.SetClassColour(EditInfo::kFirstKeywordClass, c.keywordClass);
        f.info.SetClassColour(0, c.numberSlot);
        f.info.ColouringEnabled = c.colouring ? 1 : 0;
        const auto rows = RowsOf(*f.Print().printer->Pages()[0], 18);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].text, "mov eax ; note");
        EXPECT_EQ(rows[0].numberColour, c.number);
        // Colour of each text byte, from the runs in order.
        std::string bytes;
        std::vector<COLORREF> perByte;
        for (const Call& run : f.service.jobs.back().printer->Pages()[0]->surface.TextRuns()) {
            if (run.x < 18) continue;
            for (size_t i = 0; i < run.bytes.size(); ++i) perByte.push_back(run.textColour);
        }
        ASSERT_EQ(perByte.size(), 14u);
        EXPECT_EQ(perByte[0], c.keyword);
        EXPECT_EQ(perByte[4], c.plain);
        EXPECT_EQ(perByte[8], c.comment);
        EXPECT_EQ(perByte[13], c.comment);
    }
}

// A printer whose nearest colour for everything but black is white (a black-and-white
// printer): every entry prints black.
TEST(PrintColours, MonochromePrinterPrintsEverythingInTheTextColour) {
    PrintFixture f("mov eax ; note");
    PrintLanguage(f.info);
    f.service.setup.nearest = [](COLORREF c) { return c == 0 ? COLORREF{0} : kWhite; };
    for (const Call& run : f.Print().printer->Pages()[0]->surface.TextRuns()) {
        EXPECT_EQ(run.textColour, 0u) << run.bytes;
    }
}

// A greyscale printer answers each colour with its grey. Light colours would print pale grey,
// as unreadable as white: they print in the text colour; dark ones keep their grey.
TEST(PrintColours, GreyscalePrinterPrintsLightColoursInTheTextColour) {
    const auto greyOf = [](COLORREF c) {
        const int r = static_cast<int>(c & 0xFF);
        const int g = static_cast<int>((c >> 8) & 0xFF);
        const int b = static_cast<int>((c >> 16) & 0xFF);
        const int level = (r * 11 + g * 16 + b * 5) / 32;
        return platform::Rgb(level, level, level);
    };
    constexpr COLORREF kYellow = platform::Rgb(255, 255, 0);
    constexpr COLORREF kLightCyan = platform::Rgb(160, 255, 255);
    constexpr COLORREF kNavy = platform::Rgb(0, 0, 128);
    constexpr COLORREF kSilver = platform::Rgb(192, 192, 192);
    const ColourCase cases[] = {
        {"light keyword and comment print as text, dark ones keep their grey", true, kRed,
         kYellow, kNavy, greyOf(kNavy), greyOf(kRed), greyOf(kRed), greyOf(kRed)},
        {"dark keyword keeps its grey", true, kRed, kNavy, kYellow, greyOf(kRed), greyOf(kNavy),
         greyOf(kRed), greyOf(kRed)},
        {"light text prints black, and so does what follows it", true, kSilver, kYellow, kYellow,
         0, 0, 0, 0},
    };
    for (const ColourCase& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f("mov eax ; note");
        PrintLanguage(f.info);
        f.info.SetClassColour(14, kLightCyan);  // the comment rule
        f.info.SetClassColour(2, c.textSlot);
        f.info.SetClassColour(EditInfo::kFirstKeywordClass, c.keywordClass);
        f.info.SetClassColour(0, c.numberSlot);
        f.service.setup.nearest = greyOf;
        const auto rows = RowsOf(*f.Print().printer->Pages()[0], 18);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0].numberColour, c.number);
        std::vector<COLORREF> perByte;
        for (const Call& run : f.service.jobs.back().printer->Pages()[0]->surface.TextRuns()) {
            if (run.x < 18) continue;
            for (size_t i = 0; i < run.bytes.size(); ++i) perByte.push_back(run.textColour);
        }
        ASSERT_EQ(perByte.size(), 14u);
        EXPECT_EQ(perByte[0], c.keyword);
        EXPECT_EQ(perByte[4], c.plain);
        EXPECT_EQ(perByte[8], c.comment);
    }
}

// Comment states carry across rows and pages: a page that starts inside a block comment
// colours it as a comment even when the earlier pages were not printed.
TEST(PrintColours, CommentStateIsCarriedIntoALaterPage) {
    std::string text = "/* open";
    for (int i = 0; i < 12; ++i) text += "\r\ninside";
    text += "\r\nclose */ mov";
    PrintFixture f(text);
    PrintLanguage(f.info);
    f.info.SetRule(2, "/*", "*/");
    f.info.SetClassColour(16, kGreen);
    f.Sheet(800, 160);
    const auto& job = f.Print(2, 2);
    ASSERT_EQ(job.printer->Pages().size(), 1u);
    const auto rows = RowsOf(*job.printer->Pages()[0], 26);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].text, "inside");
    EXPECT_EQ(rows[0].textColours, std::vector<COLORREF>{kGreen});
    EXPECT_EQ(rows[3].text, "close */ mov");
    EXPECT_EQ(rows[3].textColours.front(), kGreen);
    EXPECT_EQ(rows[3].textColours.back(), kBlue);
}

// ---- The order of the job's operations -------------------------------------------------------

class RecordingView : public CKivCodeEditorView {
public:
    std::vector<std::string>* log = nullptr;
    bool refuse = false;
    bool OnPreparePrinting(platform::PrintInfo& info) override {
        log->push_back("prepare");
        return CKivCodeEditorView::OnPreparePrinting(info);
    }
    void OnBeginPrinting(platform::PrintDevice& d, platform::PrintInfo& info) override {
        log->push_back("begin");
        CKivCodeEditorView::OnBeginPrinting(d, info);
    }
    void OnPrepareDC(platform::PrintDevice& d, platform::PrintInfo& info) override {
        log->push_back("prepareDC " + std::to_string(info.currentPage));
        CKivCodeEditorView::OnPrepareDC(d, info);
    }
    void OnPrint(platform::PrintDevice& d, platform::PrintInfo& info) override {
        log->push_back("print " + std::to_string(info.currentPage));
        CKivCodeEditorView::OnPrint(d, info);
    }
    void OnEndPrinting(platform::PrintDevice& d, platform::PrintInfo& info) override {
        log->push_back(GetPrintContext() != nullptr ? "end" : "end without context");
        CKivCodeEditorView::OnEndPrinting(d, info);
        if (GetPrintContext() != nullptr) log->push_back("context kept");
    }
    bool PreparePrintContext(PrintContext& context) override {
        log->push_back("prepare context");
        return !refuse && CKivCodeEditorView::PreparePrintContext(context);
    }
};

TEST(PrintJob, OperationsRunInTheFrameworksOrder) {
    std::vector<std::string> log;
    auto view = std::make_unique<RecordingView>();
    view->log = &log;
    PrintFixture f(Lines(25), std::move(view));
    f.Sheet(1000, 181 + 160);  // 1.2 cm margins (90 px) leave 161 px: 10 rows
    const auto& job = f.Print(2, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"prepare", "begin", "prepare context", "prepareDC 2",
                                             "print 2", "prepareDC 3", "print 3", "end"}));
    EXPECT_EQ(job.printer->Operations(),
              (std::vector<std::string>{"StartPage", "EndPage", "StartPage", "EndPage"}));
}

TEST(PrintJob, RefusedContextCancelsBeforeAnyPage) {
    std::vector<std::string> log;
    auto view = std::make_unique<RecordingView>();
    view->log = &log;
    view->refuse = true;
    PrintFixture f(Lines(5), std::move(view));
    const auto& job = f.Print();
    EXPECT_EQ(log, (std::vector<std::string>{"prepare", "begin", "prepare context",
                                             "end without context"}));
    EXPECT_TRUE(job.printer->Pages().empty());
}

// ---- The host-embedded view's print set-up ---------------------------------------------------

// 1.2 cm at 192 dpi is int(1.2 x 75.59) = 90 px on every side, minus the border the printer
// cannot print on there, never below 0.
TEST(EmbeddedViewPrinting, MarginsAreOnePointTwoCentimetresLessTheUnprintableBorder) {
    struct Case {
        const char* name;
        Rect printable;  // on a 1000 x 1000 sheet
        int left, top;   // where the first row's text starts, printable-area coordinates
    };
    const Case cases[] = {
        {"no border", {0, 0, 1000, 1000}, 90, 90},
        {"narrow border", {30, 20, 970, 980}, 60, 70},
        {"border wider than the margin", {100, 95, 900, 905}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintFixture f(Lines(3), std::make_unique<CKivCodeEditorView>());
        f.Doc().ShowLineNumbers = 0;
        f.service.setup.paper = Rect{0, 0, 1000, 1000};
        f.service.setup.printable = c.printable;
        const auto& page = *f.Print().printer->Pages()[0];
        const auto runs = page.surface.TextRuns();
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs[0].x, c.left);
        EXPECT_EQ(runs[0].y, c.top);
    }
}

TEST(EmbeddedViewPrinting, PlainViewPrintsWithoutMargins) {
    PrintFixture f(Lines(3));
    f.Doc().ShowLineNumbers = 0;
    const auto runs = f.Print().printer->Pages()[0]->surface.TextRuns();
    ASSERT_FALSE(runs.empty());
    EXPECT_EQ(runs[0].x, 0);
    EXPECT_EQ(runs[0].y, 0);
}

// The embedded view prints in colour and scales the screen font to the printer.
TEST(EmbeddedViewPrinting, PrinterFontIsTheScreenFontScaled) {
    PrintFixture f("mov eax", std::make_unique<CKivCodeEditorView>());
    PrintLanguage(f.info);
    const auto& page = *f.Print().printer->Pages()[0];
    const auto runs = page.surface.TextRuns();
    ASSERT_FALSE(runs.empty());
    const platform::LogFont screen = *EditorFontMetrics().CurrentFont;
    EXPECT_EQ(runs[0].font.lfHeight, screen.lfHeight * 2);
    EXPECT_EQ(runs[0].font.lfWidth, 0);
    EXPECT_EQ(runs[0].textColour, kBlue);
}

TEST(EmbeddedViewPrinting, PreviewDrawsDottedMarginGuidesAcrossThePage) {
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded);
        PrintFixture f(Lines(3), embedded ? std::make_unique<CKivCodeEditorView>() : nullptr);
        f.Sheet(1000, 800);
        EXPECT_EQ(f.View().StartPrintPreview(), 1);
        ASSERT_EQ(f.service.jobs.size(), 1u);
        EXPECT_EQ(f.service.dialogsShown, 0);
        const auto& lines = f.service.jobs[0].printer->Pages()[0]->dottedLines;
        if (!embedded) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        const COLORREF shadow = platform::SystemColour(platform::SystemColourRole::ButtonShadow);
        ASSERT_EQ(lines.size(), 4u);
        const std::vector<std::pair<platform::Point, platform::Point>> expected = {
            {{0, 90}, {1000, 90}}, {{0, 710}, {1000, 710}},
            {{90, 0}, {90, 800}},  {{910, 0}, {910, 800}}};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].from, expected[i].first) << i;
            EXPECT_EQ(lines[i].to, expected[i].second) << i;
            EXPECT_EQ(lines[i].colour, shadow);
        }
    }
}

// ---- The host-embedded view's events and corner ---------------------------------------------

// Records events with whether the caret existed when the host heard of them.
class CaretAwareSink : public EditorEventSink {
public:
    explicit CaretAwareSink(HeadlessEditor& editor) : m_editor(editor) {}
    std::vector<std::pair<int, bool>> events;
    bool RaiseEvent(int, int, const EditorEvent& event, int*) override {
        events.emplace_back(event.number, m_editor.Window().CaretState().created);
        return false;
    }

private:
    HeadlessEditor& m_editor;
};

TEST(EmbeddedView, FocusEventsFollowTheBaseHandling) {
    auto editor = HeadlessEditor::CreateWithView(std::make_unique<CKivCodeEditorView>(), 640, 480);
    CaretAwareSink sink(*editor);
    editor->Doc().eventSink = &sink;
    editor->View().OnKillFocus();
    editor->View().OnSetFocus();
    ASSERT_GE(sink.events.size(), 2u);
    EXPECT_EQ(sink.events.front(), std::make_pair(int{kEventFocusLost}, false));
    EXPECT_EQ(sink.events.back(), std::make_pair(int{kEventFocusGained}, true));
}

TEST(EmbeddedView, PlainViewRaisesNoFocusEvents) {
    auto editor = HeadlessEditor::Create(640, 480);
    editor->ClearRecords();
    editor->View().OnKillFocus();
    editor->View().OnSetFocus();
    for (const EditorEvent& e : editor->Events()) {
        EXPECT_NE(e.number, kEventFocusLost);
        EXPECT_NE(e.number, kEventFocusGained);
    }
}

TEST(EmbeddedView, ReleasedRightButtonRaisesTheContextMenuEvent) {
    auto editor = HeadlessEditor::CreateWithView(std::make_unique<CKivCodeEditorView>(), 640, 480);
    editor->SetText("abc");
    auto count7 = [&] {
        int n = 0;
        for (const EditorEvent& e : editor->Events()) n += e.number == kEventContextMenu ? 1 : 0;
        return n;
    };
    editor->View().OnRButtonDown(0, {40, 5});
    EXPECT_EQ(count7(), 0);
    editor->View().OnRButtonUp(0, {40, 5});
    EXPECT_EQ(count7(), 1);
}

TEST(EmbeddedView, CornerSquareOnlyWithAVerticalScrollBar) {
    CKivCodeEditorView view;
    for (const bool bar : {false, true}) {
        SCOPED_TRACE(bar);
        HeadlessSurface window;
        // A 300 x 200 window whose client area starts 2 px in.
        view.OnNcPaint(window, platform::CWnd::NonClientArea{Rect{0, 0, 300, 200}, {2, 2}, bar});
        const auto fills = window.CallsOf(Call::Kind::FillRect);
        if (!bar) {
            EXPECT_TRUE(fills.empty());
            continue;
        }
        ASSERT_EQ(fills.size(), 1u);
        EXPECT_EQ(fills[0].rect, (Rect{281, 181, 298, 198}));
        EXPECT_EQ(fills[0].fillColour,
                  platform::SystemColour(platform::SystemColourRole::ButtonFace));
    }
}

TEST(EmbeddedView, IsCreatableByName) {
    std::unique_ptr<platform::CObject> made(
        platform::CRuntimeClass::CreateObject("CKivCodeEditorView"));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsKindOf(PFX_RUNTIME_CLASS(CPfxEditView)));
}

// ---- Progress ----------------------------------------------------------------------------------

// Paginating a text of at least 64 KiB reports progress about a hundred times, ending at 100.
TEST(PrintJob, PaginationReportsProgress) {
    PrintFixture f(Lines(3000, "some longer line of text number "));
    const auto& job = f.Print(1, 1);
    ASSERT_EQ(job.printer->Pages().size(), 1u);
    std::vector<int> values;
    for (const auto& [code, value] : f.editor->Notices()) {
        if (code == kNoticeProgress) values.push_back(value);
    }
    ASSERT_EQ(values.size(), 100u);
    EXPECT_EQ(values.front(), 1);
    EXPECT_EQ(values.back(), 100);
}

}  // namespace
