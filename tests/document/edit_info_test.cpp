// Tests of the language-definition record: defaults, colours, delimiters, rules, keywords.
#include "editor/document/edit_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/document/block_pool.h"
#include "platform/code_page.h"
#include "platform/system_colours.h"

namespace {

using platform::COLORREF;
using platform::SystemColourRole;

// The record under test, on pools of its own so that leaks and pool use show.
struct EditInfoTest : ::testing::Test {
    // Declared before info, so it is built first and destroyed last: the record's destructor frees
    // into these pools, which must still exist then.
    BlockPools pools;
    std::unique_ptr<EditInfo> info = std::make_unique<EditInfo>(pools);

    // Counts blocks over every class; heap allocations are read apart through HeapAllocationCount.
    int PoolBlocks() const {
        int total = 0;
        for (int i = 0; i < BlockPools::kClassCount; ++i) total += pools.BlockCount(i);
        return total;
    }
    // Reads DelimiterSet up to its first zero entry, which ends the set.
    std::vector<uint16_t> Delimiters() const {
        std::vector<uint16_t> set;
        for (uint16_t c : info->DelimiterSet) {
            if (c == 0) break;
            set.push_back(c);
        }
        return set;
    }
    // -1 stands for no match. A length of -1 makes the lookup read to the zero byte, as the length
    // cases expect.
    int ClassOf(const char* word, int length = -1) const {
        const KeywordNode* node = info->LookupKeyword(word, length);
        return node ? node->classIndex : -1;
    }
};

// ---- Defaults ------------------------------------------------------------------------------

TEST_F(EditInfoTest, NewRecordCarriesThePreferenceDefaults) {
    EXPECT_EQ(info->ColouringEnabled, 1);
    EXPECT_EQ(info->ShowRuler, 1);
    EXPECT_EQ(info->ShowLineNumbers, 1);
    EXPECT_EQ(info->ShowLineBreaks, 1);
    EXPECT_EQ(info->ShowWhitespace, 1);
    EXPECT_EQ(info->DragDropEnabled, 1);
    EXPECT_EQ(info->SpacesForTabs, 0);
    EXPECT_EQ(info->SmartHome, 1);
    EXPECT_EQ(info->SystemBackground, 1);
    EXPECT_EQ(info->NoCurrentRowHighlight, 0);
    EXPECT_EQ(info->TabSize, 8);
    EXPECT_EQ(info->WrapMode, 0);
    EXPECT_EQ(info->WrapColumn, 0);
    EXPECT_EQ(info->EscapeCharacter, 0);
}

// A new record takes no pool block. Its tables, rules and class entries from kFirstKeywordClass up
// start empty, with 0xFFFFFFFF as the colour of every free entry.
TEST_F(EditInfoTest, NewRecordHasEmptyTablesAndNoRules) {
    EXPECT_EQ(info->KeywordTable.caseSensitive, 1);
    EXPECT_EQ(info->KeywordTable.keywordCount, 0);
    for (const KeywordNode* head : info->KeywordTable.buckets) EXPECT_EQ(head, nullptr);
    for (const CommentRule* rule : info->CommentRules) EXPECT_EQ(rule, nullptr);
    for (int i = EditInfo::kFirstKeywordClass; i < EditInfo::kClassCount; ++i) {
        EXPECT_EQ(info->KeywordClasses[i].free, 1) << "entry " << i;
        EXPECT_EQ(info->KeywordClasses[i].colour, 0xFFFFFFFFu) << "entry " << i;
        EXPECT_TRUE(info->KeywordClasses[i].name.empty()) << "entry " << i;
    }
    EXPECT_EQ(PoolBlocks(), 0);
}

// Distinct system colours, so each fixed slot shows which role it was filled from.
struct ColourDefaultsTest : ::testing::Test {
    // These are the five roles the fixed slots read from. SetUp saves each and sets it to 0x000101
    // times its position plus one, so role 2 becomes 0x000303, which is kHighlight. TearDown puts
    // the saved values back because system colours outlive the test and SystemColourTest expects
    // them untouched.
    static constexpr SystemColourRole kRoles[] = {
        SystemColourRole::WindowText, SystemColourRole::Window, SystemColourRole::Highlight,
        SystemColourRole::HighlightText, SystemColourRole::ButtonFace};
    COLORREF saved[std::size(kRoles)] = {};

