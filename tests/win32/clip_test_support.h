// Helpers of the clipboard and drag-and-drop tests: plain windows, another program's use of the
// clipboard, and an editor whose clipboard is the system's.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "platform/code_page.h"
#include "platform/win32/win32_clipboard.h"
#include "platform/win32/windows_api.h"
#include "tests/view/view_test_support.h"

// "mov eax, 1 ; 你好" CR LF "世界" in GBK, and the same as UTF-16.
inline const std::string kChineseGbk = "mov eax, 1 ; \xC4\xE3\xBA\xC3\r\n\xCA\xC0\xBD\xE7";
inline const std::u16string kChineseUtf16 = u"mov eax, 1 ; \u4F60\u597D\r\n\u4E16\u754C";

// A top-level window of the default window procedure, destroyed with the object. Visible ones
// sit at a fixed place on the screen, for drags that find their target under the cursor.
class PlainWindow {
public:
    explicit PlainWindow(bool visible = false, RECT place = RECT{100, 100, 500, 400}) {
        static const ATOM atom = [] {
            WNDCLASSEXW windowClass{};
            windowClass.cbSize = sizeof windowClass;
            windowClass.lpfnWndProc = ::DefWindowProcW;
            windowClass.hInstance = ::GetModuleHandleW(nullptr);
            windowClass.lpszClassName = L"PellicorClipTestWindow";
            return ::RegisterClassExW(&windowClass);
        }();
        m_handle = ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(atom), L"clip test",
                                     WS_POPUP | (visible ? WS_VISIBLE : 0), place.left, place.top,
                                     place.right - place.left, place.bottom - place.top, nullptr,
                                     nullptr, ::GetModuleHandleW(nullptr), nullptr);
    }
    ~PlainWindow() {
        if (m_handle != nullptr) ::DestroyWindow(m_handle);
    }
    PlainWindow(const PlainWindow&) = delete;
    PlainWindow& operator=(const PlainWindow&) = delete;
    HWND Handle() const { return m_handle; }

    // The screen point of a client point.
    POINTL Screen(platform::Point client) const {
        POINT p{client.x, client.y};
        ::ClientToScreen(m_handle, &p);
        return POINTL{p.x, p.y};
    }

private:
    HWND m_handle = nullptr;
};

// Handles every message waiting for this thread.
inline void PumpMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

inline HGLOBAL GlobalWithUnicode(const std::u16string& text) {
    const size_t size = (text.size() + 1) * sizeof(char16_t);
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (global == nullptr) return nullptr;
    void* data = ::GlobalLock(global);
    std::memcpy(data, text.data(), text.size() * sizeof(char16_t));
    ::GlobalUnlock(global);
    return global;
}

// Another program replaces the clipboard's content with Unicode text, as any Win32 program
// does: its own window opens the clipboard, empties it and sets CF_UNICODETEXT.
inline bool PutUnicodeAsOtherProgram(const std::u16string& text) {
    static PlainWindow other;
    if (!::OpenClipboard(other.Handle())) return false;
    bool stored = ::EmptyClipboard() != FALSE;
    HGLOBAL global = GlobalWithUnicode(text);
    if (stored && ::SetClipboardData(CF_UNICODETEXT, global) == nullptr) {
        ::GlobalFree(global);
        stored = false;
    }
    ::CloseClipboard();
    return stored;
}

// The clipboard's CF_UNICODETEXT as another program reads it; empty when it holds none.
inline std::u16string UnicodeAsOtherProgramReadsIt() {
    std::u16string text;
    if (!::OpenClipboard(nullptr)) return text;
    HGLOBAL global = ::GetClipboardData(CF_UNICODETEXT);
    if (const auto* units = static_cast<const char16_t*>(global ? ::GlobalLock(global) : nullptr)) {
        text = units;
        ::GlobalUnlock(global);
    }
    ::CloseClipboard();
    return text;
}

// The double-byte page the tests' GBK text needs, whatever the system's.
struct Gbk {
    platform::ScopedAnsiCodePage page{936};
};

// An editor holding `text` whose clipboard is the system's.
inline std::unique_ptr<HeadlessEditor> EditorOnSystemClipboard(const std::string& text) {
    auto editor = EditorWith(text);
    editor->Window().SetClipboard(&platform::Win32Clipboard::Instance());
    return editor;
}
