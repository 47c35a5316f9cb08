// CPfxEditView: the editing view of a CPfxEditDoc: geometry, caret, selection and commands.
#pragma once

#include <cstdint>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/document/pfx_edit_view_base.h"
#include "editor/view/cell_walk.h"
#include "editor/view/line_annotations.h"
#include "editor/view/row_checkpoints.h"
#include "editor/view/text_search.h"
#include "editor/view/view_globals.h"
#include "platform/clipboard.h"
#include "platform/drag_drop.h"
#include "platform/geometry.h"
#include "platform/surface.h"

class EditInfo;
struct PaintState;
struct PrintContext;

class CPfxEditView : public CPfxEditViewBase {
    PFX_DECLARE_DYNCREATE(CPfxEditView)
public:
    CPfxEditView();
    ~CPfxEditView() override;

    CPfxEditDoc* GetDoc() const { return m_pDoc; }
    // The document's other view of this class, or null.
    CPfxEditView* OtherView() const;

    // ---- Window handlers ---------------------------------------------------------------------
    int OnCreate() override;
    void OnInitialUpdate() override;
    void OnSize(unsigned type, int cx, int cy) override;
    void OnSetFocus() override;
    void OnKillFocus() override;

    // ---- CPfxEditViewBase
    // ------------------------------------------------------------------------
    EditInfo* GetEditInfo() const override { return m_pEditInfo; }
    void UpdateViews(int hint, int firstRow, int lastRow) override;
    void MoveCaretAfterEdit(TextPos pos, const char* inserted, int insertedLength) override;
    void WrapLine(const LineRecord& head, std::vector<LineRecord>& out) override;
    int WrapLineFrom(const LineRecord& head, int from, int column,
                     const std::function<bool(int, int)>& canResume,
                     std::vector<LineRecord>& out) override;
    void SetEditInfo(EditInfo* info);

    // ---- Geometry -----------------------------------------------------------------------------
    void Layout();
    int ClientToTextX(int x) const;
    int ClientToTextY(int y) const;
    int TextToClientX(int x) const;
    int TextToClientY(int y) const;
    int RowTop(int row) const;
    int RowAtY(int y) const;
    // Text x of a position; moves an offset inside a double-byte character behind it.
    int XOfPosition(TextPos& pos) const;
    // Nearest offset to text x in the row; *xOut receives that offset's x.
    int OffsetAtX(int row, int x, int* xOut = nullptr) const;
    int HitTestArea(platform::Point point) const;
    // Column reached after the bytes [start, end) beginning at startColumn.
    int VisualColumn(const char* start, const char* end, int startColumn) const;
    // Pixel extent of a run of bytes with the view's font.
    int MeasureBytes(const char* bytes, int length) const;

    // ---- Keyboard and input method (view_keyboard.cpp, view_movement.cpp)
    // ------------------------
    void OnKeyDown(unsigned virtualKey, unsigned repeat, unsigned flags) override;
    void OnChar(unsigned byte, unsigned repeat, unsigned flags) override;
    void OnImeComposition(const std::string& resultBytes) override;
    // Caret movement by a navigation key with the Shift and Ctrl states.
    void MoveByKey(int virtualKey, bool shift, bool ctrl);
    // Ends a mouse selection still in progress (capture released).
    void EndMouseSelection();

    // ---- Wrapping (view_wrap.cpp)
    // ---------------------------------------------------------------- Mode 1 wraps at this view's
    // text width, mode 2 at `column`, any other mode unwraps. Returns 1 when the rows were rebuilt,
    // 0 when nothing changed.
    int SetWrapMode(int mode, int column);
    void WrapAllByPixels(int width);
    void WrapAllByColumns(int column);
    void WrapAll(int mode, int limit);
    void UnwrapAll();
    struct WrapContext {
        platform::DrawSurface* surface = nullptr;
        int wideCharWidth = 16;
        TabMetrics tabs{8, 8, 8};
        int limit = 0;  // pixels (mode 1) or columns (mode 2)
    };
    WrapContext MakeWrapContext(int mode, int limit) const;
    void WrapLineByPixels(std::vector<LineRecord>& out, const LineRecord& head,
                          const WrapContext& context) const;
    // The breaks of a line by pixels from row start `rowStart` at `column` on, with the column
    // each new row starts at; stops after a break `canResume` accepts (when given) and returns
    // that break, or the line's length.
    int PixelBreaks(const LineRecord& head, const WrapContext& context, int rowStart, int column,
                    const std::function<bool(int, int)>* canResume, std::vector<int>& breaks,
                    std::vector<int>& indents) const;
    void WrapLineByColumns(std::vector<LineRecord>& out, const LineRecord& head,
                           const WrapContext& context) const;
    // The document was given a new font: rebuild window-width rows, or relayout.
    void RefreshAfterFontChange() override;

