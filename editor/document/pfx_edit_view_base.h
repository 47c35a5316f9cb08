// What the document needs from its editing views: the view layer derives CPfxEditView from it.
#pragma once

#include "platform/document.h"

class EditInfo;

class CPfxEditViewBase : public platform::CView {
    PFX_DECLARE_DYNAMIC(CPfxEditViewBase)
public:
    // The language definition the view edits with (never null once the view exists).
    virtual EditInfo* GetEditInfo() const = 0;
};
