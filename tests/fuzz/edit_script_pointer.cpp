// Edit-script actions of the mouse, the clipboard and drag-and-drop.
#include <algorithm>

#include "tests/fuzz/edit_script_actions.h"
#include "tests/fuzz/fuzz_checks.h"

namespace fuzz {
namespace {

// Paste modes as the host passes them: stream or own column block, block, append to rows,
// and values outside that set.
constexpr int kPasteModes[] = {0, 1, 2, 3, -1};
// ClipboardStep allows append-copies and append-cuts only while the clipboard holds at most this
// many bytes (262144).
constexpr size_t kMaxClipboardBytes = 256 * 1024;

// A point in the line-number bar (or at its edge when the bar is hidden).
ClientPoint NumberBarPoint(EditorDriver& editor, Script& script) {
    const platform::Rect bar = editor.View().m_rcNumberBar;
    // Clamped to at least 1 so the modulo below never divides by zero when the bar has no width;
    // for a bar from 0 to 30, a byte of 45 gives x = 15.
    const int width = std::max(1, bar.right - bar.left);
    // y runs from 4 above the bar's top to 251 below it, so some presses land just outside the
    // bar.
    return ClientPoint{bar.left + script.Byte() % width, script.Byte() + bar.top - 4};
}

// A point on the first selected row at the selection's start, inside it when possible.
ClientPoint PointInSelection(CPfxEditView& view) {
    // Without a selection the press goes to the client origin.
    if (!view.HasSelection()) return ClientPoint{0, 0};
    const int row = view.m_nSelFirstRow;
    const LineRecord& record = view.GetDoc()->rows[row];
    // Clamping to the row length keeps the position on the row even when the recorded selection
    // start lies past the row's end.
    TextPos start{std::min(record.selStart, record.rowLength), row};
    // One pixel right of the start's x, so the point falls on the selected character rather than
    // on its left edge.
    const int x = view.XOfPosition(start) + 1;
    return ClientPoint{view.TextToClientX(x), view.TextToClientY(view.RowTop(row)) + 1};
}

}  // namespace

ClientPoint ReadPoint(Script& script) {
    // x spans -24..996 and y spans -20..298, so points reach outside the client area on every
    // side; a byte of 6 gives x = 0.
    const int x = script.Byte() * 4 - 24;
    const int y = script.Byte() * 5 / 4 - 20;
    return ClientPoint{x, y};
}

const char* MouseStep(EditorDriver& editor, Script& script) {
    const uint8_t kind = script.Byte();
    // Bits 0x10, 0x20 and 0x40 give the modifiers, and the low three bits choose the case, so any
    // modifier set can pair with any action.
    const bool shift = kind & 0x10, ctrl = kind & 0x20, alt = kind & 0x40;
    const ClientPoint at = ReadPoint(script);
    switch (kind % 8) {
        case 0:
            editor.LeftDown(at.x, at.y, shift, ctrl, alt);
            editor.LeftUp(at.x, at.y);
            return "click";
        case 1:
            editor.LeftDown(at.x, at.y, shift, ctrl, alt);
            return "left button down";
        case 2:
            editor.MouseMove(at.x, at.y);
            return "mouse move";
        case 3:
            editor.LeftUp(at.x, at.y);
            return "left button up";
        case 4:
            // A plain press and release come before the double-click message, at the same point,
            // without modifiers.
            editor.LeftDown(at.x, at.y, false, false, false);
            editor.LeftUp(at.x, at.y);
            editor.DoubleClick(at.x, at.y);
            return "double-click (button held)";
        case 5: {
            const ClientPoint to = ReadPoint(script);
            editor.LeftDown(at.x, at.y, shift, ctrl, alt);
            // The drag passes through the midpoint before reaching its end; integer division
            // truncates toward zero, so -24 and 5 give -9.
            editor.MouseMove((at.x + to.x) / 2, (at.y + to.y) / 2);
            editor.MouseMove(to.x, to.y);
            editor.LeftUp(to.x, to.y);
            return alt ? "column drag" : "drag";
        }
        case 6: {
            // The bar point's two bytes are read after the point's, so `at` only supplies the row
            // the sweep ends on.
            const ClientPoint bar = NumberBarPoint(editor, script);
            editor.LeftDown(bar.x, bar.y, shift, false, false);
            // The cursor stays at the bar's x and moves to at.y, sweeping rows within the bar;
            // only shift is passed to the press.
            editor.MouseMove(bar.x, at.y);
            editor.LeftUp(bar.x, at.y);
            return "line-number bar";
        }
        default:
            editor.RightDown(at.x, at.y);
            editor.RightUp(at.x, at.y);
            return "right button";
    }
}

const char* ClipboardStep(EditorDriver& editor, Script& script) {
    CPfxEditView& view = editor.View();
    const uint8_t kind = script.Byte();
    // Appending copies grow the clipboard without bound; past the text limit they copy anew.
    const bool append = (kind & 0x10) && editor.Clipboard().Bytes().size() <= kMaxClipboardBytes;
    // Choices 0 to 4 are explicit, and 5 falls to the default.
    switch (kind % 6) {
        case 0:
            view.Copy(append);
            return append ? "append-copy" : "copy";
        case 1:
            view.Cut(append);
            return append ? "append-cut" : "cut";
        case 2: {
            // byte % 5 picks the mode, so a byte of 4 gives -1, outside the host's set.
            const int mode = kPasteModes[script.Byte() % std::size(kPasteModes)];
            view.Paste(-1, -1, mode);
            return "paste at the caret";
        }
        case 3: {
            const int mode = kPasteModes[script.Byte() % std::size(kPasteModes)];
            // Small gives -1..12 for the line and -1..40 for the offset, so positions before the
            // start and past the end are tried.
            const int line = script.Small(12), offset = script.Small(40);
            view.Paste(line, offset, mode);
            return "paste at a position";
        }
        case 4:
            // The text comes from ReadReplacement, so it can be a fixed edge-case text or up to 12
            // raw script bytes.
            editor.Clipboard().SetTextAsOtherProgram(ReadReplacement(script));
            return "clipboard from another program";
        default:
            if (kind & 0x20) editor.Clipboard().Empty();
            // Every run of this case sets the refusal anew from bit 0x40, so a run with the bit
            // clear passes false.
            editor.Clipboard().RefuseWrites(kind & 0x40);
            return "clipboard emptied or locked";
    }
}

const char* DragDropStep(EditorDriver& editor, Script& script) {
    const uint8_t kind = script.Byte();
    const bool ctrl = kind & 0x10;
    const ClientPoint drop = ReadPoint(script);
    // Cases 0 to 2 drag out of this view, and 3 drops text from outside with its own replacement
    // text.
    if (kind % 4 == 3) {
        editor.DropFromOtherProgram(drop.x, drop.y, ReadReplacement(script), ctrl);
        return "drop from another program";
    }
    using End = EditorDriver::DragEnd;
    const End end = kind % 4 == 0 ? End::Cancel : kind % 4 == 1 ? End::OtherProgram : End::SameView;
    // The second view is tried only for same-view drops with bit 0x20; when
    // ScriptNextDragToSecondView returns false, the plain same-view script is armed instead.
    const bool toSecondView = end == End::SameView && (kind & 0x20) &&
                              editor.ScriptNextDragToSecondView(drop.x, drop.y, ctrl);
    // The drag end is armed before the press, so the drag the press starts finds it.
    if (!toSecondView) editor.ScriptNextDrag(end, drop.x, drop.y, ctrl);
    const ClientPoint from = PointInSelection(editor.View());
    // The press lands inside the selection when there is one.
    editor.LeftDown(from.x, from.y, false, false, false);
    editor.LeftUp(from.x, from.y);
    // A press outside the selection started no drag: the script must not reach a later one.
    editor.ScriptNextDrag(End::Cancel, 0, 0, false);
    if (toSecondView) return ctrl ? "drag copy to the second view" : "drag move to the second view";
    return end == End::SameView ? (ctrl ? "drag copy" : "drag move") : "drag out or cancelled";
}

}  // namespace fuzz
