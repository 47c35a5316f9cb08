// The main window: the editor unit between tool bar and status bar, and the file, edit,
// view, search and help commands.
#include "app/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QToolBar>

#include "app/about_dialog.h"
#include "app/build_commands.h"
#include "app/editor_font.h"
#include "app/editor_text.h"
#include "app/find_dialog.h"
#include "app/language_record.h"
#include "app/nasm/setup_nasm_language.h"
#include "app/open_failure.h"
#include "app/replace_dialog.h"
#include "app/save_target.h"
#include "app/search_commands.h"
#include "app/tool_icons.h"
#include "platform/qt/qt_printing.h"

namespace app {
namespace {

const QString kCaption = QStringLiteral("Pellicor V1.0");
const QString kSourceFilter = QStringLiteral("汇编文件(*.asm *.inc);;所有文件(*)");

std::string NativePath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QString FromEditorTitle(const std::string& title) {
    return QFile::decodeName(QByteArray::fromStdString(title));
}

// Whether two paths name one file (links and "..", not only equal spellings).
bool SameFile(const QString& a, const QString& b) {
    const QString canonicalA = QFileInfo(a).canonicalFilePath();
    if (!canonicalA.isEmpty()) return canonicalA == QFileInfo(b).canonicalFilePath();
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// The main window's design record for its editor: font, every mark shown, insert mode.
EditorDesign MainEditorDesign() {
    EditorDesign design;
    design.font = StartupEditorFont();
    return design;
}

}  // namespace

MainWindow::MainWindow(AppGlobals& globals, UserDialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_globals(globals), m_dialogs(dialogs) {
    setWindowTitle(QStringLiteral("Pellicor"));
    setWindowIcon(ProgramIcon());
    move(50, 50);
    resize(550, 422);

    // The service stands for the process's printer while the window lives; the editor's
    // print and preview commands reach it through the framework.
    m_printing = std::make_unique<platform::QtPrintService>();
    m_editor = CreateEditorUnit(this, MainEditorDesign());
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    setCentralWidget(m_editor->Widget());
    ConnectEditorEvents();
    m_build = std::make_unique<BuildCommands>(this, *m_editor, m_dialogs,
                                              [this] { return m_currentPath; });
    m_build->SetFolderMemory([this] { return OpenDialogStart(); },
                             [this](const QString& chosen) { RememberFolderOf(chosen); });

    // What the window's "created" handler does: the NASM scheme, then the caption (which
    // applies the language to the editor).
    nasm::SetupNasmLanguage(*m_globals.language);
    UpdateTitle();
    // After the language, which shows every mark: the remembered toggles win at start-up.
    RestoreSettings();
    m_editor->SetFocus();
    UpdateStatus();  // the panels show the state from the start, focused or not
}

MainWindow::~MainWindow() {
    if (m_replaceDialog) delete m_replaceDialog.data();
    m_build.reset();
    // The unit's widget is a child of this window: let the proxy go before Qt deletes it.
    if (centralWidget() != nullptr) takeCentralWidget();
    m_editor.reset();
    m_printing.reset();
}

void MainWindow::ConnectEditorEvents() {
    m_editor->onCaretMoved = [this] { UpdateStatus(); };
    m_editor->onContextMenuRequested = [this] { ShowContextMenu(); };
    m_editor->onCharactersLost = [this](int count) { ReportCharactersLost(count); };
}

// ---- caption, status bar, menu states ----

void MainWindow::UpdateTitle() {
    setWindowTitle(m_currentPath.isEmpty()
                       ? kCaption
                       : kCaption + QStringLiteral(" - [") + QDir::toNativeSeparators(m_currentPath) +
                             QStringLiteral("]"));
    // Applying the language also shows the four marks again (the language's own flags).
    m_editor->SetLanguage(*m_globals.language);
}

void MainWindow::UpdateStatus() {
    const EditorPos caret = m_editor->GetCaretPosition(false);
    // A remark stays until the caret leaves the place it was made at.
    if (!m_statusPanels[0]->text().isEmpty() && caret != m_statusMessageCaret) {
        m_statusPanels[0]->clear();
        m_statusPanels[0]->setToolTip(QString());
    }
    m_statusPanels[1]->setText(QStringLiteral("行:") + QString::number(caret.line));
    m_statusPanels[2]->setText(QStringLiteral("列:") + QString::number(caret.column));
    m_statusPanels[3]->setText(QStringLiteral("文件长度:") +
                               QString::number(m_editor->GetTextLength()));
    QString mode =
        m_editor->Flag(EditorFlag::OverwriteMode) ? QStringLiteral("覆盖") : QStringLiteral("插入");
    if (m_editor->Flag(EditorFlag::ReadOnly)) mode += QStringLiteral("  只读");
    m_statusPanels[4]->setText(mode);
    m_toolBarEntries[7]->setEnabled(m_editor->Flag(EditorFlag::CanCut));
    m_toolBarEntries[8]->setEnabled(m_editor->Flag(EditorFlag::CanPaste));
    m_toolBarEntries[9]->setEnabled(m_editor->Flag(EditorFlag::CanCopy));
    m_toolBarEntries[12]->setEnabled(m_editor->Flag(EditorFlag::CanUndo));
    m_toolBarEntries[13]->setEnabled(m_editor->Flag(EditorFlag::CanRedo));
}

void MainWindow::ShowStatusMessage(const QString& text) {
    m_statusPanels[0]->setText(text);
    m_statusPanels[0]->setToolTip(text);
    m_statusMessageCaret = m_editor->GetCaretPosition(false);
}

void MainWindow::ReportCharactersLost(int count) {
    ShowStatusMessage(QStringLiteral("有 %1 个字符无法用当前代码页（%2）表示，已变成“?”。")
                          .arg(count)
                          .arg(CodePageName()));
}

void MainWindow::ReportNotFoundByRepeat() {
    m_dialogs.Beep();
    ShowStatusMessage(QStringLiteral("搜索字符串未找到!"));
}

void MainWindow::UpdateEditMenuStates() {
    static const EditorFlag kStates[] = {EditorFlag::CanUndo, EditorFlag::CanRedo,
                                         EditorFlag::CanCut, EditorFlag::CanCopy,
                                         EditorFlag::CanPaste};
    for (size_t i = 0; i < m_editStateItems.size(); ++i)
        m_editStateItems[i]->setEnabled(m_editor->Flag(kStates[i]));
}

// The grayed states are for the eye while the menu is open; the hot keys stay live (the
// editor itself refuses what it cannot do), so a state computed once never blocks Ctrl+Z.
void MainWindow::EnableEditMenu() {
    for (QAction* item : m_editStateItems) item->setEnabled(true);
}

void MainWindow::UpdateViewMenuChecks() {
    static const EditorFlag kChecks[] = {EditorFlag::ShowWhitespace, EditorFlag::ShowLineBreaks,
                                         EditorFlag::ShowLineNumbers, EditorFlag::ShowRuler,
                                         EditorFlag::ReadOnly};
    for (size_t i = 0; i < m_viewCheckItems.size(); ++i)
        m_viewCheckItems[i]->setChecked(m_editor->Flag(kChecks[i]));
    m_wordWrapItem->setChecked(WordWrap());
}

// At the mouse for a right click, below the caret for the Menu key and Shift+F10.
void MainWindow::ShowContextMenu() {
    int x = 0;
    int y = 0;
    const QPoint at = m_editor->ContextMenuScreenPoint(x, y) ? QPoint(x, y) : QCursor::pos();
    m_editMenu->exec(at);
}

ReplaceDialog* MainWindow::ReplaceWindow() const {
    return m_replaceDialog.data();
}

// ---- file commands ----

bool MainWindow::CheckModified() {
    if (!m_editor->Flag(EditorFlag::Modified)) return true;
    const MessageAnswer answer =
        m_dialogs.Message(this, {QStringLiteral("当前文档已经修改，是否保存？"),
                                 QStringLiteral("询问"), MessageIcon::Question,
                                 MessageButtons::YesNoCancel});
    if (answer == MessageAnswer::Yes) return SaveDocument(false);
    return answer == MessageAnswer::No;
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (CheckModified()) {
        if (m_replaceDialog) m_replaceDialog->close();
        StoreSettings();
        event->accept();
    } else {
        event->ignore();
    }
}

void MainWindow::NewDocument() {
    if (!CheckModified()) return;
    m_editor->SetText(std::string());
    m_currentPath.clear();
    m_lossySourcePath.clear();
    m_editor->SetTitle(std::string());
    m_editor->SetFlag(EditorFlag::Modified, false);
    UpdateTitle();
}

void MainWindow::OpenDocument() {
    if (!CheckModified()) return;
    const std::optional<QString> path = m_dialogs.OpenFileName(
        this, {QStringLiteral("请选择要打开的ASM源码文件:"), kSourceFilter, OpenDialogStart()});
    if (!path) return;
    RememberFolderOf(*path);
    OpenPath(*path);
}

bool MainWindow::OpenPath(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // A failed load leaves the editor as it was, so the current path and the caption keep
    // naming the file the text really came from.
    if (!m_editor->LoadFromFile(NativePath(absolute))) {
        ReportOpenFailure(absolute);
        return false;
    }
    m_currentPath = absolute;
    if (m_wordWrap) m_editor->SetFlag(EditorFlag::WrapOff, false);
    RememberFile(absolute);
    UpdateTitle();
    UpdateStatus();
    m_lossySourcePath.clear();
    if (m_editor->LostCharacterCount() > 0) {
        m_lossySourcePath = absolute;
        WarnAboutLostCharacters(absolute);
    }
    return true;
}

void MainWindow::ReportOpenFailure(const QString& path) {
    m_dialogs.Message(this, {QStringLiteral("无法打开文件“%1”：\n%2")
                                 .arg(QDir::toNativeSeparators(path), OpenFailureReason(path)),
                             QStringLiteral("出错"), MessageIcon::Error, MessageButtons::Ok});
}

void MainWindow::WarnAboutLostCharacters(const QString& path) {
    const int lost = m_editor->LostCharacterCount();
    m_dialogs.Message(
        this, {QStringLiteral("文件“%1”中有 %2 个字符无法用当前代码页（%3）表示，"
                              "已显示为“?”。\n保存回原文件会把这些字符永久替换为“?”；"
                              "若要保留原文件，请用“另存为”保存到别的文件。")
                   .arg(QDir::toNativeSeparators(path))
                   .arg(lost)
                   .arg(CodePageName()),
               QStringLiteral("警告"), MessageIcon::Warning, MessageButtons::Ok});
}

bool MainWindow::ConfirmLossySave(const QString& path) {
    const MessageAnswer answer = m_dialogs.Message(
        this, {QStringLiteral("这个文档打开时有 %1 个字符无法用当前代码页表示，已变成“?”。\n"
                              "保存到原文件“%2”会用“?”永久替换这些字符。仍然保存吗？")
                   .arg(m_editor->LostCharacterCount())
                   .arg(QDir::toNativeSeparators(path)),
               QStringLiteral("询问"), MessageIcon::Question, MessageButtons::YesNo});
    return answer == MessageAnswer::Yes;
}

bool MainWindow::SaveDocument(bool force) {
    const QString title = FromEditorTitle(m_editor->Title());
    QString path = m_currentPath;
    if (title.isEmpty() || force || path.isEmpty()) {
        const std::optional<FileChoice> chosen = m_dialogs.SaveFileName(
            this, {QStringLiteral("请输入要保存的文件名:"), kSourceFilter, SaveDialogStart(title)});
        if (!chosen) return false;
        const std::optional<QString> target = SaveTarget(m_dialogs, this, *chosen);
        if (!target) return false;
        path = *target;
        RememberFolderOf(path);
    }
    const bool overLossySource = !m_lossySourcePath.isEmpty() && SameFile(path, m_lossySourcePath);
    if (overLossySource && !ConfirmLossySave(path)) return false;
    const bool saved = m_editor->SaveToFile(NativePath(path), overLossySource);
    // The caption names a file only once the document really is in it.
    if (saved) {
        m_currentPath = path;
        RememberFile(path);
    }
    UpdateTitle();
    if (!saved) {
        m_dialogs.Message(this, {QStringLiteral("无法保存文件“%1”。原文件没有改动，文档仍未保存。")
                                     .arg(QDir::toNativeSeparators(path)),
                                 QStringLiteral("出错"), MessageIcon::Error, MessageButtons::Ok});
    }
    return saved;
}

void MainWindow::PrintPreview() {
    m_editor->PrintPreview();
}

void MainWindow::Print() {
    m_editor->Print();
}

// ---- edit commands ----

void MainWindow::DeleteSelection() {
    EditorRange range;
    m_editor->GetSelection(range);
    m_editor->DeleteRange(range.start.line, range.start.column, range.end.line, range.end.column);
}

// Removes the caret's line with its line break. The last line has no break after it: its
// text goes, with the break before it when there is one, so the command always removes a
// line the user can see.
void MainWindow::DeleteCurrentLine() {
    const int line = m_editor->GetCaretPosition(false).line;
    const int count = m_editor->GetLineCount();
    if (line + 1 < count) {
        m_editor->DeleteRange(line, 0, line + 1, 0);
    } else if (line > 0) {
        m_editor->DeleteRange(line - 1, m_editor->GetLineLength(line - 1), line,
                              m_editor->GetLineLength(line));
    } else if (m_editor->GetLineLength(line) > 0) {
        m_editor->DeleteRange(line, 0, line, m_editor->GetLineLength(line));
    }
}

void MainWindow::SelectAll() {
    const int count = m_editor->GetLineCount();
    m_editor->SelectRange(0, 0, count, m_editor->GetLineLength(count - 1));
}

void MainWindow::ChooseFont() {
    const std::optional<QFont> font = m_dialogs.ChooseFont(this, ToQFont(m_editor->Font()));
    if (font) m_editor->SetFont(ToLogFont(*font));
}

void MainWindow::ToggleFlag(EditorFlag flag) {
    m_editor->SetFlag(flag, !m_editor->Flag(flag));
    if (flag == EditorFlag::ReadOnly) UpdateStatus();
}

// The language record carries the setting too, so that applying it again after new, open or
// save (which re-wraps a wrapped text from the record) keeps the user's choice.
void MainWindow::ChooseWordWrap(bool on) {
    m_wordWrap = on;
    m_globals.language->SetWrapMode(on ? 1 : 0, 0);
}

void MainWindow::SetWordWrap(bool on) {
    ChooseWordWrap(on);
    m_editor->SetFlag(EditorFlag::WrapOff, !on);
    m_wordWrapItem->setChecked(on);
}

void MainWindow::GoToLine() {
    const std::optional<int> line = m_dialogs.AskInteger(
        this, {QStringLiteral("请输入欲跳转到的行号:"), QStringLiteral("到指定行")});
    if (line) m_editor->GoToPosition(*line, 0);
}

void MainWindow::ToggleBookmark() {
    m_editor->ToggleBookmark(-1, true);
}

void MainWindow::JumpToBookmark(bool next) {
    const int line = m_editor->GetCaretPosition(false).line;
    const int target = next ? m_editor->NextBookmark(line, false)
                            : m_editor->PreviousBookmark(line, false);
    if (target >= 0) m_editor->GoToPosition(target, 0);
}

// ---- search commands ----

void MainWindow::OpenFind() {
    FindDialog dialog(*m_editor, m_globals.findOptions, m_dialogs,
                      DialogSeed(*m_editor, m_globals.findOptions), this);
    dialog.exec();
}

void MainWindow::FindNext() {
    const FindOptions& options = m_globals.findOptions;
    if (options.text.empty()) return;
    if (!RunFind(*m_editor, options.text, kFindDown, options.matchCase, options.wholeWord))
        ReportNotFoundByRepeat();
}

void MainWindow::FindPrevious() {
    const FindOptions& options = m_globals.findOptions;
    if (options.text.empty()) return;
    if (!RunFind(*m_editor, options.text, kFindUp, options.matchCase, options.wholeWord))
        ReportNotFoundByRepeat();
}

void MainWindow::OpenReplace() {
    const std::string seed = DialogSeed(*m_editor, m_globals.findOptions);
    if (!m_replaceDialog) {
        m_replaceDialog = new ReplaceDialog(*m_editor, m_globals.findOptions, m_dialogs, seed, this);
        m_replaceDialog->setAttribute(Qt::WA_DeleteOnClose);
        m_replaceDialog->onEditorChanged = [this] { UpdateStatus(); };
    } else {
        m_replaceDialog->Reseed(seed);
    }
    m_replaceDialog->show();
    m_replaceDialog->raise();
    m_replaceDialog->activateWindow();
}

// ---- help and build ----

void MainWindow::ShowAbout() {
    AboutDialog dialog(this);
    dialog.exec();
}

void MainWindow::CompileToInlineCode() {
    m_build->CompileToInlineCode();
}

void MainWindow::CompileToFile() {
    m_build->CompileToFile();
}

}  // namespace app
