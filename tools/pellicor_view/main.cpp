// Developer program: opens a file in the editor view on Qt, to see and try the view by hand.
#include <QApplication>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "app/nasm/compile_to_file.h"
#include "app/nasm/doc_view_nasm_editor.h"
#include "app/nasm/edit_info_language_record.h"
#include "app/nasm/inline_code.h"
#include "app/nasm/nasm_build.h"
#include "app/nasm/qt_build_messages.h"
#include "app/nasm/setup_nasm_language.h"
#include "editor/document/edit_info.h"
#include "editor/document/pfx_edit_doc.h"
#include "editor/view/kiv_code_editor_view.h"
#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"
#include "platform/qt/qt_editor_host.h"
#include "platform/qt/qt_printing.h"
#include "platform/qt/qt_system_colours.h"
#include "tools/pellicor_view/clipboard_keys.h"
#include "tools/pellicor_view/search_keys.h"

namespace {

struct Options {
    QString file;
    QString screenshot;
    int screenshotDelayMs = 800;  // time for scripted input (xdotool) before the picture
    QString findPattern;  // found once at start
    QString printPdf;           // print to this PDF and quit
    QString previewScreenshot;  // picture of the print preview, then quit
    bool allowLossySave = false;
    bool split = false;       // two views of the document in a splitter
    QString clipboardScript;  // "copy-all" or "paste-to"
    QString pasteTarget;      // the file "paste-to" writes
};

Options ParseOptions(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == "--screenshot" && i + 1 < argc) {
            options.screenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--screenshot-delay" && i + 1 < argc) {
            options.screenshotDelayMs = std::max(0, std::atoi(argv[++i]));
        } else if (arg == "--find" && i + 1 < argc) {
            options.findPattern = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--print-pdf" && i + 1 < argc) {
            options.printPdf = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--preview-screenshot" && i + 1 < argc) {
            options.previewScreenshot = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--allow-lossy-save") {
            options.allowLossySave = true;
        } else if (arg == "--split") {
            options.split = true;
        } else if (arg == "--copy-all") {
            options.clipboardScript = "copy-all";
        } else if (arg == "--paste-to" && i + 1 < argc) {
            options.clipboardScript = "paste-to";
            options.pasteTarget = QString::fromLocal8Bit(argv[++i]);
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

// Usage: pellicor-view [FILE] [--screenshot PNG [--screenshot-delay MS] | --print-pdf PDF |
//                               --preview-screenshot PNG]
//                      [--find PATTERN] [--allow-lossy-save] [--split]
//                      [--copy-all | --paste-to FILE]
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
    nasm::EditInfoLanguageRecord languageRecord(language);
    nasm::SetupNasmLanguage(languageRecord);
    CKivCodeEditorView view;  // the view the component hosts: it prints with margins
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

    // Search, bookmarks, pairs and transformations.
    InstallSearchKeys(host, view, options.findPattern);

    // Printing: Ctrl+P prints through the print dialog, Ctrl+Shift+P opens the preview;
    // --print-pdf and --preview-screenshot do the same without dialogs, for scripts.
    platform::QtPrintService printing;
    QShortcut print(QKeySequence::Print, &host);
    QObject::connect(&print, &QShortcut::activated, [&] { view.PrintDocument(); });
    QShortcut preview(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P), &host);
    QObject::connect(&preview, &QShortcut::activated, [&] { view.StartPrintPreview(); });
    if (!options.printPdf.isEmpty() || !options.previewScreenshot.isEmpty()) {
        const bool toPdf = !options.printPdf.isEmpty();
        const QString target = toPdf ? options.printPdf : options.previewScreenshot;
        QTimer::singleShot(300, [&, target, toPdf] {
            if (toPdf) {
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

    // Clipboard keys, --split (a second view of the document, to drag between the two) and
    // the scripted clipboard runs.
    std::unique_ptr<SplitWindow> split;
    if (options.split) split = std::make_unique<SplitWindow>(host, doc, language);
    QWidget& top = split ? split->Top() : static_cast<QWidget&>(host);
    std::vector<CPfxEditView*> views{&view};
    if (split) views.push_back(&split->Second());
    InstallClipboardKeys(host, views);
    RunClipboardScript(view, options.clipboardScript, options.pasteTarget);

    top.show();
    host.setFocus();
    if (!screenshot.isEmpty()) {
        // For looking at the view without a desktop: save what the window shows, then quit.
        QTimer::singleShot(options.screenshotDelayMs, [&] {
            top.grab().save(screenshot);
            app.quit();
        });
    }
    const int result = app.exec();
    split.reset();
    host.SetClient(nullptr);
    return result;
}
