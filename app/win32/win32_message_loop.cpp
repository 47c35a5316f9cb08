// The Win32 shell's message loop: modeless dialogs, then the main window's hot keys.
#include "app/win32/win32_main_window.h"

namespace app {

void ProcessMessage(const Win32MainWindow& window, MSG& message,
                    const std::function<bool(MSG&)>& dialogMessage) {
    if (dialogMessage && dialogMessage(message)) return;
    if (window.IsOpen() && window.Accelerators() != nullptr &&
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
