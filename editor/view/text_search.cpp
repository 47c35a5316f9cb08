// Pattern matching inside a line: fast candidates from memmem, then the character rules.
#include "editor/view/text_search.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "platform/code_page.h"

namespace {

// Case-insensitive windows are folded a piece at a time, so that finding the next match on a
// long line costs the distance to it, not the rest of the line.
constexpr int kFoldChunk = 16384;
constexpr int kFirstFoldChunk = 256;

// The C library's memmem where it has one (glibc's is vectorised); elsewhere the standard
// library's search.
const char* FindBytes(const char* haystack, int size, const char* needle, int length) {
#if defined(__GLIBC__)
    return static_cast<const char*>(
        memmem(haystack, static_cast<size_t>(size), needle, static_cast<size_t>(length)));
#else
    const std::string_view text(haystack, static_cast<size_t>(size));
    const size_t at = text.find(std::string_view(needle, static_cast<size_t>(length)));
    return at == std::string_view::npos ? nullptr : haystack + at;
#endif
}

bool IsLead(char byte) {
    return platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(byte));
}

char LowerAscii(char c) {
    return static_cast<unsigned char>(c - 'A') < 26u ? static_cast<char>(c | 0x20) : c;
}

void FoldAscii(const char* source, int length, char* target) {
    for (int i = 0; i < length; ++i) target[i] = LowerAscii(source[i]);
}

bool IsBlankOrDelimiter(const EditInfo& info, uint16_t character) {
    return character == ' ' || character == '\t' || info.IsDelimiter(character);
}

int LastCharacterStart(const char* text, int length) {
    int last = 0;
    for (int at = 0; at < length; at += CharacterSize(text, length, at)) last = at;
    return last;
}

}  // namespace

// Lead-byte values right before `offset`, counted back no further than `known`.
static int LeadRunBefore(const char* text, int known, int offset) {
    int run = 0;
    while (offset - run > known && IsLead(text[offset - run - 1])) ++run;
    return run;
}

bool IsCharacterStart(const char* text, int offset) {
    return LeadRunBefore(text, 0, offset) % 2 == 0;
}

bool SearchRequest::PreparePattern() {
    if (pattern == nullptr) return false;
    if (patternLength < 0) patternLength = static_cast<int32_t>(std::strlen(pattern));
    if (patternLength == 0) return false;
    if (matchCase == 0) {
        m_buffer.assign(pattern, static_cast<size_t>(patternLength));
        for (int at = 0; at < patternLength;) {
            const int size = CharacterSize(m_buffer.data(), patternLength, at);
            if (size == 1) m_buffer[at] = LowerAscii(m_buffer[at]);
            at += size;
        }
        pattern = m_buffer.data();
    }
    return true;
}

void SearchRequest::MeasureReplacement() {
    if (replacement == nullptr) {
        replacementLength = 0;
    } else if (replacementLength < 0) {
        replacementLength = static_cast<int32_t>(std::strlen(replacement));
    }
}

LineMatcher::LineMatcher(const SearchRequest& request, const EditInfo& info)
    : m_info(info),
      m_pattern(request.pattern),
      m_length(std::max(request.patternLength, 0)),
      m_matchCase(request.matchCase != 0),
      m_wholeWord(request.wholeWord != 0) {
    m_patternOpensWord =
        m_length > 0 && IsBlankOrDelimiter(info, CharacterAt(m_pattern, m_length, 0));
    m_lastStart = m_length > 0 ? LastCharacterStart(m_pattern, m_length) : 0;
    m_patternClosesWord =
        m_length > 0 && IsBlankOrDelimiter(info, CharacterAt(m_pattern, m_length, m_lastStart));
    // Folding every byte, trail bytes too, gives candidates that are a superset of the matches;
    // SameCharacters then applies the exact rule.
    m_needle.assign(m_pattern, static_cast<size_t>(m_length));
    FoldAscii(m_needle.data(), m_length, m_needle.data());
}

bool LineMatcher::IsWordEdgeCharacter(uint16_t character) const {
    return IsBlankOrDelimiter(m_info, character);
}

