// The selection as plain text with a chosen line-end style: measured, and copied into a buffer.
#include <algorithm>
#include <cstring>

#include "editor/document/text_scan.h"
#include "editor/view/pfx_edit_view.h"

namespace {

// Selected bytes of a row: [start, end) with end within the row.
struct RowPiece {
    int start;
    int end;
    bool lineBreak;  // stream selections: the line break after the row is selected
};

RowPiece PieceOf(const LineRecord& row) {
    const int end = std::min(row.selEnd, row.rowLength);
    const int start = std::clamp(row.selStart, 0, end);
    return RowPiece{start, end, row.selEnd > row.rowLength};
}

// The longest prefix of [0, n) of text that ends on a character boundary and fits `room`.
int WholeCharsThatFit(const char* text, int n, int room) {
    int fit = 0;
    while (fit < n) {
        const int next = NextCharOffset(text, n, fit);
        if (next > room) break;
        fit = next;
    }
    return fit;
}

}  // namespace

int CPfxEditView::SelectedTextLength(int style, bool recompute) const {
    if (!HasSelection()) return 0;
    const int lineEnd = CPfxEditDoc::LineEndLength(style);
    const bool column = m_nSelMode == 2 && m_pDoc->textLength > 0;
    // The stored length counts the document's own line ends, and a column selection stores
    // none at all, so only a stream selection measured in the document's style can use it.
    if (!column && style == m_pDoc->lineEndStyle && !recompute) return m_nSelLength;
    int64_t total = 0;
    for (int r = m_nSelFirstRow; r <= m_nSelLastRow; ++r) {
        const RowPiece piece = PieceOf(m_pDoc->rows[r]);
        total += piece.end - piece.start;
        if (column || piece.lineBreak) total += lineEnd;
    }
    return static_cast<int>(total);
}

int CPfxEditView::CopySelectedText(int style, char* buffer, int size) const {
    if (!HasSelection() || buffer == nullptr || size <= 0) return 0;
    const char* lineEnd = CPfxEditDoc::LineEndBytes(style);
    const int lineEndLength = CPfxEditDoc::LineEndLength(style);
    const bool column = m_nSelMode == 2 && m_pDoc->textLength > 0;
    const int room = size - 1;  // the terminator always has its byte
    int used = 0;
    for (int r = m_nSelFirstRow; r <= m_nSelLastRow && used < room; ++r) {
        const LineRecord& row = m_pDoc->rows[r];
        const RowPiece piece = PieceOf(row);
        const int n = piece.end - piece.start;
        const char* bytes = row.text + piece.start;
        if (n > room - used) {
            const int fit = WholeCharsThatFit(bytes, n, room - used);
            if (fit > 0) std::memcpy(buffer + used, bytes, static_cast<size_t>(fit));
            used += fit;
            break;
        }
        if (n > 0) std::memcpy(buffer + used, bytes, static_cast<size_t>(n));
        used += n;
        if (!column && !piece.lineBreak) continue;
        if (used + lineEndLength > room) break;
        std::memcpy(buffer + used, lineEnd, static_cast<size_t>(lineEndLength));
        used += lineEndLength;
    }
    // A zero byte would end the text early for whoever reads it as a C string.
    std::replace(buffer, buffer + used, '\0', ' ');
    buffer[used] = '\0';
    return used;
}
