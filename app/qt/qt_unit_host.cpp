// The application logic's unit host over the Qt widget host, and the editor unit as a widget.
#include "app/qt/qt_unit_host.h"

#include <QAbstractScrollArea>
#include <map>
#include <optional>
#include <stdexcept>

#include "app/qt/component_host/qt_component_host.h"

namespace app {
namespace {

component_host::QtComponentHost& Host() {
    return component_host::QtComponentHost::Instance();
}

// The Qt host keeps every unit in its one host window.
constexpr int32_t kQtHostWindowId = 1;

// The application's units by number, for the host's one event handler.
std::map<int, ComponentEditor*>& Editors() {
    static std::map<int, ComponentEditor*> editors;
    return editors;
}

std::optional<bool> RouteEvent(int unit, int number, const std::vector<HostValue>& args) {
    const auto found = Editors().find(unit);
    if (found != Editors().end()) found->second->OnEvent(number, args);
    return std::nullopt;  // no handler returns a value: typed characters always go in
}

component_host::QtComponentHost::CreatedUnit CreateUnit(QWidget* parent,
                                                        const EditorDesign& design) {
    component_host::QtComponentHost& host = Host();
    host.SetEventHandler(&RouteEvent);
    const auto created = host.CreateUnit(parent, DesignData(design));
    if (created.unit == 0) throw std::runtime_error("the editor unit could not be created");
    return created;
}

}  // namespace

QtUnitHost& QtUnitHost::Instance() {
    static QtUnitHost host;
    return host;
}

HostValue QtUnitHost::CallMethod(int unit, int number, std::vector<HostValue> args) {
    return Host().CallMethod(unit, number, std::move(args));
}

HostValue QtUnitHost::ReadProperty(int unit, int index) {
    return Host().ReadProperty(unit, index);
}

void QtUnitHost::WriteProperty(int unit, int index, const HostValue& value) {
    Host().WriteProperty(unit, index, value);
}

CKivCodeEditorWnd* QtUnitHost::Unit(int unit) {
    return FindUnit(kQtHostWindowId, unit);
}

// The unit's window is a frame; the keyboard goes to the view inside it.
void QtUnitHost::Focus(int unit) {
    QWidget* widget = Host().Widget(unit);
    if (widget == nullptr) return;
    QWidget* view = widget->findChild<QAbstractScrollArea*>();
    (view != nullptr ? view : widget)->setFocus();
}

int QtUnitHost::NewLanguage() {
    return Host().NewLanguage();
}

HostValue QtUnitHost::CallRecordMethod(int record, int number, std::vector<HostValue> args) {
    return Host().CallRecordMethod(record, number, std::move(args));
}

void QtUnitHost::DeleteLanguage(int record) {
    Host().DeleteLanguage(record);
}

QtEditorUnit::QtEditorUnit(QWidget* parent, const EditorDesign& design)
    : QtEditorUnit(CreateUnit(parent, design)) {}

QtEditorUnit::QtEditorUnit(const component_host::QtComponentHost::CreatedUnit& created)
    : ComponentEditor(QtUnitHost::Instance(), created.unit), m_widget(created.widget) {
    Editors()[created.unit] = this;
}

QtEditorUnit::~QtEditorUnit() {
    Editors().erase(UnitNumber());
    if (m_widget) Host().DestroyUnit(UnitNumber());
}

}  // namespace app
