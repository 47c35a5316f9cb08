// Case and blank transformations: one undo group each, rewriting only the bytes that change.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/document/edit_info.h"
#include "editor/document/layout_batch.h"
#include "editor/document/text_scan.h"
#include "editor/view/letter_case.h"
#include "editor/view/pfx_edit_view.h"

namespace {

// A case command replaces at most this many bytes at once; longer stretches are several runs.
constexpr int kCaseRunLimit = 256;
// Tab sizes outside this range are clamped, so that no tab turns into more than 64 spaces.
constexpr int kMinTabSize = 1;
constexpr int kMaxTabSize = 64;

enum CaseMode { kToLower, kToUpper, kSwap, kCapitalise };
enum BlankMode { kTrim, kTabsToSpaces, kSpacesToTabs, kLeadingSpacesToTabs };

struct Edit {
    int offset;
    int length;
    std::string bytes;
};

// The case each character of a line range should take: None keeps it.
std::vector<LetterCase> CaseTargets(const char* text, int length, int from, int to, int mode,
                                    std::vector<CodePageLetter>& letters) {
    std::vector<LetterCase> targets;
    letters.clear();
    bool inWord = false;
    for (int at = from; at < to;) {
        const CodePageLetter letter = LetterAt(text, length, at);
        LetterCase target = LetterCase::None;
        if (letter.letterCase != LetterCase::None) {
            switch (mode) {
                case kToLower:
                    target = LetterCase::Lower;
                    break;
                case kToUpper:
                    target = LetterCase::Upper;
                    break;
                case kSwap:
                    target = letter.letterCase == LetterCase::Upper ? LetterCase::Lower
                                                                    : LetterCase::Upper;
                    break;
                default:
                    target = inWord ? LetterCase::Lower : LetterCase::Upper;
                    break;
            }
            if (target == letter.letterCase) target = LetterCase::None;
        }
        inWord = letter.letterCase != LetterCase::None;
        letters.push_back(letter);
        targets.push_back(target);
        at += letter.size;
    }
    return targets;
}

// Runs of consecutive characters that change towards the same case, at most 256 bytes each.
std::vector<Edit> CaseEdits(const char* text, int length, int from, int to, int mode) {
    std::vector<CodePageLetter> letters;
    const std::vector<LetterCase> targets = CaseTargets(text, length, from, to, mode, letters);
    std::vector<Edit> edits;
    int at = from;
    LetterCase runCase = LetterCase::None;
    char mapped[2];
    for (size_t i = 0; i < letters.size(); at += letters[i].size, ++i) {
        const int size = letters[i].size;
        const bool changes =
            targets[i] != LetterCase::None && MapLetter(text + at, size, targets[i], mapped);
        if (!changes) {
            runCase = LetterCase::None;
            continue;
        }
        const bool extends = runCase == targets[i] && !edits.empty() &&
                             edits.back().offset + edits.back().length == at &&
                             edits.back().length + size <= kCaseRunLimit;
        if (!extends) edits.push_back(Edit{at, 0, {}});
        edits.back().length += size;
        edits.back().bytes.append(mapped, static_cast<size_t>(size));
        runCase = targets[i];
    }
    return edits;
}

std::vector<Edit> TrimEdits(const char* text, int length) {
    int start = length;
    while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) --start;
    if (start == length) return {};
    return {Edit{start, length - start, {}}};
}

// The column rule of the transformations: a tab runs to the next multiple of the tab size, a
// double-byte character takes two columns, any other byte one. Returns the column after the
// character at `at` and moves `at` past it.
int ColumnAfter(const char* text, int length, int& at, int column, int tabSize) {
    if (text[at] == '\t') {
        ++at;
        return column + tabSize - column % tabSize;
    }
    const int next = NextCharOffset(text, length, at);
    column += next - at;
    at = next;
    return column;
}

std::vector<Edit> TabsToSpacesEdits(const char* text, int length, int tabSize) {
    std::vector<Edit> edits;
    int column = 0;
    for (int at = 0; at < length;) {
        const int start = at;
        const int next = ColumnAfter(text, length, at, column, tabSize);
        if (text[start] == '\t') {
            edits.push_back(Edit{start, 1, std::string(static_cast<size_t>(next - column), ' ')});
        }
        column = next;
    }
    return edits;
}