    void SetUp() override {
        for (std::size_t i = 0; i < std::size(kRoles); ++i) {
            saved[i] = platform::SystemColour(kRoles[i]);
            platform::SetSystemColour(kRoles[i], 0x000101 * (i + 1));
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kRoles); ++i)
            platform::SetSystemColour(kRoles[i], saved[i]);
    }
};

constexpr COLORREF kText = 0x000101, kWindow = 0x000202, kHighlight = 0x000303,
                   kHighlightText = 0x000404, kButtonFace = 0x000505;

TEST_F(ColourDefaultsTest, FixedSlotsTakeTheirRolesColours) {
    // Slots 4 and 10 (0xFFCC66) and slot 9 (0x00FFFF) take no role, so they stay the same whatever
    // the system colours are. Every fixed slot is in use from the start.
    const COLORREF expected[EditInfo::kFirstKeywordClass] = {
        kText,       kText,       kText,      kHighlightText, 0xFFCC66, kWindow,
        kButtonFace, kButtonFace, kHighlight, 0x00FFFF,       0xFFCC66, kText,
        kText,       kText,       kText,      kText,          kText,    kText};
    // Built inside the test, after SetUp has set the role colours.
    EditInfo info;
    for (int i = 0; i < EditInfo::kFirstKeywordClass; ++i) {
        EXPECT_EQ(info.KeywordClasses[i].colour, expected[i]) << "slot " << i;
        EXPECT_EQ(info.KeywordClasses[i].free, 0) << "slot " << i;
    }
}

TEST_F(ColourDefaultsTest, SystemColoursAreReadOnceWhenTheRecordIsMade) {
    EditInfo info;
    // Changed after the first record exists; TearDown still restores the saved value, so the
    // change does not reach later tests.
    platform::SetSystemColour(SystemColourRole::WindowText, 0x123456);
    EXPECT_EQ(info.KeywordClasses[0].colour, kText);
    // Only a record made after the change picks up the new value, so the colours are copied when a
    // record is built.
    EditInfo later;
    EXPECT_EQ(later.KeywordClasses[0].colour, 0x123456u);
}

TEST(SystemColourTest, UntouchedRolesAnswerTheLightThemeValues) {
    // These hold only while no test leaves a role changed, which the TearDown of
    // ColourDefaultsTest ensures.
    EXPECT_EQ(platform::SystemColour(SystemColourRole::WindowText), 0x000000u);
    EXPECT_EQ(platform::SystemColour(SystemColourRole::Window), 0xFFFFFFu);
    EXPECT_EQ(platform::SystemColour(SystemColourRole::Highlight), 0xD77800u);
    EXPECT_EQ(platform::SystemColour(SystemColourRole::HighlightText), 0xFFFFFFu);
    EXPECT_EQ(platform::SystemColour(SystemColourRole::ButtonFace), 0xF0F0F0u);
}

TEST(DefaultEditInfoTest, OneSharedRecordWithTheDefaults) {
    // One object for the whole process, carrying the same defaults as a new record.
    EditInfo& shared = DefaultEditInfo();
    EXPECT_EQ(&shared, &DefaultEditInfo());
    EXPECT_EQ(shared.TabSize, 8);
    EXPECT_TRUE(shared.IsDelimiter(','));
    EXPECT_EQ(shared.CommentRules[0], nullptr);
}

// ---- Keyword classes -----------------------------------------------------------------------

TEST_F(EditInfoTest, ClassesAreHandedOutInOrderUntilTheTableIsFull) {
    // Entries below 18 are the fixed slots, so 18 is the first handed out. Entries 18 through 35
    // make 18 in all, and the nineteenth request gets -1.
    EXPECT_EQ(info->AddKeywordClass("registers", 0xFF0000), 18);
    EXPECT_EQ(info->AddKeywordClass("instructions", 0x0000FF), 19);
    EXPECT_EQ(info->AddKeywordClass("directives", 0x808000), 20);
    for (int expected = 21; expected < 36; ++expected) {
        EXPECT_EQ(info->AddKeywordClass("more", 0), expected);
    }
    EXPECT_EQ(info->AddKeywordClass("nineteenth", 0), -1);

    EXPECT_EQ(info->KeywordClasses[19].name, "instructions");
    EXPECT_EQ(info->KeywordClasses[19].colour, 0x0000FFu);
    EXPECT_EQ(info->KeywordClasses[19].free, 0);
}

