// Units through the entry points: registration, design record, properties, events, lifetime.
#include <set>

#include "tests/component/component_fixture.h"

namespace {

// The six design flags, in the order line numbers, ruler, line breaks, whitespace, read-only,
// overwrite. This order is confirmed by the design-mode test below.
const std::vector<int32_t> kDefaultFlags = {1, 1, 1, 1, 0, 0};

TEST(ComponentRegistration, TwoTypesInOrderWithTheirTables) {
    const ComponentLibrary& library = KivComponentLibrary();
    // The library exposes two types. The first is a window unit, and the second has no property
    // table.
    ASSERT_EQ(library.types.size(), 2u);
    EXPECT_STREQ(library.types[0].englishName, "KivCodeEditor");
    EXPECT_TRUE(library.types[0].isWindowUnit);
    EXPECT_STREQ(library.types[1].englishName, "KivCodeEditTypeInfo");
    EXPECT_EQ(library.types[1].properties, nullptr);
    // The 49 methods are numbered by their position, 0 to 48.
    ASSERT_EQ(library.methods->size(), 49u);
    for (size_t i = 0; i < library.methods->size(); ++i) {
        EXPECT_EQ((*library.methods)[i].number, static_cast<int>(i));
    }
    EXPECT_EQ(library.types[0].properties->size(), 28u);
    EXPECT_EQ(library.types[0].events->size(), 10u);
    std::set<int> recordMethods;
    for (const MethodEntry& m : *library.methods) {
        if (m.owner == MethodEntry::Owner::Record) recordMethods.insert(m.number);
    }
    // Nine method numbers belong to the language record rather than the unit, among them 42 and
    // 44, which other tests call by number.
    EXPECT_EQ(recordMethods, (std::set<int>{19, 20, 21, 22, 23, 24, 41, 42, 44}));
}

TEST(ComponentRegistration, NotificationAndInterfaceEntryCodes) {
    auto host = ComponentTestHost::Create();  // registers with code 1
    const ComponentLibrary& library = KivComponentLibrary();
    // Every notification code other than the one used at registration returns -1.
    for (int code : {0, 2, 3, -1, 100}) EXPECT_EQ(library.notify(code, 0), -1) << code;
    // interfaceEntry maps codes 1, 4, 5, 6 and 8 to their operation types, and any other code
    // tried to std::monostate.
    const auto entry = library.types[0].interfaceEntry;
    EXPECT_TRUE(std::holds_alternative<CreateOperation>(entry(1)));
    EXPECT_TRUE(std::holds_alternative<PropertyWrittenOperation>(entry(4)));
    EXPECT_TRUE(std::holds_alternative<DesignDataOperation>(entry(5)));
    EXPECT_TRUE(std::holds_alternative<ReadPropertyOperation>(entry(6)));
    EXPECT_TRUE(std::holds_alternative<KeyQueryOperation>(entry(8)));
    for (int code : {0, 2, 3, 7, 9, -1}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(entry(code))) << code;
    }
}

TEST_F(ComponentTest, DefaultDesignRecordBytes) {
    // The stock GUI font of the headless platform is its system font.
    EXPECT_EQ(host->DesignData(unit), DesignBytes(1, platform::SystemFontDescription(), kDefaultFlags));
}

