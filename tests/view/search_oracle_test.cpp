// Find and replace-all against a plain reference search over random GBK lines.
#include <random>

#include "editor/document/edit_info.h"
#include "platform/code_page.h"
#include "tests/test_seed.h"
#include "tests/view/view_test_support.h"

namespace {

// ---- The reference: every character start tried, the rules written out plainly -------------

struct Reference {
    // Supplies the delimiter test that Edge uses for whole-word checks, so the reference and the
    // view judge word boundaries by the same EditInfo.
    const EditInfo& info;
    bool matchCase;
    bool wholeWord;

    // A byte counts as a lead byte only by the ANSI code page. Callers also need a following byte
    // before they treat it as a two-byte character.
    static bool IsLead(char c) {
        return platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(c));
    }
    // Sizes of the characters of `s`, in order, and whether an offset starts one.
    static std::vector<bool> Starts(const std::string& s) {
        // The vector has one more slot than the string has bytes, and the end offset is marked
        // true. The snapping loop in the test can then always stop at the end of the line.
        std::vector<bool> starts(s.size() + 1, false);
        size_t at = 0;
        while (at < s.size()) {
            starts[at] = true;
            // A lead byte in the last position has no trail, so it is stepped over as a one-byte
            // character.
            at += IsLead(s[at]) && at + 1 < s.size() ? 2 : 1;
        }
        starts[s.size()] = true;
        return starts;
    }
    static int SizeAt(const std::string& s, size_t at) {
        return IsLead(s[at]) && at + 1 < s.size() ? 2 : 1;
    }
    // A two-byte character packs its lead byte low and its trail byte high. A single byte is
    // sign-extended, so 'a' gives 0x0061 and any byte from 0x80 up gives a value from 0xFF80 up.
    static uint16_t CodeAt(const std::string& s, size_t at) {
        if (SizeAt(s, at) == 2) {
            return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) |
                                         static_cast<uint8_t>(s[at + 1]) << 8);
        }
        return static_cast<uint16_t>(static_cast<int16_t>(static_cast<signed char>(s[at])));
    }
    bool Edge(uint16_t code) const { return code == ' ' || code == '\t' || info.IsDelimiter(code); }
    // Only ASCII letters are folded, so 'A' (65) becomes 'a' (97). Double-byte characters are
    // compared exactly even when case is ignored.
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

    // Whether the pattern matches at character start `at` of `text` cut at `limit`.
    bool MatchesAt(const std::string& line, size_t at, size_t limit, const std::string& p) const {
        // Cutting the line at `limit` keeps a match from running past the search bound, so a
        // backward search never returns a hit that ends after its start point.
        const std::string text = line.substr(0, limit);
        size_t i = 0;
        while (i < p.size()) {
            if (at + i >= text.size()) return false;
            const int ps = SizeAt(p, i);
            const int ts = SizeAt(text, at + i);
            // Pattern characters are split by the pattern's own lead bytes. A pattern that begins
            // or ends inside a double-byte character therefore fails wherever its character sizes
            // disagree with the text.
            if (ps != ts) return false;
            if (ps == 2) {
                if (p.compare(i, 2, text, at + i, 2) != 0) return false;
            } else if (matchCase ? p[i] != text[at + i] : Lower(p[i]) != Lower(text[at + i])) {
                return false;
            }
            i += static_cast<size_t>(ps);
        }
        if (!wholeWord) return true;
        // The whole-word test looks at the full line, not the cut text, so the character just past
        // a bounded match still decides the right edge.
        const std::vector<bool> starts = Starts(line);
        size_t lastOfPattern = 0;
        // Finds the offset where the last character of the pattern starts, for the right-edge
        // test.
        for (size_t k = 0; k < p.size(); k += static_cast<size_t>(SizeAt(p, k))) lastOfPattern = k;
        size_t before = at;
        if (at > 0) {
            before = at - 1;
            while (!starts[before]) --before;
        }
        // The left side counts as a word edge if the match is at the line start, the pattern
        // begins with a blank or delimiter, or the character before the match is one.
        const bool left = at == 0 || Edge(CodeAt(p, 0)) || Edge(CodeAt(line, before));
        const size_t end = at + p.size();
        const bool right =
            end >= line.size() || Edge(CodeAt(p, lastOfPattern)) || Edge(CodeAt(line, end));
        return left && right;
    }

    // First match in [from, to) of one line, or -1.
    int First(const std::string& line, size_t from, size_t to, const std::string& p) const {
        // Only character starts are tried, so no match can begin on a trail byte.
        const std::vector<bool> starts = Starts(line);
        for (size_t at = from; at < to; ++at) {
            if (starts[at] && MatchesAt(line, at, to, p)) return static_cast<int>(at);
        }
        return -1;
    }
    // Last non-overlapping match scanning [from, to) left to right, or -1.
    int Last(const std::string& line, size_t from, size_t to, const std::string& p) const {
        const std::vector<bool> starts = Starts(line);
        int last = -1;
        for (size_t at = from; at < to;) {
            if (starts[at] && MatchesAt(line, at, to, p)) {
                last = static_cast<int>(at);
                // Skipping the whole pattern after a hit keeps matches from overlapping. For "aaa"
                // with pattern "aa", the hit at 0 jumps to 2, where too little is left, so the
                // result is 0 and never 1.
                at += p.size();
            } else {
                ++at;
            }
        }
        return last;
    }
};

