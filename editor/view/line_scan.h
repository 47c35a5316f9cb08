// Scanning a document's logical lines with a LineMatcher, forward and backward, in ranges.
#pragma once

#include <algorithm>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/text_search.h"

// Positions are logical (byte column, line) and already clamped by the caller.
class LineScan {
public:
    LineScan(const CPfxEditDoc& doc, const LineMatcher& matcher) : m_doc(doc), m_matcher(matcher) {}

    TextPos TextEnd() const {
        const int last = std::max(m_doc.lineCount - 1, 0);
        return TextPos{LineAt(HeadRow(last)).lineLengthOrBack, last};
    }

    // The first match inside [from, to): on `from`'s line from its column, on `to`'s line
    // before its column, whole lines between.
    bool Forward(TextPos from, TextPos to, TextRange& found) const {
        int row = HeadRow(from.line);
        for (int line = from.line; line <= to.line && row >= 0; ++line) {
            const LineRecord& head = LineAt(row);
            const int length = head.lineLengthOrBack;
            const int a = line == from.line ? from.offset : 0;
            const int b = line == to.line ? std::min(to.offset, length) : length;
            if (a <= b) {
                const int hit = m_matcher.FindIn(head.text, length, a, b);
                if (hit >= 0) return Found(hit, line, found);
            }
            row = m_doc.NextHeadRow(row);
        }
        return false;
    }

    // Lines from `from`'s back to `to`'s; in each the last non-overlapping match that lies
    // between `to` (on its line) and `from` (on its line).
    bool Backward(TextPos from, TextPos to, TextRange& found) const {
        int row = HeadRow(from.line);
        for (int line = from.line; line >= to.line && row >= 0; --line) {
            const LineRecord& head = LineAt(row);
            const int length = head.lineLengthOrBack;
            const int a = line == to.line ? to.offset : 0;
            const int b = line == from.line ? std::min(from.offset, length) : length;
            if (a <= b) {
                const int hit = m_matcher.FindLastIn(head.text, length, a, b);
                if (hit >= 0) return Found(hit, line, found);
            }
            row = m_doc.PreviousHeadRow(row);
        }
        return false;
    }

    int HeadRow(int line) const {
        return m_doc.wrapMode == 0 ? line : m_doc.LogicalToRow(TextPos{0, line}).line;
    }

private:
    const LineRecord& LineAt(int row) const { return m_doc.rows[row]; }

    bool Found(int offset, int line, TextRange& found) const {
        found = TextRange{TextPos{offset, line}, TextPos{offset + m_matcher.PatternLength(), line}};
        return true;
    }

    const CPfxEditDoc& m_doc;
    const LineMatcher& m_matcher;
};
