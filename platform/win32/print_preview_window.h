// The print preview on Win32: a top-level window that shows the job's pages as the printer
// would get them, one at a time, with page navigation, a page counter, Print and Close.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/print.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/windows_api.h"

namespace platform {

class PrintPreviewWindow {
public:
    // What the preview needs from its opener.
    struct Setup {
        HDC reference = nullptr;  // the printer's context, or the screen's for the default sheet
        PrintSheet sheet;
        std::wstring sheetNote;  // says which sheet the pages are laid out on
        HWND owner = nullptr;    // disabled while the preview runs
        // The Print button, when no preview print handler is installed: runs the print dialog
        // (owned by the preview window given) and prints; true when the pages went out (the
        // preview then closes).
        std::function<bool(HWND preview)> print;
        // Called once the window is shown, from inside the preview's message loop.
        std::function<void(PrintPreviewWindow&)> shown;
    };

    PrintPreviewWindow(CView& view, const PrintInfo& info, Setup setup);
    ~PrintPreviewWindow();
    PrintPreviewWindow(const PrintPreviewWindow&) = delete;
    PrintPreviewWindow& operator=(const PrintPreviewWindow&) = delete;

    // Renders the pages, shows the window and runs its message loop until it is closed. The
    // returned record is the rendering job as the view left it.
    PrintInfo Run();

    // While it runs: the window, its state, and its controls (for driving it from code).
    HWND Handle() const { return m_hwnd; }
    std::wstring Caption() const;
    int PageCount() const { return static_cast<int>(m_pages.size()); }
    int CurrentPage() const { return m_current + 1; }  // 1-based
    std::wstring CounterText() const;
    std::wstring NoteText() const;
    HWND Button(int id) const;
    // The page as drawn in the window (the client area below the tool row, sheet and shadow
    // included), into a memory bitmap of the client's size.
    HBITMAP Snapshot() const;

    // Control identifiers (also the commands the buttons send).
    enum : int { kPrint = 101, kFirst, kPrevious, kNext, kLast, kClose, kCounter, kNote };

    // "第 N 页，共 M 页".
    static std::wstring CounterFor(int page, int count);

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool Create();
    void CreateControls();
    void LayOutControls();
    void Render();
    void GoTo(int pageIndex);
    bool HandleKey(WPARAM key);
    void OnCommand(int id);
    void OnPrint();
    void Paint(HDC dc, const RECT& client) const;
    RECT PageArea() const;
    void Close();

    CView& m_view;
    PrintInfo m_info;
    PrintInfo m_rendered;
    Setup m_setup;
    HWND m_hwnd = nullptr;
    HFONT m_uiFont = nullptr;
    std::vector<EnhancedMetafile> m_pages;
    int m_current = 0;
    bool m_closed = false;
    int m_toolHeight = 0;
};

}  // namespace platform
