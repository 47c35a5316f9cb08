// Thousands of random edits applied to the editor and to a plain model of its lines, checked
// after every step; then everything is undone and redone. Seeded; the seed is printed.
#include <random>

#include "editor/document/edit_info.h"
#include "editor/document/text_scan.h"
#include "platform/code_page.h"
#include "tests/test_seed.h"
#include "tests/view/view_test_support.h"

namespace {

// The reference: logical lines as byte strings and nothing else.
struct Model {
    std::vector<std::string> lines{""};

    static bool IsLead(char c) {
        return platform::AnsiCodePage().IsLeadByte(static_cast<uint8_t>(c));
    }
    static int Next(const std::string& s, int at) {
        return IsLead(s[at]) && at + 1 < static_cast<int>(s.size()) ? at + 2 : at + 1;
    }
    static int Snap(const std::string& s, int offset) {
        int at = 0;
        while (at < offset) at = Next(s, at);
        return at;
    }
    void Insert(TextPos at, const std::string& text) {
        std::vector<std::string> parts{""};
        for (size_t i = 0; i < text.size(); ++i) {
            if (text.compare(i, 2, "\r\n") == 0) {
                parts.emplace_back();
                ++i;
            } else {
                parts.back() += text[i];
            }
        }
        std::string& line = lines[at.line];
        const std::string tail = line.substr(at.offset);
        line = line.substr(0, at.offset) + parts[0];
        for (size_t i = 1; i < parts.size(); ++i) {
            lines.insert(lines.begin() + at.line + static_cast<long>(i), parts[i]);
        }
        lines[at.line + parts.size() - 1] += tail;
    }
    void Delete(TextPos a, TextPos b) {
        if (b.line < a.line || (b.line == a.line && b.offset < a.offset)) std::swap(a, b);
        const std::string joined =
            lines[a.line].substr(0, a.offset) + lines[b.line].substr(b.offset);
        lines.erase(lines.begin() + a.line + 1, lines.begin() + b.line + 1);
        lines[a.line] = joined;
    }
};

// Lone control bytes: one run uses CR, another LF. Both in one run could put the bytes CR LF
// next to each other inside a line, which the history (it stores breaks as CR LF) would read
// back as a line break.
char g_loneByte = '\r';

// How a run lays out its rows and how often it breaks lines.
struct RunSetup {
    const char* name;
    int wrapMode;         // 0: none, 1: window width (a narrow window), 2: columns
    int wrapColumn;       // mode 2
    int windowWidth;      // mode 1 wraps at the text area of this window
    bool manyLineBreaks;  // Enter and texts with breaks several times as often
};

std::string RandomText(std::mt19937& rng, bool allowBreaks, bool manyLineBreaks = false) {
    std::string text;
    const int n = 1 + static_cast<int>(rng() % 4);
    for (int i = 0; i < n; ++i) {
        const unsigned pick = rng() % (manyLineBreaks ? 10 : 8);
        switch (pick >= 8 ? 2 : pick) {
            case 0:
                text += static_cast<char>(0xB0 + rng() % 0x27);
                text += static_cast<char>(0xA1 + rng() % 0x5E);
                break;
            case 1:
                text += g_loneByte;  // a lone byte stays inside the line
                break;
            case 2:
                if (allowBreaks) text += "\r\n";
                break;
            case 3:
                text += (rng() % 2) ? ' ' : '\t';
                break;
            case 4:
                text += ',';
                break;
            default:
                text += static_cast<char>('a' + rng() % 26);
        }
    }
    return text;
}

class EditModel : public ::testing::TestWithParam<RunSetup> {};

TEST_P(EditModel, RandomEditsAgreeWithTheModelAndUndoRedoRoundTrip) {
    const RunSetup& setup = GetParam();
    const unsigned seed = TestSeed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (replay with PELLICOR_TEST_SEED)");
    std::mt19937 rng(seed);
    g_loneByte = seed % 2 ? '\r' : '\n';
    auto editor = EditorWith("", setup.windowWidth);
    CPfxEditView& view = editor->View();
    CPfxEditDoc& doc = editor->Doc();
    if (setup.wrapMode != 0) {
        ASSERT_EQ(view.SetWrapMode(setup.wrapMode, setup.wrapColumn), 1);
    }
    Model model;
    const std::vector<std::string> original = Lines(doc);
    const bool many = setup.manyLineBreaks;

    auto randomPos = [&]() {
        const int line = static_cast<int>(rng() % model.lines.size());
        const int length = static_cast<int>(model.lines[line].size());
        return TextPos{Model::Snap(model.lines[line], static_cast<int>(rng() % (length + 1))),
                       line};
    };
    auto caret = [&]() { return doc.RowToLogical(view.CaretPos()); };

    for (int step = 0; step < 3000; ++step) {
        const TextPos at = randomPos();
        view.MoveCaret(at.offset, doc.LogicalToRow(at).line);
        // Runs with many line breaks draw extra Enters (op 2) and extra Backspaces (op 3).
        const int draw = static_cast<int>(rng() % (many ? 14 : 10));
        const int op = draw < 10 ? draw : (draw < 12 ? 2 : 3);
        if (op <= 1) {  // typing, insert or overwrite mode
            const std::string text = RandomText(rng, false);
            if (rng() % 4 == 0) {
                view.ToggleOverwrite();
                const TextPos c = caret();
                std::string& line = model.lines[c.line];
                int end = c.offset;
                for (int n = CountChars(text.data(), static_cast<int>(text.size()));
                     n > 0 && end < static_cast<int>(line.size()); --n) {
                    end = Model::Next(line, end);
                }
                line.replace(c.offset, end - c.offset, text);
                view.TypeText(text.data(), static_cast<int>(text.size()));
                view.ToggleOverwrite();
            } else {
                model.Insert(caret(), text);
                view.TypeText(text.data(), static_cast<int>(text.size()));
            }
        } else if (op == 2) {  // Enter, copying blanks before the caret
            const TextPos c = caret();
            const std::string& line = model.lines[c.line];
            int columns = 0;
            for (int i = 0; i < c.offset && (line[i] == ' ' || line[i] == '\t'); ++i) {
                columns += line[i] == ' ' ? 1 : 8 - columns % 8;
            }
            model.Insert(c,
                         "\r\n" + std::string(columns / 8, '\t') + std::string(columns % 8, ' '));
            view.NewLine();
        } else if (op == 3 || op == 4) {  // Backspace or Delete, by character or word
            const bool byWord = rng() % 3 == 0;
            const TextPos c = caret();
            const std::string& line = model.lines[c.line];
            const EditInfo& info = *view.GetEditInfo();
            if (op == 3 && !(c.line == 0 && c.offset == 0)) {
                const TextPos left =
                    c.offset == 0
                        ? TextPos{static_cast<int>(model.lines[c.line - 1].size()), c.line - 1}
                        : TextPos{byWord ? WordLeft(info, line.data(),
                                                    static_cast<int>(line.size()), c.offset)
                                         : PrevCharOffset(line.data(), c.offset),
                                  c.line};
                model.Delete(left, c);
            } else if (op == 4 && !(c.line + 1 == static_cast<int>(model.lines.size()) &&
                                    c.offset == static_cast<int>(line.size()))) {
                const TextPos right =
                    c.offset == static_cast<int>(line.size())
                        ? TextPos{0, c.line + 1}
                        : TextPos{byWord ? WordRight(info, line.data(),
                                                     static_cast<int>(line.size()), c.offset)
                                         : Model::Next(line, c.offset),
                                  c.line};
                model.Delete(c, right);
            }
            if (op == 3)
                view.Backspace(byWord);
            else
                view.DeleteForward(byWord);
        } else if (op == 5) {  // a range from the host
            const TextPos a = randomPos();
            const TextPos b = randomPos();
            model.Delete(a, b);
            view.DeleteRange(a.line, a.offset, b.line, b.offset);
        } else if (op == 6) {  // a selection replaced by typed text
            const TextPos a = randomPos();
            const TextPos b = randomPos();
            const std::string text = RandomText(rng, true, many);
            model.Delete(a, b);
            TextPos start = (b.line < a.line || (b.line == a.line && b.offset < a.offset)) ? b : a;
            model.Insert(start, text);
            view.SelectRange(a.line, a.offset, b.line, b.offset);
            view.TypeText(text.data(), static_cast<int>(text.size()));
        } else if (op == 7) {  // text with line breaks from the host
            const std::string text = RandomText(rng, true, many);
            model.Insert(at, text);
            view.InsertTextAt(at.line, at.offset, text.data(), static_cast<int>(text.size()));
        } else if (op == 8) {  // Tab
            model.Insert(caret(), "\t");
            view.InsertTab();
        } else {  // a selection deleted
            const TextPos a = randomPos();
            const TextPos b = randomPos();
            model.Delete(a, b);
            view.SelectRange(a.line, a.offset, b.line, b.offset);
            view.DeleteSelectedText();
        }
        ASSERT_EQ(Lines(doc), model.lines) << "step " << step << " op " << op;
        ASSERT_TRUE(TableInvariantsHold(doc)) << "step " << step;
        if (setup.wrapMode != 0) {
            ASSERT_EQ(doc.wrapMode, setup.wrapMode);
        }
    }

    const std::vector<std::string> final = Lines(doc);
    while (view.Undo() == 1) {
    }
    EXPECT_EQ(Lines(doc), original);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(TableInvariantsHold(doc));
    while (view.Redo() == 1) {
    }
    EXPECT_EQ(Lines(doc), final);
    // The flag follows the history position, not the text: even a run that happens to end with
    // the original text is modified after Redo.
    EXPECT_EQ(doc.undoPosition, doc.recordCount);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(TableInvariantsHold(doc));
}

// Mode 1 in a 200-pixel window leaves a text area of a dozen narrow characters, so most lines
// wrap; mode 2 at 7 columns wraps nearly every line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, EditModel,
    ::testing::Values(RunSetup{"Unwrapped", 0, 0, 640, false},
                      RunSetup{"UnwrappedManyBreaks", 0, 0, 640, true},
                      RunSetup{"WrappedAtColumns", 2, 7, 640, false},
                      RunSetup{"WrappedAtColumnsManyBreaks", 2, 7, 640, true},
                      RunSetup{"WrappedAtWindowManyBreaks", 1, 0, 200, true}),
    [](const ::testing::TestParamInfo<RunSetup>& info) { return std::string(info.param.name); });

}  // namespace
