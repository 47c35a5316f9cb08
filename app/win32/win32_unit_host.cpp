// The application logic's unit host over the Win32 component host.
#include "app/win32/win32_unit_host.h"

#include <map>
#include <optional>
#include <stdexcept>

#include "app/win32/win32_component_host.h"

namespace app {
namespace {

Win32ComponentHost& Host() {
    return Win32ComponentHost::Instance();
}

// The application's units by number, for the host's one event handler.
std::map<int, ComponentEditor*>& Editors() {
    // As a function-local static, the map is built on first use, before any unit registers.
    static std::map<int, ComponentEditor*> editors;
    return editors;
}

// An event for a unit number not in the map, such as one whose editor is gone, is dropped.
std::optional<bool> RouteEvent(int unit, int number, const std::vector<HostValue>& args) {
    const auto found = Editors().find(unit);
    if (found != Editors().end()) found->second->OnEvent(number, args);
    return std::nullopt;  // no handler returns a value: typed characters always go in
}

int CreateUnit(HWND parent, const EditorDesign& design) {
    Win32ComponentHost& host = Host();
    // The same handler is installed on every creation, so setting it again changes nothing.
    host.SetEventHandler(&RouteEvent);
    const auto created = host.CreateUnit(parent, DesignData(design));
    // Unit number 0 means creation failed. Throwing here leaves the delegating constructor before
    // the editor is registered.
    if (created.unit == 0) throw std::runtime_error("the editor unit could not be created");
    return created.unit;
}

}  // namespace

Win32UnitHost& Win32UnitHost::Instance() {
    static Win32UnitHost host;
    return host;
}

HostValue Win32UnitHost::CallMethod(int unit, int number, std::vector<HostValue> args) {
    return Host().CallMethod(unit, number, std::move(args));
}

HostValue Win32UnitHost::ReadProperty(int unit, int index) {
    return Host().ReadProperty(unit, index);
}

void Win32UnitHost::WriteProperty(int unit, int index, const HostValue& value) {
    Host().WriteProperty(unit, index, value);
}

CKivCodeEditorWnd* Win32UnitHost::Unit(int unit) {
    return Host().Frame(unit);
}

// The unit's window is a frame; the keyboard goes to the view inside it.
void Win32UnitHost::Focus(int unit) {
    const HWND view = Host().ViewWindow(unit);
    // Falls back to the frame when there is no view, and does nothing when neither window exists.
    const HWND target = view != nullptr ? view : Host().Window(unit);
    if (target != nullptr) SetFocus(target);
}

int Win32UnitHost::NewLanguage() {
    return Host().NewLanguage();
}

HostValue Win32UnitHost::CallRecordMethod(int record, int number, std::vector<HostValue> args) {
    return Host().CallRecordMethod(record, number, std::move(args));
}

void Win32UnitHost::DeleteLanguage(int record) {
    Host().DeleteLanguage(record);
}

Win32EditorUnit::Win32EditorUnit(HWND parent, const EditorDesign& design)
    : Win32EditorUnit(CreateUnit(parent, design)) {}

Win32EditorUnit::Win32EditorUnit(int unit) : ComponentEditor(Win32UnitHost::Instance(), unit) {
    // Registers this editor so RouteEvent can deliver the unit's events to it.
    Editors()[unit] = this;
}

Win32EditorUnit::~Win32EditorUnit() {
    // Erased before the unit is destroyed, so an event raised during destruction no longer reaches
    // this object.
    Editors().erase(UnitNumber());
    Host().DestroyUnit(UnitNumber());
}

HWND Win32EditorUnit::Window() const {
    return Host().Window(UnitNumber());
}

HWND Win32EditorUnit::ViewWindow() const {
    return Host().ViewWindow(UnitNumber());
}

Win32LanguageRecord::Win32LanguageRecord() : ComponentLanguage(Win32UnitHost::Instance()) {}

}  // namespace app
