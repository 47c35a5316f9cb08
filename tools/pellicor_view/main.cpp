// Developer program: opens a file in the editor view on Qt, to see and try the view by hand.
#include <QApplication>
#include <QPrintPreviewDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <cstdio>

#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_system_colours.h"
#include "tools/pellicor_view/sample_language.h"

// Usage: pellicor-view [FILE] [--screenshot PNG | --print-pdf PDF | --preview-screenshot PNG]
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
    CKivCodeEditorView view;  // the view the component hosts: it prints with margins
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
    QShortcut wrap(QKeySequence(Qt::Key_F2), &host);
    QObject::connect(&wrap, &QShortcut::activated,
                     [&] { view.SetWrapMode(doc.wrapMode == 0 ? 1 : 0, 0); });
    QShortcut ruler(QKeySequence(Qt::Key_F3), &host);
    QObject::connect(&ruler, &QShortcut::activated, [&] { view.SetShowRuler(doc.ShowRuler == 0); });

    // Printing: Ctrl+P prints through the print dialog, Ctrl+Shift+P opens the preview;
    // --print-pdf and --preview-screenshot do the same without dialogs, for scripts.
    platform::QtPrintService printing;
    QShortcut print(QKeySequence::Print, &host);
    QObject::connect(&print, &QShortcut::activated, [&] { view.PrintDocument(); });
    QShortcut preview(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &host);
    QObject::connect(&preview, &QShortcut::activated, [&] { view.StartPrintPreview(); });
    const QString printOption = argc > 3 ? QString(argv[2]) : QString();
    if (printOption == "--print-pdf" || printOption == "--preview-screenshot") {
        const QString target = QString::fromLocal8Bit(argv[3]);
        QTimer::singleShot(300, [&, target, printOption] {
            if (printOption == "--print-pdf") {
                printing.SetPdfOutput(platform::QtPrintService::PdfOutput{target});
                if (view.PrintDocument() == 0) std::fprintf(stderr, "printing failed\n");
                std::printf("%u pages\n", printing.LastJob().toPage);
            } else {
                printing.SetPreviewShownHook([target](QPrintPreviewDialog& dialog) {
                    QTimer::singleShot(1500, &dialog, [&dialog, target] {
                        dialog.grab().save(target);
                        dialog.close();
                    });
                });
                view.StartPrintPreview();
            }
            app.quit();
        });
    }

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
