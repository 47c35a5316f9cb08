// Printing: the job's context, page layout, pagination and the pages, drawn by the row
// renderer the screen uses.
#include <algorithm>
#include <cstdio>
#include <new>

#include "editor/document/edit_info.h"
#include "editor/view/paint_state.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/print_context.h"
#include "editor/view/progress_notices.h"
#include "platform/exceptions.h"
#include "platform/print.h"

using platform::COLORREF;
using platform::Rect;

namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlack = 0x000000;

// Counts decimal digits by dividing by ten until one digit is left. For example, 1234 becomes 123,
// then 12, then 1, which gives 4; zero and negative values give 1.
int DecimalDigits(int value) {
    int digits = 1;
    while (value >= 10) {
        value /= 10;
        ++digits;
    }
    return digits;
}

// A failure while laying out or printing goes to the document as a notice of its kind.
int NoticeCodeOf(const std::exception& error) {
    // Both the standard allocation failure and the platform memory exception count as out of
    // memory; any other exception becomes the general failure notice.
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr ||
        dynamic_cast<const platform::CMemoryException*>(&error) != nullptr) {
        return kNoticeOutOfMemory;
    }
    if (dynamic_cast<const platform::CResourceException*>(&error) != nullptr) {
        return kNoticeOutOfResources;
    }
    return kNoticeFailed;
}

// A colour is grey when all three bytes equal the low byte. For example, 0x808080 is grey, while
// 0x8080FF is not.
bool IsGrey(COLORREF colour) {
    const COLORREF red = colour & 0xFF;
    return ((colour >> 8) & 0xFF) == red && ((colour >> 16) & 0xFF) == red;
}

// A greyscale printer answers every colour, even a saturated one, with a grey.
bool PrintsInGreys(const platform::PrintDevice& printer) {
    // Each saturated primary is probed in turn; if the printer has no nearest colour for one, or
    // answers any one with a non-grey, the printer counts as a colour printer.
    for (COLORREF probe :
         {platform::Rgb(255, 0, 0), platform::Rgb(0, 255, 0), platform::Rgb(0, 0, 255)}) {
        const COLORREF grey = printer.NearestColour(probe);
        if (grey == platform::kInvalidColour || !IsGrey(grey)) return false;
    }
    return true;
}

// Greys from this level up are too pale to read on paper.
constexpr COLORREF kPaleGreyLevel = 128;

// Nothing prints white on white paper: white entries, unknown colours and entries not in use
// print in the text colour, which itself is never white. On a greyscale printer a light colour
// (a yellow keyword) becomes a pale grey, as unreadable as white, so it counts as white there:
// the grey a black-and-white printer's nearest colour would make white.
void MapColoursToPrinter(PrintContext& pc, const platform::PrintDevice& printer) {
    // Unused slots hold kNoColour, which maps to the invalid colour, so `unreadable` rejects them.
    auto nearest = [&](COLORREF colour) {
        return colour == kNoColour ? platform::kInvalidColour : printer.NearestColour(colour);
    };
    // This is the printer's own nearest white, so a colour that the printer renders as that same
    // value is treated as white.
    const COLORREF white = nearest(kWhite);
    const bool greys = PrintsInGreys(printer);
    auto unreadable = [&](COLORREF mapped) {
        if (mapped == platform::kInvalidColour || mapped == white) return true;
        // Because a grey has equal bytes, the low byte gives its level. For example, a mapped
        // 0xE0E0E0 has level 224, which is at least 128, so on a greyscale printer it falls back
        // to the text colour.
        return greys && IsGrey(mapped) && (mapped & 0xFF) >= kPaleGreyLevel;
    };
    // The text colour falls back first to the printer's nearest black and then to literal black.
    // That way the loop below always has a usable replacement.
    COLORREF text = nearest(pc.colours[kSlotText].colour);
    if (unreadable(text)) text = nearest(kBlack);
    if (text == platform::kInvalidColour) text = kBlack;
    for (PrintColour& entry : pc.colours) {
        // Entries not in use take the text colour directly, and any mapped entry that is
        // unreadable is replaced by it as well.
        COLORREF mapped = entry.inUse ? nearest(entry.colour) : text;
        if (unreadable(mapped)) mapped = text;
        entry.colour = mapped;
    }
}

