// HeadlessEditor: the clipboard, mouse messages and scripted drag loops of the test editor.
#include "platform/headless/headless_editor.h"
#include "platform/keys.h"

namespace {
constexpr int kHitClient = 1;  // the hit code a window system sends for the client area
}

void HeadlessEditor::WireInput(CPfxEditView& view, platform::HeadlessWindow& window) {
    // One clipboard is created on the first wiring and shared by the first and second windows.
    if (!m_clipboard) m_clipboard = std::make_unique<platform::HeadlessClipboard>();
    window.SetClipboard(m_clipboard.get());
    // The callbacks hold the view by reference. The editor owns both the view and the window, so
    // the view outlives the window's use of them.
    window.SetCaptureChangedCallback([&view] { view.OnCaptureChanged(); });
    // Every drag started from this window runs the scripted loop, with this view as the source.
    window.SetDragHandler([this, &view](const platform::DragRenderer& render) {
        return RunScriptedDrag(view, render);
    });
}

std::string HeadlessEditor::ClipboardText() {
    // The result is empty both when the clipboard holds no text and when its text is empty.
    return m_clipboard->HasText() ? m_clipboard->Bytes() : std::string();
}

void HeadlessEditor::SetClipboardText(const std::string& bytes) {
    m_clipboard->SetTextAsOtherProgram(bytes);
}

// ---- Mouse ---------------------------------------------------------------------------------

void HeadlessEditor::LeftDown(int x, int y, bool shift, bool ctrl, bool alt) {
    // The key states, including Alt through VK_MENU, are held only for this message. Alt has no
    // MK_ flag, so the handler sees it only through the key state.
    m_window->SetKeyDown(platform::VK_SHIFT, shift);
    m_window->SetKeyDown(platform::VK_CONTROL, ctrl);
    m_window->SetKeyDown(platform::VK_MENU, alt);
    unsigned flags = platform::MK_LBUTTON;
    if (shift) flags |= platform::MK_SHIFT;
    if (ctrl) flags |= platform::MK_CONTROL;
    // The button is remembered as held, so later MouseMove calls report MK_LBUTTON until LeftUp,
    // LoseMouseCapture or a drag release.
    m_leftButtonDown = true;
    // The cursor message is sent before the button message only while the window has no capture.
    if (!m_window->HasCapture()) m_view->OnSetCursor(kHitClient);
    m_view->OnLButtonDown(flags, platform::Point{x, y});
    m_window->SetKeyDown(platform::VK_SHIFT, false);
    m_window->SetKeyDown(platform::VK_CONTROL, false);
    m_window->SetKeyDown(platform::VK_MENU, false);
}

void HeadlessEditor::MouseMove(int x, int y) {
    if (!m_window->HasCapture()) m_view->OnSetCursor(kHitClient);
    m_view->OnMouseMove(m_leftButtonDown ? platform::MK_LBUTTON : 0u, platform::Point{x, y});
}

void HeadlessEditor::MouseLeave() {
    m_view->OnMouseLeave();
}

void HeadlessEditor::LeftUp(int x, int y) {
    // The button is marked released before the handler runs, so a move sent from inside it reports
    // no button.
    m_leftButtonDown = false;
    m_view->OnLButtonUp(0, platform::Point{x, y});
}

void HeadlessEditor::DoubleClick(int x, int y) {
    // The button is marked held; the LeftUp a test sends after it clears it again.
    m_leftButtonDown = true;
    m_view->OnLButtonDblClk(platform::MK_LBUTTON, platform::Point{x, y});
}

void HeadlessEditor::RightDown(int x, int y) {
    // The right button does not change m_leftButtonDown and sends no cursor message.
    m_view->OnRButtonDown(platform::MK_RBUTTON, platform::Point{x, y});
}

void HeadlessEditor::RightUp(int x, int y) {
    m_view->OnRButtonUp(0, platform::Point{x, y});
}

void HeadlessEditor::LoseMouseCapture() {
    m_window->ReleaseCapture();  // reports the change as the system does
    // The next MouseMove reports no button, as if its release had gone to another window.
    m_leftButtonDown = false;
}

// ---- Second view and drags -----------------------------------------------------------------

