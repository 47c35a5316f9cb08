// Edit-script actions of search and replace, transformations, bookmarks and pair words.
#include <algorithm>
#include <cctype>

#include "tests/fuzz/edit_script_actions.h"
#include "tests/fuzz/fuzz_checks.h"

namespace fuzz {
namespace {

// Texts that add or remove line breaks, empty and blank ones, a double-byte character and
// one ending in a lead byte, which pairs with whatever byte follows.
const char* const kReplacements[] = {"",     "\r\n",     "x\r\ny", "\r\n\r\n", "\n",   "\r",
                                     " \t ", "\xD6\xD0", "ab",     "\t",       "a\xC4"};

// Lines come from -1..12 and offsets from -1..40; the line byte is read first although TextPos
// stores the offset first.
TextPos ReadLogical(Script& script) {
    const int line = script.Small(12);
    const int offset = script.Small(40);
    return TextPos{offset, line};
}

char FoldAscii(char c) {
    // The cast to unsigned char keeps bytes 0x80..0xFF in the range std::tolower accepts.
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// A match on one line must be the pattern's bytes (ASCII letters folded unless case matters).
void CheckMatch(const CPfxEditDoc& doc, TextPos start, TextPos end, const std::string& pattern,
                bool matchCase) {
    // The match's lines must be ordered and inside the document.
    Check(start.line >= 0 && start.line <= end.line && end.line < doc.lineCount,
          "find gave lines " + std::to_string(start.line) + ".." + std::to_string(end.line));
    // Matches that span lines get only the range check above; the byte comparison runs on
    // single-line matches only.
    if (start.line != end.line) return;
    // LogicalToRow's line is the head row, whose lineLengthOrBack is the whole line's length and
    // whose text starts the line.
    const LineRecord& line = doc.rows[doc.LogicalToRow(TextPos{0, start.line}).line];
    Check(start.offset >= 0 && start.offset <= end.offset && end.offset <= line.lineLengthOrBack,
          "find gave a range outside its line");
    std::string found(line.text + start.offset, static_cast<size_t>(end.offset - start.offset));
    std::string wanted = pattern;
    // Folding both sides makes a case-insensitive match compare equal to the pattern.
    if (!matchCase) {
        std::transform(found.begin(), found.end(), found.begin(), FoldAscii);
        std::transform(wanted.begin(), wanted.end(), wanted.begin(), FoldAscii);
    }
    Check(found == wanted, "find gave a range that does not hold the pattern");
}

// Bookmark moves give -1 or a bookmarked line.
void CheckBookmarkLine(const CPfxEditDoc& doc, int line) {
    // -1 means no bookmark was found, which is accepted.
    if (line == -1) return;
    Check(line >= 0 && line < doc.lineCount, "bookmark move to line " + std::to_string(line));
    const int row = doc.LogicalToRow(TextPos{0, line}).line;
    // The bookmark flag is read from the line's head row.
    Check((doc.rows[row].flags & kRowBookmark) != 0, "bookmark move to an unmarked line");
}

}  // namespace

std::string ReadPattern(EditorDriver& editor, Script& script) {
    const uint8_t kind = script.Byte();
    std::string pattern;
    // An odd kind takes up to 6 script bytes; an even kind takes a slice of the document so the
    // pattern often occurs.
    if (kind & 1) {
        pattern = script.Bytes(6);
    } else {
        const std::string text = JoinedLines(editor.Doc());
        // Start is byte*7 modulo the text size, and length is 1 + (kind/2)%8, clamped by substr at
        // the end; for 20 bytes of text, byte 5 and kind 6, it takes bytes 15..18. The joined text
        // has CR LF between lines, so a slice can span a break. An empty document gives an empty
        // pattern.
        if (!text.empty()) pattern = text.substr(script.Byte() * 7 % text.size(), 1 + kind / 2 % 8);
    }
    // The view takes the pattern as a C string.
    return pattern.substr(0, pattern.find('\0'));
}

std::string ReadReplacement(Script& script) {
    const uint8_t kind = script.Byte();
    // An odd kind returns up to 12 raw script bytes, which can hold NULs; SearchStep passes them
    // as a C string, so bytes after the first NUL do not reach ReplaceText.
    if (kind & 1) return script.Bytes(12);
    // An even kind picks (kind/2) % 11 from the fixed texts; kind 2 gives "\r\n".
    return kReplacements[kind / 2 % std::size(kReplacements)];
}

const char* SearchStep(EditorDriver& editor, Script& script) {
    CPfxEditView& view = editor.View();
    const uint8_t kind = script.Byte();
    const bool matchCase = kind & 0x08, wholeWord = kind & 0x10, forward = kind & 0x20;
    const bool option = kind & 0x40;  // wrap-around for finds, in-selection for replace-all
    const std::string pattern = ReadPattern(editor, script);
    // start and end begin equal; after a successful find they are read back as the match's range.
    TextPos start = ReadLogical(script), end = start;
    // Cases: 0 find, 1 mark all, 2 replace one over a read range, 3 replace all from the read
    // position.
    switch (kind % 4) {
        case 0:
            // The seventh argument is false here and true for mark all; `option` is the last
            // argument.
            if (view.FindText(start, end, pattern.c_str(), matchCase, wholeWord, forward, false,
                              option)) {
                // The match is checked only when FindText reports one.
                CheckMatch(*view.GetDoc(), start, end, pattern, matchCase);
            }
            return forward ? "find next" : "find previous";
        case 1:
            view.FindText(start, end, pattern.c_str(), matchCase, wholeWord, forward, true, option);
            return "mark all";
        case 2: {
            // Replace-one reads a second position as the range's end; the other cases keep end
            // equal to start.
            end = ReadLogical(script);
            const std::string replacement = ReadReplacement(script);
            // Replace-one passes true, false for the last two arguments, and replace-all passes
            // false, option.
            view.ReplaceText(start, end, pattern.c_str(), replacement.c_str(), matchCase, wholeWord,
                             true, false);
            return "replace one";
        }
        default: {
            const std::string replacement = ReadReplacement(script);
            view.ReplaceText(start, end, pattern.c_str(), replacement.c_str(), matchCase, wholeWord,
                             false, option);
            return option ? "replace all in the selection" : "replace all";
        }
    }
}

const char* TransformStep(EditorDriver& editor, Script& script) {
    CPfxEditView& view = editor.View();
    // One byte picks one of eight transformations; they read nothing more from the script.
    switch (script.Byte() % 8) {
        case 0:
            view.ChangeCase(true);
            return "to lower case";
        case 1:
            view.ChangeCase(false);
            return "to upper case";
        case 2:
            view.SwapCase();
            return "swap case";
        case 3:
            view.CapitaliseWords();
            return "capitalise words";
        case 4:
            view.TabsToSpaces();
            return "tabs to spaces";
        case 5:
            view.SpacesToTabs(false);
            return "spaces to tabs";
        case 6:
            view.SpacesToTabs(true);
            return "leading spaces to tabs";
        default:
            view.TrimTrailingBlanks();
            return "trim trailing blanks";
    }
}

const char* BookmarkStep(EditorDriver& editor, Script& script) {
    CPfxEditView& view = editor.View();
    const CPfxEditDoc& doc = *view.GetDoc();
    const uint8_t kind = script.Byte();
    const bool wrap = kind & 0x10;
    // The line is read before the switch for every case, including those that ignore it, so each
    // case consumes the same leading bytes.
    const int line = script.Small(12);
    switch (kind % 6) {
        case 0:
            // The first argument ranges over -1..4.
            view.SetBookmark(script.Small(4), line, wrap);
            return "set bookmark";
        case 1:
            CheckBookmarkLine(doc, view.NextBookmark(line, wrap));
            return "next bookmark";
        case 2:
            CheckBookmarkLine(doc, view.PreviousBookmark(line, wrap));
            return "previous bookmark";
        case 3:
            view.ClearBookmarks();
            return "clear bookmarks";
        case 4:
            // The offset ranges over -1..40, so out-of-range positions reach GoToPosition.
            view.GoToPosition(line, script.Small(40));
            return "go to position";
        default:
            view.GoToMatchingWord();
            return "matching word";
    }
}

}  // namespace fuzz