// Widths and heights of the text font on the printer.
void MeasureTextFont(PrintContext& pc, platform::DrawSurface& surface) {
    // Uses the widest digit so that right-aligned line numbers of any digits fit in numberWidth.
    pc.digitWidth = 0;
    for (char digit = '0'; digit <= '9'; ++digit) {
        pc.digitWidth = std::max(pc.digitWidth, surface.TextExtent(&digit, 1));
    }
    pc.spaceWidth = surface.TextExtent(" ", 1);
    pc.tabWidth = surface.TextExtent("\t", 1);
    const platform::TextMetrics tm = surface.GetTextMetrics();
    pc.textHeight = tm.height;
    // Wide characters get at least twice the average width, or the font's widest glyph if that is
    // larger.
    pc.wideCharWidth = std::max(2 * tm.aveCharWidth, tm.maxCharWidth);
}

// Margins never reach into the border the printer cannot print on: that border already
// keeps the text off the paper's edge.
Rect MarginsInsidePrintableArea(const Rect& margins, const platform::PrintDevice& printer) {
    // pageRect starts at the printable area's corner, so each margin measured from the paper edge
    // is reduced by that side's unprintable border. For example, a 300-pixel left margin with a
    // 100-pixel border leaves 200, and a 50-pixel margin leaves 0.
    const Rect paper = printer.PaperRect();
    const Rect printable = printer.PrintableRect();
    const int left = printable.left - paper.left;
    const int top = printable.top - paper.top;
    const int right = paper.right - printable.right;
    const int bottom = paper.bottom - printable.bottom;
    return Rect{std::max(0, margins.left - left), std::max(0, margins.top - top),
                std::max(0, margins.right - right), std::max(0, margins.bottom - bottom)};
}

}  // namespace

// ---- The job ---------------------------------------------------------------------------------

bool CPfxEditView::OnPreparePrinting(platform::PrintInfo& info) {
    return DoPreparePrinting(info);
}

// Returning false here makes OnBeginPrinting cancel the job and drop the context.
bool CPfxEditView::PreparePrintContext(PrintContext&) {
    return true;
}

// Called on destroy, on end of printing and before a new job starts, so no context outlives its
// job.
void CPfxEditView::ReleasePrintContext() {
    m_pPrintContext.reset();
}

void CPfxEditView::OnDestroy() {
    ReleasePrintContext();
}

namespace {

// Fills the context from the view, the document and the printer (before PreparePrintContext).
void StartContext(PrintContext& pc, const CPfxEditView& view, platform::PrintDevice& printer,
                  const platform::PrintInfo& info) {
    // Requires the view's edit info and document pointers to be set.
    const EditInfo& language = *view.m_pEditInfo;
    pc.printer = &printer;
    if (const platform::PrintService* service = platform::CurrentPrintService()) {
        pc.screenResolution = service->ScreenResolution(view);
    }
    pc.resolutionX = static_cast<float>(printer.ResolutionX());
    pc.resolutionY = static_cast<float>(printer.ResolutionY());
    // Converts screen pixels into printer pixels. For example, a 600-dpi printer against a 96-dpi
    // screen gives 6.25. The max(1) guard keeps the division defined when there is no print
    // service and the screen resolution stays zero.
    pc.xScale = pc.resolutionX / static_cast<float>(std::max(1, pc.screenResolution.x));
    pc.yScale = pc.resolutionY / static_cast<float>(std::max(1, pc.screenResolution.y));
    // There are 0.3937 inches per centimetre, so 600 dpi gives about 236 pixels per centimetre.
    pc.pixelsPerCmX = pc.resolutionX * 0.39370078740157477f;
    pc.pixelsPerCmY = pc.resolutionY * 0.39370078740157477f;
    pc.sourceFont = EditorFontMetrics().CurrentFont.value_or(platform::SystemFontDescription());
    pc.preview = info.preview;
    pc.colourPrinting = language.ColouringEnabled != 0;
    pc.lineNumbers = view.m_pDoc->ShowLineNumbers != 0;
    pc.fromPage = info.fromPage;
    pc.toPage = info.toPage;
    for (int i = 0; i < kColourSlotCount; ++i) {
        const KeywordClass& entry = language.KeywordClasses[i];
        // A keyword class whose free field is zero is in use.
        pc.colours[i] = PrintColour{entry.free == 0, entry.colour};
    }
    pc.tabSize = std::max(1, language.TabSize);
    pc.wrapMode = view.m_pDoc->wrapMode;
    MapColoursToPrinter(pc, printer);
    const Rect printable = printer.PrintableRect();
    // The page rectangle uses printable-area coordinates with its origin at 0,0.
    pc.pageRect = Rect{0, 0, printable.Width(), printable.Height()};
    pc.margins = Rect{};
}

}  // namespace

