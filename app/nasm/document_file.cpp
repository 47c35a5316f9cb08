// Reading a document file through the document class, so the commands see the same bytes as
// the editor would.
#include "app/nasm/document_file.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "app/nasm/doc_view_nasm_editor.h"
#include "editor/document/pfx_edit_doc.h"
#include "platform/utf8_path.h"

namespace nasm {

DocumentFile ReadDocumentFile(const std::string& pathUtf8) {
    namespace fs = std::filesystem;
    DocumentFile file;
    const fs::path path = platform::PathFromUtf8(pathUtf8);
    std::error_code error;
    if (!fs::is_regular_file(path, error) || !std::ifstream(path, std::ios::binary).good()) {
        file.error = "cannot read the input file " + pathUtf8;
        return file;
    }
    const fs::path absolute = fs::absolute(path, error);
    CPfxEditDoc doc;
    if (error || !doc.OnOpenDocument(platform::Utf8FromPath(absolute))) {
        file.error = "cannot load " + pathUtf8 + ": " + doc.LastError();
        return file;
    }
    file.text = DocViewNasmEditor(doc).GetText();
    file.directory = platform::Utf8FromPath(absolute.parent_path());
    file.loaded = true;
    return file;
}

}  // namespace nasm
