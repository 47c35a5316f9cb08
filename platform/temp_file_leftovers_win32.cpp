// Windows cleanup of temporary files left by saves that were killed before they swapped them in.
//
// Which leftovers may go: plain files (not folders or reparse points) named exactly as a save
// of the same target names its temporary file, that no live save holds open, untouched for a
// minute. A save keeps its temporary file open with read-only sharing until it swaps it in,
// so the cleanup's open without sharing fails while any save still writes it: the open handle
// is the lock. The minute covers the moment between closing and swapping. Whether this user
// may delete a file is left to its access rights.
#include <windows.h>

#include "platform/temp_file_leftovers.h"
#include "platform/wide_path_win32.h"

namespace platform {
namespace {

// How long a temporary file must be untouched before it counts as left over.
constexpr ULONGLONG kMinimumIdle100ns = 60ull * 10'000'000ull;

ULONGLONG Ticks(const FILETIME& time) {
    return (static_cast<ULONGLONG>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
}

bool IsIdle(const FILETIME& lastWrite) {
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    return Ticks(lastWrite) + kMinimumIdle100ns <= Ticks(now);
}

bool IsPlainFile(DWORD attributes) {
    return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0;
}

// The folder part of a path with either separator, and "." for a bare name.
std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    if (slash == std::wstring::npos) return L".";
    return path.substr(0, slash + 1);
}

std::wstring NameOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"/\\");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

// Deletes one candidate when it is still idle and nobody has it open.
void RemoveIfAbandoned(const std::wstring& path) {
    HANDLE handle = ::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, 0, nullptr,
                                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(handle, &info) && IsPlainFile(info.dwFileAttributes) &&
        IsIdle(info.ftLastWriteTime)) {
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        ::SetFileInformationByHandle(handle, FileDispositionInfo, &disposition, sizeof disposition);
    }
    ::CloseHandle(handle);
}

}  // namespace

void RemoveLeftoverTempFiles(const std::string& targetPath, const std::string& keepPath) {
    std::wstring target;
    std::wstring keep;
    if (!WideFromUtf8(targetPath, target) || !WideFromUtf8(keepPath, keep)) return;
    const std::wstring folder = FolderOf(target);
    const std::string targetName = Utf8FromWide(NameOf(target));
    const std::wstring keepName = NameOf(keep);
    WIN32_FIND_DATAW found{};
    HANDLE search =
        ::FindFirstFileW((folder == L"." ? std::wstring(L"*") : folder + L"*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        const std::wstring name = found.cFileName;
        if (name == keepName || !IsPlainFile(found.dwFileAttributes)) continue;
        if (!IsTempFileNameFor(Utf8FromWide(name), targetName)) continue;
        RemoveIfAbandoned(folder == L"." ? name : folder + name);
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

void MarkTempFileInUse(std::intptr_t) {
    // Nothing to add on Windows: the save opened the file with read-only sharing, and that
    // open handle is what keeps the cleanup away (see above).
}

}  // namespace platform
