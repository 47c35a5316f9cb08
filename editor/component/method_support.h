// Helpers for the method table: argument access with the host's conversions, and adapters that
// find a method's unit or record before calling its handler.
#pragma once

#include <string>
#include <vector>

#include "editor/component/component_internal.h"

// The arguments of one call; an argument the host left out reads as none.
class MethodArgs {
public:
    explicit MethodArgs(const std::vector<HostValue>& values) : m_values(values) {}
    const HostValue& operator[](size_t i) const {
        static const HostValue none;
        return i < m_values.size() ? m_values[i] : none;
    }
    int32_t Int(size_t i) const { return (*this)[i].AsInt(); }
    bool Bool(size_t i) const { return (*this)[i].AsBool(); }
    std::string Text(size_t i) const { return (*this)[i].AsText(); }

private:
    const std::vector<HostValue>& m_values;
};

using UnitHandler = HostValue (*)(CKivCodeEditorWnd& unit, const MethodArgs& args);
using RecordHandler = HostValue (*)(KivCodeEditTypeInfo& record, const MethodArgs& args);

// A unit method needs a created unit with its view; without one it does nothing.
template <UnitHandler Handler>
HostValue OnUnit(const MethodTarget& target, const std::vector<HostValue>& args) {
    CKivCodeEditorWnd* unit = FindUnit(target.hostWindowId, target.hostUnitId);
    if (unit == nullptr || unit->m_pView == nullptr) return HostValue::None();
    return Handler(*unit, MethodArgs(args));
}

template <RecordHandler Handler>
HostValue OnRecord(const MethodTarget& target, const std::vector<HostValue>& args) {
    if (target.record == nullptr) return HostValue::None();
    return Handler(*target.record, MethodArgs(args));
}

// ---- Handlers defined in their own files ---------------------------------------------------
HostValue LoadFromFileMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SaveToFileMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue GetTextMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SetTextMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue PrintPreviewMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SetLanguageMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue ConstructLanguageRecord(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue DestroyLanguageRecord(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue SetLineMarksMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SetLineBytesTextsMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SetBytesMarginVisibleMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SetExecutionLineMethod(CKivCodeEditorWnd& unit, const MethodArgs& args);
HostValue SetWrapModeMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue SetKeywordCaseSensitiveMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue SetDelimitersMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue SetRuleMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue SetClassColourMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue AddKeywordClassMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
HostValue AddKeywordMethod(KivCodeEditTypeInfo& record, const MethodArgs& args);
