// Win32Clipboard: the clipboard through OpenClipboard, with a window of our own as its owner.
#include "platform/win32/win32_clipboard.h"

#include "platform/code_page.h"
#include "platform/win32/win32_transfer_format.h"

namespace platform {

namespace {

constexpr wchar_t kOwnerClassName[] = L"PellicorClipboardOwner";

ATOM RegisterOwnerClass() {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ::DefWindowProcW;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.lpszClassName = kOwnerClassName;
    return ::RegisterClassExW(&windowClass);
}

HWND CreateOwnerWindow() {
    static const ATOM atom = RegisterOwnerClass();
    if (atom == 0) return nullptr;
    return ::CreateWindowExW(0, kOwnerClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
}

// The clipboard open for the lifetime of the object. Another program may hold it open for a
// moment: opening is retried for about a quarter of a second.
class OpenedClipboard {
public:
    explicit OpenedClipboard(HWND owner) {
        for (int attempt = 0; attempt < 25 && !m_open; ++attempt) {
            if (attempt > 0) ::Sleep(10);
            m_open = ::OpenClipboard(owner) != FALSE;
        }
    }
    ~OpenedClipboard() {
        if (m_open) ::CloseClipboard();
    }
    OpenedClipboard(const OpenedClipboard&) = delete;
    OpenedClipboard& operator=(const OpenedClipboard&) = delete;
    bool IsOpen() const { return m_open; }

private:
    bool m_open = false;
};

// Hands global memory to the clipboard, which then owns it; frees it when refused.
bool PutOnClipboard(UINT format, HGLOBAL global) {
    if (global == nullptr) return false;
    if (::SetClipboardData(format, global) != nullptr) return true;
    ::GlobalFree(global);
    return false;
}

}  // namespace

Win32Clipboard::Win32Clipboard() : m_owner(CreateOwnerWindow()) {}

Win32Clipboard::~Win32Clipboard() {
    if (m_owner != nullptr) ::DestroyWindow(m_owner);
}

Win32Clipboard& Win32Clipboard::Instance() {
    static Win32Clipboard clipboard;
    return clipboard;
}

bool Win32Clipboard::HasText() const {
    return ::IsClipboardFormatAvailable(CF_UNICODETEXT) != FALSE ||
           ::IsClipboardFormatAvailable(PrivateTransferFormat()) != FALSE;
}

bool Win32Clipboard::GetText(ReceivedText& text) const {
    const OpenedClipboard clipboard(m_owner);
    if (!clipboard.IsOpen()) return false;
    PrivateTransfer priv;
    const bool hasPrivate =
        ReadPrivateTransferGlobal(::GetClipboardData(PrivateTransferFormat()), priv);
    // Our bytes whole: Unicode is asked for only when they cannot be used.
    if (hasPrivate && ChooseReceivedText(&priv, nullptr, text)) return true;
    return ChooseReceivedText(nullptr, ::GetClipboardData(CF_UNICODETEXT), text);
}

bool Win32Clipboard::SetText(const TransferText& text) {
    m_sequence = 0;
    m_columnBlock = false;
    if (m_owner == nullptr) return false;
    PrivateTransfer priv;
    priv.bytes = text.bytes;
    priv.codePage = static_cast<uint32_t>(AnsiCodePage().Number());
    priv.columnBlock = text.columnBlock;
    priv.processId = ::GetCurrentProcessId();
    bool stored = false;
    {
        const OpenedClipboard clipboard(m_owner);
        if (!clipboard.IsOpen() || !::EmptyClipboard()) return false;
        stored = PutOnClipboard(CF_UNICODETEXT, MakeUnicodeTextGlobal(text.bytes)) &&
                 PutOnClipboard(PrivateTransferFormat(), MakePrivateTransferGlobal(priv));
    }
    if (!stored) return false;
    m_sequence = ::GetClipboardSequenceNumber();
    m_columnBlock = text.columnBlock;
    return true;
}

// The data we put there is still what the clipboard holds (we own it and nothing changed it
// since), and it was a column block: the same bytes from another program never match.
bool Win32Clipboard::HoldsOwnColumnBlock() const {
    return m_columnBlock && m_owner != nullptr && ::GetClipboardOwner() == m_owner &&
           ::GetClipboardSequenceNumber() == m_sequence;
}

}  // namespace platform
