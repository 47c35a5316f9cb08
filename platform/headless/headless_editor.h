// A ready editor for tests: a document, one view on a headless window, keys and input methods.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/headless/headless_window.h"

class HeadlessEditor {
public:
    // A new empty document with one view, created, initially updated and sized to the client
    // area, with the fixed-metric headless font measured and the focus given to the view.
    static std::unique_ptr<HeadlessEditor> Create(int clientWidth, int clientHeight);
    // The same with a view of a derived class (for example the host-embedded view).
    static std::unique_ptr<HeadlessEditor> CreateWithView(std::unique_ptr<CPfxEditView> view,
                                                          int clientWidth, int clientHeight);
    ~HeadlessEditor();
    HeadlessEditor(const HeadlessEditor&) = delete;
    HeadlessEditor& operator=(const HeadlessEditor&) = delete;

    CPfxEditDoc& Doc() { return *m_doc; }
    CPfxEditView& View() { return *m_view; }
    platform::HeadlessWindow& Window() { return *m_window; }

    // Replaces the text (ANSI bytes, any line breaks), as loading does, and lays the view out.
    void SetText(const std::string& bytes);

    // Keys as the window system delivers them: the key-down with the modifier states, and
    // typed bytes one OnChar at a time.
    void PressKey(int virtualKey, bool shift = false, bool ctrl = false);
    void TypeChar(unsigned char byte);
    void TypeBytes(const std::string& bytes);
    // An input method's result string, in code-page bytes.
    void CommitIme(const std::string& bytes);

    // Notices the document reported, as (code, value), oldest first.
    const std::vector<std::pair<int, int>>& Notices() const;
    // Events raised towards the host, oldest first; a handler result for CharsTyped can be set.
    const std::vector<EditorEvent>& Events() const;
    void SetCharsTypedResult(bool hasResult, int result);
    void ClearRecords();

private:
    class Recorder;
    HeadlessEditor();
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<CPfxEditDoc> m_doc;
    std::unique_ptr<CPfxEditView> m_view;
    std::unique_ptr<platform::HeadlessWindow> m_window;
};
