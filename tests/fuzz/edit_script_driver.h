// What an edit script drives: an editor reached either as the headless test editor or as a
// component unit through the test host. Both give the same document, view and window; only
// the component answers host method calls.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/headless/headless_clipboard.h"
#include "platform/headless/headless_window.h"

class HostValue;

namespace fuzz {

class EditorDriver {
public:
    virtual ~EditorDriver() = default;
    virtual CPfxEditDoc& Doc() = 0;
    virtual CPfxEditView& View() = 0;
    virtual platform::HeadlessWindow& Window() = 0;
    virtual platform::HeadlessClipboard& Clipboard() = 0;

    // The starting text, as a loaded file: unmodified and without history.
    virtual void SetText(const std::string& bytes) = 0;
    virtual void PressKey(int virtualKey, bool shift, bool ctrl) = 0;
    virtual void TypeChar(unsigned char byte) = 0;
    virtual void TypeBytes(const std::string& bytes) = 0;
    virtual void CommitIme(const std::string& bytes) = 0;

    virtual void LeftDown(int x, int y, bool shift, bool ctrl, bool alt) = 0;
    virtual void MouseMove(int x, int y) = 0;
    virtual void LeftUp(int x, int y) = 0;
    virtual void DoubleClick(int x, int y) = 0;
    virtual void RightDown(int x, int y) = 0;
    virtual void RightUp(int x, int y) = 0;

    // How the next drag started inside the selection ends: dropped at x, y of the same view
    // (copy with ctrl), taken by another program, or cancelled. Unscripted drags are cancelled.
    enum class DragEnd { SameView, OtherProgram, Cancel };
    virtual void ScriptNextDrag(DragEnd end, int x, int y, bool ctrl) = 0;
    virtual void DropFromOtherProgram(int x, int y, const std::string& bytes, bool ctrl) = 0;
    // The next drag ends at x, y of a second view of the document (made on first use); false
    // when this editor has no second view to offer.
    virtual bool ScriptNextDragToSecondView(int x, int y, bool ctrl) { return false; }
    // The second view, once there is one.
    virtual CPfxEditView* SecondView() { return nullptr; }

    // Host method calls by number; only a component unit has them.
    virtual bool HasMethods() const { return false; }
    virtual HostValue CallMethod(int number, std::vector<HostValue> args);
};

// The headless test editor with a view of the base class.
std::unique_ptr<EditorDriver> MakeHeadlessDriver(int width, int height);
// A component unit with default design data, through the component test host.
std::unique_ptr<EditorDriver> MakeComponentDriver(int width, int height);

}  // namespace fuzz
