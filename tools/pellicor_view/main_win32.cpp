// Developer program on Win32: opens a file in the editor view in a native window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/nasm/edit_info_language_record.h"
#include "app/nasm/setup_nasm_language.h"
#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "platform/code_page.h"
#include "platform/utf8_path.h"
#include "platform/win32/win32_editor_host.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_system_colours.h"
#include "platform/win32/windows_api.h"

// shellapi.h needs the types windows.h defines.
#include <shellapi.h>


namespace {

// Delay before RunScript fires, counted from the moment the timer is set just before the message
// loop starts.
constexpr int kStartDelayMs = 300;             // scripted runs wait for the first paint
// 60 * 1000 ms is one minute; after it the Quit timer ends a copy-all run even if nobody closes
// the window.
constexpr int kCopyAllLifetimeMs = 60 * 1000;  // the clipboard's owner stays this long
// These timers have no window, so each callback kills the id it is handed rather than these
// constants, and stops only its own timer.
constexpr UINT_PTR kScriptTimer = 1;
constexpr UINT_PTR kQuitTimer = 2;

// Filled once by ParseOptions; an empty string means the option was not given, and columnSelect
// holds four numbers only when --column-select was given once with all four values.
struct Options {
    std::wstring file;     // as typed, for the caption
    std::string filePath;  // UTF-8, for opening
    std::string screenshot;
    int screenshotDelayMs = 800;  // time for scripted input before the picture
    bool allowLossySave = false;
    bool split = false;             // two views side by side in one window
    std::string clipboardScript;    // "copy-all" or "paste-to"
    std::string pasteTarget;        // the file "paste-to" writes
    std::vector<int> columnSelect;  // first line, column, last line, column (0-based bytes)
};

// ---- Output ------------------------------------------------------------------------------------

// A GUI program has no console; what it writes goes to the standard handles the caller gave
// it (a redirection), or nowhere.
void Write(DWORD handle, const std::string& text) {
    // No handle at all (null) and a failed lookup (invalid) both mean there is nowhere to write,
    // so the text is dropped.
    const HANDLE out = GetStdHandle(handle);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    // Flushing lets a script read "copied" at once, while a copy-all run keeps the program alive
    // for up to a minute.
    FlushFileBuffers(out);
}

void Print(const std::string& text) {
    Write(STD_OUTPUT_HANDLE, text);
}

void PrintError(const std::string& text) {
    Write(STD_ERROR_HANDLE, text);
}

// ---- Options -----------------------------------------------------------------------------------

int NonNegative(const std::wstring& text) {
    // wcstol stops at the first non-digit and gives 0 when there is none, and negatives clamp to
    // 0: "250ms" gives 250, "abc" gives 0, "-5" gives 0.
    return std::max(0, static_cast<int>(std::wcstol(text.c_str(), nullptr, 10)));
}

std::string Utf8(const std::wstring& text) {
    // Wide command-line words become UTF-8 for file names, the screenshot path and the paste
    // target.
    return platform::Utf8FromPath(std::filesystem::path(text));
}

// Reads the process's own command line, so the wWinMain arguments are not needed; the first word
// is the program and is skipped.
Options ParseOptions() {
    Options options;
    int count = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
    // If splitting fails the program runs with defaults: no file and no scripted run.
    if (argv == nullptr) return options;
    const std::vector<std::wstring> args(argv + 1, argv + count);
    // The words are copied into args first because CommandLineToArgvW returns one block that
    // LocalFree releases whole.
    LocalFree(argv);
    for (size_t i = 0; i < args.size(); ++i) {
        const std::wstring& arg = args[i];
        // An option that needs a value but is the last word does not match its branch and falls
        // through to become the file name if none has been taken yet.
        const bool hasValue = i + 1 < args.size();
        if (arg == L"--screenshot" && hasValue) {
            options.screenshot = Utf8(args[++i]);
        } else if (arg == L"--screenshot-delay" && hasValue) {
            options.screenshotDelayMs = NonNegative(args[++i]);
        } else if (arg == L"--allow-lossy-save") {
            options.allowLossySave = true;
        } else if (arg == L"--split") {
            options.split = true;
        } else if (arg == L"--copy-all") {
            options.clipboardScript = "copy-all";
        } else if (arg == L"--paste-to" && hasValue) {
            options.clipboardScript = "paste-to";
            options.pasteTarget = Utf8(args[++i]);
        } else if (arg == L"--column-select" && i + 4 < args.size()) {
            for (int k = 0; k < 4; ++k) options.columnSelect.push_back(NonNegative(args[++i]));
        } else if (options.file.empty()) {
            options.file = arg;
            options.filePath = Utf8(arg);
        }
    }
    return options;
}

// Warns when a load replaced characters the code page lacks, and refuses to write those
// replacements over the original file unless the user started the program allowing it.
class DeveloperDoc : public CPfxEditDoc {
public:
    bool allowLossySave = false;
    int OnNotice(int code, int value) override {
        if (code == kNoticeCharactersReplaced) {
            PrintError("warning: " + std::to_string(value) + " characters are not in code page " +
                       std::to_string(platform::AnsiCodePage().Number()) +
                       " and show as '?'; saving over the file would lose them\n");
        } else if (code == kNoticeLossySave) {
            // Returning 1 lets the lossy save go ahead; 0 refuses it after the message.
            if (allowLossySave) return 1;
            PrintError("not saved: " + std::to_string(value) +
                       " characters would be lost (start with --allow-lossy-save to save "
                       "anyway)\n");
        }
        return 0;
    }
};

// Rows are joined in order, with CR LF only after rows flagged kRowLineBreak; a row without the
// flag runs straight into the next, so rows "ab" (flagged) and "cd" give "ab\r\ncd".
std::string DocumentBytes(const CPfxEditDoc& doc) {
    std::string bytes;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        // A row with no text adds no bytes but can still end a line.
        if (row.text != nullptr) bytes.append(row.text, static_cast<size_t>(row.rowLength));
        if ((row.flags & kRowLineBreak) != 0) bytes += "\r\n";
    }
    return bytes;
}

