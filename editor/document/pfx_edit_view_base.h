// What the document needs from its editing views: the view layer derives CPfxEditView from it.
#pragma once

#include <functional>
#include <vector>

#include "editor/document/text_types.h"
#include "platform/document.h"

class EditInfo;

class CPfxEditViewBase : public platform::CView {
    PFX_DECLARE_DYNAMIC(CPfxEditViewBase)
public:
    // The language definition the view edits with (never null once the view exists).
    virtual EditInfo* GetEditInfo() const = 0;
    // Change notice: repaint or lay out rows after an edit; passed on to the other view.
    virtual void UpdateViews(int hint, int firstRow, int lastRow) = 0;
    // After an edit made through this view: the caret goes to `pos` (rows) and into sight.
    // `inserted` (with its length) is the text of a one-line insertion, so a caret that stays
    // on its row can advance by that text instead of measuring the row again; null otherwise.
    virtual void MoveCaretAfterEdit(TextPos pos, const char* inserted, int insertedLength) = 0;
    // Lays out one logical line (its head record, with the line's break flag) as rows for
    // the current wrap mode, appending them to `out`. With wrapping off: the head alone.
    virtual void WrapLine(const LineRecord& head, std::vector<LineRecord>& out) = 0;
    // Lays out the rows of a line from the row that starts at byte `from` (drawn from visual
    // column `column`), appending them to `out`, and stops after a break for which
    // `canResume(offset, column)` holds: from there the caller's old rows still fit. Returns
    // where it stopped, the line's length when it ran to the end, or -1 when the current wrap
    // mode cannot lay out part of a line (the caller then lays out the whole line).
    virtual int WrapLineFrom(const LineRecord& head, int from, int column,
                             const std::function<bool(int, int)>& canResume,
                             std::vector<LineRecord>& out) {
        (void)head, (void)from, (void)column, (void)canResume, (void)out;
        return -1;
    }
    // The font changed: rows wrapped at the window width are rebuilt, otherwise relaid out.
    virtual void RefreshAfterFontChange() = 0;
};
