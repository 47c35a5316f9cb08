// Syntax colouring: comment and string rules, lexical states carried between rows, keywords.
#include <algorithm>
#include <cstring>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/paint_state.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/rule_position.h"
#include "platform/code_page.h"

namespace {

// Rule slots 0, 1 run to the end of the logical line; 2, 3 to their close text across rows;
// 4, 5 to their close text or the end of the logical line.
constexpr int kRuleCount = 6;
constexpr uint32_t kStateBits[kRuleCount] = {0x04000000, 0x08000000, 0x10000000,
                                             0x20000000, 0x01000000, 0x02000000};
constexpr int kColourSlots[kRuleCount] = {14, 15, 16, 17, 12, 13};

bool IsLineRule(int slot) {
    return slot == 0 || slot == 1;
}
bool IsStringRule(int slot) {
    return slot == 4 || slot == 5;
}

bool IsBlank(uint16_t c) {
    return c == ' ' || c == '\t';
}

// One row's view of the language: its bytes and the six rules, taken once per row.
class RowScanner {
public:
    RowScanner(const EditInfo& info, const LineRecord& row)
        : m_info(info), m_text(row.text), m_length(row.text != nullptr ? row.rowLength : 0) {
        for (int slot = 0; slot < kRuleCount; ++slot) m_rules[slot] = info.CommentRules[slot];
        // A run reaching the row end goes on when the row continues a wrapped line or its line
        // end is escaped.
        m_lineEnds = (row.flags & kRowLineBreak) != 0 && EscapeRunBefore(m_length) % 2 == 0;
    }

    const char* Text() const { return m_text; }
    int Length() const { return m_length; }
    bool LineEnds() const { return m_lineEnds; }
    uint16_t CharAt(int at) const { return CharacterAt(m_text, m_length, at); }
    int Next(int at) const { return NextCharOffset(m_text, m_length, at); }

    // The rule slot whose open text matches at `at`, tried in slot order; -1 for none.
    int OpenRuleAt(int at) const {
        const uint16_t c = CharAt(at);
        for (int slot = 0; slot < kRuleCount; ++slot) {
            const CommentRule* rule = m_rules[slot];
            if (rule == nullptr || rule->openLength == 0) continue;
            if (c != rule->openFirstLower && c != rule->openFirstUpper) continue;
            if (Matches(at, rule->openText, rule->openLength)) return slot;
        }
        return -1;
    }

    int OpenLength(int slot) const { return m_rules[slot]->openLength; }

    // Offset just after the rule's close text, searched from `from`; -1 when it does not
    // follow within the row (or the rule has none).
    int CloseEnd(int slot, int from) const {
        const CommentRule* rule = m_rules[slot];
        if (rule == nullptr || rule->closeLength == 0) return -1;
        for (int at = from; at < m_length; at = Next(at)) {
            const uint16_t c = CharAt(at);
            if (c != rule->closeFirstLower && c != rule->closeFirstUpper) continue;
            if (Matches(at, rule->closeText, rule->closeLength)) return at + rule->closeLength;
        }
        return -1;
    }

private:
    // The pattern's bytes at `at` (case folded when the keyword table is case-insensitive),
    // not escaped: the run of escape characters right before `at` has even length.
    bool Matches(int at, const char* pattern, int n) const {
        if (at + n > m_length || !SameBytes(at, pattern, n)) return false;
        return EscapeRunBefore(at) % 2 == 0;
    }

    bool SameBytes(int at, const char* pattern, int n) const {
        const char* text = m_text + at;
        if (m_info.KeywordTable.caseSensitive != 0) return std::memcmp(text, pattern, n) == 0;
        const platform::CodePage& page = platform::AnsiCodePage();
        for (int i = 0; i < n;) {
            // Double-byte characters compare exactly; the code page folds single bytes only.
            const int size = CharacterSize(pattern, n, i);
            if (size != CharacterSize(m_text, m_length, at + i)) return false;
            if (size == 2) {
                if (text[i] != pattern[i] || text[i + 1] != pattern[i + 1]) return false;
            } else {
                char a = text[i];
                char b = pattern[i];
                page.LowerBytes(&a, 1);
                page.LowerBytes(&b, 1);
                if (a != b) return false;
            }
            i += size;
        }
        return true;
    }

    // Escape characters directly before `at`, counted back by whole characters.
    int EscapeRunBefore(int at) const {
        const uint16_t escape = m_info.EscapeCharacter;
        if (escape == 0) return 0;  // the language has none
        int count = 0;
        while (at > 0) {
            const int previous = PrevCharOffset(m_text, at);
            if (CharacterAt(m_text, at, previous) != escape) break;
            ++count;
            at = previous;
        }
        return count;
    }

