// QtComponentHost: units created through the interface entry, methods called by number.
#include "app/qt/component_host/qt_component_host.h"

#include <stdexcept>

#include "app/qt/component_host/qt_unit_windows.h"
#include "platform/qt/qt_system_colours.h"

namespace component_host {

namespace {
constexpr int32_t kHostWindowId = 1;  // this host has one window holding every unit
}  // namespace

QtComponentHost& QtComponentHost::Instance() {
    // Never deleted, so the plain callback HostEntryFunction can reach the host at any time,
    // including late in shutdown.
    static QtComponentHost* host = new QtComponentHost;  // lives as long as the process
    return *host;
}

// Colours and the window system are set up before the library is given the entry function, so its
// callbacks find them ready.
QtComponentHost::QtComponentHost() : m_windows(std::make_unique<QtUnitWindows>()) {
    platform::LoadSystemColoursFromQt();
    platform::RegisterUnitWindowSystem(m_windows.get());
    // Hands the library HostEntryFunction under code 1; the library calls it back for raised
    // events and destroyed units.
    KivComponentLibrary().notify(1, reinterpret_cast<intptr_t>(&HostEntryFunction));
}

QtComponentHost::~QtComponentHost() = default;

// Always returns 0. An event handler that returns no value leaves the event unanswered; a bool is
// sent back as the event's value.
int QtComponentHost::HostEntryFunction(int code, void* record) {
    QtComponentHost& host = Instance();
    if (code == kHostEventRaised) {
        auto& event = *static_cast<HostEventRecord*>(record);
        if (!host.m_eventHandler) return 0;
        const std::optional<bool> result =
            host.m_eventHandler(host.UnitOf(event.hostUnitId), event.number, event.args);
        if (result.has_value()) {
            event.returned = true;
            event.value = HostValue::Bool(*result);
        }
    } else if (code == kHostUnitDestroyed) {
        // The unit is forgotten before the destroyed handler runs, so the handler no longer finds
        // it through Frame or Widget.
        const int unit = host.UnitOf(static_cast<HostUnitRecord*>(record)->hostUnitId);
        host.m_units.erase(unit);
        if (host.m_destroyedHandler) host.m_destroyedHandler(unit);
    }
    return 0;
}

// Looks up operation `code` of the first type; std::get throws std::bad_variant_access if that
// code holds another operation type.
template <typename Operation>
Operation QtComponentHost::UnitEntry(int code) const {
    return std::get<Operation>(KivComponentLibrary().types[0].interfaceEntry(code));
}

QtComponentHost::CreatedUnit QtComponentHost::CreateUnit(QWidget* parent,
                                                         const std::vector<uint8_t>& designData,
                                                         bool designMode) {
    // Unit numbers only increase and are not reused, even when creation fails.
    const int unit = m_nextUnit++;
    UnitCreateArgs args;
    // An empty vector is passed as a null pointer with length 0.
    args.designData = designData.empty() ? nullptr : designData.data();
    args.designLength = designData.size();
    args.parent = parent;
    // Without a parent, a 640 by 480 size is used; each side is at least 1, so a parent of zero
    // height gives height 1.
    const QSize size = parent != nullptr ? parent->contentsRect().size() : QSize(640, 480);
    args.width = std::max(size.width(), 1);
    args.height = std::max(size.height(), 1);
    args.hostWindowId = kHostWindowId;
    args.hostUnitId = unit;
    args.designMode = designMode;
    CKivCodeEditorWnd* frame = UnitEntry<CreateOperation>(1)(args);
    // A failed create records nothing and returns a default CreatedUnit.
    if (frame == nullptr) return {};
    QWidget* widget = QtUnitWindows::Widget(frame->Handle());
    m_units[unit] = Unit{frame, widget};
    return CreatedUnit{unit, widget};
}

void QtComponentHost::DestroyUnit(int unit) {
    auto it = m_units.find(unit);
    if (it == m_units.end()) return;
    it->second.frame->DestroyWindow();  // a unit with a view is reported (and forgotten) here
    // The entry is removed here as well, in case the destroy was not reported through
    // HostEntryFunction.
    m_units.erase(unit);
}

CKivCodeEditorWnd* QtComponentHost::Frame(int unit) const {
    auto it = m_units.find(unit);
    return it != m_units.end() ? it->second.frame : nullptr;
}

QWidget* QtComponentHost::Widget(int unit) const {
    auto it = m_units.find(unit);
    return it != m_units.end() ? it->second.widget : nullptr;
}

// A unit's id inside the host window is its number.
int QtComponentHost::UnitOf(int32_t hostUnitId) const {
    return hostUnitId;
}

HostValue QtComponentHost::Call(const MethodTarget& target, int number,
                                std::vector<HostValue> args) {
    const std::vector<MethodEntry>& methods = *KivComponentLibrary().methods;
    // Numbers outside the method table throw std::out_of_range instead of indexing past it.
    if (number < 0 || number >= static_cast<int>(methods.size())) {
        throw std::out_of_range("no method " + std::to_string(number));
    }
    // Record arguments hold a record number; each is swapped for that record's object, or for null
    // when the number is unknown.
    for (HostValue& arg : args) {
        if (arg.GetKind() != HostValue::Kind::Record) continue;
        auto it = m_records.find(arg.RecordNumber());
        arg = arg.WithRecord(it != m_records.end() ? it->second.get() : nullptr);
    }
    return methods[static_cast<size_t>(number)].call(target, args);
}

HostValue QtComponentHost::CallMethod(int unit, int number, std::vector<HostValue> args) {
    MethodTarget target;
    // A number with no frame gets an empty target rather than the host window's ids.
    if (Frame(unit) != nullptr) {
        target.hostWindowId = kHostWindowId;
        target.hostUnitId = unit;
    }
    return Call(target, number, std::move(args));
}

HostValue QtComponentHost::ReadProperty(int unit, int index) {
    // The host's property index is passed less 8, so index 8 reaches the unit's entry 0.
    return UnitEntry<ReadPropertyOperation>(6)(Frame(unit), index - 8);
}

void QtComponentHost::WriteProperty(int unit, int index, const HostValue& value) {
    UnitEntry<PropertyWrittenOperation>(4)(Frame(unit), index - 8, value);
}

std::vector<uint8_t> QtComponentHost::DesignData(int unit) {
    return UnitEntry<DesignDataOperation>(5)(Frame(unit));
}

bool QtComponentHost::KeyQuery(int unit, int key) {
    return UnitEntry<KeyQueryOperation>(8)(Frame(unit), key);
}

int QtComponentHost::NewLanguage() {
    // Record numbers only increase; method 41 is called on each new record before its number is
    // returned.
    const int record = m_nextRecord++;
    m_records[record] = std::make_unique<KivCodeEditTypeInfo>();
    CallRecordMethod(record, 41, {});
    return record;
}

HostValue QtComponentHost::CallRecordMethod(int record, int number, std::vector<HostValue> args) {
    auto it = m_records.find(record);
    MethodTarget target;
    target.record = it != m_records.end() ? it->second.get() : nullptr;
    return Call(target, number, std::move(args));
}

void QtComponentHost::DeleteLanguage(int record) {
    // Unknown numbers are ignored; for known ones, method 42 is called before the record object is
    // freed.
    if (m_records.count(record) == 0) return;
    CallRecordMethod(record, 42, {});
    m_records.erase(record);
}

}  // namespace component_host
