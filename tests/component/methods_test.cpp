// The method table by number: conversions, clamping, special -1 values, texts and files.
#include <fstream>
#include <iterator>

#include "editor/document/edit_info.h"
#include "tests/component/component_fixture.h"
#include "tests/document/temp_dir.h"

namespace {

using H = HostValue;

// GetSelection writes into four integer references. The 7s in v show that every slot is
// overwritten: with no selection the call returns false and all four become -1.
TEST_F(ComponentTest, GetSelectionWritesFourReferences) {
    SetText("alpha\r\nbeta\r\ngamma");
    int32_t v[4] = {7, 7, 7, 7};
    // refs is a lambda, so each call builds a fresh set of references into the same array v.
    auto refs = [&] {
        return std::vector<H>{H::IntRef(&v[0]), H::IntRef(&v[1]), H::IntRef(&v[2]), H::IntRef(&v[3])};
    };
    EXPECT_FALSE(Call(mGetSelection, refs()).AsBool());
    EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{-1, -1, -1, -1}));
    // Selected backwards: the references still come start first.
    Call(mSelectRange, {H::Int(2), H::Int(3), H::Int(0), H::Int(1)});
    EXPECT_TRUE(Call(mGetSelection, refs()).AsBool());
    EXPECT_EQ(std::vector<int32_t>(v, v + 4), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(ComponentTest, SelectRangeSpecialValues) {
    SetText("alpha\r\nbeta\r\ngamma");
    const struct {
        const char* name;
        int32_t args[4];
        std::vector<int32_t> selection;  // start line, column, end line, column; all -1: none
    } cases[] = {
        {"whole text by line count", {0, 0, 3, 0}, {0, 0, 2, 5}},
        {"start 0 end -1 selects all", {0, 0, -1, 0}, {0, 0, 2, 5}},
        {"both -1 clear", {-1, 0, -1, 0}, {-1, -1, -1, -1}},
        {"clamped columns", {1, 99, 1, -5}, {1, 0, 1, 4}},
        {"end past the last line", {1, 2, 40, 0}, {1, 2, 2, 5}},
    };
    for (const auto& c : cases) {
        // A fresh selection is made before each case, so "both -1 clear" has something to clear
        // and no case inherits the previous result.
        Call(mSelectRange, {H::Int(0), H::Int(1), H::Int(0), H::Int(3)});
        // SelectRange returns 1 in every case, including the clamped ones and the clearing one.
        EXPECT_EQ(Call(mSelectRange, {H::Int(c.args[0]), H::Int(c.args[1]), H::Int(c.args[2]),
                                      H::Int(c.args[3])})
                      .AsInt(),
                  1)
            << c.name;
        int32_t v[4];
        Call(mGetSelection, {H::IntRef(&v[0]), H::IntRef(&v[1]), H::IntRef(&v[2]), H::IntRef(&v[3])});
        EXPECT_EQ(std::vector<int32_t>(v, v + 4), c.selection) << c.name;
    }
}

TEST_F(ComponentTest, CaretPositionInBytesAndVisualColumns) {
    SetText("\tab\r\nxy");
    Call(mGoToPosition, {H::Int(0), H::Int(2)});
    int32_t line = -9, column = -9;
    // The first argument picks the column unit: false counts bytes.
    Call(mGetCaretPosition, {H::Bool(false), H::IntRef(&line), H::IntRef(&column)});
    EXPECT_EQ(line, 0);
    EXPECT_EQ(column, 2);
    // True reports the displayed column, with the tab expanded.
    Call(mGetCaretPosition, {H::Bool(true), H::IntRef(&line), H::IntRef(&column)});
    EXPECT_EQ(column, 9);  // the tab reaches column 8, then one byte
    // Positions from the host are clamped.
    Call(mGoToPosition, {H::Int(50), H::Int(50)});
    Call(mGetCaretPosition, {H::Bool(false), H::IntRef(&line), H::IntRef(&column)});
    EXPECT_EQ(line, 1);
    EXPECT_EQ(column, 2);
}

TEST_F(ComponentTest, LineQueries) {
    SetText("abc\r\n\r\n\xC4\xE3\xBA\xC3x");
    EXPECT_EQ(Call(mGetLineCount).AsInt(), 3);
    // The length counts bytes, and each CR LF counts as 2: 3 + 2 + 0 + 2 + 5 = 12.
    EXPECT_EQ(Call(mGetTextLength).AsInt(), 3 + 2 + 2 + 5);
    // Each pair is a line index and its expected length. An index one past the last line (3), or a
    // negative one, yields -1.
    const int32_t lengths[][2] = {{0, 3}, {1, 0}, {2, 5}, {3, -1}, {-1, -1}};
    for (const auto& l : lengths) {
        EXPECT_EQ(Call(mGetLineLength, {H::Int(l[0])}).AsInt(), l[1]) << l[0];
    }
}

// GetText returns every line break in the form it was set. The length counts CR LF as 2 bytes and
// a lone LF or CR as 1: "mov eax, 1" is 10 bytes, so 10 + 2 + 3 + 2 = 17 and 10 + 1 + 3 + 1 = 15.
TEST_F(ComponentTest, GetTextAndSetTextKeepEachLineEndStyle) {
    const struct {
        const char* name;
        std::string text;
        int32_t length;
    } cases[] = {
        {"CR LF", "mov eax, 1\r\nret\r\n", 17},
        {"LF", "mov eax, 1\nret\n", 15},
        {"CR", "mov eax, 1\rret\r", 15},
        {"single line", "nop", 3},
    };
    for (const auto& c : cases) {
        SetText(c.text);
        EXPECT_EQ(Text(), c.text) << c.name;
        EXPECT_EQ(Call(mGetTextLength).AsInt(), c.length) << c.name;
        // SetText always leaves the document marked modified.
        EXPECT_TRUE(Prop(kModified)) << c.name;
    }
}

TEST_F(ComponentTest, SetTextEmptyLeavesOneEmptyModifiedLine) {
    SetText("something");
    // The flag is cleared first, so the next check shows that SetText itself sets it again.
    host->WriteProperty(unit, kModified, H::Bool(false));
    SetText("");
    EXPECT_EQ(Text(), "");
    // Even empty text keeps one line.
    EXPECT_EQ(Call(mGetLineCount).AsInt(), 1);
    EXPECT_TRUE(Prop(kModified));
    // SetText leaves nothing on the undo history.
    EXPECT_FALSE(Prop(kCanUndo));
}

TEST_F(ComponentTest, UndoingBackToSetTextLeavesTheDocumentModified) {
    SetText("abc");
    host->TypeBytes(unit, "x");
    // Undo returns 1 and goes back to the state just after SetText, which counts as modified.
    ASSERT_EQ(Call(mUndo).AsInt(), 1);
    EXPECT_EQ(Text(), "abc");
    EXPECT_TRUE(Prop(kModified));
    // Saved afterwards, the same point of the history counts as unmodified again.
    host->WriteProperty(unit, kModified, H::Bool(false));
    host->TypeBytes(unit, "y");
    // After the flag was written false at this point of the history, typing and then undoing lands
    // back on that saved point, so modified reads false.
    Call(mUndo);
    EXPECT_FALSE(Prop(kModified));
}

TEST_F(ComponentTest, SetTextKeepsWordWrap) {
    // The wrap setting is applied before SetText and survives it. With this setting the 8-byte
    // line takes two rows and "ij" takes one, giving rowCount 3.
    host->View(unit).SetWrapMode(2, 4);
    SetText("abcdefgh\r\nij");
    EXPECT_EQ(host->Doc(unit).wrapMode, 2);
    EXPECT_EQ(host->Doc(unit).rowCount, 3);
    EXPECT_EQ(Text(), "abcdefgh\r\nij");
}

TEST_F(ComponentTest, InsertAndDeleteWithSpecialPositions) {
    SetText("abc\r\ndef");
    // Inserting at (1,1) puts "XY" after the 'd' of "def".
    EXPECT_EQ(Call(mInsertTextAt, {H::Int(1), H::Int(1), H::Text("XY")}).AsInt(), 1);
    EXPECT_EQ(Text(), "abc\r\ndXYef");
    Call(mGoToPosition, {H::Int(0), H::Int(1)});
    // With both positions -1 the text goes in at the caret, which was just placed at (0,1), so "-"
    // lands after 'a'.
    EXPECT_EQ(Call(mInsertTextAt, {H::Int(-1), H::Int(-1), H::Text("-")}).AsInt(), 1);
    EXPECT_EQ(Text(), "a-bc\r\ndXYef");
    // A selection is replaced by the insertion.
    Call(mSelectRange, {H::Int(1), H::Int(1), H::Int(1), H::Int(3)});
    Call(mInsertTextAt, {H::Int(0), H::Int(0), H::Text("#")});
    EXPECT_EQ(Text(), "#a-bc\r\ndef");
    // Both lines -1: the Delete key at the caret.
    Call(mGoToPosition, {H::Int(0), H::Int(0)});
    EXPECT_EQ(Call(mDeleteRange, {H::Int(-1), H::Int(0), H::Int(-1), H::Int(0)}).AsInt(), 1);
    EXPECT_EQ(Text(), "a-bc\r\ndef");
    // The range (0,1)-(1,1) removes "-bc", the CR LF and the 'd', which joins "a" with "ef".
    EXPECT_EQ(Call(mDeleteRange, {H::Int(0), H::Int(1), H::Int(1), H::Int(1)}).AsInt(), 1);
    EXPECT_EQ(Text(), "aef");
    // Start 0, end -1: everything.
    EXPECT_EQ(Call(mDeleteRange, {H::Int(0), H::Int(0), H::Int(-1), H::Int(0)}).AsInt(), 1);
    EXPECT_EQ(Text(), "");
    // The whole deletion is a single undo step, and redo reapplies it in full. Both calls return
    // 1.
    EXPECT_EQ(Call(mUndo).AsInt(), 1);
    EXPECT_EQ(Text(), "aef");
    EXPECT_EQ(Call(mRedo).AsInt(), 1);
    EXPECT_EQ(Text(), "");
}

// Each refused edit returns 0 and appends exactly one notice, the pair (1,0). The text stays
// "abc", including for the Delete-at-caret form.
TEST_F(ComponentTest, EditingMethodsRefuseAReadOnlyDocument) {
    SetText("abc");
    host->WriteProperty(unit, kReadOnly, H::Bool(true));
    const struct {
        int method;
        std::vector<H> args;
    } cases[] = {
        {mInsertTextAt, {H::Int(0), H::Int(0), H::Text("x")}},
        {mDeleteRange, {H::Int(0), H::Int(0), H::Int(0), H::Int(1)}},
        {mDeleteRange, {H::Int(-1), H::Int(0), H::Int(-1), H::Int(0)}},
    };
    for (const auto& c : cases) {
        // The notice count taken before each call lets the check see exactly one new notice per
        // refusal.
        const size_t before = host->Notices(unit).size();
        EXPECT_EQ(Call(c.method, c.args).AsInt(), 0) << c.method;
        ASSERT_EQ(host->Notices(unit).size(), before + 1) << c.method;
        EXPECT_EQ(host->Notices(unit).back(), (std::pair<int, int>{1, 0})) << c.method;
    }
    EXPECT_EQ(Text(), "abc");
}

TEST_F(ComponentTest, LanguageRecordMethods) {
    const int record = host->NewLanguage();
    // An empty class name is refused with -1.
    EXPECT_EQ(host->CallRecordMethod(record, mAddKeywordClass, {H::Text(""), H::Int(0xFF)}).AsInt(), -1);
    const int first = host->CallRecordMethod(record, mAddKeywordClass, {H::Text("regs"), H::Int(0xFF)}).AsInt();
    const int second = host->CallRecordMethod(record, mAddKeywordClass, {H::Text("ops"), H::Int(0xFF00)}).AsInt();
    // The first class added gets index 18 and the next gets 19.
    EXPECT_EQ(first, 18);
    EXPECT_EQ(second, 19);
    // With case sensitivity off, "EAX" added here is found below by looking up "eax".
    host->CallRecordMethod(record, mSetKeywordCaseSensitive, {H::Bool(false)});
    host->CallRecordMethod(record, mAddKeyword, {H::Int(first), H::Text("EAX")});
    host->CallRecordMethod(record, mAddKeyword, {H::Int(-1), H::Text("ignored")});
    // Only ',', '[' and ']' become delimiters, so '(' is not one.
    host->CallRecordMethod(record, mSetDelimiters, {H::Text(",[]")});
    // Rule 0 with open text ";" and an empty close appears as CommentRules[0] with openText ";".
    host->CallRecordMethod(record, mSetRule, {H::Int(0), H::Text(";"), H::Text("")});
    host->CallRecordMethod(record, mSetClassColour, {H::Int(0), H::Int(0x123456)});
    host->CallRecordMethod(record, mSetClassColour, {H::Int(36), H::Int(0x654321)});

    Call(mSetLanguage, {H::Record(record)});
    const EditInfo* info = host->View(unit).GetEditInfo();
    // SetLanguage swaps the view's default EditInfo for one built from the record. The check
    // compares addresses.
    ASSERT_NE(info, &DefaultEditInfo());
    EXPECT_EQ(info->KeywordTable.caseSensitive, 0);
    ASSERT_NE(info->LookupKeyword("eax", 3), nullptr);
    EXPECT_EQ(info->LookupKeyword("eax", 3)->classIndex, first);
    EXPECT_EQ(info->LookupKeyword("ignored", -1), nullptr);
    EXPECT_TRUE(info->IsDelimiter('['));
    EXPECT_FALSE(info->IsDelimiter('('));
    ASSERT_NE(info->CommentRules[0], nullptr);
    EXPECT_STREQ(info->CommentRules[0]->openText, ";");
    EXPECT_EQ(info->KeywordClasses[0].colour, 0x123456u);

    // A record after its destructor holds nothing: the unit goes back to the default language.
    host->CallRecordMethod(record, 42, {});
    // After method 42 the record refuses new classes with -1, even with a non-empty name.
    EXPECT_EQ(host->CallRecordMethod(record, mAddKeywordClass, {H::Text("x"), H::Int(0)}).AsInt(), -1);
    Call(mSetLanguage, {H::Record(record)});
    // Applying the emptied record puts back the DefaultEditInfo object itself.
    EXPECT_EQ(host->View(unit).GetEditInfo(), &DefaultEditInfo());
    host->DeleteLanguage(record);
}

TEST_F(ComponentTest, SetLanguageResetsTheDisplayFlags) {
    const int record = host->NewLanguage();
    host->WriteProperty(unit, kShowLineNumbers, H::Bool(false));
    host->WriteProperty(unit, kShowWhitespace, H::Bool(false));
    // SetLanguage turns line numbers and whitespace back on, even though the host had just turned
    // them off.
    Call(mSetLanguage, {H::Record(record)});
    EXPECT_TRUE(Prop(kShowLineNumbers));
    EXPECT_TRUE(Prop(kShowWhitespace));
    host->Unit(unit);
    EditInfo* info = host->View(unit).GetEditInfo();
    // ShowRuler is cleared on the EditInfo the view now holds. Applying the record again then
    // makes the ruler property read false, so the ruler flag follows that EditInfo.
    info->ShowRuler = 0;
    Call(mSetLanguage, {H::Record(record)});
    EXPECT_FALSE(Prop(kShowRuler));
}

TEST_F(ComponentTest, SetLanguageWrapsAgainWithTheDefinitionsSetting) {
    const int record = host->NewLanguage();
    SetText("abcdefghij");
    host->View(unit).SetWrapMode(2, 4);
    // The 10 bytes at this setting take three rows: 4, 4 and 2.
    ASSERT_EQ(host->Doc(unit).rowCount, 3);
    Call(mSetLanguage, {H::Record(record)});  // its wrap mode is 0: unwrapped
    EXPECT_EQ(host->Doc(unit).wrapMode, 0);
    EXPECT_EQ(host->Doc(unit).rowCount, 1);
}

// Adds a temporary directory to the fixture. Write stores the given bytes in a file of that name
// there and returns the full path.
struct ComponentFileTest : ComponentTest {
    TempDir dir;
    std::string Write(const char* name, const std::string& bytes) {
        const std::string path = dir.File(name);
        TempDir::Write(path, bytes);
        return path;
    }
};

TEST_F(ComponentFileTest, LoadAndSave) {
    const std::string path = Write("in.asm", "mov eax, 1\nret\n");
    // A successful load returns true. It also sets the title to the bare file name and leaves the
    // document unmodified with no undo history.
    EXPECT_TRUE(Call(mLoadFromFile, {H::Text(path)}).AsBool());
    EXPECT_EQ(Text(), "mov eax, 1\nret\n");
    EXPECT_EQ(host->ReadProperty(unit, kTitle).AsText(), "in.asm");
    EXPECT_FALSE(Prop(kModified));
    EXPECT_FALSE(Prop(kCanUndo));
    // After loading, the caret is at the start, so the saved file begins with ";". The LF breaks
    // are written back unchanged.
    host->TypeBytes(unit, ";");
    const std::string out = dir.File("out.asm");
    EXPECT_TRUE(Call(mSaveToFile, {H::Text(out)}).AsBool());
    std::ifstream in(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), ";mov eax, 1\nret\n");
    // Saving retitles the unit to the new file's name and clears the modified flag.
    EXPECT_EQ(host->ReadProperty(unit, kTitle).AsText(), "out.asm");
    EXPECT_FALSE(Prop(kModified));
    // Typing still works in the loaded document, with events from the unit.
    host->ClearEvents();
    host->TypeBytes(unit, "x");
    EXPECT_FALSE(host->Events().empty());
    EXPECT_EQ(host->Events().front().unit, unit);
}

