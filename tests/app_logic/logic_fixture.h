// The shared application logic without any toolkit: the editor unit on the headless test host,
// a fake shell that records what the logic shows, scripted dialogs, and a private folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "app/logic/app_logic.h"
#include "app/logic/app_shell.h"
#include "app/logic/build_commands.h"
#include "app/logic/component_editor.h"
#include "app/logic/component_language.h"
#include "app/logic/file_paths.h"
#include "app/logic/scripted_dialogs.h"
#include "app/nasm/wait_loop.h"
#include "editor/component/test_host.h"
#include "platform/utf8_path.h"
#include "tests/app_logic/headless_unit_host.h"

namespace logictest {

// A folder of its own under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::random_device random;
        m_path = std::filesystem::temp_directory_path() /
                 ("pellicor-logic-" + std::to_string(random()) + std::to_string(random()));
        std::filesystem::create_directories(m_path);
    }
    ~TempFolder() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder itself, absolute and clean (UTF-8), and a path inside it.
    std::string Path() const { return app::AbsolutePath(platform::Utf8FromPath(m_path)); }
    std::string File(const std::string& name) const {
        return app::AbsolutePath(app::JoinPath(Path(), name));
    }

    // A file with exactly these bytes (folders made as needed); returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string path = File(name);
        std::filesystem::create_directories(platform::PathFromUtf8(path).parent_path());
        std::ofstream out(platform::PathFromUtf8(path), std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }
    static std::string Read(const std::string& path) {
        std::ifstream in(platform::PathFromUtf8(path), std::ios::binary);
        if (!in) return "<unreadable>";
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path m_path;
};

// Records everything the logic asks of a shell; a test may act as the user in the windows.
class FakeShell final : public app::AppShell {
public:
    std::string title;
    std::string statusTexts[app::kStatusPanels];
    std::map<app::Command, bool> menuEnabled;
    std::map<app::Command, bool> menuChecked;
    std::map<app::Command, bool> toolEnabled;
    std::vector<std::string> recentFiles;
    std::vector<std::string> findSeeds;
    std::vector<std::pair<std::string, bool>> replaceOpenings;  // seed, in selection
    int replaceClosings = 0;
    int aboutShown = 0;
    std::vector<std::optional<std::pair<int, int>>> contextMenus;
    int closeRequests = 0;
    int wrapWhenSized = 0;
    bool fontsAvailable = true;
    std::string documentsFolder;
    app::WindowPlacement placement{50, 50, 550, 422, false};
    std::vector<app::WindowPlacement> restoredPlacements;
    // The user's part in the modal Find window, given its seed.
    std::function<void(const std::string& seed)> inFindWindow;

    void SetTitle(const std::string& text) override { title = text; }
    void SetStatusText(app::StatusPanel panel, const std::string& text) override {
        statusTexts[panel] = text;
    }
    void SetMenuItemEnabled(app::Command command, bool enabled) override {
        menuEnabled[command] = enabled;
    }
    void SetMenuItemChecked(app::Command command, bool checked) override {
        menuChecked[command] = checked;
    }
    void SetToolButtonEnabled(app::Command command, bool enabled) override {
        toolEnabled[command] = enabled;
    }
    void SetRecentFiles(const std::vector<std::string>& paths) override { recentFiles = paths; }
    void ShowFindWindow(const std::string& seed) override {
        findSeeds.push_back(seed);
        if (inFindWindow) inFindWindow(seed);
    }
    void ShowReplaceWindow(const std::string& seed, bool inSelection) override {
        replaceOpenings.emplace_back(seed, inSelection);
    }
    void CloseReplaceWindow() override { ++replaceClosings; }
    void ShowAboutWindow() override { ++aboutShown; }
    void ShowContextMenu(std::optional<std::pair<int, int>> screenPoint) override {
        contextMenus.push_back(screenPoint);
    }
    void CloseMainWindow() override { ++closeRequests; }
    bool IsFontAvailable(const platform::LogFont&) override { return fontsAvailable; }
    std::string DocumentsFolder() override { return documentsFolder; }
    void WrapWhenSized() override { ++wrapWhenSized; }
    app::WindowPlacement Placement() override { return placement; }
    void RestorePlacement(const app::WindowPlacement& restored) override {
        restoredPlacements.push_back(restored);
        placement = restored;
    }
};

// The build's windows as records; the build waits by blocking, as the console does.
class FakeBuildWindows final : public app::BuildWindows {
public:
    std::vector<nasm::BuildOutput> outputs;
    std::function<void(int line)> goToLine;
    std::vector<std::string> results;
    std::vector<platform::LogFont> resultFonts;

    void ShowOutputWindow(const nasm::BuildOutput& output,
                          std::function<void(int line)> go) override {
        outputs.push_back(output);
        goToLine = std::move(go);
    }
    void ShowResultWindow(const std::string& statement, const platform::LogFont& font) override {
        results.push_back(statement);
        resultFonts.push_back(font);
    }
    void BeginWait() override {}
    void EndWait() override {}
    void ShowProgress(std::function<void()>) override {}
    void HideProgress() override {}
    std::unique_ptr<nasm::WaitLoop> MakeWaitLoop() override { return nasm::MakeBlockingWaitLoop(); }
};

// One editor unit (wide enough to wrap), its language, the logic started without settings.
struct Logic : ::testing::Test {
    std::unique_ptr<ComponentTestHost> host = ComponentTestHost::Create();
    HeadlessUnitHost unitHost{*host};
    TempFolder folder;
    FakeShell shell;
    FakeBuildWindows buildWindows;
    app::ScriptedDialogs dialogs;
    app::FindOptions findOptions;
    std::unique_ptr<app::ComponentLanguage> language;
    std::unique_ptr<app::ComponentEditor> editor;
    std::unique_ptr<app::AppLogic> logic;
    int unit = 0;

    void SetUp() override {
        shell.documentsFolder = folder.Path();
        language = std::make_unique<app::ComponentLanguage>(unitHost);
        unit = host->CreateUnit(app::DesignData(app::EditorDesign()), 640, 480, false);
        ASSERT_NE(unit, 0);
        editor = std::make_unique<app::ComponentEditor>(unitHost, unit);
        host->SetEventListener([this](const ComponentTestHost::Event& event) {
            if (event.unit == unit && editor) editor->OnEvent(event.number, event.args);
        });
        Start(std::string());
    }

    void TearDown() override {
        logic.reset();
        host->SetEventListener({});
        editor.reset();
        if (unit != 0) host->DestroyUnit(unit);
        language.reset();
    }

    // A new logic over the same editor (as a restarted program), reading `settingsFile`.
    void Start(const std::string& settingsFile) {
        logic.reset();
        logic = std::make_unique<app::AppLogic>(
            app::AppParts{*editor, *language, findOptions, dialogs, shell, buildWindows});
        logic->Start(settingsFile);
    }

    app::ComponentEditor& Editor() { return *editor; }
    app::EditorPos Caret() { return editor->GetCaretPosition(false); }
    app::EditorRange Selection() {
        app::EditorRange range;
        editor->GetSelection(range);
        return range;
    }
    // The user's own typing, which the editor counts as a change.
    void Type(const std::string& bytes) { host->TypeBytes(unit, bytes); }
};

}  // namespace logictest