// The first offset in [from, to - length] where the bytes agree, ASCII letters folded unless
// the case must match; -1 when none. Only a candidate: the character rules come after.
int LineMatcher::Candidate(const char* line, int from, int to, FoldWindow& window) const {
    if (to - from < m_length) return -1;
    if (m_matchCase) {
        const char* hit = FindBytes(line + from, to - from, m_pattern, m_length);
        return hit == nullptr ? -1 : static_cast<int>(hit - line);
    }
    for (;;) {
        if (from < window.start || from + m_length > window.end) {
            // Windows double from a small first one: finding a near match folds little, a
            // far one costs about the distance.
            const int size = static_cast<int>(
                std::min<int64_t>(to - from, static_cast<int64_t>(window.next) + m_length - 1));
            window.next = std::min(window.next * 2, kFoldChunk);
            if (static_cast<int>(m_folded.size()) < size) m_folded.resize(static_cast<size_t>(size));
            FoldAscii(line + from, size, m_folded.data());
            window.start = from;
            window.end = from + size;
        }
        const char* folded = m_folded.data() + (from - window.start);
        const char* hit = FindBytes(folded, window.end - from, m_needle.data(), m_length);
        if (hit != nullptr) return from + static_cast<int>(hit - folded);
        if (window.end >= to) return -1;
        from = window.end - (m_length - 1);  // the next window overlaps by a pattern less one
    }
}

// Character by character: the text's characters must have the pattern's sizes; a double-byte
// character compares exactly, a single byte exactly or with A-Z lowered.
bool LineMatcher::SameCharacters(const char* line, int lineLength, int at) const {
    for (int i = 0; i < m_length;) {
        const int size = CharacterSize(m_pattern, m_length, i);
        if (CharacterSize(line, lineLength, at + i) != size) return false;
        if (size == 2) {
            if (line[at + i] != m_pattern[i] || line[at + i + 1] != m_pattern[i + 1]) return false;
        } else {
            const char c = m_matchCase ? line[at + i] : LowerAscii(line[at + i]);
            if (c != m_pattern[i]) return false;
        }
        i += size;
    }
    return true;
}

bool LineMatcher::WordEdges(const char* line, int lineLength, int at, int from, int known,
                            EdgeAtFrom edge) const {
    bool leftEdge = m_patternOpensWord || at == 0;
    if (!leftEdge && at == from && edge != EdgeAtFrom::FromText) {
        leftEdge = edge == EdgeAtFrom::Open;
    } else if (!leftEdge) {
        // The character before `at` starts one or two bytes back: two when the byte before it
        // is a trail, that is when an odd run of lead values (after `known`) precedes that byte.
        const int previous = at == known ? PrevCharOffset(line, at)
                             : LeadRunBefore(line, known, at - 1) % 2 == 1 ? at - 2
                                                                          : at - 1;
        leftEdge = IsBlankOrDelimiter(m_info, CharacterAt(line, lineLength, previous));
    }
    if (!leftEdge) return false;
    const int end = at + m_length;
    return m_patternClosesWord || end >= lineLength ||
           IsBlankOrDelimiter(m_info, CharacterAt(line, lineLength, end));
}

int LineMatcher::FindIn(const char* line, int lineLength, int from, int to,
                        EdgeAtFrom edgeAtFrom) const {
    if (m_length == 0 || line == nullptr) return -1;
    to = std::min(to, lineLength);
    from = std::max(from, 0);
    // A character start at or before every candidate, moved up as candidates are checked, so
    // that boundary tests never walk back over the same bytes twice (long double-byte runs).
    int known = from;
    FoldWindow window{0, 0, kFirstFoldChunk};
    for (int at = from; at + m_length <= to;) {
        const int hit = Candidate(line, at, to, window);
        if (hit < 0) return -1;
        const bool starts = LeadRunBefore(line, known, hit) % 2 == 0;
        const int checkedFrom = known;
        // Not a start: then the byte before it is the lead byte of a character.
        known = starts ? hit : hit - 1;
        if (starts && SameCharacters(line, lineLength, hit) &&
            (!m_wholeWord || WordEdges(line, lineLength, hit, from, checkedFrom, edgeAtFrom))) {
            return hit;
        }
        at = hit + 1;
    }
    return -1;
}

int LineMatcher::FindLastIn(const char* line, int lineLength, int from, int to) const {
    int last = -1;
    EdgeAtFrom edge = EdgeAtFrom::FromText;
    for (int at = from;;) {
        const int hit = FindIn(line, lineLength, at, to, edge);
        if (hit < 0) return last;
        last = hit;
        at = hit + m_length;
        // The edge after this match, from its own last character: no walk back over the line.
        edge = IsWordEdgeCharacter(CharacterAt(line, lineLength, hit + m_lastStart))
                   ? EdgeAtFrom::Open
                   : EdgeAtFrom::Closed;
    }
}
