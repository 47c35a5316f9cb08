// The per-paint drawing record and the row renderer that the screen paint and printing share.
#pragma once

#include <cstdint>

#include "editor/document/row_table.h"
#include "editor/document/text_types.h"
#include "platform/geometry.h"

namespace platform {
class DrawSurface;
}
class EditInfo;

// Not a colour (a real COLORREF keeps its top byte 0): "nothing selected yet" for the current
// pen and text colour, and the colour of a keyword class that was never given one.
inline constexpr platform::COLORREF kNoColour = 0xFFFFFFFF;

// Colour slots with a fixed role (see the edit-info record's 36 entries).
enum ColourSlot : int {
    kSlotLineNumber = 0,
    kSlotRuler = 1,
    kSlotText = 2,
    kSlotSelectedText = 3,
    kSlotMarks = 4,
    kSlotBackground = 5,
    kSlotNumberBar = 6,
    kSlotRulerBackground = 7,
    kSlotSelection = 8,
    kSlotCaretRow = 9,
    kSlotBookmark = 10,
    kColourSlotCount = 36,
};

// One paint's (or one printed page's) drawing state. Filled once, then passed to every step.
// The surface has no current-position text mode, so the pen lives here: every text output
// continues where the previous one ended.
struct PaintState {
    platform::Point pen;  // surface coordinates; y is the top of the text cell
    int column = 0;       // visual column at the pen, for tab stops
    bool showRuler = false;
    bool showLineNumbers = false;
    bool showWhitespace = false;  // space and tab marks
    bool showLineBreaks = false;  // line-end and end-of-text marks
    int firstRow = 0;
    int lastRow = -1;
    int spaceWidth = 0;  // one tab column is this wide
    int tabGlyphWidth = 0;
    int wideCharWidth = 0;
    int markWidth = 0;
    int tabSize = 8;
    int charHeight = 0;
    int lineHeight = 0;
    int halfSpacing = 0;  // LineSpacing / 2: the text cell's offset inside a row
    int scrollX = 0;      // horizontal scroll in pixels
    int destX = 0;        // surface position of the row being painted
    int destY = 0;
    int boxRight = 0;  // the update box
    int boxBottom = 0;
    platform::Rect rulerRect;
    // Cells of one row; their y runs from 0 to lineHeight and is relative to destY.
    platform::Rect numberCell;
    platform::Rect textCell;  // text output stops once the pen passes textCell.right
    // Left x, top row, right x, bottom row of a column selection or drag in client x; the rows
    // are -1 unless a drag is in progress.
    platform::Rect columnBox{0, -1, 0, -1};
    int marginGap = 0;
    int rowWidth = 0;
    int rowHeight = 0;
    platform::COLORREF markPen = kNoColour;          // slot 4
    platform::COLORREF selectedMarkPen = kNoColour;  // slot 3
    platform::COLORREF currentPen = kNoColour;
    platform::COLORREF currentTextColour = kNoColour;
    platform::COLORREF colours[kColourSlotCount] = {};
};

// Draws the pieces of a row (text stretches with tab expansion and marks, words, line-end
// marks) on any surface. Holds no state of its own: the pen, the colours in use and the
// metrics are the PaintState's, so a screen paint and a printed page each bring their own.
// Nothing here reads a view: the selection, caret row and bookmarks are the screen's
// additions on top.
class RowRenderer {
public:
    RowRenderer(platform::DrawSurface& surface, PaintState& state, const EditInfo& info)
        : m_surface(surface), m_state(state), m_info(info) {}
    RowRenderer(const RowRenderer&) = delete;
    RowRenderer& operator=(const RowRenderer&) = delete;

    platform::DrawSurface& Surface() const { return m_surface; }
    PaintState& State() const { return m_state; }
    const EditInfo& Info() const { return m_info; }

    // Puts the pen at the start of a row's text whose band starts at destY.
    void BeginRow(int destY, int wrapIndent);
    // Whether the pen has passed the right edge of the text cell: the rest of the row is not
    // drawn.
    bool PastRight() const;
    // Change the surface's text colour or pen only when it differs from the one in use.
    void UseTextColour(platform::COLORREF colour);
    void UsePen(platform::COLORREF colour);

    // Draws bytes in stretches from the pen: a tab advances to the next tab stop and is never
    // output; with whitespace marks on, a space advances by one space width; both get their
    // mark in markPen. Stops once past the right edge; returns false then.
    bool DrawRun(const char* bytes, int length, platform::COLORREF text,
                 platform::COLORREF markPen);
    // Moves the pen over the bytes exactly as DrawRun would, drawing nothing.
    void SkipRun(const char* bytes, int length);
    // Draws bytes without blanks as one stretch; returns false once past the right edge.
    bool DrawWord(const char* bytes, int length, platform::COLORREF text);
    // The colour of a word: its keyword class's colour, or slot 2.
    platform::COLORREF WordColour(const char* bytes, int length) const;

    // The down arrow after a row that ends with a line break, and the left arrow after the
    // last row when it has none. Both sit at the pen and are skipped when past the right edge.
    void DrawLineBreakMark(platform::COLORREF pen);
    void DrawEndOfTextMark();

private:
    // Walks the bytes as DrawRun describes; draws only when `draw`.
    bool Walk(const char* bytes, int length, bool draw, platform::COLORREF markPen);
    void OutputStretch(const char* bytes, int length, bool draw);
    void DrawSpaceMark(int x, int width);
    void DrawTabMark(int x, int width);

    platform::DrawSurface& m_surface;
    PaintState& m_state;
    const EditInfo& m_info;
};

// ---- Syntax colouring over any row table (colouring.cpp) -----------------------------------

// Lexical states: the rule open at a row's start, one bit of kRowLexMask per rule slot 0-5.
uint32_t LexicalStateBit(int ruleSlot);
// The rule slot of a state, or -1 for none.
int LexicalStateSlot(uint32_t state);
// Colour slot of a rule slot's runs.
int RuleColourSlot(int ruleSlot);

// The lexical state carried into the row after `row`, from the row's own state and bytes.
uint32_t LexicalStateAfter(const LineRecord& row, const EditInfo& info);
// Stores LexicalStateAfter(rows[r]) as the state of rows[r + 1] for r in [first, stop);
// returns whether a row at or before `reportThrough` got a state other than the one it had.
bool PropagateLexicalStates(RowTable& rows, int first, int stop, int reportThrough,
                            const EditInfo& info);
// The same over a plain array of rows (the printer's own laid-out rows).
bool PropagateLexicalStates(LineRecord* rows, int first, int stop, int reportThrough,
                            const EditInfo& info);
// Draws a row's text in colour from the pen: comment and string runs, keywords in their class
// colours, delimiter-led keywords, the rest in slot 2. The row's flags carry its state.
void DrawColouredText(RowRenderer& renderer, const LineRecord& row);
