// Search, replace, bookmarks, matching pairs and transformations reached by method number.
#include "editor/document/edit_info.h"
#include "tests/component/component_fixture.h"

namespace {

using H = HostValue;

// One FindText case. It holds the start position fed in through the references and the four search
// flags. It also holds either the match written back or, when nothing is found, the untouched
// references. notices lists the pairs the document reported during the call.
struct FindCase {
    const char* name;
    int32_t startLine, startColumn;
    bool forward, wrap, matchCase, wholeWord;
    bool found;
    std::vector<int32_t> match;                // start line, column, end line, column
    std::vector<std::pair<int, int>> notices;  // what the document reported
};

// Each case is traced against the three lines. Starting at (0,1) skips the match at (0,0), and
// case-insensitive search hits "MOV" at (2,0). With match case on, the next hit is the "mov" of
// "movzx" at (2,9). Whole word rejects "movzx", so from (2,1) nothing is found. With case and
// whole word from (2,12), only (0,0) qualifies; reaching it needs a wrap, which reports (2,-1).
// Searching backward from (0,2) wraps to (2,0) and reports (2,0).
TEST_F(ComponentTest, FindTextCases) {
    // Line 0 "mov eax, 1", line 1 "ret", line 2 "MOV ebx, movzx".
    const FindCase cases[] = {
        {"forward from the top", 0, 0, true, false, false, false, true, {0, 0, 0, 3}, {}},
        {"forward past the first", 0, 1, true, false, false, false, true, {2, 0, 2, 3}, {}},
        {"match case skips MOV", 0, 1, true, false, true, false, true, {2, 9, 2, 12}, {}},
        {"whole word skips movzx", 2, 1, true, false, false, true, false, {}, {}},
        {"forward wraps once to the earlier match", 2, 12, true, true, true, true, true,
         {0, 0, 0, 3}, {{2, -1}}},
        {"backward wraps to the later match", 0, 2, false, true, false, true, true,
         {2, 0, 2, 3}, {{2, 0}}},
        {"without wrap nothing before the start", 2, 12, true, false, true, true, false, {}, {}},
    };
    SetText("mov eax, 1\r\nret\r\nMOV ebx, movzx");
    for (const FindCase& c : cases) {
        const size_t noticesBefore = host->Notices(unit).size();
        // The start slots carry the position in. The 7s in the end slots show that the references
        // stay untouched on failure.
        int32_t v[4] = {c.startLine, c.startColumn, 7, 7};
        // The argument order is the four references, the pattern, then match case, whole word,
        // forward, the mark-all flag (false here) and wrap.
        const bool found =
            Call(mFindText, {H::IntRef(&v[0]), H::IntRef(&v[1]), H::IntRef(&v[2]), H::IntRef(&v[3]),
                             H::Text("mov"), H::Bool(c.matchCase), H::Bool(c.wholeWord),
                             H::Bool(c.forward), H::Bool(false), H::Bool(c.wrap)})
                .AsBool();
        EXPECT_EQ(found, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(std::vector<int32_t>(v, v + 4), c.match) << c.name;
        } else {
            EXPECT_EQ(std::vector<int32_t>(v, v + 4),
                      (std::vector<int32_t>{c.startLine, c.startColumn, 7, 7}))
                << c.name << ": references untouched";
        }
        // Only the notices added by this call are compared, by slicing from the count taken before
        // it.
        const std::vector<std::pair<int, int>> notices(
            host->Notices(unit).begin() + static_cast<long>(noticesBefore), host->Notices(unit).end());
        EXPECT_EQ(notices, c.notices) << c.name;
        // FindText reports the match only through the references and never selects it.
        EXPECT_FALSE(Prop(kHasSelection)) << c.name << ": the selection is the caller's business";
    }
}

TEST_F(ComponentTest, FindTextInvalidRequestAndMarkAll) {
    SetText("mov\r\nret\r\nmov");
    int32_t v[4] = {0, 0, 0, 0};
    auto find = [&](const char* pattern, bool markAll) {
        return Call(mFindText, {H::IntRef(&v[0]), H::IntRef(&v[1]), H::IntRef(&v[2]), H::IntRef(&v[3]),
                                H::Text(pattern), H::Bool(false), H::Bool(false), H::Bool(true),
                                H::Bool(markAll), H::Bool(false)})
            .AsBool();
    };
    // An empty pattern finds nothing.
    EXPECT_FALSE(find("", false));
    EXPECT_TRUE(find("mov", true));
    EXPECT_EQ(Call(mNextBookmark, {H::Int(-1), H::Bool(false)}).AsInt(), 0);
    EXPECT_EQ(Call(mNextBookmark, {H::Int(0), H::Bool(false)}).AsInt(), 2);
    EXPECT_EQ(Call(mNextBookmark, {H::Int(2), H::Bool(false)}).AsInt(), -1);
}

TEST_F(ComponentTest, ReplaceTextOneAndAll) {
    SetText("mov eax, eax\r\nadd eax, 1");
    auto replace = [&](std::vector<int32_t> range, const char* pattern, const char* by, bool one,
                       bool inSelection) {
        // The arguments are the range, the pattern and its replacement, two true flags, one-only,
        // and selection-only.
        return Call(mReplaceText, {H::Int(range[0]), H::Int(range[1]), H::Int(range[2]), H::Int(range[3]),
                                   H::Text(pattern), H::Text(by), H::Bool(true), H::Bool(true),
                                   H::Bool(one), H::Bool(inSelection)})
            .AsInt();
    };
    // One: the given range, whatever it holds.
    EXPECT_EQ(replace({0, 0, 0, 3}, "eax", "xor", true, false), 1);
    // The range (0,0)-(0,3) held "mov", not "eax", yet it was replaced with "xor".
    EXPECT_EQ(Text(), "xor eax, eax\r\nadd eax, 1");
    // All: every match, one undo step; the result counts the replacements.
    EXPECT_EQ(replace({0, 0, 0, 0}, "eax", "ecx", false, false), 3);
    EXPECT_EQ(Text(), "xor ecx, ecx\r\nadd ecx, 1");
    EXPECT_EQ(replace({0, 0, 0, 0}, "eax", "ecx", false, false), 0) << "nothing left to match";
    // The empty second run left no undo step. So the two undos go back through the replace-all and
    // then the single replace.
    EXPECT_EQ(Call(mUndo).AsInt(), 1);
    EXPECT_EQ(Text(), "xor eax, eax\r\nadd eax, 1");
    EXPECT_EQ(Call(mUndo).AsInt(), 1);
    EXPECT_EQ(Text(), "mov eax, eax\r\nadd eax, 1");
    // Within the selection only.
    Call(mSelectRange, {H::Int(1), H::Int(0), H::Int(1), H::Int(10)});
    EXPECT_EQ(replace({0, 0, 0, 0}, "eax", "edx", false, true), 1);
    EXPECT_EQ(Text(), "mov eax, eax\r\nadd edx, 1");
    // Refused while read-only.
    host->WriteProperty(unit, kReadOnly, H::Bool(true));
    EXPECT_EQ(replace({0, 0, 0, 3}, "eax", "x", true, false), 0);
    EXPECT_EQ(replace({0, 0, 0, 0}, "eax", "x", false, false), 0);
    // Both refusals return 0, and the last notice is the read-only pair (1,0).
    EXPECT_EQ(host->Notices(unit).back(), (std::pair<int, int>{1, 0}));
    EXPECT_EQ(Text(), "mov eax, eax\r\nadd edx, 1");
}

TEST_F(ComponentTest, BookmarksByNumber) {
    SetText("a\r\nb\r\nc\r\nd");
    auto next = [&](int line, bool wrap) {
        return Call(mNextBookmark, {H::Int(line), H::Bool(wrap)}).AsInt();
    };
    auto previous = [&](int line, bool wrap) {
        return Call(mPreviousBookmark, {H::Int(line), H::Bool(wrap)}).AsInt();
    };
    Call(mSetBookmark, {H::None(), H::Int(1), H::Bool(true)});  // omitted mode toggles: on
    Call(mSetBookmark, {H::Int(5), H::Int(3), H::Bool(false)});  // any other mode sets
    Call(mGoToPosition, {H::Int(2), H::Int(0)});
    Call(mSetBookmark, {H::Int(1), H::Int(-1), H::Bool(true)});  // -1: the caret's line
    EXPECT_EQ(next(-1, false), 1);
    EXPECT_EQ(next(1, false), 2);
    EXPECT_EQ(next(3, false), -1);
    EXPECT_EQ(next(3, true), 1);
    EXPECT_EQ(previous(2, false), 1);
    EXPECT_EQ(previous(1, false), -1);
    EXPECT_EQ(previous(1, true), 3);
    Call(mSetBookmark, {H::None(), H::Int(1), H::Bool(true)});  // toggled off
    Call(mSetBookmark, {H::Int(0), H::Int(2), H::Bool(true)});  // 0 clears
    EXPECT_EQ(next(-1, false), 3);
    Call(mClearBookmarks);
    EXPECT_EQ(next(-1, true), -1);
}

TEST_F(ComponentTest, GoToMatchingWordByNumber) {
    const int record = host->NewLanguage();
    // The record's rule 6 gets the pair "[" and "]".
    host->CallRecordMethod(record, mSetRule, {H::Int(6), H::Text("["), H::Text("]")});
    Call(mSetLanguage, {H::Record(record)});
    SetText("[[a] b]");
    Call(mGoToPosition, {H::Int(0), H::Int(0)});
    // From the outer "[" at column 0, the caret moves to its partner "]" at column 6, skipping the
    // inner pair.
    EXPECT_EQ(Call(mGoToMatchingWord).AsInt(), 1);
    int32_t line = -1, column = -1;
    Call(mGetCaretPosition, {H::Bool(false), H::IntRef(&line), H::IntRef(&column)});
    EXPECT_EQ(column, 6);
    Call(mGoToPosition, {H::Int(0), H::Int(5)});
    // Column 5 holds 'b', which has no partner, so the call returns 0.
    EXPECT_EQ(Call(mGoToMatchingWord).AsInt(), 0);
}

// Each case gives its method, its arguments, the text before, the result and the text after.
// "Nothing to lower" returns 0, while "nothing to trim" still returns 1. The eight leading spaces
// become one tab, and the two inner spaces stay.
TEST_F(ComponentTest, TransformationsByNumber) {
    const struct {
        const char* name;
        int method;
        std::vector<H> args;
        const char* before;
        int result;
        const char* after;
    } cases[] = {
        {"upper case", mChangeCase, {H::Bool(false)}, "mov Eax", 1, "MOV EAX"},
        {"lower case", mChangeCase, {H::Bool(true)}, "MOV Eax", 1, "mov eax"},
        {"nothing to lower", mChangeCase, {H::Bool(true)}, "mov 1", 0, "mov 1"},
        {"swap case", mSwapCase, {}, "Mov eAX", 1, "mOV Eax"},
        {"capitalise", mCapitaliseWords, {}, "mov eax", 1, "Mov Eax"},
        {"tabs to spaces", mTabsToSpaces, {}, "\tret", 1, "        ret"},
        {"spaces to tabs", mSpacesToTabs, {H::Bool(true)}, "        ret  x", 1, "\tret  x"},
        {"trim trailing blanks", mTrimTrailingBlanks, {}, "ret \t\r\nnop", 1, "ret\r\nnop"},
        {"nothing to trim still succeeds", mTrimTrailingBlanks, {}, "ret", 1, "ret"},
    };
    for (const auto& c : cases) {
        SetText(c.before);
        EXPECT_EQ(Call(c.method, c.args).AsInt(), c.result) << c.name;
        EXPECT_EQ(Text(), c.after) << c.name;
        // Cases that leave the text unchanged skip the undo check.
        if (std::string(c.before) == c.after) continue;
        EXPECT_EQ(Call(mUndo).AsInt(), 1) << c.name;
        // A transformation that changed the text is undone in a single step.
        EXPECT_EQ(Text(), c.before) << c.name << ": one undo step";
    }
    // Read-only: every one of them refuses.
    for (const auto& c : cases) {
        SetText(c.before);
        // Read-only is written after SetText and cleared again after the call, so the next case's
        // SetText starts on an editable document.
        host->WriteProperty(unit, kReadOnly, H::Bool(true));
        EXPECT_EQ(Call(c.method, c.args).AsInt(), 0) << c.name;
        EXPECT_EQ(Text(), c.before) << c.name;
        host->WriteProperty(unit, kReadOnly, H::Bool(false));
    }
}

}  // namespace
