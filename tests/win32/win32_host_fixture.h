// Test helpers for the Win32 window host: an editor in a real window, input, screen pixels.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "editor/view/view_globals.h"
#include "platform/code_page.h"
#include "platform/win32/win32_editor_host.h"

namespace win32_host_test {

// Handles every message waiting, paints included, until the queue stays empty for a moment
// (the X server's answers to focus and mapping changes arrive a little later), or at most for
// a few seconds (a running timer never lets it be quiet).
inline void PumpUntilIdle(DWORD quietMilliseconds = 30) {
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 3000) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, quietMilliseconds, QS_ALLINPUT) ==
            WAIT_TIMEOUT) {
            return;
        }
    }
}

inline platform::LogFont FontNamed(const char* asciiFace, int pixels) {
    platform::LogFont font;
    font.lfHeight = -pixels;
    std::strncpy(font.lfFaceName, asciiFace, sizeof font.lfFaceName - 1);
    return font;
}

inline std::wstring Wide(const char* ascii) {
    return std::wstring(ascii, ascii + std::strlen(ascii));
}

// The text as UTF-16 units (wchar_t is 16 bits on Windows).
inline std::wstring Utf16(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

// A document and the component's view in a top-level window of their own, shown, activated
// and focused, with `font` measured (the view's font is process-wide: it is reset afterwards).
class HostedEditor {
public:
    explicit HostedEditor(int width = 640, int height = 400,
                          const platform::LogFont* font = nullptr)
        : m_host(nullptr, platform::Rect{40, 40, 40 + width, 40 + height}, L"host test") {
        m_doc.OnNewDocument();
        m_doc.AddView(&m_view);
        m_host.SetClient(&m_view);
        m_measuring = m_host.MeasuringSurface();
        EditorFontMetrics().CurrentFont.reset();
        MeasureFont(font, *m_measuring, GetSystemMetrics(SM_CXBORDER));
        m_view.OnInitialUpdate();
        Activate();
    }
    ~HostedEditor() {
        m_host.SetClient(nullptr);
        m_doc.RemoveView(&m_view);
        EditorFontMetrics().CurrentFont.reset();
        PumpUntilIdle();
    }
    HostedEditor(const HostedEditor&) = delete;
    HostedEditor& operator=(const HostedEditor&) = delete;

    CPfxEditDoc& Doc() { return m_doc; }
    CKivCodeEditorView& View() { return m_view; }
    platform::Win32EditorHost& Host() { return m_host; }
    HWND Window() const { return m_host.Handle(); }

    void Activate() {
        SetForegroundWindow(Window());
        SetActiveWindow(Window());
        ::SetFocus(Window());
        PumpUntilIdle();
    }

    // Replaces the text as loading does and lays the view out again.
    void SetText(const std::string& bytes) {
        m_doc.DeleteContents();
        m_doc.LoadText(bytes.data(), static_cast<int64_t>(bytes.size()));
        m_doc.OnContentReady(nullptr);
        m_doc.SetModifiedFlag(false);
        m_view.OnInitialUpdate();
        const platform::Rect client = m_host.ClientRect();
        m_view.OnSize(0, client.Width(), client.Height());
        PumpUntilIdle();
    }

    // The document's bytes, lines joined with LF.
    std::string Text() const {
        std::string bytes;
        for (int r = 0; r < m_doc.rowCount; ++r) {
            const LineRecord& row = m_doc.rows[r];
            if (row.text != nullptr) bytes.append(row.text, static_cast<size_t>(row.rowLength));
            if ((row.flags & kRowLineBreak) != 0) bytes += "\n";
        }
        return bytes;
    }

    // Posts a message as input arrives in the queue, then handles everything.
    void Post(UINT message, WPARAM wParam, LPARAM lParam) {
        PostMessageW(Window(), message, wParam, lParam);
        PumpUntilIdle();
    }

    // Each UTF-16 unit as the WM_CHAR a keyboard sends (repeat count 1).
    void TypeUnits(const std::wstring& units) {
        for (wchar_t unit : units) PostMessageW(Window(), WM_CHAR, unit, 1);
        PumpUntilIdle();
    }

    // Where the view puts the system caret, in client pixels.
    POINT ViewCaretInClient() {
        const platform::Point text = m_view.m_ptCaret;
        return POINT{m_view.TextToClientX(text.x),
                     m_view.TextToClientY(text.y) + EditorFontMetrics().LineSpacing / 2};
    }

    static LPARAM ClientPoint(int x, int y) {
        return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
    }

private:
    CPfxEditDoc m_doc;
    CKivCodeEditorView m_view;
    platform::Win32EditorHost m_host;
    std::unique_ptr<platform::DrawSurface> m_measuring;
};

// The window's client area, read into a 32-bit DIB.
class ClientPixels {
public:
    enum class Source { Screen, PrintWindow };
    // Screen: copied from the window's DC; PrintWindow: painted by the window into a bitmap.
    explicit ClientPixels(HWND window, Source source = Source::Screen) {
        RECT client{};
        GetClientRect(window, &client);
        m_width = client.right;
        m_height = client.bottom;
        m_pixels.resize(static_cast<size_t>(m_width) * m_height);
        HDC windowDc = GetDC(window);
        HDC memory = CreateCompatibleDC(windowDc);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = m_width;
        info.bmiHeader.biHeight = -m_height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        if (source == Source::Screen) {
            BitBlt(memory, 0, 0, m_width, m_height, windowDc, 0, 0, SRCCOPY);
        } else {
            PrintWindow(window, memory, PW_CLIENTONLY);
        }
        GdiFlush();
        std::memcpy(m_pixels.data(), bits, m_pixels.size() * 4);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(window, windowDc);
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // 0x00RRGGBB.
    uint32_t Pixel(int x, int y) const {
        return m_pixels[static_cast<size_t>(y) * m_width + x] & 0xFFFFFF;
    }
    // The rightmost column in rows [top, bottom) with a pixel other than `background`,
    // searched from `fromX` leftwards; -1 when there is none.
    int RightmostInk(int top, int bottom, int fromX, uint32_t background) const {
        for (int x = std::min(fromX, m_width - 1); x >= 0; --x) {
            for (int y = std::max(top, 0); y < std::min(bottom, m_height); ++y) {
                if (Pixel(x, y) != background) return x;
            }
        }
        return -1;
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_pixels;
};

}  // namespace win32_host_test
