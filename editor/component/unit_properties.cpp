// The window unit's properties: the table, and reads and writes by index as the table says.
#include <algorithm>
#include <array>
#include <climits>
#include <cstring>

#include "editor/component/component_internal.h"

namespace {

using Kind = PropertyEntry::Kind;

// The serialised font is copied into the host's fixed-size font value, as many bytes as that value
// holds.
HostValue FontValue(const platform::LogFont& font) {
    const std::vector<uint8_t> bytes = LogFontBytes(font);
    HostValue::FontBytes out{};
    std::memcpy(out.data(), bytes.data(), out.size());
    return HostValue::Font(out);
}

// ---- Design properties: the record in design mode, the live document or view otherwise ----

struct DesignFlag {
    int index;
    // The record's field is reached through a pointer to member, so one row serves both the record
    // and the live unit.
    int32_t DesignRecord::*field;
    // Reads the document's or view's current value; it is only called when HasView holds.
    int32_t (*live)(const CKivCodeEditorWnd& unit);
    // Applies the value to the view or document; it is only called when HasView holds.
    void (*set)(CKivCodeEditorWnd& unit, bool on);
};

// The rows for indices 9 to 14. An index not listed here falls through to the live properties.
const std::array<DesignFlag, 6> kDesignFlags = {{
    {9, &DesignRecord::showLineNumbers,
     [](const CKivCodeEditorWnd& u) { return u.m_pDoc->ShowLineNumbers; },
     [](CKivCodeEditorWnd& u, bool on) { u.m_pView->SetShowLineNumbers(on); }},
    {10, &DesignRecord::showRuler, [](const CKivCodeEditorWnd& u) { return u.m_pDoc->ShowRuler; },
     [](CKivCodeEditorWnd& u, bool on) { u.m_pView->SetShowRuler(on); }},
    {11, &DesignRecord::showLineBreaks,
     [](const CKivCodeEditorWnd& u) { return u.m_pDoc->ShowLineBreaks; },
     [](CKivCodeEditorWnd& u, bool on) { u.m_pView->SetShowLineBreaks(on); }},
    {12, &DesignRecord::showWhitespace,
     [](const CKivCodeEditorWnd& u) { return u.m_pDoc->ShowWhitespace; },
     [](CKivCodeEditorWnd& u, bool on) { u.m_pView->SetShowWhitespace(on); }},
    // Read-only changes no pixel, so nothing is redrawn.
    {13, &DesignRecord::readOnly, [](const CKivCodeEditorWnd& u) { return u.m_pDoc->ReadOnly; },
     [](CKivCodeEditorWnd& u, bool on) { u.m_pDoc->ReadOnly = on ? 1 : 0; }},
    {14, &DesignRecord::overwriteMode,
     [](const CKivCodeEditorWnd& u) { return u.m_pView->m_bOverwrite; },
     [](CKivCodeEditorWnd& u, bool on) { u.m_pView->m_bOverwrite = on ? 1 : 0; }},
}};

// A linear search; it returns null for any index not in the table.
const DesignFlag* FindDesignFlag(int index) {
    for (const DesignFlag& flag : kDesignFlags) {
        if (flag.index == index) return &flag;
    }
    return nullptr;
}

// A unit in design mode counts as having no view even when a view pointer is set. Its design flags
// then come from the record, and its run-time properties read as None.
bool HasView(const CKivCodeEditorWnd& unit) {
    return !unit.m_bDesignMode && unit.m_pView != nullptr;
}

// ---- Run-time and read-only properties ------------------------------------------------------

bool ReadOnlyDoc(const CKivCodeEditorWnd& u) {
    return u.m_pDoc->ReadOnly != 0;
}

// A run-time or read-only property: a reader, and a writer that is null when the host may only
// read it.
struct LiveProperty {
    int index;
    HostValue (*read)(const CKivCodeEditorWnd& unit);
    void (*write)(CKivCodeEditorWnd& unit, const HostValue& value);  // null: read-only
};

const std::array<LiveProperty, 13> kLiveProperties = {{
    {15, [](const CKivCodeEditorWnd& u) { return HostValue::Text(u.m_pDoc->GetTitle()); },
     [](CKivCodeEditorWnd& u, const HostValue& v) { u.m_pDoc->SetTitle(v.AsText()); }},
    {16, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pDoc->IsModified()); },
     [](CKivCodeEditorWnd& u, const HostValue& v) { u.m_pDoc->SetModifiedFlag(v.AsBool()); }},
    {17, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pView->HasSelection()); },
     nullptr},
    {18, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pView->CanUndo()); }, nullptr},
    {19, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pView->CanRedo()); }, nullptr},
    {20,
     [](const CKivCodeEditorWnd& u) {
         // True only when the document is writable and holds at least one byte of text.
         return HostValue::Bool(!ReadOnlyDoc(u) && u.m_pDoc->textLength > 0);
     },
     nullptr},
    {21,
     [](const CKivCodeEditorWnd& u) {
         // True only when the document is writable and something is selected.
         return HostValue::Bool(!ReadOnlyDoc(u) && u.m_pView->HasSelection());
     },
     nullptr},
    {22, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pView->HasSelection()); },
     nullptr},
    {23, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pView->CanPaste()); },
     nullptr},
    {24, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pView->CanPasteColumn()); },
     nullptr},
    // Writing it is the host's wrap switch: false wraps at the window's edge, true unwraps.
    {25, [](const CKivCodeEditorWnd& u) { return HostValue::Bool(u.m_pDoc->wrapMode == 0); },
     [](CKivCodeEditorWnd& u, const HostValue& v) {
         u.m_pView->SetWrapMode(v.AsBool() ? 0 : 1, 0);
     }},
    {26,
     [](const CKivCodeEditorWnd& u) {
         // All three must hold: selection mode 2, a selection, and non-empty text. Any one missing
         // gives false.
         return HostValue::Bool(u.m_pView->m_nSelMode == 2 && u.m_pView->HasSelection() &&
                                u.m_pDoc->textLength > 0);
     },
     // True arms column mode for the next mouse drag, as Alt does; false does nothing.
     [](CKivCodeEditorWnd& u, const HostValue& v) {
         if (v.AsBool()) u.m_pView->m_bColumnDragging = 1;
     }},
    // Characters the last load replaced because the code page lacks them.
    {27,
     [](const CKivCodeEditorWnd& u) {
         const int64_t lost = u.m_pDoc->replacedCharacters;
         // Clamped so the count fits the host's 32-bit integer: 3,000,000,000 lost characters read
         // as 2147483647.
         return HostValue::Int(static_cast<int32_t>(std::min<int64_t>(lost, INT32_MAX)));
     },
     nullptr},
}};

