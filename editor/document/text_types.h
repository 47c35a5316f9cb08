// Positions, line records, text blocks and the document's numeric codes shared by every layer.
#pragma once

#include <cstddef>
#include <cstdint>

// A place in the text: a byte offset on a character boundary and a row or logical line.
// Row coordinates address the line table; logical coordinates address logical lines.
struct TextPos {
    int32_t offset = 0;
    int32_t line = 0;
    friend bool operator==(const TextPos&, const TextPos&) = default;
};

// Normalised by the operations that take it so that start.line <= end.line.
struct TextRange {
    TextPos start;
    TextPos end;
};

struct TextBlock;

// One display row of the line table.
struct LineRecord {
    uint32_t flags;
    int32_t lineNumber;        // head rows, while wrapping: the logical line number; else -1
    int32_t wrapIndent;        // continuation rows: display column where the row starts
    int32_t rowLength;         // bytes shown on this row
    int32_t lineLengthOrBack;  // head: bytes of the whole line; continuation: rows back to head
    int32_t selStart;          // selected bytes of this row, -1 when never set
    int32_t selEnd;            // may be rowLength + 1: the line break after the row is selected
    char* text;                // first byte of the row; null for an empty line
    TextBlock* block;          // head rows: the arena block holding the line; else null
};

// Row flag bits.
enum : uint32_t {
    kRowContinuation = 0x10000,
    kRowLineBreak = 0x20000,
    kRowBookmark = 0x40000,
    kRowLexFirst = 0x1000000,  // lexical state bits: 0x1000000 << rule slot (0..5)
    kRowLexMask = 0x3F000000,
};

// Header of one arena block; the bytes follow it. Used by the text and undo arenas.
struct TextBlock {
    uint32_t released;      // bytes given back since the block was made (waste)
    uint32_t releaseLimit;  // a tenth of the capacity: waste at which compaction is considered
    uint32_t free;          // bytes not yet handed out at the end
    uint32_t capacity;      // block size minus the header
    char* nextFree;
    TextBlock* nextBlock;  // older block
    TextBlock* prevBlock;  // newer block
    char* Bytes() { return reinterpret_cast<char*>(this + 1); }
    uint32_t LiveBytes() const { return capacity - free - released; }
    // Sets up a block of `size` bytes (header included), empty and unlinked.
    void Init(size_t size) {
        capacity = static_cast<uint32_t>(size - sizeof(TextBlock));
        free = capacity;
        released = 0;
        releaseLimit = capacity / 10;
        nextFree = Bytes();
        nextBlock = nullptr;
        prevBlock = nullptr;
    }
    // The smallest multiple of `unit` that holds the header and n bytes.
    static size_t SizeFor(int n, int unit) {
        const size_t u = static_cast<size_t>(unit);
        return (sizeof(TextBlock) + static_cast<size_t>(n) + u - 1) / u * u;
    }
};

enum TextEncoding : int32_t {
    kEncodingAnsi = 1,
    kEncodingUtf8 = 2,
    kEncodingUtf16LE = 3,
    kEncodingUtf16BE = 4
};
enum LineEndStyle : int32_t { kLineEndCrLf = 0, kLineEndLf = 1, kLineEndCr = 2 };

// Codes passed to CPfxEditDoc::OnNotice.
enum NoticeCode : int {
    kNoticeReadOnly = 1,
    kNoticeWrapped = 2,
    kNoticeProgress = 3,
    kNoticeFailed = 257,
    kNoticeOutOfMemory = 258,
    kNoticeOutOfResources = 259,
    kNoticeDecodeFailed = 260,
    kNoticeEncodeFailed = 261,
    // Characters the code page cannot hold became the default character: while loading a file
    // (the document keeps the count), or in pasted or dropped text. The value is their number.
    kNoticeCharactersReplaced = 262,
    // A save would write the replacements made while loading over the file they were loaded
    // from; the save goes on only when the hook answers non-zero (the value is their number).
    kNoticeLossySave = 263,
};

// Hints of the change notice sent to the views.
enum UpdateHint : int {
    kHintRepaintRows = 1,
    kHintRelayoutAll = 2,
    kHintRowsInPlace = 4,
    kHintRowsFrom = 8,
    kHintEverything = 0,
};