TEST(ComponentDesign, RecordRoundTripsThroughCreation) {
    auto host = ComponentTestHost::Create();
    // A version-1 record with a custom face, size and weight, and flags that differ from the
    // defaults.
    const std::vector<uint8_t> record =
        DesignBytes(1, FaceFont("Headless Mono", -20, 700), {0, 1, 0, 1, 1, 1});
    const int unit = host->CreateUnit(record, 400, 300, false);
    ASSERT_NE(unit, 0);
    // Creation reproduces the record byte for byte.
    EXPECT_EQ(host->DesignData(unit), record);
    EXPECT_FALSE(host->ReadProperty(unit, kShowLineNumbers).AsBool());
    EXPECT_TRUE(host->ReadProperty(unit, kShowRuler).AsBool());
    EXPECT_FALSE(host->ReadProperty(unit, kShowLineBreaks).AsBool());
    EXPECT_TRUE(host->ReadProperty(unit, kShowWhitespace).AsBool());
    EXPECT_TRUE(host->ReadProperty(unit, kReadOnly).AsBool());
    EXPECT_TRUE(host->ReadProperty(unit, kOverwriteMode).AsBool());
    // The flags reach the document and the view themselves, not only the properties.
    EXPECT_EQ(host->Doc(unit).ShowLineNumbers, 0);
    EXPECT_EQ(host->Doc(unit).ReadOnly, 1);
    EXPECT_EQ(host->View(unit).m_bOverwrite, 1);
}

TEST(ComponentDesign, UnreadableRecordsAreRefused) {
    auto host = ComponentTestHost::Create();
    std::vector<uint8_t> good = DesignBytes(1, FaceFont("Monospace"), kDefaultFlags);
    std::vector<uint8_t> badFontLength = good;
    // The byte at index 4 of a valid record is overwritten with 59.
    badFontLength[4] = 59;
    const struct {
        const char* name;
        std::vector<uint8_t> data;
    } cases[] = {
        {"version 2", DesignBytes(2, FaceFont("Monospace"), kDefaultFlags)},
        {"truncated", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"four bytes", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
        {"font length 59", badFontLength},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host->CreateUnit(c.data, 300, 200, false), 0) << c.name;
        // Each bad record is refused with 0, in run mode and in design mode alike.
        EXPECT_EQ(host->CreateUnit(c.data, 300, 200, true), 0) << c.name << " (design mode)";
    }
    // Refused creations are never reported as destroyed units.
    EXPECT_TRUE(host->DestroyedUnits().empty());
    // The unaltered record still creates a unit.
    EXPECT_NE(host->CreateUnit(good, 300, 200, false), 0);
}

TEST(ComponentDesign, DesignModeUsesTheRecordOnly) {
    auto host = ComponentTestHost::Create();
    // An empty record is accepted here and gives the default flags.
    const int unit = host->CreateUnit({}, 300, 200, true);
    ASSERT_NE(unit, 0);
    // A design-mode unit has no view.
    EXPECT_EQ(host->Unit(unit)->View(), nullptr);
    const int flags[] = {kShowLineNumbers, kShowRuler, kShowLineBreaks, kShowWhitespace,
                         kReadOnly, kOverwriteMode};
    const bool defaults[] = {true, true, true, true, false, false};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(host->ReadProperty(unit, flags[i]).AsBool(), defaults[i]) << flags[i];
        host->WriteProperty(unit, flags[i], HostValue::Bool(!defaults[i]));
        EXPECT_EQ(host->ReadProperty(unit, flags[i]).AsBool(), !defaults[i]) << flags[i];
    }
    // Only the record changed: the document keeps its own flags.
    EXPECT_EQ(host->Unit(unit)->Doc()->ReadOnly, 0);
    // The stored record now holds every flag inverted, {0,0,0,0,1,1}, while the document still has
    // ReadOnly 0.
    EXPECT_EQ(host->DesignData(unit),
              DesignBytes(1, platform::SystemFontDescription(), {0, 0, 0, 0, 1, 1}));
    // A designer's unit is not reported when it goes.
    host->DestroyUnit(unit);
    EXPECT_TRUE(host->DestroyedUnits().empty());
}

TEST_F(ComponentTest, DesignPropertiesFollowTheLiveDocumentAndView) {
    host->WriteProperty(unit, kShowRuler, HostValue::Bool(false));
    // Writing the property updates the document's own ShowRuler field.
    EXPECT_EQ(host->Doc(unit).ShowRuler, 0);
    // The view's own setter changes the document: the property reads the live state.
    host->View(unit).SetShowRuler(true);
    EXPECT_TRUE(Prop(kShowRuler));
    host->WriteProperty(unit, kReadOnly, HostValue::Bool(true));
    EXPECT_EQ(host->Doc(unit).ReadOnly, 1);
    host->WriteProperty(unit, kOverwriteMode, HostValue::Bool(true));
    EXPECT_EQ(host->View(unit).m_bOverwrite, 1);
    host->View(unit).ToggleOverwrite();
    // Toggling on the view flips the property back, since the property reads m_bOverwrite live.
    EXPECT_FALSE(Prop(kOverwriteMode));
}

