// Win32ComponentHost: the application's side of the component, units as Win32 child windows.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "editor/component/kiv_code_editor.h"
#include "platform/win32/windows_api.h"

namespace platform {
class Win32UnitWindows;
}

namespace app {

// One per process (the component keeps one host entry). Units are numbered from 1; 0 means
// none. Every call goes through the component's entry points, as any host program's would.
class Win32ComponentHost {
public:
    struct CreatedUnit {
        int unit = 0;           // 0 when creation failed
        HWND window = nullptr;  // the unit's frame window, a child of the given parent
    };
    // Handles an event: the unit, the event number and its arguments; a value returned goes
    // back to the component (CharsTyped: true blocks the characters).
    using EventHandler = std::function<std::optional<bool>(int unit, int number,
                                                           const std::vector<HostValue>& args)>;

    // Registers the Win32 unit windows and this host; loads the system colours.
    static Win32ComponentHost& Instance();
    Win32ComponentHost(const Win32ComponentHost&) = delete;
    Win32ComponentHost& operator=(const Win32ComponentHost&) = delete;

    // A unit from its design record (empty: the defaults) as a child window of `parent`,
    // filling the parent's client area.
    CreatedUnit CreateUnit(HWND parent, const std::vector<uint8_t>& designData = {});
    // Destroys the unit's window and with it the unit.
    void DestroyUnit(int unit);
    HWND Window(int unit) const;
    // The window that takes the keyboard for the unit (its first view), null when none.
    HWND ViewWindow(int unit) const;
    CKivCodeEditorWnd* Frame(int unit) const;

    HostValue CallMethod(int unit, int number, std::vector<HostValue> args);
    HostValue ReadProperty(int unit, int index);
    void WriteProperty(int unit, int index, const HostValue& value);

    int NewLanguage();
    HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args);
    void DeleteLanguage(int record);

    void SetEventHandler(EventHandler handler) { m_eventHandler = std::move(handler); }

private:
    struct Unit {
        CKivCodeEditorWnd* frame = nullptr;
        HWND window = nullptr;
    };
    Win32ComponentHost();
    ~Win32ComponentHost();
    static int HostEntryFunction(int code, void* record);
    void Register();
    HostValue Call(const MethodTarget& target, int number, std::vector<HostValue> args);
    template <typename Operation>
    Operation UnitEntry(int code) const;

    std::unique_ptr<platform::Win32UnitWindows> m_windows;
    std::map<int, Unit> m_units;
    std::map<int, std::unique_ptr<KivCodeEditTypeInfo>> m_records;
    EventHandler m_eventHandler;
    int m_nextUnit = 1;
    int m_nextRecord = 1;
};

}  // namespace app
