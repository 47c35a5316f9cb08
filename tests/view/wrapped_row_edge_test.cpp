// Rows wrapped at the window width end inside the text area: after wrapping, after an edit or
// an undo widens the line-number column, and after the window narrows while another window is
// active.
#include "platform/code_page.h"
#include "platform/headless/headless_surface.h"
#include "platform/keys.h"
#include "tests/view/view_test_support.h"

namespace {

// Wrap only wraps. NumberColumnGrows adds the line that gives the count its last digit.
// UndoWidensNumberColumn takes a digit away, rewraps, then undoes. WindowNarrowsInactive narrows
// the window by 97 pixels while it is inactive.
enum class Step { Wrap, NumberColumnGrows, UndoWidensNumberColumn, WindowNarrowsInactive };

struct EdgeCase {
    int windowWidth;
    int digits;  // of the line count once the step is done
    Step step;
};

void PrintTo(const EdgeCase& c, std::ostream* out) {
    const char* steps[] = {"wrap", "number column grows", "undo widens number column",
                           "window narrows while inactive"};
    *out << "window " << c.windowWidth << ", " << c.digits << " digits, "
         << steps[static_cast<int>(c.step)];
}

// No overflow check is needed: Cases asks for at most 7 digits, so the largest exponent is 6,
// giving 1000000.
int PowerOfTen(int exponent) {
    int value = 1;
    while (exponent-- > 0) value *= 10;
    return value;
}

// Long lines of Chinese and mixed text that wrap, then one-character lines.
std::string Document(int lineCount) {
    const std::u16string chinese = u"计算两个数之和，结果放在寄存器里；再把它写回内存。";
    return LongLinesThenShortOnes({chinese + chinese + chinese + chinese,
                                   u"mov eax, 1 ; 把一放进 EAX，then add " + chinese + chinese,
                                   u"\tdb \"字符串\", 0\t; " + chinese + chinese + chinese},
                                  lineCount);
}

// Each width gets 26 cases: Wrap and WindowNarrowsInactive for all seven digit counts, and the two
// growing steps from two digits up. A one-digit count has no fewer digits to grow from. Three
// widths make 78 cases.
std::vector<EdgeCase> Cases() {
    std::vector<EdgeCase> cases;
    for (const int width : {1200, 900, 733}) {
        for (int digits = 1; digits <= 7; ++digits) {
            cases.push_back({width, digits, Step::Wrap});
            if (digits > 1) {
                cases.push_back({width, digits, Step::NumberColumnGrows});
                cases.push_back({width, digits, Step::UndoWidensNumberColumn});
            }
            cases.push_back({width, digits, Step::WindowNarrowsInactive});
        }
    }
    return cases;
}

class WrappedRowEdge : public ::testing::TestWithParam<EdgeCase> {
protected:
    std::unique_ptr<HeadlessEditor> editor;

    void SetUp() override {
        const EdgeCase& c = GetParam();
        // This is the smallest line count with that many digits, e.g. 4 digits gives 1000.
        const int lines = PowerOfTen(c.digits - 1);
        const bool widerFirst = c.step == Step::WindowNarrowsInactive;
        // NumberColumnGrows starts one line short, e.g. 999, so the Return below reaches 1000 and
        // a fourth digit.
        editor = EditorWith(Document(c.step == Step::NumberColumnGrows ? lines - 1 : lines),
                            widerFirst ? c.windowWidth + 97 : c.windowWidth, 300);
        CPfxEditView& view = editor->View();
        view.SetShowLineNumbers(true);
        ASSERT_EQ(view.SetWrapMode(1, 0), 1);
        if (c.step == Step::NumberColumnGrows) {
            editor->PressKey(platform::VK_END, false, true);
            editor->PressKey(platform::VK_RETURN);
        } else if (c.step == Step::UndoWidensNumberColumn) {
            // Join the last two lines (one digit less), wrap for the wider text area, undo.
            editor->PressKey(platform::VK_END, false, true);
            editor->PressKey(platform::VK_HOME);
            editor->PressKey(platform::VK_BACK);
            ASSERT_EQ(editor->Doc().lineCount, lines - 1);
            // The rows are wrapped again while the number column is one digit narrower. The undo
            // must then rewrap them for the narrower text area that the returning digit leaves.
            ASSERT_EQ(view.SetWrapMode(1, 0), 1);
            ASSERT_EQ(view.Undo(), 1);
        } else if (c.step == Step::WindowNarrowsInactive) {
            // The window is deactivated before the resize, so the narrowing reaches the view while
            // another window is active.
            editor->Window().SetActive(false);
            view.OnSize(0, c.windowWidth, 300);
        }
        ASSERT_EQ(editor->Doc().lineCount, lines);
    }
};

TEST_P(WrappedRowEdge, EveryRowsExtentEndsInsideTheTextArea) {
    CPfxEditView& view = editor->View();
    const CPfxEditDoc& doc = editor->Doc();
    const platform::Rect text = view.m_rcText;
    ASSERT_GT(doc.rowCount, doc.lineCount) << "the long lines did not wrap";
    // The long lines come first. Every row beyond the line count is a wrapped continuation, so the
    // first rowCount - lineCount + 3 rows hold the three long lines. For example, 1009 rows over
    // 1000 lines checks 12 rows.
    const int wrappedRows = std::min(doc.rowCount, doc.rowCount - doc.lineCount + 3);
    for (int r = 0; r < wrappedRows; ++r) {
        TextPos end{doc.rows[r].rowLength, r};
        // A row's end is its position at offset rowLength. Measured from the text area's left, it
        // must not pass the right edge.
        EXPECT_LE(text.left + view.XOfPosition(end), text.right)
            << "row " << r << " passes the right edge";
    }
}

TEST_P(WrappedRowEdge, EveryPaintedRunEndsInsideTheTextArea) {
    CPfxEditView& view = editor->View();
    view.MoveCaret(0, 0);  // the top rows, where the long lines are
    const platform::Rect text = view.m_rcText;
    platform::HeadlessSurface surface(view.m_rcClient);
    view.OnPaint(surface);
    int runs = 0;
    for (const auto& run : surface.TextRuns()) {
        // Runs above the text area are the ruler; runs left of it are line numbers.
        if (run.y < text.top || run.x < text.left) continue;  // ruler and number column
        ++runs;
        EXPECT_LE(run.x + platform::HeadlessSurface::ExtentOf(run.bytes), text.right)
            << "run at " << run.x << "," << run.y;
    }
    // At least one run must be checked, so the loop cannot pass by finding nothing.
    EXPECT_GT(runs, 0);
}

INSTANTIATE_TEST_SUITE_P(WindowsAndNumberColumns, WrappedRowEdge, ::testing::ValuesIn(Cases()));

}  // namespace
