// Output window: the read-only box is subclassed so mouse moves show a hand over lines with a
// target and a plain click (no selection made) moves the editor's caret there.
#include "app/win32/build_output_window.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

#include "platform/win32/ui_font.h"

namespace app {
namespace {

// Layout values pass through Scaled before use; the client area comes to 9+426+9 = 444 by
// 9+176+6+24+9 = 224.
constexpr int kTextId = 100;
constexpr int kMargin = 9;
constexpr int kTextWidth = 426;
constexpr int kTextHeight = 176;
constexpr int kButtonWidth = 80;
constexpr int kButtonHeight = 24;
constexpr int kGap = 6;
constexpr UINT_PTR kSubclassId = 1;
// The message font's pixel height before scaling.
constexpr int kMessagesPixels = 14;

// Whether the face draws every character of `text` with a glyph of its own.
bool HasGlyphs(const LOGFONTW& font, const std::wstring& text) {
    // The font is selected into the screen's device context and a glyph index is fetched for each
    // character; GGI_MARK_NONEXISTING_GLYPHS marks a missing glyph as 0xFFFF. Empty text passes,
    // because zero indices are reported for zero characters.
    HFONT handle = CreateFontIndirectW(&font);
    if (handle == nullptr) return false;
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    std::vector<WORD> glyphs(text.size());
    const DWORD done = GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()),
                                        glyphs.data(), GGI_MARK_NONEXISTING_GLYPHS);
    // The old object is put back before the font is deleted, since GDI will not delete a font that
    // is still selected.
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(handle);
    return done == text.size() &&
           std::find(glyphs.begin(), glyphs.end(), WORD{0xFFFF}) == glyphs.end();
}

// Bold at `pixelHeight`: the first of the usual faces that draws the messages (file names and
// the heading are Chinese), else the face the window's captions found, made bold.
HFONT MakeMessagesFont(int pixelHeight, const std::wstring& text) {
    // A negative lfHeight asks GDI for that character height rather than cell height.
    LOGFONTW font{};
    font.lfHeight = -pixelHeight;
    font.lfWeight = FW_BOLD;
    font.lfCharSet = DEFAULT_CHARSET;
    std::wstring wideCharacters;
    // Only characters above 0x7F are tested, so ASCII never rules a face out; text without such
    // characters lets the first face pass.
    for (wchar_t c : text) {
        if (c > 0x7F) wideCharacters += c;
    }
    for (const wchar_t* face : {L"MS PGothic", L"WenQuanYi Micro Hei", L"Noto Sans CJK SC"}) {
        wcscpy_s(font.lfFaceName, face);
        if (HasGlyphs(font, wideCharacters)) return CreateFontIndirectW(&font);
    }
    // The face CreateUiFontFor picks for the same characters is read back with GetObjectW and
    // rebuilt at this height. lfWidth 0 lets the width follow the height, and the weight is set to
    // bold.
    HFONT fallback = platform::CreateUiFontFor(wideCharacters);
    if (fallback == nullptr) return nullptr;
    LOGFONTW found{};
    GetObjectW(fallback, sizeof found, &found);
    DeleteObject(fallback);
    found.lfHeight = -pixelHeight;
    found.lfWidth = 0;
    found.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&found);
}

}  // namespace

// When CreateTopLevel fails, the constructor returns with m_text null, and the destructor then
// skips removing the subclass.
BuildOutputWindow::BuildOutputWindow(HWND owner, const nasm::BuildOutput& output,
                                     std::function<void(int line)> goToLine)
    : m_targets(output.lineTargets), m_goToLine(std::move(goToLine)) {
    const int clientWidth = kMargin + kTextWidth + kMargin;
    const int clientHeight = kMargin + kTextHeight + kGap + kButtonHeight + kMargin;
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;
    if (!CreateTopLevel(owner, L"输出窗口", style, clientWidth, clientHeight, L"确定(&O)")) return;
    m_text = AddControl(L"EDIT", WideFromUtf8Text(output.text),
                        WS_BORDER | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP | ES_MULTILINE |
                            ES_READONLY | ES_AUTOHSCROLL | ES_AUTOVSCROLL,
                        kTextId);
    // The font is chosen from the whole output text, so the glyph test covers every non-ASCII
    // character the box shows.
    m_textFont = MakeMessagesFont(Scaled(kMessagesPixels), WideFromUtf8Text(output.text));
    SendMessageW(m_text, WM_SETFONT, reinterpret_cast<WPARAM>(m_textFont), FALSE);
    // The object's address is the subclass data, so TextProcedure reaches its members; the
    // subclass must be removed before the object is gone.
    SetWindowSubclass(m_text, &BuildOutputWindow::TextProcedure, kSubclassId,
                      reinterpret_cast<DWORD_PTR>(this));
    m_ok = AddControl(L"BUTTON", L"确定(&O)", WS_TABSTOP | BS_DEFPUSHBUTTON, IDOK);
    Layout();
    ShowWindow(Handle(), SW_SHOWNORMAL);
}

// The subclass is removed first, so TextProcedure cannot run on an object being destroyed. The
// font is deleted only after the window is destroyed, because the box uses it until then.
BuildOutputWindow::~BuildOutputWindow() {
    if (m_text != nullptr) {
        RemoveWindowSubclass(m_text, &BuildOutputWindow::TextProcedure, kSubclassId);
    }
    DestroyNow();
    if (m_textFont != nullptr) DeleteObject(m_textFont);
}

