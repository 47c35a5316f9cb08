// The real dialogs behind the logic's questions, answered as a user answers them: message
// boxes, the integer box, the open and save dialogs and the font dialog.
#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialogs.h"
#include "app/win32/win32_user_dialogs.h"
#include "platform/code_page.h"
#include "tests/app_logic/logic_fixture.h"
#include "tests/win32_app/dialogs_fixture.h"

namespace dialogstest {
namespace {

using app::MessageAnswer;
using app::MessageButtons;
using app::MessageIcon;

constexpr int kFileNameCombo = 0x47c;  // cmb13
constexpr int kFileNameEdit = 0x480;   // edt1

// The box a file dialog takes the typed name from.
HWND FileNameBox(HWND dialog) {
    // When the dialog has the cmb13 combo, the typed name lives in that combo's Edit child, so the
    // child is returned if there is one. Otherwise the combo itself is returned, and without the
    // combo the plain edt1 box is used; null comes back if neither exists.
    if (HWND combo = GetDlgItem(dialog, kFileNameCombo)) {
        if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
        return combo;
    }
    return GetDlgItem(dialog, kFileNameEdit);
}

// The full path is typed, so the folder the dialog opened in does not matter. If no name box is
// found, ASSERT_NE returns from this function early.
void TypeFileName(HWND dialog, const std::string& name) {
    HWND box = FileNameBox(dialog);
    ASSERT_NE(box, nullptr);
    // The UTF-8 name is widened to UTF-16, so names with Chinese characters and blanks reach the
    // box intact.
    SetWindowTextW(box, app::dlg::WideFromUtf8(name).c_str());
}

// The picture a message box shows: its visible icon control's icon, else null.
HICON ShownIcon(HWND box) {
    // The handle stays null when no visible icon control is found. If several controls match, the
    // last one enumerated wins.
    HICON shown = nullptr;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM out) -> BOOL {
            // SS_ICON is a value within the style's type bits, not a flag. With SS_ICON equal to
            // 3, a test of style & SS_ICON alone would also match SS_CENTER (1) and SS_RIGHT (2),
            // so the type bits are masked first and compared whole.
            if (ClassOf(child) == L"Static" && IsWindowVisible(child) &&
                (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
                *reinterpret_cast<HICON*>(out) =
                    reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0));
            }
            // Returning TRUE keeps the enumeration going over every child.
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&shown));
    return shown;
}

// The logic fixture with real Win32 dialogs behind it, so each question opens a true modal window
// that a ModalScript answers.
struct UserDialogs : logictest::Logic {
    app::Win32UserDialogs real;

    template <typename Ask>
    auto Answered(ModalScript& script, Ask ask) {
        // The answer is default-constructed with whatever type ask returns, then set inside
        // script.Run while the script's steps handle each window that opens. Afterwards every
        // scripted step must have run and no window may have appeared that the script did not
        // expect.
        decltype(ask()) answer{};
        script.Run([&] { answer = ask(); });
        EXPECT_EQ(script.StepsLeft(), 0);
        EXPECT_EQ(script.Unexpected(), 0);
        return answer;
    }
};

