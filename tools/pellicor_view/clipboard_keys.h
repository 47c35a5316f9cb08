// The developer program's clipboard keys, split window and scripted clipboard runs.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "editor/view/kiv_code_editor_view.h"

class QSplitter;
class QWidget;
class CPfxEditDoc;
class EditInfo;

namespace platform {
class QtEditorHost;
}

// Ctrl+C, Ctrl+X, Ctrl+V (Shift+Insert too), Ctrl+Shift+V pastes as a block and
// Ctrl+Alt+V appends the clipboard's lines to the rows; Ctrl+A selects all. Each acts on
// the view whose window has the focus.
void InstallClipboardKeys(QWidget& window, std::vector<CPfxEditView*> views);

// A second view of the same document beside the first one in a splitter, to try dragging
// between the two views of one document.
class SplitWindow {
public:
    SplitWindow(platform::QtEditorHost& first, CPfxEditDoc& doc, EditInfo& language);
    ~SplitWindow();
    SplitWindow(const SplitWindow&) = delete;
    SplitWindow& operator=(const SplitWindow&) = delete;

    QWidget& Top();
    CPfxEditView& Second() { return m_second; }

private:
    platform::QtEditorHost& m_first;
    CPfxEditDoc& m_doc;
    CKivCodeEditorView m_second;
    std::unique_ptr<QSplitter> m_splitter;
    platform::QtEditorHost* m_secondHost = nullptr;  // owned by the splitter
};

// For scripts: "copy-all" selects the whole text and copies it, printing "copied" once the
// clipboard holds it (the program keeps running: the clipboard's owner must stay alive);
// "paste-to" pastes at the caret, writes the document's bytes (CR LF between lines) to the
// file `argument`, and quits.
void RunClipboardScript(CPfxEditView& view, const QString& mode, const QString& argument);
