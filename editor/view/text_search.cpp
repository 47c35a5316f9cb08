// Pattern matching inside a line: fast candidates from memmem, then the character rules.
#include "editor/view/text_search.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "platform/code_page.h"

namespace {

// Case-insensitive windows are folded a chunk at a time, so that finding the next match on a
// long line costs the distance to it, not the rest of the line.
constexpr int kFoldChunk = 16384;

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

bool IsCharacterStart(const char* text, int offset) {
    int run = 0;
    while (offset - run > 0 && IsLead(text[offset - run - 1])) ++run;
    return run % 2 == 0;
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
    m_patternClosesWord =
        m_length > 0 &&
        IsBlankOrDelimiter(info,
                           CharacterAt(m_pattern, m_length, LastCharacterStart(m_pattern, m_length)));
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
int LineMatcher::Candidate(const char* line, int from, int to) const {
    if (to - from < m_length) return -1;
    if (m_matchCase) {
        const char* hit = FindBytes(line + from, to - from, m_pattern, m_length);
        return hit == nullptr ? -1 : static_cast<int>(hit - line);
    }
    for (int chunk = from; chunk + m_length <= to; chunk += kFoldChunk) {
        const int chunkEnd = static_cast<int>(
            std::min<int64_t>(to, static_cast<int64_t>(chunk) + kFoldChunk + m_length - 1));
        const int size = chunkEnd - chunk;
        if (static_cast<int>(m_folded.size()) < size) m_folded.resize(static_cast<size_t>(size));
        FoldAscii(line + chunk, size, m_folded.data());
        const char* hit = FindBytes(m_folded.data(), size, m_needle.data(), m_length);
        if (hit != nullptr) return chunk + static_cast<int>(hit - m_folded.data());
        if (chunkEnd == to) break;
    }
    return -1;
}

// Character by character: the text's characters must have the pattern's sizes; a double-byte
// character compares exactly, a single byte exactly or with A-Z lowered.
bool LineMatcher::SameCharacters(const char* line, int lineLength, int at) const {
    if (!IsCharacterStart(line, at)) return false;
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

bool LineMatcher::WordEdges(const char* line, int lineLength, int at, int from,
                            EdgeAtFrom edge) const {
    bool leftEdge = m_patternOpensWord || at == 0;
    if (!leftEdge && at == from && edge != EdgeAtFrom::FromText) {
        leftEdge = edge == EdgeAtFrom::Open;
    } else if (!leftEdge) {
        leftEdge =
            IsBlankOrDelimiter(m_info, CharacterAt(line, lineLength, PrevCharOffset(line, at)));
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
    for (int at = from; at + m_length <= to;) {
        const int hit = Candidate(line, at, to);
        if (hit < 0) return -1;
        if (SameCharacters(line, lineLength, hit) &&
            (!m_wholeWord || WordEdges(line, lineLength, hit, from, edgeAtFrom))) {
            return hit;
        }
        at = hit + 1;  // a byte that is not a character start is rejected above
    }
    return -1;
}

int LineMatcher::FindLastIn(const char* line, int lineLength, int from, int to) const {
    int last = -1;
    for (int at = from;;) {
        const int hit = FindIn(line, lineLength, at, to);
        if (hit < 0) return last;
        last = hit;
        at = hit + m_length;
    }
}
