// Syntax colouring through the headless surface: rule runs, escapes, keywords, delimiter-led
// keywords, lexical states carried between rows and the repaint they trigger.
#include <map>
#include <ostream>
#include <tuple>

#include "editor/document/edit_info.h"
#include "platform/headless/headless_surface.h"
#include "tests/view/view_test_support.h"

namespace {

using platform::COLORREF;
using platform::HeadlessSurface;
using Call = HeadlessSurface::Call;

COLORREF Slot(int i) {
    // Each slot gets its own colour with components that rise with i, so StyleOf can map a drawn
    // colour back to its slot.
    return platform::Rgb(10 + i, 20 + 2 * i, 30 + 3 * i);
}

// One letter per colour slot in the style strings below, one letter per drawn byte.
char StyleOf(COLORREF colour) {
    // Any colour that is not one of these slots comes back as '?', which makes a wrong colour show
    // up in the style strings.
    static const std::map<int, char> letters = {{2, 'T'},  {14, 'L'}, {15, 'l'}, {16, 'B'},
                                                {17, 'b'}, {12, 'S'}, {13, 's'}, {18, 'K'},
                                                {19, 'k'}, {3, '3'}};
    for (const auto& [slot, letter] : letters) {
        if (Slot(slot) == colour) return letter;
    }
    return '?';
}

constexpr uint32_t kBlock = 0x10000000;    // rule slot 2
constexpr uint32_t kBlock3 = 0x20000000;   // rule slot 3
constexpr uint32_t kLine = 0x04000000;     // rule slot 0
constexpr uint32_t kLine1 = 0x08000000;    // rule slot 1
constexpr uint32_t kString = 0x01000000;   // rule slot 4
constexpr uint32_t kString5 = 0x02000000;  // rule slot 5

// A language with all six rules, an escape character and two keyword classes:
//   0 "//"   1 "#"   2 "/*" "*/"   3 "(*" "*)"   4 "\"" "\""   5 "'" "'"   escape '\'
//   class 18: mov, ";" and "<>"   class 19: ".data"   class 20, never added: nop
void DefineLanguage(EditInfo& info) {
    // Every class below the first keyword class gets its Slot colour, so each rule and the plain
    // text draw in a colour StyleOf knows.
    for (int i = 0; i < EditInfo::kFirstKeywordClass; ++i) info.SetClassColour(i, Slot(i));
    info.SystemBackground = 0;
    info.SetRule(0, "//", nullptr);
    info.SetRule(1, "#", nullptr);
    info.SetRule(2, "/*", "*/");
    info.SetRule(3, "(*", "*)");
    info.SetRule(4, "\"", "\"");
    info.SetRule(5, "'", "'");
    info.EscapeCharacter = '\\';
    const int instructions = info.AddKeywordClass("instructions", Slot(18));
    const int directives = info.AddKeywordClass("directives", Slot(19));
    info.AddKeyword(instructions, "mov");
    info.AddKeyword(instructions, ";");
    info.AddKeyword(instructions, "<>");
    info.AddKeyword(directives, ".data");
    // Class 20 was never created by AddKeywordClass, so "nop" gets no class colour and draws as
    // plain text.
    info.AddKeyword(20, "nop");
}

// An editor with the language above, whitespace and line-end marks off (so blanks stay in
// their stretches), the ruler hidden: row r's text cell starts at y = 3 + 16 r.
class ColourFixture {
public:
    // Layout runs after the ruler and the marks are switched off, so m_rcText and m_nVisibleRows
    // reflect the final layout before any paint.
    explicit ColourFixture(const std::string& text) {
        editor = EditorWith(text);
        View().SetEditInfo(&info);
        Doc().ShowRuler = 0;
        Doc().ShowWhitespace = 0;
        Doc().ShowLineBreaks = 0;
        View().Layout();
    }
    CPfxEditView& View() { return editor->View(); }
    CPfxEditDoc& Doc() { return editor->Doc(); }
    HeadlessSurface Paint() {
        // Each paint records its calls on a fresh surface the size of the client area, so earlier
        // paints do not mix into the runs.
        HeadlessSurface surface(editor->Window().ClientRect());
        View().OnPaint(surface);
        return surface;
    }
    // Rows are 16 pixels high and counted from m_nTopRow, so a scrolled view still maps a row to
    // its screen y.
    int RowY(int row) { return View().m_rcText.top + 16 * (row - View().m_nTopRow); }

