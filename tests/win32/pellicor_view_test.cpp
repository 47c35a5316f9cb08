// The Win32 developer program run as a user would start it: it opens a GBK file, paints it and
// saves pictures of its window that show the scripted column selection.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win32/windows_api.h"

namespace {

std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L"\\/") + 1);
}

std::wstring TempFile(const wchar_t* name) {
    wchar_t folder[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, folder);
    return std::wstring(folder) + L"pellicor_view_test_" + std::to_wstring(GetCurrentProcessId()) +
           L"_" + name;
}

void WriteBytes(const std::wstring& path, const std::string& bytes) {
    std::ofstream out(path.c_str(), std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the program with `arguments` and returns its exit code (-1: it did not end in time).
int RunProgram(const std::wstring& arguments) {
    std::wstring commandLine = L"\"" + ProgramFolder() + L"pellicor-view.exe\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        return -2;
    }
    DWORD code = static_cast<DWORD>(-1);
    if (WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0) {
        GetExitCodeProcess(process.hProcess, &code);
    } else {
        TerminateProcess(process.hProcess, 1);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(code);
}

// A 24-bit BMP file's pixels, top row first, as 0xRRGGBB.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

bool ReadBmp(const std::wstring& path, Picture& picture) {
    std::ifstream in(path.c_str(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER) || bytes[0] != 'B' ||
        bytes[1] != 'M') {
        return false;
    }
    BITMAPFILEHEADER file;
    BITMAPINFOHEADER info;
    std::memcpy(&file, bytes.data(), sizeof file);
    std::memcpy(&info, bytes.data() + sizeof file, sizeof info);
    if (info.biBitCount != 24 || info.biCompression != BI_RGB || info.biHeight <= 0) return false;
    picture.width = info.biWidth;
    picture.height = info.biHeight;
    const size_t stride = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t{3};
    if (bytes.size() < file.bfOffBits + stride * picture.height) return false;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(bytes.data() + file.bfOffBits +
                                                                 stride * (picture.height - 1 - y));
        for (int x = 0; x < picture.width; ++x) {
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                (uint32_t{row[x * 3 + 2]} << 16) | (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3];
        }
    }
    return true;
}

// The bounding box of the pixels that differ between two pictures of one size.
struct Difference {
    int count = 0;
    RECT box{INT_MAX, INT_MAX, -1, -1};
};

Difference Compare(const Picture& a, const Picture& b) {
    Difference difference;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (a.At(x, y) == b.At(x, y)) continue;
            ++difference.count;
            difference.box.left = std::min<LONG>(difference.box.left, x);
            difference.box.top = std::min<LONG>(difference.box.top, y);
            difference.box.right = std::max<LONG>(difference.box.right, x + 1);
            difference.box.bottom = std::max<LONG>(difference.box.bottom, y + 1);
        }
    }
    return difference;
}

TEST(PellicorView, PicturesShowTheFileAndTheScriptedColumnSelection) {
    // Eight lines of GBK text with Chinese comments; the selection covers lines 2 to 4.
    std::string source;
    for (int i = 0; i < 8; ++i) {
        source +=
            "    mov eax, " + std::to_string(i) + "    ; \xD6\xD0\xCE\xC4\xD7\xA2\xCA\xCD\r\n";
    }
    const std::wstring file = TempFile(L"source.asm");
    WriteBytes(file, source);
    const std::wstring plain = TempFile(L"plain.bmp");
    const std::wstring selected = TempFile(L"selected.bmp");
    const std::wstring empty = TempFile(L"empty.bmp");
    const std::wstring quoted = L"\"" + file + L"\"";
    const std::wstring delay = L" --screenshot-delay 500";
    ASSERT_EQ(RunProgram(quoted + L" --screenshot \"" + plain + L"\"" + delay), 0);
    ASSERT_EQ(RunProgram(quoted + L" --column-select 1 4 3 11 --screenshot \"" + selected + L"\"" +
                         delay),
              0);
    ASSERT_EQ(RunProgram(L"--screenshot \"" + empty + L"\"" + delay), 0);

    Picture withText, withSelection, withoutText;
    ASSERT_TRUE(ReadBmp(plain, withText));
    ASSERT_TRUE(ReadBmp(selected, withSelection));
    ASSERT_TRUE(ReadBmp(empty, withoutText));
    ASSERT_GT(withText.width, 600);  // the client area of the program's window
    ASSERT_GT(withText.height, 400);
    ASSERT_EQ(withSelection.width, withText.width);
    ASSERT_EQ(withSelection.height, withText.height);
    ASSERT_EQ(withoutText.width, withText.width);

    // The file's eight lines were painted: the pictures differ over their rows only.
    const Difference text = Compare(withText, withoutText);
    EXPECT_GT(text.count, 1000);
    EXPECT_LT(text.box.bottom, withText.height / 2);

    // The selection changes a block of three rows that starts right of the line numbers and
    // is narrower than the text of the lines.
    const Difference selection = Compare(withText, withSelection);
    ASSERT_GT(selection.count, 0);
    const int rowHeight = (text.box.bottom - text.box.top) / 8;
    EXPECT_NEAR(selection.box.bottom - selection.box.top, 3 * rowHeight, rowHeight / 2);
    EXPECT_GT(selection.box.top, text.box.top + rowHeight / 2);
    EXPECT_GT(selection.box.left, text.box.left);
    EXPECT_LT(selection.box.right, text.box.right);

    for (const std::wstring& path : {file, plain, selected, empty}) DeleteFileW(path.c_str());
}

}  // namespace