TEST_F(ComponentTest, ImpossibleFontsFallBackToTheStockFont) {
    platform::LogFont unterminated = FaceFont("Monospace");
    // Fills the whole face name with 'A', leaving no terminating zero.
    std::memset(unterminated.lfFaceName, 'A', sizeof unterminated.lfFaceName);
    const struct {
        const char* name;
        platform::LogFont font;
    } cases[] = {
        {"unknown face", FaceFont("No Such Family")},
        {"face not terminated", unterminated},
        {"height 4097", FaceFont("Headless Mono", 4097)},
        {"height -4097", FaceFont("Headless Mono", -4097)},
        {"weight 1001", FaceFont("Headless Mono", -16, 1001)},
        {"weight -1", FaceFont("Headless Mono", -16, -1)},
    };
    const auto fallback = FontBytesOf(platform::SystemFontDescription());
    for (const auto& c : cases) {
        // A valid font is written first, so each fallback visibly replaces a real setting.
        host->WriteProperty(unit, kFont, HostValue::Font(FontBytesOf(FaceFont("Headless Sans"))));
        host->WriteProperty(unit, kFont, HostValue::Font(FontBytesOf(c.font)));
        EXPECT_EQ(host->ReadProperty(unit, kFont).AsFont(), fallback) << c.name;
    }
    // A font that exists is kept as given, limits included.
    const platform::LogFont fine = FaceFont("Headless Sans", -4096, 1000);
    host->WriteProperty(unit, kFont, HostValue::Font(FontBytesOf(fine)));
    EXPECT_EQ(host->ReadProperty(unit, kFont).AsFont(), FontBytesOf(fine));
    // An accepted font also becomes the editor's current font.
    EXPECT_EQ(*EditorFontMetrics().CurrentFont, fine);
}

TEST(ComponentDesign, ImpossibleFontInTheRecordFallsBackAtCreation) {
    auto host = ComponentTestHost::Create();
    const int unit =
        host->CreateUnit(DesignBytes(1, FaceFont("No Such Family"), kDefaultFlags), 300, 200, false);
    ASSERT_NE(unit, 0);
    EXPECT_EQ(host->ReadProperty(unit, kFont).AsFont(),
              FontBytesOf(platform::SystemFontDescription()));
    // The unknown face is replaced in the stored record as well, not just in the property.
    EXPECT_EQ(host->DesignData(unit),
              DesignBytes(1, platform::SystemFontDescription(), kDefaultFlags));
}

