// EditorGlobals: the process-wide editor state every unit shares, built once on first use.
#pragma once

#include "editor/document/block_pool.h"
#include "editor/document/edit_info.h"
#include "editor/document/scratch_buffer.h"
#include "editor/view/view_globals.h"
#include "platform/code_page.h"
#include "platform/keys.h"

// Not synchronised: everything runs on the user-interface thread. The members refer to the
// engine's own process-wide objects, so the component and the engine always agree on them.
struct EditorGlobals {
    FontMetrics& metrics;
    const platform::LeadByteTable& leadBytes;
    platform::CursorKind arrowCursor;
    platform::CursorKind iBeamCursor;
    platform::CursorKind crossCursor;
    EditInfo& defaultEditInfo;
    BlockPools& pools;
    ScratchCache& scratchCache;
};

// Built on the first call (when the component library is first used) and kept until exit.
const EditorGlobals& GetEditorGlobals();
