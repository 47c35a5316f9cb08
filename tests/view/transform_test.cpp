// Case and blank transformations: results, the bytes they leave alone, undo, selections.
#include <algorithm>

#include "editor/document/edit_info.h"
#include "editor/view/letter_case.h"
#include "tests/view/view_test_support.h"

namespace {

// One enumerator per view command; RunCommand dispatches them, so table cases and loops can name
// commands.
enum class Command {
    Upper,
    Lower,
    Swap,
    Capitalise,
    TabsToSpaces,
    SpacesToTabs,
    LeadingToTabs,
    Trim
};

// ChangeCase(false) upper-cases, ChangeCase(true) lower-cases, and SpacesToTabs(true) converts
// only leading spaces. Each command's bool result is passed straight through.
bool RunCommand(CPfxEditView& view, Command command) {
    switch (command) {
        case Command::Upper:
            return view.ChangeCase(false);
        case Command::Lower:
            return view.ChangeCase(true);
        case Command::Swap:
            return view.SwapCase();
        case Command::Capitalise:
            return view.CapitaliseWords();
        case Command::TabsToSpaces:
            return view.TabsToSpaces();
        case Command::SpacesToTabs:
            return view.SpacesToTabs(false);
        case Command::LeadingToTabs:
            return view.SpacesToTabs(true);
        case Command::Trim:
            return view.TrimTrailingBlanks();
    }
    // Reached only for a value outside the enumerators.
    return false;
}

// result is the command's expected return, which is not always whether the text changed.
// Upper-casing text without lower-case letters returns false, while trimming text that has no
// trailing blanks returns true.
struct TransformCase {
    const char* name;
    Command command;
    int tabSize;
    std::string before;
    std::string after;
    bool result;
};

class Transform : public ::testing::TestWithParam<TransformCase> {};

// With tab size 4, "abc d" turns its space into a tab because the space reaches the stop at column
// 4, "  x" keeps its two spaces, and six spaces give a tab plus two spaces. A tab size of 0 acts
// as 1 and 500 acts as 64. A text left unchanged must leave nothing to undo.
TEST_P(Transform, RewritesTheTextAndOneUndoRestoresIt) {
    const TransformCase& c = GetParam();
    auto editor = EditorWith(c.before);
    EditInfo info;
    info.TabSize = c.tabSize;
    // The tab size reaches the commands only through this EditInfo, which lives on the test's
    // stack for its whole run.
    editor->View().SetEditInfo(&info);
    EXPECT_EQ(RunCommand(editor->View(), c.command), c.result);
    EXPECT_EQ(JoinedText(editor->Doc()), c.after);
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
    if (c.after == c.before) {
        EXPECT_FALSE(editor->View().CanUndo());
        return;
    }
    ASSERT_EQ(editor->View().Undo(), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), c.before);
    EXPECT_FALSE(editor->View().CanUndo());
}

