// The application logic's core: start-up, the command dispatch, the caption, the menu states
// and the status bar.
#include "app/logic/app_logic.h"

#include "app/logic/editor_text.h"
#include "app/logic/file_paths.h"
#include "app/nasm/setup_nasm_language.h"

namespace app {
namespace {

// Shown alone for a new document, and as the prefix before the bracketed path once a file is open.
constexpr char kCaption[] = "Pellicor V1.0";

// The 编辑 items grayed by state while the menu is open.
struct StateItem {
    Command command;
    EditorFlag flag;
};
// MenuOpening grays these items by state, and MenuClosed enables them all again, so their hot keys
// keep working while the menu is closed.
constexpr StateItem kEditStates[] = {
    {Command::Undo, EditorFlag::CanUndo},   {Command::Redo, EditorFlag::CanRedo},
    {Command::Cut, EditorFlag::CanCut},     {Command::Copy, EditorFlag::CanCopy},
    {Command::Paste, EditorFlag::CanPaste},
};
// The 查看 items checked by state.
constexpr StateItem kViewChecks[] = {
    {Command::ToggleWhitespace, EditorFlag::ShowWhitespace},
    {Command::ToggleLineBreaks, EditorFlag::ShowLineBreaks},
    {Command::ToggleLineNumbers, EditorFlag::ShowLineNumbers},
    {Command::ToggleRuler, EditorFlag::ShowRuler},
    {Command::ToggleReadOnly, EditorFlag::ReadOnly},
};

}  // namespace

// The build and trial lambdas read m_currentPath each time they are called, so they see the path
// at the time of the command, not at construction. The editor callbacks tie caret moves to
// UpdateStatus, and text changes to the length panel and the idle check.
AppLogic::AppLogic(const AppParts& parts)
    : m_editor(parts.editor),
      m_language(parts.language),
      m_findOptions(parts.findOptions),
      m_dialogs(parts.dialogs),
      m_shell(parts.shell),
      m_search(parts.editor, parts.findOptions, parts.dialogs),
      m_build(std::make_unique<BuildCommands>(parts.editor, parts.dialogs, parts.buildWindows,
                                              [this] { return m_currentPath; })),
      m_trial(
          std::make_unique<TrialRunController>(parts.editor, [this] { return m_currentPath; })) {
    m_build->SetFolderMemory([this] { return OpenDialogStart(); },
                             [this](const std::string& chosen) { RememberFolderOf(chosen); });
    m_search.SetEditorChangedHandler([this] { UpdateStatus(); });
    m_editor.onCaretMoved = [this] { UpdateStatus(); };
    m_editor.onTextChanged = [this] {
        ShowTextLength();
        CheckWhenIdle();
    };
    m_editor.onContextMenuRequested = [this] { ShowContextMenu(); };
    m_editor.onCharactersLost = [this](int count) { ReportCharactersLost(count); };
}

AppLogic::~AppLogic() {
    // The editor outlives the logic, so its callbacks, which capture `this`, are cleared before
    // the object goes.
    m_liveCheck.reset();  // before the editor and shell it reads and reports to
    m_editor.onTextChanged = nullptr;
    m_editor.onCaretMoved = nullptr;
    m_editor.onContextMenuRequested = nullptr;
    m_editor.onCharactersLost = nullptr;
}

// Order matters: the language is applied inside UpdateTitle and reshows every mark, so
// RestoreSettings must come after it for the stored toggles to win.
void AppLogic::Start(const std::string& settingsFile) {
    m_settingsFile = settingsFile;
    // What the window's "created" handler does: the NASM scheme, then the caption (which
    // applies the language to the editor).
    nasm::SetupNasmLanguage(m_language);
    UpdateTitle();
    // After the language, which shows every mark: the remembered toggles win at start-up.
    RestoreSettings();
    m_editor.SetFocus();
    UpdateStatus();  // the panels show the state from the start, focused or not
}

// There is no default case, so a Command value not listed here does nothing.
void AppLogic::Run(Command command) {
    switch (command) {
        case Command::New:
            NewDocument();
            break;
        case Command::Open:
            OpenDocument();
            break;
        case Command::Save:
            SaveDocument(false);
            break;
        case Command::SaveAs:
            SaveDocument(true);
            break;
        case Command::PrintPreview:
            m_editor.PrintPreview();
            break;
        case Command::Print:
            m_editor.Print();
            break;
        case Command::Exit:
            m_shell.CloseMainWindow();
            break;
        case Command::Undo:
            m_editor.Undo();
            break;
        case Command::Redo:
            m_editor.Redo();
            break;
        case Command::Cut:
            m_editor.Cut(false);
            break;
        case Command::Copy:
            m_editor.Copy(false);
            break;
        case Command::Paste:
            m_editor.Paste(-1, -1, 0);
            break;
        case Command::DeleteSelection:
            DeleteSelection();
            break;
        case Command::DeleteLine:
            DeleteCurrentLine();
            break;
        case Command::SelectAll:
            SelectAll();
            break;
        case Command::TrimTrailingBlanks:
            m_editor.TrimTrailingBlanks();
            break;
        case Command::TabsToSpaces:
            m_editor.TabsToSpaces();
            break;
        case Command::SpacesToTabs:
            m_editor.SpacesToTabs(false);
            break;
        case Command::UpperCase:
            m_editor.ChangeCase(false);
            break;
        case Command::LowerCase:
            m_editor.ChangeCase(true);
            break;
        case Command::SwapCase:
            m_editor.SwapCase();
            break;
        case Command::CapitaliseWords:
            m_editor.CapitaliseWords();
            break;
        case Command::Font:
            ChooseFont();
            break;
        case Command::ToggleWhitespace:
            ToggleFlag(EditorFlag::ShowWhitespace);
            break;
        case Command::ToggleLineBreaks:
            ToggleFlag(EditorFlag::ShowLineBreaks);
            break;
        case Command::ToggleLineNumbers:
            ToggleFlag(EditorFlag::ShowLineNumbers);
            break;
        case Command::ToggleRuler:
            ToggleFlag(EditorFlag::ShowRuler);
            break;
        case Command::ToggleReadOnly:
            ToggleFlag(EditorFlag::ReadOnly);
            break;
        case Command::ToggleWordWrap:
            SetWordWrap(!WordWrap());
            break;
        case Command::Find:
            OpenFind();
            break;
        case Command::FindNext:
            FindNext();
            break;
        case Command::FindPrevious:
            FindPrevious();
            break;
        case Command::Replace:
            OpenReplace();
            break;
        case Command::GoToLine:
            GoToLine();
            break;
        case Command::GoToMatchingWord:
            m_editor.GoToMatchingWord();
            break;
        case Command::ToggleBookmark:
            m_editor.ToggleBookmark(-1, true);
            break;
        case Command::NextBookmark:
            JumpToBookmark(true);
            break;
        case Command::PreviousBookmark:
            JumpToBookmark(false);
            break;
        case Command::ClearBookmarks:
            m_editor.ClearBookmarks();
            break;
        case Command::CompileToInlineCode:
            m_build->CompileToInlineCode();
            break;
        case Command::CompileToFile:
            m_build->CompileToFile();
            break;
        case Command::ImportStatements:
            ImportStatements();
            break;
        case Command::TrialRun:
            m_trial->Open();
            break;
        case Command::About:
            m_shell.ShowAboutWindow();
            break;
        case Command::ToggleBytesMargin:
            SetBytesMarginShown(!m_bytesMarginShown);
            break;
    }
}

bool AppLogic::RunMenuId(int id) {
    // Recent-file numbers occupy [kFirstRecentFileId, kFirstRecentFileId + kCapacity). For
    // example, kFirstRecentFileId + 2 opens entry 2. Other numbers must fall within New through
    // kLastCommand to be cast to a Command.
    if (id >= kFirstRecentFileId && id < kFirstRecentFileId + RecentFiles::kCapacity) {
        OpenRecentFile(id - kFirstRecentFileId);
        return true;
    }
    if (id < static_cast<int>(Command::New) || id > static_cast<int>(kLastCommand)) return false;
    Run(static_cast<Command>(id));
    return true;
}

void AppLogic::MenuOpening(Menu menu) {
    // Any menu other than Edit is treated as the View menu and gets its check marks set.
    if (menu == Menu::Edit) {
        for (const StateItem& item : kEditStates)
            m_shell.SetMenuItemEnabled(item.command, m_editor.Flag(item.flag));
        return;
    }
    for (const StateItem& item : kViewChecks)
        m_shell.SetMenuItemChecked(item.command, m_editor.Flag(item.flag));
    // Word wrap comes from the remembered choice rather than an editor flag, and the bytes margin
    // comes from m_bytesMarginShown.
    m_shell.SetMenuItemChecked(Command::ToggleWordWrap, WordWrap());
    m_shell.SetMenuItemChecked(Command::ToggleBytesMargin, m_bytesMarginShown);
}

void AppLogic::MenuClosed(Menu menu) {
    if (menu != Menu::Edit) return;
    // Every edit item is re-enabled whatever its state was, so a state computed while the menu was
    // open never blocks a hot key.
    for (const StateItem& item : kEditStates) m_shell.SetMenuItemEnabled(item.command, true);
}

// ---- caption and status bar ----

void AppLogic::UpdateTitle() {
    // A new document (empty path) shows the bare caption; otherwise the path follows in native
    // separators.
    m_shell.SetTitle(m_currentPath.empty()
                         ? std::string(kCaption)
                         : std::string(kCaption) + " - [" + NativeSeparators(m_currentPath) + "]");
    // Applying the language also shows the four marks again (the language's own flags).
    m_editor.SetLanguage(m_language);
}

void AppLogic::SetStatus(StatusPanel panel, const std::string& text) {
    // The text is cached so that StatusText and ShowTextLength can read the panel without asking
    // the shell.
    m_statusTexts[panel] = text;
    m_shell.SetStatusText(panel, text);
}

void AppLogic::UpdateStatus() {
    const EditorPos caret = m_editor.GetCaretPosition(false);
    // A remark stays until the caret leaves the place it was made at; the background
    // check's texts are there otherwise.
    if (m_remarkPassing && caret != m_statusMessageCaret) m_remarkPassing = false;
    if (!m_remarkPassing) ShowCheckRemark(caret.line);
    SetStatus(kLinePanel, "行:" + std::to_string(caret.line));
    SetStatus(kColumnPanel, "列:" + std::to_string(caret.column));
    ShowTextLength();
    std::string mode = m_editor.Flag(EditorFlag::OverwriteMode) ? "覆盖" : "插入";
    if (m_editor.Flag(EditorFlag::ReadOnly)) mode += "  只读";
    SetStatus(kModePanel, mode);
    // The tool-bar buttons follow the editor's state on every refresh, unlike the menu items,
    // which are only set while their menu is open.
    m_shell.SetToolButtonEnabled(Command::Cut, m_editor.Flag(EditorFlag::CanCut));
    m_shell.SetToolButtonEnabled(Command::Paste, m_editor.Flag(EditorFlag::CanPaste));
    m_shell.SetToolButtonEnabled(Command::Copy, m_editor.Flag(EditorFlag::CanCopy));
    m_shell.SetToolButtonEnabled(Command::Undo, m_editor.Flag(EditorFlag::CanUndo));
    m_shell.SetToolButtonEnabled(Command::Redo, m_editor.Flag(EditorFlag::CanRedo));
}

// The caret moves before an edit's length is counted: the change itself shows the new length.
void AppLogic::ShowTextLength() {
    std::string text = "文件长度:" + std::to_string(m_editor.GetTextLength());
    // Caret moves call this with an unchanged length, so the shell is updated only when the text
    // actually differs.
    if (m_statusTexts[kLengthPanel] != text) SetStatus(kLengthPanel, text);
}

void AppLogic::ShowStatusMessage(const std::string& text) {
    SetStatus(kRemarkPanel, text);
    m_remarkPassing = true;
    // The caret is recorded after the text is shown, so UpdateStatus can tell when the caret
    // leaves this place.
    m_statusMessageCaret = m_editor.GetCaretPosition(false);
}

void AppLogic::ReportCharactersLost(int count) {
    // The count and the code page name go into a passing remark, which clears after the next caret
    // move.
    ShowStatusMessage("有 " + std::to_string(count) + " 个字符无法用当前代码页（" + CodePageName() +
                      "）表示，已变成“?”。");
}

void AppLogic::ReportNotFoundByRepeat() {
    // A repeated search that finds nothing beeps and leaves a remark instead of opening a dialog.
    m_dialogs.Beep();
    ShowStatusMessage("搜索字符串未找到!");
}

// At the mouse for a right click, below the caret for the Menu key and Shift+F10.
void AppLogic::ShowContextMenu() {
    int x = 0;
    int y = 0;
    // When the editor gives no screen point, nullopt leaves the placement to the shell.
    if (m_editor.ContextMenuScreenPoint(x, y)) {
        m_shell.ShowContextMenu(std::make_pair(x, y));
    } else {
        m_shell.ShowContextMenu(std::nullopt);
    }
}

}  // namespace app
