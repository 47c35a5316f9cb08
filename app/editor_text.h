// Conversions between the toolkit's Unicode strings and the editor's code-page bytes.
#pragma once

#include <QString>
#include <string>

namespace app {

// Characters the code page lacks become its default character.
std::string ToEditorText(const QString& text);
QString FromEditorText(const std::string& bytes);

// Whether every character of the text survives the trip to the code page and back.
bool FitsEditorCodePage(const QString& text);

// The code page's name for messages, e.g. "GBK (936)".
QString CodePageName();

}  // namespace app
