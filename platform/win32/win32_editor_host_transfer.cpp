// Win32EditorHost's clipboard and drag-and-drop: the system clipboard, OLE drags and the drop
// target.
#include "platform/win32/win32_editor_host.h"

// The clipboard and OLE objects live in their own files of this folder. Until both are in the
// tree the window offers no clipboard and no drags (the WindowServices defaults).
#if __has_include("platform/win32/win32_clipboard.h") && \
                  __has_include("platform/win32/ole_drag_drop.h")
#define PELLICOR_WIN32_TRANSFER 1
#include "platform/win32/ole_drag_drop.h"
#include "platform/win32/win32_clipboard.h"
#else
#define PELLICOR_WIN32_TRANSFER 0
#endif

namespace platform {

Clipboard* Win32EditorHost::GetClipboard() {
#if PELLICOR_WIN32_TRANSFER
    if (m_clipboard == nullptr) m_clipboard = std::make_unique<Win32Clipboard>();
    return m_clipboard.get();
#else
    return nullptr;
#endif
}

DropEffect Win32EditorHost::DoDragDrop(const DragRenderer& render) {
#if PELLICOR_WIN32_TRANSFER
    // A release before the mouse moved the drag distance is a click.
    POINT start{};
    if (m_hwnd == nullptr || !GetCursorPos(&start) || !DragDetect(m_hwnd, start)) {
        return kDropNone;
    }
    return RunOleDrag(render);
#else
    (void)render;
    return kDropNone;
#endif
}

// Registered while a client is attached: drops go to the client's handlers.
void Win32EditorHost::RegisterDropTarget() {
#if PELLICOR_WIN32_TRANSFER
    if (m_hwnd == nullptr || m_client == nullptr || m_dropTargetRegistered) return;
    auto* target = new OleDropTarget(m_client, m_hwnd);
    m_dropTargetRegistered = SUCCEEDED(RegisterDragDrop(m_hwnd, target));
    target->Release();  // RegisterDragDrop holds its own reference
#endif
}

void Win32EditorHost::RevokeDropTarget() {
    if (!m_dropTargetRegistered) return;
    m_dropTargetRegistered = false;
    if (m_hwnd != nullptr) RevokeDragDrop(m_hwnd);
}

}  // namespace platform