// GBK letters: full-width A3 C1 'Ａ' / A3 E1 'ａ'; Greek A6 A1 'Α' / A6 C1 'α'; Cyrillic
// A7 A1 'А' / A7 D1 'а'; pinyin A8 A1 'ā' has no upper form in GBK; D6 D0 is an ideograph;
// A3 B1 is the full-width digit one.
INSTANTIATE_TEST_SUITE_P(
    Cases, Transform,
    ::testing::Values(
        TransformCase{"capitalise_words", Command::Capitalise, 8, "hello wORLD x2y mov eax,[ebx]",
                      "Hello World X2Y Mov Eax,[Ebx]", true},
        TransformCase{"swap_case", Command::Swap, 8, "aBc", "AbC", true},
        TransformCase{"upper_leaves_digits_and_ideographs", Command::Upper, 8,
                      "a1\xD6\xD0z\xA3\xB1", "A1\xD6\xD0Z\xA3\xB1", true},
        TransformCase{"upper_without_lower_letters_is_false", Command::Upper, 8, "ABC 123 \xD6\xD0",
                      "ABC 123 \xD6\xD0", false},
        TransformCase{"lower_over_lines", Command::Lower, 8, "MOV EAX\r\nRet", "mov eax\r\nret",
                      true},
        TransformCase{"upper_double_byte_letters", Command::Upper, 8, "\xA3\xE1\xA6\xC1\xA7\xD1",
                      "\xA3\xC1\xA6\xA1\xA7\xA1", true},
        TransformCase{"lower_double_byte_letters", Command::Lower, 8, "\xA3\xC1\xA6\xA1\xA7\xA1",
                      "\xA3\xE1\xA6\xC1\xA7\xD1", true},
        TransformCase{"a_letter_the_code_page_lacks_in_the_other_case_stays", Command::Upper, 8,
                      "\xA8\xA1x", "\xA8\xA1X", true},
        TransformCase{"trail_bytes_that_look_like_letters_stay", Command::Lower, 8, "\xB0\x41Q",
                      "\xB0\x41q", true},
        TransformCase{"swap_double_byte_letters", Command::Swap, 8, "\xA3\xE1\xA6\xA1",
                      "\xA3\xC1\xA6\xC1", true},
        TransformCase{"capitalise_double_byte_words", Command::Capitalise, 8, "\xA6\xC1\xA6\xA1 x",
                      "\xA6\xA1\xA6\xC1 X", true},
        TransformCase{"spaces_to_tabs_at_a_tab_stop", Command::SpacesToTabs, 4, "abc d", "abc\td",
                      true},
        TransformCase{"two_spaces_before_a_letter_stay", Command::SpacesToTabs, 4, "  x", "  x",
                      true},
        TransformCase{"six_spaces_give_a_tab_and_two", Command::SpacesToTabs, 4, "      x", "\t  x",
                      true},
        TransformCase{"leading_only_keeps_inner_spaces", Command::LeadingToTabs, 4,
                      "    a    b\r\n        c", "\ta    b\r\n\t\tc", true},
        TransformCase{"all_spaces_converts_inner_spaces", Command::SpacesToTabs, 4, "    a   b",
                      "\ta\tb", true},
        TransformCase{"tabs_to_spaces", Command::TabsToSpaces, 4, "a\tb\r\n\t\tc",
                      "a   b\r\n        c", true},
        TransformCase{"tabs_after_double_byte_characters", Command::TabsToSpaces, 4, "\xD6\xD0\tx",
                      "\xD6\xD0  x", true},
        TransformCase{"tab_size_clamped_up_to_one", Command::TabsToSpaces, 0, "a\tb", "a b", true},
        TransformCase{"tab_size_clamped_down_to_64", Command::TabsToSpaces, 500, "\t",
                      std::string(64, ' '), true},
        TransformCase{"trim_mixed_blanks_at_line_ends", Command::Trim, 8, "a \t b \t \r\n\t\r\nc",
                      "a \t b\r\n\r\nc", true},
        TransformCase{"whitespace_commands_are_true_without_change", Command::Trim, 8, "abc", "abc",
                      true}),
    [](const auto& info) { return std::string(info.param.name); });

// The stream selection from offset 3 of the first line to offset 2 of the second upper-cases only
// "def" and "gh". The selection is then cleared, and the undo record kind is kUndoUpperCase.
TEST(Transform, AStreamSelectionLimitsTheCaseCommandAndIsCleared) {
    auto editor = EditorWith("abcdef\r\nghijkl\r\nmnop");
    CPfxEditView& view = editor->View();
    view.SelectRange(0, 3, 1, 2);
    ASSERT_TRUE(view.ChangeCase(false));
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"abcDEF", "GHijkl", "mnop"}));
    EXPECT_FALSE(view.HasSelection());
    EXPECT_EQ(editor->Doc().LastKind(), kUndoUpperCase);
}

