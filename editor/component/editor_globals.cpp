// EditorGlobals: gathers the engine's process-wide objects once.
#include "editor/component/editor_globals.h"

const EditorGlobals& GetEditorGlobals() {
    // Made once, on the first call, as a function-local static. The cursors are the arrow, I-beam
    // and cross kinds.
    static const EditorGlobals globals{
        EditorFontMetrics(),       platform::AnsiCodePage().LeadBytes(),
        platform::CursorKind::Arrow, platform::CursorKind::IBeam,
        platform::CursorKind::Cross, DefaultEditInfo(),
        EditorPools(),             EditorScratchCache(),
    };
    return globals;
}
