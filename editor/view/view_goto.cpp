// Go to a position (centred when out of sight) and to the partner of a pair word.
#include <algorithm>
#include <string>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "editor/view/line_scan.h"
#include "editor/view/paint_state.h"
#include "editor/view/pfx_edit_view.h"
#include "editor/view/rule_position.h"
#include "platform/code_page.h"

namespace {

// The index into CommentRules whose open and close texts serve as the pair words.
constexpr int kPairSlot = 6;

bool SameWord(const std::string& a, const std::string& b, bool caseSensitive) {
    // Words of different lengths never match. Otherwise copies of both are lowered with the ANSI
    // code page and then compared.
    if (a.size() != b.size()) return false;
    if (caseSensitive) return a == b;
    std::string x = a;
    std::string y = b;
    const platform::CodePage& page = platform::AnsiCodePage();
    page.LowerBytes(x.data(), static_cast<int>(x.size()));
    page.LowerBytes(y.data(), static_cast<int>(y.size()));
    return x == y;
}

SearchRequest WholeWordRequest(const std::string& word, bool caseSensitive) {
    SearchRequest request;
    request.matchCase = caseSensitive ? 1 : 0;
    request.wholeWord = 1;
    // The request points into `word`, so `word` must outlive it.
    request.pattern = word.c_str();
    request.patternLength = static_cast<int32_t>(word.size());
    return request;
}

}  // namespace

void CPfxEditView::GoToPosition(int line, int column) {
    // Clamps the logical target, then converts it to a row position.
    const TextPos target = m_pDoc->LogicalToRow(ClampLogical(TextPos{column, line}));
    const int oldRow = m_nCaretRow;
    const bool moved = !(target == CaretPos());
    m_nCaretRow = target.line;
    m_nCaretOffset = target.offset;
    // The selection is kept when the caret does not actually move.
    if (moved && HasSelection()) ClearSelection();

    bool scrolled = false;
    if (target.line < m_nTopRow || target.line >= m_nTopRow + m_nVisibleRows) {
        // An off-screen target is put in the middle. For example, row 100 with 20 visible rows
        // makes row 90 the top.
        m_nTopRow = std::max(0, target.line - m_nVisibleRows / 2);
        SetScrollPosition(platform::SB_VERT, m_nTopRow);
        scrolled = true;
    }
    TextPos caret = CaretPos();
    const int x = XOfPosition(caret);
    const int average = std::max(1, EditorFontMetrics().AveCharWidth);
    const int width = m_rcText.Width();
    const int offsetX = m_nFirstColumn * average;
    if (x < offsetX || x >= offsetX + width) {
        // Likewise horizontally: x 800 in a 400-pixel area at 8 pixels per column gives first
        // column 75.
        m_nFirstColumn = std::max(0, (x - width / 2) / average);
        SetScrollPosition(platform::SB_HORZ, m_nFirstColumn);
        InvalidateAll();
    } else if (scrolled) {
        InvalidateAll();
    } else {
        // With no scrolling, only the rows between the old and new caret rows are repainted.
        InvalidateRows(oldRow, target.line);
    }
    UpdateCaret(x, true, true);
}

// ---- Matching words -------------------------------------------------------------------------

bool CPfxEditView::IsInsideRuleRun(TextPos logical) {
    const TextPos row = m_pDoc->LogicalToRow(logical);
    // The lexical states are kept as painting keeps them, extended down to this row.
    const int last = m_pDoc->rowCount - 1;
    int valid = m_pDoc->lexValidRow;
    // A valid row below 1 or past the last means the states are unknown. Row 0's lexical flags are
    // cleared and propagation starts from row 0.
    if (valid < 1 || valid > last) {
        m_pDoc->rows[0].flags &= ~kRowLexMask;
        valid = -1;
    }
    if (valid + 1 < row.line) {
        const bool changed = PropagateLexicalStates(m_pDoc->rows, valid + 1, row.line,
                                                    m_pDoc->lexValidRowBefore, *m_pEditInfo);
        m_pDoc->lexValidRow = row.line - 1;
        // Rows already painted with an old state must be painted again.
        if (changed) InvalidateAll();
    }
    return ::IsInsideRuleRun(m_pDoc->rows[row.line], *m_pEditInfo, row.offset);
}

// The word at a position: a delimiter alone, or the run of word characters around it;
// none at a line's end, on a blank, when longer than maxLength or starting inside a comment
// or string.
bool CPfxEditView::PairWordAt(TextPos logical, int maxLength, TextPos& start, TextPos& end) {
    const LineRecord& head = m_pDoc->rows[HeadRowOfLine(logical.line)];
    const char* text = head.text;
    const int length = head.lineLengthOrBack;
    const int at = std::min(logical.offset, length);
    // Nothing is found at or past the line's end.
    if (at >= length) return false;
    const CharClass here = ClassAt(*m_pEditInfo, text, length, at);
    if (here == CharClass::Blank) return false;
    int first = at;
    // A delimiter is a word of one character; only word characters are extended both ways.
    int last = NextCharOffset(text, length, at);
    if (here == CharClass::Word) {
        while (first > 0) {
            const int previous = PrevCharOffset(text, first);
            if (ClassAt(*m_pEditInfo, text, length, previous) != CharClass::Word) break;
            first = previous;
        }
        while (last < length && ClassAt(*m_pEditInfo, text, length, last) == CharClass::Word) {
            last = NextCharOffset(text, length, last);
        }
    }
    // A word longer than the longest pair word cannot be one of them.
    if (last - first > maxLength) return false;
    start = TextPos{first, logical.line};
    end = TextPos{last, logical.line};
    return !IsInsideRuleRun(start);
}

