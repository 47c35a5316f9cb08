// The background check with the real assembler: error and warning marks on the lines that
// earned them for a table of faulty sources, cleared once the text is fixed; the bytes beside
// each line after a run that succeeded; the status bar's size and the caret line's message.
#include <regex>

#include "app/logic/editor_text.h"
#include "tests/app_logic/live_fixture.h"

namespace logictest {
namespace {

using Kind = app::LineMark::Kind;

struct ExpectedMark {
    int line;
    Kind kind;
    const char* words;  // a part of the message
};

struct FaultySource {
    const char* name;
    const char* source;  // lines joined by CR LF
    std::vector<ExpectedMark> marks;
    const char* fixed;  // the same routine corrected
};

const FaultySource kFaultySources[] = {
    {"operand missing",
     "nop\r\nmov eax,\r\nret\r\n",
     {{2, Kind::Error, "invalid combination"}},
     "nop\r\nmov eax, 1\r\nret\r\n"},
    {"unknown instruction",
     "nop\r\nfoo ebx\r\n",
     {{2, Kind::Error, "instruction expected"}},
     "nop\r\npush ebx\r\n"},
    {"undefined label",
     "\r\n\r\njmp nowhere\r\n",
     {{3, Kind::Error, "nowhere"}},
     "\r\nnowhere:\r\njmp nowhere\r\n"},
    {"label defined twice",
     "a:\r\nnop\r\na:\r\n",
     {{3, Kind::Error, "redefined"}},
     "a:\r\nnop\r\nb:\r\n"},
    {"bad address",
     "nop\r\n\r\n\r\nadd eax, [ebx+ecx*3]\r\n",
     {{4, Kind::Error, "address"}},
     "nop\r\n\r\n\r\nadd eax, [ebx+ecx*2]\r\n"},
    {"two faulty lines",
     "mov eax, 1\r\njmp x1\r\nret\r\njmp x2\r\n",
     {{2, Kind::Error, "x1"}, {4, Kind::Error, "x2"}},
     "mov eax, 1\r\njmp x1\r\nx1: ret\r\nx2: jmp x2\r\n"},
    {"an unfinished address",
     "mov eax, 1\r\nmov ebx, [\r\n",
     {{2, Kind::Error, "expression"}},
     "mov eax, 1\r\nmov ebx, [eax]\r\n"},
    {"byte too large (a warning)",
     "nop\r\nmov al, 300\r\n",
     {{2, Kind::Warning, "exceeds"}},
     "nop\r\nmov al, 30\r\n"},
    {"CR-only line ends",
     "nop\rnop\rxor eax\rret\r",
     {{3, Kind::Error, "invalid combination"}},
     "nop\rnop\rxor eax, eax\rret\r"},
    {"a Chinese comment before the fault",
     "; 注释：下一行有错\r\nmov eax, ebx, ecx\r\n",
     {{2, Kind::Error, "invalid combination"}},
     "; 注释：下一行有错\r\nmov eax, ebx\r\n"},
};

TEST_F(LiveLogic, MarksLandOnTheFaultyLinesAndGoWhenFixed) {
    EnableAssembler();
    for (const FaultySource& faulty : kFaultySources) {
        SCOPED_TRACE(faulty.name);
        Replace(faulty.source);
        ASSERT_TRUE(CheckNow());
        const std::vector<app::LineMark>& marks = recorder->marks;
        ASSERT_EQ(marks.size(), faulty.marks.size()) << logic->LastCheck().summary;
        for (size_t i = 0; i < marks.size(); ++i) {
            EXPECT_EQ(marks[i].line, faulty.marks[i].line);
            EXPECT_EQ(marks[i].kind, faulty.marks[i].kind);
            EXPECT_NE(app::Utf8FromEditorText(marks[i].message).find(faulty.marks[i].words),
                      std::string::npos)
                << marks[i].message;
        }
        // The editor's view has them, on its 0-based lines.
        const LineAnnotations& shown = Shown();
        ASSERT_EQ(shown.marks.size(), faulty.marks.size());
        for (const ExpectedMark& expected : faulty.marks) {
            const LineMarkNote* note = shown.MarkOf(expected.line - 1);
            ASSERT_NE(note, nullptr) << expected.line;
            EXPECT_EQ(note->kind,
                      expected.kind == Kind::Error ? LineMarkNote::kError : LineMarkNote::kWarning);
        }
        const bool failed = faulty.marks.front().kind == Kind::Error;
        EXPECT_EQ(recorder->bytesTexts.empty(), failed);  // a failed run shows no bytes
        Replace(faulty.fixed);
        ASSERT_TRUE(CheckNow());
        EXPECT_TRUE(recorder->marks.empty()) << recorder->marks.front().message;
        EXPECT_TRUE(Shown().marks.empty());
        EXPECT_FALSE(recorder->bytesTexts.empty());
        EXPECT_EQ(Shown().marginTexts.size(), recorder->bytesTexts.size());
        EXPECT_EQ(logic->LastCheck().summary.rfind("机器码: ", 0), 0u)
            << logic->LastCheck().summary;
    }
}

TEST_F(LiveLogic, TheBytesBesideEachLineFollowASuccessfulRun) {
    EnableAssembler();
    Replace("push ebp\r\nmov ebp, esp\r\n\r\ntimes 100 db 0\r\n  ; nothing\r\nret\r\n");
    ASSERT_TRUE(CheckNow());
    std::vector<std::pair<int, std::string>> utf8;
    for (const auto& [line, text] : recorder->bytesTexts)
        utf8.emplace_back(line, app::Utf8FromEditorText(text));
    EXPECT_EQ(utf8, (std::vector<std::pair<int, std::string>>{
                        {1, "0000  55"},
                        {2, "0001  89 E5"},
                        {4, "0003  00 00 00 …(100字节)"},
                        {6, "0067  C3"},
                    }));
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 104 字节");
}

// The first panel: the size, the caret line's message on a marked line, and a passing remark
// (F3 found nothing) kept until the caret moves.
TEST_F(LiveLogic, TheStatusBarShowsTheSizeAndTheCaretLinesMessage) {
    EnableAssembler();
    Replace("nop\r\nmov al, 300\r\nret\r\n");
    ASSERT_TRUE(CheckNow());
    Editor().GoToPosition(0, 0);
    logic->UpdateStatus();
    EXPECT_EQ(Remark(), "机器码: 4 字节，1 个警告");
    Editor().GoToPosition(1, 3);
    logic->UpdateStatus();
    EXPECT_TRUE(std::regex_search(Remark(), std::regex("^警告: .*exceeds.*  \\|  机器码: 4 字节")))
        << Remark();

    Replace("nop\r\nmov eax,\r\nret\r\n");
    ASSERT_TRUE(CheckNow());
    Editor().GoToPosition(1, 0);
    logic->UpdateStatus();
    EXPECT_TRUE(std::regex_search(Remark(), std::regex("^错误: invalid combination.*  \\|  有 1 "
                                                       "个编译错误，未生成机器码")))
        << Remark();
    logic->ShowStatusMessage("搜索字符串未找到!");
    logic->UpdateStatus();  // the caret has not moved: the remark stays
    EXPECT_EQ(Remark(), "搜索字符串未找到!");
    Editor().GoToPosition(2, 0);
    logic->UpdateStatus();
    EXPECT_EQ(Remark(), "有 1 个编译错误，未生成机器码");
}

TEST_F(LiveLogic, AnErrorInAnIncludedFileIsReportedWithoutALineOfItsOwn) {
    folder.Write("bad.inc", "mov eax,\r\n");
    const std::string path = folder.Write("main.asm", "nop\r\n%include \"bad.inc\"\r\nret\r\n");
    EnableAssembler();
    ASSERT_TRUE(logic->OpenPath(path));
    ASSERT_TRUE(CheckNow());
    // The assembler names the including line, or no line at all: the failure shows either way.
    for (const app::LineMark& mark : recorder->marks) EXPECT_EQ(mark.line, 2);
    EXPECT_NE(logic->LastCheck().summary.find("错误"), std::string::npos)
        << logic->LastCheck().summary;
    EXPECT_TRUE(recorder->bytesTexts.empty());
}

// The same text saved where its %include is found: checked again without a key pressed.
TEST_F(LiveLogic, SavingIntoAnotherFolderChecksTheTextThere) {
    folder.Write("lib/defs.inc", "%define ANSWER 42\r\n");
    EnableAssembler();
    Replace("%include \"defs.inc\"\r\nmov eax, ANSWER\r\nret\r\n");
    ASSERT_TRUE(CheckNow());
    ASSERT_FALSE(recorder->marks.empty());  // no defs.inc beside a new document

    dialogs.QueueSaveFile(folder.File("lib/answer.asm"));
    ASSERT_TRUE(logic->SaveDocument(true));
    ASSERT_TRUE(CheckNow());
    EXPECT_TRUE(recorder->marks.empty());
    EXPECT_EQ(logic->LastCheck().summary, "机器码: 6 字节");

    dialogs.QueueSaveFile(folder.File("lib/copy.asm"));  // the same folder: nothing to redo
    ASSERT_TRUE(logic->SaveDocument(true));
    EXPECT_FALSE(liveShell.FireTimer());
}

TEST_F(LiveLogic, ShowingTheBytesIsAViewSettingRemembered) {
    EXPECT_FALSE(logic->BytesMarginShown());  // off by default
    logic->MenuOpening(app::Menu::View);
    EXPECT_FALSE(shell.menuChecked[app::Command::ToggleBytesMargin]);
    logic->Run(app::Command::ToggleBytesMargin);
    EXPECT_EQ(recorder->bytesMarginVisible, true);
    EXPECT_TRUE(Shown().marginVisible);
    EXPECT_TRUE(shell.menuChecked[app::Command::ToggleBytesMargin]);
    EXPECT_TRUE(logic->RunMenuId(static_cast<int>(app::Command::ToggleBytesMargin)));
    EXPECT_EQ(recorder->bytesMarginVisible, false);

    const std::string settings = folder.File("settings/pellicor.ini");
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown);
        Start(settings);
        if (logic->BytesMarginShown() != shown) logic->Run(app::Command::ToggleBytesMargin);
        ASSERT_TRUE(logic->QueryClose());
        recorder->bytesMarginVisible.reset();
        Start(settings);
        EXPECT_EQ(logic->BytesMarginShown(), shown);
        EXPECT_EQ(recorder->bytesMarginVisible, shown);
        EXPECT_EQ(Shown().marginVisible, shown);
        logic->MenuOpening(app::Menu::View);
        EXPECT_EQ(shell.menuChecked[app::Command::ToggleBytesMargin], shown);
        EXPECT_EQ(app::LoadSettings(settings).view.machineCode, shown);
    }
}

}  // namespace
}  // namespace logictest