TEST_F(ComponentTest, RunTimeAndReadOnlyProperties) {
    host->WriteProperty(unit, kTitle, HostValue::Text("main.asm"));
    EXPECT_EQ(host->ReadProperty(unit, kTitle).AsText(), "main.asm");
    EXPECT_FALSE(Prop(kModified));
    // The new empty document reports no editable text and no undo.
    EXPECT_FALSE(Prop(kHasEditableText));
    EXPECT_FALSE(Prop(kCanUndo));
    host->TypeBytes(unit, "mov");
    EXPECT_TRUE(Prop(kModified));
    EXPECT_TRUE(Prop(kHasEditableText));
    EXPECT_TRUE(Prop(kCanUndo));
    EXPECT_FALSE(Prop(kCanRedo));
    EXPECT_FALSE(Prop(kHasSelection));
    EXPECT_FALSE(Prop(kCanCut));
    EXPECT_FALSE(Prop(kCanCopy));
    // A two-byte selection enables cut and copy.
    Call(mSelectRange, {HostValue::Int(0), HostValue::Int(0), HostValue::Int(0), HostValue::Int(2)});
    EXPECT_TRUE(Prop(kHasSelection));
    EXPECT_TRUE(Prop(kCanCut));
    EXPECT_TRUE(Prop(kCanCopy));
    Call(mUndo);
    // Undoing the typing makes redo available.
    EXPECT_TRUE(Prop(kCanRedo));
    // Read-only takes every editing ability away but not copying.
    Call(mSelectRange, {HostValue::Int(0), HostValue::Int(0), HostValue::Int(-1), HostValue::Int(0)});
    // Typing replaces the whole-text selection with "x", so there is history to undo before
    // read-only is set.
    host->TypeBytes(unit, "x");
    host->WriteProperty(unit, kReadOnly, HostValue::Bool(true));
    // Every listed editing ability reads false while read-only, although an undo step exists. Copy
    // is not in the list.
    for (int index : {kCanUndo, kCanRedo, kHasEditableText, kCanCut, kCanPaste, kCanPasteColumn}) {
        EXPECT_FALSE(Prop(index)) << index;
    }
    // The modified flag can still be written while read-only.
    host->WriteProperty(unit, kModified, HostValue::Bool(false));
    EXPECT_FALSE(Prop(kModified));
    // Writing a read-only property does nothing.
    host->WriteProperty(unit, kHasEditableText, HostValue::Bool(true));
    EXPECT_FALSE(Prop(kHasEditableText));
}

// The host's wrap switch: writing false wraps at the window's edge, true unwraps; a language
// record that carries the window-edge setting keeps the text wrapped when it is applied.
TEST_F(ComponentTest, WritingWrapOffSwitchesWindowEdgeWrap) {
    // The 200-byte first line is far wider than the window.
    SetText(std::string(200, 'a') + "\r\nb");  // 1,600 pixels: wider than the window
    const CPfxEditDoc& doc = *host->View(unit).m_pDoc;
    const int lines = doc.lineCount;
    // Writing false selects wrap mode 1. This adds rows without touching the text.
    host->WriteProperty(unit, kWrapOff, HostValue::Bool(false));
    EXPECT_FALSE(Prop(kWrapOff));
    EXPECT_EQ(doc.wrapMode, 1);
    EXPECT_GT(doc.rowCount, lines);
    EXPECT_EQ(Text(), std::string(200, 'a') + "\r\nb");

    const int record = host->NewLanguage();
    host->CallRecordMethod(record, 44, {HostValue::Int(1), HostValue::Int(0)});
    Call(mSetLanguage, {HostValue::Record(record)});
    EXPECT_FALSE(Prop(kWrapOff)) << "the record keeps the window-edge wrap";
    host->CallRecordMethod(record, 44, {HostValue::Int(0), HostValue::Int(0)});
    Call(mSetLanguage, {HostValue::Record(record)});
    EXPECT_TRUE(Prop(kWrapOff)) << "a record without wrap unwraps";

    host->WriteProperty(unit, kWrapOff, HostValue::Bool(false));
    host->WriteProperty(unit, kWrapOff, HostValue::Bool(true));
    EXPECT_TRUE(Prop(kWrapOff));
    // Writing true after false unwraps, and the row count returns to the line count.
    EXPECT_EQ(doc.rowCount, lines);
    host->CallRecordMethod(record, 42, {});  // the unit goes back to the default language
    Call(mSetLanguage, {HostValue::Record(record)});
    // The record is deleted only after the unit no longer uses it.
    host->DeleteLanguage(record);
}

TEST_F(ComponentTest, WrapOffFollowsTheWrapMode) {
    SetText("a long line of text");
    EXPECT_TRUE(Prop(kWrapOff));
    host->View(unit).SetWrapMode(2, 5);
    // Any wrap set on the view, here mode 2, makes kWrapOff read false.
    EXPECT_FALSE(Prop(kWrapOff));
    // Column paste is unavailable while the text is wrapped.
    EXPECT_FALSE(Prop(kCanPasteColumn));
}

