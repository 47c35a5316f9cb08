// The 试运行 setups: the arguments' written forms, the memory per document with its cap, the
// settings file round trip (damaged entries dropped alone), and the setup coming back for the
// same document after a restart of the logic.
#include "app/logic/trial_setup.h"

#include "app/logic/ini_file.h"
#include "app/logic/settings_store.h"
#include "tests/app_logic/trial_fixture.h"

namespace logictest {
namespace {

using app::TrialArgument;
using app::TrialArgumentType;
using app::TrialMode;
using app::TrialSetup;

TEST(TrialSetup, ArgumentsBecomeTheEmulatorsWrittenForms) {
    const struct {
        TrialArgument argument;
        const char* form;
    } cases[] = {
        {{TrialArgumentType::Integer, " -1 "}, "-1"},
        {{TrialArgumentType::Integer, "0x1F"}, "0x1F"},
        // A text keeps its blanks: they are part of the string passed.
        {{TrialArgumentType::Text, " 你好, a "}, "text: 你好, a "},
        {{TrialArgumentType::Text, ""}, "text:"},
        {{TrialArgumentType::Buffer, "16 "}, "buf:16"},
        {{TrialArgumentType::Bytes, "01 ff\t20"}, "bytes:01ff20"},
        {{TrialArgumentType::Bytes, ""}, "bytes:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        EXPECT_EQ(app::ArgumentForm(c.argument), c.form);
    }
}

TEST(TrialSetup, MemoryKeepsTheLatestPerDocumentMostRecentFirstAndCapped) {
    app::TrialSetupMemory memory;
    const TrialSetup one{{{TrialArgumentType::Integer, "1"}}, TrialMode::Function};
    const TrialSetup two{{{TrialArgumentType::Text, "x"}}, TrialMode::Subroutine};
    memory.Remember("/a.asm", one);
    memory.Remember("/b.asm", one);
    memory.Remember("/a.asm", two);
    EXPECT_EQ(memory.For("/a.asm"), two);
    EXPECT_EQ(memory.For("/b.asm"), one);
    EXPECT_EQ(memory.For("/c.asm"), std::nullopt);
    ASSERT_EQ(memory.Stored().size(), 2u);
    EXPECT_EQ(memory.Stored()[0].path, "/a.asm");

    // A new document's setup lasts the session: it has no path to be stored under.
    memory.Remember("", two);
    EXPECT_EQ(memory.For(""), two);
    EXPECT_EQ(memory.Stored().size(), 2u);

    for (int index = 0; index < app::TrialSetupMemory::kCapacity + 5; ++index)
        memory.Remember("/f" + std::to_string(index) + ".asm", one);
    ASSERT_EQ(memory.Stored().size(), static_cast<size_t>(app::TrialSetupMemory::kCapacity));
    EXPECT_EQ(memory.Stored().front().path,
              "/f" + std::to_string(app::TrialSetupMemory::kCapacity + 4) + ".asm");
    EXPECT_EQ(memory.For("/a.asm"), std::nullopt);  // the oldest went

    // Stored entries come back in their order.
    const app::TrialSetupMemory again(memory.Stored());
    EXPECT_EQ(again.Stored(), memory.Stored());
}

TEST(TrialSetup, SettingsFileKeepsEveryKindOfValueAndDropsDamagedEntriesAlone) {
    app::StoredSettings stored;
    stored.trialSetups = {
        {"/home/用户/a b.asm",
         {{{TrialArgumentType::Integer, "-1"},
           {TrialArgumentType::Text, " 逗号, 分号; 等号= \"引号\" \\ "},
           {TrialArgumentType::Buffer, "64"},
           {TrialArgumentType::Bytes, "01 ff"}},
          TrialMode::Subroutine}},
        {"/b.asm", {{}, TrialMode::Function}},
    };
    const std::string text = app::SerializeSettings(stored);
    EXPECT_EQ(app::ParseSettings(text).trialSetups, stored.trialSetups) << text;

    // One entry with an unknown kind, one with an unknown mode, one without its path: only
    // the good one is kept.
    const std::string damaged =
        "[trialRuns]\n"
        "size=4\n"
        "1\\path=/x.asm\n1\\mode=function\n1\\args=1\n1\\arg1=float:1.5\n"
        "2\\path=/y.asm\n2\\mode=sideways\n2\\args=0\n"
        "3\\mode=function\n3\\args=0\n"
        "4\\path=/z.asm\n4\\mode=subroutine\n4\\args=1\n4\\arg1=int:7\n";
    const std::vector<app::RememberedTrialSetup> read = app::ParseSettings(damaged).trialSetups;
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].path, "/z.asm");
    EXPECT_EQ(read[0].setup,
              (TrialSetup{{{TrialArgumentType::Integer, "7"}}, TrialMode::Subroutine}));
    // More arguments than a routine can take is damage.
    EXPECT_TRUE(app::ParseSettings("[trialRuns]\nsize=1\n1\\path=/x.asm\n1\\mode=function\n"
                                   "1\\args=9\n")
                    .trialSetups.empty());
}

TEST_F(TrialLogic, ArgumentsComeBackPerDocumentAfterARestart) {
    const std::string settings = folder.File("settings/pellicor.ini");
    const std::string first = folder.Write("first.asm", "ret 8\r\n");
    const std::string second = folder.Write("second.asm", "ret\r\n");
    Start(settings);
    WireWindow();
    const TrialSetup firstSetup{{Int("3"), {TrialArgumentType::Text, "中文"}}, TrialMode::Function};
    const TrialSetup secondSetup{{{TrialArgumentType::Buffer, "8"}}, TrialMode::Subroutine};

    ASSERT_TRUE(logic->OpenPath(first));
    OpenWindow();
    ASSERT_TRUE(Trial().Attached());
    EXPECT_EQ(window.shownSetups.back(), TrialSetup());
    window.typed = firstSetup;
    // Opening another document gives the window that document's setup, keeping the first's.
    ASSERT_TRUE(logic->OpenPath(second));
    EXPECT_EQ(window.shownSetups.back(), TrialSetup());
    window.typed = secondSetup;
    ASSERT_TRUE(logic->OpenPath(first));
    EXPECT_EQ(window.shownSetups.back(), firstSetup);
    // A new document keeps its own for the session.
    logic->NewDocument();
    const TrialSetup newSetup{{Int("0x10")}, TrialMode::Function};
    window.typed = newSetup;
    ASSERT_TRUE(logic->OpenPath(second));
    logic->NewDocument();
    EXPECT_EQ(window.shownSetups.back(), newSetup);
    ASSERT_TRUE(logic->OpenPath(second));
    ASSERT_TRUE(logic->QueryClose());
    Trial().Detach();

    // The program again: both documents' setups were written with the settings.
    Start(settings);
    WireWindow();
    window.shownSetups.clear();
    ASSERT_TRUE(logic->OpenPath(first));
    OpenWindow();
    ASSERT_FALSE(window.shownSetups.empty());
    EXPECT_EQ(window.shownSetups.back(), firstSetup);
    ASSERT_TRUE(logic->OpenPath(second));
    EXPECT_EQ(window.shownSetups.back(), secondSetup);
    logic->NewDocument();
    EXPECT_EQ(window.shownSetups.back(), TrialSetup());
}

TEST_F(TrialLogic, ASavedNewDocumentKeepsTheWindowsSetupUnderItsName) {
    OpenWindow();
    const TrialSetup setup{{Int("5")}, TrialMode::Subroutine};
    window.typed = setup;
    Editor().SetText("ret 4\r\n");
    const std::string path = folder.File("saved.asm");
    dialogs.QueueSaveFile(path);
    ASSERT_TRUE(logic->SaveDocument(false));
    EXPECT_EQ(Trial().Memory().For(path), setup);
}

}  // namespace
}  // namespace logictest
