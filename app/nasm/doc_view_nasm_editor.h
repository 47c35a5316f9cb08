// NasmEditor straight over a CPfxEditDoc and, when there is one, its CPfxEditView.
#pragma once

#include "app/nasm/nasm_editor.h"

class CPfxEditDoc;
class CPfxEditView;

namespace nasm {

class DocViewNasmEditor final : public NasmEditor {
public:
    // Without a view the caret moves are dropped (the command-line converter has none).
    explicit DocViewNasmEditor(CPfxEditDoc& doc, CPfxEditView* view = nullptr)
        : m_doc(doc), m_view(view) {}
    std::string GetText() override;
    void GoToPosition(int line, int column) override;
    std::string DocumentPath() override;

private:
    CPfxEditDoc& m_doc;
    CPfxEditView* m_view;
};

}  // namespace nasm
