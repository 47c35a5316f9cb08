// Edit-script actions that call a component unit's methods by number, as a host program does.
// The text a unit reports must agree with its document.
#include <cstdint>

#include "editor/component/host_value.h"
#include "tests/fuzz/edit_script_actions.h"
#include "tests/fuzz/fuzz_checks.h"

namespace fuzz {
namespace {

using V = HostValue;

// The document's text as GetText gives it: lines joined by the document's line ends.
std::string TextWithLineEnds(const CPfxEditDoc& doc) {
    // The separator follows the document's style, with CR LF for any style other than LF or CR.
    const char* lineEnd = doc.lineEndStyle == kLineEndLf   ? "\n"
                          : doc.lineEndStyle == kLineEndCr ? "\r"
                                                           : "\r\n";
    std::string text;
    // Continuation rows are skipped entirely, so only rows starting a line add a separator and
    // their text. For rows "ab" and "cd" in LF style the result is "ab\ncd", with no trailing line
    // end. A row whose length field is zero or negative adds no text.
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        if (row.flags & kRowContinuation) continue;
        if (r > 0) text += lineEnd;
        if (row.lineLengthOrBack > 0)
            text.append(row.text, static_cast<size_t>(row.lineLengthOrBack));
    }
    return text;
}

// GetTextLength is the document's running count, which starts as the loaded bytes: a text with
// mixed line breaks counts each as it came while GetText writes them all in one style. Edits
// count both alike, so the difference stays what the load made it.
void CheckReportedText(EditorDriver& editor, MethodState& state) {
    const CPfxEditDoc& doc = editor.Doc();
    // The reported text must match the lines rebuilt from the document's rows, byte for byte.
    const std::string text = editor.CallMethod(15, {}).AsText();
    Check(text == TextWithLineEnds(doc), "GetText differs from the document's lines");
    // If a load counted 6 bytes and GetText returns 7, the skew of -1 is recorded on first sight,
    // and every later check must find -1 again until SetText clears it.
    const int skew = editor.CallMethod(36, {}).AsInt() - static_cast<int>(text.size());
    if (!state.lengthSkewKnown) {
        state.lengthSkew = skew;
        state.lengthSkewKnown = true;
    }
    Check(skew == state.lengthSkew, "GetTextLength drifted from the length of GetText by " +
                                        std::to_string(skew - state.lengthSkew));
    // The reported line count must equal the document's lineCount field.
    Check(editor.CallMethod(34, {}).AsInt() == doc.lineCount,
          "GetLineCount differs from the lines");
}

// Two positions, each read as Small(12) then Small(40), the same shape GoToPosition and
// InsertTextAt take for one position.
std::vector<HostValue> RangeArgs(Script& script) {
    return {V::Int(script.Small(12)), V::Int(script.Small(40)), V::Int(script.Small(12)),
            V::Int(script.Small(40))};
}

}  // namespace