    const EditInfo& m_info;
    const char* m_text;
    int m_length;
    const CommentRule* m_rules[kRuleCount] = {};
    bool m_lineEnds = true;
};

// State after a run of `slot` that reaches the row end: a line rule or a string closes with an
// unescaped line break; a block comment stays open.
uint32_t OpenAtRowEnd(const RowScanner& scan, int slot) {
    if ((IsLineRule(slot) || IsStringRule(slot)) && scan.LineEnds()) return 0;
    return kStateBits[slot];
}

// The scanner's draw steps, on top of the renderer.
class ColouredRow {
public:
    ColouredRow(RowRenderer& renderer, const RowScanner& scan)
        : m_renderer(renderer), m_state(renderer.State()), m_scan(scan) {}

    // Returns false once drawing passed the right edge.
    bool Word(int from, int to) {
        if (to <= from) return !m_renderer.PastRight();
        const char* bytes = m_scan.Text() + from;
        return m_renderer.DrawWord(bytes, to - from, m_renderer.WordColour(bytes, to - from));
    }
    bool RuleRun(int slot, int from, int to) {
        return m_renderer.DrawRun(m_scan.Text() + from, to - from,
                                  m_state.colours[kColourSlots[slot]], m_state.markPen);
    }
    bool Blanks(int from, int to) {
        return m_renderer.DrawRun(m_scan.Text() + from, to - from, m_state.colours[kSlotText],
                                  m_state.markPen);
    }

    // The token a delimiter at `at` starts: up to the next blank or delimiter, or the
    // delimiter and one delimiter directly after it.
    int DelimiterTokenEnd(int at) const {
        const EditInfo& info = m_renderer.Info();
        int end = m_scan.Next(at);
        if (end >= m_scan.Length()) return end;
        const uint16_t next = m_scan.CharAt(end);
        if (info.IsDelimiter(next)) return m_scan.Next(end);
        while (end < m_scan.Length()) {
            const uint16_t c = m_scan.CharAt(end);
            if (IsBlank(c) || info.IsDelimiter(c)) break;
            end = m_scan.Next(end);
        }
        return end;
    }

private:
    RowRenderer& m_renderer;
    PaintState& m_state;
    const RowScanner& m_scan;
};

}  // namespace

platform::COLORREF RowRenderer::WordColour(const char* bytes, int length) const {
    const KeywordNode* node = m_info.LookupKeyword(bytes, length);
    if (node == nullptr || node->classIndex < 0 || node->classIndex >= kColourSlotCount) {
        return m_state.colours[kSlotText];
    }
    // A keyword class 18-35 that was never given a colour (still 0xFFFFFFFF) is drawn as plain
    // text: the host always colours its classes, and an invisible or arbitrary colour would
    // only hide the word.
    const platform::COLORREF colour = m_state.colours[node->classIndex];
    return colour == kNoColour ? m_state.colours[kSlotText] : colour;
}

uint32_t LexicalStateBit(int ruleSlot) {
    return ruleSlot >= 0 && ruleSlot < kRuleCount ? kStateBits[ruleSlot] : 0;
}

int LexicalStateSlot(uint32_t state) {
    for (int slot = 0; slot < kRuleCount; ++slot) {
        if ((state & kStateBits[slot]) != 0) return slot;
    }
    return -1;
}

int RuleColourSlot(int ruleSlot) {
    return ruleSlot >= 0 && ruleSlot < kRuleCount ? kColourSlots[ruleSlot] : kSlotText;
}

uint32_t LexicalStateAfter(const LineRecord& row, const EditInfo& info) {
    const RowScanner scan(info, row);
    const int carried = LexicalStateSlot(row.flags & kRowLexMask);
    int at = 0;
    if (carried >= 0) {
        if (IsLineRule(carried)) return OpenAtRowEnd(scan, carried);
        const int end = scan.CloseEnd(carried, 0);
        if (end < 0) return OpenAtRowEnd(scan, carried);
        at = end;
    }
    while (at < scan.Length()) {
        const int slot = scan.OpenRuleAt(at);
        if (slot < 0) {
            at = scan.Next(at);
            continue;
        }
        if (IsLineRule(slot)) return OpenAtRowEnd(scan, slot);
        const int end = scan.CloseEnd(slot, at + scan.OpenLength(slot));
        if (end < 0) return OpenAtRowEnd(scan, slot);
        at = end;
    }
    return 0;
}

namespace {
template <typename Rows>
bool PropagateOver(Rows& rows, int first, int stop, int reportThrough, const EditInfo& info) {
    bool changed = false;
    for (int r = std::max(first, 0); r < stop; ++r) {
        const uint32_t state = LexicalStateAfter(rows[r], info);
        LineRecord& next = rows[r + 1];
        if (r + 1 <= reportThrough && (next.flags & kRowLexMask) != state) changed = true;
        next.flags = (next.flags & ~kRowLexMask) | state;
    }
    return changed;
}
}  // namespace

