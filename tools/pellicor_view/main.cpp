// Developer program: opens a file in the editor view on Qt, to see and try the view by hand.
#include <QApplication>
#include <QFileDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <cstdio>

#include "app/nasm/compile_to_file.h"
#include "app/nasm/doc_view_nasm_editor.h"
#include "app/nasm/edit_info_language_record.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/qt_build_messages.h"
#include "app/nasm/setup_nasm_language.h"
#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_system_colours.h"

// Usage: pellicor-view [FILE] [--screenshot PNG]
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
    nasm::EditInfoLanguageRecord languageRecord(language);
    nasm::SetupNasmLanguage(languageRecord);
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
    QShortcut wrap(QKeySequence(Qt::Key_F2), &host);
    QObject::connect(&wrap, &QShortcut::activated,
                     [&] { view.SetWrapMode(doc.wrapMode == 0 ? 1 : 0, 0); });
    QShortcut ruler(QKeySequence(Qt::Key_F3), &host);
    QObject::connect(&ruler, &QShortcut::activated, [&] { view.SetShowRuler(doc.ShowRuler == 0); });

    // F5 compiles to inline code, F6 to a binary file, as the application's build commands do.
    nasm::DocViewNasmEditor nasmEditor(doc, &view);
    nasm::QtBuildMessages buildMessages(&host);
    nasm::NasmBuilder builder(nasmEditor, buildMessages, nasm::NasmBuildOptions::ForThisProgram());
    QShortcut compileInline(QKeySequence(Qt::Key_F5), &host);
    QObject::connect(&compileInline, &QShortcut::activated,
                     [&] { nasm::CompileToInlineCode(builder, buildMessages); });
    QShortcut compileFile(QKeySequence(Qt::Key_F6), &host);
    QObject::connect(&compileFile, &QShortcut::activated, [&] {
        const QString path = QFileDialog::getSaveFileName(
            &host, QString::fromUtf8(nasm::kCompileToFileTitle),
            QString::fromUtf8(nasm::kCompileToFileInitialName),
            QString::fromUtf8(nasm::kCompileToFileFilter));
        if (!path.isEmpty()) {
            nasm::CompileToFile(builder, buildMessages, path.toLocal8Bit().toStdString());
        }
    });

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
