// The build commands of the shared logic with the Win32 shell's build windows and the real
// assembler: the statement read from the result window, a failed build's output window and
// its clickable line, and a long build whose main window keeps its messages flowing until
// the progress box's Cancel stops it.
#include <gtest/gtest.h>

#include "app/nasm/code_page_text.h"
#include "app/win32/build_output_window.h"
#include "app/win32/build_progress_box.h"
#include "app/win32/build_result_window.h"
#include "app/win32/win32_build_windows.h"
#include "build_windows_fixture.h"
#include "tests/app_logic/logic_fixture.h"

namespace {

using app::Command;
using app::MessageAnswer;
using build_windows_test::OwnerWindow;
using build_windows_test::PumpUntilIdle;
using build_windows_test::TextOf;

// The logic over the headless editor, its build windows the Win32 ones over a main window.
class Win32Build : public logictest::Logic {
protected:
    void SetUp() override {
        logictest::Logic::SetUp();
        logic.reset();
        logic = std::make_unique<app::AppLogic>(
            app::AppParts{*editor, *language, findOptions, dialogs, shell, windows});
        logic->Start(std::string());
    }
    void TearDown() override {
        logictest::Logic::TearDown();
        EnableWindow(owner.Handle(), TRUE);
    }

    OwnerWindow owner;
    app::Win32BuildWindows windows{owner.Handle()};
};

TEST_F(Win32Build, TheResultWindowHoldsTheExactStatement) {
    Editor().SetText(nasm::Utf8ToCodePage("  ret ; 返回\r\n\tnop\r\n"));
    std::string shown;
    windows.SetResultWindowShown([&shown](app::BuildResultWindow& window) {
        shown = TextOf(window.TextBox());
        SendMessageW(window.OkButton(), BM_CLICK, 0, 0);
    });
    dialogs.QueueAnswer(MessageAnswer::Yes);  // the source as comment lines
    logic->Run(Command::CompileToInlineCode);
    EXPECT_EQ(shown, "置入代码 ({195,144})\r\n'ret ; 返回\r\n'\tnop\r\n");
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

TEST_F(Win32Build, AFailedBuildOpensTheOutputWindowWhoseLineLeadsBack) {
    Editor().SetText("nop\r\nnop\r\nnot_an_instruction eax\r\nnop");
    Editor().GoToPosition(0, 0);
    logic->Run(Command::CompileToInlineCode);
    EXPECT_EQ(Caret().line, 2);
    app::BuildOutputWindow* window = windows.OutputWindow();
    ASSERT_NE(window, nullptr);
    const std::string text = TextOf(window->TextBox());
    EXPECT_EQ(text.rfind("第3行出错：", 0), 0u) << text;

    // Away from the error, then a click on the message line brings the caret back.
    Editor().GoToPosition(0, 0);
    HWND box = window->TextBox();
    int messageLine = -1;
    for (int line = 0; line < static_cast<int>(SendMessageW(box, EM_GETLINECOUNT, 0, 0)); ++line) {
        if (window->TargetOfLine(line) == 3) messageLine = line;
    }
    ASSERT_GE(messageLine, 0) << text;
    const LRESULT start = SendMessageW(box, EM_LINEINDEX, static_cast<WPARAM>(messageLine), 0);
    const LRESULT corner = SendMessageW(box, EM_POSFROMCHAR, static_cast<WPARAM>(start), 0);
    const LPARAM point = MAKELPARAM(LOWORD(corner) + 3, HIWORD(corner) + 3);
    SendMessageW(box, WM_LBUTTONDOWN, MK_LBUTTON, point);
    SendMessageW(box, WM_LBUTTONUP, 0, point);
    EXPECT_EQ(Caret().line, 2);
}

// Ticks of a timer on the main window, and the moment the progress box was seen.
struct LongBuildWatch {
    static inline int ticks = 0;
    static inline ULONGLONG start = 0;
    static inline ULONGLONG progressSeenAt = 0;
    static inline bool ownerDisabledUnderBox = false;
    static inline app::Win32BuildWindows* windows = nullptr;
    static inline HWND owner = nullptr;

    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        ++ticks;
        app::BuildProgressBox* box = windows->ProgressBox();
        if (box == nullptr || progressSeenAt != 0) return;
        progressSeenAt = GetTickCount64();
        ownerDisabledUnderBox = !IsWindowEnabled(owner);
        SendMessageW(box->CancelButton(), BM_CLICK, 0, 0);
    }
};

TEST_F(Win32Build, ALongBuildKeepsTheWindowAliveAndCancelStopsIt) {
    // About a minute of preprocessing under Wine, unless cancelled.
    Editor().SetText(
        "%assign i 0\r\n%rep 1000000\r\n%rep 8\r\n%assign i i+1\r\n%endrep\r\n"
        "%endrep\r\nret\r\n");
    LongBuildWatch::ticks = 0;
    LongBuildWatch::progressSeenAt = 0;
    LongBuildWatch::windows = &windows;
    LongBuildWatch::owner = owner.Handle();
    const UINT_PTR timer = SetTimer(owner.Handle(), 1, 100, &LongBuildWatch::Tick);
    LongBuildWatch::start = GetTickCount64();
    logic->Run(Command::CompileToInlineCode);
    const ULONGLONG took = GetTickCount64() - LongBuildWatch::start;
    KillTimer(owner.Handle(), timer);

    ASSERT_NE(LongBuildWatch::progressSeenAt, 0u) << "no progress box in " << took << " ms";
    EXPECT_GE(LongBuildWatch::progressSeenAt - LongBuildWatch::start, 1900u);
    EXPECT_GE(LongBuildWatch::ticks, 10) << "the main window's timer stood still";
    EXPECT_TRUE(LongBuildWatch::ownerDisabledUnderBox);
    EXPECT_LT(took, 30000u) << "Cancel did not stop the assembler";
    ASSERT_FALSE(dialogs.Messages().empty());
    EXPECT_EQ(dialogs.Messages().back().text, "编译已取消。");
    EXPECT_EQ(windows.ProgressBox(), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner.Handle()));
}

}  // namespace
