// Settings remembered between runs, through real windows: what one window leaves on closing
// the next one starts with; a damaged, unreadable or out-of-range file costs only defaults.
#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <random>

#include "app/qt/editor_font.h"
#include "app/logic/recent_files.h"
#include "app/qt/settings_location.h"
#include "app/logic/editor_text.h"
#include "app/logic/settings_store.h"
#include "tests/app/app_fixture.h"
#include "tests/test_seed.h"

namespace apptest {
namespace {

using app::EditorFlag;
using app::MessageAnswer;

// What a window shows of the remembered settings, to compare one window with another.
struct Remembered {
    platform::LogFont font;
    QPoint position;
    QSize size;
    std::vector<bool> toggles;  // whitespace, line breaks, line numbers, ruler, wrap
    QString lastFolder;
    QStringList recent;
};

// Fixture over the shared window fixture: each test points globals.settingsFile at a file and
// rebuilds the window, so every new window starts from what that file holds at that moment.
struct Settings : AppWindow {
    // The config subfolder may not exist yet; WriteSettings creates it before writing.
    QString SettingsFile() { return folder.filePath("config/pellicor.ini"); }

    // Replaces the window by a new one that reads (and on closing writes) `file`.
    void Reopen(const QString& file) {
        // The old window is destroyed only after its modified flag is cleared, so it goes away
        // with no unsaved changes pending.
        if (window) {
            Editor().SetFlag(EditorFlag::Modified, false);
            window.reset();
        }
        // An empty path, as Defaults passes, gives a window with no settings file at all.
        globals.settingsFile = file;
        window = std::make_unique<app::MainWindow>(globals, dialogs);
        window->show();
        // Events are processed so that showing the window takes effect before its position and
        // size are read.
        QApplication::processEvents();
    }
    void Reopen() { Reopen(SettingsFile()); }

    // The toggles follow the order of Remembered::toggles; wrap is the negation of WrapOff, so
    // true means wrapping is on.
    Remembered Shown() {
        return {
            Editor().Font(),
            window->pos(),
            window->size(),
            {Editor().Flag(EditorFlag::ShowWhitespace), Editor().Flag(EditorFlag::ShowLineBreaks),
             Editor().Flag(EditorFlag::ShowLineNumbers), Editor().Flag(EditorFlag::ShowRuler),
             !Editor().Flag(EditorFlag::WrapOff)},
            window->LastFolder(),
            window->RecentFilePaths()};
    }

    // A window that never had settings, for what "defaults" means.
    Remembered Defaults() {
        // The window with no settings file stays open afterwards, so a test that goes on with the
        // real file calls Reopen() again.
        Reopen(QString());
        return Shown();
    }

    void WriteSettings(const std::string& bytes) {
        // Creates the config folder first; opening the file for writing fails without it.
        QDir().mkpath(QFileInfo(SettingsFile()).absolutePath());
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Written by size rather than as a C string, so zero bytes and high bytes in `bytes` reach
        // the file unchanged.
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }

    // Texts are read as the menu shows them, with their "&1 " style prefixes.
    QStringList RecentMenuTexts() {
        QStringList texts;
        for (QAction* entry : window->RecentFilesMenu()->actions()) texts << entry->text();
        return texts;
    }
};

// Strings are compared through std::string so that failures print readable text; recent lists are
// joined with '|' so that order and count are checked in one comparison.
void ExpectSame(const Remembered& shown, const Remembered& expected) {
    EXPECT_EQ(shown.font, expected.font);
    EXPECT_EQ(shown.position, expected.position);
    EXPECT_EQ(shown.size, expected.size);
    EXPECT_EQ(shown.toggles, expected.toggles);
    EXPECT_EQ(shown.lastFolder.toStdString(), expected.lastFolder.toStdString());
    EXPECT_EQ(shown.recent.join('|').toStdString(), expected.recent.join('|').toStdString());
}

// A font other than the start-up one that this machine has.
platform::LogFont ChangedFont(const platform::LogFont& current) {
    // When no such family is found, the fixed fallback family is used instead.
    const QString family = app::CjkMonospaceFamily(20);
    QFont font(family.isEmpty() ? QStringLiteral("DejaVu Sans Mono") : family);
    // One pixel of height is -lfHeight, so a start-up lfHeight of -16 gives 16 + 7 = 23 pixels;
    // bold and italic make the font differ even when the family is the same.
    font.setPixelSize(-current.lfHeight + 7);
    font.setBold(true);
    font.setItalic(true);
    return app::ToLogFont(font);
}

TEST_F(Settings, WhatAWindowLeavesOnClosingTheNextOneStartsWith) {
    // The first window, over a settings file that does not exist yet, must look like a window with
    // no file at all.
    Reopen();
    ExpectSame(Shown(), Defaults());
    Reopen();

    const platform::LogFont font = ChangedFont(Editor().Font());
    ASSERT_FALSE(font == Editor().Font());
    // The font dialog's answer is queued before ChooseFont asks for it.
    dialogs.QueueFont(app::ToQFont(font));
    window->ChooseFont();
    window->move(120, 90);
    window->resize(600, 400);
    // Ten files opened: the list keeps the last eight, the most recent first.
    QStringList opened;
    // Each new file is prepended, so after the loop `opened` runs f9.asm down to f0.asm, the
    // newest first.
    for (int i = 0; i < 10; ++i) {
        opened.prepend(WriteFile(QStringLiteral("f%1.asm").arg(i), "nop\r\n"));
        ASSERT_TRUE(window->OpenPath(opened.front()));
    }
    // opened[5] is f4.asm; moving it gives f4, f9, f8, f7, f6, f5, f3, f2, f1, f0.
    ASSERT_TRUE(window->OpenPath(opened[5]));  // opened again: moves to the front
    opened.move(5, 0);
    // A new document saved into another folder: first in the list, its folder the last one.
    QDir(folder.path()).mkpath("saved");
    window->NewDocument();
    SetText("ret\r\n");
    dialogs.QueueSaveFile(folder.filePath("saved/last.asm"));
    ASSERT_TRUE(window->SaveDocument(false));
    // With last.asm in front there are eleven names, and only the first kCapacity of them are
    // expected in the list.
    opened.prepend(folder.filePath("saved/last.asm"));
    // Opening and saving show every mark again (the language does that): toggles come last.
    window->ToggleWhitespace();
    window->ToggleRuler();
    window->SetWordWrap(true);  // what the wrap toggle of the 查看 menu does
    const Remembered before = Shown();
    // Every mark is on after the save, so one toggle each turns whitespace and the ruler off,
    // while line breaks, line numbers and wrap stay on.
    ASSERT_EQ(before.toggles, std::vector<bool>({false, true, true, false, true}));
    ASSERT_EQ(before.recent, opened.mid(0, app::RecentFiles::kCapacity));
    ASSERT_EQ(before.lastFolder, folder.filePath("saved"));

    // The document was saved, so close is expected to succeed; the settings are read back only
    // after it.
    ASSERT_TRUE(window->close());
    EXPECT_TRUE(QFileInfo(SettingsFile()).isFile());
    // The wrap flag is stored in the INI file as the text "true".
    EXPECT_EQ(QSettings(SettingsFile(), QSettings::IniFormat).value("view/wrap").toString(),
              QStringLiteral("true"));
    Reopen();
    ExpectSame(Shown(), before);
    EXPECT_EQ(RecentMenuTexts().size(), app::RecentFiles::kCapacity);
    // The first menu entry carries the "&1 " prefix and the path in native separators.
    EXPECT_EQ(RecentMenuTexts().front(),
              QStringLiteral("&1 ") + QDir::toNativeSeparators(folder.filePath("saved/last.asm")));
    // None of the steps above may have shown a message box.
    EXPECT_TRUE(dialogs.Messages().empty());
}

TEST_F(Settings, AWindowClosedMaximizedComesBackMaximizedWithItsNormalPlace) {
    Reopen();
    window->move(100, 80);
    window->resize(500, 300);
    window->showMaximized();
    QApplication::processEvents();
    // Some platform plugins, the offscreen one among them, ignore maximizing; the rest of the test
    // would mean nothing there.
    if (!window->isMaximized()) GTEST_SKIP() << "this platform plugin does not maximize";
    ASSERT_TRUE(window->close());
    QSettings stored(SettingsFile(), QSettings::IniFormat);
    EXPECT_EQ(stored.value("window/maximized").toString(), QStringLiteral("true"));
    // The stored width and height are the normal size, 500 by 300, not the maximized size.
    EXPECT_EQ(stored.value("window/width").toInt(), 500);
    EXPECT_EQ(stored.value("window/height").toInt(), 300);
    Reopen();
    // Only the maximized state is checked after reopening.
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(Settings, ADamagedFileStartsWithDefaultsAndIsReplacedOnClosing) {
    const Remembered defaults = Defaults();
    const unsigned seed = TestSeed();
    SCOPED_TRACE("PELLICOR_TEST_SEED=" + std::to_string(seed));
    std::mt19937 random(seed);
    // Section headers mixed with broken keys and values, before and after the random bytes, so the
    // parser meets damage at several points.
    std::string garbage = "[window]\nx=\xff\xfe\x00=\n[[font]\nheight=-\x80\n";
    // 4096 bytes from a seeded generator; the seed is printed in the trace so a failure can be
    // repeated.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>(random() & 0xff);
    // An enormous recent-files count with one empty path must not make the reader allocate or list
    // anything.
    garbage += "\n[view]\nruler=\x01\n[recent]\nsize=99999999\n1\\path=\n";
    WriteSettings(garbage);
    Reopen();
    ExpectSame(Shown(), defaults);
    EXPECT_TRUE(dialogs.Messages().empty());

    window->ToggleLineNumbers();
    ASSERT_TRUE(window->close());
    Reopen();
    // Defaults show line numbers, so a false here can only come from a file that the closing
    // window rewrote.
    EXPECT_FALSE(Editor().Flag(EditorFlag::ShowLineNumbers)) << "the damaged file was replaced";
}

TEST_F(Settings, AnUnreadableOrUnwritableSettingsPlaceIsNeverFatal) {
    const Remembered defaults = Defaults();
    // A folder where the file should be: it can be neither read nor written.
    QDir().mkpath(SettingsFile());
    Reopen();
    ExpectSame(Shown(), defaults);
    window->ToggleRuler();
    // Closing still succeeds although the settings cannot be written.
    EXPECT_TRUE(window->close());
    // The directory is left in place rather than replaced.
    EXPECT_TRUE(QFileInfo(SettingsFile()).isDir());
    EXPECT_TRUE(dialogs.Messages().empty());
}

struct RangeCase {
    const char* name;
    std::string ini;
    // Which remembered values must be the defaults; the rest come from the file.
    bool defaultFont, defaultPlace, defaultRuler;
    // The number of recent files expected after reading.
    int recentCount;
};

// Each file holds one unusable value among good ones: only that value falls back.
TEST_F(Settings, ValuesOutOfRangeFallBackToDefaultsAlone) {
    const Remembered defaults = Defaults();
    const QString face = app::CjkMonospaceFamily(16);
    ASSERT_FALSE(face.isEmpty()) << "a fixed-pitch Chinese font is installed with the program";
    const std::string goodFont = "[font]\nface=" + face.toStdString() +
                                 "\nheight=-16\nweight=700\nitalic=false\nunderline=false\n"
                                 "strikeOut=false\ncharSet=1\npitchAndFamily=49\n";
    const std::string goodPlace = "[window]\nx=30\ny=40\nwidth=500\nheight=320\n";
    const std::string goodRuler = "[view]\nruler=false\n";
    // four entries with one duplicate and one empty path: only one.asm and two.asm survive, which
    // gives the count of 2 in the first case.
    const std::string fourRecent =
        "[recent]\nsize=4\n1\\path=/a/one.asm\n2\\path=/a/two.asm\n3\\path=/a/one.asm\n"
        "4\\path=\n";
    // Nine distinct entries, more than the menu holds, are cut to kCapacity.
    std::string nineRecent = "[recent]\nsize=9\n";
    for (int i = 1; i <= 9; ++i)
        nineRecent += std::to_string(i) + "\\path=/r/" + std::to_string(i) + ".asm\n";
    const RangeCase cases[] = {
        {"all good", goodFont + goodPlace + goodRuler + fourRecent, false, false, false, 2},
        {"unknown font face",
         "[font]\nface=No Such Face 4711\nheight=-16\nweight=700\nitalic=false\n"
         "underline=false\nstrikeOut=false\ncharSet=1\npitchAndFamily=49\n" +
             goodPlace + goodRuler,
         true, false, false, 0},
        {"font of one pixel",
         "[font]\nface=" + face.toStdString() +
             "\nheight=-1\nweight=700\nitalic=false\nunderline=false\nstrikeOut=false\n"
             "charSet=1\npitchAndFamily=49\n" +
             goodPlace + goodRuler,
         true, false, false, 0},
        {"font weight not a number",
         "[font]\nface=" + face.toStdString() +
             "\nheight=-16\nweight=heavy\nitalic=false\nunderline=false\nstrikeOut=false\n"
             "charSet=1\npitchAndFamily=49\n" +
             goodPlace + goodRuler,
         true, false, false, 0},
        {"window off every screen",
         goodFont + "[window]\nx=50000\ny=40000\nwidth=500\nheight=320\n" + goodRuler, false, true,
         false, 0},
        {"window above the screen's top",
         goodFont + "[window]\nx=30\ny=-2000\nwidth=500\nheight=320\n" + goodRuler, false, true,
         false, 0},
        {"window of no width", goodFont + "[window]\nx=30\ny=40\nwidth=0\nheight=320\n" + goodRuler,
         false, true, false, 0},
        {"absurdly large window",
         goodFont + "[window]\nx=30\ny=40\nwidth=500\nheight=900000\n" + goodRuler, false, true,
         false, 0},
        {"toggle that is no boolean", goodFont + goodPlace + "[view]\nruler=perhaps\n", false,
         false, true, 0},
        {"more recent files than the menu holds", goodFont + goodPlace + goodRuler + nineRecent,
         false, false, false, app::RecentFiles::kCapacity},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettings(c.ini);
        Reopen();
        const Remembered shown = Shown();
        EXPECT_EQ(shown.font == defaults.font, c.defaultFont);
        if (!c.defaultFont) {
            // Every good font line sets height -16, so a kept font must show exactly that.
            EXPECT_EQ(shown.font.lfHeight, -16);
        }
        // Position and size fall back together: a bad width alone still restores the default
        // position too.
        EXPECT_EQ(shown.position == defaults.position && shown.size == defaults.size,
                  c.defaultPlace);
        if (!c.defaultPlace) {
            // A kept place is exactly what goodPlace wrote.
            EXPECT_EQ(QRect(shown.position, shown.size), QRect(30, 40, 500, 320));
        }
        // toggles[3] is the ruler; every file that reads correctly sets it false, so true can only
        // mean the default was used.
        EXPECT_EQ(shown.toggles[3], c.defaultRuler);
        EXPECT_EQ(shown.recent.size(), c.recentCount) << shown.recent.join('|').toStdString();
        // None of the case files has a files section, so no last folder can appear.
        EXPECT_TRUE(shown.lastFolder.isEmpty());
    }
    // A last folder that no longer exists is forgotten; one that does is kept.
    WriteSettings("[files]\nlastFolder=" + folder.filePath("gone").toStdString() + "\n");
    Reopen();
    EXPECT_TRUE(window->LastFolder().isEmpty());
    WriteSettings("[files]\nlastFolder=" + folder.path().toStdString() + "\n");
    Reopen();
    EXPECT_EQ(window->LastFolder(), folder.path());
}

TEST_F(Settings, RecentFilesMenuOpensAfterAskingAndDropsFilesThatAreGone) {
    Reopen();
    QMenu* file = window->menuBar()->actions().front()->menu();
    QStringList order;
    for (QAction* item : file->actions()) order << (item->isSeparator() ? "-" : item->text());
    // The last four entries of the first menu must be a separator, the recent-files submenu, a
    // separator and the final item.
    EXPECT_EQ(order.mid(order.size() - 4), QStringList({"-", "&R.最近打开的文件", "-", "&E.退出"}));
    EXPECT_FALSE(window->RecentFilesMenu()->isEnabled()) << "nothing to offer yet";

    // The '&' in the name has to appear doubled in the menu text, as "a&&b.asm", so that it is
    // shown rather than taken as a mnemonic.
    const QString a = WriteFile("a&b.asm", "a\r\n");
    const QString b = WriteFile("b.asm", "b\r\n");
    ASSERT_TRUE(window->OpenPath(a));
    ASSERT_TRUE(window->OpenPath(b));
    EXPECT_TRUE(window->RecentFilesMenu()->isEnabled());
    EXPECT_EQ(RecentMenuTexts(),
              QStringList({"&1 " + QDir::toNativeSeparators(b),
                           "&2 " + QDir::toNativeSeparators(folder.filePath("a&&b.asm"))}));

    // Unsaved changes: Cancel keeps them and opens nothing.
    Editor().InsertTextAt(0, 0, "x");
    // b was opened last, so entry 1 of the menu is a; Cancel answers the question about the
    // unsaved "x".
    dialogs.QueueAnswer(MessageAnswer::Cancel);
    window->RecentFilesMenu()->actions().at(1)->trigger();
    EXPECT_EQ(window->CurrentPath(), b);
    EXPECT_EQ(Editor().GetText(), "xb\r\n");
    // No discards the change and opens a, which moves a to the front of the list.
    dialogs.QueueAnswer(MessageAnswer::No);
    window->RecentFilesMenu()->actions().at(1)->trigger();
    EXPECT_EQ(window->CurrentPath(), a);
    EXPECT_EQ(Editor().GetText(), "a\r\n");
    EXPECT_EQ(window->RecentFilePaths(), QStringList({a, b}));

    // A file that is gone: reported like any failed open, and no longer offered.
    ASSERT_TRUE(QFile::remove(b));
    dialogs.ClearRecords();
    // After a moved to the front, entry 1 is the deleted b.
    window->RecentFilesMenu()->actions().at(1)->trigger();
    ASSERT_EQ(dialogs.Messages().size(), 1u);
    EXPECT_EQ(dialogs.Messages()[0].icon, app::MessageIcon::Error);
    EXPECT_TRUE(dialogs.Messages()[0].text.contains(QDir::toNativeSeparators(b)));
    EXPECT_EQ(window->CurrentPath(), a);
    // A failed open removes b from both the list and the menu.
    EXPECT_EQ(window->RecentFilePaths(), QStringList({a}));
    EXPECT_EQ(RecentMenuTexts().size(), 1);
}

// The settings file stays the one users have: what QSettings writes, the shared store reads,
// and the other way round.
TEST(SettingsFile, QSettingsAndTheSharedStoreReadEachOthersFiles) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Paths with commas, '=', ';', backslashes, quotes, brackets, a leading '@', a leading space
    // and a tab: characters that INI quoting and escaping must carry through both ways.
    const QStringList paths = {QStringLiteral("/home/用户/汇编, 代码/demo.asm"),
                               QStringLiteral("/x/k=v;w.asm"),
                               QStringLiteral("/x/back\\slash.asm"),
                               QStringLiteral("/x/\"quoted\" [s].asm"),
                               QStringLiteral("@at.asm"),
                               QStringLiteral(" lead.asm"),
                               QStringLiteral("tab\there.asm")};
    const QString byQt = folder.filePath("qt.ini");
    {
        QSettings settings(byQt, QSettings::IniFormat);
        settings.setValue("font/face", QStringLiteral("新宋体"));
        settings.setValue("font/height", -16);
        settings.setValue("font/weight", 700);
        settings.setValue("font/italic", true);
        settings.setValue("font/underline", false);
        settings.setValue("font/strikeOut", false);
        // charSet and pitchAndFamily are written as uchar, the same type the store reads them
        // into.
        settings.setValue("font/charSet", static_cast<uchar>(134));
        settings.setValue("font/pitchAndFamily", static_cast<uchar>(49));
        settings.setValue("window/x", 120);
        // A negative y must survive, as it does for a window placed partly above the screen's
        // edge.
        settings.setValue("window/y", -8);
        settings.setValue("window/width", 700);
        settings.setValue("window/height", 560);
        settings.setValue("window/maximized", true);
        settings.setValue("view/ruler", false);
        settings.setValue("view/wrap", true);
        settings.setValue("files/lastFolder", QStringLiteral("/数据/a,b;c=d"));
        settings.beginWriteArray("recent", static_cast<int>(paths.size()));
        for (int i = 0; i < paths.size(); ++i) {
            settings.setArrayIndex(i);
            settings.setValue("path", paths[i]);
        }
        settings.endArray();
    }
    const app::StoredSettings read = app::LoadSettings(byQt.toStdString());
    ASSERT_TRUE(read.font.has_value());
    EXPECT_EQ(app::FaceNameUtf8(*read.font), "新宋体");
    EXPECT_EQ(read.font->lfHeight, -16);
    EXPECT_EQ(read.font->lfItalic, 1);
    // The placement fields are x, y, width, height and maximized, in that order.
    EXPECT_EQ(read.placement, (app::WindowPlacement{120, -8, 700, 560, true}));
    EXPECT_EQ(read.view.ruler, false);
    EXPECT_EQ(read.view.wrap, true);
    EXPECT_EQ(read.lastFolder, "/数据/a,b;c=d");
    QStringList readPaths;
    for (const std::string& path : read.recentFiles) readPaths << QString::fromStdString(path);
    EXPECT_EQ(readPaths, paths);

    const QString byStore = folder.filePath("store.ini");
    // The other direction: the store writes what it read, and QSettings has to parse it without
    // error.
    ASSERT_TRUE(app::SaveSettings(byStore.toStdString(), read));
    QSettings settings(byStore, QSettings::IniFormat);
    EXPECT_EQ(settings.status(), QSettings::NoError);
    EXPECT_EQ(settings.value("font/face").toString(), QStringLiteral("新宋体"));
    EXPECT_EQ(settings.value("font/charSet").toInt(), 134);
    EXPECT_EQ(settings.value("window/y").toInt(), -8);
    EXPECT_EQ(settings.value("window/maximized").toString(), QStringLiteral("true"));
    EXPECT_EQ(settings.value("files/lastFolder").toString(), QStringLiteral("/数据/a,b;c=d"));
    QStringList written;
    // beginReadArray returns the stored size, which the loop then walks.
    const int count = settings.beginReadArray("recent");
    for (int i = 0; i < count; ++i) {
        settings.setArrayIndex(i);
        written << settings.value("path").toString();
    }
    settings.endArray();
    EXPECT_EQ(written, paths);
}

TEST(SettingsLocation, OnThisSystemTheUsersConfigurationFolder) {
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    // XDG_CONFIG_HOME is pointed at a temporary folder so the path can be predicted.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
    const QString file = app::SettingsFilePath();
    // A variable that was unset reads back as a null array and is unset again rather than set to
    // empty; it is restored before the check so that a failure leaves the environment as it was.
    if (saved.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", saved);
    }
    EXPECT_EQ(file, config.filePath("pellicor/pellicor.ini"));
}

}  // namespace
}  // namespace apptest