    // The text bytes drawn on a row, and a style letter for each; contiguous says every run
    // started where the one before ended.
    struct RowStyle {
        std::string text;
        std::string styles;
        bool contiguous = true;
    };
    RowStyle StyleAt(const HeadlessSurface& s, int row) {
        RowStyle out;
        int x = View().m_rcText.left;
        for (const Call& c : s.TextRuns()) {
            // Runs on other rows, or left of the text area such as the gutter, are skipped.
            if (c.y != RowY(row) || c.x < View().m_rcText.left) continue;
            out.contiguous = out.contiguous && c.x == x;
            // The next run must start where this one's pixel extent ends; any gap or overlap
            // clears contiguous.
            x = c.x + HeadlessSurface::ExtentOf(c.bytes);
            out.text += c.bytes;
            out.styles += std::string(c.bytes.size(), StyleOf(c.textColour));
        }
        return out;
    }

    EditInfo info;  // outlives the editor, which points at it
    std::unique_ptr<HeadlessEditor> editor;
};

// ---- One row -------------------------------------------------------------------------------

struct RowCase {
    const char* name;
    std::string text;
    std::string styles;  // T text, L/l line rules 0/1, B/b block rules 2/3, S/s strings 4/5,
                         // K class 18, k class 19
    friend void PrintTo(const RowCase& c, std::ostream* os) { *os << c.name; }
};

class ColourRow : public ::testing::TestWithParam<RowCase> {
protected:
    void SetUp() override { DefineLanguage(fixture.info); }
    // The fixture, and so the editor, is built before SetUp. DefineLanguage then fills the same
    // info the view already points at, and this works because the paint comes later.
    ColourFixture fixture{GetParam().text};
};

TEST_P(ColourRow, EachByteInItsTokensColour) {
    const RowCase& c = GetParam();
    const auto row = fixture.StyleAt(fixture.Paint(), 0);
    EXPECT_EQ(row.text, c.text);
    EXPECT_EQ(row.styles, c.styles);
    EXPECT_TRUE(row.contiguous);
}

// GBK: D6 D0 is one double-byte character; D6 5C is one whose trail byte is '\'.
INSTANTIATE_TEST_SUITE_P(
    Colouring, ColourRow,
    ::testing::Values(RowCase{"plain_words", "ab cd", "TTTTT"},
                      RowCase{"line_comment", "a // b", "TTLLLL"},
                      RowCase{"second_line_rule", "a # b", "TTlll"},
                      RowCase{"block_closed_in_the_row", "a/*b*/c", "TBBBBBT"},
                      RowCase{"block_rule_slot_3", "(*x*)y", "bbbbbT"},
                      RowCase{"string_closed", "x\"s\"y", "TSSST"},
                      RowCase{"string_without_close_ends_at_the_line_end", "x\"s y", "TSSSS"},
                      RowCase{"second_string_rule", "'a'b", "sssT"},
                      RowCase{"comment_text_inside_a_string", "\"//\"x", "SSSST"},
                      RowCase{"line_rule_tried_before_block_rule", "//*x*/", "LLLLLL"},
                      RowCase{"block_then_line_comment", "/*a*/b//c", "BBBBBTLLL"},
                      RowCase{"one_escape_hides_an_open_text", "\\\"a", "TTT"},
                      RowCase{"two_escapes_do_not", "\\\\\"a\"", "TTSSS"},
                      RowCase{"escaped_close_stays_inside_the_string", "\"a\\\"b\"c", "SSSSSST"},
                      RowCase{"trail_byte_is_not_an_escape", "\xD6\x5C\"a\"", "TTSSS"},
                      RowCase{"double_byte_inside_a_comment", "/*\xD6\xD0*/x", "BBBBBBT"},
                      RowCase{"keyword_in_its_class_colour", "mov ax", "KKKTTT"},
                      RowCase{"keyword_only_as_a_whole_word", "movx", "TTTT"},
                      RowCase{"keyword_between_delimiters", "(mov)", "TKKKT"},
                      RowCase{"delimiter_led_keyword", "x .data y", "TTkkkkkTT"},
                      RowCase{"delimiter_led_non_keyword", ".dat", "TTTT"},
                      RowCase{"lone_delimiter_keyword", "a;b", "TKT"},
                      RowCase{"second_delimiter_ends_the_token", ",.data", "Tkkkkk"},
                      RowCase{"keyword_of_two_delimiters", "a<>b", "TKKT"},
                      RowCase{"class_without_colour_draws_as_text", "nop", "TTT"}),
    [](const auto& info) { return std::string(info.param.name); });

struct CaseCase {
    const char* name;
    bool caseSensitive;
    std::string text;
    std::string styles;  // K keyword "MOV", l line rule "REM" in slot 1
    friend void PrintTo(const CaseCase& c, std::ostream* os) { *os << c.name; }
};

class ColourCaseFolding : public ::testing::TestWithParam<CaseCase> {};

TEST_P(ColourCaseFolding, FollowsTheKeywordTablesCaseFlag) {
    const CaseCase& c = GetParam();
    ColourFixture f(c.text);
    // No DefineLanguage here: the only keyword is "MOV" and the only rule is "REM" in slot 1, so
    // other text stays plain.
    for (int i = 0; i < EditInfo::kFirstKeywordClass; ++i) f.info.SetClassColour(i, Slot(i));
    f.info.SetKeywordCaseSensitive(c.caseSensitive);
    f.info.AddKeyword(f.info.AddKeywordClass("instructions", Slot(18)), "MOV");
    f.info.SetRule(1, "REM", nullptr);
    EXPECT_EQ(f.StyleAt(f.Paint(), 0).styles, c.styles);
}

// Without case sensitivity "Mov" is still a keyword and "rem" opens the REM rule. With it, only
// "REM" in the same case does.
INSTANTIATE_TEST_SUITE_P(
    Colouring, ColourCaseFolding,
    ::testing::Values(CaseCase{"insensitive_keyword", false, "Mov ax", "KKKTTT"},
                      CaseCase{"sensitive_keyword", true, "Mov ax", "TTTTTT"},
                      CaseCase{"insensitive_rule_by_its_lower_form", false, "x rem y", "TTlllll"},
                      CaseCase{"sensitive_rule_other_case", true, "x rem y", "TTTTTTT"},
                      CaseCase{"sensitive_rule_same_case", true, "x REM y", "TTlllll"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- States carried between rows -----------------------------------------------------------

struct RowsCase {
    const char* name;
    std::string text;
    // Wrapping splits lines into rows, so the expected vectors are indexed by row and not by
    // logical line.
    int wrapColumns;  // wrap at this many columns; 0: no wrapping
    std::vector<std::string> styles;
    std::vector<uint32_t> states;  // lexical state bits of each row
    friend void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }
};

class ColourRows : public ::testing::TestWithParam<RowsCase> {};

TEST_P(ColourRows, OpenRulesCarryIntoFollowingRows) {
    const RowsCase& c = GetParam();
    ColourFixture f(c.text);
    DefineLanguage(f.info);
    if (c.wrapColumns > 0) {
        // SetWrapMode must return 1, or the expected row counts would not apply.
        ASSERT_EQ(f.View().SetWrapMode(2, c.wrapColumns), 1);
    }
    const HeadlessSurface s = f.Paint();
    ASSERT_EQ(f.Doc().rowCount, static_cast<int>(c.styles.size()));
    for (int r = 0; r < f.Doc().rowCount; ++r) {
        EXPECT_EQ(f.StyleAt(s, r).styles, c.styles[r]) << "row " << r;
        // A row's state holds the rule still open where that row starts: in
        // "block_comment_spans_rows", row 2 carries kBlock even though it closes the comment.
        EXPECT_EQ(f.Doc().rows[r].flags & kRowLexMask, c.states[r]) << "row " << r;
    }
    for (int r = 0; r + 1 < f.Doc().rowCount; ++r) {
        // StateAfterRow(r) must agree with the state stored on row r + 1, which ties the two ways
        // of reading a state together.
        EXPECT_EQ(f.View().StateAfterRow(r), c.states[r + 1]) << "after row " << r;
    }
}

// A string ends at its line end unless a backslash escapes the break, and "\\\\" at the end is an
// escaped backslash, so the break is not escaped and row 1 starts at state 0. A line comment goes
// on only after an escaped break or across a wrapped row. A block closed on its own row carries
// nothing forward.
INSTANTIATE_TEST_SUITE_P(
    Colouring, ColourRows,
    ::testing::Values(
        RowsCase{"block_comment_spans_rows",
                 "a /*\r\nb c\r\nd */ e",
                 0,
                 {"TTBB", "BBB", "BBBBTT"},
                 {0, kBlock, kBlock}},
        RowsCase{
            "second_block_rule", "(*\r\nx\r\n*)y", 0, {"bb", "b", "bbT"}, {0, kBlock3, kBlock3}},
        RowsCase{"string_stops_at_the_line_end", "\"ab\r\nc", 0, {"SSS", "T"}, {0, 0}},
        RowsCase{"string_goes_on_after_an_escaped_line_end",
                 "\"ab\\\r\nc\"d",
                 0,
                 {"SSSS", "SST"},
                 {0, kString}},
        RowsCase{
            "second_string_rule_escaped_line_end", "'a\\\r\nb'", 0, {"sss", "ss"}, {0, kString5}},
        RowsCase{"escaped_escape_ends_the_string", "\"a\\\\\r\nb", 0, {"SSSS", "T"}, {0, 0}},
        RowsCase{"line_comment_ends_with_its_line", "// a\r\nb", 0, {"LLLL", "T"}, {0, 0}},
        RowsCase{"line_comment_goes_on_after_an_escaped_line_end",
                 "// a\\\r\nb",
                 0,
                 {"LLLLL", "L"},
                 {0, kLine}},
        RowsCase{"second_line_rule_escaped_line_end", "# a\\\r\nb", 0, {"llll", "l"}, {0, kLine1}},
        RowsCase{"closed_block_carries_nothing", "/*a*/\r\nb", 0, {"BBBBB", "T"}, {0, 0}},
        // Wrapped at 5 columns: "x\"ab " | "cd\"e"; at 6: "a //b " | "cd e", then line 2.
        RowsCase{
            "string_on_a_wrapped_line_goes_on", "x\"ab cd\"e", 5, {"TSSSS", "SSST"}, {0, kString}},
        RowsCase{"line_comment_on_a_wrapped_line_goes_on",
                 "a //b cd e\r\nf",
                 6,
                 {"TTLLLL", "LLLL", "T"},
                 {0, kLine, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

struct RetypeCase {
    const char* name;
    std::string typed;  // at the end of row 0, "a /*"
    bool wholeWindow;
    std::string row1Styles;
    friend void PrintTo(const RetypeCase& c, std::ostream* os) { *os << c.name; }
};

class ColourRetype : public ::testing::TestWithParam<RetypeCase> {};

TEST_P(ColourRetype, ARowThatChangesItsStateRepaintsTheWholeWindow) {
    const RetypeCase& c = GetParam();
    ColourFixture f("a /*\r\nb\r\nc");
    DefineLanguage(f.info);
    // The first paint records kBlock as row 1's state, the baseline the retyping is compared
    // against.
    f.Paint();
    ASSERT_EQ(f.Doc().rows[1].flags & kRowLexMask, kBlock);
    PutCaret(*f.editor, 4, 0);
    f.View().TypeText(c.typed.data(), static_cast<int>(c.typed.size()));
    // The record is cleared after typing, so a whole-window invalidation can only come from the
    // paint that finds row 1's state changed.
    f.editor->Window().Clear();
    const HeadlessSurface s = f.Paint();
    EXPECT_EQ(f.editor->Window().WholeInvalidated(), c.wholeWindow);
    EXPECT_EQ(f.StyleAt(s, 1).styles, c.row1Styles);
}

INSTANTIATE_TEST_SUITE_P(Colouring, ColourRetype,
                         ::testing::Values(RetypeCase{"closing_the_comment", "*/", true, "T"},
                                           RetypeCase{"text_inside_the_comment", "x", false, "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColourStates, ComputedToOneRowPastTheVisibleRows) {
    std::string text = "/*";
    for (int i = 1; i < 100; ++i) text += "\r\nx";
    ColourFixture f(text);
    DefineLanguage(f.info);
    // (480 - 3) / 16 = 29 whole rows: rows 0..28 shown, states known through row 29.
    ASSERT_EQ(f.View().m_nVisibleRows, 29);
    f.Paint();
    EXPECT_EQ(f.Doc().rows[29].flags & kRowLexMask, kBlock);
    EXPECT_EQ(f.Doc().rows[30].flags & kRowLexMask, 0u);
    // States are written through row 29, one row past the shown rows, while lexValidRow stops at
    // 28 and row 30 is still untouched.
    EXPECT_EQ(f.Doc().lexValidRow, 28);

    // Setting m_nTopRow directly scrolls to row 50, so the next paint extends the states through
    // row 79, again one row past the shown rows 50 to 78.
    f.View().m_nTopRow = 50;
    const HeadlessSurface s = f.Paint();
    EXPECT_EQ(f.Doc().rows[79].flags & kRowLexMask, kBlock);
    EXPECT_EQ(f.Doc().rows[80].flags & kRowLexMask, 0u);
    EXPECT_EQ(f.StyleAt(s, 50).styles, "B");
    // Working out these further states, all still kBlock, is not expected to invalidate the whole
    // window.
    EXPECT_FALSE(f.editor->Window().WholeInvalidated());
}

TEST(ColourStates, FirstRowNeverCarriesAState) {
    ColourFixture f("x\r\ny");
    DefineLanguage(f.info);
    // A block state is forced onto row 0, and the paint must clear it and draw row 0 as plain
    // text.
    f.Doc().rows[0].flags |= kBlock;
    const HeadlessSurface s = f.Paint();
    EXPECT_EQ(f.Doc().rows[0].flags & kRowLexMask, 0u);
    EXPECT_EQ(f.StyleAt(s, 0).styles, "T");
}

TEST(ColourStates, ColouringOffDrawsPlainTextAndLeavesStatesAlone) {
    ColourFixture f("/*a\r\nmov");
    DefineLanguage(f.info);
    // With colouring off, no state is computed at all: row 1 stays 0 and lexValidRow stays -1.
    f.info.ColouringEnabled = 0;
    const HeadlessSurface s = f.Paint();
    EXPECT_EQ(f.StyleAt(s, 0).styles, "TTT");
    EXPECT_EQ(f.StyleAt(s, 1).styles, "TTT");
    EXPECT_EQ(f.Doc().rows[1].flags & kRowLexMask, 0u);
    EXPECT_EQ(f.Doc().lexValidRow, -1);
}

TEST(ColourStates, RuleRunsExpandTabsAndDrawMarks) {
    ColourFixture f("x/*\ta b*/");
    DefineLanguage(f.info);
    // ShowWhitespace makes the tab and space draw as line marks instead of text runs, so they
    // never appear among the runs.
    f.Doc().ShowWhitespace = 1;
    const HeadlessSurface s = f.Paint();
    // "x" at 25, "/*" at 33, a tab from column 3 to 8 (40 px), "a" at 89, a space, "b*/".
    std::vector<std::tuple<std::string, int, char>> runs;
    for (const Call& c : s.TextRuns()) {
        // Runs left of x 25 are skipped, which keeps only runs that start at or to the right of
        // "x" at x 25.
        if (c.x >= 25) runs.emplace_back(c.bytes, c.x, StyleOf(c.textColour));
    }
    using R = std::tuple<std::string, int, char>;
    EXPECT_EQ(runs,
              (std::vector<R>{{"x", 25, 'T'}, {"/*", 33, 'B'}, {"a", 89, 'B'}, {"b*/", 105, 'B'}}));
    EXPECT_EQ(s.CallsOf(Call::Kind::LineTo).size(), 3u);  // the tab's two lines and the space's
}

}  // namespace