std::vector<Edit> SpacesToTabsEdits(const char* text, int length, int tabSize, bool leadingOnly) {
    std::vector<Edit> edits;
    int column = 0;
    for (int at = 0; at < length;) {
        const char c = text[at];
        if (c == ' ') {
            const int needed = tabSize - column % tabSize;
            int run = 0;
            while (at + run < length && text[at + run] == ' ' && run < needed) ++run;
            if (run == needed) edits.push_back(Edit{at, needed, "\t"});
            column += run;
            at += run;
        } else if (c != '\t' && leadingOnly) {
            break;
        } else {
            column = ColumnAfter(text, length, at, column, tabSize);
        }
    }
    return edits;
}

// Visual column of a byte offset, counted from the line start.
int ColumnOf(const char* text, int length, int offset, int tabSize) {
    int column = 0;
    for (int at = 0; at < offset && at < length;)
        column = ColumnAfter(text, length, at, column, tabSize);
    return column;
}

// The first character start whose column reaches `column`, or the line end.
int OffsetOfColumn(const char* text, int length, int column, int tabSize) {
    int reached = 0;
    int at = 0;
    while (at < length && reached < column)
        reached = ColumnAfter(text, length, at, reached, tabSize);
    return at;
}

}  // namespace

bool CPfxEditView::ChangeCase(bool toLower) {
    return RunCaseCommand(toLower ? kUndoLowerCase : kUndoUpperCase, toLower ? kToLower : kToUpper);
}

bool CPfxEditView::SwapCase() {
    return RunCaseCommand(kUndoSwapCase, kSwap);
}

bool CPfxEditView::CapitaliseWords() {
    return RunCaseCommand(kUndoCapitalise, kCapitalise);
}

bool CPfxEditView::TrimTrailingBlanks() {
    return RunBlankCommand(kUndoTrimTrailing, kTrim);
}

bool CPfxEditView::TabsToSpaces() {
    return RunBlankCommand(kUndoTabsToSpaces, kTabsToSpaces);
}

bool CPfxEditView::SpacesToTabs(bool leadingOnly) {
    return RunBlankCommand(leadingOnly ? kUndoSpacesToTabsLeading : kUndoSpacesToTabs,
                           leadingOnly ? kLeadingSpacesToTabs : kSpacesToTabs);
}

// Per logical line, the byte range a case command works on.
std::vector<TextRange> CPfxEditView::CaseCommandRanges() const {
    std::vector<TextRange> ranges;
    const bool empty = m_pDoc->rowCount == 1 && m_pDoc->rows[0].rowLength == 0;
    if (HasSelection() && m_nSelMode == 2 && !empty) {
        for (int r = m_nSelFirstRow; r <= m_nSelLastRow; ++r) {
            const LineRecord& row = m_pDoc->rows[r];
            const int a = std::clamp(row.selStart, 0, row.rowLength);
            const int b = std::clamp(row.selEnd, 0, row.rowLength);
            ranges.push_back(TextRange{m_pDoc->RowToLogical(TextPos{std::min(a, b), r}),
                                       m_pDoc->RowToLogical(TextPos{std::max(a, b), r})});
        }
        return ranges;
    }
    TextPos start{0, 0};
    TextPos end{0, m_pDoc->lineCount - 1};
    end.offset = m_pDoc->LineLength(end.line);
    if (HasSelection()) GetSelectionRange(start, end);
    for (int line = start.line; line <= end.line; ++line) {
        const int length = m_pDoc->LineLength(line);
        const int a = line == start.line ? std::min(start.offset, length) : 0;
        const int b = line == end.line ? std::min(end.offset, length) : length;
        ranges.push_back(TextRange{TextPos{a, line}, TextPos{b, line}});
    }
    return ranges;
}

