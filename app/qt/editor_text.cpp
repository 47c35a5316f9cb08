// Conversions between the toolkit's Unicode strings and the editor's code-page bytes.
#include "app/qt/editor_text.h"

#include "platform/code_page.h"

namespace app {

std::string ToEditorText(const QString& text) {
    return platform::AnsiCodePage().FromUtf16(text.toStdU16String());
}

QString FromEditorText(const std::string& bytes) {
    return QString::fromStdU16String(platform::AnsiCodePage().ToUtf16(bytes));
}

}  // namespace app