// A request with an empty title is shown under "Pellicor", MessageIcon::None shows no picture, and
// in the last case Escape on an Ok-only box still answers Ok.
TEST_F(UserDialogs, MessageBoxesShowTheRequestAndGiveTheButtonPressed) {
    const struct {
        app::MessageRequest request;
        std::string caption;
        LPCWSTR icon;  // the system picture shown, null for none
        std::vector<int> buttons;
        int press;
        MessageAnswer answer;
    } cases[] = {
        {{"当前文档已经修改，是否保存？", "询问", MessageIcon::Question,
          MessageButtons::YesNoCancel},
         "询问",
         IDI_QUESTION,
         {IDYES, IDNO, IDCANCEL},
         IDNO,
         MessageAnswer::No},
        {{"当前文档已经修改，是否保存？", "询问", MessageIcon::Question,
          MessageButtons::YesNoCancel},
         "询问",
         IDI_QUESTION,
         {IDYES, IDNO, IDCANCEL},
         IDCANCEL,  // also Escape and the close box
         MessageAnswer::Cancel},
        {{"覆盖吗？", "", MessageIcon::Warning, MessageButtons::YesNo},
         "Pellicor",
         IDI_WARNING,
         {IDYES, IDNO},
         IDYES,
         MessageAnswer::Yes},
        {{"搜索字符串未找到!", "", MessageIcon::Warning, MessageButtons::Ok},
         "Pellicor",
         IDI_WARNING,
         {IDOK},
         IDOK,
         MessageAnswer::Ok},
        {{"已替换 2 处。", "", MessageIcon::Information, MessageButtons::Ok},
         "Pellicor",
         IDI_INFORMATION,
         {IDOK},
         IDOK,
         MessageAnswer::Ok},
        {{"没有图标", "标题", MessageIcon::None, MessageButtons::Ok},
         "标题",
         nullptr,
         {IDOK},
         IDCANCEL,  // Escape
         MessageAnswer::Ok},
    };
    // Each case gets a fresh script, so no step is left over from the case before.
    for (const auto& c : cases) {
        ModalScript script;
        script.Then([&](HWND box) {
            EXPECT_EQ(Caption(box), c.caption);
            // LoadIconW with a null instance returns the shared system icon, so comparing handles
            // tells whether the box shows that picture.
            EXPECT_EQ(ShownIcon(box), c.icon ? LoadIconW(nullptr, c.icon) : nullptr)
                << c.request.text;
            const std::vector<std::string> texts = StaticTexts(box);
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.request.text), texts.end())
                << c.request.text;
            for (int button : c.buttons) EXPECT_NE(GetDlgItem(box, button), nullptr) << button;
            // A WM_COMMAND carrying the button's id, with a zero lParam, ends the box as a press
            // of that button would.
            SendMessageW(box, WM_COMMAND, c.press, 0);
        });
        EXPECT_EQ(Answered(script, [&] { return real.Message(c.request); }), c.answer);
    }
}

// A box over the Replace window keeps the main window behind it from input too, and gives it
// back afterwards.
TEST_F(UserDialogs, AMessageOverTheReplaceWindowHoldsTheWholeProgram) {
    // The Static class is built into Windows, so no window class has to be registered for this
    // top-level window.
    HWND main = CreateWindowExW(0, L"Static", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
    app::Win32Dialogs windows;
    // The Replace window is modeless and owned by main. It must be the active window so that the
    // box opens over it.
    windows.ShowReplace(main, logic->Search(), findOptions, "eax", false);
    HWND replace = windows.ReplaceWindow();
    ASSERT_EQ(GetActiveWindow(), replace);
    ModalScript script;
    script.Then([&](HWND box) {
        // The box takes the active Replace window as its owner, yet the main window behind it must
        // be disabled as well.
        EXPECT_EQ(GetWindow(box, GW_OWNER), replace);
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_FALSE(IsWindowEnabled(replace));
        SendMessageW(box, WM_COMMAND, IDOK, 0);
    });
    // The answer is not checked here; only the step's checks and the re-enabling that follows
    // matter.
    Answered(script, [&] { return real.Message(app::NotFoundMessage()); });
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowEnabled(replace));
    windows.CloseReplace();
    DestroyWindow(main);
}

// The Find window with the real dialogs behind it: what it tells the user opens over it, and
// the user comes back to it.
TEST_F(UserDialogs, TheFindWindowsMessagesOpenOverIt) {
    // The text has no "zzz", so the search typed in the first step fails and the not-found box
    // opens.
    Editor().SetText("nop");
    // With the real dialogs behind SearchWindows, its not-found message becomes a real box owned
    // by the Find window.
    app::SearchWindows search(*editor, findOptions, real);
    app::Win32Dialogs windows;
    HWND find = nullptr;
    ModalScript script;
    // The steps run in the order the windows open: the Find window, then the message box over it,
    // then the Find window again once the box is gone.
    script
        .Then([&](HWND dialog) {
            find = dialog;
            TypeInto(dialog, IDC_FIND_TEXT, "zzz");
            Press(dialog, IDOK);
        })
        .Then([&](HWND box) {
            EXPECT_EQ(GetWindow(box, GW_OWNER), find);
            EXPECT_FALSE(IsWindowEnabled(find));
            const std::vector<std::string> texts = StaticTexts(box);
            EXPECT_NE(std::find(texts.begin(), texts.end(), "搜索字符串未找到!"), texts.end());
            EXPECT_EQ(ShownIcon(box), LoadIconW(nullptr, IDI_WARNING));
            SendMessageW(box, WM_COMMAND, IDOK, 0);
        })
        .Then([&](HWND dialog) {
            EXPECT_EQ(dialog, find);
            Press(dialog, IDCANCEL);
        });
    // Run returns once Cancel in the third step has closed the Find window.
    script.Run([&] { windows.ShowFind(nullptr, search, findOptions, ""); });
    EXPECT_EQ(script.StepsLeft(), 0);
    EXPECT_EQ(script.Unexpected(), 0);
}