void CPfxEditView::OnBeginPrinting(platform::PrintDevice& device, platform::PrintInfo& info) {
    ReleasePrintContext();
    m_pPrintContext = std::make_unique<PrintContext>();
    PrintContext& pc = *m_pPrintContext;
    StartContext(pc, *this, device, info);
    if (!PreparePrintContext(pc)) {
        info.continuePrinting = false;
        ReleasePrintContext();
        return;
    }
    // The text font is created here only if PreparePrintContext did not already create it.
    if (!pc.textFontCreated) pc.CreateTextFont();
    // Colours are mapped again because PreparePrintContext may have changed the colour table after
    // StartContext mapped it.
    MapColoursToPrinter(pc, device);
    platform::DrawSurface& surface = device.Surface();
    // The font must be selected before layout, because MeasureTextFont measures with whatever font
    // the surface currently holds.
    surface.SelectFont(pc.textFont);
    // Layout failures are reported and not rethrown, so the rows may be partial or empty after
    // this block.
    try {
        LayOutPrintPage(pc);
        PaginateForPrinting(pc);
    } catch (const std::exception& error) {
        m_pDoc->ReportNotice(NoticeCodeOf(error), 0);
    }
    // With no rows at all, one empty line-break row is added so the job still has one page.
    if (pc.rows.empty())
        pc.rows.push_back(LineRecord{kRowLineBreak, 0, 0, 0, 0, -1, -1, nullptr, nullptr});
    pc.rowCount = static_cast<int>(pc.rows.size());
    const int perPage = std::max(1, pc.rowsPerPage);
    // Ceiling division: 130 rows at 60 per page gives 3 pages.
    pc.pageCount = (pc.rowCount + perPage - 1) / perPage;
    // The context stays alive after this failure, but OnPrint refuses to draw because rowsPerPage
    // is not positive.
    if (pc.rowsPerPage <= 0) {
        // Not one row fits between the margins: printing would give blank pages only.
        m_pDoc->ReportNotice(kNoticeFailed, 0);
        info.failed = true;
        info.continuePrinting = false;
        return;
    }
    const unsigned count = static_cast<unsigned>(pc.pageCount);
    // Clamps the requested range into 1 to pageCount and then orders it. For example, a request
    // from 0 to 9 on 3 pages becomes 1 to 3.
    unsigned from = std::min(std::max(pc.fromPage, 1u), count);
    unsigned to = std::min(std::max(pc.toPage, 1u), count);
    if (to < from) std::swap(from, to);
    pc.fromPage = info.minPage = info.fromPage = from;
    pc.toPage = info.maxPage = info.toPage = to;
}

void CPfxEditView::OnPrepareDC(platform::PrintDevice&, platform::PrintInfo& info) {
    // Outside preview, the job stops once the current page passes the last page of the range.
    if (info.preview || m_pPrintContext == nullptr) return;
    if (info.currentPage > m_pPrintContext->toPage) info.continuePrinting = false;
}

void CPfxEditView::OnEndPrinting(platform::PrintDevice&, platform::PrintInfo&) {
    ReleasePrintContext();
}

int CPfxEditView::PrintDocument() {
    platform::PrintService* service = platform::CurrentPrintService();
    // Printing needs a print service and a visible top-level window for this view; otherwise the
    // result is 0.
    if (service == nullptr || !service->HasVisibleTopLevel(*this)) return 0;
    return OnFilePrint() ? 1 : 0;
}

int CPfxEditView::StartPrintPreview() {
    return OnFilePrintPreview() ? 1 : 0;
}

// ---- Layout and pagination --------------------------------------------------------------------

void CPfxEditView::LayOutPrintPage(PrintContext& pc) const {
    MeasureTextFont(pc, pc.printer->Surface());
    if (pc.lineNumbers) {
        // The number column is the digit count of the last line number times the widest digit. For
        // example, 1500 lines gives 4 digit widths.
        pc.numberWidth = DecimalDigits(std::max(1, m_pDoc->lineCount)) * pc.digitWidth;
        pc.gap = static_cast<int>(static_cast<float>(m_pDoc->marginWidth) * pc.xScale);
    } else {
        pc.numberWidth = pc.gap = 0;
    }
    // The row pitch is the text height plus the screen line spacing scaled to the printer. It is
    // at least 1, so the division below is always defined.
    pc.rowPitch = std::max(
        1, pc.textHeight +
               static_cast<int>(static_cast<float>(EditorFontMetrics().LineSpacing) * pc.yScale));
    const Rect m = MarginsInsidePrintableArea(pc.margins, *pc.printer);
    const Rect& page = pc.pageRect;
    pc.contentRect =
        Rect{page.left + m.left, page.top + m.top, page.right - m.right, page.bottom - m.bottom};
    const Rect& c = pc.contentRect;
    pc.numberRect = Rect{c.left, c.top, c.left + pc.numberWidth, c.bottom};
    pc.textRect = Rect{pc.numberRect.right + pc.gap, c.top, c.right, c.bottom};
    // A content area with no height gives zero rows per page, which OnBeginPrinting treats as a
    // failed job.
    pc.rowsPerPage = std::max(0, pc.textRect.Height()) / pc.rowPitch;
}

