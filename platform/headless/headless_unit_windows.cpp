// HeadlessUnitWindows: frames and view windows in memory, and a fixed list of font families.
#include "platform/headless/headless_unit_windows.h"

#include <cstring>

namespace platform {

namespace {
// HasFontFamily matches these names by exact, case-sensitive comparison.
constexpr const char* kInstalledFamilies[] = {"Monospace", "Headless Mono", "Headless Sans"};
}  // namespace

HeadlessUnitWindows::HeadlessUnitWindows() = default;
HeadlessUnitWindows::~HeadlessUnitWindows() = default;

FrameHandle HeadlessUnitWindows::CreateFrameWindow(CFrameWnd* frame, NativeParent, const Rect& rect,
                                                   unsigned) {
    auto record = std::make_unique<Frame>();
    record->owner = frame;
    record->rect = rect;
    // The handle is the record's own address, which stays unique while the frame lives; m_frames
    // owns the record under that key.
    FrameHandle handle = record.get();
    m_frames.emplace(handle, std::move(record));
    return handle;
}

WindowServices* HeadlessUnitWindows::CreateViewWindow(FrameHandle handle, CWnd* client) {
    auto it = m_frames.find(handle);
    // An unknown frame handle gives null, and the client is left untouched.
    if (it == m_frames.end()) return nullptr;
    Frame& frame = *it->second;
    const int width = frame.rect.Width();
    const int height = frame.rect.Height();
    // The view window takes the full size of the frame's rect.
    auto window = std::make_unique<HeadlessWindow>(width, height);
    window->SetClipboard(&m_clipboard);
    // The callback holds the raw client pointer.
    window->SetCaptureChangedCallback([client] { client->OnCaptureChanged(); });
    client->AttachWindow(window.get());
    // When OnCreate refuses, the client is detached and the window is destroyed on return, so the
    // frame records no view.
    if (client->OnCreate() == -1) {
        client->AttachWindow(nullptr);
        return nullptr;
    }
    // The view learns its initial size only after creation succeeds.
    client->OnSize(0, width, height);
    HeadlessWindow* result = window.get();
    frame.views.emplace_back(client, std::move(window));
    return result;
}

void HeadlessUnitWindows::ShowFrameWindow(FrameHandle handle, bool visible) {
    auto it = m_frames.find(handle);
    if (it != m_frames.end()) it->second->visible = visible;
}

void HeadlessUnitWindows::DestroyFrameWindow(FrameHandle handle, bool) {
    auto it = m_frames.find(handle);
    if (it == m_frames.end()) return;
    // The alreadyGone flag is ignored. Each view gets OnDestroy and is detached before erasing the
    // frame destroys its windows.
    for (auto& [client, window] : it->second->views) {
        client->OnDestroy();
        client->AttachWindow(nullptr);
    }
    m_frames.erase(it);
}

bool HeadlessUnitWindows::HasFontFamily(const std::string& faceName) const {
    for (const char* family : kInstalledFamilies) {
        if (faceName == family) return true;
    }
    return false;
}

LogFont HeadlessUnitWindows::DefaultGuiFont() const {
    return SystemFontDescription();
}

HeadlessWindow* HeadlessUnitWindows::ViewWindow(FrameHandle handle) const {
    auto it = m_frames.find(handle);
    if (it == m_frames.end() || it->second->views.empty()) return nullptr;
    // This is the first view created for the frame.
    return it->second->views.front().second.get();
}

bool HeadlessUnitWindows::IsVisible(FrameHandle handle) const {
    auto it = m_frames.find(handle);
    // Unknown frames report hidden, and new frames start hidden until ShowFrameWindow is called.
    return it != m_frames.end() && it->second->visible;
}

}  // namespace platform
