// ComponentTestHost: a host program for tests, driving units through the component's entries.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/component/kiv_code_editor.h"

namespace platform {
class HeadlessClipboard;
class HeadlessUnitWindows;
class HeadlessWindow;
}  // namespace platform

/// Registers itself through the notification entry (the component keeps one host, so the last
/// host created is the one events reach) and gives units headless windows. Units and records
/// are numbered from 1; 0 means none.
class ComponentTestHost {
public:
    struct Event {
        int unit;
        int number;
        std::vector<HostValue> args;
    };

    static std::unique_ptr<ComponentTestHost> Create();
    ~ComponentTestHost();
    ComponentTestHost(const ComponentTestHost&) = delete;
    ComponentTestHost& operator=(const ComponentTestHost&) = delete;

    /// A unit handle, 0 when creation failed. Empty design data means the defaults.
    int CreateUnit(const std::vector<uint8_t>& designData, int width, int height, bool designMode);
    std::vector<uint8_t> DesignData(int unit);
    /// Indices 8 to 27.
    HostValue ReadProperty(int unit, int index);
    void WriteProperty(int unit, int index, const HostValue& value);
    bool KeyQuery(int unit, int key);

    /// A unit method by number; IntRef arguments have been written when the call returns.
    HostValue CallMethod(int unit, int number, std::vector<HostValue> args);
    /// Method 41 on a new record; returns the record's number.
    int NewLanguage();
    HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args);
    /// Method 42, then the record is forgotten.
    void DeleteLanguage(int record);

    const std::vector<Event>& Events() const { return m_events; }
    /// Called with each event as it is raised, after it is recorded (a program's handler).
    void SetEventListener(std::function<void(const Event&)> listener) {
        m_listener = std::move(listener);
    }
    void ClearEvents() { m_events.clear(); }
    /// What the handler of an event number returns from now on (nullopt: no value).
    void SetEventResult(int eventNumber, std::optional<bool> result);
    /// Units whose destruction the component reported, oldest first.
    std::vector<int> DestroyedUnits() const { return m_destroyed; }
    void DestroyUnit(int unit);
    /// The document's notices (code, value), oldest first.
    const std::vector<std::pair<int, int>>& Notices(int unit) const;

    // ---- Input to a unit's view, through the handlers a window system calls ----
    void PressKey(int unit, int vk, bool shift = false, bool ctrl = false);
    void TypeBytes(int unit, const std::string& bytes);
    void CommitIme(int unit, const std::string& bytes);
    void LeftDown(int unit, int x, int y);
    /// The same with Shift, Ctrl and Alt held while the press is handled.
    void LeftDown(int unit, int x, int y, bool shift, bool ctrl, bool alt);
    /// Only the double-click message; send LeftDown/LeftUp around it as the system does.
    void DoubleClick(int unit, int x, int y);
    void MouseMove(int unit, int x, int y);
    void LeftUp(int unit, int x, int y);
    void RightDown(int unit, int x, int y);
    /// The context-menu request follows the release, as the window system sends it.
    void RightUp(int unit, int x, int y);
    void FocusIn(int unit);
    void FocusOut(int unit);

    CPfxEditDoc& Doc(int unit);
    CPfxEditView& View(int unit);
    CKivCodeEditorWnd* Unit(int unit) const;
    platform::HeadlessWindow* Window(int unit) const;
    /// The clipboard the units share; a test can also fill it as another program would.
    platform::HeadlessClipboard& Clipboard();

private:
    struct UnitSlot {
        CKivCodeEditorWnd* frame = nullptr;
        int32_t hostWindowId = 0;
        int32_t hostUnitId = 0;
        std::vector<std::pair<int, int>> notices;
    };

    ComponentTestHost();
    static int HostEntryFunction(int code, void* record);
    void OnEvent(HostEventRecord& record);
    void OnUnitDestroyed(const HostUnitRecord& record);
    int UnitFromIds(int32_t hostWindowId, int32_t hostUnitId) const;
    UnitSlot* Slot(int unit);
    const UnitSlot* Slot(int unit) const;
    HostValue Call(const MethodTarget& target, int number, std::vector<HostValue> args);
    std::vector<HostValue> ResolveRecords(std::vector<HostValue> args);

    static ComponentTestHost* s_current;
    std::unique_ptr<platform::HeadlessUnitWindows> m_windows;
    std::map<int, UnitSlot> m_units;
    std::map<int, std::unique_ptr<KivCodeEditTypeInfo>> m_records;
    std::vector<Event> m_events;
    std::function<void(const Event&)> m_listener;
    std::map<int, bool> m_eventResults;
    std::vector<int> m_destroyed;
    int m_nextUnit = 1;
    int m_nextRecord = 1;
};