TEST_F(EditInfoTest, EmptyClassNameIsRefusedWithoutTakingAnEntry) {
    // Neither an empty nor a null name takes an entry: 18 stays free and goes to the next valid
    // name.
    EXPECT_EQ(info->AddKeywordClass("", 0x112233), -1);
    EXPECT_EQ(info->AddKeywordClass(nullptr, 0x112233), -1);
    EXPECT_EQ(info->KeywordClasses[18].free, 1);
    EXPECT_EQ(info->AddKeywordClass("first", 0x112233), 18);
}

struct ClassColourCase {
    const char* name;
    int index;
    bool applies;
};

// Every index from 0 to 35 takes the colour, fixed slots included. Indices 36 and -1 are outside
// the table and must leave every entry as it was.
const ClassColourCase kClassColourCases[] = {
    {"fixed_slot_0", 0, true},       {"fixed_slot_17", 17, true},
    {"free_entry_18", 18, true},     {"last_entry_35", 35, true},
    {"index_36_ignored", 36, false}, {"index_minus_1_ignored", -1, false},
};

struct ClassColourTest : EditInfoTest, ::testing::WithParamInterface<ClassColourCase> {};

TEST_P(ClassColourTest, SetClassColourChangesOnlyEntriesInRange) {
    COLORREF before[EditInfo::kClassCount];
    for (int i = 0; i < EditInfo::kClassCount; ++i) before[i] = info->KeywordClasses[i].colour;
    info->SetClassColour(GetParam().index, 0x0A0B0C);
    for (int i = 0; i < EditInfo::kClassCount; ++i) {
        const bool target = GetParam().applies && i == GetParam().index;
        EXPECT_EQ(info->KeywordClasses[i].colour, target ? 0x0A0B0Cu : before[i]) << "entry " << i;
    }
    // Setting a colour does not take a free entry into use.
    EXPECT_EQ(info->KeywordClasses[18].free, 1);
}

