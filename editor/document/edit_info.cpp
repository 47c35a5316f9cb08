// EditInfo: defaults, keyword hashing and lookup, delimiter set and rule nodes.
#include "editor/document/edit_info.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "editor/document/block_pool.h"
#include "platform/code_page.h"
#include "platform/exceptions.h"

namespace {

// Comma, period, question mark, exclamation mark, semicolon, colon, slash, less-than,
// greater-than, parentheses, braces, square brackets, double quote, apostrophe.
constexpr char kDefaultDelimiters[] = ",.?!;:/<>(){}[]\"'";

// A single byte becomes a 16-bit code by sign extension, so bytes from 0x80 up land in 0xFF80 to
// 0xFFFF. For example, 0xE9 gives 0xFFE9.
uint16_t SignExtended(char byte) {
    return static_cast<uint16_t>(static_cast<int16_t>(static_cast<int8_t>(byte)));
}

// A null text has length 0; a longer string is capped at INT_MAX.
int LengthOf(const char* text) {
    return text ? static_cast<int>(std::min<std::size_t>(std::strlen(text), INT_MAX)) : 0;
}

// Pool failures surface as the framework's memory exception, like every other allocation
// failure in the editor.
void* AllocateNode(BlockPools& pools, std::size_t size) {
    try {
        return pools.Allocate(size);
    } catch (const std::bad_alloc&) {
        platform::ThrowMemoryException();
    }
}

struct CaseForms {
    uint16_t lower = 0;
    uint16_t upper = 0;
};

// Lower- and upper-cases the bytes of the first character (both bytes of a double-byte
// one, which the code page leaves alone) and returns both as character codes.
CaseForms FirstCharacterForms(const char* text, int length) {
    // An empty text gives 0 for both forms.
    if (length == 0) return {};
    const int size = CharacterSize(text, length, 0);
    char lower[2] = {text[0], size == 2 ? text[1] : '\0'};
    char upper[2] = {lower[0], lower[1]};
    // Each copy is case-mapped over the character's size only. For example, a close text "End"
    // yields 'e' as lower and 'E' as upper.
    platform::AnsiCodePage().LowerBytes(lower, size);
    platform::AnsiCodePage().UpperBytes(upper, size);
    return {CharacterAt(lower, size, 0), CharacterAt(upper, size, 0)};
}

}  // namespace

// A double-byte character packs its first byte low and its second byte high: bytes 0x81 and 0x40
// give 0x4081.
uint16_t CharacterAt(const char* text, int length, int offset) {
    if (CharacterSize(text, length, offset) == 2) {
        return static_cast<uint16_t>(static_cast<uint8_t>(text[offset]) |
                                     static_cast<uint8_t>(text[offset + 1]) << 8);
    }
    return SignExtended(text[offset]);
}

// A lead byte makes a two-byte character only when its trailing byte lies within length. A lead
// byte in the last position is read as a single byte.
int CharacterSize(const char* text, int length, int offset) {
    const bool lead = platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(text[offset]));
    return lead && offset + 1 < length ? 2 : 1;
}

// The key as the table sees it: the bytes to hash and compare (the record's lower-cased
// copy when case-insensitive), the length asked for, and the length after the cut to 256.
struct EditInfo::PreparedKey {
    // When the table is case-insensitive this points into the table's one shared buffer, so it
    // stays valid only until the next PrepareKey.
    const char* bytes;
    int32_t requestedLength;
    int32_t length;
    // The hash of the cut bytes, always in 0 to 255.
    int bucket;
};

// The default record allocates its nodes from the editor-wide pools.
EditInfo::EditInfo() : EditInfo(EditorPools()) {}