bool WriteFileBytes(const std::string& utf8Path, const std::string& bytes) {
    // CREATE_ALWAYS replaces any existing file, and share mode 0 keeps others from opening it
    // while it is written.
    const HANDLE file = CreateFileW(platform::PathFromUtf8(utf8Path).c_str(), GENERIC_WRITE, 0,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    // Success needs both the call to succeed and every byte to be written; the handle is closed
    // either way.
    const bool ok =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    CloseHandle(file);
    return ok;
}

// ---- Screenshot --------------------------------------------------------------------------------

// The client area of `window` as the screen shows it, saved as a 24-bit bottom-up BMP.
bool SaveClientAreaBmp(HWND window, const std::string& utf8Path) {
    RECT client{};
    GetClientRect(window, &client);
    // GetClientRect's left and top are 0, so right and bottom are the width and height.
    const int width = client.right;
    const int height = client.bottom;
    // A minimized or zero-sized window has nothing to save.
    if (width <= 0 || height <= 0) return false;
    HDC windowDc = GetDC(window);
    HDC memory = CreateCompatibleDC(windowDc);
    HBITMAP bitmap = CreateCompatibleBitmap(windowDc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, windowDc, 0, 0, SRCCOPY);
    // The bitmap is taken back out of the memory DC before GetDIBits reads it, as that call
    // requires.
    SelectObject(memory, old);

    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height;  // bottom-up, as BMP files store rows
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // BMP rows are padded to four bytes: width 101 gives 303 bytes, rounded up to a 304-byte
    // stride.
    const int stride = (width * 3 + 3) & ~3;
    std::string pixels(static_cast<size_t>(stride) * height, '\0');
    // A 24-bit BI_RGB bitmap has no colour table, so the bare header is enough as the BITMAPINFO;
    // the result is the number of rows copied.
    const int rows = GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(),
                               reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
    // GDI objects are released before the row check, so a failed read frees them too.
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, windowDc);
    if (rows != height) return false;

    header.biSizeImage = static_cast<DWORD>(pixels.size());
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;  // "BM"
    // Pixels start after the 14-byte file header and the 40-byte info header, at byte 54; for 101
    // x 50 pixels the image is 304 * 50 = 15200 bytes and the file 15254.
    file.bfOffBits = sizeof file + sizeof header;
    file.bfSize = file.bfOffBits + header.biSizeImage;
    std::string bytes(reinterpret_cast<const char*>(&file), sizeof file);
    bytes.append(reinterpret_cast<const char*>(&header), sizeof header);
    bytes += pixels;
    return WriteFileBytes(utf8Path, bytes);
}

