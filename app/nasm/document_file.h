// A document file read as the editor reads it (the code page, UTF-8 or UTF-16 recognised), for
// the commands that work on a file without a window.
#pragma once

#include <string>

namespace nasm {

struct DocumentFile {
    bool loaded = false;
    std::string text;       // code-page bytes, as the editor's GetText gives them
    std::string directory;  // the file's absolute folder (UTF-8), for %include
    std::string error;      // why it could not be read (UTF-8)
};

DocumentFile ReadDocumentFile(const std::string& pathUtf8);

}  // namespace nasm
