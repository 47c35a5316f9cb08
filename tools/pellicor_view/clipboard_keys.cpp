// The developer program's clipboard keys, split window and scripted clipboard runs.
#include "tools/pellicor_view/clipboard_keys.h"

#include <QApplication>
#include <QFile>
#include <QKeySequence>
#include <QShortcut>
#include <QSplitter>
#include <QTimer>
#include <cstdio>

#include "editor/document/pfx_edit_doc.h"
#include "platform/qt/qt_editor_host.h"

namespace {

// Only views that have a window are looked at. The one whose window has keyboard focus is
// returned; failing that, the first view is returned, and null comes only from an empty list.
CPfxEditView* FocusedView(const std::vector<CPfxEditView*>& views) {
    for (CPfxEditView* view : views) {
        if (view->Window() != nullptr && view->Window()->HasFocus()) return view;
    }
    return views.empty() ? nullptr : views.front();
}

// The shortcut is parented to the window, so Qt deletes it along with the window. Each firing
// looks up the focused view afresh, so the key acts on whichever view holds focus at that moment.
void AddKey(QWidget& window, const QKeySequence& key, std::vector<CPfxEditView*> views,
            void (*command)(CPfxEditView&)) {
    auto* shortcut = new QShortcut(key, &window);
    QObject::connect(shortcut, &QShortcut::activated, [views, command] {
        if (CPfxEditView* view = FocusedView(views)) command(*view);
    });
}

// The document's text is rebuilt row by row, with CRLF added only after rows flagged as line
// breaks. A row without that flag runs straight into the next row, and a row with null text adds
// nothing but its break.
std::string DocumentBytes(const CPfxEditDoc& doc) {
    std::string bytes;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        if (row.text != nullptr) bytes.append(row.text, static_cast<size_t>(row.rowLength));
        if ((row.flags & kRowLineBreak) != 0) bytes += "\r\n";
    }
    return bytes;
}

}  // namespace

void InstallClipboardKeys(QWidget& window, std::vector<CPfxEditView*> views) {
    AddKey(window, QKeySequence::Copy, views, [](CPfxEditView& v) { v.Copy(false); });
    AddKey(window, QKeySequence::Cut, views, [](CPfxEditView& v) { v.Cut(false); });
    AddKey(window, QKeySequence::Paste, views, [](CPfxEditView& v) { v.Paste(-1, -1, 0); });
    AddKey(window, QKeySequence(Qt::SHIFT | Qt::Key_Insert), views,
           [](CPfxEditView& v) { v.Paste(-1, -1, 0); });
    AddKey(window, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V), views,
           [](CPfxEditView& v) { v.Paste(-1, -1, 1); });
    AddKey(window, QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_V), views,
           [](CPfxEditView& v) { v.Paste(-1, -1, 2); });
    AddKey(window, QKeySequence::SelectAll, views,
           [](CPfxEditView& v) { v.SelectRange(0, 0, -1, 0); });
}

// The second view is attached to the same document, so both panes show and edit the same text. The
// first host is moved into the splitter and placed above it.
SplitWindow::SplitWindow(platform::QtEditorHost& first, CPfxEditDoc& doc, EditInfo& language)
    : m_first(first), m_doc(doc), m_splitter(std::make_unique<QSplitter>(Qt::Vertical)) {
    m_splitter->setWindowTitle(first.windowTitle());
    m_splitter->resize(first.size());
    m_splitter->addWidget(&first);
    m_doc.AddView(&m_second);
    // The second host's parent is the splitter, so the splitter deletes it.
    m_secondHost = new platform::QtEditorHost(nullptr, m_splitter.get());
    m_splitter->addWidget(m_secondHost);
    m_secondHost->SetClient(&m_second);
    m_second.SetEditInfo(&language);
    m_second.OnInitialUpdate();
    m_second.UpdateViews(kHintEverything, 0, -1);
}

// The client is detached from the host before the view leaves the document. The first host is
// taken out of the splitter, so that deleting the splitter does not delete it.
SplitWindow::~SplitWindow() {
    m_secondHost->SetClient(nullptr);
    m_doc.RemoveView(&m_second);
    m_first.setParent(nullptr);  // the first host is not the splitter's to delete
}

QWidget& SplitWindow::Top() {
    return *m_splitter;
}

// Any mode other than "copy-all" and "paste-to" does nothing. The 300 ms delay lets the event loop
// start before the clipboard is used.
void RunClipboardScript(CPfxEditView& view, const QString& mode, const QString& argument) {
    if (mode == "copy-all") {
        QTimer::singleShot(300, [&view] {
            view.SelectRange(0, 0, -1, 0);
            std::printf(view.Copy(false) != 0 ? "copied\n" : "copy failed\n");
            std::fflush(stdout);
        });
    } else if (mode == "paste-to") {
        QTimer::singleShot(300, [&view, argument] {
            // A paste that pastes nothing is only reported; the document is still written to the
            // file.
            if (view.Paste(-1, -1, 0) == 0) std::fprintf(stderr, "nothing pasted\n");
            QFile file(argument);
            const std::string bytes = DocumentBytes(*view.GetDoc());
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(bytes.data(), static_cast<qint64>(bytes.size())) !=
                    static_cast<qint64>(bytes.size())) {
                std::fprintf(stderr, "cannot write %s\n", argument.toLocal8Bit().constData());
            }
            file.close();
            // The program quits after the write whether or not it succeeded; failures show up only
            // on stderr.
            QApplication::quit();
        });
    }
}
