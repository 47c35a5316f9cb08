// QtComponentHost: the application's side of the component, units as Qt child widgets.
#pragma once

#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "editor/component/kiv_code_editor.h"

namespace component_host {

class QtUnitWindows;

// One per process (the component keeps one host entry). Units are numbered from 1; 0 means
// none. Every call goes through the component's entry points, as any host program's would.
class QtComponentHost {
public:
    struct CreatedUnit {
        int unit = 0;               // 0 when creation failed
        QWidget* widget = nullptr;  // the unit's window, a child of the given parent
    };
    // Handles an event: the unit, the event number and its arguments; a value returned goes
    // back to the component (CharsTyped: true blocks the characters).
    using EventHandler =
        std::function<std::optional<bool>(int unit, int number, const std::vector<HostValue>& args)>;

    // Registers the Qt unit windows and this host; needs a QApplication.
    static QtComponentHost& Instance();
    QtComponentHost(const QtComponentHost&) = delete;
    QtComponentHost& operator=(const QtComponentHost&) = delete;

    // A unit from its design record (empty: the defaults) as a child widget of `parent`, sized
    // to the parent's contents; put the widget in a layout to keep it there.
    CreatedUnit CreateUnit(QWidget* parent, const std::vector<uint8_t>& designData = {},
                           bool designMode = false);
    // Destroys the unit's window and with it the unit (deleting the widget does the same).
    void DestroyUnit(int unit);
    QWidget* Widget(int unit) const;

    HostValue CallMethod(int unit, int number, std::vector<HostValue> args);
    HostValue ReadProperty(int unit, int index);
    void WriteProperty(int unit, int index, const HostValue& value);
    std::vector<uint8_t> DesignData(int unit);
    bool KeyQuery(int unit, int key);

    int NewLanguage();
    HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args);
    void DeleteLanguage(int record);

    void SetEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }
    void SetDestroyedHandler(std::function<void(int unit)> handler) {
        m_destroyedHandler = std::move(handler);
    }

private:
    struct Unit {
        CKivCodeEditorWnd* frame = nullptr;
        QWidget* widget = nullptr;
    };
    QtComponentHost();
    ~QtComponentHost();
    static int HostEntryFunction(int code, void* record);
    CKivCodeEditorWnd* Frame(int unit) const;
    int UnitOf(int32_t hostUnitId) const;
    HostValue Call(const MethodTarget& target, int number, std::vector<HostValue> args);
    template <typename Operation>
    Operation UnitEntry(int code) const;

    std::unique_ptr<QtUnitWindows> m_windows;
    std::map<int, Unit> m_units;
    std::map<int, std::unique_ptr<KivCodeEditTypeInfo>> m_records;
    EventHandler m_eventHandler;
    std::function<void(int)> m_destroyedHandler;
    int m_nextUnit = 1;
    int m_nextRecord = 1;
};

}  // namespace component_host