    // ---- View options (held by the document, so both views agree)
    // --------------------------------
    void SetShowRuler(bool on);
    void SetShowLineNumbers(bool on);
    void SetShowWhitespace(bool on);
    void SetShowLineBreaks(bool on);
    // Puts the caret at a logical position, scrolled into sight.
    void GoToLogical(TextPos logical);

    // ---- Caret
    // -----------------------------------------------------------------------------------
    void UpdateCaret(int x, bool recomputeColumn, bool resetGoal);
    void PlaceCaret(int x, int y);
    void CreateViewCaret();
    void DestroyViewCaret();
    void ClampCaret();
    void MoveCaret(int offset, int row);
    TextPos CaretPos() const { return TextPos{m_nCaretOffset, m_nCaretRow}; }
    TextPos GetCaretPosition(bool visual) const;

    // ---- Selection
    // -------------------------------------------------------------------------------
    bool HasSelection() const { return m_nSelFirstRow >= 0; }
    TextPos SelectionAnchor() const;
    void SetSelection(TextPos anchor);
    void ClearSelection();
    void ColumnSelect(platform::Rect rect);
    void SelectWord(int offset, int row);
    void SelectLine(int row);
    void CollapseSelection(int key);
    int SelectRange(int startLine, int startColumn, int endLine, int endColumn);
    int GetSelectionRange(TextPos& start, TextPos& end) const;
    bool IsPointInSelection(platform::Point point) const;

    // ---- Scrolling
    // -------------------------------------------------------------------------------
    int ScrollRows(int code);
    int ScrollColumns(int code);
    void UpdateScrollBar(int bar);
    void SetScrollPosition(int bar, int position);
    bool EnsureVisible(int row, int x);
    void EnsureCaretVisible();
    void EnsureVisibleOrRepaint(int row, int x, int a, int b);
    // After rows went away (unwrapping, a large deletion): a top row past the last full page
    // moves up so the window shows a full page ending at the last row.
    void FillLastPage();
    bool OnMouseWheel(unsigned keyFlags, int delta, platform::Point point) override;
    void OnVScroll(int code, int pos) override;
    void OnHScroll(int code, int pos) override;

    // ---- Painting and colouring (view_paint.cpp, colouring.cpp) ---------------------------------
    void OnPaint(platform::DrawSurface& surface) override;
    // Brings the rows' lexical states up to date down to one row past the visible rows;
    // true when a row painted before changed its state.
    bool UpdateLexicalStates();
    // The lexical state (row flag bits of kRowLexMask) carried into the row after `row`.
    uint32_t StateAfterRow(int row) const;
    // Draws a row's text in colour from the paint state's pen position, advancing it.
    void DrawColouredRow(int row, platform::DrawSurface& surface, PaintState& state) const;

