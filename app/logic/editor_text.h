// Between UTF-8 (dialog texts, messages, the settings file) and the editor's code-page bytes.
#pragma once

#include <string>

#include "platform/font.h"

namespace app {

// Characters the code page lacks become its default character.
std::string EditorTextFromUtf8(const std::string& utf8);
std::string Utf8FromEditorText(const std::string& bytes);

// Whether every character of the UTF-8 text survives the trip to the code page and back.
bool FitsEditorCodePage(const std::string& utf8);

// The code page's name for messages, e.g. "GBK (936)".
std::string CodePageName();

// A font record's face name (code-page bytes in the record) as UTF-8.
std::string FaceNameUtf8(const platform::LogFont& font);

}  // namespace app
