// Win32UnitWindows: frames as child windows that keep their views filling them.
#include "platform/win32/win32_unit_windows.h"

#include <string>

#include "platform/code_page.h"
#include "platform/frame_wnd.h"
#include "platform/win32/gdi_font.h"
#include "platform/win32/win32_editor_host.h"

namespace platform {
namespace {

constexpr wchar_t kFrameClass[] = L"PellicorUnitFrame";
constexpr wchar_t kFrameOwnerProperty[] = L"PellicorUnitWindows";

void RegisterFrameClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), kFrameClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = kFrameClass;
    RegisterClassExW(&windowClass);
}

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

}  // namespace

Win32UnitWindows::Win32UnitWindows() {
    RegisterFrameClass(&FrameProc);
}

Win32UnitWindows::~Win32UnitWindows() {
    // Windows still open belong to units the host never destroyed: forget them quietly.
    for (auto& [hwnd, frame] : m_frames) RemovePropW(hwnd, kFrameOwnerProperty);
}

LRESULT CALLBACK Win32UnitWindows::FrameProc(HWND hwnd, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
    auto* self = static_cast<Win32UnitWindows*>(GetPropW(hwnd, kFrameOwnerProperty));
    if (self != nullptr) {
        if (message == WM_SIZE) {
            self->LayOutViews(hwnd);
            return 0;
        }
        if (message == WM_DESTROY) {
            self->FrameDestroyed(hwnd);
            return 0;
        }
        // The views paint themselves; a frame with none shows the window colour.
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

// The parent went (or someone destroyed the frame directly): the unit goes with it.
void Win32UnitWindows::FrameDestroyed(HWND hwnd) {
    RemovePropW(hwnd, kFrameOwnerProperty);
    const auto found = m_frames.find(hwnd);
    if (found == m_frames.end()) return;
    CFrameWnd* owner = found->second.owner;
    found->second.owner = nullptr;
    if (owner != nullptr) owner->OnNativeWindowGone();  // calls DestroyFrameWindow(.., true)
    m_frames.erase(hwnd);
}

// Views share the frame side by side in equal parts (one view fills it).
void Win32UnitWindows::LayOutViews(HWND hwnd) {
    const auto found = m_frames.find(hwnd);
    if (found == m_frames.end() || found->second.views.empty()) return;
    RECT client{};
    GetClientRect(hwnd, &client);
    const int count = static_cast<int>(found->second.views.size());
    const int width = client.right / count;
    for (int index = 0; index < count; ++index) {
        const int left = index * width;
        const int right = index + 1 == count ? client.right : left + width;
        MoveWindow(found->second.views[index]->Handle(), left, 0, right - left, client.bottom,
                   TRUE);
    }
}

FrameHandle Win32UnitWindows::CreateFrameWindow(CFrameWnd* frame, NativeParent parent,
                                                const Rect& rect, unsigned) {
    const HWND parentWindow = static_cast<HWND>(parent);
    const DWORD style =
        WS_CLIPCHILDREN | (parentWindow != nullptr ? WS_CHILD : WS_OVERLAPPEDWINDOW);
    const HWND hwnd =
        CreateWindowExW(0, kFrameClass, L"", style, rect.left, rect.top, rect.Width(),
                        rect.Height(), parentWindow, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (hwnd == nullptr) return nullptr;
    m_frames[hwnd].owner = frame;
    SetPropW(hwnd, kFrameOwnerProperty, this);
    return hwnd;
}

WindowServices* Win32UnitWindows::CreateViewWindow(FrameHandle handle, CWnd* client) {
    const HWND hwnd = Window(handle);
    const auto found = m_frames.find(hwnd);
    if (found == m_frames.end()) return nullptr;
    RECT area{};
    GetClientRect(hwnd, &area);
    auto host = std::make_unique<Win32EditorHost>(hwnd, Rect{0, 0, area.right, area.bottom});
    // The host sends OnCreate and the first OnSize; the editor's views never refuse their
    // creation once they have a document, which the frame gave them before.
    host->SetClient(client);
    Win32EditorHost* result = host.get();
    found->second.views.push_back(std::move(host));
    LayOutViews(hwnd);
    return result;
}

void Win32UnitWindows::ShowFrameWindow(FrameHandle handle, bool visible) {
    ShowWindow(Window(handle), visible ? SW_SHOWNA : SW_HIDE);
}

void Win32UnitWindows::DestroyFrameWindow(FrameHandle handle, bool alreadyGone) {
    const HWND hwnd = Window(handle);
    const auto found = m_frames.find(hwnd);
    if (found == m_frames.end()) return;
    found->second.owner = nullptr;
    std::vector<std::unique_ptr<Win32EditorHost>> views = std::move(found->second.views);
    for (auto& view : views) view->SetClient(nullptr);
    views.clear();  // destroys the view windows
    if (!alreadyGone) {
        RemovePropW(hwnd, kFrameOwnerProperty);
        m_frames.erase(found);
        DestroyWindow(hwnd);
    }
}

std::vector<Win32EditorHost*> Win32UnitWindows::ViewHosts(FrameHandle handle) const {
    std::vector<Win32EditorHost*> hosts;
    const auto found = m_frames.find(Window(handle));
    if (found == m_frames.end()) return hosts;
    for (const auto& view : found->second.views) hosts.push_back(view.get());
    return hosts;
}

bool Win32UnitWindows::HasFontFamily(const std::string& faceName) const {
    return IsFontFamilyInstalled(Wide(AnsiCodePage().ToUtf16(faceName)));
}

LogFont Win32UnitWindows::DefaultGuiFont() const {
    return FixedPitchCjkFont();
}

// In the order a Chinese Windows has them, then the faces a Linux machine running Wine has.
LogFont FixedPitchCjkFont() {
    static const wchar_t* const kFaces[] = {
        L"新宋体",          L"宋体", L"NSimSun", L"SimSun", L"WenQuanYi Micro Hei Mono",
        L"DejaVu Sans Mono"};
    LogFont font;
    font.lfHeight = -12;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    for (const wchar_t* face : kFaces) {
        if (!IsFontFamilyInstalled(face)) continue;
        const std::wstring wide(face);
        const std::string bytes =
            AnsiCodePage().FromUtf16(std::u16string(wide.begin(), wide.end()));
        if (bytes.empty() || bytes.size() >= sizeof font.lfFaceName) continue;
        bytes.copy(font.lfFaceName, bytes.size());
        return font;
    }
    return SystemFontDescription();
}

}  // namespace platform