TEST(Transform, AColumnSelectionLimitsTheCaseCommandPerRow) {
    auto editor = EditorWith("abcdef\r\nghijkl\r\nmnopqr");
    CPfxEditView& view = editor->View();
    // Text coordinates: columns 1 to 3 of rows 0 and 1 (8 by 16 pixels a cell).
    view.ColumnSelect(platform::Rect{8, 2, 24, 18});
    ASSERT_TRUE(view.HasSelection());
    // The block holds "bc" and "hi"; the third line lies below it and keeps its case.
    ASSERT_TRUE(view.SwapCase());
    EXPECT_EQ(Lines(editor->Doc()), (std::vector<std::string>{"aBCdef", "gHIjkl", "mnopqr"}));
}

// 600 changed bytes, cut into pieces of at most 256, give runs of 256, 256 and 88. One Undo still
// takes back all six records.
TEST(Transform, LongRunsAreReplacedInPiecesOf256Bytes) {
    const std::string before(600, 'a');
    auto editor = EditorWith(before);
    ASSERT_TRUE(editor->View().ChangeCase(false));
    EXPECT_EQ(JoinedText(editor->Doc()), std::string(600, 'A'));
    // Three runs, each a deletion and an insertion record.
    EXPECT_EQ(editor->Doc().recordCount, 6);
    ASSERT_EQ(editor->View().Undo(), 1);
    EXPECT_EQ(JoinedText(editor->Doc()), before);
}

// With tab size 4, offset 2 of "\tab" is column 5: the tab reaches 4, then 'a'. Once the tab
// becomes four spaces, that column is offset 5. On the second line, two tabs replace the eight
// spaces, and column 9 becomes offset 3.
TEST(Transform, BlankCommandsKeepTheCaretsVisualColumn) {
    auto editor = EditorWith("\tab\r\n        xy");
    EditInfo info;
    info.TabSize = 4;
    CPfxEditView& view = editor->View();
    view.SetEditInfo(&info);
    PutCaret(*editor, 2, 0);  // after the tab and 'a': visual column 5
    ASSERT_TRUE(view.TabsToSpaces());
    EXPECT_EQ(view.CaretPos(), (TextPos{5, 0}));
    PutCaret(*editor, 9, 1);  // after 8 spaces and 'x': visual column 9
    ASSERT_TRUE(view.SpacesToTabs(true));
    EXPECT_EQ(Lines(editor->Doc())[1], "\t\txy");
    EXPECT_EQ(view.CaretPos(), (TextPos{3, 1}));
}

// The caret at offset 4 lies among the trailing blanks of "ab   ". Trimming leaves two bytes, so
// the caret is clamped to offset 2.
TEST(Transform, TrimKeepsTheCaretsByteColumnClamped) {
    auto editor = EditorWith("ab   \r\ncd");
    PutCaret(*editor, 4, 0);
    ASSERT_TRUE(editor->View().TrimTrailingBlanks());
    EXPECT_EQ(editor->View().CaretPos(), (TextPos{2, 0}));
}

// Text with the caret marked by '|' (on any line), in the code page's bytes.
struct MarkedText {
    std::string bytes;
    TextPos caret;
};

// The first '|' is found in the UTF-16 text, and the part before it is converted to the code page.
// The caret's line is the count of '\n' before the bar, and its offset is the byte count since the
// last CR LF, so each Chinese character before the bar counts two. Lines must break with CR LF for
// the offset to be right.
MarkedText Marked(const std::u16string& text) {
    const platform::CodePage& gbk = platform::AnsiCodePage();
    const size_t bar = text.find(u'|');
    const std::string before = gbk.FromUtf16(text.substr(0, bar));
    const size_t lineStart = before.rfind("\r\n");
    const int line = static_cast<int>(std::count(before.begin(), before.end(), '\n'));
    const size_t offset =
        lineStart == std::string::npos ? before.size() : before.size() - lineStart - 2;
    return MarkedText{before + gbk.FromUtf16(text.substr(bar + 1)),
                      TextPos{static_cast<int>(offset), line}};
}