TEST_F(ComponentFileTest, LostCharactersCountsWhatTheLastLoadReplaced) {
    // UTF-8 (its first non-ASCII line decides): Chinese the code page holds, then two Hangul
    // syllables and a Thai letter it lacks.
    const std::string lossy =
        Write("lossy.asm", "; \xE4\xB8\xAD\r\n; \xEC\x95\x88\xEB\x85\x95 \xE0\xB8\x81\r\nnop\r\n");
    const std::string clean = Write("clean.asm", "; \xE4\xB8\xAD\xE6\x96\x87\r\nnop\r\n");
    // Before any load the count is 0.
    EXPECT_EQ(host->ReadProperty(unit, kLostCharacters).AsInt(), 0) << "a new document";
    ASSERT_TRUE(Call(mLoadFromFile, {H::Text(lossy)}).AsBool());
    // Three characters are lost: the two syllables and the letter that the comment above says the
    // code page lacks.
    EXPECT_EQ(host->ReadProperty(unit, kLostCharacters).AsInt(), 3);
    host->WriteProperty(unit, kLostCharacters, H::Int(0));
    // Writing the property is ignored, so it still reads 3.
    EXPECT_EQ(host->ReadProperty(unit, kLostCharacters).AsInt(), 3) << "read-only";
    ASSERT_TRUE(Call(mLoadFromFile, {H::Text(clean)}).AsBool());
    // Each load sets the count afresh, so a clean load brings it back to 0.
    EXPECT_EQ(host->ReadProperty(unit, kLostCharacters).AsInt(), 0);
}

