// The application logic's settings between runs: read at start-up and applied where they still
// fit (fonts, screens, folders), collected and written when the window closes.
#include "app/logic/app_logic.h"
#include "app/logic/file_paths.h"
#include "app/logic/settings_store.h"

namespace app {
namespace {

void ApplyToggle(EditorProxy& editor, EditorFlag flag, const std::optional<bool>& shown) {
    if (shown) editor.SetFlag(flag, *shown);
}

}  // namespace

void AppLogic::RestoreSettings() {
    const StoredSettings stored = LoadSettings(m_settingsFile);
    if (stored.placement) m_shell.RestorePlacement(*stored.placement);
    ApplyStoredView(stored);
    if (IsFolder(stored.lastFolder)) m_lastFolder = stored.lastFolder;
    m_recentFiles = RecentFiles(stored.recentFiles);
    m_shell.SetRecentFiles(m_recentFiles.Paths());
    m_trial->Memory() = TrialSetupMemory(stored.trialSetups);
}

void AppLogic::ApplyStoredView(const StoredSettings& stored) {
    if (stored.font && m_shell.IsFontAvailable(*stored.font)) m_editor.SetFont(*stored.font);
    ApplyToggle(m_editor, EditorFlag::ShowWhitespace, stored.view.whitespace);
    ApplyToggle(m_editor, EditorFlag::ShowLineBreaks, stored.view.lineBreaks);
    ApplyToggle(m_editor, EditorFlag::ShowLineNumbers, stored.view.lineNumbers);
    ApplyToggle(m_editor, EditorFlag::ShowRuler, stored.view.ruler);
    if (stored.view.machineCode) SetBytesMarginShown(*stored.view.machineCode);
    if (stored.view.wrap != true) return;
    // The editor may wrap only once it has a width; the choice itself holds from now on.
    m_editor.SetFlag(EditorFlag::WrapOff, false);
    if (m_editor.Flag(EditorFlag::WrapOff)) m_shell.WrapWhenSized();
    ChooseWordWrap(true);
}

void AppLogic::StoreSettings() {
    if (m_settingsFile.empty()) return;
    StoredSettings stored;
    stored.placement = m_shell.Placement();
    stored.font = m_editor.Font();
    stored.view.whitespace = m_editor.Flag(EditorFlag::ShowWhitespace);
    stored.view.lineBreaks = m_editor.Flag(EditorFlag::ShowLineBreaks);
    stored.view.lineNumbers = m_editor.Flag(EditorFlag::ShowLineNumbers);
    stored.view.ruler = m_editor.Flag(EditorFlag::ShowRuler);
    stored.view.wrap = m_wordWrap;
    stored.view.machineCode = m_bytesMarginShown;
    stored.lastFolder = m_lastFolder;
    stored.recentFiles = m_recentFiles.Paths();
    m_trial->RememberShownSetup();
    stored.trialSetups = m_trial->Memory().Stored();
    SaveSettings(m_settingsFile, stored);  // a failure costs only the settings
}

}  // namespace app
