// The application logic's unit host over the Qt widget host, and the editor unit as a widget.
#pragma once

#include <QPointer>
#include <QWidget>
#include <memory>

#include "app/qt/component_host/qt_component_host.h"
#include "app/logic/component_editor.h"
#include "app/logic/unit_host.h"

namespace app {

// One per process, as the Qt widget host is; events of the units created through
// QtEditorUnit reach their ComponentEditor.
class QtUnitHost final : public UnitHost {
public:
    static QtUnitHost& Instance();

    HostValue CallMethod(int unit, int number, std::vector<HostValue> args) override;
    HostValue ReadProperty(int unit, int index) override;
    void WriteProperty(int unit, int index, const HostValue& value) override;
    CKivCodeEditorWnd* Unit(int unit) override;
    void Focus(int unit) override;
    int NewLanguage() override;
    HostValue CallRecordMethod(int record, int number, std::vector<HostValue> args) override;
    void DeleteLanguage(int record) override;

private:
    QtUnitHost() = default;
};

// The application's editor unit as a child widget: created from the design through the Qt
// host, destroyed with this object unless its widget went first.
class QtEditorUnit final : public ComponentEditor {
public:
    QtEditorUnit(QWidget* parent, const EditorDesign& design);
    ~QtEditorUnit() override;

    // The unit's window, to place inside the main window.
    QWidget* Widget() const { return m_widget; }

private:
    explicit QtEditorUnit(const component_host::QtComponentHost::CreatedUnit& created);

    QPointer<QWidget> m_widget;
};

}  // namespace app