    // ---- Line annotations (view_annotations.cpp) --------------------------------------------
    // The bytes margin between the number bar and the text: a text per logical line, drawn on
    // the line's first row while the margin is visible. Replaces every text.
    void SetMarginTexts(std::map<int, std::string> texts);
    void SetBytesMarginVisible(bool on);
    // Error and warning marks per logical line, in the number bar (underlined text while the
    // number bar is hidden); hovering a mark shows its message. Replaces every mark.
    void SetLineMarks(std::map<int, LineMarkNote> marks);
    // The logical line marked as the one about to run (-1: none), scrolled into sight.
    void SetExecutionLine(int line);
    const LineAnnotations& Annotations() const { return m_annotations; }
    // The margin's width in pixels (0 while hidden): its widest text up to the limit.
    int BytesMarginWidth() const;
    // The widest a margin text is drawn: 28 average characters.
    int MarginTextLimit() const;
    // The logical line of a row (the same for every row of a wrapped line).
    int LogicalLineOfRow(int row) const;
    // The line whose mark lies under a client point, or -1.
    int MarkedLineAt(platform::Point client) const;
    // Client x where the wavy underline of a marked row ends (its text, at least two characters).
    int MarkUnderlineRight(int row) const;
    void OnMouseLeave() override;
    platform::Rect m_rcBytesMargin{};

    // ---- Repainting
    // ------------------------------------------------------------------------------
    void InvalidateRows(int a, int b);
    void InvalidateSelectionChange(int oldFirst, int oldLast);
    void InvalidateAll();
    // Everything from row a's top to the bottom of the window.
    void InvalidateFrom(int a);

    // ---- Editing primitives and commands
    // ---------------------------------------------------------
    void InsertWithUndo(TextPos& pos, const char* text, int length, bool updateView);
    void DeleteWithUndo(TextPos& start, TextPos end, bool updateView);
    void ReplaceWithUndo(TextPos& start, TextPos end, const char* text, int length,
                         bool updateView);
    TextPos SnapToChar(TextPos pos) const;
    void TypeText(const char* text, int length);
    void InsertTab();
    void ToggleOverwrite() { m_bOverwrite = m_bOverwrite ? 0 : 1; }
    void NewLine();
    void Backspace(bool byWord);
    void DeleteForward(bool byWord);
    int DeleteSelectedText();
    int InsertTextAt(int line, int offset, const char* text, int length);
    int DeleteRange(int startLine, int startOffset, int endLine, int endOffset);
    int Undo();
    int Redo();
    bool CanUndo() const;
    bool CanRedo() const;

    // ---- Printing and print preview (view_print.cpp) ---------------------------------------
    bool OnPreparePrinting(platform::PrintInfo& info) override;
    void OnBeginPrinting(platform::PrintDevice& device, platform::PrintInfo& info) override;
    void OnPrepareDC(platform::PrintDevice& device, platform::PrintInfo& info) override;
    void OnPrint(platform::PrintDevice& device, platform::PrintInfo& info) override;
    void OnEndPrinting(platform::PrintDevice& device, platform::PrintInfo& info) override;
    void OnDestroy() override;
    // Deletes the print context if there is one.
    virtual void ReleasePrintContext();
    // Called once the job's scaling and page are known: true goes on printing, false cancels.
    virtual bool PreparePrintContext(PrintContext& context);
    // Prints through the print dialog; false without a visible top-level window or when the
    // job failed.
    int PrintDocument();
    // Opens the print preview and returns once it was closed; false when none could open.
    int StartPrintPreview();
    const PrintContext* GetPrintContext() const { return m_pPrintContext.get(); }
    // Job steps: the page's rectangles and rows per page; the print row table; the carried
    // comment and string states of the print rows before `endRow`.
    void LayOutPrintPage(PrintContext& context) const;
    void PaginateForPrinting(PrintContext& context) const;
    void BringPrintStatesUpTo(PrintContext& context, int endRow) const;