bool PropagateLexicalStates(RowTable& rows, int first, int stop, int reportThrough,
                            const EditInfo& info) {
    return PropagateOver(rows, first, stop, reportThrough, info);
}

bool PropagateLexicalStates(LineRecord* rows, int first, int stop, int reportThrough,
                            const EditInfo& info) {
    return PropagateOver(rows, first, stop, reportThrough, info);
}

void DrawColouredText(RowRenderer& renderer, const LineRecord& row) {
    const RowScanner scan(renderer.Info(), row);
    ColouredRow draw(renderer, scan);
    const int length = scan.Length();
    int at = 0;

    // A rule carried in from the row before colours the row's start.
    const int carried = LexicalStateSlot(row.flags & kRowLexMask);
    if (carried >= 0) {
        const int end = IsLineRule(carried) ? -1 : scan.CloseEnd(carried, 0);
        if (!draw.RuleRun(carried, 0, end < 0 ? length : end) || end < 0) return;
        at = end;
    }

    const EditInfo& info = renderer.Info();
    int pending = at;  // start of the word being collected
    while (at < length) {
        const int slot = scan.OpenRuleAt(at);
        if (slot >= 0) {
            if (!draw.Word(pending, at)) return;
            if (IsLineRule(slot)) {
                draw.RuleRun(slot, at, length);
                return;
            }
            const int close = scan.CloseEnd(slot, at + scan.OpenLength(slot));
            const int end = close < 0 ? length : close;
            if (!draw.RuleRun(slot, at, end)) return;
            at = pending = end;
            continue;
        }
        const uint16_t c = scan.CharAt(at);
        if (IsBlank(c)) {
            if (!draw.Word(pending, at)) return;
            int end = at + 1;
            while (end < length && IsBlank(scan.CharAt(end)) && scan.OpenRuleAt(end) < 0) ++end;
            if (!draw.Blanks(at, end)) return;
            at = pending = end;
            continue;
        }
        if (info.IsDelimiter(c)) {
            if (!draw.Word(pending, at)) return;
            // A keyword may begin with a delimiter (".data"); otherwise the delimiter alone is
            // the word, and a lone delimiter that is a keyword is coloured too.
            int end = draw.DelimiterTokenEnd(at);
            const KeywordNode* node = info.LookupKeyword(scan.Text() + at, end - at);
            if (node == nullptr || node->classIndex < 0) end = scan.Next(at);
            if (!draw.Word(at, end)) return;
            at = pending = end;
            continue;
        }
        at = scan.Next(at);
    }
    draw.Word(pending, length);
}

// ---- The view's lexical states ---------------------------------------------------------------

uint32_t CPfxEditView::StateAfterRow(int row) const {
    return LexicalStateAfter(m_pDoc->rows[row], *m_pEditInfo);
}

bool CPfxEditView::UpdateLexicalStates() {
    if (m_pDoc == nullptr || m_pDoc->rowCount == 0) return false;
    const int last = m_pDoc->rowCount - 1;
    int valid = m_pDoc->lexValidRow;
    if (valid < 1 || valid > last) {
        m_pDoc->rows[0].flags &= ~kRowLexMask;  // nothing is carried into the first row
        valid = -1;
    }
    const int lastShown = std::clamp(m_nTopRow + m_nVisibleRows - 1, 0, last);
    const int stop = std::min(lastShown + 1, last);
    const bool changed = PropagateLexicalStates(m_pDoc->rows, valid + 1, stop,
                                                m_pDoc->lexValidRowBefore, *m_pEditInfo);
    m_pDoc->lexValidRow = stop - 1;
    return changed;
}

void CPfxEditView::DrawColouredRow(int row, platform::DrawSurface& surface,
                                   PaintState& state) const {
    RowRenderer renderer(surface, state, *m_pEditInfo);
    DrawColouredText(renderer, m_pDoc->rows[row]);
}

// ---- Positions inside comments and strings (the pair search skips them) ---------------------

bool IsInsideRuleRun(const LineRecord& row, const EditInfo& info, int offset) {
    const RowScanner scan(info, row);
    const int carried = LexicalStateSlot(row.flags & kRowLexMask);
    int at = 0;
    if (carried >= 0) {
        if (IsLineRule(carried)) return true;
        const int end = scan.CloseEnd(carried, 0);
        if (end < 0 || end > offset) return true;
        at = end;
    }
    while (at <= offset && at < scan.Length()) {
        const int slot = scan.OpenRuleAt(at);
        if (slot < 0) {
            at = scan.Next(at);
            continue;
        }
        if (IsLineRule(slot)) return true;
        const int end = scan.CloseEnd(slot, at + scan.OpenLength(slot));
        if (end < 0 || end > offset) return true;
        at = end;
    }
    return false;
}
