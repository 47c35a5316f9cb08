// A ready editor for tests: a document, one view on a headless window, keys and input methods.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_window.h"

class HeadlessEditor {
public:
    // A new empty document with one view, created, initially updated and sized to the client
    // area, with the fixed-metric headless font measured and the focus given to the view.
    static std::unique_ptr<HeadlessEditor> Create(int clientWidth, int clientHeight);
    // The same with a view of a derived class (for example the host-embedded view).
    static std::unique_ptr<HeadlessEditor> CreateWithView(std::unique_ptr<CPfxEditView> view,
                                                          int clientWidth, int clientHeight);
    ~HeadlessEditor();
    HeadlessEditor(const HeadlessEditor&) = delete;
    HeadlessEditor& operator=(const HeadlessEditor&) = delete;

    CPfxEditDoc& Doc() { return *m_doc; }
    CPfxEditView& View() { return *m_view; }
    platform::HeadlessWindow& Window() { return *m_window; }

    // Replaces the text (ANSI bytes, any line breaks), as loading does, and lays the view out.
    void SetText(const std::string& bytes);

    // Keys as the window system delivers them: the key-down with the modifier states, and
    // typed bytes one OnChar at a time.
    void PressKey(int virtualKey, bool shift = false, bool ctrl = false);
    void TypeChar(unsigned char byte);
    void TypeBytes(const std::string& bytes);
    // An input method's result string, in code-page bytes.
    void CommitIme(const std::string& bytes);

    // Notices the document reported, as (code, value), oldest first.
    const std::vector<std::pair<int, int>>& Notices() const;
    // Events raised towards the host, oldest first; a handler result for CharsTyped can be set.
    const std::vector<EditorEvent>& Events() const;
    void SetCharsTypedResult(bool hasResult, int result);
    void ClearRecords();

    // ---- Clipboard, mouse and drag-and-drop (headless_editor_input.cpp) ----
    // The clipboard's transfer text (code-page bytes, no terminator); empty when it holds none.
    std::string ClipboardText();
    // Replaces the clipboard's content as another program would (the column mark is gone).
    void SetClipboardText(const std::string& bytes);
    platform::HeadlessClipboard& Clipboard() { return *m_clipboard; }
    // Mouse messages in client coordinates, delivered to the handlers the Qt host calls. The
    // key states are held while the message is handled.
    void LeftDown(int x, int y, bool shift = false, bool ctrl = false, bool alt = false);
    void MouseMove(int x, int y);
    // The pointer leaves the window.
    void MouseLeave();
    void LeftUp(int x, int y);
    // Only the double-click message; send LeftDown/LeftUp around it as the system does.
    void DoubleClick(int x, int y);
    void RightDown(int x, int y);
    void RightUp(int x, int y);
    // Another window takes the mouse while this one holds the capture (the button stays down
    // as far as this window knows; its release goes elsewhere).
    void LoseMouseCapture();
    // How the next drag that a LeftDown inside the selection starts ends. SameView: dropped at
    // client point x, y of the view that started it; OtherProgram: another program takes the
    // text (copy with ctrl, move without); Cancel: no drop. An unscripted drag is cancelled.
    enum class DragEnd { SameView, OtherProgram, Cancel };
    void ScriptNextDrag(DragEnd end, int x, int y, bool ctrl);
    // A second view of the document on its own headless window (without the focus).
    CPfxEditView& AddSecondView(int clientWidth, int clientHeight);
    CPfxEditView& SecondView() { return *m_secondView; }
    platform::HeadlessWindow& SecondWindow() { return *m_secondWindow; }
    // The next drag ends with a drop at client point x, y of the second view.
    void ScriptNextDragToSecondView(int x, int y, bool ctrl);
    // The next drag ends with a drop at client point x, y of the first view.
    void ScriptNextDragToFirstView(int x, int y, bool ctrl);
    // The text another program received from the last drag that ended there.
    const std::string& TextDroppedOnOtherProgram() const { return m_otherProgramText; }
    // Another program drags text over the view and drops it at client x, y (copy with ctrl);
    // returns whether the view took it.
    bool DropFromOtherProgram(int x, int y, const std::string& bytes, bool ctrl);

private:
    class Recorder;
    HeadlessEditor();
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<CPfxEditDoc> m_doc;
    std::unique_ptr<CPfxEditView> m_view;
    std::unique_ptr<platform::HeadlessWindow> m_window;

    struct DragScript {
        DragEnd end = DragEnd::Cancel;
        CPfxEditView* target = nullptr;  // null: the view that started the drag
        int x = 0;
        int y = 0;
        bool ctrl = false;
    };
    void WireInput(CPfxEditView& view, platform::HeadlessWindow& window);
    platform::DropEffect RunScriptedDrag(CPfxEditView& source,
                                         const platform::DragRenderer& render);
    platform::DropEffect DropOnView(CPfxEditView& target, const platform::DropData& data, int x,
                                    int y, bool ctrl);
    std::unique_ptr<platform::HeadlessClipboard> m_clipboard;
    std::unique_ptr<CPfxEditView> m_secondView;
    std::unique_ptr<platform::HeadlessWindow> m_secondWindow;
    std::optional<DragScript> m_dragScript;
    std::string m_otherProgramText;
    bool m_leftButtonDown = false;
};