    // ---- Selected text, clipboard, mouse and drag-and-drop (view_selected_text.cpp,
    // view_clipboard.cpp, view_block_insert.cpp, view_mouse.cpp, view_drag_drop.cpp) -----------
    // Bytes of the selection as text with `style` line ends, without terminator; 0 without one.
    int SelectedTextLength(int style, bool recompute) const;
    // Copies the selection into buffer (size counts the terminator, which is always written);
    // never splits a double-byte character; zero bytes become spaces. Returns the bytes before
    // the terminator.
    int CopySelectedText(int style, char* buffer, int size) const;
    // The selection as transfer text (CR LF line ends); empty without a selection.
    platform::TransferText SelectionTransferText() const;
    // Copy and Cut return 1 when the clipboard took the text. append: after its current text.
    int Copy(bool append);
    int Cut(bool append);
    // mode 1: as a block, 2: appended to rows (both refused while wrapping), else a block only
    // when the clipboard holds this process's own column copy. line, offset -1: at the caret.
    int Paste(int line, int offset, int mode);
    bool CanCopy() const { return HasSelection(); }
    bool CanCut() const { return HasSelection() && m_pDoc->ReadOnly == 0; }
    bool CanPaste() const;
    bool CanPasteColumn() const;
    // Insertion helpers; pos (rows) leaves as the position after the inserted text.
    void InsertStream(TextPos& pos, const char* text, int length);
    void InsertBlock(TextPos& pos, const char* text, int length);
    void AppendToRows(TextPos& pos, const char* text, int length);
    // Inserts dropped text at a row position; the text becomes the selection when this view
    // started the drag. Returns 1.
    int InsertDropped(const std::string& text, bool ownColumnBlock, int offset, int row);
    // Deletes the dragged selection and moves pos (rows) to where the same text now is.
    void AdjustDropForMove(TextPos& pos);

    void OnLButtonDown(unsigned keyFlags, platform::Point point) override;
    void OnLButtonUp(unsigned keyFlags, platform::Point point) override;
    void OnLButtonDblClk(unsigned keyFlags, platform::Point point) override;
    void OnRButtonDown(unsigned keyFlags, platform::Point point) override;
    void OnMouseMove(unsigned keyFlags, platform::Point point) override;
    void OnCaptureChanged() override;
    bool OnSetCursor(int hitArea) override;
    platform::DropEffect OnDragEnter(const platform::DropData& data, unsigned keyFlags,
                                     platform::Point point) override;
    platform::DropEffect OnDragOver(const platform::DropData& data, unsigned keyFlags,
                                    platform::Point point) override;
    void OnDragLeave() override;
    bool OnDrop(const platform::DropData& data, platform::DropEffect effect,
                platform::Point point) override;
    void OnTimer(int id) override;
    // Timer id of the scrolling while dragged text hovers near an edge (view_drag_scroll.cpp).
    static constexpr int kDragScrollTimer = 0x4453;
    static constexpr int kDragScrollMilliseconds = 50;
    // Whether that scrolling runs, and its direction per axis (-1, 0, 1).
    bool IsDragScrolling() const { return m_dragScroll.x != 0 || m_dragScroll.y != 0; }
    platform::Point DragScrollDirection() const { return m_dragScroll; }
    // Client point just below the caret, where a context menu asked for by key opens.
    platform::Point ContextMenuPointAtCaret() const;
    // Right edge (text x) reached by the widest line the last InsertBlock inserted.
    int32_t m_nBlockRightX = 0;

    // ---- Fields
    // ------------------------------------------------------------------------------------
    int32_t m_hostWindowId = 0;
    int32_t m_hostUnitId = 0;
    CPfxEditDoc* m_pDoc = nullptr;
    EditInfo* m_pEditInfo = nullptr;
    std::unique_ptr<PrintContext> m_pPrintContext;
    int32_t m_bOverwrite = 0;
    int32_t m_bMouseSelecting = 0;
    int32_t m_bColumnDragging = 0;
    int32_t m_bDragSource = 0;
    int32_t m_bDroppedOnSelf = 0;
    int32_t m_bRewrapPending = 0;
    int32_t m_nSelMode = 0;
    int32_t m_nSelLength = 0;
    int32_t m_nSelFirstRow = -1;
    int32_t m_nSelLastRow = -1;
    platform::Rect m_rcWordAnchor{};
    int32_t m_nFirstColumn = 0;
    int32_t m_nTopRow = 0;
    int32_t m_nCaretOffset = 0;
    int32_t m_nCaretRow = 0;
    int32_t m_nCaretColumn = 0;
    platform::Point m_ptCaret{};
    int32_t m_nGoalX = 0;
    int32_t m_nVisibleRows = 0;
    platform::Rect m_rcClient{};
    platform::Rect m_rcRuler{};
    platform::Rect m_rcText{};
    platform::Rect m_rcNumberBar{};
    platform::Rect m_rcColumnDrag{};

protected:
    // Raises a component event with the view's host ids; true when the handler gave a result.
    bool FireEvent(const EditorEvent& event, int* result = nullptr);
    // Undo groups closed on every way out of a command. The end of the outermost group is where
    // the command is done with row positions, so rows that an edit left wider than the text
    // area (a longer line-number column) are wrapped again there.
    class UndoGroup {
    public:
        UndoGroup(CPfxEditView& view, uint16_t kind)
            : m_view(view), m_exceptions(std::uncaught_exceptions()) {
            m_view.m_pDoc->BeginUndoGroup(kind);
        }
        ~UndoGroup() {
            m_view.m_pDoc->EndUndoGroup();
            // A command that fails leaves its rows to the handler of the failure.
            if (m_view.m_pDoc->groupDepth != 0 || std::uncaught_exceptions() > m_exceptions) return;
            try {
                m_view.KeepRowsInsideTextArea();
            } catch (const std::exception&) {
                // Out of memory while wrapping again: the next change of width wraps again.
            }
        }
        UndoGroup(const UndoGroup&) = delete;
        UndoGroup& operator=(const UndoGroup&) = delete;

