// Settings without a toolkit: the INI dialect the Qt application has always written (read back
// from a file exactly as it wrote one), values checked one by one, the round trip, the logic
// restoring and storing them, the recent-files list and where the file lives.
#include <cstring>
#include <random>

#include "app/logic/editor_text.h"
#include "app/logic/file_dialog_names.h"
#include "app/logic/ini_file.h"
#include "app/logic/recent_files.h"
#include "app/logic/settings_location.h"
#include "app/logic/settings_store.h"
#include "tests/app_logic/logic_fixture.h"
#include "tests/test_seed.h"

namespace logictest {
namespace {

using app::EditorFlag;

// What the Qt application's settings store wrote for a user's settings (the order is the one
// that store sorts keys in).
const char kWrittenByTheQtApplication[] =
    "[files]\n"
    "lastFolder=\"/home/用户/汇编, 代码\"\n"
    "\n"
    "[font]\n"
    "charSet=134\n"
    "face=新宋体\n"
    "height=-16\n"
    "italic=true\n"
    "pitchAndFamily=49\n"
    "strikeOut=false\n"
    "underline=false\n"
    "weight=700\n"
    "\n"
    "[recent]\n"
    "1\\path=\"/home/用户/汇编, 代码/demo.asm\"\n"
    "2\\path=\"/x/k=v;w.asm\"\n"
    "3\\path=/x/back\\\\slash.asm\n"
    "4\\path=/x/\\\"quoted\\\" [s].asm\n"
    "5\\path=@@at.asm\n"
    "6\\path=\" lead.asm\"\n"
    "7\\path=tab\\there.asm\n"
    "size=7\n"
    "\n"
    "[view]\n"
    "lineBreaks=true\n"
    "lineNumbers=true\n"
    "ruler=false\n"
    "whitespace=false\n"
    "wrap=true\n"
    "\n"
    "[window]\n"
    "height=560\n"
    "maximized=false\n"
    "width=700\n"
    "x=120\n"
    "y=-8\n";

TEST(SettingsFile, ReadsTheFileTheQtApplicationWrote) {
    const app::StoredSettings read = app::ParseSettings(kWrittenByTheQtApplication);
    ASSERT_TRUE(read.font.has_value());
    // The face is held in the font record's lfFaceName field, so FaceNameUtf8 converts it back to
    // UTF-8 before comparing.
    EXPECT_EQ(app::FaceNameUtf8(*read.font), "新宋体");
    EXPECT_EQ(read.font->lfHeight, -16);
    EXPECT_EQ(read.font->lfWeight, 700);
    // "italic=true" becomes 1 in the record's field and "false" becomes 0.
    EXPECT_EQ(read.font->lfItalic, 1);
    EXPECT_EQ(read.font->lfUnderline, 0);
    EXPECT_EQ(read.font->lfCharSet, 134);
    EXPECT_EQ(read.font->lfPitchAndFamily, 49);
    // The order here is x, y, width, height, maximized, traced from the [window] section. The
    // negative y=-8 is kept as written.
    EXPECT_EQ(read.placement, (app::WindowPlacement{120, -8, 700, 560, false}));
    // Traced against [view], the order is whitespace, lineBreaks, lineNumbers, ruler, wrap. The
    // sixth toggle is absent from the file and stays empty.
    EXPECT_EQ(read.view, (app::ViewToggles{false, true, true, false, true, std::nullopt}));
    EXPECT_EQ(read.lastFolder, "/home/用户/汇编, 代码");
    // Entries come back in index order 1 to 7 and unescaped: "@@at.asm" gives "@at.asm", a doubled
    // backslash gives one, and "\t" gives a tab.
    EXPECT_EQ(read.recentFiles,
              (std::vector<std::string>{"/home/用户/汇编, 代码/demo.asm", "/x/k=v;w.asm",
                                        "/x/back\\slash.asm", "/x/\"quoted\" [s].asm", "@at.asm",
                                        " lead.asm", "tab\there.asm"}));
}

// Each value as the Qt application wrote it, and what it stands for; writing gives the same
// text back, so the Qt application reads our files too.
TEST(SettingsFile, ValuesAreEscapedAsTheQtApplicationEscapedThem) {
    struct Case {
        std::string value;
        std::string written;
    };
    const Case cases[] = {
        {"/x/a,b.asm", "\"/x/a,b.asm\""},
        {"/x/中文 路径.asm", "/x/中文 路径.asm"},
        {"/x/k=v;w.asm", "\"/x/k=v;w.asm\""},
        {"/x/back\\slash.asm", "/x/back\\\\slash.asm"},
        {"/x/\"quoted\" [s].asm", "/x/\\\"quoted\\\" [s].asm"},
        {"/x/#hash.asm", "/x/#hash.asm"},
        {" lead", "\" lead\""},
        {"trail ", "\"trail \""},
        {"tab\there", "tab\\there"},
        {"@at", "@@at"},
        {"semi;colon", "\"semi;colon\""},
        {"x\ny", "x\\ny"},
        {"", ""},
    };
    // Each case is checked both ways, so escaping and unescaping must be exact inverses. Commas,
    // semicolons and outer spaces are handled by quoting, while '#', inner spaces and non-ASCII
    // text stay bare.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(app::EscapeIniValue(c.value), c.written);
        EXPECT_EQ(app::UnescapeIniValue(c.written), std::optional(c.value));
    }
    // What no single text is: a list, a typed value.
    for (const char* raw : {"a,b", "a;b", "@Invalid()", "@Variant(\\0\\0\\0\\x7f)"}) {
        SCOPED_TRACE(raw);
        EXPECT_EQ(app::UnescapeIniValue(raw), std::nullopt);
    }
    // Older files spelled non-ASCII characters as escaped UTF-16 units.
    EXPECT_EQ(app::UnescapeIniValue("\\x5b8b\\x4f53"), std::optional<std::string>("宋体"));
}

TEST(SettingsFile, PathsWithTheFilesOwnSyntaxComeBackAsWritten) {
    TempFolder folder;
    app::StoredSettings written;
    written.lastFolder = "/数据/a,b;c=d";
    written.recentFiles = {"/x/a,b.asm",         "/x/中文 路径.asm",      "/x/k=v;w.asm",
                           "/x/back\\slash.asm", "/x/\"quoted\" [s].asm", "/x/#hash.asm"};
    // Only wrap and ruler are set; the other toggles are empty and must read back empty, not
    // defaulted.
    written.view.wrap = true;
    written.view.ruler = false;
    // The save must create the missing "one" folder itself.
    ASSERT_TRUE(app::SaveSettings(folder.File("one/pellicor.ini"), written));
    const app::StoredSettings read = app::LoadSettings(folder.File("one/pellicor.ini"));
    EXPECT_EQ(read.lastFolder, written.lastFolder);
    EXPECT_EQ(read.recentFiles, written.recentFiles);
    EXPECT_EQ(read.view, written.view);
    // Font and placement were never set, so none is written and none comes back.
    EXPECT_FALSE(read.font.has_value());
    EXPECT_FALSE(read.placement.has_value());
}

// Each case states whether the font, the placement and the ruler toggle survive, and how many
// recent paths are read.
struct RangeCase {
    const char* name;
    std::string ini;
    bool font, placement, ruler;
    size_t recent;
};

// Each file holds one unusable value among good ones: only that value is dropped.
TEST(SettingsFile, ValuesOutOfRangeAreDroppedAlone) {
    const std::string goodFont =
        "[font]\nface=新宋体\nheight=-16\nweight=700\nitalic=false\nunderline=false\n"
        "strikeOut=false\ncharSet=1\npitchAndFamily=49\n";
    const std::string goodPlace = "[window]\nx=30\ny=40\nwidth=500\nheight=320\n";
    const std::string goodRuler = "[view]\nruler=false\n";
    // The third path repeats the first and the fourth is empty, yet "all good" expects 4. Parsing
    // keeps both, and dropping them is left to RecentFiles.
    const std::string fourRecent =
        "[recent]\nsize=4\n1\\path=/a/one.asm\n2\\path=/a/two.asm\n3\\path=/a/one.asm\n"
        "4\\path=\n";
    // The lambda builds a font section around one height/weight line, so a case can spoil just
    // that value.
    auto font = [](const std::string& line) {
        return "[font]\nface=新宋体\n" + line +
               "\nitalic=false\nunderline=false\nstrikeOut=false\ncharSet=1\n"
               "pitchAndFamily=49\n";
    };
    // Cases without a [view] section expect no ruler because it is absent, not dropped. In the
    // last case, size claims far more entries than exist, and only the one present path is read.
    const RangeCase cases[] = {
        {"all good", goodFont + goodPlace + goodRuler + fourRecent, true, true, true, 4},
        {"font of one pixel", font("height=-1\nweight=700") + goodPlace + goodRuler, false, true,
         true, 0},
        {"weight not a number", font("height=-16\nweight=heavy") + goodPlace + goodRuler, false,
         true, true, 0},
        {"face too long for the record",
         "[font]\nface=" + std::string(40, 'x') +
             "\nheight=-16\nweight=700\nitalic=false\nunderline=false\nstrikeOut=false\n"
             "charSet=1\npitchAndFamily=49\n" +
             goodPlace,
         false, true, false, 0},
        {"face the code page lacks",
         "[font]\nface=\xED\x95\x9C\nheight=-16\nweight=700\nitalic=false\nunderline=false\n"
         "strikeOut=false\ncharSet=1\npitchAndFamily=49\n",
         false, false, false, 0},
        {"window of no width", goodFont + "[window]\nx=30\ny=40\nwidth=0\nheight=320\n", true,
         false, false, 0},
        {"absurdly large window", goodFont + "[window]\nx=30\ny=40\nwidth=500\nheight=900000\n",
         true, false, false, 0},
        {"a position far beyond any screen",
         goodFont + "[window]\nx=3000000\ny=40\nwidth=500\nheight=320\n", true, false, false, 0},
        {"toggle that is no boolean", goodFont + "[view]\nruler=perhaps\n", true, false, false, 0},
        {"array longer than it holds", "[recent]\nsize=99999999\n1\\path=/a.asm\n", false, false,
         false, 1},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Only presence is checked here; the good values themselves are covered by the test that
        // reads the Qt application's file.
        const app::StoredSettings read = app::ParseSettings(c.ini);
        EXPECT_EQ(read.font.has_value(), c.font);
        EXPECT_EQ(read.placement.has_value(), c.placement);
        EXPECT_EQ(read.view.ruler.has_value(), c.ruler);
        EXPECT_EQ(read.recentFiles.size(), c.recent);
    }
}

TEST(SettingsFile, DamagedFilesGiveNoValuesAndNeverFail) {
    const unsigned seed = TestSeed();
    // The seed goes into the trace so a failing round can be replayed.
    SCOPED_TRACE("PELLICOR_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    for (int round = 0; round < 50; ++round) {
        // The fixed prefix puts malformed lines into [window] and a broken section header before
        // the random bytes. The suffix ends the input in a bad ruler value, an open quote and a
        // lone backslash.
        std::string garbage = "[window]\nx=\xff\xfe=\n[[font]\nheight=-\x80\n";
        // Masking with 0xff yields every byte value, including NUL and line breaks.
        for (int i = 0; i < 4096; ++i) garbage += static_cast<char>(random() & 0xff);
        garbage += "\n[view]\nruler=\x01\n\"\\";
        const app::StoredSettings read = app::ParseSettings(garbage);
        EXPECT_FALSE(read.font.has_value());
        EXPECT_FALSE(read.placement.has_value());
        EXPECT_FALSE(read.view.ruler.has_value());
    }
    // A folder where the file should be: nothing read, nothing written.
    TempFolder folder;
    // A folder is passed where the file should be, so loading yields defaults and saving reports
    // failure.
    EXPECT_FALSE(app::LoadSettings(folder.Path()).view.wrap.has_value());
    EXPECT_FALSE(app::SaveSettings(folder.Path(), app::StoredSettings{}));
    EXPECT_FALSE(app::LoadSettings(folder.File("missing.ini")).placement.has_value());
}

// The logic restores what it stored when the window closed, and restores only what still fits.
TEST_F(Logic, SettingsStoredOnClosingAreWhatTheNextStartRestores) {
    const std::string file = folder.File("config/pellicor.ini");
    Start(file);
    // The fixture's settings file does not exist yet, so nothing is restored.
    EXPECT_TRUE(shell.restoredPlacements.empty()) << "nothing stored yet";

    platform::LogFont font = Editor().Font();
    font.lfHeight = -20;
    std::strcpy(font.lfFaceName, "Courier");
    // The queued font is what the font dialog returns when the Font command runs.
    dialogs.QueueFont(font);
    logic->Run(app::Command::Font);
    // As the editor took it (a surface realizes a font in the sizes it has).
    const platform::LogFont chosen = Editor().Font();
    // The font is compared later as the editor realized it, not as the requested -20.
    ASSERT_NE(chosen.lfHeight, 0);
    const std::string opened = folder.Write("src/a.asm", "nop\r\n");
    // Opening records the file's folder as the last folder and adds the file to the recent list.
    ASSERT_TRUE(logic->OpenPath(opened));
    // After the open, which shows every mark again.
    logic->Run(app::Command::ToggleRuler);
    logic->Run(app::Command::ToggleWordWrap);
    shell.placement = {70, 80, 640, 400, true};
    // Closing stores the settings, creating the "config" folder as it writes.
    ASSERT_TRUE(logic->QueryClose());
    ASSERT_TRUE(app::IsFile(file));

    // Another run, with the editor as it starts.
    Editor().SetFlag(EditorFlag::ShowRuler, true);
    // The editor is set opposite to the stored state, so a restore that does nothing would fail
    // the checks below.
    Editor().SetFlag(EditorFlag::WrapOff, true);
    Editor().SetFont(platform::LogFont{});
    Start(file);
    ASSERT_EQ(shell.restoredPlacements.size(), 1u);
    EXPECT_EQ(shell.restoredPlacements[0], (app::WindowPlacement{70, 80, 640, 400, true}));
    EXPECT_EQ(Editor().Font(), chosen);
    EXPECT_FALSE(Editor().Flag(EditorFlag::ShowRuler));
    EXPECT_FALSE(Editor().Flag(EditorFlag::WrapOff));
    // The last folder is the folder of the file opened above.
    EXPECT_EQ(logic->LastFolder(), folder.File("src"));
    EXPECT_EQ(shell.recentFiles, std::vector<std::string>{opened});

    // A font the system lacks and a last folder that is gone are not restored.
    std::filesystem::remove_all(platform::PathFromUtf8(folder.File("src")));
    // The shell now reports the stored face as missing, so the font is skipped and lfHeight keeps
    // the 0 from the reset.
    shell.fontsAvailable = false;
    Editor().SetFont(platform::LogFont{});
    Start(file);
    EXPECT_EQ(Editor().Font().lfHeight, 0);
    EXPECT_TRUE(logic->LastFolder().empty());
    // A missing font or folder is skipped without telling the user.
    EXPECT_TRUE(dialogs.Messages().empty());
}

// This fixture was never started with a settings file, so closing writes nothing and the temporary
// folder stays empty.
TEST_F(Logic, WithoutASettingsFileNothingIsWritten) {
    logic->Run(app::Command::ToggleRuler);
    ASSERT_TRUE(logic->QueryClose());
    EXPECT_TRUE(std::filesystem::is_empty(platform::PathFromUtf8(folder.Path())));
}

TEST(RecentFiles, KeepsTheMostRecentFirstWithoutRepeatsUpToItsCapacity) {
    TempFolder folder;
    auto at = [&folder](const std::string& name) { return folder.Path() + "/" + name; };
    auto clean = [&at](const std::string& name) { return app::AbsolutePath(at(name)); };
    // The empty entry is dropped. "x/./1.asm" normalizes to the same path as "x/1.asm", so only
    // its first position is kept.
    app::RecentFiles recent({at("x/1.asm"), "", at("x/2.asm"), at("x/./1.asm"), at("x/3.asm")});
    EXPECT_EQ(recent.Paths(),
              (std::vector<std::string>{clean("x/1.asm"), clean("x/2.asm"), clean("x/3.asm")}));
    // The path normalizes to x/3.asm, and adding a known path moves it to the front instead of
    // repeating it.
    recent.Add(at("x/y/../3.asm"));
    EXPECT_EQ(recent.Paths(),
              (std::vector<std::string>{clean("x/3.asm"), clean("x/1.asm"), clean("x/2.asm")}));
    // After ten new paths, a front of 19 and a back of 12 can only hold together with a capacity
    // of eight. The oldest entries fall off the end.
    for (int i = 10; i < 20; ++i) recent.Add(at("n/" + std::to_string(i) + ".asm"));
    ASSERT_EQ(recent.Paths().size(), static_cast<size_t>(app::RecentFiles::kCapacity));
    EXPECT_EQ(recent.Paths().front(), clean("n/19.asm"));
    EXPECT_EQ(recent.Paths().back(), clean("n/12.asm"));
    // Remove normalizes its argument too, and the list shrinks by one without refilling.
    recent.Remove(at("n/15.asm"));
    EXPECT_EQ(std::count(recent.Paths().begin(), recent.Paths().end(), clean("n/15.asm")), 0);
    EXPECT_EQ(recent.Paths().size(), static_cast<size_t>(app::RecentFiles::kCapacity - 1));
}

TEST(SettingsLocation, ProgramFolderOnlyWhenPreferredAndWritable) {
    TempFolder program;
    TempFolder user;
    struct Case {
        const char* name;
        std::string programFolder;
        bool prefer;
        std::string expected;
    };
    // "plain" is a file, used below for the case where the preferred folder is not a folder.
    program.Write("plain", "");
    const Case cases[] = {
        {"preferred and writable", program.Path(), true, program.File("pellicor.ini")},
        {"not preferred", program.Path(), false, user.File("pellicor.ini")},
        {"preferred but missing", program.File("missing"), true, user.File("pellicor.ini")},
        {"preferred but a file", program.File("plain"), true, user.File("pellicor.ini")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The program folder is chosen only when preferred, existing, a folder and writable; every
        // other case falls back to the user folder.
        EXPECT_EQ(app::ChooseSettingsFile({c.programFolder, user.Path(), c.prefer}), c.expected);
    }
    // The probe leaves nothing behind in the program's folder.
    std::vector<std::string> left;
    for (const auto& entry :
         std::filesystem::directory_iterator(platform::PathFromUtf8(program.Path())))
        left.push_back(platform::Utf8FromPath(entry.path().filename()));
    // Only the file written above is left, so the writability probe removed whatever it created.
    EXPECT_EQ(left, std::vector<std::string>{"plain"});
}

TEST(FileDialogNames, FilterSuffixIsTheFirstPatternsPlainExtension) {
    struct SuffixCase {
        const char* filter;
        const char* suffix;
    };
    // The suffix comes only from a first pattern of the form "*.ext" with no wildcard in ext. "*",
    // "*.*", "a*.asm" and "*.as?" all give an empty suffix.
    const SuffixCase cases[] = {
        {"汇编文件(*.asm *.inc)", "asm"},
        {"二进制数据文件(*.bin)", "bin"},
        {"Text files (*.txt)", "txt"},
        {"所有文件(*)", ""},
        {"Anything (*.*)", ""},
        {"Prefix (a*.asm)", ""},
        {"Wild (*.as?)", ""},
        {"", ""},
    };
    for (const SuffixCase& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(app::FilterSuffix(c.filter), c.suffix);
    }
    // Filters are separated by ";;", and only the first one is returned.
    EXPECT_EQ(app::FirstFilter("汇编文件(*.asm *.inc);;所有文件(*)"), "汇编文件(*.asm *.inc)");
    EXPECT_EQ(app::WithFilterSuffix("/a/prog", "汇编文件(*.asm *.inc)"), "/a/prog.asm");
    // A name that already has any extension keeps it, even one other than the filter's.
    EXPECT_EQ(app::WithFilterSuffix("/a/prog.v2", "汇编文件(*.asm *.inc)"), "/a/prog.v2");
    // An empty suffix leaves the path unchanged.
    EXPECT_EQ(app::WithFilterSuffix("/a/prog", "所有文件(*)"), "/a/prog");
}

}  // namespace
}  // namespace logictest
