// EditInfo: one language definition (keywords, delimiters, comment and string rules, colours)
// plus the editing preferences the views read.
#pragma once

#include <cstdint>
#include <string>

#include "platform/system_colours.h"

class BlockPools;

// One keyword in a bucket chain; the keyword bytes and a 0 byte follow the node.
struct KeywordNode {
    KeywordNode* next;   // bucket chain
    int32_t classIndex;  // entry of EditInfo::KeywordClasses that colours the keyword
    int32_t length;      // bytes stored, at most 256
    const char* Text() const { return reinterpret_cast<const char*>(this + 1); }
    char* Text() { return reinterpret_cast<char*>(this + 1); }
};

// One comment, string or pair rule; the open text with its 0 byte, then the close text with
// its 0 byte, follow the node. An empty text is a null pointer with length 0 and first
// characters 0. The first character of each text is kept in a lower- and an upper-case
// form (16-bit character codes, see CharacterAt) so that scanning can reject most
// positions with one comparison.
struct CommentRule {
    const char* openText;
    int32_t openLength;
    uint16_t openFirstLower;
    uint16_t openFirstUpper;
    const char* closeText;
    int32_t closeLength;
    uint16_t closeFirstLower;
    uint16_t closeFirstUpper;
    CommentRule* next;  // always null
    int32_t reserved;   // always 0
};

// Keyword hash table: 256 buckets over the key's first bytes.
struct KeywordHashTable {
    static constexpr int kBucketCount = 256;
    static constexpr int kMaxKeyLength = 256;  // bytes hashed and stored

    int32_t caseSensitive = 1;
    int32_t keywordCount = 0;
    KeywordNode* buckets[kBucketCount] = {};
    // Lower-cased copy of the key being looked up; makes a lookup non-re-entrant per record.
    mutable char keyBuffer[260] = {};
};

// A colour slot. Entries 0-17 are the fixed painting roles and always in use; 18-35 are
// keyword classes handed out by AddKeywordClass.
struct KeywordClass {
    uint8_t free = 1;  // 1 = not in use
    platform::COLORREF colour = 0xFFFFFFFF;
    std::string name;  // code-page bytes
};

// The 16-bit code of the character at text[offset] (offset < length): a lead byte of the
// process's code page with its trail byte inside `length` gives lead | trail << 8; any other
// byte, a lead byte that ends the text included, gives the byte sign-extended (0xE9 ->
// 0xFFE9).
uint16_t CharacterAt(const char* text, int length, int offset);
// Bytes taken by the character at text[offset]: 2 for a lead byte followed inside `length`,
// else 1.
int CharacterSize(const char* text, int length, int offset);

// The record. Views and documents keep a pointer to it and never free it; whoever made it
// must keep it alive while any editor uses it. Fields are in the published order; the
// owning fields (KeywordTable, KeywordClasses names, CommentRules) are changed only through
// the methods. Nodes come from the block pools given at construction.
class EditInfo {
public:
    static constexpr int kClassCount = 36;
    static constexpr int kFirstKeywordClass = 18;
    static constexpr int kRuleSlotCount = 7;
    static constexpr int kDelimiterCapacity = 64;  // the last entry always stays 0

    EditInfo();
    explicit EditInfo(BlockPools& pools);
    virtual ~EditInfo();
    EditInfo(const EditInfo&) = delete;
    EditInfo& operator=(const EditInfo&) = delete;

    // Stores the flag; keywords already added keep the form they were stored in.
    void SetKeywordCaseSensitive(bool caseSensitive);
    // Replaces the delimiter set with the characters of a 0-terminated text, at most 63;
    // null restores the default set.
    void SetDelimiters(const char* text);
    // Replaces rule slot 0-6 (other slots are ignored). Null counts as empty; both texts
    // empty leaves the slot empty.
    void SetRule(int slot, const char* openText, const char* closeText);
    // Sets the colour of entry 0-35, in use or not; other indices are ignored.
    void SetClassColour(int index, platform::COLORREF colour);
    // Takes the first free entry for a new class; -1 for a null or empty name or when no
    // entry is free.
    [[nodiscard]] int AddKeywordClass(const char* name, platform::COLORREF colour);
    // Adds a 0-terminated word under class 0-35 (other indices, and null or empty words, are
    // ignored). A word already present only moves to the new class. Words over 256 bytes
    // are stored but never found.
    void AddKeyword(int classIndex, const char* text);
    // The node of the keyword equal to `length` bytes of text (-1 or any negative length:
    // up to the 0 byte), lower-cased first when the table is case-insensitive; null when
    // none or for a null text.
    [[nodiscard]] const KeywordNode* LookupKeyword(const char* text, int length) const;
    // Whether a 16-bit character code (see CharacterAt) is in the delimiter set.
    [[nodiscard]] bool IsDelimiter(uint16_t character) const;
    // Frees every keyword node and empties the buckets.
    void ClearKeywords();

    // ---- Fields, in published order ------------------------------------------------------
    int32_t ColouringEnabled = 1;
    // Display option defaults, copied into the document when the record is applied.
    int32_t ShowRuler = 1;
    int32_t ShowLineNumbers = 1;
    int32_t ShowLineBreaks = 1;
    int32_t ShowWhitespace = 1;
    int32_t DragDropEnabled = 1;
    int32_t SpacesForTabs = 0;
    int32_t SmartHome = 1;
    int32_t SystemBackground = 1;
    int32_t NoCurrentRowHighlight = 0;
    int32_t TabSize = 8;
    int32_t WrapMode = 0;
    int32_t WrapColumn = 0;
    KeywordHashTable KeywordTable;
    KeywordClass KeywordClasses[kClassCount];
    // Slots 0, 1 line comments; 2, 3 block comments; 4, 5 strings; 6 the matching-word pair.
    CommentRule* CommentRules[kRuleSlotCount] = {};
    uint16_t EscapeCharacter = 0;
    // Character codes up to the first 0 entry.
    uint16_t DelimiterSet[kDelimiterCapacity] = {};

private:
    struct PreparedKey;
    PreparedKey PrepareKey(const char* text, int length) const;
    KeywordNode* Find(const PreparedKey& key) const;
    void FreeRule(int slot);

    BlockPools* m_pools;
};

// The record used by views that were never given one: built with the defaults on first use
// and shared by every editor of the process.
EditInfo& DefaultEditInfo();
