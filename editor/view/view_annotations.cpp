// The view's line annotations: the bytes margin's texts and width, line marks with their tips,
// and the execution line.
#include <algorithm>

#include "editor/view/pfx_edit_view.h"
#include "platform/window.h"

namespace {
// The margin holds at least this many average characters while visible, so it does not
// flicker in and out as texts come and go.
constexpr int kMarginMinChars = 4;
constexpr int kMarginMaxChars = 28;
}  // namespace

int CPfxEditView::MarginTextLimit() const {
    return kMarginMaxChars * std::max(1, EditorFontMetrics().AveCharWidth);
}

int CPfxEditView::BytesMarginWidth() const {
    if (!m_annotations.marginVisible) return 0;
    const FontMetrics& m = EditorFontMetrics();
    const platform::LogFont font = m.CurrentFont.value_or(platform::SystemFontDescription());
    if (m_marginWidthCache >= 0 && font == m_marginWidthFont) return m_marginWidthCache;
    const int ave = std::max(1, m.AveCharWidth);
    const int limit = MarginTextLimit();
    int widest = kMarginMinChars * ave;
    for (const auto& [line, text] : m_annotations.marginTexts) {
        if (widest >= limit) break;
        widest = std::max(widest, MeasureBytes(text.data(), static_cast<int>(text.size())));
    }
    // Half an average character of padding on either side.
    m_marginWidthCache = std::min(widest, limit) + ave;
    m_marginWidthFont = font;
    return m_marginWidthCache;
}

// A margin of another width moves the text's left edge: lay out again, and wrap again at the
// window width when the rows are wrapped there.
void CPfxEditView::RelayoutForMargin() {
    const int oldLeft = m_rcText.left;
    m_marginWidthCache = -1;
    if (m_pDoc == nullptr) return;
    Layout();
    if (m_rcText.left == oldLeft) {
        if (m_pWindow != nullptr && !m_rcBytesMargin.IsEmpty())
            m_pWindow->Invalidate(&m_rcBytesMargin);
        return;
    }
    UpdateViews(kHintRelayoutAll, 0, -1);
    if (m_pDoc->wrapMode == 0 || SetWrapMode(m_pDoc->wrapMode, m_pDoc->wrapColumn) == 0) {
        TextPos caret = CaretPos();
        UpdateCaret(XOfPosition(caret), true, false);
    }
}

void CPfxEditView::SetMarginTexts(std::map<int, std::string> texts) {
    m_annotations.marginTexts = std::move(texts);
    RelayoutForMargin();
}

void CPfxEditView::SetBytesMarginVisible(bool on) {
    if (m_annotations.marginVisible == on) return;
    m_annotations.marginVisible = on;
    RelayoutForMargin();
}

void CPfxEditView::SetLineMarks(std::map<int, LineMarkNote> marks) {
    m_annotations.marks = std::move(marks);
    HideMarkTip();
    InvalidateAll();
}

void CPfxEditView::SetExecutionLine(int line) {
    if (m_pDoc == nullptr) return;
    if (line >= m_pDoc->lineCount) line = -1;
    m_annotations.executionLine = std::max(line, -1);
    InvalidateAll();
    if (line < 0 || m_pDoc->rowCount == 0) return;
    // The whole line when it fits, its first row at least; the columns stay as they are.
    const int head = HeadRowOfLine(line);
    const int x = m_nFirstColumn * EditorFontMetrics().AveCharWidth;
    EnsureVisible(m_pDoc->wrapMode != 0 ? m_pDoc->LastRowOfLine(head) : head, x);
    EnsureVisible(head, x);
    UpdateScrollBar(platform::SB_VERT);
    UpdateCaret(m_ptCaret.x, false, false);
}

int CPfxEditView::LogicalLineOfRow(int row) const {
    return m_pDoc->wrapMode != 0 ? m_pDoc->LineNumberOf(m_pDoc->HeadRowOf(row)) : row;
}

int CPfxEditView::MarkUnderlineRight(int row) const {
    const LineRecord& record = m_pDoc->rows[row];
    TextPos end{record.rowLength, row};
    const int textRight = record.text != nullptr ? XOfPosition(end) : 0;
    return TextToClientX(std::max(textRight, 2 * EditorFontMetrics().AveCharWidth));
}

// Marks sit on a line's first row: in the number cell, or under the text without numbers.
int CPfxEditView::MarkedLineAt(platform::Point client) const {
    if (m_pDoc == nullptr || m_pDoc->rowCount == 0 || m_annotations.marks.empty()) return -1;
    if (client.y < m_rcText.top || client.y >= m_rcText.bottom) return -1;
    const int row = m_nTopRow + (client.y - m_rcText.top) / EditorFontMetrics().LineHeight;
    if (row >= m_pDoc->rowCount) return -1;
    if ((m_pDoc->rows[row].flags & kRowContinuation) != 0) return -1;
    const int line = LogicalLineOfRow(row);
    if (m_annotations.MarkOf(line) == nullptr) return -1;
    if (m_pDoc->ShowLineNumbers != 0) {
        return client.x >= m_rcClient.left && client.x < m_rcBytesMargin.left ? line : -1;
    }
    return client.x >= m_rcText.left && client.x < MarkUnderlineRight(row) ? line : -1;
}

void CPfxEditView::UpdateMarkTip(platform::Point client) {
    const int line = MarkedLineAt(client);
    if (line == m_nTipLine) return;
    if (line < 0) {
        HideMarkTip();
        return;
    }
    m_nTipLine = line;
    if (m_pWindow == nullptr) return;
    // Below the pointer, clear of the row it points at.
    const platform::Point at{client.x, client.y + EditorFontMetrics().LineHeight};
    m_pWindow->ShowToolTip(at, m_annotations.MarkOf(line)->message);
}

void CPfxEditView::HideMarkTip() {
    if (m_nTipLine < 0) return;
    m_nTipLine = -1;
    if (m_pWindow != nullptr) m_pWindow->HideToolTip();
}

void CPfxEditView::OnMouseLeave() {
    HideMarkTip();
}
