// Between UTF-8 and the editor's code-page bytes.
#include "app/logic/editor_text.h"

#include <cstring>

#include "app/nasm/code_page_text.h"
#include "platform/code_page.h"

namespace app {

std::string EditorTextFromUtf8(const std::string& utf8) {
    return nasm::Utf8ToCodePage(utf8);
}

std::string Utf8FromEditorText(const std::string& bytes) {
    return nasm::CodePageToUtf8(bytes);
}

bool FitsEditorCodePage(const std::string& utf8) {
    // A character the code page lacks turns into its default character on the way out and so
    // cannot come back as itself, which makes the round trip differ from the input.
    return Utf8FromEditorText(EditorTextFromUtf8(utf8)) == utf8;
}

std::string CodePageName() {
    const int number = platform::AnsiCodePage().Number();
    switch (number) {
        case 932:
            return "Shift-JIS (932)";
        case 936:
            return "GBK (936)";
        case 949:
            return "UHC (949)";
        case 950:
            return "Big5 (950)";
        // Any other code page is named by its number, so 1252 gives "代码页 1252".
        default:
            break;
    }
    return "代码页 " + std::to_string(number);
}

std::string FaceNameUtf8(const platform::LogFont& font) {
    // strnlen stops at the end of the array, so a face name that fills it with no terminating zero
    // is still read only within the record.
    return Utf8FromEditorText(
        std::string(font.lfFaceName, strnlen(font.lfFaceName, sizeof font.lfFaceName)));
}

}  // namespace app