CPfxEditView& HeadlessEditor::AddSecondView(int clientWidth, int clientHeight) {
    // A second call returns the existing view and ignores the new size.
    if (m_secondView) return *m_secondView;
    m_secondView = std::make_unique<CPfxEditView>();
    m_secondWindow = std::make_unique<platform::HeadlessWindow>();
    m_secondWindow->SetClientSize(clientWidth, clientHeight);
    m_doc->AddView(m_secondView.get());
    m_secondView->AttachWindow(m_secondWindow.get());
    m_secondView->OnCreate();
    m_secondView->OnInitialUpdate();
    m_secondView->OnSize(0, clientWidth, clientHeight);
    // The second window does not take the focus, so the first view keeps it.
    WireInput(*m_secondView, *m_secondWindow);
    return *m_secondView;
}

void HeadlessEditor::ScriptNextDrag(DragEnd end, int x, int y, bool ctrl) {
    // A null target means the drop lands on whichever view started the drag.
    m_dragScript = DragScript{end, nullptr, x, y, ctrl};
}

void HeadlessEditor::ScriptNextDragToSecondView(int x, int y, bool ctrl) {
    // When no second view exists yet, the target is null and the drop falls back to the source
    // view.
    m_dragScript = DragScript{DragEnd::SameView, m_secondView.get(), x, y, ctrl};
}

void HeadlessEditor::ScriptNextDragToFirstView(int x, int y, bool ctrl) {
    m_dragScript = DragScript{DragEnd::SameView, m_view.get(), x, y, ctrl};
}

// Stands in for the drag loop: the drop target sees enter, one hover and the drop, as when
// the mouse goes straight to the drop point.
platform::DropEffect HeadlessEditor::RunScriptedDrag(CPfxEditView& source,
                                                     const platform::DragRenderer& render) {
    // A script is used by one drag only. Without one, the default DragScript ends the drag as
    // Cancel.
    const DragScript script = m_dragScript.value_or(DragScript{});
    m_dragScript.reset();
    switch (script.end) {
        case DragEnd::Cancel:
            // A cancelled drag never calls render, so no transfer text is produced.
            return platform::kDropNone;
        case DragEnd::OtherProgram:
            // The other program gets the rendered bytes; ctrl makes a copy, otherwise a move.
            m_otherProgramText = render().bytes;
            return script.ctrl ? platform::kDropCopy : platform::kDropMove;
        case DragEnd::SameView:
            break;
    }
    const platform::TransferText text = render();
    // The data is what this process's latest drag rendered, so its column mark is ours.
    const platform::HeadlessDropData data(text.bytes, text.columnBlock);
    // A script with a null target drops the text back on the view that started the drag.
    CPfxEditView& target = script.target != nullptr ? *script.target : source;
    return DropOnView(target, data, script.x, script.y, script.ctrl);
}

platform::DropEffect HeadlessEditor::DropOnView(CPfxEditView& target,
                                                const platform::DropData& data, int x, int y,
                                                bool ctrl) {
    // The left button is always reported as held during the drop, with MK_CONTROL added when ctrl
    // is set.
    const unsigned flags = platform::MK_LBUTTON | (ctrl ? platform::MK_CONTROL : 0u);
    const platform::Point point{x, y};
    target.OnDragEnter(data, flags, point);
    const platform::DropEffect effect = target.OnDragOver(data, flags, point);
    // When the hover refuses the data, the target gets OnDragLeave instead of a drop, as a real
    // loop would send.
    if (effect == platform::kDropNone) {
        target.OnDragLeave();
        return platform::kDropNone;
    }
    // The effect chosen by OnDragOver is passed to OnDrop. A failed drop reports kDropNone.
    return target.OnDrop(data, effect, point) ? effect : platform::kDropNone;
}

bool HeadlessEditor::DropFromOtherProgram(int x, int y, const std::string& bytes, bool ctrl) {
    // ownColumnDrag is false, so the view treats the text as foreign and without a column mark.
    const platform::HeadlessDropData data(bytes, false);
    // Text from another program always lands on the first view.
    return DropOnView(*m_view, data, x, y, ctrl) != platform::kDropNone;
}
