// The logic's unit host over the headless component host, for the logic's tests and its
// benchmark: no window, the component's calls passed straight through.
#pragma once

#include <utility>
#include <vector>

#include "app/logic/unit_host.h"
#include "editor/component/test_host.h"

namespace logictest {

class HeadlessUnitHost final : public app::UnitHost {
public:
    explicit HeadlessUnitHost(ComponentTestHost& host) : m_host(host) {}

    HostValue CallMethod(int unit, int number, std::vector<HostValue> args) override {
        return m_host.CallMethod(unit, number, std::move(args));
    }
    HostValue ReadProperty(int unit, int index) override {
        return m_host.ReadProperty(unit, index);
    }
    void WriteProperty(int unit, int index, const HostValue& value) override {
        m_host.WriteProperty(unit, index, value);
    }
    CKivCodeEditorWnd* Unit(int unit) override { return m_host.Unit(unit); }
    // While another window of the program is active (the Replace window), the main window's
    // editor cannot take the focus.
    void Focus(int unit) override {
        if (mainWindowActive) m_host.FocusIn(unit);
    }
    bool mainWindowActive = true;
    int NewLanguage() override { return m_host.NewLanguage(); }
    HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args) override {
        return m_host.CallRecordMethod(record, number, std::move(args));
    }
    void DeleteLanguage(int record) override { m_host.DeleteLanguage(record); }

private:
    ComponentTestHost& m_host;
};

}  // namespace logictest