EditInfo::EditInfo(BlockPools& pools) : m_pools(&pools) {
    using platform::SystemColour;
    using platform::SystemColourRole;
    // System colours are read once, here; a record does not follow later palette changes.
    const platform::COLORREF windowText = SystemColour(SystemColourRole::WindowText);
    // The colours of the fixed classes below kFirstKeywordClass, in class order.
    const platform::COLORREF fixedColours[kFirstKeywordClass] = {
        windowText,
        windowText,
        windowText,
        SystemColour(SystemColourRole::HighlightText),
        0xFFCC66,
        SystemColour(SystemColourRole::Window),
        SystemColour(SystemColourRole::ButtonFace),
        SystemColour(SystemColourRole::ButtonFace),
        SystemColour(SystemColourRole::Highlight),
        0x00FFFF,
        0xFFCC66,
        windowText,
        windowText,
        windowText,
        windowText,
        windowText,
        windowText,
        windowText,
    };
    // The fixed classes are marked in use, so AddKeywordClass never hands them out.
    for (int i = 0; i < kFirstKeywordClass; ++i) {
        KeywordClasses[i].free = 0;
        KeywordClasses[i].colour = fixedColours[i];
    }
    SetDelimiters(nullptr);
}

// Every keyword node and every rule slot goes back to the pools this record was built with.
EditInfo::~EditInfo() {
    ClearKeywords();
    for (int slot = 0; slot < kRuleSlotCount; ++slot) FreeRule(slot);
}

// Only keys prepared after the change follow it; keywords already stored keep the bytes they were
// stored with.
void EditInfo::SetKeywordCaseSensitive(bool caseSensitive) {
    KeywordTable.caseSensitive = caseSensitive ? 1 : 0;
}

void EditInfo::SetDelimiters(const char* text) {
    // Cleared first, so no entries from an earlier, longer set survive a shorter one.
    std::fill(std::begin(DelimiterSet), std::end(DelimiterSet), uint16_t{0});
    if (!text) text = kDefaultDelimiters;
    const int length = LengthOf(text);
    int offset = 0;
    // One entry is held back so the set always ends with a 0, where IsDelimiter stops. Characters
    // beyond the capacity are dropped.
    for (int entry = 0; entry < kDelimiterCapacity - 1 && offset < length; ++entry) {
        DelimiterSet[entry] = CharacterAt(text, length, offset);
        offset += CharacterSize(text, length, offset);
    }
}

void EditInfo::SetRule(int slot, const char* openText, const char* closeText) {
    // A slot outside the range is ignored and nothing is allocated.
    if (slot < 0 || slot >= kRuleSlotCount) return;
    const int openLength = LengthOf(openText);
    const int closeLength = LengthOf(closeText);
    CommentRule* rule = nullptr;
    // When both texts are empty or null, no node is built: the old rule is freed and the slot is
    // left null.
    if (openLength > 0 || closeLength > 0) {
        // Built before the old rule is freed, so texts taken from the old rule stay valid.
        void* memory = AllocateNode(*m_pools, sizeof(CommentRule) + openLength + closeLength + 2);
        rule = new (memory) CommentRule{};
        char* texts = reinterpret_cast<char*>(rule + 1);
        char* open = texts;
        char* close = texts + openLength + 1;
        if (openLength > 0) std::memcpy(open, openText, openLength);
        if (closeLength > 0) std::memcpy(close, closeText, closeLength);
        open[openLength] = '\0';
        close[closeLength] = '\0';

        const CaseForms openForms = FirstCharacterForms(open, openLength);
        const CaseForms closeForms = FirstCharacterForms(close, closeLength);
        // An empty text is stored as null with length 0, and its first-character forms stay 0.
        rule->openText = openLength > 0 ? open : nullptr;
        rule->openLength = openLength;
        rule->openFirstLower = openForms.lower;
        rule->openFirstUpper = openForms.upper;
        rule->closeText = closeLength > 0 ? close : nullptr;
        rule->closeLength = closeLength;
        rule->closeFirstLower = closeForms.lower;
        rule->closeFirstUpper = closeForms.upper;
    }
    FreeRule(slot);
    CommentRules[slot] = rule;
}

// An index outside the classes is ignored.
void EditInfo::SetClassColour(int index, platform::COLORREF colour) {
    if (index >= 0 && index < kClassCount) KeywordClasses[index].colour = colour;
}

// Takes the lowest-numbered class whose free flag is set. It returns -1 for a null or empty name,
// or when no class is free.
int EditInfo::AddKeywordClass(const char* name, platform::COLORREF colour) {
    if (!name || name[0] == '\0') return -1;
    for (int i = 0; i < kClassCount; ++i) {
        KeywordClass& entry = KeywordClasses[i];
        if (!entry.free) continue;
        entry.name = name;
        entry.colour = colour;
        entry.free = 0;
        return i;
    }
    return -1;
}

