// Keyboard and input-method input: the key map, typed bytes and input-method result strings.
#include "editor/document/text_scan.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/window.h"

namespace {

// The first byte of a double-byte character waits here for its trail byte. It is shared by
// all views: a trail byte arriving in another view drops both bytes.
struct PendingLeadByte {
    unsigned char byte = 0;
    const void* window = nullptr;
};
PendingLeadByte g_pendingLead;

// Input-method result strings are cut to this many bytes.
constexpr size_t kImeResultLimit = 260;

bool IsPrintableSingleByte(unsigned char byte) {
    const platform::CodePage& page = platform::AnsiCodePage();
    if (byte < 0x20 || byte == 0x7F || page.IsLeadByte(byte)) return false;
    const char c = static_cast<char>(byte);
    char16_t unit = 0;
    return page.ToUtf16(&c, 1, &unit, 1) == 1 && unit != 0xFFFD;
}

}  // namespace

void CPfxEditView::EndMouseSelection() {
    if (m_bMouseSelecting == 0) return;
    m_bMouseSelecting = 0;
    if (m_pWindow != nullptr) m_pWindow->ReleaseCapture();
}

void CPfxEditView::OnKeyDown(unsigned virtualKey, unsigned repeat, unsigned flags) {
    const bool shift = m_pWindow != nullptr && m_pWindow->IsKeyDown(platform::VK_SHIFT);
    const bool ctrl = m_pWindow != nullptr && m_pWindow->IsKeyDown(platform::VK_CONTROL);
    switch (virtualKey) {
        case platform::VK_BACK:
            Backspace(ctrl);
            break;
        case platform::VK_TAB:
            // Tab does nothing during a mouse selection and does not end it.
            if (m_bMouseSelecting == 0) InsertTab();
            return;
        case platform::VK_RETURN:
            NewLine();
            break;
        case platform::VK_ESCAPE:
            ClearSelection();
            break;
        case platform::VK_PRIOR:
        case platform::VK_NEXT:
        case platform::VK_END:
        case platform::VK_HOME:
        case platform::VK_LEFT:
        case platform::VK_UP:
        case platform::VK_RIGHT:
        case platform::VK_DOWN:
            MoveByKey(static_cast<int>(virtualKey), shift, ctrl);
            break;
        case platform::VK_INSERT:
            ToggleOverwrite();
            break;
        case platform::VK_DELETE:
            DeleteForward(ctrl);
            break;
        case platform::VK_APPS:
            OnContextMenu(ContextMenuPointAtCaret());
            return;
        case platform::VK_F10:
            // Shift+F10 is the other key for the context menu; F10 alone belongs to the menus.
            if (shift) OnContextMenu(ContextMenuPointAtCaret());
            return;
        default:
            return;  // default processing; a mouse selection goes on
    }
    EndMouseSelection();
}

void CPfxEditView::OnChar(unsigned code, unsigned repeat, unsigned flags) {
    if (m_bMouseSelecting != 0) return;
    const auto byte = static_cast<unsigned char>(code);
    const platform::CodePage& page = platform::AnsiCodePage();
    if (g_pendingLead.byte == 0) {
        if (IsPrintableSingleByte(byte)) {
            const char c = static_cast<char>(byte);
            TypeText(&c, 1);
        } else if (page.IsLeadByte(byte)) {
            g_pendingLead = PendingLeadByte{byte, this};
        }
        return;
    }
    const PendingLeadByte pending = g_pendingLead;
    g_pendingLead = PendingLeadByte{};
    if (pending.window == this && page.IsTrailByte(byte)) {
        const char pair[2] = {static_cast<char>(pending.byte), static_cast<char>(byte)};
        TypeText(pair, 2);
    }
}

void CPfxEditView::OnImeComposition(const std::string& resultBytes) {
    // Cut long results at a character boundary, never between a lead and a trail byte.
    const int length = static_cast<int>(resultBytes.size());
    int cut = 0;
    while (cut < length) {
        const int next = NextCharOffset(resultBytes.data(), length, cut);
        if (next > static_cast<int>(kImeResultLimit)) break;
        cut = next;
    }
    if (cut > 0) TypeText(resultBytes.data(), cut);
}
