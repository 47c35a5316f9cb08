// The terminal's character set from the user's locale, asked without changing ours.
#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#include <cctype>
#include <string>

#include "platform/console.h"
#include "platform/program_location.h"

namespace platform {
namespace {

bool NamesUtf8(std::string text) {
    std::string folded;
    for (char c : text) {
        if (c != '-' && c != '_')
            folded += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return folded == "utf8";
}

// The locale name that decides LC_CTYPE, as setlocale(LC_CTYPE, "") would read it.
std::string CharacterLocaleName() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const std::string value = EnvironmentVariable(name);
        if (!value.empty()) return value;
    }
    return "C";
}

}  // namespace

bool StandardOutputIsUtf8Terminal() {
    if (::isatty(STDOUT_FILENO) == 0) return false;
    const std::string name = CharacterLocaleName();
    // The installed locale knows its character set; one that is not installed is judged by
    // the codeset part of its name ("zh_CN.UTF-8", "C.utf8").
    if (locale_t locale = ::newlocale(LC_CTYPE_MASK, name.c_str(), nullptr)) {
        const bool utf8 = NamesUtf8(::nl_langinfo_l(CODESET, locale));
        ::freelocale(locale);
        return utf8;
    }
    const size_t dot = name.find('.');
    if (dot == std::string::npos) return false;
    return NamesUtf8(name.substr(dot + 1, name.find('@', dot) - dot - 1));
}

void SetStandardOutputBinary() {}

}  // namespace platform
