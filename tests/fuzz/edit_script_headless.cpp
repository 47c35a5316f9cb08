// The edit-script driver over the headless test editor: every call goes to HeadlessEditor.
#include "editor/component/host_value.h"
#include "platform/headless/headless_editor.h"
#include "tests/fuzz/edit_script_driver.h"

namespace fuzz {

// This is the default for editors without host methods: nothing is called and an empty value comes
// back. Only ComponentDriver overrides it.
HostValue EditorDriver::CallMethod(int, std::vector<HostValue>) {
    return HostValue::None();
}

namespace {

// Every call goes straight to HeadlessEditor. The driver's only state of its own is the pointer to
// the optional second view.
class HeadlessDriver : public EditorDriver {
public:
    HeadlessDriver(int width, int height) : m_editor(HeadlessEditor::Create(width, height)) {}

    CPfxEditDoc& Doc() override { return m_editor->Doc(); }
    CPfxEditView& View() override { return m_editor->View(); }
    platform::HeadlessWindow& Window() override { return m_editor->Window(); }
    platform::HeadlessClipboard& Clipboard() override { return m_editor->Clipboard(); }

    void SetText(const std::string& bytes) override { m_editor->SetText(bytes); }
    void PressKey(int key, bool shift, bool ctrl) override { m_editor->PressKey(key, shift, ctrl); }
    void TypeChar(unsigned char byte) override { m_editor->TypeChar(byte); }
    void TypeBytes(const std::string& bytes) override { m_editor->TypeBytes(bytes); }
    void CommitIme(const std::string& bytes) override { m_editor->CommitIme(bytes); }

    void LeftDown(int x, int y, bool shift, bool ctrl, bool alt) override {
        m_editor->LeftDown(x, y, shift, ctrl, alt);
    }
    void MouseMove(int x, int y) override { m_editor->MouseMove(x, y); }
    void LeftUp(int x, int y) override { m_editor->LeftUp(x, y); }
    void DoubleClick(int x, int y) override { m_editor->DoubleClick(x, y); }
    void RightDown(int x, int y) override { m_editor->RightDown(x, y); }
    void RightUp(int x, int y) override { m_editor->RightUp(x, y); }

    void ScriptNextDrag(DragEnd end, int x, int y, bool ctrl) override {
        m_editor->ScriptNextDrag(ToEditorDragEnd(end), x, y, ctrl);
    }
    void DropFromOtherProgram(int x, int y, const std::string& bytes, bool ctrl) override {
        m_editor->DropFromOtherProgram(x, y, bytes, ctrl);
    }
    // The second view is made on the first call, at the size of the first window's client area,
    // and reused afterwards. This editor can always offer one, so the call returns true every
    // time.
    bool ScriptNextDragToSecondView(int x, int y, bool ctrl) override {
        if (m_second == nullptr) {
            const platform::Rect client = m_editor->Window().ClientRect();
            m_second = &m_editor->AddSecondView(client.right, client.bottom);
        }
        m_editor->ScriptNextDragToSecondView(x, y, ctrl);
        return true;
    }
    CPfxEditView* SecondView() override { return m_second; }

private:
    // SameView and OtherProgram map one to one; Cancel, and any other value, maps to Cancel.
    static HeadlessEditor::DragEnd ToEditorDragEnd(DragEnd end) {
        switch (end) {
            case DragEnd::SameView:
                return HeadlessEditor::DragEnd::SameView;
            case DragEnd::OtherProgram:
                return HeadlessEditor::DragEnd::OtherProgram;
            default:
                return HeadlessEditor::DragEnd::Cancel;
        }
    }

    std::unique_ptr<HeadlessEditor> m_editor;
    CPfxEditView* m_second = nullptr;
};

}  // namespace

std::unique_ptr<EditorDriver> MakeHeadlessDriver(int width, int height) {
    return std::make_unique<HeadlessDriver>(width, height);
}

}  // namespace fuzz
