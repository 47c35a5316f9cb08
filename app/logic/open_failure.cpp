// Why a file could not be opened, in words for the user.
#include "app/logic/open_failure.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/file.h"
#include "platform/utf8_path.h"

namespace app {
namespace {

// Only opening tells: permission bits, ACLs and a file held open elsewhere all count.
bool IsReadable(const std::string& path) {
    platform::CFile file;
    if (file.Open(path, platform::CFile::modeRead)) return true;
    return file.LastError() != EACCES && file.LastError() != EPERM;
}

}  // namespace

std::string OpenFailureReason(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path native = platform::PathFromUtf8(path);
    std::error_code error;
    const fs::file_status status = fs::status(native, error);
    if (!fs::exists(status)) return "文件不存在。";
    if (fs::is_directory(status)) return "这是一个文件夹，不是文件。";
    if (!IsReadable(path)) return "没有读取这个文件的权限。";
    const uintmax_t size = fs::file_size(native, error);
    if (!error && size > static_cast<uintmax_t>(kLargestOpenableFile))
        return "文件太大（不能超过 2 GB）。";
    return "文件内容无法按 ANSI、UTF-8 或 UTF-16 解码。";
}

}  // namespace app