INSTANTIATE_TEST_SUITE_P(Indices, ClassColourTest, ::testing::ValuesIn(kClassColourCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Delimiters ----------------------------------------------------------------------------

TEST_F(EditInfoTest, DefaultDelimitersInTheirOrder) {
    // The seventeen default characters must come back in this order. Space, tab and underscore are
    // not among them, and 0 never matches since it ends the set.
    const std::string expected = ",.?!;:/<>(){}[]\"'";
    EXPECT_EQ(Delimiters(), std::vector<uint16_t>(expected.begin(), expected.end()));
    for (char c : expected) EXPECT_TRUE(info->IsDelimiter(static_cast<uint8_t>(c))) << c;
    EXPECT_FALSE(info->IsDelimiter(' '));
    EXPECT_FALSE(info->IsDelimiter('\t'));
    EXPECT_FALSE(info->IsDelimiter('_'));
    EXPECT_FALSE(info->IsDelimiter(0));
}

TEST_F(EditInfoTest, NullDelimiterTextRestoresTheDefault) {
    // Custom text replaces the default set rather than adding to it; null brings the seventeen
    // defaults back and drops the custom ones.
    info->SetDelimiters("+-");
    EXPECT_FALSE(info->IsDelimiter(','));
    info->SetDelimiters(nullptr);
    EXPECT_EQ(Delimiters().size(), 17u);
    EXPECT_TRUE(info->IsDelimiter(','));
    EXPECT_FALSE(info->IsDelimiter('+'));
}

TEST_F(EditInfoTest, SeventyDelimitersKeepTheFirstSixtyThree) {
    std::string text;
    // '!' plus 0 to 69 gives 70 distinct printable characters. Only 63 fit, since entry 63 must
    // hold the ending zero, so '!' + 62 is the last kept and '!' + 63 the first dropped.
    for (int i = 0; i < 70; ++i) text += static_cast<char>('!' + i);
    info->SetDelimiters(text.c_str());
    const std::vector<uint16_t> set = Delimiters();
    ASSERT_EQ(set.size(), 63u);
    EXPECT_EQ(set.back(), '!' + 62);
    EXPECT_EQ(info->DelimiterSet[63], 0);
    EXPECT_TRUE(info->IsDelimiter('!' + 62));
    EXPECT_FALSE(info->IsDelimiter('!' + 63));
}

TEST_F(EditInfoTest, DuplicateDelimitersAreKept) {
    // The set is stored as given; a repeated character takes a second entry.
    info->SetDelimiters(",,;");
    EXPECT_EQ(Delimiters(), (std::vector<uint16_t>{',', ',', ';'}));
}

struct DelimiterTextCase {
    const char* name;
    int codePage;
    const char* text;
    std::vector<uint16_t> expected;
};

// Under code page 936 a lead byte and its trail form one code with the first byte in the low 8
// bits: D6 then D0 gives 0xD0D6. A lead byte with nothing after it stands alone and is
// sign-extended, like a high byte under 1252: D6 gives 0xFFD6 and E9 gives 0xFFE9.
const DelimiterTextCase kDelimiterTextCases[] = {
    {"double_byte_character_is_one_entry", 936, "\xD6\xD0,", {0xD0D6, ','}},
    {"lead_byte_at_the_end_stands_alone", 936, "a\xD6", {'a', 0xFFD6}},
    {"high_single_byte_is_sign_extended", 1252, "\xE9-", {0xFFE9, '-'}},
};

struct DelimiterTextTest : EditInfoTest, ::testing::WithParamInterface<DelimiterTextCase> {};

TEST_P(DelimiterTextTest, CharactersAreStoredAsSixteenBitCodes) {
    // The ANSI code page decides which bytes are lead bytes, so each case sets its own page for
    // the test.
    platform::ScopedAnsiCodePage page(GetParam().codePage);
    info->SetDelimiters(GetParam().text);
    EXPECT_EQ(Delimiters(), GetParam().expected);
    for (uint16_t c : GetParam().expected) EXPECT_TRUE(info->IsDelimiter(c)) << std::hex << c;
}

INSTANTIATE_TEST_SUITE_P(Texts, DelimiterTextTest, ::testing::ValuesIn(kDelimiterTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditInfoTest, HalfOfADoubleByteDelimiterDoesNotMatch) {
    // Only the full two-byte code matches; neither the sign-extended nor the plain form of the
    // lead byte alone does.
    platform::ScopedAnsiCodePage page(936);
    info->SetDelimiters("\xD6\xD0");
    EXPECT_TRUE(info->IsDelimiter(0xD0D6));
    EXPECT_FALSE(info->IsDelimiter(0xFFD6));
    EXPECT_FALSE(info->IsDelimiter(0x00D6));
}

TEST_F(EditInfoTest, SixtyThreeDoubleByteDelimitersFitAndTheRestAreDropped) {
    platform::ScopedAnsiCodePage page(936);
    std::string text;
    // Each pair is 0xB0 followed by 0xA1 + i, 140 bytes in all. The limit counts characters, not
    // bytes: 63 pairs are kept, the first stored as 0xA1B0 and the last with 0xA1 + 62 in the high
    // byte.
    for (int i = 0; i < 70; ++i) text += "\xB0" + std::string(1, static_cast<char>(0xA1 + i));
    info->SetDelimiters(text.c_str());
    const std::vector<uint16_t> set = Delimiters();
    ASSERT_EQ(set.size(), 63u);
    EXPECT_EQ(set.front(), 0xA1B0);
    EXPECT_EQ(set.back(), ((0xA1 + 62) << 8) | 0xB0);
}

// ---- Character codes -----------------------------------------------------------------------

struct CharacterCase {
    const char* name;
    int codePage;
    std::string text;
    int offset;
    uint16_t code;
    int size;
};

// A trail byte counts as part of its character even when it is an ASCII letter, so 81 41 gives
// 0x4181 with size 2. A lead byte at the last offset has size 1. Under 1252 only bytes from 0x80
// up are sign-extended, so 0x7F stays 0x007F.
const CharacterCase kCharacterCases[] = {
    {"ascii_letter", 936, "ab", 0, 'a', 1},
    {"lead_and_trail_bytes", 936, "x\xD6\xD0", 1, 0xD0D6, 2},
    {"letter_trail_byte_is_part_of_the_character", 936, "\x81\x41", 0, 0x4181, 2},
    {"lead_byte_ending_the_text", 936, "x\xD6", 1, 0xFFD6, 1},
    {"single_byte_page_sign_extends", 1252, "\xE9x", 0, 0xFFE9, 1},
    {"byte_0x7F_is_not_extended", 1252, "\x7F", 0, 0x007F, 1},
};

struct CharacterTest : ::testing::TestWithParam<CharacterCase> {};

TEST_P(CharacterTest, CodeAndSizeAtAnOffset) {
    const CharacterCase& c = GetParam();
    platform::ScopedAnsiCodePage page(c.codePage);
    const int length = static_cast<int>(c.text.size());
    EXPECT_EQ(CharacterAt(c.text.data(), length, c.offset), c.code);
    EXPECT_EQ(CharacterSize(c.text.data(), length, c.offset), c.size);
}

INSTANTIATE_TEST_SUITE_P(Texts, CharacterTest, ::testing::ValuesIn(kCharacterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Rules ---------------------------------------------------------------------------------

TEST_F(EditInfoTest, RuleKeepsBothTextsWithTheirLengths) {
    // Each text keeps its byte count next to it; for a single rule, next stays null and reserved
    // stays 0.
    info->SetRule(2, "/*", "*/");
    const CommentRule* rule = info->CommentRules[2];
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->openText, "/*");
    EXPECT_EQ(rule->openLength, 2);
    EXPECT_STREQ(rule->closeText, "*/");
    EXPECT_EQ(rule->closeLength, 2);
    EXPECT_EQ(rule->next, nullptr);
    EXPECT_EQ(rule->reserved, 0);
}

TEST_F(EditInfoTest, EmptyTextOfARuleIsANullPointer) {
    // An empty text is stored as a null pointer with length 0 and both first-character codes 0. A
    // null text is treated the same, here on the open side.
    info->SetRule(0, ";", "");
    const CommentRule* rule = info->CommentRules[0];
    ASSERT_NE(rule, nullptr);
    EXPECT_STREQ(rule->openText, ";");
    EXPECT_EQ(rule->closeText, nullptr);
    EXPECT_EQ(rule->closeLength, 0);
    EXPECT_EQ(rule->closeFirstLower, 0);
    EXPECT_EQ(rule->closeFirstUpper, 0);

    info->SetRule(1, nullptr, "end");
    ASSERT_NE(info->CommentRules[1], nullptr);
    EXPECT_EQ(info->CommentRules[1]->openText, nullptr);
    EXPECT_STREQ(info->CommentRules[1]->closeText, "end");
}

TEST_F(EditInfoTest, SlotOutsideZeroToSixIsIgnored) {
    // Only slots 0 to 6 exist; 7 and -1 are ignored without allocating anything.
    info->SetRule(7, ";", "");
    info->SetRule(-1, ";", "");
    for (const CommentRule* rule : info->CommentRules) EXPECT_EQ(rule, nullptr);
    EXPECT_EQ(PoolBlocks(), 0);
}

TEST_F(EditInfoTest, BothTextsEmptyClearTheSlot) {
    // Setting both of a slot's texts empty, or both null, clears the slot and returns the old node
    // to the pools.
    info->SetRule(0, ";", "");
    info->SetRule(6, "[", "]");
    info->SetRule(0, "", "");
    info->SetRule(6, nullptr, nullptr);
    EXPECT_EQ(info->CommentRules[0], nullptr);
    EXPECT_EQ(info->CommentRules[6], nullptr);
    EXPECT_EQ(PoolBlocks(), 0) << "the old rule nodes were not freed";
}

TEST_F(EditInfoTest, RuleCanBeRebuiltFromItsOwnTexts) {
    info->SetRule(4, "\"", "\"");
    // The new texts point into the rule this call replaces, so they must be read before the old
    // rule goes.
    info->SetRule(4, info->CommentRules[4]->openText, info->CommentRules[4]->closeText);
    ASSERT_NE(info->CommentRules[4], nullptr);
    EXPECT_STREQ(info->CommentRules[4]->openText, "\"");
    EXPECT_STREQ(info->CommentRules[4]->closeText, "\"");
}

TEST_F(EditInfoTest, LongRuleTextsComeFromTheHeap) {
    // Each 200-byte text with its zero byte would fit the 256-byte class on its own, yet the rule
    // is expected to take exactly one heap allocation.
    const std::string open(200, 'o'), close(200, 'c');
    info->SetRule(3, open.c_str(), close.c_str());
    EXPECT_EQ(pools.HeapAllocationCount(), 1);
    EXPECT_EQ(info->CommentRules[3]->openText, open);
    EXPECT_EQ(info->CommentRules[3]->closeText, close);
}

struct FirstCharacterCase {
    const char* name;
    int codePage;
    const char* text;
    uint16_t lower;
    uint16_t upper;
};

// Letters give a lower and an upper form. Under 1252 the bytes C9 and E9 are folded as bytes and
// then sign-extended, so a text starting with C9 gives 0xFFE9 and 0xFFC9. Double-byte characters
// and lone lead bytes have one form, and 81 41 keeps its trail byte unchanged.
const FirstCharacterCase kFirstCharacterCases[] = {
    {"ascii_letter", 1252, "Rem", 'r', 'R'},
    {"punctuation_has_one_form", 1252, ";", ';', ';'},
    {"accented_single_byte_sign_extended", 1252, "\xC9t\xE9", 0xFFE9, 0xFFC9},
    {"double_byte_character", 936, "\xD6\xD0\xCE\xC4", 0xD0D6, 0xD0D6},
    {"trail_byte_that_looks_like_a_letter_is_kept", 936, "\x81\x41", 0x4181, 0x4181},
    {"lone_lead_byte", 936, "\xD6", 0xFFD6, 0xFFD6},
};

struct FirstCharacterTest : EditInfoTest, ::testing::WithParamInterface<FirstCharacterCase> {};

TEST_P(FirstCharacterTest, OpenAndCloseFirstCharactersInBothCases) {
    const FirstCharacterCase& c = GetParam();
    platform::ScopedAnsiCodePage page(c.codePage);
    info->SetRule(2, c.text, c.text);
    const CommentRule* rule = info->CommentRules[2];
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->openFirstLower, c.lower);
    EXPECT_EQ(rule->openFirstUpper, c.upper);
    EXPECT_EQ(rule->closeFirstLower, c.lower);
    EXPECT_EQ(rule->closeFirstUpper, c.upper);
    EXPECT_STREQ(rule->openText, c.text) << "the text itself is stored unchanged";
}

INSTANTIATE_TEST_SUITE_P(Texts, FirstCharacterTest, ::testing::ValuesIn(kFirstCharacterCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Keywords ------------------------------------------------------------------------------

TEST_F(EditInfoTest, CaseSensitiveTableFindsOnlyTheExactForm) {
    // Tables start case-sensitive: a match needs the same bytes and the same length, so neither a
    // shorter nor a longer word is found.
    info->AddKeyword(18, "mov");
    EXPECT_EQ(ClassOf("mov"), 18);
    EXPECT_EQ(ClassOf("MOV"), -1);
    EXPECT_EQ(ClassOf("mo"), -1);
    EXPECT_EQ(ClassOf("movs"), -1);
}

TEST_F(EditInfoTest, CaseInsensitiveBeforeAddingFindsEveryCase) {
    // With the table set insensitive before adding, the stored key is lower-cased and every query
    // is lower-cased too.
    info->SetKeywordCaseSensitive(false);
    info->AddKeyword(19, "MOV");
    EXPECT_EQ(ClassOf("MOV"), 19);
    EXPECT_EQ(ClassOf("mov"), 19);
    EXPECT_EQ(ClassOf("Mov"), 19);
    const KeywordNode* node = info->LookupKeyword("mov", -1);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->Text(), "mov") << "stored lower-cased";
    EXPECT_EQ(node->length, 3);
}

TEST_F(EditInfoTest, CaseInsensitiveAfterAddingLeavesCapitalsUnreachable) {
    // Keys added while the table is sensitive stay as given. Once it is insensitive, queries are
    // lower-cased, so "MOV" can no longer be matched by any spelling, while "push" still answers
    // "PUSH".
    info->AddKeyword(18, "MOV");
    info->AddKeyword(18, "push");
    info->SetKeywordCaseSensitive(false);
    EXPECT_EQ(ClassOf("MOV"), -1);
    EXPECT_EQ(ClassOf("mov"), -1);
    EXPECT_EQ(ClassOf("PUSH"), 18);
}

TEST_F(EditInfoTest, CaseInsensitiveKeyLeavesDoubleByteCharactersAlone) {
    platform::ScopedAnsiCodePage page(936);
    info->SetKeywordCaseSensitive(false);
    // Lower-casing skips both bytes of a double-byte character: its trail 0x41 stays a capital A
    // byte, while the final X becomes x.
    info->AddKeyword(20, "\x81\x41X");
    const KeywordNode* node = info->LookupKeyword("\x81\x41x", -1);
    ASSERT_NE(node, nullptr);
    EXPECT_STREQ(node->Text(), "\x81\x41x");
}

TEST_F(EditInfoTest, AddingAWordAgainMovesItToTheNewClass) {
    info->AddKeyword(18, "mov");
    // A second add of the same word changes the class of the existing node instead of adding one,
    // so the count stays 1.
    info->AddKeyword(19, "mov");
    EXPECT_EQ(info->KeywordTable.keywordCount, 1);
    EXPECT_EQ(ClassOf("mov"), 19);
}

TEST_F(EditInfoTest, IgnoredKeywordArguments) {
    // Class indices outside 0 to 35 and empty or null words are refused. A null query returns null
    // whatever length it comes with.
    info->AddKeyword(-1, "mov");
    info->AddKeyword(36, "mov");
    info->AddKeyword(18, "");
    info->AddKeyword(18, nullptr);
    EXPECT_EQ(info->KeywordTable.keywordCount, 0);
    EXPECT_EQ(ClassOf("mov"), -1);
    EXPECT_EQ(info->LookupKeyword(nullptr, -1), nullptr);
    EXPECT_EQ(info->LookupKeyword(nullptr, 3), nullptr);
}

TEST_F(EditInfoTest, FixedSlotsMayColourKeywords) {
    // Both ends of the class table are valid, including the fixed slots.
    info->AddKeyword(0, "db");
    info->AddKeyword(35, "dw");
    EXPECT_EQ(ClassOf("db"), 0);
    EXPECT_EQ(ClassOf("dw"), 35);
}

struct LookupLengthCase {
    const char* name;
    const char* text;
    int length;
    int expectedClass;
};

// Keywords: "mov" in 18, "movzx" in 19.
const LookupLengthCase kLookupLengthCases[] = {
    {"to_the_zero_byte", "mov", -1, 18},
    {"longer_word_to_the_zero_byte", "movzx", -1, 19},
    {"prefix_of_a_longer_text", "movzx", 3, 18},
    {"word_inside_a_line", "mov eax, 1", 3, 18},
    {"whole_line_to_the_zero_byte", "mov eax, 1", -1, -1},
    {"explicit_length_too_short", "movzx", 4, -1},
    {"zero_length", "mov", 0, -1},
};

struct LookupLengthTest : EditInfoTest, ::testing::WithParamInterface<LookupLengthCase> {};

// A positive length looks up only that prefix, so "movzx" with 3 finds "mov" while 4 finds
// nothing. With -1 the lookup reads to the zero byte, so a whole line misses, and 0 never matches.
TEST_P(LookupLengthTest, LengthSelectsTheBytesLookedUp) {
    info->AddKeyword(18, "mov");
    info->AddKeyword(19, "movzx");
    EXPECT_EQ(ClassOf(GetParam().text, GetParam().length), GetParam().expectedClass);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LookupLengthTest, ::testing::ValuesIn(kLookupLengthCases),
                         [](const auto& info) { return std::string(info.param.name); });

// "ab" and "bA" hash to the same bucket: (97*33 + 98) % 256 == (98*33 + 65) % 256 == 227.
TEST_F(EditInfoTest, WordsSharingABucketAreToldApartByTheirBytes) {
    // Before "bA" is added, the bucket it shares with "ab" must not answer for it.
    info->AddKeyword(18, "ab");
    EXPECT_EQ(ClassOf("bA"), -1);
    info->AddKeyword(19, "bA");
    EXPECT_EQ(ClassOf("ab"), 18);
    EXPECT_EQ(ClassOf("bA"), 19);

    const KeywordNode* head = info->KeywordTable.buckets[227];
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->Text(), "bA") << "new nodes go to the front of the chain";
    ASSERT_NE(head->next, nullptr);
    EXPECT_STREQ(head->next->Text(), "ab");
}

struct LongKeywordCase {
    const char* name;
    bool caseSensitive;
    int length;
    bool found;
};

const LongKeywordCase kLongKeywordCases[] = {
    {"sensitive_255_bytes_found", true, 255, true},
    {"sensitive_256_bytes_found", true, 256, true},
    {"sensitive_257_bytes_not_found", true, 257, false},
    {"insensitive_256_bytes_found", false, 256, true},
    {"insensitive_257_bytes_not_found", false, 257, false},
};

struct LongKeywordTest : EditInfoTest, ::testing::WithParamInterface<LongKeywordCase> {};

// Up to 256 bytes a stored word is found in either mode. At 257 it is still stored, since the
// count is 1, but neither lookup to the zero byte nor lookup with the full length finds it.
TEST_P(LongKeywordTest, OnlyKeywordsOfAtMost256BytesAreFound) {
    info->SetKeywordCaseSensitive(GetParam().caseSensitive);
    std::string word;
    // Letters a to z repeat, so any length is made of plain lower-case bytes that lower-casing
    // leaves alone.
    for (int i = 0; i < GetParam().length; ++i) word += static_cast<char>('a' + i % 26);
    info->AddKeyword(21, word.c_str());
    EXPECT_EQ(info->KeywordTable.keywordCount, 1);
    EXPECT_EQ(ClassOf(word.c_str()) == 21, GetParam().found);
    EXPECT_EQ(ClassOf(word.c_str(), static_cast<int>(word.size())) == 21, GetParam().found);
}

INSTANTIATE_TEST_SUITE_P(Lengths, LongKeywordTest, ::testing::ValuesIn(kLongKeywordCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditInfoTest, OverlongKeywordIsStoredCutTo256Bytes) {
    const std::string word(300, 'k');
    // The first add keeps only the first 256 bytes.
    info->AddKeyword(18, word.c_str());
    info->AddKeyword(19, word.c_str());  // not found, so stored a second time
    EXPECT_EQ(info->KeywordTable.keywordCount, 2);
    // Both nodes hold the same 256 bytes and so share a bucket; the newer class-19 node sits at
    // the front of the chain and is found first.
    const KeywordNode* cut = info->LookupKeyword(word.c_str(), 256);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->length, 256);
    EXPECT_EQ(cut->classIndex, 19);
}

TEST_F(EditInfoTest, ClearKeywordsEmptiesTheTableAndFreesTheNodes) {
    info->AddKeyword(18, "mov");
    info->AddKeyword(18, "push");
    info->AddKeyword(18, std::string(300, 'x').c_str());
    ASSERT_GT(PoolBlocks(), 0);
    // Frees every node, the 300-byte one from the heap included, and leaves the table ready for
    // new words.
    info->ClearKeywords();
    EXPECT_EQ(info->KeywordTable.keywordCount, 0);
    for (const KeywordNode* head : info->KeywordTable.buckets) EXPECT_EQ(head, nullptr);
    EXPECT_EQ(ClassOf("mov"), -1);
    EXPECT_EQ(PoolBlocks(), 0);
    EXPECT_EQ(pools.HeapAllocationCount(), 0);

    info->AddKeyword(18, "mov");
    EXPECT_EQ(ClassOf("mov"), 18);
}

TEST_F(EditInfoTest, DestructionFreesKeywordsAndRules) {
    info->AddKeyword(18, "mov");
    info->AddKeyword(18, std::string(300, 'x').c_str());
    info->SetRule(0, ";", "");
    info->SetRule(3, std::string(250, 'o').c_str(), "c");
    ASSERT_EQ(info->AddKeywordClass("named", 1), 18);
    // Destroying the record while its pools still exist must return every keyword node and rule,
    // pool and heap alike.
    info.reset();
    EXPECT_EQ(PoolBlocks(), 0);
    EXPECT_EQ(pools.HeapAllocationCount(), 0);
}

}  // namespace
