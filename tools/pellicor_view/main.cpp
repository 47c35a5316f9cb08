// Developer program: opens a file in the editor view on Qt, to see and try the view by hand.
#include <QApplication>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <cstdio>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_system_colours.h"
#include "tools/pellicor_view/sample_language.h"
#include "tools/pellicor_view/search_keys.h"

// Usage: pellicor-view [FILE] [--screenshot PNG] [--find PATTERN]
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::LoadSystemColoursFromQt();
    QString screenshot;
    if (argc > 3 && QString(argv[2]) == "--screenshot")
        screenshot = QString::fromLocal8Bit(argv[3]);

    CPfxEditDoc doc;
    const bool opened = argc > 1 && doc.OnOpenDocument(argv[1]);
    if (argc > 1 && !opened) std::fprintf(stderr, "%s\n", doc.LastError().c_str());
    if (!opened) doc.OnNewDocument();

    EditInfo language;
    FillSampleNasmLanguage(language);
    CPfxEditView view;
    doc.AddView(&view);

    platform::QtEditorHost host;
    host.setWindowTitle(QString::fromLocal8Bit(argc > 1 ? argv[1] : "untitled") +
                        " - pellicor-view");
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

    // Search, bookmarks, pairs and transformations; --find PATTERN finds once at start.
    QString findPattern;
    for (int i = 2; i + 1 < argc; ++i) {
        if (QString(argv[i]) == "--find") findPattern = QString::fromLocal8Bit(argv[i + 1]);
    }
    InstallSearchKeys(host, view, findPattern);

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
