// UTF-8 <-> ANSI code page through UTF-16 (Qt for UTF-8, the platform tables for the page).
#include "app/nasm/code_page_text.h"

#include <QString>

#include "platform/code_page.h"

namespace nasm {

std::string Utf8ToCodePage(std::string_view utf8) {
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    return platform::AnsiCodePage().FromUtf16(text.toStdU16String());
}

std::string CodePageToUtf8(std::string_view bytes) {
    const std::u16string units = platform::AnsiCodePage().ToUtf16(std::string(bytes));
    return QString::fromStdU16String(units).toStdString();
}

}  // namespace nasm
