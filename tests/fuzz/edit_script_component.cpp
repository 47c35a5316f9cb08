// The edit-script driver over a component unit: keys, typing and mouse through the component
// test host, host methods by number, and drags that drop back onto the unit's own view.
#include "editor/component/test_host.h"
#include "platform/headless/headless_window.h"
#include "tests/fuzz/edit_script_driver.h"

namespace fuzz {
namespace {

// The method that replaces the whole text.
constexpr int kSetTextMethod = 17;

// Each call is forwarded to the component test host for the single unit this driver creates. The
// driver also answers the drags that the unit's window starts.
class ComponentDriver : public EditorDriver {
public:
    // The drag handler routes drags started in the view to RunScriptedDrag. Focus is given so that
    // keys and typing reach this unit. Window() uses m_unit, so the unit must exist before the
    // handler is set.
    ComponentDriver(int width, int height) : m_host(ComponentTestHost::Create()) {
        m_unit = m_host->CreateUnit({}, width, height, false);
        Window().SetDragHandler(
            [this](const platform::DragRenderer& render) { return RunScriptedDrag(render); });
        m_host->FocusIn(m_unit);
    }

    CPfxEditDoc& Doc() override { return m_host->Doc(m_unit); }
    CPfxEditView& View() override { return m_host->View(m_unit); }
    platform::HeadlessWindow& Window() override { return *m_host->Window(m_unit); }
    platform::HeadlessClipboard& Clipboard() override { return m_host->Clipboard(); }

    // The host sets the text and then treats it as saved, as after opening a file.
    void SetText(const std::string& bytes) override {
        // The text goes through the host's own SetText method; clearing the modified flag
        // afterwards makes it look like a freshly opened file.
        m_host->CallMethod(m_unit, kSetTextMethod, {HostValue::Text(bytes)});
        Doc().SetModifiedFlag(false);
    }
    void PressKey(int key, bool shift, bool ctrl) override {
        m_host->PressKey(m_unit, key, shift, ctrl);
    }
    void TypeChar(unsigned char byte) override { m_host->TypeBytes(m_unit, std::string(1, byte)); }
    void TypeBytes(const std::string& bytes) override { m_host->TypeBytes(m_unit, bytes); }
    void CommitIme(const std::string& bytes) override { m_host->CommitIme(m_unit, bytes); }

    void LeftDown(int x, int y, bool shift, bool ctrl, bool alt) override {
        m_host->LeftDown(m_unit, x, y, shift, ctrl, alt);
    }
    void MouseMove(int x, int y) override { m_host->MouseMove(m_unit, x, y); }
    void LeftUp(int x, int y) override { m_host->LeftUp(m_unit, x, y); }
    void DoubleClick(int x, int y) override { m_host->DoubleClick(m_unit, x, y); }
    void RightDown(int x, int y) override { m_host->RightDown(m_unit, x, y); }
    void RightUp(int x, int y) override { m_host->RightUp(m_unit, x, y); }

    // The plan is kept until the next drag starts and is consumed by that one drag only.
    void ScriptNextDrag(DragEnd end, int x, int y, bool ctrl) override {
        m_drag = DragPlan{end, x, y, ctrl};
    }
    void DropFromOtherProgram(int x, int y, const std::string& bytes, bool ctrl) override {
        // Text from another program always arrives as a plain stream, never as a column block.
        const platform::HeadlessDropData data(bytes, false);
        DropOnView(data, x, y, ctrl);
    }

    bool HasMethods() const override { return true; }
    HostValue CallMethod(int number, std::vector<HostValue> args) override {
        return m_host->CallMethod(m_unit, number, std::move(args));
    }

private:
    struct DragPlan {
        DragEnd end = DragEnd::Cancel;
        int x = 0;
        int y = 0;
        bool ctrl = false;
    };

    // The plan is reset first, so a later unscripted drag falls back to DragPlan's default,
    // Cancel. A cancelled drag returns no effect without rendering. A drag taken by another
    // program renders the text but drops nothing, reporting copy with Ctrl and move without it.
    platform::DropEffect RunScriptedDrag(const platform::DragRenderer& render) {
        const DragPlan plan = m_drag;
        m_drag = DragPlan{};
        if (plan.end == DragEnd::Cancel) return platform::kDropNone;
        const platform::TransferText text = render();
        if (plan.end == DragEnd::OtherProgram) {
            return plan.ctrl ? platform::kDropCopy : platform::kDropMove;
        }
        // A same-view drop carries the rendered bytes and whether they form a column block, so
        // column selections drop as columns.
        const platform::HeadlessDropData data(text.bytes, text.columnBlock);
        return DropOnView(data, plan.x, plan.y, plan.ctrl);
    }

    // Enter, one hover and the drop, as when the mouse goes straight to the drop point.
    platform::DropEffect DropOnView(const platform::DropData& data, int x, int y, bool ctrl) {
        // The left button is always reported down, and Ctrl is added for a copying drop.
        const unsigned flags = platform::MK_LBUTTON | (ctrl ? platform::MK_CONTROL : 0u);
        const platform::Point point{x, y};
        View().OnDragEnter(data, flags, point);
        const platform::DropEffect effect = View().OnDragOver(data, flags, point);
        // When the hover refuses the data, OnDragLeave ends the drag as the view would see it, and
        // no drop is attempted.
        if (effect == platform::kDropNone) {
            View().OnDragLeave();
            return platform::kDropNone;
        }
        // A drop the view rejects reports no effect even though the hover accepted one.
        return View().OnDrop(data, effect, point) ? effect : platform::kDropNone;
    }

    std::unique_ptr<ComponentTestHost> m_host;
    int m_unit = 0;
    DragPlan m_drag;
};

}  // namespace

std::unique_ptr<EditorDriver> MakeComponentDriver(int width, int height) {
    return std::make_unique<ComponentDriver>(width, height);
}

}  // namespace fuzz