TEST_F(ComponentTest, KeyQueryLetsOnlyTabThrough) {
    // Key 9, tab, is the only key code here that the query lets through to the unit.
    EXPECT_TRUE(host->KeyQuery(unit, 9));
    for (int key : {0, 8, 10, 13, 27, 0x25}) EXPECT_FALSE(host->KeyQuery(unit, key)) << key;
}

TEST_F(ComponentTest, CharsTypedHandlerResultDecides) {
    const struct {
        const char* name;
        std::optional<bool> result;
        const char* expected;
    } cases[] = {
        {"no value", std::nullopt, "ab"},
        {"false", false, "ab"},
        {"true blocks", true, ""},
    };
    // Event 1 is raised for typed characters. If its handler returns true the characters are
    // blocked; no value or false lets them in.
    for (const auto& c : cases) {
        SetText("");
        host->SetEventResult(1, c.result);
        host->ClearEvents();
        host->TypeBytes(unit, "ab");
        // Committing an empty IME string must not add text in any case.
        host->CommitIme(unit, "");
        EXPECT_EQ(Text(), c.expected) << c.name;
        ASSERT_FALSE(host->Events().empty());
        const auto& first = host->Events().front();
        EXPECT_EQ(first.unit, unit);
        EXPECT_EQ(first.number, 1) << c.name;
        // The first event carries "a" alone, not the whole "ab".
        EXPECT_EQ(first.args.at(0).AsText(), "a") << c.name;
    }
    host->SetEventResult(1, true);
    // A committed IME string is blocked by the handler's true result as well.
    host->CommitIme(unit, "\xC4\xE3\xBA\xC3");
    EXPECT_EQ(Text(), "");
}

TEST_F(ComponentTest, EditingEventsCarryTheirArguments) {
    SetText("one two");
    host->FocusIn(unit);  // the caret is placed, and reported, only with the focus
    // The document is a single line, so TextPos{7, 0} puts the caret at column 7, the end of "one
    // two".
    host->View(unit).GoToLogical(TextPos{7, 0});
    host->ClearEvents();
    host->PressKey(unit, platform::VK_BACK, false, true);
    host->PressKey(unit, platform::VK_RETURN);
    host->PressKey(unit, platform::VK_HOME, false, true);
    host->PressKey(unit, platform::VK_DELETE);
    // Each entry pairs an event number with its first argument, or -1 when there are none. Event 8
    // is skipped below.
    std::vector<std::pair<int, int>> seen;  // (event, first argument or -1)
    for (const auto& e : host->Events()) {
        if (e.number == 8) continue;  // caret moves come with every step
        seen.emplace_back(e.number, e.args.empty() ? -1 : e.args[0].AsInt());
    }
    const std::vector<std::pair<int, int>> expected = {
        {0, -1}, {2, 1}, {0, -1}, {4, -1}, {0, -1}, {3, 0}};
    EXPECT_EQ(seen, expected);
    // Caret-move events were still raised, even though they are filtered out of the sequence.
    EXPECT_TRUE(std::any_of(host->Events().begin(), host->Events().end(),
                            [](const auto& e) { return e.number == 8; }));
}

TEST(ComponentLifetime, DestructionIsReportedWithTheUnitsIds) {
    auto host = ComponentTestHost::Create();
    const int a = host->CreateUnit({}, 300, 200, false);
    const int b = host->CreateUnit({}, 300, 200, false);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    host->DestroyUnit(b);
    // Destruction reports the unit's own id.
    EXPECT_EQ(host->DestroyedUnits(), std::vector<int>{b});
    // Methods on a unit that is gone do nothing.
    EXPECT_TRUE(host->CallMethod(b, mGetText, {}).IsNone());
    host->DestroyUnit(a);
    // Destroyed ids are reported in the order the units went.
    EXPECT_EQ(host->DestroyedUnits(), (std::vector<int>{b, a}));
}

}  // namespace
