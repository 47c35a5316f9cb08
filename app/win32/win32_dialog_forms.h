// The shared logic's dialog requests in the forms the system dialogs take, and their answers
// back: file filter lists, start folders, message box styles, typed numbers, fonts.
#pragma once

#include <optional>
#include <string>

#include "app/logic/user_dialogs.h"
#include "platform/font.h"
#include "platform/win32/windows_api.h"

namespace app::dlg {

// "汇编文件(*.asm *.inc);;所有文件(*)" as a file dialog's filter list: pairs of display text and
// patterns ("汇编文件(*.asm;*.inc)", "*.asm;*.inc", "所有文件(*.*)", "*.*"), each ending in a
// null, the list in a second null. An entry without patterns matches every file.
std::wstring FilterList(const std::string& filters);
// The entry of the list that a file dialog's 1-based filter index names; the first for an
// index out of range.
std::string FilterEntry(const std::string& filters, unsigned index);

// Where a file dialog starts: a folder and the file name offered in it.
struct StartName {
    std::string folder;
    std::string file;
    friend bool operator==(const StartName&, const StartName&) = default;
};
// A request's initial name is a folder (when `isFolder`) or a path whose last part is the
// offered name; either separator counts.
StartName SplitStartName(const std::string& initial, bool isFolder);

// MessageBoxW's style for a request; the caption when the request leaves it empty.
UINT MessageBoxStyle(const MessageRequest& request);
inline constexpr wchar_t kDefaultCaption[] = L"Pellicor";
// MessageBoxW's result as the answer; anything unexpected is the button set's "no harm" one.
MessageAnswer AnswerOf(int result, MessageButtons buttons);

// A typed integer: blanks around it, an optional sign, digits; the full-width forms an input
// method gives count too. Nothing for empty, malformed or out-of-range text.
std::optional<int> ParseInteger(const std::wstring& text);

// A font chosen in the font dialog as the editor's record (face in the ANSI code page,
// shortened at a character boundary to fit).
platform::LogFont LogFontFromWin32(const LOGFONTW& font);

}  // namespace app::dlg
