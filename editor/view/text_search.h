// The find and replace request, and matching a pattern inside one logical line's bytes.
#pragma once

#include <cstdint>
#include <string>

#include "editor/document/text_types.h"

class EditInfo;

// One find or replace call, built by the view operation from its arguments. Fields keep the
// published order; the private copy of a case-folded pattern lives in `m_buffer` and dies
// with the request.
struct SearchRequest {
    int32_t matchCase = 0;    // non-zero: bytes compare exactly; zero: ASCII letters fold
    int32_t wholeWord = 0;    // non-zero: both edges must be word edges
    int32_t reserved = 0;     // always zero
    int32_t forward = 1;      // non-zero: towards the end of the text
    int32_t wrapAround = 0;   // find only: search once more from the other end
    int32_t markAll = 0;      // find only: bookmark every line holding a match
    int32_t inSelection = 0;  // replace-all only: limit to the selection
    int32_t replaceOne = 0;   // replace only: replace the given range once
    int32_t patternLength = -1;  // -1: measured up to the terminating zero byte
    const char* pattern = nullptr;
    int32_t replacementLength = -1;  // -1: measured
    const char* replacement = nullptr;  // null deletes the matches
    TextPos start;  // logical; on success the start of the match
    TextPos end;    // logical; on success the end of the match

    // Measures the lengths given as -1 and, without matchCase, points `pattern` at a copy
    // whose single-byte A-Z are lowered (double-byte characters stay as they are).
    // False when there is no pattern or it is empty.
    [[nodiscard]] bool PreparePattern();
    // Measures a replacement length given as -1; an absent replacement has length 0.
    void MeasureReplacement();

private:
    std::string m_buffer;
};

// Finds a prepared pattern in one logical line. A match starts on a character boundary,
// covers whole characters of the line (a lone lead byte at the line's end counts as one
// character), lies inside the scanned window and, with wholeWord, has word edges judged
// against the whole line. Not thread-safe: it keeps a folding buffer.
class LineMatcher {
public:
    LineMatcher(const SearchRequest& request, const EditInfo& info);

    int PatternLength() const { return m_length; }
    // How the left edge of a match starting exactly at `from` is judged: by the line's own
    // character before it, or (after a replacement changed that character) as given.
    enum class EdgeAtFrom { FromText, Open, Closed };
    // The first match starting at or after `from` and ending at or before `to`, or -1.
    // `line`/`lineLength` are the whole logical line; 0 <= from <= to <= lineLength, and
    // `from` is a character start.
    int FindIn(const char* line, int lineLength, int from, int to,
               EdgeAtFrom edgeAtFrom = EdgeAtFrom::FromText) const;
    // Whether a word edge lies between a character and the next: the character is a blank
    // or a delimiter, or the pattern's own edge character is.
    bool IsWordEdgeCharacter(uint16_t character) const;
    // The last of the non-overlapping matches scanned left to right from `from` that ends at
    // or before `to`, or -1.
    int FindLastIn(const char* line, int lineLength, int from, int to) const;

private:
    // The bytes of line[start, end) folded into m_folded during one FindIn call.
    struct FoldWindow {
        int start;
        int end;
        int next;  // size of the next window to fold
    };
    int Candidate(const char* line, int from, int to, FoldWindow& window) const;
    bool SameCharacters(const char* line, int lineLength, int at) const;
    // `known` is a character start at or before `at`.
    bool WordEdges(const char* line, int lineLength, int at, int from, int known,
                   EdgeAtFrom edge) const;

    const EditInfo& m_info;
    const char* m_pattern;
    int m_length;
    bool m_matchCase;
    bool m_wholeWord;
    bool m_patternOpensWord;   // the pattern's first character is a blank or a delimiter
    bool m_patternClosesWord;  // the pattern's last character is a blank or a delimiter
    int m_lastStart = 0;       // offset of the pattern's last character
    std::string m_needle;      // the pattern with every byte folded: candidates only
    mutable std::string m_folded;
};

// Whether `offset` starts a character of `text`: the run of lead-byte values right before it
// has even length (a byte that is not a lead value always ends a character).
bool IsCharacterStart(const char* text, int offset);