// Three bad paths are tried. For each, the text, title, stored path, modified flag and undo
// position must stay exactly as before the failed load.
TEST_F(ComponentFileTest, FailedLoadLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        std::string path;
    } cases[] = {
        {"missing file", dir.File("missing.asm")},
        {"directory", dir.Path()},
        {"empty path", ""},
    };
    for (const auto& c : cases) {
        SetText("keep me\r\n");
        // Typing '!' makes the document modified and gives it an undo step to check afterwards.
        host->TypeBytes(unit, "!");
        host->WriteProperty(unit, kTitle, H::Text("title"));
        const std::string pathBefore = host->Doc(unit).GetPathName();
        const int undoBefore = host->Doc(unit).undoPosition;
        EXPECT_FALSE(Call(mLoadFromFile, {H::Text(c.path)}).AsBool()) << c.name;
        EXPECT_EQ(Text(), "!keep me\r\n") << c.name;
        EXPECT_EQ(host->ReadProperty(unit, kTitle).AsText(), "title") << c.name;
        EXPECT_EQ(host->Doc(unit).GetPathName(), pathBefore) << c.name;
        EXPECT_TRUE(Prop(kModified)) << c.name;
        EXPECT_EQ(host->Doc(unit).undoPosition, undoBefore) << c.name;
        // Undo still removes the '!', so the failed load left the history intact.
        EXPECT_EQ(Call(mUndo).AsInt(), 1) << c.name;
        EXPECT_EQ(Text(), "keep me\r\n") << c.name;
    }
    // Unmodified documents stay unmodified.
    host->WriteProperty(unit, kModified, H::Bool(false));
    EXPECT_FALSE(Call(mLoadFromFile, {H::Text(dir.File("missing.asm"))}).AsBool());
    // A failed load does not set the modified flag.
    EXPECT_FALSE(Prop(kModified));
}

}  // namespace
