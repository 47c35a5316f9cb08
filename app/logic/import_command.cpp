// 从置入代码导入: the dialog, the import, and the new document that receives the source.
#include "app/importer/import_input.h"
#include "app/importer/importer.h"
#include "app/logic/app_logic.h"

namespace app {
namespace {

constexpr const char* kImportTitle = "从置入代码导入";

}  // namespace

void AppLogic::ImportStatements() {
    ImportTextRequest request;
    request.byteComments = m_importByteComments;
    request.clipboardFits = [](const std::string& text) { return importer::LooksImportable(text); };
    for (;;) {
        const std::optional<ImportTextAnswer> answer = m_dialogs.AskImportText(request);
        if (!answer) return;
        m_importByteComments = answer->byteComments;
        const importer::ImportReport report =
            importer::ImportText(answer->text, importer::ImportOptions{answer->byteComments},
                                 importer::ImportPlace::ForThisProgram());
        if (!report.readOk) {
            // Nothing is created; the dialog comes back with the text so it can be corrected.
            m_dialogs.Message({importer::DescribeImport(report), kImportTitle, MessageIcon::Warning,
                               MessageButtons::Ok});
            request.text = answer->text;
            request.byteComments = answer->byteComments;
            continue;
        }
        if (!report.ran) {
            m_dialogs.Message({importer::DescribeImport(report), kImportTitle, MessageIcon::Error,
                               MessageButtons::Ok});
            return;
        }
        if (!CheckModified()) return;
        m_editor.SetText(report.source);
        m_currentPath.clear();
        m_lossySourcePath.clear();
        m_editor.SetTitle(std::string());
        // Never saved: closing the window asks about it.
        m_editor.SetFlag(EditorFlag::Modified, true);
        UpdateTitle();
        DocumentReplaced();
        UpdateStatus();
        m_dialogs.Message({importer::DescribeImport(report), kImportTitle,
                           report.exact ? MessageIcon::Information : MessageIcon::Warning,
                           MessageButtons::Ok});
        return;
    }
}

}  // namespace app