// ---- Random texts ---------------------------------------------------------------------------

// Pieces lines are made of: ASCII of both cases, delimiters, blanks, lone CR and LF,
// double-byte characters (one with an 'A' trail byte, one with an 'a' trail byte).
const std::vector<std::string> kPieces = {
    "a", "A",  "b",  "B",        "x",        " ",        "\t",       ",",  "[", "]",
    ";", "\r", "\n", "\xD6\xD0", "\xB0\x41", "\xB0\x61", "\xA3\xC1", "ab", "Ab"};
// The empty piece lets a replacement delete the matched text, and "zz" is never matched by the
// patterns, which come from kPieces or the lines.
const std::vector<std::string> kReplacementPieces = {"", "a", "B", ",", " ", "\xD6\xD0", "zz"};

std::string RandomPieces(std::mt19937& random, const std::vector<std::string>& pieces, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += pieces[random() % pieces.size()];
    return s;
}

std::vector<std::string> RandomLines(std::mt19937& random) {
    // Makes between 1 and 6 lines. Each loop below fills one line.
    std::vector<std::string> lines(1 + random() % 6);
    for (std::string& line : lines) {
        if (random() % 3 == 0) {
            // A unit over and over: matches that touch each other.
            const std::string unit =
                RandomPieces(random, kPieces, 1 + static_cast<int>(random() % 2));
            line.clear();
            // The unit is repeated 2 to 4 times, so a one-piece "ab" unit can give "ababab".
            for (int n = 2 + static_cast<int>(random() % 3); n > 0; --n) line += unit;
        } else {
            // Between 0 and 11 pieces, so empty lines also occur.
            line = RandomPieces(random, kPieces, static_cast<int>(random() % 12));
        }
        if (random() % 8 == 0) line += "\x81";  // a lone lead byte ends the line
        // Only CR LF breaks a line: keep lone CR and LF from pairing up.
        for (size_t at = line.find("\r\n"); at != std::string::npos; at = line.find("\r\n")) {
            // Drops the LF of each CR LF pair and keeps the CR. The find is repeated from the
            // start after each erase.
            line.erase(at + 1, 1);
        }
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\r\n" : "") + lines[i];
    return text;
}

std::string RandomPattern(std::mt19937& random, const std::vector<std::string>& lines) {
    const std::string& line = lines[random() % lines.size()];
    if (random() % 2 == 0 && !line.empty()) {
        // A piece of the text, possibly starting or ending inside a character.
        const size_t from = random() % line.size();
        // `from` is below the line size, so at least one byte is left. The piece is 1 to 4 bytes
        // and never passes the line end.
        const size_t n = 1 + random() % std::min<size_t>(4, line.size() - from);
        std::string p = line.substr(from, n);
        if (p.find("\r\n") == std::string::npos) return p;
    }
    std::string p = RandomPieces(random, kPieces, 1 + static_cast<int>(random() % 3));
    while (p.find("\r\n") != std::string::npos) p = "a";
    return p;
}

std::unique_ptr<HeadlessEditor> EditorHolding(const std::vector<std::string>& lines) {
    auto editor = HeadlessEditor::Create(640, 480);
    // Inserted rather than loaded: loading would split at lone CR and LF.
    const std::string text = Joined(lines);
    editor->View().InsertTextAt(0, 0, text.data(), static_cast<int>(text.size()));
    // Clears the history so that the single Undo after a replace-all reverts only that replace-all
    // and never the insertion.
    editor->Doc().FreeUndoHistory();
    return editor;
}

// The reference replace-all: search, replace, go on after the inserted text; counts the
// replacements.
std::vector<std::string> ReferenceReplace(const Reference& ref, std::vector<std::string> lines,
                                          const std::string& p, const std::string& r,
                                          int* replaced) {
    *replaced = 0;
    for (std::string& line : lines) {
        size_t from = 0;
        for (;;) {
            // Each search starts at `from` on the line as changed so far. A whole-word check can
            // therefore see replaced text as its neighbour.
            const int hit = ref.First(line, from, line.size(), p);
            if (hit < 0) break;
            line.replace(static_cast<size_t>(hit), p.size(), r);
            // Resuming after the inserted text keeps the replacement from being searched again.
            // With "aa", pattern "a" and an empty replacement, both hits are at 0 and the count is
            // 2.
            from = static_cast<size_t>(hit) + r.size();
            ++*replaced;
        }
    }
    return lines;
}

TEST(SearchOracle, FindAndReplaceAllAgreeWithAPlainReference) {
    const unsigned seed = TestSeed();
    // Puts the seed into every failure message so a failing run can be repeated.
    SCOPED_TRACE("PELLICOR_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 250; ++round) {
        const std::vector<std::string> lines = RandomLines(random);
        auto editor = EditorHolding(lines);
        // Checks that inserting the joined text gave back exactly the generated lines before any
        // search is compared.
        ASSERT_EQ(Lines(editor->Doc()), lines) << "round " << round;
        CPfxEditView& view = editor->View();
        const EditInfo& info = *view.GetEditInfo();

        for (int query = 0; query < 12; ++query) {
            const std::string pattern = RandomPattern(random, lines);
            const bool matchCase = random() % 2 == 0;
            const bool wholeWord = random() % 3 == 0;
            const bool forward = random() % 2 == 0;
            const Reference ref{info, matchCase, wholeWord};
            const int line = static_cast<int>(random() % lines.size());
            // The column can equal the line length, which is a valid position at the line end.
            const int column = static_cast<int>(random() % (lines[line].size() + 1));
            // The start snapped behind a double-byte character it falls into.
            const std::vector<bool> starts = Reference::Starts(lines[line]);
            int snapped = column;
            while (!starts[snapped]) ++snapped;

            TextRange expected{{-1, -1}, {-1, -1}};
            if (forward) {
                // A forward search takes the first hit at or after the snapped column, then the
                // first hit in each later line from column 0.
                for (int l = line; l < static_cast<int>(lines.size()) && expected.start.line < 0;
                     ++l) {
                    const int hit =
                        ref.First(lines[l], l == line ? snapped : 0, lines[l].size(), pattern);
                    if (hit >= 0)
                        expected = {{hit, l}, {hit + static_cast<int>(pattern.size()), l}};
                }
            } else {
                for (int l = line; l >= 0 && expected.start.line < 0; --l) {
                    // Backward, only the starting line is cut at the snapped column. Earlier lines
                    // are searched whole, and the last non-overlapping hit of the nearest line
                    // with one wins.
                    const size_t to = l == line ? static_cast<size_t>(snapped) : lines[l].size();
                    const int hit = ref.Last(lines[l], 0, to, pattern);
                    if (hit >= 0)
                        expected = {{hit, l}, {hit + static_cast<int>(pattern.size()), l}};
                }
            }
            TextPos start{column, line};
            TextPos end{};
            const bool found = view.FindText(start, end, pattern.c_str(), matchCase, wholeWord,
                                             forward, false, false);
            ASSERT_EQ(found, expected.start.line >= 0)
                << "round " << round << " query " << query << " pattern '" << pattern << "'";
            if (found) {
                ASSERT_EQ(start, expected.start) << "round " << round << " query " << query;
                ASSERT_EQ(end, expected.end) << "round " << round << " query " << query;
            }
        }

        // Each trial runs against the original lines, which the Undo at the end of the trial
        // restores.
        for (int trial = 0; trial < 4; ++trial) {
            const std::string pattern = RandomPattern(random, lines);
            const std::string replacement =
                RandomPieces(random, kReplacementPieces, static_cast<int>(random() % 3));
            const bool matchCase = random() % 2 == 0;
            const bool wholeWord = random() % 2 == 0;
            int expectReplaced = 0;
            const std::vector<std::string> expected =
                ReferenceReplace(Reference{info, matchCase, wholeWord}, lines, pattern, replacement,
                                 &expectReplaced);
            // Zero positions with the last two flags false ask for a replace-all over the whole
            // document.
            TextPos start{};
            TextPos end{};
            const int replaced = view.ReplaceText(start, end, pattern.c_str(), replacement.c_str(),
                                                  matchCase, wholeWord, false, false);
            ASSERT_EQ(replaced, expectReplaced)
                << "round " << round << " pattern '" << pattern << "'";
            // Compared as text: removing what stood between a lone CR and a lone LF joins
            // them into a line break, which the editor rightly splits the line at.
            ASSERT_EQ(JoinedText(editor->Doc()), Joined(expected))
                << "round " << round << " pattern '" << pattern << "' by '" << replacement << "'";
            ASSERT_TRUE(TableInvariantsHold(editor->Doc()));
            if (replaced > 0) {
                // One replace-all must be one undo step, whatever the number of replacements. With
                // no replacement the text is unchanged and nothing is undone.
                ASSERT_EQ(view.Undo(), 1);
                ASSERT_EQ(JoinedText(editor->Doc()), Joined(lines)) << "round " << round;
            }
        }
    }
}

}  // namespace