struct CaretCase {
    const char* name;
    Command command;
    std::u16string before;  // '|' marks the caret
    std::u16string after;   // the same character must follow the caret
    // Makes failures print the case name instead of the UTF-16 strings.
    friend void PrintTo(const CaretCase& c, std::ostream* os) { *os << c.name; }
};

class CaretAfterBlankCommand : public ::testing::TestWithParam<CaretCase> {};

// A double-byte character takes two columns and a tab runs to the next multiple of four, both
// when the caret's column is measured and when it is found again in the rewritten line.
TEST_P(CaretAfterBlankCommand, StaysBesideTheSameCharacter) {
    const CaretCase& c = GetParam();
    const MarkedText before = Marked(c.before);
    const MarkedText after = Marked(c.after);
    auto editor = EditorWith(before.bytes);
    EditInfo info;
    info.TabSize = 4;
    CPfxEditView& view = editor->View();
    view.SetEditInfo(&info);
    PutCaret(*editor, before.caret.offset, before.caret.line);
    ASSERT_TRUE(RunCommand(view, c.command));
    EXPECT_EQ(JoinedText(editor->Doc()), after.bytes);
    EXPECT_EQ(view.CaretPos(), after.caret);
}

// In "中\t|x", 中 takes columns 0 and 1, so the tab becomes two spaces and the caret moves from byte
// 3 to byte 4, still before 'x'. In "    中文    |注释", the first four spaces reach stop 4, 中文 fills
// columns 4 to 7, and the next four spaces reach stop 12, so each run becomes one tab.
INSTANTIATE_TEST_SUITE_P(
    ChineseAndTabs, CaretAfterBlankCommand,
    ::testing::Values(
        CaretCase{"after_a_tab_behind_chinese", Command::TabsToSpaces, u"中\t|x", u"中  |x"},
        CaretCase{"before_the_chinese", Command::TabsToSpaces, u"|中\tx", u"|中  x"},
        CaretCase{"between_chinese_and_tab", Command::TabsToSpaces, u"中|\tx", u"中|  x"},
        CaretCase{"between_two_tabs_around_chinese", Command::TabsToSpaces, u"\t中文|\t注释",
                  u"    中文|    注释"},
        CaretCase{"after_full_width_punctuation", Command::TabsToSpaces, u"注释：\t|mov",
                  u"注释：  |mov"},
        CaretCase{"on_the_second_line", Command::TabsToSpaces, u"中\tx\r\n文\t|y",
                  u"中  x\r\n文  |y"},
        CaretCase{"spaces_after_chinese_become_a_tab", Command::SpacesToTabs, u"中  |x", u"中\t|x"},
        CaretCase{"chinese_between_converted_runs", Command::SpacesToTabs, u"    中文    |注释",
                  u"\t中文\t|注释"},
        CaretCase{"caret_before_chinese_after_a_run", Command::SpacesToTabs, u"a   |中", u"a\t|中"},
        CaretCase{"caret_inside_chinese_text", Command::SpacesToTabs, u"中文 |注释   x",
                  u"中文 |注释\tx"},
        CaretCase{"leading_spaces_before_chinese", Command::LeadingToTabs, u"        中|文 x",
                  u"\t\t中|文 x"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each of the eight commands is refused while ReadOnly is set, with one notice apiece, leaving the
// text and the undo history untouched.
TEST(Transform, ReadOnlyRefusesEveryCommandWithNotice1) {
    auto editor = EditorWith("a b \t");
    editor->Doc().ReadOnly = 1;
    for (Command command :
         {Command::Upper, Command::Lower, Command::Swap, Command::Capitalise, Command::TabsToSpaces,
          Command::SpacesToTabs, Command::LeadingToTabs, Command::Trim}) {
        EXPECT_FALSE(RunCommand(editor->View(), command));
    }
    EXPECT_EQ(JoinedText(editor->Doc()), "a b \t");
    EXPECT_EQ(editor->Notices().size(), 8u);
    EXPECT_FALSE(editor->View().CanUndo());
}

// The tab follows 25 'a's at column 25 and becomes seven spaces running to column 32. With the
// line wrapped at column 10, both commands still work on logical offsets.
TEST(Transform, WrappedLinesAreTransformedInLogicalPositions) {
    auto editor = EditorWith(std::string(25, 'a') + "\t" + std::string(25, 'b'));
    CPfxEditView& view = editor->View();
    view.SetWrapMode(2, 10);
    ASSERT_TRUE(view.ChangeCase(false));
    ASSERT_TRUE(view.TabsToSpaces());
    EXPECT_EQ(JoinedText(editor->Doc()),
              std::string(25, 'A') + std::string(7, ' ') + std::string(25, 'B'));
    EXPECT_TRUE(TableInvariantsHold(editor->Doc()));
}

// Wrapped lines that every command edits many times over: a periodic line whose rows shift
// with every edit, words in both cases, tabs and runs of spaces, trailing blanks and Chinese.
std::string ManyEditsText() {
    // The first line repeats "ax, 1W" with a longer piece every fifth time until it passes 3000
    // bytes. The third line mixes cases, tabs, space runs and a double-byte character, and the
    // first and third lines end in blanks for Trim.
    std::string periodic;
    for (int i = 0; periodic.size() < 3000; ++i) periodic += i % 5 == 4 ? "ax, 1W6" : "ax, 1W";
    std::string mixed;
    for (int i = 0; mixed.size() < 3000; ++i) {
        mixed += i % 3 == 0   ? "Mov EAX,\t[ebx]    "
                 : i % 3 == 1 ? "\xB0\xA1 push ebp  \t"
                              : "xOR   ";
    }
    return periodic + "   \r\n        short line\r\n" + mixed + "  \t\r\n\tlast";
}

// Commands apply their edits with the wrapped lines left as one row and wrap each edited line
// once at the end; undo and redo do the same. The rows must be those of a fresh wrap every time.
TEST(Transform, WrappedRowsAfterEveryCommandUndoAndRedoAreThoseOfAFreshWrap) {
    const std::string before = ManyEditsText();
    // Every command is checked under both wrap modes.
    for (const int mode : {1, 2}) {
        for (Command command : {Command::Upper, Command::Lower, Command::Swap, Command::Capitalise,
                                Command::TabsToSpaces, Command::SpacesToTabs,
                                Command::LeadingToTabs, Command::Trim}) {
            // Builds a new 300 by 200 editor in the same mode, wrapped at column 24, as the
            // reference for the rows the edited document must have.
            const auto freshWrap = [&](const std::string& text) {
                auto fresh = EditorWith(text, 300, 200);
                fresh->View().SetWrapMode(mode, 24);
                return fresh;
            };
            auto editor = EditorWith(before, 300, 200);
            CPfxEditView& view = editor->View();
            view.SetWrapMode(mode, 24);
            // More than 100 rows shows the lines really are wrapped many times over.
            ASSERT_GT(editor->Doc().rowCount, 100);
            PutCaret(*editor, 3, 40);
            ASSERT_TRUE(RunCommand(view, command)) << static_cast<int>(command);
            const std::string after = JoinedText(editor->Doc());
            const std::string what = "mode " + std::to_string(mode) + ", command " +
                                     std::to_string(static_cast<int>(command));
            // SameRows compares the edited document's rows with a fresh wrap of the same text,
            // here after the command and below after Undo and Redo.
            EXPECT_TRUE(SameRows(editor->Doc(), freshWrap(after)->Doc())) << what;
            EXPECT_LE(view.CaretPos().offset, editor->Doc().rows[view.CaretPos().line].rowLength);
            ASSERT_EQ(view.Undo(), 1);
            EXPECT_EQ(JoinedText(editor->Doc()), before) << what;
            EXPECT_TRUE(SameRows(editor->Doc(), freshWrap(before)->Doc())) << what << ", undone";
            ASSERT_EQ(view.Redo(), 1);
            EXPECT_EQ(JoinedText(editor->Doc()), after) << what;
            EXPECT_TRUE(SameRows(editor->Doc(), freshWrap(after)->Doc())) << what << ", redone";
        }
    }
}

// ---- The letter-case table ---------------------------------------------------------------------

struct UnitCase {
    // A UTF-16 unit, its expected case class, and its expected upper and lower forms; a unit
    // without a counterpart maps to itself.
    const char* name;
    char16_t unit;
    LetterCase letterCase;
    char16_t upper;
    char16_t lower;
};

class LetterCases : public ::testing::TestWithParam<UnitCase> {};

// The three lookups work on UTF-16 units, not code-page bytes.
TEST_P(LetterCases, ClassifyAndMap) {
    const UnitCase& c = GetParam();
    EXPECT_EQ(CaseOfUnit(c.unit), c.letterCase);
    EXPECT_EQ(UpperOfUnit(c.unit), c.upper);
    EXPECT_EQ(LowerOfUnit(c.unit), c.lower);
}

// Some units map in one direction only. ß is lower case yet has no single-unit upper form, and
// final sigma U+03C2 upper-cases to U+03A3 but lower-cases to itself. ÿ upper-cases to U+0178,
// outside Latin-1, and the multiplication sign among the Latin-1 capitals is no letter.
INSTANTIATE_TEST_SUITE_P(
    Units, LetterCases,
    ::testing::Values(UnitCase{"ascii_upper", u'Q', LetterCase::Upper, u'Q', u'q'},
                      UnitCase{"ascii_lower", u'q', LetterCase::Lower, u'Q', u'q'},
                      UnitCase{"digit", u'7', LetterCase::None, u'7', u'7'},
                      UnitCase{"latin1_upper", 0x00C9, LetterCase::Upper, 0x00C9, 0x00E9},
                      UnitCase{"latin1_multiplication_sign", 0x00D7, LetterCase::None, 0x00D7,
                               0x00D7},
                      UnitCase{"sharp_s_has_no_upper", 0x00DF, LetterCase::Lower, 0x00DF, 0x00DF},
                      UnitCase{"y_diaeresis", 0x00FF, LetterCase::Lower, 0x0178, 0x00FF},
                      UnitCase{"latin_a_macron", 0x0101, LetterCase::Lower, 0x0100, 0x0101},
                      UnitCase{"latin_l_caron", 0x013D, LetterCase::Upper, 0x013D, 0x013E},
                      UnitCase{"pinyin_a_caron", 0x01CE, LetterCase::Lower, 0x01CD, 0x01CE},
                      UnitCase{"greek_alpha", 0x03B1, LetterCase::Lower, 0x0391, 0x03B1},
                      UnitCase{"greek_omega_tonos", 0x038F, LetterCase::Upper, 0x038F, 0x03CE},
                      UnitCase{"greek_final_sigma", 0x03C2, LetterCase::Lower, 0x03A3, 0x03C2},
                      UnitCase{"cyrillic_io", 0x0401, LetterCase::Upper, 0x0401, 0x0451},
                      UnitCase{"cyrillic_ya", 0x044F, LetterCase::Lower, 0x042F, 0x044F},
                      UnitCase{"fullwidth_z", 0xFF5A, LetterCase::Lower, 0xFF3A, 0xFF5A},
                      UnitCase{"ideograph", 0x4E2D, LetterCase::None, 0x4E2D, 0x4E2D},
                      UnitCase{"fullwidth_digit", 0xFF11, LetterCase::None, 0xFF11, 0xFF11}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