// Without host methods no byte is read, so the script stays aligned for the other families. The
// low four bits of kind pick the method. Bit 0x80, and in some cases bits 0x08 to 0x40, supply
// flags independently of that choice.
const char* MethodStep(EditorDriver& editor, Script& script, MethodState& state) {
    if (!editor.HasMethods()) return "no methods";
    const uint8_t kind = script.Byte();
    const bool flag = kind & 0x80;
    switch (kind % 16) {
        case 0:
            CheckReportedText(editor, state);
            return "GetText, GetTextLength, GetLineCount";
        case 1: {
            // The references only receive results; the values are discarded, and the calls exist
            // to exercise the methods.
            int32_t a = 0, b = 0, c = 0, d = 0;
            editor.CallMethod(0, {V::IntRef(&a), V::IntRef(&b), V::IntRef(&c), V::IntRef(&d)});
            editor.CallMethod(6, {V::Bool(flag), V::IntRef(&a), V::IntRef(&b)});
            editor.CallMethod(11, {});
            editor.CallMethod(12, {V::Int(script.Small(12))});
            return "GetSelection, GetCaretPosition, GetSelectedText, GetLineLength";
        }
        case 2:
            editor.CallMethod(1, RangeArgs(script));
            return "DeleteRange";
        case 3:
            editor.CallMethod(14, RangeArgs(script));
            return "SelectRange";
        case 4: {
            const std::string text = ReadReplacement(script);
            editor.CallMethod(40,
                              {V::Int(script.Small(12)), V::Int(script.Small(40)), V::Text(text)});
            return "InsertTextAt";
        }
        case 5: {
            // Bit 0x80 picks Cut over Copy, and bit 0x40 is the single flag both take.
            const int number = flag ? 26 : 28;
            editor.CallMethod(number, {V::Bool(kind & 0x40)});
            return flag ? "Cut" : "Copy";
        }
        case 6:
            editor.CallMethod(
                27, {V::Int(script.Small(12)), V::Int(script.Small(40)), V::Int(script.Small(3))});
            return "Paste";
        case 7:
            editor.CallMethod(flag ? 30 : 29, {});
            return flag ? "Redo" : "Undo";
        case 8: {
            constexpr int kTransforms[] = {2, 16, 18, 31, 37, 39};
            // A second byte picks one of the six numbers. Of these, 2 and 37 take one boolean
            // argument and the rest take none.
            const int number = kTransforms[script.Byte() % std::size(kTransforms)];
            const bool takesFlag = number == 2 || number == 37;
            editor.CallMethod(number, takesFlag ? std::vector<HostValue>{V::Bool(flag)}
                                                : std::vector<HostValue>{});
            return "a transformation method";
        }
        case 9: {
            // a and b seed the search start; c and d are zeroed references for the method to fill.
            int32_t a = script.Small(12), b = script.Small(40), c = 0, d = 0;
            const std::string pattern = ReadPattern(editor, script);
            editor.CallMethod(13, {V::IntRef(&a), V::IntRef(&b), V::IntRef(&c), V::IntRef(&d),
                                   V::Text(pattern), V::Bool(kind & 0x10), V::Bool(kind & 0x20),
                                   V::Bool(flag), V::Bool(kind & 0x40), V::Bool(kind & 0x08)});
            return "FindText";
        }
        case 10: {
            std::vector<HostValue> args = RangeArgs(script);
            args.push_back(V::Text(ReadPattern(editor, script)));
            args.push_back(V::Text(ReadReplacement(script)));
            // Four flags are appended in bit order 0x10, 0x20, 0x40, 0x80 after the range, pattern
            // and replacement.
            for (const int bit : {0x10, 0x20, 0x40, 0x80}) args.push_back(V::Bool(kind & bit));
            editor.CallMethod(35, std::move(args));
            return "ReplaceText";
        }
        case 11:
            editor.CallMethod(9,
                              {V::Int(script.Small(4)), V::Int(script.Small(12)), V::Bool(flag)});
            return "SetBookmark";
        case 12:
            // Bit 0x80 picks method 32 over method 7.
            editor.CallMethod(flag ? 32 : 7, {V::Int(script.Small(12)), V::Bool(kind & 0x40)});
            return "NextBookmark or PreviousBookmark";
        case 13:
            editor.CallMethod(flag ? 33 : 38, {});
            return flag ? "GoToMatchingWord" : "ClearBookmarks";
        case 14:
            editor.CallMethod(8, {V::Int(script.Small(12)), V::Int(script.Small(40))});
            return "GoToPosition";
        default:
            // A whole-text replacement starts a new history and a new load count. The skew is
            // therefore forgotten, and the next CheckReportedText records it afresh.
            editor.CallMethod(17, {V::Text(ReadReplacement(script))});
            state.textReplaced = true;
            state.lengthSkewKnown = false;
            return "SetText";
    }
}

}  // namespace fuzz