    private:
        CPfxEditView& m_view;
        int m_exceptions;
    };
    // Whether this view's rows were wrapped at the window width for a wider text area than it
    // has now, so that they would pass its right edge.
    bool RowsWiderThanTextArea() const;
    // Wraps again (keeping carets and selections) when the rows of either view of the document
    // would pass the right edge of the text area they were wrapped for.
    void KeepRowsInsideTextArea();
    // Refuses an edit of a read-only document with notice 1.
    bool RefuseIfReadOnly();

private:
    platform::DrawSurface& MeasuringSurface() const;
    TabMetrics Tabs() const;
    // Measures the caret's x, scrolls it into sight and places it with a new goal x.
    void ScrollCaretIntoView();
    // A range or position from the host: logical, normalised and snapped to characters;
    // start line 0 with end line -1 is the whole text.
    TextRange HostRange(int startLine, int startOffset, int endLine, int endOffset) const;
    TextPos HostPosition(int line, int offset) const;
    void ResetFields();
    void StoreStreamSelection(TextPos anchor, TextPos caret);
    TextPos DocumentEnd() const;
    int ApplyHistory(bool undo);
    void DeleteByKey(bool forward, bool byWord);
    // Movement helpers: each returns the new caret position in rows.
    TextPos CharOrWordLeft(bool byWord) const;
    TextPos CharOrWordRight(bool byWord) const;
    void FinishHorizontalMove(TextPos target, int oldRow);
    void FinishVerticalMove(int row, int oldRow);
    void MoveUpDown(bool up);
    void ScrollByOneRow(bool up);
    void MovePage(bool up);
    void MoveHome(bool ctrl);
    void MoveEnd(bool ctrl);

    // Mouse and drag-and-drop helpers (view_mouse.cpp, view_drag_drop.cpp).
    platform::Clipboard* SystemClipboard() const;
    void SetCursorFor(platform::Point point);
    void DragSelection();
    void DragColumnCorner(platform::Point text);
    void DragStreamTo(platform::Point text);
    void DragWordsTo(platform::Point text);
    TextPos HitTestText(platform::Point text, int* xOut = nullptr) const;
    bool ReceiveDropText(const platform::DropData& data, std::string& bytes);
    // Scrolling while a drag hovers in the edge zone (view_drag_scroll.cpp).
    platform::Point EdgeZoneDirection(platform::Point client) const;
    void FollowDragForScrolling(platform::Point client);
    void StopDragScrolling();
    void DragScrollStep();
    platform::Point m_dragScroll{};  // direction per axis; zero: not scrolling
    platform::Point m_ptDragOver{};  // where the drag hovers, client coordinates
    // Tells the document (notice 262) and the host (event CharactersLost) that received text
    // lost `count` characters the code page lacks.
    void ReportLostCharacters(int count);