// ---- Windows -----------------------------------------------------------------------------------

// One view of the document in a host window, with the language and the caret set up.
struct ViewWindow {
    CKivCodeEditorView view;
    // Owned here so the destructor can detach the view before the host window goes.
    std::unique_ptr<platform::Win32EditorHost> host;

    ViewWindow(CPfxEditDoc& doc, EditInfo& language, HWND parent, const platform::Rect& bounds,
               const std::wstring& title) {
        // The same setup order as the Qt program: join the document, give the host its client, set
        // the language, then the first full update.
        doc.AddView(&view);
        // With a null parent the host is a top-level window with the caption; in split mode it is
        // a child of the frame with an empty title.
        host = std::make_unique<platform::Win32EditorHost>(parent, bounds, title);
        host->SetClient(&view);
        view.SetEditInfo(&language);
        view.OnInitialUpdate();
        view.UpdateViews(kHintEverything, 0, -1);
    }
    // The host lets go of the view and the view leaves the document before either object is
    // destroyed.
    ~ViewWindow() {
        host->SetClient(nullptr);
        if (view.GetDoc() != nullptr) view.GetDoc()->RemoveView(&view);
    }
    ViewWindow(const ViewWindow&) = delete;
    ViewWindow& operator=(const ViewWindow&) = delete;
};

// The top-level window of --split: two host windows side by side, halves of its client area.
class SplitFrame {
public:
    explicit SplitFrame(const std::wstring& title) {
        // The window class is registered once per process; later frames reuse it, and a failed
        // registration leaves m_hwnd null.
        static const bool registered = [] {
            WNDCLASSEXW frameClass{};
            frameClass.cbSize = sizeof frameClass;
            frameClass.lpfnWndProc = &SplitFrame::Procedure;
            frameClass.hInstance = GetModuleHandleW(nullptr);
            frameClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
            frameClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
            frameClass.lpszClassName = L"PellicorViewSplitFrame";
            return RegisterClassExW(&frameClass) != 0;
        }();
        if (!registered) return;
        m_hwnd = CreateWindowExW(0, L"PellicorViewSplitFrame", title.c_str(),
                                 WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 100, 100, 1100, 650,
                                 nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        // The pointer is stored only after creation returns, so messages sent during creation see
        // null, which Procedure checks for.
        SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~SplitFrame() {
        if (IsWindow(m_hwnd)) {
            // The pointer is cleared first so messages sent while the window is destroyed do not
            // reach this object.
            SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, 0);
            DestroyWindow(m_hwnd);
        }
    }
    SplitFrame(const SplitFrame&) = delete;
    SplitFrame& operator=(const SplitFrame&) = delete;

    HWND Handle() const { return m_hwnd; }
    // The panes are laid out at once and again on every WM_SIZE.
    void SetPanes(HWND left, HWND right) {
        m_panes[0] = left;
        m_panes[1] = right;
        Layout();
    }

    // The halves of the client area, with a gap between them.
    platform::Rect Half(int index) const {
        RECT client{};
        GetClientRect(m_hwnd, &client);
        // A client width of 1084 gives middle 542: the left half spans 0 to 540 and the right 544
        // to 1084, leaving a 4-pixel gap.
        const int middle = client.right / 2;
        return index == 0 ? platform::Rect{0, 0, middle - 2, client.bottom}
                          : platform::Rect{middle + 2, 0, client.right, client.bottom};
    }

private:
    void Layout() const {
        for (int i = 0; i < 2; ++i) {
            // Panes are null until SetPanes, and WM_SIZE may come before that.
            if (m_panes[i] == nullptr) continue;
            const platform::Rect half = Half(i);
            MoveWindow(m_panes[i], half.left, half.top, half.Width(), half.Height(), TRUE);
        }
    }

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* frame = reinterpret_cast<SplitFrame*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        switch (message) {
            case WM_SIZE:
                if (frame != nullptr) frame->Layout();
                return 0;
            case WM_SYSCOLORCHANGE:  // only top-level windows hear of it
                if (frame != nullptr) {
                    // Each pane gets the message so both views can reload the system colours.
                    for (HWND pane : frame->m_panes) {
                        if (pane != nullptr) SendMessageW(pane, message, wParam, lParam);
                    }
                }
                return DefWindowProcW(hwnd, message, wParam, lParam);
            case WM_SETFOCUS:
                // Focus on the frame passes to the left pane so keys reach a view.
                if (frame != nullptr && frame->m_panes[0] != nullptr) SetFocus(frame->m_panes[0]);
                return 0;
            case WM_DESTROY:
                // Closing the frame ends the message loop in split mode; a single window does this
                // through its closed handler.
                PostQuitMessage(0);
                return 0;
            default:
                return DefWindowProcW(hwnd, message, wParam, lParam);
        }
    }

