// Conversions between the toolkit's Unicode strings and the editor's code-page bytes.
#include "app/editor_text.h"

#include "platform/code_page.h"

namespace app {

std::string ToEditorText(const QString& text) {
    return platform::AnsiCodePage().FromUtf16(text.toStdU16String());
}

QString FromEditorText(const std::string& bytes) {
    return QString::fromStdU16String(platform::AnsiCodePage().ToUtf16(bytes));
}

// No output buffer is passed; only the usedDefault flag is read. It is set when some character had
// to become the code page's default character.
bool FitsEditorCodePage(const QString& text) {
    const std::u16string units = text.toStdU16String();
    bool usedDefault = false;
    platform::AnsiCodePage().FromUtf16(units.data(), static_cast<int>(units.size()), nullptr, 0,
                                       &usedDefault);
    return !usedDefault;
}

// The four CJK code pages get readable names; any other shows its number, e.g. 1252 gives "代码页
// 1252".
QString CodePageName() {
    const int number = platform::AnsiCodePage().Number();
    switch (number) {
    case 932: return QStringLiteral("Shift-JIS (932)");
    case 936: return QStringLiteral("GBK (936)");
    case 949: return QStringLiteral("UHC (949)");
    case 950: return QStringLiteral("Big5 (950)");
    default: break;
    }
    return QStringLiteral("代码页 %1").arg(number);
}

}  // namespace app