// A question from the main window while the Replace window is open holds that one too.
TEST_F(UserDialogs, AMessageOverTheMainWindowHoldsTheReplaceWindow) {
    HWND main = CreateWindowExW(0, L"Static", L"main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
    app::Win32Dialogs windows;
    windows.ShowReplace(main, logic->Search(), findOptions, "eax", false);
    HWND replace = windows.ReplaceWindow();
    // With main active, the question takes main as its owner; the Replace window must still be
    // disabled along with it.
    SetActiveWindow(main);
    ASSERT_EQ(GetActiveWindow(), main);
    ModalScript script;
    script.Then([&](HWND box) {
        EXPECT_EQ(GetWindow(box, GW_OWNER), main);
        EXPECT_FALSE(IsWindowEnabled(main));
        EXPECT_FALSE(IsWindowEnabled(replace));
        SendMessageW(box, WM_COMMAND, IDCANCEL, 0);
    });
    const MessageAnswer answer = Answered(script, [&] {
        return real.Message({"当前文档已经修改，是否保存？", "询问", MessageIcon::Question,
                             MessageButtons::YesNoCancel});
    });
    EXPECT_EQ(answer, MessageAnswer::Cancel);
    EXPECT_TRUE(IsWindowEnabled(main));
    EXPECT_TRUE(IsWindowEnabled(replace));
    windows.CloseReplace();
    DestroyWindow(main);
}

// The box starts empty under the request's title and prompt; text that is no number keeps it
// open with the text selected; confirmed empty or cancelled gives nothing.
TEST_F(UserDialogs, TheIntegerBox) {
    // The first field is the prompt and the second is the title, which the box shows as its
    // caption.
    const app::IntegerRequest request{"请输入欲跳转到的行号:", "到指定行"};
    const struct {
        std::vector<std::string> typed;  // each confirmed with 确定 in turn
        bool cancel;
        std::optional<int> answer;
    } cases[] = {
        {{"42"}, false, 42},
        {{" -3 "}, false, -3},
        {{"abc", "1x", "１０"}, false, 10},
        {{""}, false, std::nullopt},
        {{"5"}, true, std::nullopt},
    };
    for (const auto& c : cases) {
        ModalScript script;
        // A rejected entry keeps the box open, so each typed entry gets its own step, and each
        // step answers the same box again.
        for (size_t i = 0; i < c.typed.size(); ++i) {
            const bool last = i + 1 == c.typed.size();
            // i and last are captured by value because the loop changes them; c is captured by
            // reference, which works because cases outlives the script's run.
            script.Then([&, i, last](HWND box) {
                EXPECT_EQ(Caption(box), "到指定行");
                EXPECT_EQ(Text(box, IDC_INTEGER_PROMPT), "请输入欲跳转到的行号:");
                if (i == 0) {
                    EXPECT_EQ(Text(box, IDC_INTEGER_VALUE), "");
                } else {
                    // The rejected text is still there, selected for typing over.
                    DWORD from = 1, to = 0;
                    SendDlgItemMessageW(box, IDC_INTEGER_VALUE, EM_GETSEL,
                                        reinterpret_cast<WPARAM>(&from),
                                        reinterpret_cast<LPARAM>(&to));
                    EXPECT_EQ(Text(box, IDC_INTEGER_VALUE), c.typed[i - 1]);
                    EXPECT_EQ(from, 0u);
                    // Edit selections count UTF-16 units, so the end is compared with the widened
                    // length. For "abc" that is 3.
                    EXPECT_EQ(to, app::dlg::WideFromUtf8(c.typed[i - 1]).size());
                }
                TypeInto(box, IDC_INTEGER_VALUE, c.typed[i]);
                Press(box, last && c.cancel ? IDCANCEL : IDOK);
            });
        }
        // Streaming the last typed text names the failing case in the test output.
        EXPECT_EQ(Answered(script, [&] { return real.AskInteger(request); }), c.answer)
            << c.typed.back();
    }
}

// Puts Unicode text on the clipboard as another program would.
void PutOnClipboard(const std::wstring& text) {
    // If the clipboard cannot be opened, ASSERT_TRUE returns from this function before anything is
    // written.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // The memory holds one unit more than the text for the terminating null. Clipboard data must
    // be movable memory, and once SetClipboardData succeeds the system owns it, so the function
    // does not free it.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    auto* units = static_cast<wchar_t*>(GlobalLock(memory));
    std::copy(text.c_str(), text.c_str() + text.size() + 1, units);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// LF line ends come back as CRLF in the box. "hello" fails clipboardFits, so the box starts empty.
// Non-empty request text is shown instead of the clipboard, and a cancelled box still showed the
// clipboard first.
TEST_F(UserDialogs, TheImportBoxShowsTheClipboardWhenItFitsAndGivesTheTextAndCheckBox) {
    const struct {
        const char* name;
        std::wstring clipboard;
        std::string requestText;
        bool checked;
        std::string shown;  // line ends as the box holds them
        bool cancel;
    } cases[] = {
        {"statement with LF lines", L"置入代码 ({85,\n 195})", "", false,
         "置入代码 ({85,\r\n 195})", false},
        {"prose on the clipboard", L"hello", "", true, "", false},
        {"text to correct", L"55 C3", "{1, 2", false, "{1, 2", false},
        {"cancelled", L"55 C3", "", false, "55 C3", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PutOnClipboard(c.clipboard);
        app::ImportTextRequest request;
        request.text = c.requestText;
        request.byteComments = c.checked;
        // Only "hello" is judged not to fit, so every other clipboard text may be shown.
        request.clipboardFits = [](const std::string& text) { return text != "hello"; };
        ModalScript script;
        script.Then([&](HWND box) {
            EXPECT_EQ(Caption(box), "从置入代码导入");
            EXPECT_EQ(Text(box, IDC_IMPORT_TEXT), c.shown);
            EXPECT_EQ(IsDlgButtonChecked(box, IDC_IMPORT_BYTE_COMMENTS) == BST_CHECKED, c.checked);
            // The typed text and the flipped check box replace whatever was shown, so the expected
            // answer is the same for every case.
            TypeInto(box, IDC_IMPORT_TEXT, "90\r\nC3");
            CheckDlgButton(box, IDC_IMPORT_BYTE_COMMENTS, c.checked ? BST_UNCHECKED : BST_CHECKED);
            Press(box, c.cancel ? IDCANCEL : IDOK);
        });
        const std::optional<app::ImportTextAnswer> answer =
            Answered(script, [&] { return real.AskImportText(request); });
        // ASSERT_EQ stops the case when the presence of an answer is wrong, before *answer would
        // be read.
        ASSERT_EQ(answer.has_value(), !c.cancel);
        if (answer) {
            EXPECT_EQ(answer->text, "90\r\nC3");
            EXPECT_EQ(answer->byteComments, !c.checked);
        }
    }
}

// The chosen file comes back as a full UTF-8 path, also with Chinese and blanks in it.
TEST_F(UserDialogs, TheOpenDialogGivesTheChosenPath) {
    // Write creates the file inside a new subfolder, with a blank and Chinese characters in both
    // names.
    const std::string file = folder.Write("源码 目录/例子 程序.asm", "nop\r\n");
    ModalScript script;
    script.Then([&](HWND dialog) {
        EXPECT_EQ(Caption(dialog), "请选择要打开的ASM源码文件:");
        TypeFileName(dialog, file);
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const auto chosen = Answered(script, [&] {
        return real.OpenFileName(
            {"请选择要打开的ASM源码文件:", "汇编文件(*.asm *.inc);;所有文件(*)", folder.Path()});
    });
    ASSERT_TRUE(chosen.has_value());
    // Both paths go through AbsolutePath, so two spellings of the same file compare equal.
    EXPECT_EQ(app::AbsolutePath(*chosen), app::AbsolutePath(file));

    // Cancelling the open dialog must give no path at all.
    ModalScript cancelled;
    cancelled.Then([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    EXPECT_FALSE(Answered(cancelled, [&] {
                     return real.OpenFileName({"t", "汇编文件(*.asm *.inc)", folder.Path()});
                 }).has_value());
}

// A name typed without an extension gets the first filter's; the answer names the filter
// entry as the request wrote it. The offered name is the request's.
TEST_F(UserDialogs, TheSaveDialogAddsTheExtensionAndNamesTheFilter) {
    ModalScript script;
    script.Then([&](HWND dialog) {
        EXPECT_EQ(Caption(dialog), "请输入要保存的文件名:");
        // The name box starts with the file part of the offered path, "未命名.asm".
        EXPECT_EQ(Caption(FileNameBox(dialog)), "未命名.asm");
        TypeFileName(dialog, folder.File("新 程序"));
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    });
    const auto chosen = Answered(script, [&] {
        return real.SaveFileName({"请输入要保存的文件名:", "汇编文件(*.asm *.inc);;所有文件(*)",
                                  folder.File("未命名.asm")});
    });
    ASSERT_TRUE(chosen.has_value());
    // "新 程序" has no extension, so it gets ".asm", the first pattern of the first filter entry.
    EXPECT_EQ(app::AbsolutePath(chosen->path), folder.File("新 程序.asm"));
    // The filter comes back as the request's entry text, "汇编文件(*.asm *.inc)", not as the pattern
    // alone.
    EXPECT_EQ(chosen->filter, "汇编文件(*.asm *.inc)");
}

// Choosing a file that exists asks first; No goes back to the dialog.
TEST_F(UserDialogs, TheSaveDialogAsksBeforeReplacingAFile) {
    const std::string existing = folder.Write("旧 程序.asm", "old");
    // With false, No returns to the file dialog, which is then cancelled; with true, Yes ends the
    // dialog with the existing file's path.
    for (const bool replace : {false, true}) {
        ModalScript script;
        script
            .Then([&](HWND dialog) {
                TypeFileName(dialog, existing);
                SendMessageW(dialog, WM_COMMAND, IDOK, 0);
            })
            .Then([&](HWND question) {
                // A Yes button shows that this is the replace question and not the file dialog
                // again.
                EXPECT_NE(GetDlgItem(question, IDYES), nullptr) << "a Yes/No question";
                SendMessageW(question, WM_COMMAND, replace ? IDYES : IDNO, 0);
            });
        // The third step exists only for No, because only then does the file dialog come back.
        if (!replace) {
            script.Then([](HWND dialog) {
                EXPECT_NE(FileNameBox(dialog), nullptr) << "back in the file dialog";
                SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
            });
        }
        const auto chosen = Answered(script, [&] {
            return real.SaveFileName({"t", "汇编文件(*.asm *.inc)", folder.Path()});
        });
        EXPECT_EQ(chosen.has_value(), replace);
        if (chosen) {
            EXPECT_EQ(app::AbsolutePath(chosen->path), existing);
        }
    }
    // The file still holds "old", so choosing it wrote nothing.
    EXPECT_EQ(logictest::TempFolder::Read(existing), "old") << "the dialog only chooses";
}

// The dialog opens on the editor's font and gives it back unchanged on OK.
TEST_F(UserDialogs, TheFontDialogStartsFromTheCurrentFont) {
    platform::LogFont font;
    font.lfHeight = -16;
    font.lfWeight = 700;
    const std::string face = "DejaVu Sans Mono";
    face.copy(font.lfFaceName, face.size());
    ModalScript script;
    // OK is pressed without touching anything, so the font must come back as it went in.
    script.Then([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDOK, 0); });
    const auto chosen = Answered(script, [&] { return real.ChooseFont(font); });
    ASSERT_TRUE(chosen.has_value());
    EXPECT_STREQ(chosen->lfFaceName, face.c_str());
    EXPECT_EQ(chosen->lfHeight, -16);
    EXPECT_EQ(chosen->lfWeight, 700);

    ModalScript cancelled;
    cancelled.Then([](HWND dialog) { SendMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
    // Cancel gives no font.
    EXPECT_FALSE(Answered(cancelled, [&] { return real.ChooseFont(font); }).has_value());
}

}  // namespace
}  // namespace dialogstest
