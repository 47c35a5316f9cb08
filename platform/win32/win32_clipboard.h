// The system clipboard on Win32: Unicode text for other programs, exact bytes and the column
// mark for this program.
#pragma once

#include "platform/clipboard.h"
#include "platform/win32/windows_api.h"

namespace platform {

class Win32Clipboard : public Clipboard {
public:
    // Makes the hidden message-only window that owns what this object puts on the clipboard.
    // Create and use it on the thread that runs the windows' messages.
    Win32Clipboard();
    ~Win32Clipboard() override;
    Win32Clipboard(const Win32Clipboard&) = delete;
    Win32Clipboard& operator=(const Win32Clipboard&) = delete;

    // The process's one instance, made on first use.
    static Win32Clipboard& Instance();

    bool HasText() const override;
    bool GetText(ReceivedText& text) const override;
    bool SetText(const TransferText& text) override;
    bool HoldsOwnColumnBlock() const override;

    // The window that owns this object's clipboard data.
    HWND OwnerWindow() const { return m_owner; }

private:
    HWND m_owner = nullptr;
    // The clipboard's sequence number right after our last SetText; any later change (another
    // program, or another copy) moves it on.
    DWORD m_sequence = 0;
    bool m_columnBlock = false;
};

}  // namespace platform
