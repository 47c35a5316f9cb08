// Fuzz target: bytes decoded into a script of editor actions on a headless editor. After every
// action the line table, caret, selection and wrap numbering must be sound; at the end undoing
// everything must give the starting text and redoing everything the final text.
//
// The script's third byte chooses the action set: with bit 0x80 clear only the first eighteen
// actions (keys, typing, host edits, undo, scrolling, painting), so the inputs kept from before
// the mouse, clipboard, search and component actions existed still replay as they were found;
// with it set, every action, and bit 0x40 runs the script on a component unit instead of the
// plain headless editor.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "platform/code_page.h"
#include "platform/headless/headless_surface.h"
#include "platform/keys.h"
#include "tests/fuzz/edit_script_actions.h"
#include "tests/fuzz/edit_script_driver.h"
#include "tests/fuzz/edit_script_reader.h"
#include "tests/fuzz/fuzz_checks.h"

namespace {

using fuzz::EditorDriver;
using fuzz::Script;

constexpr uint8_t kExtendedActions = 0x80;
constexpr uint8_t kOnComponentUnit = 0x40;
constexpr int kBasicActionCount = 18;
constexpr int kExtendedActionCount = 25;
// Past this much text a script stops: a few replace-alls or pastes could otherwise grow it
// beyond what one run can check in time.
constexpr int64_t kMaxTextBytes = 256 * 1024;

constexpr int kKeys[] = {
    platform::VK_LEFT,  platform::VK_RIGHT, platform::VK_UP,     platform::VK_DOWN,
    platform::VK_HOME,  platform::VK_END,   platform::VK_PRIOR,  platform::VK_NEXT,
    platform::VK_BACK,  platform::VK_DELETE, platform::VK_RETURN, platform::VK_TAB,
    platform::VK_INSERT, platform::VK_ESCAPE, platform::VK_SPACE, 'A', 'Z', 'Y', 'C', 'V', 'X',
};

// A language with line, block and string rules so that painting walks lexical states; the
// extended actions also give it a pair of braces for going to the partner word.
EditInfo* MakeLanguage(bool withPairs) {
    auto* made = new EditInfo;
    made->SetRule(0, ";", nullptr);
    made->SetRule(2, "/*", "*/");
    made->SetRule(4, "\"", "\"");
    if (withPairs) made->SetRule(6, "{", "}");
    made->EscapeCharacter = '\\';
    const int instructions = made->AddKeywordClass("instructions", 0x123456);
    made->AddKeyword(instructions, "mov");
    made->AddKeyword(instructions, "<>");
    return made;
}

EditInfo& Language(bool withPairs) {
    static EditInfo* plain = MakeLanguage(false);
    static EditInfo* paired = MakeLanguage(true);
    return withPairs ? *paired : *plain;
}

void CheckCaretAndSelection(CPfxEditView& view, const std::string& when) {
    const CPfxEditDoc& doc = *view.GetDoc();
    const int row = view.m_nCaretRow;
    fuzz::Check(row >= 0 && row < doc.rowCount, when + ": caret row " + std::to_string(row));
    const LineRecord& record = doc.rows[row];
    const int offset = view.m_nCaretOffset;
    fuzz::Check(offset >= 0 && offset <= record.rowLength,
                when + ": caret offset " + std::to_string(offset) + " outside row of " +
                    std::to_string(record.rowLength));
    // The caret never sits between a lead and a trail byte, stepping from the line's start (a
    // lead byte that ends the line is a character by itself).
    const TextPos head = doc.RowToHead(TextPos{offset, row});
    const LineRecord& line = doc.rows[head.line];
    int at = 0;
    while (at < head.offset) at = NextCharOffset(line.text, line.lineLengthOrBack, at);
    fuzz::Check(at == head.offset, when + ": caret inside a double-byte character");
    const int first = view.m_nSelFirstRow, last = view.m_nSelLastRow;
    fuzz::Check((first == -1 && last == -1) || (first >= 0 && first <= last && last < doc.rowCount),
                when + ": selection rows " + std::to_string(first) + ".." + std::to_string(last));
    fuzz::Check(view.m_nTopRow >= 0 && view.m_nTopRow < doc.rowCount,
                when + ": top row " + std::to_string(view.m_nTopRow));
}

// While wrapping, head rows carry consecutive logical line numbers from 0.
void CheckNumbering(const CPfxEditDoc& doc, const std::string& when) {
    if (doc.wrapMode == 0) return;
    int expected = 0;
    for (int r = 0; r < doc.rowCount; ++r) {
        if (doc.rows[r].flags & kRowContinuation) continue;
        // Stored numbers after the row table's gap are shifted lazily: read the true one.
        fuzz::Check(doc.LineNumberOf(r) == expected,
                    when + ": head row " + std::to_string(r) + " numbered " +
                        std::to_string(doc.LineNumberOf(r)));
        ++expected;
    }
}

void Paint(EditorDriver& editor) {
    platform::HeadlessSurface surface(editor.Window().ClientRect());
    editor.View().OnPaint(surface);
}

// Runs one of the first eighteen actions; returns its name for failure messages.
const char* BasicStep(EditorDriver& editor, Script& script, int action) {
    CPfxEditView& view = editor.View();
    switch (action) {
        case 0: {
            const int key = kKeys[script.Byte() % std::size(kKeys)];
            const uint8_t mods = script.Byte();
            editor.PressKey(key, mods & 1, mods & 2);
            return "key";
        }
        case 1:
            editor.TypeChar(script.Byte());
            return "typed byte";
        case 2:
            editor.TypeBytes(script.Bytes(8));
            return "typed bytes";
        case 3:
            editor.CommitIme(script.Bytes(12));
            return "input method";
        case 4: {
            const int mode = script.Byte() % 3;
            view.SetWrapMode(mode, script.Byte() % 40);
            return "wrap mode";
        }
        case 5: {
            const int width = script.Byte() * 3, height = script.Byte() * 2;
            editor.Window().SetClientSize(width, height);
            view.OnSize(0, width, height);
            return "resize";
        }
        case 6: {
            const int a = script.Small(12), b = script.Small(40), c = script.Small(12),
                      d = script.Small(40);
            view.SelectRange(a, b, c, d);
            return "select range";
        }
        case 7:
            view.Undo();
            return "undo";
        case 8:
            view.Redo();
            return "redo";
        case 9: {
            const int line = script.Small(12), offset = script.Small(40);
            const std::string text = script.Bytes(10);
            view.InsertTextAt(line, offset, text.data(), static_cast<int>(text.size()));
            return "insert at";
        }
        case 10: {
            const int a = script.Small(12), b = script.Small(40), c = script.Small(12),
                      d = script.Small(40);
            view.DeleteRange(a, b, c, d);
            return "delete range";
        }
        case 11:
            view.ToggleOverwrite();
            return "overwrite";
        case 12:
            Paint(editor);
            return "paint";
        case 13: {
            const int code = script.Byte() % 9, pos = script.Small(60);
            if (script.Byte() & 1) view.OnVScroll(code, pos); else view.OnHScroll(code, pos);
            return "scroll";
        }
        case 14:
            view.GoToLogical(TextPos{script.Small(40), script.Small(12)});
            return "go to";
        case 15: {
            const uint8_t which = script.Byte();
            const bool on = which & 8;
            switch (which % 4) {
                case 0: view.SetShowRuler(on); break;
                case 1: view.SetShowLineNumbers(on); break;
                case 2: view.SetShowWhitespace(on); break;
                default: view.SetShowLineBreaks(on); break;
            }
            return "display option";
        }
        case 16:
            if (script.Byte() & 1) view.OnKillFocus(); else view.OnSetFocus();
            return "focus";
        default: {
            const int delta = (static_cast<int>(script.Byte()) - 128) * 4;
            view.OnMouseWheel(script.Byte() & 0x0C, delta, platform::Point{0, 0});
            return "wheel";
        }
    }
}

// Runs one action of the script's set.
const char* Step(EditorDriver& editor, Script& script, bool extended, fuzz::MethodState& methods) {
    const uint8_t action = script.Byte();
    if (!extended) return BasicStep(editor, script, action % kBasicActionCount);
    switch (action % kExtendedActionCount) {
        case 18: return fuzz::MouseStep(editor, script);
        case 19: return fuzz::ClipboardStep(editor, script);
        case 20: return fuzz::DragDropStep(editor, script);
        case 21: return fuzz::SearchStep(editor, script);
        case 22: return fuzz::TransformStep(editor, script);
        case 23: return fuzz::BookmarkStep(editor, script);
        case 24: return fuzz::MethodStep(editor, script, methods);
        default: return BasicStep(editor, script, action % kExtendedActionCount);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Script script(data, size);
    const int width = 40 + script.Byte() * 3, height = 20 + script.Byte();
    const uint8_t options = script.Byte();
    const bool extended = (options & kExtendedActions) != 0;
    const bool onUnit = extended && (options & kOnComponentUnit) != 0;
    auto editor = onUnit ? fuzz::MakeComponentDriver(width, height)
                         : fuzz::MakeHeadlessDriver(width, height);
    if (options & 1) editor->View().SetEditInfo(&Language(extended));
    editor->SetText(script.Bytes(64));
    CPfxEditDoc& doc = editor->Doc();
    CPfxEditView& view = editor->View();
    std::string initial = fuzz::JoinedLines(doc);
    fuzz::CheckTable(doc, "after setting the text");

    // PELLICOR_FUZZ_TRACE=1 prints every step with the text and caret after it.
    static const bool trace = std::getenv("PELLICOR_FUZZ_TRACE") != nullptr;
    bool historyComplete = true;
    // Text the host set replaces the history and stays modified whatever is undone.
    bool textReplaced = false;
    fuzz::MethodState methods;
    int step = 0;
    while (!script.AtEnd() && doc.textLength <= kMaxTextBytes) {
        const int savedPosition = doc.savedPosition;
        methods.textReplaced = false;
        const std::string when = std::string("step ") + std::to_string(step++) + " (" +
                                 Step(*editor, script, extended, methods) + ")";
        if (trace) {
            std::fprintf(stderr, "%s: caret %d,%d wrap %d text [", when.c_str(), view.m_nCaretOffset,
                         view.m_nCaretRow, doc.wrapMode);
            for (unsigned char c : fuzz::JoinedLines(doc)) {
                std::fprintf(stderr, c >= 0x20 && c < 0x7F ? "%c" : "\\x%02X", c);
            }
            std::fprintf(stderr, "] rows");
            for (int r = 0; r < doc.rowCount; ++r) std::fprintf(stderr, " %d", doc.rows[r].rowLength);
            std::fprintf(stderr, "\n");
        }
        fuzz::CheckTable(doc, when);
        CheckNumbering(doc, when);
        CheckCaretAndSelection(view, when);
        if (CPfxEditView* second = editor->SecondView()) {
            CheckCaretAndSelection(*second, when + " in the second view");
        }
        if (methods.textReplaced) {
            textReplaced = true;
            initial = fuzz::JoinedLines(doc);
            historyComplete = true;
        } else if (doc.savedPosition < savedPosition) {
            // Only dropping the oldest records moves the saved position down.
            historyComplete = false;
        }
        if (doc.recordCount >= doc.recordLimit - 64) historyComplete = false;
    }
    Paint(*editor);
    if (!historyComplete) return 0;

    // Redo stops where the script left the history: later records were undone by the script.
    const std::string final = fuzz::JoinedLines(doc);
    const int finalPosition = doc.undoPosition;
    for (int guard = doc.recordCount + 1; view.CanUndo() && guard > 0; --guard) view.Undo();
    fuzz::CheckTable(doc, "after undoing everything");
    fuzz::Check(fuzz::JoinedLines(doc) == initial, "undoing everything did not restore the start");
    if (textReplaced) {
        fuzz::Check(doc.IsModified(), "undone back to text the host set but no longer modified");
    } else {
        fuzz::Check(!doc.IsModified(), "undone back to the saved text but still modified");
    }
    for (int guard = doc.recordCount + 1; doc.undoPosition < finalPosition && guard > 0; --guard) {
        view.Redo();
    }
    fuzz::Check(doc.undoPosition == finalPosition, "redo did not reach the final history position");
    fuzz::CheckTable(doc, "after redoing everything");
    fuzz::Check(fuzz::JoinedLines(doc) == final, "redoing everything did not restore the end");
    return 0;
}
