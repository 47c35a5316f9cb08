// The application logic's unit host over the Win32 component host, the editor unit as a child
// window, and the language record held there.
#pragma once

#include "app/logic/component_editor.h"
#include "app/logic/component_language.h"
#include "app/logic/unit_host.h"
#include "platform/win32/windows_api.h"

namespace app {

// One per process, as the component host is; events of the units created through
// Win32EditorUnit reach their ComponentEditor.
class Win32UnitHost final : public UnitHost {
public:
    static Win32UnitHost& Instance();

    HostValue CallMethod(int unit, int number, std::vector<HostValue> args) override;
    HostValue ReadProperty(int unit, int index) override;
    void WriteProperty(int unit, int index, const HostValue& value) override;
    CKivCodeEditorWnd* Unit(int unit) override;
    void Focus(int unit) override;
    int NewLanguage() override;
    HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args) override;
    void DeleteLanguage(int record) override;

private:
    Win32UnitHost() = default;
};

// The application's editor unit as a child window of `parent`: created from the design,
// destroyed with this object unless its window went first.
class Win32EditorUnit final : public ComponentEditor {
public:
    Win32EditorUnit(HWND parent, const EditorDesign& design);
    ~Win32EditorUnit() override;

    // The unit's frame window, to place inside the main window.
    HWND Window() const;
    // The view window that takes the keyboard.
    HWND ViewWindow() const;

private:
    Win32EditorUnit(int unit);
};

// The application's language record, held by the Win32 component host.
class Win32LanguageRecord final : public ComponentLanguage {
public:
    Win32LanguageRecord();
};

}  // namespace app
