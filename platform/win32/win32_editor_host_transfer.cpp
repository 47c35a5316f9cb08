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
    // One clipboard object for the process: whether the clipboard still holds our own column
    // block is a question about what this process put there last, from whichever window.
    return &Win32Clipboard::Instance();
#else
    return nullptr;
#endif
}

DropEffect Win32EditorHost::DoDragDrop(const DragRenderer& render) {
#if PELLICOR_WIN32_TRANSFER
    // A release before the mouse moved the drag distance is a click.
    if (m_hwnd == nullptr) return kDropNone;
    return RunOleDragFrom(m_hwnd, render);
#else
    (void)render;
    return kDropNone;
#endif
}

// Registered while a client is attached: drops go to the client's handlers.
void Win32EditorHost::RegisterDropTarget() {
#if PELLICOR_WIN32_TRANSFER
    if (m_hwnd == nullptr || m_client == nullptr || m_dropTargetRegistered) return;
    m_dropTargetRegistered = SUCCEEDED(RegisterOleDropTarget(m_hwnd, m_client));
#endif
}

// Before the client goes: a drag under way may still hold the target and call it.
void Win32EditorHost::RevokeDropTarget() {
#if PELLICOR_WIN32_TRANSFER
    if (!m_dropTargetRegistered) return;
    m_dropTargetRegistered = false;
    if (m_hwnd != nullptr) RevokeOleDropTarget(m_hwnd);
#endif
}

}  // namespace platform
