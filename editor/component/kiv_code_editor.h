// The editor as a component: registration, entry points, host values and the language record.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "editor/component/host_value.h"
#include "editor/component/kiv_code_editor_wnd.h"

class EditInfo;

/// The record type `KivCodeEditTypeInfo`: owns one language definition from its constructor
/// (method 41) to its destructor (method 42); null outside that time.
struct KivCodeEditTypeInfo {
    EditInfo* info = nullptr;
};

// ---- What the component tells the host -----------------------------------------------------

/// Codes the component passes to the host's entry.
enum HostNotifyCode : int {
    kHostEventRaised = 1,   ///< record: HostEventRecord
    kHostUnitDestroyed = 2  ///< record: HostUnitRecord
};

/// An event on its way to the host's handler. The host sets `returned` and `value` when its
/// handler returned a value; the component reads them after the call.
struct HostEventRecord {
    int32_t hostWindowId = 0;
    int32_t hostUnitId = 0;
    int32_t number = 0;
    std::vector<HostValue> args;
    bool returned = false;
    HostValue value;
};

struct HostUnitRecord {
    int32_t hostWindowId = 0;
    int32_t hostUnitId = 0;
};

/// The host's notification entry: (code, record); the result is ignored.
using HostEntry = int (*)(int code, void* record);

/// The component's notification entry. Code 1 hands over the host's entry (`value` is a
/// HostEntry) and returns 0; any other code returns -1.
int KivNotify(int code, intptr_t value);

// ---- Unit operations (interface entry) -------------------------------------------------------

struct UnitCreateArgs {
    const uint8_t* designData = nullptr;  ///< the design record; none: the defaults
    size_t designLength = 0;
    unsigned style = 0;
    void* parent = nullptr;  ///< the host's native parent window
    int controlId = 0;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    int32_t hostWindowId = 0;
    int32_t hostUnitId = 0;
    bool designMode = false;
};

using CreateOperation = CKivCodeEditorWnd* (*)(const UnitCreateArgs& args);
/// index is the property index minus 8.
using PropertyWrittenOperation = void (*)(CKivCodeEditorWnd* unit, int index,
                                          const HostValue& value);
using DesignDataOperation = std::vector<uint8_t> (*)(CKivCodeEditorWnd* unit);
using ReadPropertyOperation = HostValue (*)(CKivCodeEditorWnd* unit, int index);
using KeyQueryOperation = bool (*)(CKivCodeEditorWnd* unit, int key);
using UnitOperation = std::variant<std::monostate, CreateOperation, PropertyWrittenOperation,
                                   DesignDataOperation, ReadPropertyOperation, KeyQueryOperation>;

/// The window unit's interface entry: 1 create, 4 property written, 5 get design data, 6 read
/// property, 8 key query; any other code gives none (monostate).
UnitOperation KivUnitInterface(int code);

// ---- Tables ----------------------------------------------------------------------------------

enum class ValueType { None, Int, Bool, Text, IntRef, Record, Font, Cursor };

struct PropertyEntry {
    int index;
    const char* name;
    ValueType type;
    enum class Kind { Common, Design, RunTime, ReadOnly } kind;
};

struct EventEntry {
    int number;
    const char* name;
    std::vector<ValueType> args;
};

struct MethodParam {
    const char* name;
    ValueType type;
    bool optional = false;
};

/// The hidden first argument: the unit's host ids for unit methods, the record for record
/// methods.
struct MethodTarget {
    int32_t hostWindowId = 0;
    int32_t hostUnitId = 0;
    KivCodeEditTypeInfo* record = nullptr;
};

using MethodHandler = HostValue (*)(const MethodTarget& target, const std::vector<HostValue>& args);

struct MethodEntry {
    int number;
    const char* name;
    enum class Owner { Unit, Record } owner;
    std::vector<MethodParam> params;
    ValueType result;
    MethodHandler call;
};

struct ComponentType {
    const char* name;         ///< the host's caption
    const char* englishName;  ///< the name used in code
    bool isWindowUnit;
    const std::vector<PropertyEntry>* properties;  ///< null for the record type
    const std::vector<EventEntry>* events;         ///< null for the record type
    UnitOperation (*interfaceEntry)(int code);     ///< null for the record type
};

struct ComponentLibrary {
    std::vector<ComponentType> types;  ///< the window unit, then the record type
    const std::vector<MethodEntry>* methods;
    int (*notify)(int code, intptr_t value);
};

/// The library registration; building it also builds the component-wide state.
const ComponentLibrary& KivComponentLibrary();

const std::vector<MethodEntry>& KivMethodTable();
const std::vector<PropertyEntry>& KivPropertyTable();
const std::vector<EventEntry>& KivEventTable();

/// The unit with these host ids; null when none exists.
CKivCodeEditorWnd* FindUnit(int32_t hostWindowId, int32_t hostUnitId);
