// The program's resources against the shared tables: the menu bar item by item, one hot key
// for every key a menu item shows, the version information and the manifest.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "app/logic/main_menu.h"
#include "app/win32/resources/command_ids.h"
#include "app/win32/win32_text.h"
#include "platform/win32/windows_api.h"

namespace win32apptest {
namespace {

using app::MenuItem;

// With a null name this is the running executable, so every resource below is looked up in this
// test program's own image.
HINSTANCE Module() {
    return GetModuleHandleW(nullptr);
}

struct LoadedItem {
    std::wstring caption;
    UINT id = 0;
    UINT type = 0;
    HMENU submenu = nullptr;
};

// Reads by position (the TRUE argument); cch of 255 leaves room for the terminator in the
// 256-character buffer, and a failed read is reported yet still returns an empty item.
LoadedItem ItemAt(HMENU menu, int position) {
    LoadedItem item;
    wchar_t text[256] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = 255;
    EXPECT_TRUE(GetMenuItemInfoW(menu, position, TRUE, &info));
    item.caption = text;
    item.id = info.wID;
    item.type = info.fType;
    item.submenu = info.hSubMenu;
    return item;
}

// Walks the loaded menu beside the table; every difference is one failure naming its place.
void ExpectSameMenu(HMENU menu, const std::vector<MenuItem>& items, const std::string& where) {
    // An ASSERT here returns from this call only, so one wrong count stops this submenu's walk but
    // not its parent's.
    ASSERT_EQ(GetMenuItemCount(menu), static_cast<int>(items.size())) << where;
    for (size_t position = 0; position < items.size(); ++position) {
        const MenuItem& expected = items[position];
        const LoadedItem loaded = ItemAt(menu, static_cast<int>(position));
        // Names the spot for messages: where "X", position 3 and caption "Y" give "X/3 Y", and
        // nested submenus extend it.
        const std::string place = where + "/" + std::to_string(position) + " " + expected.caption;
        switch (expected.kind) {
            case MenuItem::Kind::Separator:
                EXPECT_TRUE(loaded.type & MFT_SEPARATOR) << place;
                break;
            case MenuItem::Kind::Command: {
                std::string caption = expected.caption;
                // keys is a C string; empty means no hot key, otherwise the menu shows it after a
                // tab.
                if (*expected.keys != '\0') caption += std::string("\t") + expected.keys;
                EXPECT_EQ(app::Utf8FromWide(loaded.caption), caption) << place;
                EXPECT_EQ(loaded.id, static_cast<UINT>(expected.command)) << place;
                EXPECT_EQ(loaded.submenu, nullptr) << place;
                break;
            }
            case MenuItem::Kind::Submenu:
                EXPECT_EQ(app::Utf8FromWide(loaded.caption), expected.caption) << place;
                ASSERT_NE(loaded.submenu, nullptr) << place;
                // The place becomes the prefix for the submenu's own items.
                ExpectSameMenu(loaded.submenu, expected.items, place);
                break;
            case MenuItem::Kind::RecentFiles:
                EXPECT_EQ(app::Utf8FromWide(loaded.caption), expected.caption) << place;
                // Only the caption and that a submenu exists are checked; its items are not
                // compared with the table.
                EXPECT_NE(loaded.submenu, nullptr) << place;
                break;
        }
    }
}

TEST(ProgramResources, MenuBarIsTheSharedTableWithEveryMnemonicAndHotKeyText) {
    const HMENU bar = LoadMenuW(Module(), MAKEINTRESOURCEW(IDR_MAIN_MENU));
    ASSERT_NE(bar, nullptr);
    const std::vector<MenuItem>& table = app::MainMenu();
    // Every top-level entry must open a submenu, whose items are then checked against the table.
    ASSERT_EQ(GetMenuItemCount(bar), static_cast<int>(table.size()));
    for (size_t index = 0; index < table.size(); ++index) {
        const LoadedItem top = ItemAt(bar, static_cast<int>(index));
        EXPECT_EQ(app::Utf8FromWide(top.caption), table[index].caption);
        ASSERT_NE(top.submenu, nullptr);
        ExpectSameMenu(top.submenu, table[index].items, table[index].caption);
    }
    // Skipped if an ASSERT above ends the test early.
    DestroyMenu(bar);
}

// "Ctrl+Shift+F3" as an accelerator entry's flags and key.
ACCEL Parse(const std::string& keys) {
    ACCEL accel{};
    // FVIRTKEY is always set, so every key below is a virtual-key code.
    accel.fVirt = FVIRTKEY;
    std::stringstream parts(keys);
    std::string part;
    while (std::getline(parts, part, '+')) {
        if (part == "Ctrl") {
            accel.fVirt |= FCONTROL;
        } else if (part == "Shift") {
            accel.fVirt |= FSHIFT;
        } else if (part == "Alt") {
            accel.fVirt |= FALT;
        } else if (part.size() == 1) {
            // A single character is taken as its own code, as letters and digits match their
            // virtual-key codes in upper case.
            accel.key = static_cast<WORD>(part[0]);
        } else {
            // Any longer part is read as a function key: "Ctrl+Shift+F3" gives FCONTROL|FSHIFT and
            // VK_F1 + 3 - 1, which is VK_F3; a part that is not F plus a number makes std::stoi
            // throw.
            accel.key = static_cast<WORD>(VK_F1 + std::stoi(part.substr(1)) - 1);
        }
    }
    return accel;
}

// Recurses into every item's children; the map is keyed by the shown text, so two items showing
// the same keys leave the later command.
void CollectHotKeys(const std::vector<MenuItem>& items, std::map<std::string, UINT>& keys) {
    for (const MenuItem& item : items) {
        if (item.kind == MenuItem::Kind::Command && *item.keys != '\0')
            keys[item.keys] = static_cast<UINT>(item.command);
        CollectHotKeys(item.items, keys);
    }
}

std::string Describe(const ACCEL& accel) {
    // ACCEL has no ordering, so flags and key as text serve as the map key.
    return std::to_string(accel.fVirt) + ":" + std::to_string(accel.key);
}

TEST(ProgramResources, HotKeyTableHoldsExactlyTheMenusKeys) {
    std::map<std::string, UINT> menuKeys;
    CollectHotKeys(app::MainMenu(), menuKeys);
    ASSERT_FALSE(menuKeys.empty());
    std::map<std::string, UINT> expected;
    for (const auto& [keys, command] : menuKeys) expected[Describe(Parse(keys))] = command;

    const HACCEL table = LoadAcceleratorsW(Module(), MAKEINTRESOURCEW(IDR_ACCELERATORS));
    ASSERT_NE(table, nullptr);
    // With a null buffer the call returns the entry count; the second call fills the vector.
    std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
    CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
    DestroyAcceleratorTable(table);
    std::map<std::string, UINT> loaded;
    for (const ACCEL& accel : entries) {
        ACCEL plain = accel;
        plain.fVirt &= FVIRTKEY | FCONTROL | FSHIFT | FALT;  // the end-of-table mark aside
        // emplace fails when the same flags and key already hold an entry, so a duplicate is
        // reported once per repeat.
        EXPECT_TRUE(loaded.emplace(Describe(plain), accel.cmd).second)
            << "one key twice: " << Describe(plain);
    }
    // Equal maps mean every menu key is present with its command and the table has no extra keys.
    EXPECT_EQ(loaded, expected);
}

// Returns an empty string whenever the size, the data or the value cannot be read.
std::wstring VersionValue(const std::wstring& name) {
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(program, &ignored);
    if (size == 0) return {};
    std::vector<BYTE> data(size);
    if (!GetFileVersionInfoW(program, 0, size, data.data())) return {};
    void* value = nullptr;
    UINT length = 0;
    // Only this one language and code page block is searched; a value stored under any other block
    // reads as empty.
    const std::wstring path = L"\\StringFileInfo\\080404b0\\" + name;
    if (!VerQueryValueW(data.data(), path.c_str(), &value, &length) || length == 0) return {};
    // value points into data, so the string is copied out before data goes.
    return std::wstring(static_cast<const wchar_t*>(value));
}

TEST(ProgramResources, VersionInformationManifestAndIconAreThere) {
    EXPECT_EQ(VersionValue(L"ProductName"), L"Pellicor");
    EXPECT_FALSE(VersionValue(L"FileVersion").empty());
    EXPECT_EQ(VersionValue(L"OriginalFilename"), L"pellicor.exe");

    // Resource type 24 is RT_MANIFEST.
    const HRSRC manifest = FindResourceW(Module(), MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));
    ASSERT_NE(manifest, nullptr);
    const auto* bytes = static_cast<const char*>(LockResource(LoadResource(Module(), manifest)));
    // A resource carries no terminator, so the length comes from SizeofResource.
    const std::string text(bytes, SizeofResource(Module(), manifest));
    EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(text.find("version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(text.find("PerMonitorV2"), std::string::npos);

    EXPECT_NE(LoadIconW(Module(), MAKEINTRESOURCEW(IDI_PROGRAM)), nullptr);
    BITMAP strip{};
    const HBITMAP pictures = LoadBitmapW(Module(), MAKEINTRESOURCEW(IDB_TOOL_EXTRA));
    ASSERT_NE(pictures, nullptr);
    GetObjectW(pictures, sizeof strip, &strip);
    // Four 16-pixel pictures side by side in one strip.
    EXPECT_EQ(strip.bmWidth, 4 * 16);
    EXPECT_EQ(strip.bmHeight, 16);
    DeleteObject(pictures);
}

// The resource script's ids are the logic's command numbers.
static_assert(IDM_NEW == static_cast<int>(app::Command::New));
// Checked at compile time: a mismatch stops the build instead of failing a test.
static_assert(IDM_SAVE_AS == static_cast<int>(app::Command::SaveAs));
static_assert(IDM_TOGGLE_WORD_WRAP == static_cast<int>(app::Command::ToggleWordWrap));
static_assert(IDM_COMPILE_TO_FILE == static_cast<int>(app::Command::CompileToFile));
static_assert(IDM_IMPORT_STATEMENTS == static_cast<int>(app::Command::ImportStatements));
static_assert(IDM_TRIAL_RUN == static_cast<int>(app::Command::TrialRun));
static_assert(IDM_ABOUT == static_cast<int>(app::Command::About));
static_assert(IDM_TOGGLE_BYTES_MARGIN == static_cast<int>(app::Command::ToggleBytesMargin));

}  // namespace
}  // namespace win32apptest