void CPfxEditView::PaginateForPrinting(PrintContext& pc) const {
    const CPfxEditDoc& doc = *m_pDoc;
    WrapContext wrap;
    wrap.surface = &pc.printer->Surface();
    wrap.wideCharWidth = std::max(1, pc.wideCharWidth);
    wrap.tabs = TabMetrics{pc.tabSize, pc.spaceWidth, pc.tabWidth};
    // Mode 1 wraps at the text rectangle's pixel width; any other wrapping mode wraps at the
    // document's column count.
    wrap.limit = pc.wrapMode == 1 ? pc.textRect.Width() : doc.wrapColumn;
    pc.rows.clear();
    pc.rows.reserve(static_cast<size_t>(std::max(doc.rowCount, 1)));
    // Coloured pages need the comment and string states carried into their rows; they are
    // found while the rows are made, so a page near the end costs no walk over the text
    // before it.
    const bool coloured = pc.colourPrinting && m_pEditInfo->ColouringEnabled != 0;
    pc.lexicalRow = -1;
    ProgressNotices progress(*m_pDoc, doc.lineCount);
    int line = 0;
    // Walks only the head row of each logical line; wrapped screen rows are rebuilt below. The
    // loop ends when NextHeadRow returns a negative value.
    for (int r = 0; r >= 0 && r < doc.rowCount; r = doc.NextHeadRow(r), ++line) {
        progress.Before(line);
        // States are carried up to the rows already made before this line's rows are appended.
        if (coloured) BringPrintStatesUpTo(pc, static_cast<int>(pc.rows.size()));
        LineRecord head = doc.rows[r];
        // Continuation and lexical bits from the screen table are dropped, because the print table
        // carries its own.
        head.flags &= ~(kRowContinuation | kRowLexMask);
        head.lineNumber = line;
        head.wrapIndent = 0;
        // Without wrapping, or for an empty line, the line becomes a single row ending in a line
        // break.
        if (pc.wrapMode == 0 || head.lineLengthOrBack == 0) {
            head.flags |= kRowLineBreak;
            head.rowLength = head.lineLengthOrBack;
            pc.rows.push_back(head);
        } else if (pc.wrapMode == 1) {
            WrapLineByPixels(pc.rows, head, wrap);
        } else {
            WrapLineByColumns(pc.rows, head, wrap);
        }
    }
    // This final step carries the states into the rows of the last line.
    if (coloured) BringPrintStatesUpTo(pc, static_cast<int>(pc.rows.size()));
}

// ---- Pages ---------------------------------------------------------------------------------

namespace {

// The drawing state of a printed page: the printer font's metrics, the mapped colours, no
// marks, no scrolling.
PaintState PageState(const PrintContext& pc) {
    PaintState s;
    s.spaceWidth = pc.spaceWidth;
    s.tabGlyphWidth = pc.tabWidth;
    s.wideCharWidth = pc.wideCharWidth;
    s.tabSize = pc.tabSize;
    s.charHeight = pc.textHeight;
    s.lineHeight = pc.rowPitch;
    s.halfSpacing = 0;  // text sits at the row's top
    // The cells are placed at the top, 0, because BeginRow supplies each row's vertical position.
    s.textCell = Rect{pc.textRect.left, 0, pc.textRect.right, pc.rowPitch};
    s.numberCell = Rect{pc.numberRect.left, 0, pc.numberRect.right, pc.rowPitch};
    s.rowWidth = pc.pageRect.Width();
    s.rowHeight = pc.rowPitch;
    for (int i = 0; i < kColourSlotCount; ++i) s.colours[i] = pc.colours[i].colour;
    return s;
}

void DrawLineNumber(RowRenderer& renderer, const PrintContext& pc, int lineNumber) {
    platform::DrawSurface& surface = renderer.Surface();
    char number[24];
    // Line numbers are stored from zero and printed from one, right-aligned in the number cell.
    const int n = std::snprintf(number, sizeof number, "%ld", static_cast<long>(lineNumber) + 1);
    const Rect cell{pc.numberRect.left, pc.rowRect.top, pc.numberRect.right, pc.rowRect.bottom};
    surface.SetClip(cell);
    renderer.UseTextColour(pc.colours[kSlotLineNumber].colour);
    surface.TextOut(cell.right - surface.TextExtent(number, n), cell.top, number, n);
}

// Dotted lines run along each content edge across the full page, drawn only in preview when a
// guide pen exists.
void DrawMarginGuides(const PrintContext& pc) {
    platform::PrintDevice& printer = *pc.printer;
    const Rect& page = pc.pageRect;
    const Rect& c = pc.contentRect;
    printer.Surface().SetClip(page);
    printer.DottedLine({page.left, c.top}, {page.right, c.top}, pc.guideColour);
    printer.DottedLine({page.left, c.bottom}, {page.right, c.bottom}, pc.guideColour);
    printer.DottedLine({c.left, page.top}, {c.left, page.bottom}, pc.guideColour);
    printer.DottedLine({c.right, page.top}, {c.right, page.bottom}, pc.guideColour);
}

}  // namespace

