// Conversions between the toolkit's Unicode strings and the editor's code-page bytes.
#pragma once

#include <QString>
#include <string>

namespace app {

// Characters the code page lacks become its default character.
std::string ToEditorText(const QString& text);
QString FromEditorText(const std::string& bytes);

}  // namespace app
