// What the component's own files share: the unit registry, the host link and fonts.
#pragma once

#include "editor/component/kiv_code_editor.h"

class EditorEventSink;

// ---- Host link (component_entries.cpp) ---------------------------------------------------
// The events of every unit go through this sink to the host's entry.
EditorEventSink& ComponentEventSink();
void ReportUnitDestroyed(int32_t hostWindowId, int32_t hostUnitId);

// ---- Units (component_entries.cpp) ---------------------------------------------------------
void RegisterUnit(CKivCodeEditorWnd* unit);
void UnregisterUnit(CKivCodeEditorWnd* unit);
CKivCodeEditorWnd* CreateKivUnit(const UnitCreateArgs& args);

// ---- Fonts (unit_fonts.cpp) ---------------------------------------------------------------
// Whether the window system can make this font: a face name ended within its 32 bytes, a
// height within +-4096, a weight within 0..1000 and an installed family (an empty face lets
// the system choose).
bool CanCreateFont(const platform::LogFont& font);
// The stock GUI font's description from the window system (the system font without one).
platform::LogFont DefaultGuiFont();
// Takes `wanted` when it can be made, else the stock GUI font; stores the result in the
// design record and the unit's font.
void ChooseUnitFont(CKivCodeEditorWnd& unit, const platform::LogFont& wanted);
// Measures the unit's font for the views and lays the text out again.
void InstallFontInView(CKivCodeEditorWnd& unit);
