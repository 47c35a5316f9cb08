// Win32ComponentHost: units created through the interface entry, methods called by number.
#include "app/win32/win32_component_host.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/win32/win32_editor_host.h"
#include "platform/win32/win32_system_colours.h"
#include "platform/win32/win32_unit_windows.h"

namespace app {
namespace {
// Passed as hostWindowId to every unit created and to every method call aimed at a known unit.
constexpr int32_t kHostWindowId = 1;  // this host has one window holding every unit
}  // namespace

Win32ComponentHost& Win32ComponentHost::Instance() {
    // Never deleted, so the private destructor never runs and the reference stays valid until the
    // process ends.
    static Win32ComponentHost* host = new Win32ComponentHost;  // lives as long as the process
    return *host;
}

Win32ComponentHost::Win32ComponentHost()
    : m_windows(std::make_unique<platform::Win32UnitWindows>()) {
    platform::LoadSystemColoursFromWin32();
    Register();
}

// The component keeps one host and one window system: whichever registered last (a test host
// in the same program may have come and gone since).
void Win32ComponentHost::Register() {
    platform::RegisterUnitWindowSystem(m_windows.get());
    // The static entry function carries no object, so when the component calls it back it reaches
    // the host through Instance().
    KivComponentLibrary().notify(1, reinterpret_cast<intptr_t>(&HostEntryFunction));
}

Win32ComponentHost::~Win32ComponentHost() = default;

// With no event handler, or one that returns nothing, the record is left untouched and the
// component gets no value; a handler returning true sets returned and a Bool(true) value. A
// destroyed unit's entry is dropped; an unknown id is ignored.
int Win32ComponentHost::HostEntryFunction(int code, void* record) {
    Win32ComponentHost& host = Instance();
    if (code == kHostEventRaised) {
        auto& event = *static_cast<HostEventRecord*>(record);
        if (!host.m_eventHandler) return 0;
        const std::optional<bool> result =
            host.m_eventHandler(event.hostUnitId, event.number, event.args);
        if (result.has_value()) {
            event.returned = true;
            event.value = HostValue::Bool(*result);
        }
    } else if (code == kHostUnitDestroyed) {
        host.m_units.erase(static_cast<HostUnitRecord*>(record)->hostUnitId);
    }
    return 0;
}

template <typename Operation>
Operation Win32ComponentHost::UnitEntry(int code) const {
    // std::get throws bad_variant_access when the entry for `code` is not of type Operation.
    return std::get<Operation>(KivComponentLibrary().types[0].interfaceEntry(code));
}

Win32ComponentHost::CreatedUnit Win32ComponentHost::CreateUnit(
    HWND parent, const std::vector<uint8_t>& designData) {
    // Registers again before each creation so this host's entry function and window system are the
    // ones the new unit reports to.
    Register();
    // Numbers only grow and are never reused, so 0 is never handed out; a failed creation still
    // uses one up.
    const int unit = m_nextUnit++;
    // Without a parent the unit starts at 640×480.
    RECT area{0, 0, 640, 480};
    if (parent != nullptr) GetClientRect(parent, &area);
    UnitCreateArgs args;
    args.designData = designData.empty() ? nullptr : designData.data();
    args.designLength = designData.size();
    args.parent = parent;
    // A client rectangle's left and top are 0, so right and bottom are its size; max keeps each at
    // least 1, so a 0×0 parent gives a 1×1 unit.
    args.width = std::max<int>(area.right, 1);
    args.height = std::max<int>(area.bottom, 1);
    args.hostWindowId = kHostWindowId;
    args.hostUnitId = unit;
    args.designMode = false;
    CKivCodeEditorWnd* frame = UnitEntry<CreateOperation>(1)(args);
    // Failure gives unit 0 and a null window; nothing is recorded.
    if (frame == nullptr) return {};
    const HWND window = platform::Win32UnitWindows::Window(frame->Handle());
    m_units[unit] = Unit{frame, window};
    return CreatedUnit{unit, window};
}

void Win32ComponentHost::DestroyUnit(int unit) {
    const auto found = m_units.find(unit);
    if (found == m_units.end()) return;
    // Destroying the frame may report the unit destroyed through HostEntryFunction, which already
    // erases it; the erase by key below is then a no-op.
    found->second.frame->DestroyWindow();  // a unit with a view is reported (and forgotten) here
    m_units.erase(unit);
}

CKivCodeEditorWnd* Win32ComponentHost::Frame(int unit) const {
    const auto found = m_units.find(unit);
    return found != m_units.end() ? found->second.frame : nullptr;
}

HWND Win32ComponentHost::Window(int unit) const {
    const auto found = m_units.find(unit);
    return found != m_units.end() ? found->second.window : nullptr;
}

HWND Win32ComponentHost::ViewWindow(int unit) const {
    CKivCodeEditorWnd* frame = Frame(unit);
    if (frame == nullptr) return nullptr;
    const auto views = m_windows->ViewHosts(frame->Handle());
    return views.empty() ? nullptr : views.front()->Handle();
}

HostValue Win32ComponentHost::Call(const MethodTarget& target, int number,
                                   std::vector<HostValue> args) {
    const std::vector<MethodEntry>& methods = *KivComponentLibrary().methods;
    // Numbers run from 0 to one less than the method count; anything else throws before any
    // argument is touched.
    if (number < 0 || number >= static_cast<int>(methods.size())) {
        throw std::out_of_range("no method " + std::to_string(number));
    }
    // A Record argument carries a host record number; it is swapped for that record's object, or
    // null when the number is unknown. The arguments are taken by value, so the caller's vector
    // keeps its numbers.
    for (HostValue& arg : args) {
        if (arg.GetKind() != HostValue::Kind::Record) continue;
        const auto found = m_records.find(arg.RecordNumber());
        arg = arg.WithRecord(found != m_records.end() ? found->second.get() : nullptr);
    }
    return methods[static_cast<size_t>(number)].call(target, args);
}

HostValue Win32ComponentHost::CallMethod(int unit, int number, std::vector<HostValue> args) {
    MethodTarget target;
    // An unknown unit leaves the target at its defaults instead of naming a unit.
    if (Frame(unit) != nullptr) {
        target.hostWindowId = kHostWindowId;
        target.hostUnitId = unit;
    }
    return Call(target, number, std::move(args));
}

HostValue Win32ComponentHost::ReadProperty(int unit, int index) {
    // Property indices reach the component 8 lower: index 8 becomes 0. An unknown unit passes a
    // null frame.
    return UnitEntry<ReadPropertyOperation>(6)(Frame(unit), index - 8);
}

void Win32ComponentHost::WriteProperty(int unit, int index, const HostValue& value) {
    UnitEntry<PropertyWrittenOperation>(4)(Frame(unit), index - 8, value);
}

int Win32ComponentHost::NewLanguage() {
    const int record = m_nextRecord++;
    m_records[record] = std::make_unique<KivCodeEditTypeInfo>();
    // Method 41 runs on the new record before its number is returned.
    CallRecordMethod(record, 41, {});
    return record;
}

HostValue Win32ComponentHost::CallRecordMethod(int record, int number,
                                               std::vector<HostValue> args) {
    const auto found = m_records.find(record);
    MethodTarget target;
    // An unknown record gives a null target record; the call still runs.
    target.record = found != m_records.end() ? found->second.get() : nullptr;
    return Call(target, number, std::move(args));
}

void Win32ComponentHost::DeleteLanguage(int record) {
    // An unknown or already deleted record is ignored; method 42 runs while the record still
    // exists, and only then is it freed.
    if (m_records.count(record) == 0) return;
    CallRecordMethod(record, 42, {});
    m_records.erase(record);
}

}  // namespace app
