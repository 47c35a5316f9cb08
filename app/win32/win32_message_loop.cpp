// The Win32 shell's message loop: modeless dialogs, then the main window's hot keys.
#include "app/win32/win32_main_window.h"

namespace app {

namespace {

// The hot keys belong to the main window and what is inside it: in the output window or any
// other top-level window Ctrl+C copies that window's text, not the editor's.
bool IsForMainWindow(const Win32MainWindow& window, HWND target) {
    return window.IsOpen() && (target == window.Handle() || IsChild(window.Handle(), target));
}

}  // namespace

void ProcessMessage(const Win32MainWindow& window, MSG& message,
                    const std::function<bool(MSG&)>& dialogMessage) {
    if (dialogMessage && dialogMessage(message)) return;
    if (window.Accelerators() != nullptr && IsForMainWindow(window, message.hwnd) &&
        TranslateAcceleratorW(window.Handle(), window.Accelerators(), &message)) {
        return;
    }
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

int RunMessageLoop(const Win32MainWindow& window, const std::function<bool(MSG&)>& dialogMessage) {
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) ProcessMessage(window, message, dialogMessage);
    return static_cast<int>(message.wParam);
}

}  // namespace app