    HWND m_hwnd = nullptr;
    HWND m_panes[2] = {nullptr, nullptr};
};

// ---- Keys --------------------------------------------------------------------------------------

struct Key {
    UINT virtualKey;
    bool ctrl;
    bool shift;
    bool alt;
    // A key matches only when Ctrl, Shift and Alt are each exactly as listed.
    std::function<void(CKivCodeEditorView&)> command;
};

bool Down(int virtualKey) {
    // The high bit of GetKeyState tells whether the key was down when the message being handled
    // was generated.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

// The commands the component will later offer through its methods, on the view whose window
// has the focus: mirrors the Qt program's shortcuts.
std::vector<Key> CommandKeys(CPfxEditDoc& doc) {
    // Builds a command pasting with the given mode, so the four paste keys differ only in mode.
    auto paste = [](int mode) { return [mode](CKivCodeEditorView& v) { v.Paste(-1, -1, mode); }; };
    // Exact modifier matching keeps Ctrl+V, Ctrl+Shift+V and Ctrl+Alt+V apart; the commands
    // holding doc need it to outlive the list, which it does in wWinMain.
    return {
        {'Z', true, false, false, [](CKivCodeEditorView& v) { v.Undo(); }},
        {'Y', true, false, false, [](CKivCodeEditorView& v) { v.Redo(); }},
        {'S', true, false, false,
         [&doc](CKivCodeEditorView&) {
             // An untitled document has no path, so Ctrl+S does nothing for it.
             if (!doc.GetPathName().empty() && !doc.OnSaveDocument(doc.GetPathName())) {
                 PrintError(doc.LastError() + "\n");
             }
         }},
        {VK_F9, false, false, false,
         [&doc](CKivCodeEditorView& v) { v.SetWrapMode(doc.wrapMode == 0 ? 1 : 0, 0); }},
        {VK_F10, false, false, false,
         [&doc](CKivCodeEditorView& v) { v.SetShowRuler(doc.ShowRuler == 0); }},
        {'C', true, false, false, [](CKivCodeEditorView& v) { v.Copy(false); }},
        {'X', true, false, false, [](CKivCodeEditorView& v) { v.Cut(false); }},
        {'V', true, false, false, paste(0)},
        {VK_INSERT, false, true, false, paste(0)},
        {'V', true, true, false, paste(1)},  // as a block
        {'V', true, false, true, paste(2)},  // appended to the rows
        {'A', true, false, false, [](CKivCodeEditorView& v) { v.SelectRange(0, 0, -1, 0); }},
        {'P', true, false, false, [](CKivCodeEditorView& v) { v.PrintDocument(); }},
        {'P', true, true, false, [](CKivCodeEditorView& v) { v.StartPrintPreview(); }},
    };
}

// Returns the first view whose host has the focus, or null when the focus is elsewhere.
CKivCodeEditorView* FocusedView(const std::vector<ViewWindow*>& views) {
    for (ViewWindow* window : views) {
        if (window->host->HasFocus()) return &window->view;
    }
    return nullptr;
}

// Runs the command of a key pressed in one of the views; true when the key was one.
bool RunCommandKey(const MSG& message, const std::vector<Key>& keys,
                   const std::vector<ViewWindow*>& views) {
    // F10's release would open the (absent) menu: the key is the ruler's here.
    if (message.message == WM_SYSKEYUP && message.wParam == VK_F10) return true;
    // Alt combinations such as Ctrl+Alt+V and the F10 key arrive as system key-down messages, so
    // both kinds are checked.
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
    CKivCodeEditorView* view = FocusedView(views);
    // With no view focused the key is not handled here and goes on as usual.
    if (view == nullptr) return false;
    const bool ctrl = Down(VK_CONTROL);
    const bool shift = Down(VK_SHIFT);
    const bool alt = Down(VK_MENU);
    for (const Key& key : keys) {
        if (key.virtualKey == message.wParam && key.ctrl == ctrl && key.shift == shift &&
            key.alt == alt) {
            // Commands run outside any window procedure: a failure is reported here.
            try {
                key.command(*view);
            } catch (const std::exception& error) {
                PrintError(std::string("command failed: ") + error.what() + "\n");
            }
            // Returning true makes the loop skip TranslateMessage, so no character message types a
            // letter after Ctrl+V or similar.
            return true;
        }
    }
    // Other keys reach the view as ordinary input.
    return false;
}

// ---- Scripted runs -----------------------------------------------------------------------------

// A column selection from (line, column) to (line, column), zero-based bytes, for pictures.
void SelectColumns(CKivCodeEditorView& view, const std::vector<int>& corners) {
    CPfxEditDoc& doc = *view.GetDoc();
    // An empty document has no row to clamp to.
    if (doc.rowCount == 0) return;
    auto cornerAt = [&](int line, int column) {
        const int row = std::clamp(line, 0, doc.rowCount - 1);
        TextPos pos{std::min(column, doc.rows[row].rowLength), row};
        // Each corner becomes a point in the view: the x of that byte and the top of its row.
        return platform::Point{view.XOfPosition(pos), view.RowTop(row)};
    };
    const platform::Point a = cornerAt(corners[0], corners[1]);
    const platform::Point b = cornerAt(corners[2], corners[3]);
    view.ColumnSelect(platform::Rect{a.x, a.y, b.x, b.y});
}

// Kept in a global because a timer callback with no window receives only its id.
struct Script {
    Options options;
    CKivCodeEditorView* view = nullptr;
    HWND top = nullptr;
};
Script g_script;

void CALLBACK RunScript(HWND, UINT, UINT_PTR id, DWORD) {
    // Each timer is killed on its first call, so the script runs once.
    KillTimer(nullptr, id);
    const Options& options = g_script.options;
    CKivCodeEditorView& view = *g_script.view;
    if (options.clipboardScript == "copy-all") {
        // Selects the whole text the same way Ctrl+A does before copying.
        view.SelectRange(0, 0, -1, 0);
        Print(view.Copy(false) != 0 ? "copied\n" : "copy failed\n");
    } else if (options.clipboardScript == "paste-to") {
        // The document is written even when nothing was pasted, so the target then holds the
        // unchanged text.
        if (view.Paste(-1, -1, 0) == 0) PrintError("nothing pasted\n");
        if (!WriteFileBytes(options.pasteTarget, DocumentBytes(*view.GetDoc()))) {
            PrintError("cannot write " + options.pasteTarget + "\n");
        }
        // Only paste-to quits here; copy-all stays alive until the Quit timer or the window
        // closes.
        PostQuitMessage(0);
    }
}

void CALLBACK TakeScreenshot(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // Paints every window, both panes included, before the pixels are read.
    RedrawWindow(g_script.top, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    HideCaret(nullptr);  // pictures do not depend on the blink phase
    if (!SaveClientAreaBmp(g_script.top, g_script.options.screenshot)) {
        PrintError("cannot save " + g_script.options.screenshot + "\n");
    }
    // The program ends whether or not the picture was saved.
    PostQuitMessage(0);
}

void CALLBACK Quit(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    // Ends a copy-all run after its lifetime.
    PostQuitMessage(0);
}

}  // namespace

// Usage: pellicor-view [FILE] [--screenshot BMP [--screenshot-delay MS]]
//                      [--column-select LINE COLUMN LINE COLUMN] [--allow-lossy-save]
//                      [--split] [--copy-all | --paste-to FILE]
int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int showCommand) {
    // OLE must be ready before any window; it is undone at the end with OleUninitialize.
    if (FAILED(OleInitialize(nullptr))) return 1;  // the clipboard and drag-and-drop
    platform::LoadSystemColoursFromWin32();
    const Options options = ParseOptions();

    DeveloperDoc doc;
    doc.allowLossySave = options.allowLossySave;
    // With no file given nothing is opened and the document starts new.
    const bool opened = !options.filePath.empty() && doc.OnOpenDocument(options.filePath);
    std::wstring title = options.file.empty() ? L"untitled" : options.file;
    if (!options.file.empty() && !opened) {
        PrintError(doc.LastError() + "\n");
        title = L"untitled (could not open " + options.file + L")";
    }
    // A failed open leaves no path behind, so Ctrl+S never writes to a file that was not read.
    if (!opened) doc.OnNewDocument();
    title += L" - pellicor-view";

    EditInfo language;
    nasm::EditInfoLanguageRecord languageRecord(language);
    nasm::SetupNasmLanguage(languageRecord);

    // Declared before the windows, so it is destroyed after them.
    platform::Win32PrintService printing;  // installed while it lives: Ctrl+P, Ctrl+Shift+P

    std::unique_ptr<SplitFrame> frame;
    std::vector<std::unique_ptr<ViewWindow>> windows;
    if (options.split) {
        // The frame exists first so both hosts become its children, sized from its halves.
        frame = std::make_unique<SplitFrame>(title);
        windows.push_back(std::make_unique<ViewWindow>(doc, language, frame->Handle(),
                                                       frame->Half(0), std::wstring()));
        windows.push_back(std::make_unique<ViewWindow>(doc, language, frame->Handle(),
                                                       frame->Half(1), std::wstring()));
        frame->SetPanes(windows[0]->host->Handle(), windows[1]->host->Handle());
        // showCommand from wWinMain is applied to the frame only.
        ShowWindow(frame->Handle(), showCommand);
    } else {
        windows.push_back(std::make_unique<ViewWindow>(doc, language, nullptr,
                                                       platform::Rect{100, 100, 1000, 700}, title));
        // Closing the single window ends the message loop.
        windows.front()->host->SetClosedHandler([] { PostQuitMessage(0); });
    }
    // The window that screenshots capture: the frame in split mode, else the single host.
    const HWND top = frame ? frame->Handle() : windows.front()->host->Handle();
    CKivCodeEditorView& first = windows.front()->view;
    // Focusing the first view makes the keys and scripts start there.
    windows.front()->host->SetFocus();

    if (options.columnSelect.size() == 4) SelectColumns(first, options.columnSelect);
    // Set before any timer, so every callback finds the options, view and window.
    g_script = Script{options, &first, top};
    if (!options.clipboardScript.empty()) {
        // A copy-all run has two timers: the copy at 300 ms and the quit one minute later.
        SetTimer(nullptr, kScriptTimer, kStartDelayMs, &RunScript);
        if (options.clipboardScript == "copy-all") {
            SetTimer(nullptr, kQuitTimer, kCopyAllLifetimeMs, &Quit);
        }
    }
    if (!options.screenshot.empty()) {
        // A delay of 0 is allowed; the picture is then taken on the first timer pass.
        SetTimer(nullptr, kQuitTimer, static_cast<UINT>(options.screenshotDelayMs),
                 &TakeScreenshot);
    }

    std::vector<ViewWindow*> views;
    for (auto& window : windows) views.push_back(window.get());
    const std::vector<Key> keys = CommandKeys(doc);
    MSG message;
    // GetMessageW gives 0 on WM_QUIT and -1 on error, and both end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        if (RunCommandKey(message, keys, views)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    // Views detach from the document and their hosts close while the frame still exists; the frame
    // goes next, and the document last when wWinMain returns.
    windows.clear();
    frame.reset();
    OleUninitialize();
    // The exit code is the value passed to PostQuitMessage, 0 in every call here.
    return static_cast<int>(message.wParam);
}
