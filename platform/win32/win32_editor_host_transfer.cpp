// Win32EditorHost's clipboard and drag-and-drop: the system clipboard, OLE drags and the drop
// target.
#include "platform/win32/ole_drag_drop.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_editor_host.h"

namespace platform {

Clipboard* Win32EditorHost::GetClipboard() {
    // One clipboard object for the process: whether the clipboard still holds our own column
    // block is a question about what this process put there last, from whichever window.
    return &Win32Clipboard::Instance();
}

DropEffect Win32EditorHost::DoDragDrop(const DragRenderer& render) {
    // A release before the mouse moved the drag distance is a click.
    if (m_hwnd == nullptr) return kDropNone;
    return RunOleDragFrom(m_hwnd, render);
}

// Registered while a client is attached: drops go to the client's handlers.
void Win32EditorHost::RegisterDropTarget() {
    if (m_hwnd == nullptr || m_client == nullptr || m_dropTargetRegistered) return;
    m_dropTargetRegistered = SUCCEEDED(RegisterOleDropTarget(m_hwnd, m_client));
}

// Before the client goes: a drag under way may still hold the target and call it.
void Win32EditorHost::RevokeDropTarget() {
    if (!m_dropTargetRegistered) return;
    m_dropTargetRegistered = false;
    if (m_hwnd != nullptr) RevokeOleDropTarget(m_hwnd);
}

}  // namespace platform