// The new font is built from the text currently in the box. If building fails, the old font stays;
// otherwise the old one is deleted only after the box has switched, and TRUE redraws it.
void BuildOutputWindow::OnDpiChanged() {
    HFONT scaled =
        MakeMessagesFont(Scaled(kMessagesPixels), WideFromUtf8Text(WindowTextUtf8(m_text)));
    if (scaled == nullptr) return;
    SendMessageW(m_text, WM_SETFONT, reinterpret_cast<WPARAM>(scaled), TRUE);
    if (m_textFont != nullptr) DeleteObject(m_textFont);
    m_textFont = scaled;
}

// An index outside the targets gives 0: with three targets, index 3 or -1 has none.
int BuildOutputWindow::TargetOfLine(int index) const {
    if (index < 0 || index >= static_cast<int>(m_targets.size())) return 0;
    return m_targets[static_cast<size_t>(index)];
}

// EM_CHARFROMPOS puts the line index in the high word of its result. The point's y, read as a
// signed short, must fall within one font height below the top of that line's first character.
// With top 40 and tmHeight 18, y 57 hits and y 58 does not. When EM_POSFROMCHAR gives -1, the
// check is skipped and the line's target counts.
int BuildOutputWindow::TargetAt(LPARAM point) const {
    const LRESULT hit = SendMessageW(m_text, EM_CHARFROMPOS, 0, point);
    const int line = static_cast<int>(HIWORD(hit));
    // A point below the last line reports that line; only a point on a line counts.
    const LRESULT lineStart = SendMessageW(m_text, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    const LRESULT corner = SendMessageW(m_text, EM_POSFROMCHAR, static_cast<WPARAM>(lineStart), 0);
    const int y = static_cast<short>(HIWORD(point));
    TEXTMETRICW metrics{};
    HDC dc = GetDC(m_text);
    // The metrics are measured with the box's own font, so the line height matches what is drawn.
    HGDIOBJ old = SelectObject(dc, m_textFont);
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(m_text, dc);
    const int top = static_cast<short>(HIWORD(corner));
    if (corner != -1 && (y < top || y >= top + metrics.tmHeight)) return 0;
    return TargetOfLine(line);
}

// The button sits at the bottom right and the box fills the rest. With a 444×224 client and Scaled
// returning its argument, buttonTop = 224-9-24 = 191, and the box is 426 wide and 191-6-9 = 176
// high, matching the constants.
void BuildOutputWindow::Layout() {
    RECT client{};
    GetClientRect(Handle(), &client);
    const int margin = Scaled(kMargin);
    const int buttonWidth = Scaled(kButtonWidth);
    const int buttonHeight = Scaled(kButtonHeight);
    const int buttonTop = client.bottom - margin - buttonHeight;
    MoveWindow(m_text, margin, margin, client.right - 2 * margin, buttonTop - Scaled(kGap) - margin,
               TRUE);
    MoveWindow(m_ok, client.right - margin - buttonWidth, buttonTop, buttonWidth, buttonHeight,
               TRUE);
}

LRESULT BuildOutputWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_SIZE:
            // WM_SIZE can arrive during creation, before the box exists; the null check skips
            // layout until then.
            if (m_text != nullptr) Layout();
            return 0;
        case WM_GETMINMAXINFO: {
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            // The smallest client area is 138 by 102 before scaling; AdjustWindowRectEx turns it
            // into a window size for this window's styles.
            RECT frame{0, 0, Scaled(2 * kMargin + 120), Scaled(2 * kMargin + 60 + kButtonHeight)};
            AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_STYLE)),
                               FALSE, static_cast<DWORD>(GetWindowLongW(Handle(), GWL_EXSTYLE)));
            limits->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
            return 0;
        }
        case WM_CTLCOLORSTATIC:
            // A read-only edit box asks as a static control: red messages on the box's colour.
            if (reinterpret_cast<HWND>(lParam) == m_text) {
                HDC dc = reinterpret_cast<HDC>(wParam);
                SetTextColor(dc, RGB(255, 0, 0));
                SetBkColor(dc, GetSysColor(COLOR_WINDOW));
                // The brush from GetSysColorBrush belongs to the system and is never deleted here.
                return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
            }
            break;
        case WM_COMMAND:
            // OK, Esc and the close box all destroy the window; the object stays until its owner
            // deletes it, and DestroyNow runs then.
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
                DestroyWindow(Handle());
                return 0;
            }
            break;
        case WM_CLOSE:
            DestroyWindow(Handle());
            return 0;
        default:
            break;
    }
    return BuildWindowBase::HandleMessage(message, wParam, lParam);
}

LRESULT CALLBACK BuildOutputWindow::TextProcedure(HWND hwnd, UINT message, WPARAM wParam,
                                                  LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* self = reinterpret_cast<BuildOutputWindow*>(data);
    switch (message) {
        // Only over the client area does a line with a target get the hand; everywhere else
        // default processing keeps the box's own cursor.
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT) {
                POINT point{};
                GetCursorPos(&point);
                ScreenToClient(hwnd, &point);
                if (self->TargetAt(MAKELPARAM(point.x, point.y)) > 0) {
                    SetCursor(LoadCursorW(nullptr, IDC_HAND));
                    return TRUE;
                }
            }
            break;
        case WM_LBUTTONUP: {
            // Default processing runs first, so the selection already reflects the click. A drag
            // leaves start != end and does not navigate; only an empty selection over a line with
            // a target does.
            const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
            DWORD start = 0;
            DWORD end = 0;
            SendMessageW(hwnd, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            const int target = self->TargetAt(lParam);
            if (start == end && target > 0 && self->m_goToLine) self->m_goToLine(target);
            return result;
        }
        // When the box itself is destroyed, its subclass is removed and m_text is cleared, so the
        // destructor and layout skip it afterwards.
        case WM_NCDESTROY:
            RemoveWindowSubclass(hwnd, &BuildOutputWindow::TextProcedure, kSubclassId);
            self->m_text = nullptr;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

}  // namespace app
