// Developer program: opens a file in the editor view on Qt, to see and try the view by hand.
#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <cstdio>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_system_colours.h"
#include "tools/pellicor_view/sample_language.h"
#include "tools/pellicor_view/search_keys.h"

namespace {

struct Options {
    QString file;
    QString screenshot;
    bool allowLossySave = false;
    QString find;  // found once at start
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--find" && i + 1 < argc) {
            options.find = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--allow-lossy-save") {
            options.allowLossySave = true;
        } else if (options.file.isEmpty()) {
            options.file = arg;
        }
    }
    return options;
}

// Warns when a load replaced characters the code page lacks, and refuses to write those
// replacements over the original file unless the user started the program allowing it.
class DeveloperDoc : public CPfxEditDoc {
public:
    bool allowLossySave = false;
    int OnNotice(int code, int value) override {
        if (code == kNoticeCharactersReplaced) {
            std::fprintf(stderr,
                         "warning: %d characters are not in code page %d and show as '?'; "
                         "saving over the file would lose them\n",
                         value, platform::AnsiCodePage().Number());
        } else if (code == kNoticeLossySave) {
            if (allowLossySave) return 1;
            std::fprintf(stderr,
                         "not saved: %d characters would be lost (start with --allow-lossy-save "
                         "to save anyway)\n",
                         value);
        }
        return 0;
    }
};

}  // namespace

// Usage: pellicor-view [FILE] [--screenshot PNG] [--allow-lossy-save] [--find PATTERN]
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::LoadSystemColoursFromQt();
    const Options options = ParseOptions(argc, argv);
    const QString& screenshot = options.screenshot;

    DeveloperDoc doc;
    doc.allowLossySave = options.allowLossySave;
    const QByteArray file = options.file.toLocal8Bit();
    const bool opened = !file.isEmpty() && doc.OnOpenDocument(file.toStdString());
    QString title = file.isEmpty() ? QString("untitled") : options.file;
    if (!file.isEmpty() && !opened) {
        std::fprintf(stderr, "%s\n", doc.LastError().c_str());
        title = "untitled (could not open " + options.file + ")";
    }
    // A failed open leaves no path behind, so Ctrl+S never writes to a file that was not read.
    if (!opened) doc.OnNewDocument();

    EditInfo language;
    FillSampleNasmLanguage(language);
    CPfxEditView view;
    doc.AddView(&view);

    platform::QtEditorHost host;
    host.setWindowTitle(title + " - pellicor-view");
    host.resize(900, 600);
    host.SetClient(&view);
    view.SetEditInfo(&language);
    view.OnInitialUpdate();
    view.UpdateViews(kHintEverything, 0, -1);

    // A few commands the component will later offer through its methods.
    QShortcut undo(QKeySequence::Undo, &host);
    QObject::connect(&undo, &QShortcut::activated, [&] { view.Undo(); });
    QShortcut redo(QKeySequence::Redo, &host);
    QObject::connect(&redo, &QShortcut::activated, [&] { view.Redo(); });
    // Ctrl+Y redoes on every desktop; where the desktop's own redo key already is Ctrl+Y, a
    // second shortcut would make the key ambiguous.
    QShortcut redoY(&host);
    if (!QKeySequence::keyBindings(QKeySequence::Redo).contains(QKeySequence(Qt::CTRL | Qt::Key_Y))) {
        redoY.setKey(QKeySequence(Qt::CTRL | Qt::Key_Y));
    }
    QObject::connect(&redoY, &QShortcut::activated, [&] { view.Redo(); });
    QShortcut save(QKeySequence::Save, &host);
    QObject::connect(&save, &QShortcut::activated, [&] {
        if (!doc.GetPathName().empty() && !doc.OnSaveDocument(doc.GetPathName())) {
            std::fprintf(stderr, "%s\n", doc.LastError().c_str());
        }
    });
    QShortcut wrap(QKeySequence(Qt::Key_F9), &host);
    QObject::connect(&wrap, &QShortcut::activated,
                     [&] { view.SetWrapMode(doc.wrapMode == 0 ? 1 : 0, 0); });
    QShortcut ruler(QKeySequence(Qt::Key_F10), &host);
    QObject::connect(&ruler, &QShortcut::activated, [&] { view.SetShowRuler(doc.ShowRuler == 0); });

    // Search, bookmarks, pairs and transformations (F2, F3 and Ctrl+F... keys).
    InstallSearchKeys(host, view, options.find);

    host.show();
    host.setFocus();
    if (!screenshot.isEmpty()) {
        // For looking at the view without a desktop: save what the window shows, then quit.
        QTimer::singleShot(800, [&] {
            host.grab().save(screenshot);
            app.quit();
        });
    }
    const int result = app.exec();
    host.SetClient(nullptr);
    return result;
}
