// Whether a position lies inside a comment or string run, decided as colouring decides it.
#pragma once

#include "editor/document/text_types.h"

class EditInfo;

// True when a comment or string rule opened before `offset` or at it, in the row or carried
// into it by its lexical state (which must be up to date), and has not closed before it.
bool IsInsideRuleRun(const LineRecord& row, const EditInfo& info, int offset);
