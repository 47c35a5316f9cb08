// Copy, Cut and Paste through the platform clipboard, as transfer text (CR LF between lines).
#include <cstring>

#include "editor/view/pfx_edit_view.h"
#include "platform/window.h"

platform::Clipboard* CPfxEditView::SystemClipboard() const {
    return m_pWindow != nullptr ? m_pWindow->GetClipboard() : nullptr;
}

platform::TransferText CPfxEditView::SelectionTransferText() const {
    platform::TransferText text;
    // The length is asked for first; the buffer has one more byte for the terminator and is cut
    // back to the count actually copied.
    const int length = SelectedTextLength(kLineEndCrLf, true);
    if (length <= 0) return text;
    text.bytes.resize(static_cast<size_t>(length) + 1);
    const int copied = CopySelectedText(kLineEndCrLf, text.bytes.data(), length + 1);
    text.bytes.resize(static_cast<size_t>(copied));
    // The column-block mark is set only for selection mode 2 in a document that has text.
    text.columnBlock = m_nSelMode == 2 && m_pDoc->textLength > 0;
    return text;
}

int CPfxEditView::Copy(bool append) {
    platform::Clipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr) return 0;
    platform::TransferText text = SelectionTransferText();
    if (text.bytes.empty()) return 0;
    platform::ReceivedText previous;
    // When appending, the previous clipboard text comes before the new text. If reading it fails,
    // the new text replaces it.
    if (append && clipboard->GetText(previous)) text.bytes.insert(0, previous.bytes);
    return clipboard->SetText(text) ? 1 : 0;
}

int CPfxEditView::Cut(bool append) {
    if (!HasSelection()) return 0;
    // The read-only check comes before Copy, so a refused Cut leaves the clipboard untouched.
    if (RefuseIfReadOnly()) return 0;
    // If the copy fails, nothing is deleted.
    if (Copy(append) == 0) return 0;
    DeleteForward(false);  // the selection goes as the Delete key takes it: one undo step
    return 1;
}

bool CPfxEditView::CanPaste() const {
    const platform::Clipboard* clipboard = SystemClipboard();
    return m_pDoc->ReadOnly == 0 && clipboard != nullptr && clipboard->HasText();
}

bool CPfxEditView::CanPasteColumn() const {
    return CanPaste() && m_pDoc->wrapMode == 0;
}

int CPfxEditView::Paste(int line, int offset, int mode) {
    if (RefuseIfReadOnly()) return 0;
    platform::Clipboard* clipboard = SystemClipboard();
    if (clipboard == nullptr || !clipboard->HasText()) return 0;
    const bool wrapping = m_pDoc->wrapMode != 0;
    // Mode 1 (column block) and mode 2 (append to rows) are refused while rows wrap.
    if ((mode == 1 || mode == 2) && wrapping) return 0;
    // Read before changing anything, so a clipboard that empties meanwhile costs no text.
    platform::ReceivedText received;
    if (!clipboard->GetText(received)) return 0;
    // Without a mode, a column block the clipboard holds as its own also pastes as a block when
    // nothing wraps.
    const bool asBlock = mode == 1 || (mode != 2 && !wrapping && clipboard->HoldsOwnColumnBlock());
    UndoGroup group(*this, kUndoPaste);
    if (HasSelection()) DeleteSelectedText();
    // Both line and offset -1 mean the caret; otherwise the host's line and offset are converted
    // to a position.
    TextPos pos = line == -1 && offset == -1 ? CaretPos() : HostPosition(line, offset);
    const char* text = received.bytes.data();
    // The text ends at the first NUL inside the received bytes.
    const int length = static_cast<int>(strnlen(text, received.bytes.size()));
    if (mode == 2) {
        AppendToRows(pos, text, length);
    } else if (asBlock) {
        InsertBlock(pos, text, length);
    } else {
        InsertStream(pos, text, length);
    }
    if (received.replacedChars > 0) ReportLostCharacters(received.replacedChars);
    return 1;
}

void CPfxEditView::ReportLostCharacters(int count) {
    m_pDoc->ReportNotice(kNoticeCharactersReplaced, count);
    FireEvent(EditorEvent{kEventCharactersLost, {}, count});
}
