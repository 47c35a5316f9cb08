// The NASM colouring scheme: the record calls in their fixed order.
#include "app/nasm/setup_nasm_language.h"

#include "app/nasm/code_page_text.h"
#include "app/nasm/language_record.h"
#include "app/nasm/nasm_keywords.h"

namespace nasm {

const char kNasmDelimiters[] = ",{}[]-+*/='~!&|<>:;#\"";

namespace {

// Rule slots of the language definition and the colour slots that paint them.
constexpr int kLineCommentSlot = 0;
constexpr int kDoubleQuoteSlot = 4;
constexpr int kSingleQuoteSlot = 5;
constexpr int kPairSlot = 6;
constexpr int kDoubleQuoteColourSlot = 12;
constexpr int kSingleQuoteColourSlot = 13;
constexpr int kCommentColourSlot = 14;
constexpr uint32_t kMagenta = 0xFF00FF;
constexpr uint32_t kGreen = 0x008000;

void AddKeywordClass(LanguageRecord& record, const KeywordClassWords& keywordClass) {
    const int classIndex =
        record.AddKeywordClass(Utf8ToCodePage(keywordClass.name).c_str(), keywordClass.colour);
    for (const auto& words : keywordClass.arrays) {
        for (const char* word : words) record.AddKeyword(classIndex, word);
    }
}

}  // namespace

void SetupNasmLanguage(LanguageRecord& record) {
    record.SetKeywordCaseSensitive(false);
    record.SetDelimiters(kNasmDelimiters);
    record.SetRule(kDoubleQuoteSlot, "\"", "\"");
    record.SetRule(kSingleQuoteSlot, "'", "'");
    // Slot 0 ends at the line end whatever its close text says.
    record.SetRule(kLineCommentSlot, ";", ";");
    record.SetRule(kPairSlot, "[", "]");
    record.SetClassColour(kDoubleQuoteColourSlot, kMagenta);
    record.SetClassColour(kSingleQuoteColourSlot, kMagenta);
    record.SetClassColour(kCommentColourSlot, kGreen);
    for (const KeywordClassWords& keywordClass : NasmKeywordClasses()) {
        AddKeywordClass(record, keywordClass);
    }
}

}  // namespace nasm
