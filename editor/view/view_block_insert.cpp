// Inserting transfer text as a stream, as a column block, or appended to successive rows.
#include <algorithm>
#include <string_view>
#include <vector>

#include "editor/document/edit_info.h"
#include "editor/view/char_boundary.h"
#include "editor/view/pfx_edit_view.h"

namespace {

// The lines of transfer text: split at CR LF pairs; a final CR LF ends the last line rather
// than starting an empty one. Lone CR or LF bytes stay inside their line.
std::vector<std::string_view> TransferLines(const char* text, int length) {
    std::vector<std::string_view> lines;
    int start = 0;
    for (int i = 0; i + 1 < length; ++i) {
        if (text[i] == '\r' && text[i + 1] == '\n') {
            lines.emplace_back(text + start, static_cast<size_t>(i - start));
            start = i + 2;
            ++i;
        }
    }
    if (start < length) lines.emplace_back(text + start, static_cast<size_t>(length - start));
    return lines;
}

// `columns` of blank from visual column `from`: tabs to each whole tab stop reached, then
// spaces (the rule of automatic indentation), or only spaces when tabs are typed as spaces.
std::string Fill(int from, int columns, const EditInfo& info) {
    std::string fill;
    if (columns <= 0) return fill;
    if (info.SpacesForTabs != 0) return std::string(static_cast<size_t>(columns), ' ');
    const int tabSize = std::max(1, info.TabSize);
    const int target = from + columns;
    int column = from;
    while ((column / tabSize + 1) * tabSize <= target) {
        fill += '\t';
        column = (column / tabSize + 1) * tabSize;
    }
    fill.append(static_cast<size_t>(target - column), ' ');
    return fill;
}

// Row-by-row insertions would each trigger an arena compaction, which walks every row; the
// waste is reclaimed by the first compaction after the command instead.
class CompactionPause {
public:
    explicit CompactionPause(CPfxEditDoc& doc) : m_doc(doc), m_old(doc.suspendCompaction) {
        m_doc.suspendCompaction = 1;
    }
    ~CompactionPause() { m_doc.suspendCompaction = m_old; }
    CompactionPause(const CompactionPause&) = delete;
    CompactionPause& operator=(const CompactionPause&) = delete;

private:
    CPfxEditDoc& m_doc;
    int32_t m_old;
};

// Where rows below the last one start: the end of the last row.
TextPos EndOfLastRow(const CPfxEditDoc& doc) {
    const int last = doc.rowCount - 1;
    return TextPos{doc.rows[last].rowLength, last};
}

// Rows changed without change notices: their lexical states are valid only above `firstRow`.
void ColourAgainFrom(CPfxEditDoc& doc, int firstRow) {
    doc.lexValidRowBefore = doc.lexValidRow;
    doc.lexValidRow = std::min(doc.lexValidRow, firstRow - 1);
}

}  // namespace

void CPfxEditView::InsertStream(TextPos& pos, const char* text, int length) {
    pos.line = m_pDoc->ClampRow(pos.line);
    pos.offset = m_pDoc->ClampRowOffset(pos.line, pos.offset);
    InsertWithUndo(pos, text, length, true);
}

void CPfxEditView::InsertBlock(TextPos& pos, const char* text, int length) {
    pos = SnapToChar(pos);
    const int x0 = XOfPosition(pos);
    const int firstRow = pos.line;
    const int spaceWidth = std::max(1, EditorFontMetrics().SpaceWidth);
    TextPos after = pos;
    m_nBlockRightX = x0;
    const CompactionPause pause(*m_pDoc);
    int k = 0;
    for (std::string_view line : TransferLines(text, length)) {
        const int r = firstRow + k++;
        std::string bytes;
        TextPos at;
        if (r < m_pDoc->rowCount) {
            int x = 0;
            at = TextPos{OffsetAtX(r, x0, &x), r};
            const LineRecord& row = m_pDoc->rows[r];
            const int column = row.text == nullptr
                                   ? row.wrapIndent
                                   : VisualColumn(row.text, row.text + at.offset, row.wrapIndent);
            bytes = Fill(column, x0 > x ? (x0 - x) / spaceWidth : 0, *m_pEditInfo);
        } else {
            // Below the last row: a new row, indented to the block's x from column 0.
            at = EndOfLastRow(*m_pDoc);
            bytes = "\r\n" + Fill(0, x0 / spaceWidth, *m_pEditInfo);
        }
        bytes.append(line);
        InsertWithUndo(at, bytes.data(), static_cast<int>(bytes.size()), false);
        TextPos end = at;
        m_nBlockRightX = std::max(m_nBlockRightX, XOfPosition(end));
        after = at;
    }
    // A block line that ends in a lead byte pairs with the byte after it in the row: the caret
    // goes behind that character, as after typing.
    const LineRecord& lastRow = m_pDoc->rows[after.line];
    after.offset = CharBoundaryAtOrAfter(lastRow.text, lastRow.rowLength, after.offset);
    pos = after;
    if (k == 0) return;
    // The rows changed without notices: colour again from the first one and lay out anew.
    ColourAgainFrom(*m_pDoc, firstRow);
    m_nCaretRow = after.line;
    m_nCaretOffset = after.offset;
    UpdateViews(kHintRelayoutAll, 0, -1);
    ScrollCaretIntoView();
}

void CPfxEditView::AppendToRows(TextPos& pos, const char* text, int length) {
    const int firstRow = m_pDoc->ClampRow(pos.line);
    TextPos after = pos;
    bool inserted = false;
    const CompactionPause pause(*m_pDoc);
    int k = 0;
    for (std::string_view line : TransferLines(text, length)) {
        const int r = firstRow + k++;
        std::string bytes;
        TextPos at;
        if (r < m_pDoc->rowCount) {
            if (line.empty()) continue;
            at = TextPos{m_pDoc->rows[r].rowLength, r};
            bytes = " ";
        } else {
            at = EndOfLastRow(*m_pDoc);
            bytes = "\r\n";
        }
        bytes.append(line);
        InsertWithUndo(at, bytes.data(), static_cast<int>(bytes.size()), false);
        after = at;
        inserted = true;
    }
    pos = after;
    if (!inserted) return;
    ColourAgainFrom(*m_pDoc, firstRow);
    m_nCaretRow = after.line;
    m_nCaretOffset = after.offset;
    UpdateViews(kHintRelayoutAll, 0, -1);
    ScrollCaretIntoView();
}
