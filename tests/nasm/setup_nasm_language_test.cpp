// The NASM scheme: the order of the record calls, and the record it leaves in an EditInfo.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "app/nasm/code_page_text.h"
#include "app/nasm/edit_info_language_record.h"
#include "app/nasm/language_record.h"
#include "app/nasm/setup_nasm_language.h"
#include "editor/document/edit_info.h"

namespace {

// Records the calls by name, keeping the keywords apart per class.
struct RecordingRecord final : nasm::LanguageRecord {
    // The method calls in order, with each run of AddKeyword calls folded into one "words" entry.
    std::vector<std::string> calls;
    // The keywords, filed under the index AddKeywordClass returned.
    std::map<int, std::vector<std::string>> words;
    // Class indexes are handed out from 18 upward, the same numbers the EditInfo record yields, so
    // 18, 19 and 20 name the same classes in both fixtures.
    int nextClass = 18;
    void SetKeywordCaseSensitive(bool on) override {
        calls.push_back(on ? "case:on" : "case:off");
    }
    void SetDelimiters(const char* d) override { calls.push_back(std::string("delims:") + d); }
    void SetRule(int slot, const char* open, const char* close) override {
        calls.push_back("rule:" + std::to_string(slot) + open + close);
    }
    void SetClassColour(int index, uint32_t colour) override {
        calls.push_back("colour:" + std::to_string(index) + "=" + std::to_string(colour));
    }
    int AddKeywordClass(const char* name, uint32_t colour) override {
        // Names arrive as code-page bytes and are converted to UTF-8 so they compare with the
        // literals below.
        calls.push_back("class:" + nasm::CodePageToUtf8(name) + "=" + std::to_string(colour));
        return nextClass++;
    }
    void AddKeyword(int classIndex, const char* word) override {
        // Consecutive keywords add only one marker, so each class shows exactly one, right after
        // its class call.
        if (calls.back() != "words") calls.push_back("words");
        words[classIndex].push_back(word);
    }
};

TEST(NasmLanguage, CallsTheRecordMethodsInTheirOrder) {
    RecordingRecord record;
    nasm::SetupNasmLanguage(record);
    // Expected order: the case setting, the delimiters, four rules, three fixed class colours,
    // then each class followed by its words; colours compare as decimal text.
    const std::vector<std::string> expected = {
        "case:off",
        "delims:,{}[]-+*/='~!&|<>:;#\"",
        "rule:4\"\"",
        "rule:5''",
        "rule:0;;",
        "rule:6[]",
        "colour:12=" + std::to_string(0xFF00FF),
        "colour:13=" + std::to_string(0xFF00FF),
        "colour:14=" + std::to_string(0x008000),
        "class:Intel x86 和 x87寄存器名称=" + std::to_string(0xFF0000),
        "words",
        "class:Intel x86 和 x87 指令集=" + std::to_string(0x0000FF),
        "words",
        "class:伪指令与预处理=" + std::to_string(0x808000),
        "words",
    };
    EXPECT_EQ(record.calls, expected);
    // 21 characters, the same set checked one by one in ColoursRulesAndDelimiters.
    EXPECT_EQ(std::string(nasm::kNasmDelimiters).size(), 21u);
    // Entries as listed, repeats included, each class's words passed to its own index.
    EXPECT_EQ(record.words[18].size(), 77u);
    EXPECT_EQ(record.words[19].size(), 373u);
    EXPECT_EQ(record.words[20].size(), 316u);
    EXPECT_EQ(record.words[18].front(), "AH");
    EXPECT_EQ(record.words[18].back(), "TR12");
    EXPECT_EQ(record.words[19].front(), "aaa");
    EXPECT_EQ(record.words[19].back(), "xbts");
    EXPECT_EQ(record.words[20].front(), "$");
    EXPECT_EQ(record.words[20].back(), "export");
}

struct NasmEditInfo : ::testing::Test {
    EditInfo info;
    void SetUp() override {
        nasm::EditInfoLanguageRecord record(info);
        nasm::SetupNasmLanguage(record);
    }
    int ClassOf(const char* word) {
        // -1 when the word is in no class.
        const KeywordNode* node = info.LookupKeyword(word, -1);
        return node == nullptr ? -1 : node->classIndex;
    }
};

TEST_F(NasmEditInfo, KeywordCountsPerClassAfterRepeatsMoved) {
    std::map<int, int> perClass;
    // Walks every bucket's chain, so each stored keyword is counted once.
    for (const KeywordNode* head : info.KeywordTable.buckets) {
        for (const KeywordNode* node = head; node != nullptr; node = node->next) {
            ++perClass[node->classIndex];
        }
    }
    // 77 registers; 373 instructions less 4 repeated inside the class and 6 moved on to
    // the directives; 316 directives less struc repeated.
    EXPECT_EQ(perClass[18], 77);
    EXPECT_EQ(perClass[19], 363);
    EXPECT_EQ(perClass[20], 315);
    EXPECT_EQ(info.KeywordTable.keywordCount, 77 + 363 + 315);
    // Only three classes hold any keyword.
    EXPECT_EQ(perClass.size(), 3u);
}

TEST_F(NasmEditInfo, WordsOfEachFamilyLandInTheirClassInAnyCase) {
    const struct {
        const char* word;
        int expectedClass;
    } cases[] = {
        {"eax", 18},      {"EAX", 18},       {"Eax", 18},     {"st(0)", 18},  {"ST(7)", 18},
        {"mm7", 18},      {"cr4", 18},       {"tr12", 18},    {"gdtr", 18},   {"mov", 19},
        {"MOV", 19},      {"fld1", 19},      {"cmpxchg8b", 19}, {"punpcklwd", 19},
        {"rdtsc", 19},    {"xbts", 19},      {"cpuid", 19},   {"and", 20},    {"not", 20},
        {"or", 20},       {"shl", 20},       {"shr", 20},     {"xor", 20},    {"db", 20},
        {"%macro", 20},   {".286p", 20},     {"??date", 20},  {"@code", 20},  {"$", 20},
        {"dword ptr", 20}, {"__NASM_MAJOR__", 20}, {"struc", 20}, {"times", 20},
        {"movzbl", -1},   {"label:", -1},
    };
    for (const auto& c : cases) EXPECT_EQ(ClassOf(c.word), c.expectedClass) << c.word;
}

TEST_F(NasmEditInfo, ColoursRulesAndDelimiters) {
    // 0 turns off case in keyword matching, which the mixed-case lookups rely on.
    EXPECT_EQ(info.KeywordTable.caseSensitive, 0);
    EXPECT_EQ(info.KeywordClasses[12].colour, 0xFF00FFu);
    EXPECT_EQ(info.KeywordClasses[13].colour, 0xFF00FFu);
    EXPECT_EQ(info.KeywordClasses[14].colour, 0x008000u);
    EXPECT_EQ(info.KeywordClasses[18].colour, 0xFF0000u);
    EXPECT_EQ(info.KeywordClasses[19].colour, 0x0000FFu);
    EXPECT_EQ(info.KeywordClasses[20].colour, 0x808000u);
    // The slot after the three added classes stays free.
    EXPECT_EQ(info.KeywordClasses[21].free, 1);
    // Class names are stored as code-page bytes, so they are converted before comparing.
    EXPECT_EQ(nasm::CodePageToUtf8(info.KeywordClasses[19].name), "Intel x86 和 x87 指令集");
    const struct {
        int slot;
        const char* open;
        const char* close;
    } rules[] = {{0, ";", ";"}, {4, "\"", "\""}, {5, "'", "'"}, {6, "[", "]"}};
    for (const auto& r : rules) {
        const CommentRule* rule = info.CommentRules[r.slot];
        ASSERT_NE(rule, nullptr) << r.slot;
        EXPECT_STREQ(rule->openText, r.open);
        EXPECT_STREQ(rule->closeText, r.close);
    }
    // Slots 1 to 3 are left without rules.
    for (int slot : {1, 2, 3}) EXPECT_EQ(info.CommentRules[slot], nullptr) << slot;
    for (char c : std::string(",{}[]-+*/='~!&|<>:;#\"")) EXPECT_TRUE(info.IsDelimiter(c)) << c;
    // These characters count as part of a word, which lets ".286p", "%macro", "$" and
    // "__NASM_MAJOR__" be single keywords.
    for (char c : std::string(".?()%$@_ ")) EXPECT_FALSE(info.IsDelimiter(c)) << c;
}

}  // namespace
