// The host program's side of the component as the application logic needs it: calls into one
// unit or language record by number, whatever window system the units live in.
#pragma once

#include <vector>

#include "editor/component/kiv_code_editor.h"

namespace app {

// Units and records are numbered by the host from 1; 0 means none. The Qt shell implements it
// over its widget host, tests over the headless test host.
class UnitHost {
public:
    virtual ~UnitHost() = default;

    virtual HostValue CallMethod(int unit, int number, std::vector<HostValue> args) = 0;
    virtual HostValue ReadProperty(int unit, int index) = 0;
    virtual void WriteProperty(int unit, int index, const HostValue& value) = 0;
    // The unit's own object, null when it is gone.
    virtual CKivCodeEditorWnd* Unit(int unit) = 0;
    // Gives the unit's view the keyboard focus.
    virtual void Focus(int unit) = 0;

    // Method 41 on a new record; its number.
    virtual int NewLanguage() = 0;
    virtual HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args) = 0;
    // Method 42, then the record is forgotten.
    virtual void DeleteLanguage(int record) = 0;
};

}  // namespace app