    // Line annotations (view_annotations.cpp).
    void RelayoutForMargin();
    void UpdateMarkTip(platform::Point client);
    void HideMarkTip();
    LineAnnotations m_annotations;
    mutable int m_marginWidthCache = -1;  // -1: to be measured
    mutable platform::LogFont m_marginWidthFont{};
    int m_nTipLine = -1;

    mutable std::unique_ptr<platform::DrawSurface> m_measuring;
    mutable platform::LogFont m_measuringFont{};

    // Points along the last long row walked (view_geometry.cpp).
    RowCheckpoints& CheckpointsFor(int rowIndex) const;
    CellPoint WalkFrom(const LineRecord& row, CellPoint from, int stop) const;
    // Adds points to a long row until they reach `offset` and pass x `x` (or the row's end).
    void ExtendCheckpoints(int rowIndex, int offset, int x) const;
    // Where a character boundary at or after `offset` is drawn.
    CellPoint PointAtOffset(int rowIndex, int offset) const;
    mutable RowCheckpoints m_checkpoints;

    // ---- Search, replace, go-to, bookmarks, matching words (view_search.cpp,
    // view_replace.cpp, view_goto.cpp, view_bookmarks.cpp) and text transformations
    // (view_transform.cpp). Positions are logical (line, byte column), clamped and moved
    // off the middle of double-byte characters, never rejected.
public:
    // Finds the pattern from start (forward to the end of the text, or backward to its
    // start; the caller's end is ignored). On a match start and end receive its range; with
    // markAll every line holding a match is bookmarked instead and start and end are kept.
    bool FindText(TextPos& start, TextPos& end, const char* pattern, bool matchCase, bool wholeWord,
                  bool forward, bool markAll, bool wrapAround);
    // replaceOne: replaces [start, end) by the replacement, start and end receive the
    // inserted range; returns 1. Otherwise replaces every match in the text or the stream
    // selection and returns how many it replaced. 0: nothing was replaced.
    int ReplaceText(TextPos& start, TextPos& end, const char* pattern, const char* replacement,
                    bool matchCase, bool wholeWord, bool replaceOne, bool inSelection);
    void GoToPosition(int line, int column);
    // mode 3 toggles, 0 clears, any other value sets; line -1 is the caret's line.
    void SetBookmark(int mode, int line, bool repaint);
    // Line of the next bookmark after `line` (-1: from the top), or -1.
    int NextBookmark(int line, bool wrap);
    // Line of the bookmark before `line` (the line count: from the bottom), or -1.
    int PreviousBookmark(int line, bool wrap);
    void ClearBookmarks();
    // Moves the caret to the partner of the pair word at the caret (comments and strings
    // skipped); false when there is none.
    bool GoToMatchingWord();
    // Case and blank commands: one undo group each, only changed characters rewritten.
    // The case commands work on the selection, else the whole text.
    bool ChangeCase(bool toLower);
    bool SwapCase();
    bool CapitaliseWords();
    bool TabsToSpaces();
    bool SpacesToTabs(bool leadingOnly);
    bool TrimTrailingBlanks();

private:
    bool RunFind(SearchRequest& request);
    bool MarkAll(const SearchRequest& request);
    // Returns the number of matches replaced.
    int ReplaceAll(SearchRequest& request, TextRange range);
    // A logical position from outside: line and column clamped, moved behind a double-byte
    // character it falls into.
    TextPos ClampLogical(TextPos logical) const;
    int HeadRowOfLine(int line) const;
    bool IsInsideRuleRun(TextPos logical);
    bool FindPartner(const std::string& word, const std::string& partner, bool forward,
                     TextPos wordStart, TextPos wordEnd, TextPos& found);
    bool PairWordAt(TextPos logical, int maxLength, TextPos& start, TextPos& end);
    // Transformation helpers (view_transform.cpp).
    std::vector<TextRange> CaseCommandRanges() const;
    bool RunCaseCommand(uint16_t undoKind, int caseMode);
    bool RunBlankCommand(uint16_t undoKind, int blankMode);
    void FinishTransformation(bool changed);
};