// Counts partners against nested occurrences of the word itself until they balance.
bool CPfxEditView::FindPartner(const std::string& word, const std::string& partner, bool forward,
                               TextPos wordStart, TextPos wordEnd, TextPos& found) {
    const bool caseSensitive = m_pEditInfo->KeywordTable.caseSensitive != 0;
    SearchRequest partnerRequest = WholeWordRequest(partner, caseSensitive);
    SearchRequest wordRequest = WholeWordRequest(word, caseSensitive);
    if (!partnerRequest.PreparePattern() || !wordRequest.PreparePattern()) return false;
    const LineMatcher partnerMatcher(partnerRequest, *m_pEditInfo);
    const LineMatcher wordMatcher(wordRequest, *m_pEditInfo);
    const LineScan partners(*m_pDoc, partnerMatcher);
    const LineScan words(*m_pDoc, wordMatcher);
    const TextPos textEnd = partners.TextEnd();

    // Occurrences of the word outside comments and strings in [from, to).
    auto countWords = [&](TextPos from, TextPos to) {
        int count = 0;
        TextRange hit{};
        while (words.Forward(from, to, hit)) {
            if (!IsInsideRuleRun(hit.start)) ++count;
            from = hit.end;
        }
        return count;
    };

    // One partner is needed for the start word itself. Each further occurrence of the word between
    // accepted partners needs one more. For example, forward in "begin begin end end" from the
    // first begin: the first end finds one begin before it, so needed is 2 and accepted is 1; the
    // second end makes 2 of 2.
    int needed = 1;
    int accepted = 0;
    TextPos limit = forward ? wordEnd : wordStart;
    TextPos point = limit;
    for (;;) {
        TextRange hit{};
        const bool more = forward ? partners.Forward(point, textEnd, hit)
                                  : partners.Backward(point, TextPos{0, 0}, hit);
        if (!more) return false;
        if (IsInsideRuleRun(hit.start)) {
            // A partner inside a comment or string is skipped without moving `limit`, so words in
            // the skipped span are counted with the next accepted partner.
            point = forward ? hit.end : hit.start;
            continue;
        }
        needed += forward ? countWords(limit, hit.start) : countWords(hit.end, limit);
        limit = point = forward ? hit.end : hit.start;
        if (++accepted == needed) {
            found = hit.start;
            return true;
        }
    }
}

bool CPfxEditView::GoToMatchingWord() {
    const CommentRule* pair = m_pEditInfo->CommentRules[kPairSlot];
    // Without a pair rule there is nothing to match.
    if (pair == nullptr) return false;
    const std::string open(pair->openText != nullptr ? pair->openText : "",
                           static_cast<size_t>(pair->openLength));
    const std::string close(pair->closeText != nullptr ? pair->closeText : "",
                            static_cast<size_t>(pair->closeLength));
    const int maxLength = static_cast<int>(std::max(open.size(), close.size()));
    const bool caseSensitive = m_pEditInfo->KeywordTable.caseSensitive != 0;

    const TextPos caret = m_pDoc->RowToLogical(CaretPos());
    TextPos start{};
    TextPos end{};
    // 1: the open word, 2: the close word, 0: neither.
    auto pairWordAt = [&](TextPos at) {
        if (!PairWordAt(at, maxLength, start, end)) return 0;
        const LineRecord& head = m_pDoc->rows[HeadRowOfLine(at.line)];
        const std::string word(head.text + start.offset,
                               static_cast<size_t>(end.offset - start.offset));
        if (SameWord(word, open, caseSensitive)) return 1;
        if (SameWord(word, close, caseSensitive)) return 2;
        return 0;
    };
    int which = pairWordAt(caret);
    // Tries the character before the caret too, so a caret just behind the word also works.
    if (which == 0 && caret.offset > 0) {
        const LineRecord& head = m_pDoc->rows[HeadRowOfLine(caret.line)];
        which = pairWordAt(TextPos{PrevCharOffset(head.text, caret.offset), caret.line});
    }
    if (which == 0) return false;
    TextPos found{};
    // An open word searches forward for its close word; a close word searches backward for its
    // open word.
    const bool forward = which == 1;
    if (!FindPartner(forward ? open : close, forward ? close : open, forward, start, end, found)) {
        return false;
    }
    GoToPosition(found.line, found.offset);
    return true;
}
