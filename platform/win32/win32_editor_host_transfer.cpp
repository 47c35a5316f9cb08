// Win32EditorHost's clipboard and drag-and-drop: the system clipboard, OLE drags and the drop
// target.
#include "platform/win32/ole_drag_drop.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/win32_editor_host.h"

namespace platform {

Clipboard* Win32EditorHost::GetClipboard() {
    if (m_clipboard == nullptr) m_clipboard = std::make_unique<Win32Clipboard>();
    return m_clipboard.get();
}

DropEffect Win32EditorHost::DoDragDrop(const DragRenderer& render) {
    // A release before the mouse moved the drag distance is a click.
    POINT start{};
    if (m_hwnd == nullptr || !GetCursorPos(&start) || !DragDetect(m_hwnd, start)) {
        return kDropNone;
    }
    return RunOleDrag(render);
}

// Registered while a client is attached: drops go to the client's handlers.
void Win32EditorHost::RegisterDropTarget() {
    if (m_hwnd == nullptr || m_client == nullptr || m_dropTargetRegistered) return;
    auto* target = new OleDropTarget(m_client, m_hwnd);
    m_dropTargetRegistered = SUCCEEDED(RegisterDragDrop(m_hwnd, target));
    target->Release();  // RegisterDragDrop holds its own reference
}

void Win32EditorHost::RevokeDropTarget() {
    if (!m_dropTargetRegistered) return;
    m_dropTargetRegistered = false;
    if (m_hwnd != nullptr) RevokeDragDrop(m_hwnd);
}

}  // namespace platform
