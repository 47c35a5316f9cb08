// HeadlessEditor: wires a document and a view to a headless window the way a host does.
#include "platform/headless/headless_editor.h"

#include "platform/headless/headless_surface.h"
#include "platform/keys.h"

namespace {
// A document that keeps the notices it reports.
class RecordingDoc : public CPfxEditDoc {
public:
    // Pairs of code and value, in arrival order, until ClearRecords.
    std::vector<std::pair<int, int>> notices;
    int OnNotice(int code, int value) override {
        notices.emplace_back(code, value);
        // Every notice is answered with 0.
        return 0;
    }
};
}  // namespace

// Stands in for the host: records events and answers CharsTyped as a test asks.
class HeadlessEditor::Recorder : public EditorEventSink {
public:
    std::vector<EditorEvent> events;
    bool charsTypedHasResult = false;
    int charsTypedResult = 0;
    bool RaiseEvent(int, int, const EditorEvent& event, int* result) override {
        events.push_back(event);
        // Only CharsTyped gets an answer, and only after SetCharsTypedResult(true, ...). The
        // result is written only through a non-null pointer. Every other event returns false.
        if (event.number == kEventCharsTyped && charsTypedHasResult) {
            if (result != nullptr) *result = charsTypedResult;
            return true;
        }
        return false;
    }
};

HeadlessEditor::HeadlessEditor() : m_recorder(std::make_unique<Recorder>()) {}

const std::vector<std::pair<int, int>>& HeadlessEditor::Notices() const {
    // The cast holds because CreateWithView, the only way to build an editor, always makes a
    // RecordingDoc.
    return static_cast<const RecordingDoc&>(*m_doc).notices;
}

const std::vector<EditorEvent>& HeadlessEditor::Events() const {
    return m_recorder->events;
}

void HeadlessEditor::SetCharsTypedResult(bool hasResult, int result) {
    m_recorder->charsTypedHasResult = hasResult;
    m_recorder->charsTypedResult = result;
}

void HeadlessEditor::ClearRecords() {
    m_recorder->events.clear();
    static_cast<RecordingDoc&>(*m_doc).notices.clear();
}

std::unique_ptr<HeadlessEditor> HeadlessEditor::Create(int clientWidth, int clientHeight) {
    return CreateWithView(std::make_unique<CPfxEditView>(), clientWidth, clientHeight);
}

std::unique_ptr<HeadlessEditor> HeadlessEditor::CreateWithView(std::unique_ptr<CPfxEditView> view,
                                                               int clientWidth, int clientHeight) {
    // The constructor is private, so std::make_unique cannot call it.
    std::unique_ptr<HeadlessEditor> editor(new HeadlessEditor);
    editor->m_doc = std::make_unique<RecordingDoc>();
    // The sink is connected before OnNewDocument, so events raised while the document is made are
    // recorded too.
    editor->m_doc->eventSink = editor->m_recorder.get();
    editor->m_view = std::move(view);
    editor->m_window = std::make_unique<platform::HeadlessWindow>();
    editor->m_window->SetClientSize(clientWidth, clientHeight);
    editor->m_doc->OnNewDocument();
    editor->m_doc->AddView(editor->m_view.get());
    editor->m_view->AttachWindow(editor->m_window.get());
    // Every test measures the fixed-metric font, whatever an earlier test left behind.
    EditorFontMetrics().CurrentFont.reset();
    editor->m_view->OnCreate();
    editor->m_view->OnInitialUpdate();
    // The view is sized to the same client size that was given to the window.
    editor->m_view->OnSize(0, clientWidth, clientHeight);
    // The window takes the focus before OnSetFocus, so the view sees its own window as focused.
    editor->m_window->SetFocus();
    editor->m_view->OnSetFocus();
    editor->WireInput(*editor->m_view, *editor->m_window);
    return editor;
}

HeadlessEditor::~HeadlessEditor() {
    // Members are destroyed in reverse order, so the views die before the document. Taking them
    // off the document's list first leaves it with no pointer to a freed view.
    if (m_doc && m_secondView) m_doc->RemoveView(m_secondView.get());
    if (m_doc && m_view) m_doc->RemoveView(m_view.get());
}

void HeadlessEditor::SetText(const std::string& bytes) {
    m_doc->DeleteContents();
    m_doc->LoadText(bytes.data(), static_cast<int64_t>(bytes.size()));
    m_doc->OnContentReady(nullptr);
    // Loaded text counts as unmodified, as after opening a file.
    m_doc->SetModifiedFlag(false);
    m_view->OnInitialUpdate();
    // The client rectangle's right and bottom are passed as width and height.
    m_view->OnSize(0, m_window->ClientRect().right, m_window->ClientRect().bottom);
    // Records are cleared, so tests see only what happens after the load.
    ClearRecords();
}

void HeadlessEditor::PressKey(int virtualKey, bool shift, bool ctrl) {
    // The modifier states hold only while the key-down is handled and are released afterwards, so
    // a later key sees none. The repeat count is 1.
    m_window->SetKeyDown(platform::VK_SHIFT, shift);
    m_window->SetKeyDown(platform::VK_CONTROL, ctrl);
    m_view->OnKeyDown(static_cast<unsigned>(virtualKey), 1, 0);
    m_window->SetKeyDown(platform::VK_SHIFT, false);
    m_window->SetKeyDown(platform::VK_CONTROL, false);
}

void HeadlessEditor::TypeChar(unsigned char byte) {
    m_view->OnChar(byte, 1, 0);
}

void HeadlessEditor::TypeBytes(const std::string& bytes) {
    // Each byte is a separate OnChar. A double-byte character therefore arrives as two calls, lead
    // byte first. The unsigned char keeps bytes of 0x80 and above positive.
    for (unsigned char byte : bytes) TypeChar(byte);
}

void HeadlessEditor::CommitIme(const std::string& bytes) {
    m_view->OnImeComposition(bytes);
}
