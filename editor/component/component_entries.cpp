// The component's entry points: notification, the unit interface, the unit registry, events.
#include <map>
#include <utility>

#include "editor/component/component_internal.h"
#include "editor/component/editor_globals.h"
#include "editor/document/editor_events.h"

namespace {

// The host's entry, set by KivNotify code 1. While it is null, events report no handler and unit
// destruction goes unreported.
HostEntry g_hostEntry = nullptr;

// Keyed by the host's window and unit ids. The pointers are not owned, and the map is made on
// first use.
std::map<std::pair<int32_t, int32_t>, CKivCodeEditorWnd*>& Units() {
    static std::map<std::pair<int32_t, int32_t>, CKivCodeEditorWnd*> units;
    return units;
}

// The arguments each event carries, by event number.
std::vector<HostValue> EventArguments(const EditorEvent& event) {
    // The values built here must agree with the argument types KivEventTable gives the same event,
    // and events without a case carry none.
    switch (event.number) {
        case kEventCharsTyped:
            return {HostValue::Text(event.text)};
        case kEventBackspacePressed:
        case kEventDeletePressed:
        case kEventCharactersLost:
            return {HostValue::Int(event.flag)};
        default:
            return {};
    }
}

// Hands each event to the host's entry and reads the handler's result back.
class HostEventSink : public EditorEventSink {
public:
    bool RaiseEvent(int hostWindowId, int hostUnitId, const EditorEvent& event,
                    int* result) override {
        if (g_hostEntry == nullptr) return false;
        HostEventRecord record;
        record.hostWindowId = hostWindowId;
        record.hostUnitId = hostUnitId;
        record.number = event.number;
        record.args = EventArguments(event);
        // The host runs the handler within this call and fills `returned` and `value` in the
        // record before it returns.
        g_hostEntry(kHostEventRaised, &record);
        if (!record.returned) return false;
        // A handler's value is read as an integer, so a boolean result arrives as 0 or 1.
        if (result != nullptr) *result = record.value.AsInt();
        return true;
    }
};

// ---- Unit operations reached through the interface entry -------------------------------------

void PropertyWritten(CKivCodeEditorWnd* unit, int index, const HostValue& value);
HostValue ReadProperty(CKivCodeEditorWnd* unit, int index);

std::vector<uint8_t> DesignData(CKivCodeEditorWnd* unit) {
    return unit != nullptr ? unit->m_design.Serialize() : std::vector<uint8_t>{};
}

// Only Tab: the host lets it through to the editor instead of moving the focus.
bool KeyQuery(CKivCodeEditorWnd*, int key) {
    return key == 9;
}

}  // namespace

// Defined in unit_properties.cpp.
void WriteUnitProperty(CKivCodeEditorWnd& unit, int index, const HostValue& value);
HostValue ReadUnitProperty(CKivCodeEditorWnd& unit, int index);

namespace {
void PropertyWritten(CKivCodeEditorWnd* unit, int index, const HostValue& value) {
    // The host's index counts from property 8, so host index 0 writes property 8.
    if (unit != nullptr) WriteUnitProperty(*unit, index + 8, value);
}
HostValue ReadProperty(CKivCodeEditorWnd* unit, int index) {
    return unit != nullptr ? ReadUnitProperty(*unit, index + 8) : HostValue::None();
}
}  // namespace

EditorEventSink& ComponentEventSink() {
    static HostEventSink sink;
    return sink;
}

void ReportUnitDestroyed(int32_t hostWindowId, int32_t hostUnitId) {
    if (g_hostEntry == nullptr) return;
    HostUnitRecord record{hostWindowId, hostUnitId};
    g_hostEntry(kHostUnitDestroyed, &record);
}

void RegisterUnit(CKivCodeEditorWnd* unit) {
    // A later unit with the same ids replaces the earlier entry.
    Units()[{unit->m_hostWindowId, unit->m_hostUnitId}] = unit;
}

void UnregisterUnit(CKivCodeEditorWnd* unit) {
    auto& units = Units();
    auto it = units.find({unit->m_hostWindowId, unit->m_hostUnitId});
    // Erases only when the entry is still this unit, so a unit whose ids another unit has since
    // taken leaves that newer entry in place.
    if (it != units.end() && it->second == unit) units.erase(it);
}

CKivCodeEditorWnd* FindUnit(int32_t hostWindowId, int32_t hostUnitId) {
    auto& units = Units();
    auto it = units.find({hostWindowId, hostUnitId});
    return it != units.end() ? it->second : nullptr;
}

int KivNotify(int code, intptr_t value) {
    if (code != 1) return -1;
    // Builds the process-wide editor state on this notification, then keeps the value as the
    // host's entry.
    GetEditorGlobals();
    g_hostEntry = reinterpret_cast<HostEntry>(value);
    return 0;
}

UnitOperation KivUnitInterface(int code) {
    // Codes 2, 3 and 7, and any other unlisted code, return monostate.
    switch (code) {
        case 1:
            return &CreateKivUnit;
        case 4:
            return &PropertyWritten;
        case 5:
            return &DesignData;
        case 6:
            return &ReadProperty;
        case 8:
            return &KeyQuery;
        default:
            return std::monostate{};
    }
}

const ComponentLibrary& KivComponentLibrary() {
    // The lambda runs once, on the first call, and the editor state is built before the tables are
    // referenced.
    static const ComponentLibrary library = [] {
        GetEditorGlobals();
        ComponentLibrary lib;
        lib.types.push_back(ComponentType{"Kiv的代码编辑框", "KivCodeEditor", true,
                                          &KivPropertyTable(), &KivEventTable(),
                                          &KivUnitInterface});
        // The record type has no properties, events or interface entry, so its three pointers are
        // null.
        lib.types.push_back(ComponentType{"Kiv的代码编辑信息", "KivCodeEditTypeInfo", false,
                                          nullptr, nullptr, nullptr});
        lib.methods = &KivMethodTable();
        lib.notify = &KivNotify;
        return lib;
    }();
    return library;
}

const std::vector<EventEntry>& KivEventTable() {
    // Each argument list must match the values EventArguments builds for that event.
    static const std::vector<EventEntry> events = {
        {0, "TextChanged", {}},
        {1, "CharsTyped", {ValueType::Text}},
        {2, "BackspacePressed", {ValueType::Int}},
        {3, "DeletePressed", {ValueType::Int}},
        {4, "EnterPressed", {}},
        {5, "GotFocus", {}},
        {6, "LostFocus", {}},
        {7, "ContextMenuRequested", {}},
        {8, "CaretMoved", {}},
        {9, "CharactersLost", {ValueType::Int}},
    };
    return events;
}