const LiveProperty* FindLiveProperty(int index) {
    for (const LiveProperty& p : kLiveProperties) {
        if (p.index == index) return &p;
    }
    return nullptr;
}

}  // namespace

// Built once on the first call and then shared. Each entry's position in the vector equals its
// index. The common properties 0 to 7 are listed, but ReadUnitProperty and WriteUnitProperty do
// not handle them.
const std::vector<PropertyEntry>& KivPropertyTable() {
    static const std::vector<PropertyEntry> table = {
        {0, "Left", ValueType::Int, Kind::Common},
        {1, "Top", ValueType::Int, Kind::Common},
        {2, "Width", ValueType::Int, Kind::Common},
        {3, "Height", ValueType::Int, Kind::Common},
        {4, "Tag", ValueType::Text, Kind::Common},
        {5, "Visible", ValueType::Bool, Kind::Common},
        {6, "Disabled", ValueType::Bool, Kind::Common},
        {7, "MousePointer", ValueType::Cursor, Kind::Common},
        {8, "Font", ValueType::Font, Kind::Design},
        {9, "ShowLineNumbers", ValueType::Bool, Kind::Design},
        {10, "ShowRuler", ValueType::Bool, Kind::Design},
        {11, "ShowLineBreaks", ValueType::Bool, Kind::Design},
        {12, "ShowWhitespace", ValueType::Bool, Kind::Design},
        {13, "ReadOnly", ValueType::Bool, Kind::Design},
        {14, "OverwriteMode", ValueType::Bool, Kind::Design},
        {15, "Title", ValueType::Text, Kind::RunTime},
        {16, "Modified", ValueType::Bool, Kind::RunTime},
        {17, "HasSelection", ValueType::Bool, Kind::ReadOnly},
        {18, "CanUndo", ValueType::Bool, Kind::ReadOnly},
        {19, "CanRedo", ValueType::Bool, Kind::ReadOnly},
        {20, "HasEditableText", ValueType::Bool, Kind::ReadOnly},
        {21, "CanCut", ValueType::Bool, Kind::ReadOnly},
        {22, "CanCopy", ValueType::Bool, Kind::ReadOnly},
        {23, "CanPaste", ValueType::Bool, Kind::ReadOnly},
        {24, "CanPasteColumn", ValueType::Bool, Kind::ReadOnly},
        {25, "WrapOff", ValueType::Bool, Kind::ReadOnly},
        {26, "ColumnSelection", ValueType::Bool, Kind::RunTime},
        {27, "LostCharacters", ValueType::Int, Kind::ReadOnly},
    };
    return table;
}

// The font (8) is always read from the unit, with or without a view. The design flags (9 to 14)
// come from the live view when there is one, and from the record otherwise. Everything else needs
// a view and reads as None without one, as do unlisted indices such as 0 to 7 or 28.
HostValue ReadUnitProperty(CKivCodeEditorWnd& unit, int index) {
    if (index == 8) return FontValue(unit.m_font);
    if (const DesignFlag* flag = FindDesignFlag(index)) {
        const int32_t value = HasView(unit) ? flag->live(unit) : unit.m_design.*(flag->field);
        return HostValue::Bool(value != 0);
    }
    const LiveProperty* live = FindLiveProperty(index);
    if (live == nullptr || !HasView(unit)) return HostValue::None();
    return live->read(unit);
}

void WriteUnitProperty(CKivCodeEditorWnd& unit, int index, const HostValue& value) {
    if (index == 8) {
        const HostValue::FontBytes bytes = value.AsFont();
        // ChooseUnitFont may swap an unusable font for the GUI font, so reading property 8 back
        // can differ from what was written.
        ChooseUnitFont(unit, LogFontFromBytes(bytes.data()));
        // Without a view only the unit and its record change.
        if (!HasView(unit)) return;
        InstallFontInView(unit);
        // After the refresh, focus goes to the view's window when it has one.
        if (platform::WindowServices* window = unit.m_pView->Window()) window->SetFocus();
        return;
    }
    if (const DesignFlag* flag = FindDesignFlag(index)) {
        // The record is also the cache of the design properties, so it follows every write.
        unit.m_design.*(flag->field) = value.AsBool() ? 1 : 0;
        if (HasView(unit)) flag->set(unit, value.AsBool());
        return;
    }
    const LiveProperty* live = FindLiveProperty(index);
    // Writes to entries without a writer, to unknown indices, and to any run-time property while
    // the unit has no view are dropped silently.
    if (live == nullptr || live->write == nullptr || !HasView(unit)) return;
    live->write(unit, value);
}