// lexicalRow is the last row whose carried state is known, so each call only extends from there.
void CPfxEditView::BringPrintStatesUpTo(PrintContext& pc, int endRow) const {
    if (pc.rows.empty()) return;
    if (pc.lexicalRow < 0) {
        pc.rows[0].flags &= ~kRowLexMask;  // nothing is carried into the first row
        pc.lexicalRow = 0;
    }
    // The end is clamped to the table. For example, an endRow of 120 with 100 rows stops at row
    // 99.
    const int last = std::min(endRow, static_cast<int>(pc.rows.size())) - 1;
    if (last <= pc.lexicalRow) return;
    // The screen's propagation step, on the print table.
    for (int r = pc.lexicalRow; r < last; ++r) {
        const uint32_t state = LexicalStateAfter(pc.rows[r], *m_pEditInfo);
        LineRecord& next = pc.rows[r + 1];
        next.flags = (next.flags & ~kRowLexMask) | state;
    }
    pc.lexicalRow = last;
}

void CPfxEditView::OnPrint(platform::PrintDevice& device, platform::PrintInfo& info) {
    if (m_pPrintContext == nullptr || m_pPrintContext->rowsPerPage <= 0) return;
    PrintContext& pc = *m_pPrintContext;
    // currentPage is 1-based and is clamped to the last page of the range before becoming an
    // index.
    const int page = static_cast<int>(std::min(info.currentPage, pc.toPage)) - 1;
    pc.pageIndex = std::max(0, page);
    // The product is formed in 64 bits so that a large page index cannot overflow before it is
    // clamped to rowCount.
    pc.firstRow = static_cast<int>(
        std::min<int64_t>(static_cast<int64_t>(pc.pageIndex) * pc.rowsPerPage, pc.rowCount));
    // For example, page 3 at 60 rows per page with 130 rows draws rows 120 to 129.
    pc.endRow = std::min(pc.firstRow + pc.rowsPerPage, pc.rowCount);

    platform::DrawSurface& surface = device.Surface();
    PaintState state = PageState(pc);
    RowRenderer renderer(surface, state, *m_pEditInfo);
    try {
        // The text is drawn without an opaque background.
        surface.SetOpaque(false);
        surface.SelectFont(pc.textFont);
        const bool coloured = pc.colourPrinting && m_pEditInfo->ColouringEnabled != 0;
        if (coloured) BringPrintStatesUpTo(pc, pc.endRow);
        pc.rowRect = Rect{pc.textRect.left, pc.textRect.top, pc.textRect.right,
                          pc.textRect.top + pc.rowPitch};
        for (int r = pc.firstRow; r < pc.endRow; ++r) {
            const LineRecord& row = pc.rows[r];
            // Rows with a negative line number get no number.
            if (pc.lineNumbers && row.lineNumber >= 0) DrawLineNumber(renderer, pc, row.lineNumber);
            surface.SetClip(pc.rowRect);
            renderer.BeginRow(pc.rowRect.top, row.wrapIndent);
            if (coloured) {
                DrawColouredText(renderer, row);
            } else {
                // A row without text draws a zero-length run.
                const int length = row.text != nullptr ? row.rowLength : 0;
                renderer.DrawRun(row.text, length, state.colours[kSlotText], kNoColour);
            }
            pc.rowRect.top += pc.rowPitch;
            pc.rowRect.bottom += pc.rowPitch;
        }
        if (pc.preview && pc.guidePen) DrawMarginGuides(pc);
    } catch (const std::exception& error) {
        // A failure ends this page's drawing and is reported as a notice.
        m_pDoc->ReportNotice(NoticeCodeOf(error), 0);
    }
    // The clip is reset to the whole page, because the rows and numbers left it clipped to a
    // single cell.
    surface.SetClip(pc.pageRect);
}