bool CPfxEditView::RunCaseCommand(uint16_t undoKind, int caseMode) {
    if (RefuseIfReadOnly()) return false;
    UndoGroup group(*this, undoKind);
    const std::vector<TextRange> ranges = CaseCommandRanges();
    ClearSelection();
    // Case mapping keeps byte counts, so the caret keeps its place in the text even where the
    // edited lines are laid out in other rows.
    const TextPos caret = m_pDoc->RowToLogical(CaretPos());
    bool changed = false;
    LayoutBatch batch(*m_pDoc);
    for (const TextRange& range : ranges) {
        if (range.end.offset <= range.start.offset) continue;
        const LineRecord& head = m_pDoc->rows[HeadRowOfLine(range.start.line)];
        const std::vector<Edit> edits = CaseEdits(head.text, head.lineLengthOrBack,
                                                  range.start.offset, range.end.offset, caseMode);
        // Mapped characters keep their byte counts, so later offsets stay valid.
        for (const Edit& edit : edits) {
            TextPos from = m_pDoc->LogicalToRow(TextPos{edit.offset, range.start.line});
            const TextPos to =
                m_pDoc->LogicalToRow(TextPos{edit.offset + edit.length, range.start.line});
            ReplaceWithUndo(from, to, edit.bytes.data(), static_cast<int>(edit.bytes.size()),
                            false);
            changed = true;
        }
    }
    batch.Close();
    if (changed) {
        const TextPos row = m_pDoc->LogicalToRow(caret);
        m_nCaretRow = row.line;
        m_nCaretOffset = row.offset;
    }
    FinishTransformation(changed);
    return changed;
}

bool CPfxEditView::RunBlankCommand(uint16_t undoKind, int blankMode) {
    if (RefuseIfReadOnly()) return false;
    UndoGroup group(*this, undoKind);
    ClearSelection();
    const int tabSize = std::clamp(m_pEditInfo->TabSize, kMinTabSize, kMaxTabSize);
    const TextPos caret = m_pDoc->RowToLogical(CaretPos());
    int caretColumn = 0;
    {
        const LineRecord& head = m_pDoc->rows[HeadRowOfLine(caret.line)];
        caretColumn = ColumnOf(head.text, head.lineLengthOrBack, caret.offset, tabSize);
    }
    bool changed = false;
    LayoutBatch batch(*m_pDoc);
    for (int line = 0; line < m_pDoc->lineCount; ++line) {
        const LineRecord& head = m_pDoc->rows[HeadRowOfLine(line)];
        const char* text = head.text;
        const int length = head.lineLengthOrBack;
        if (length == 0) continue;
        std::vector<Edit> edits;
        if (blankMode == kTrim) {
            edits = TrimEdits(text, length);
        } else if (blankMode == kTabsToSpaces) {
            edits = TabsToSpacesEdits(text, length, tabSize);
        } else {
            edits = SpacesToTabsEdits(text, length, tabSize, blankMode == kLeadingSpacesToTabs);
        }
        // Right to left, so that the offsets of the edits still to come stay valid.
        for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit) {
            TextPos from = m_pDoc->LogicalToRow(TextPos{edit->offset, line});
            const TextPos to = m_pDoc->LogicalToRow(TextPos{edit->offset + edit->length, line});
            ReplaceWithUndo(from, to, edit->bytes.data(), static_cast<int>(edit->bytes.size()),
                            false);
            changed = true;
        }
    }
    batch.Close();
    if (changed) {
        const LineRecord& head = m_pDoc->rows[HeadRowOfLine(caret.line)];
        const int length = head.lineLengthOrBack;
        const int offset = blankMode == kTrim
                               ? std::min(caret.offset, length)
                               : OffsetOfColumn(head.text, length, caretColumn, tabSize);
        const TextPos row = m_pDoc->LogicalToRow(TextPos{offset, caret.line});
        m_nCaretRow = row.line;
        m_nCaretOffset = row.offset;
    }
    FinishTransformation(changed);
    return true;
}

void CPfxEditView::FinishTransformation(bool changed) {
    if (!changed) return;
    // Rows may have changed under the carets: each stays on a row that exists and off the
    // middle of a double-byte character.
    for (CPfxEditView* view : {this, OtherView()}) {
        if (view == nullptr) continue;
        view->ClampCaret();
        const TextPos snapped = view->SnapToChar(view->CaretPos());
        view->m_nCaretRow = snapped.line;
        view->m_nCaretOffset = snapped.offset;
    }
    UpdateViews(kHintRowsFrom, 0, -1);
    ScrollCaretIntoView();
}