// A word already present under the table's case rule keeps its node and only moves to the new
// class. Otherwise a node holding the cut key is pushed onto the front of its bucket.
void EditInfo::AddKeyword(int classIndex, const char* text) {
    if (classIndex < 0 || classIndex >= kClassCount || !text || text[0] == '\0') return;
    const PreparedKey key = PrepareKey(text, -1);
    if (KeywordNode* existing = Find(key)) {
        existing->classIndex = classIndex;
        return;
    }
    // The node is followed by the key bytes and a NUL in the same allocation.
    void* memory = AllocateNode(*m_pools, sizeof(KeywordNode) + key.length + 1);
    KeywordNode*& head = KeywordTable.buckets[key.bucket];
    KeywordNode* node = new (memory) KeywordNode{head, classIndex, key.length};
    std::memcpy(node->Text(), key.bytes, key.length);
    node->Text()[key.length] = '\0';
    head = node;
    ++KeywordTable.keywordCount;
}

// A negative length measures the text up to its NUL.
const KeywordNode* EditInfo::LookupKeyword(const char* text, int length) const {
    if (!text) return nullptr;
    return Find(PrepareKey(text, length));
}

// The scan ends at the first 0 entry, so characters after it are never compared.
bool EditInfo::IsDelimiter(uint16_t character) const {
    for (uint16_t entry : DelimiterSet) {
        if (entry == 0) return false;
        if (entry == character) return true;
    }
    return false;
}

// The walk is skipped when the count is 0, but the bucket heads and the count are reset either
// way.
void EditInfo::ClearKeywords() {
    if (KeywordTable.keywordCount >= 1) {
        for (KeywordNode*& head : KeywordTable.buckets) {
            while (head) {
                KeywordNode* next = head->next;
                head->~KeywordNode();
                m_pools->Free(head);
                head = next;
            }
        }
    }
    std::fill(std::begin(KeywordTable.buckets), std::end(KeywordTable.buckets), nullptr);
    KeywordTable.keywordCount = 0;
}

// Case-insensitive keys are lower-cased into the shared buffer before hashing. The hash covers at
// most 256 bytes, multiplying by 33 per byte and keeping 8 bits. For "if": 105 first, then (105*33
// + 102) & 0xFF = 239.
EditInfo::PreparedKey EditInfo::PrepareKey(const char* text, int length) const {
    if (length < 0) length = LengthOf(text);
    const int cut = std::min(length, KeywordHashTable::kMaxKeyLength);
    const char* bytes = text;
    if (!KeywordTable.caseSensitive) {
        std::memcpy(KeywordTable.keyBuffer, text, cut);
        platform::AnsiCodePage().LowerBytes(KeywordTable.keyBuffer, cut);
        KeywordTable.keyBuffer[cut] = '\0';
        bytes = KeywordTable.keyBuffer;
    }
    unsigned hash = 0;
    for (int i = 0; i < cut; ++i) hash = (hash * 33 + static_cast<uint8_t>(bytes[i])) & 0xFF;
    return {bytes, length, cut, static_cast<int>(hash)};
}

// A node matches on the length asked for (before the cut), so a word over 256 bytes, stored
// with 256, is never found.
KeywordNode* EditInfo::Find(const PreparedKey& key) const {
    for (KeywordNode* node = KeywordTable.buckets[key.bucket]; node; node = node->next) {
        if (node->length == key.requestedLength &&
            std::memcmp(node->Text(), key.bytes, key.length) == 0) {
            return node;
        }
    }
    return nullptr;
}

// An empty slot is left as it is; a freed slot is set back to null.
void EditInfo::FreeRule(int slot) {
    if (CommentRule* rule = CommentRules[slot]) {
        rule->~CommentRule();
        m_pools->Free(rule);
        CommentRules[slot] = nullptr;
    }
}

// Built on the first call on the editor-wide pools. Those pools are never destroyed, so its nodes
// are freed into live pools when it is destroyed at exit.
EditInfo& DefaultEditInfo() {
    static EditInfo info;
    return info;
}
