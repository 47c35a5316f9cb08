// The 试运行 window as a record of what the logic shows it, with the user's typing as its
// setup, over the shared logic fixture.
#pragma once

#include <string>
#include <vector>

#include "app/logic/trial_run_window.h"
#include "editor/component/kiv_code_editor_wnd.h"
#include "tests/app_logic/logic_fixture.h"

namespace logictest {

class FakeTrialWindow final : public app::TrialRunView {
public:
    app::TrialSetup typed;  // what the user typed and chose
    std::vector<app::TrialSetup> shownSetups;
    std::vector<std::string> argumentErrors;
    std::string report;
    std::vector<app::TrialValueRow> registers;
    std::vector<app::TrialValueRow> stack;
    app::TrialButtons buttons;

    app::TrialSetup Setup() override { return typed; }
    void ShowSetup(const app::TrialSetup& setup) override {
        shownSetups.push_back(setup);
        typed = setup;
    }
    void ShowArgumentErrors(const std::vector<std::string>& errors) override {
        argumentErrors = errors;
    }
    void ShowReport(const std::string& text) override { report = text; }
    void ShowRegisters(const std::vector<app::TrialValueRow>& rows) override { registers = rows; }
    void ShowStack(const std::vector<app::TrialValueRow>& rows) override { stack = rows; }
    void EnableButtons(const app::TrialButtons& states) override { buttons = states; }

    // The value shown for a register or flag ("EAX", "DF"); empty when not listed.
    std::string Value(const std::string& name) const {
        for (const app::TrialValueRow& row : registers) {
            if (row.name == name) return row.value;
        }
        return std::string();
    }
    bool Changed(const std::string& name) const {
        for (const app::TrialValueRow& row : registers) {
            if (row.name == name) return row.changed;
        }
        return false;
    }
};

// The logic with the trial window opened through the command, as a shell would.
struct TrialLogic : Logic {
    FakeTrialWindow window;

    void SetUp() override {
        Logic::SetUp();
        WireWindow();
    }
    void WireWindow() {
        logic->Trial().SetWindowOpener([this] {
            if (!logic->Trial().Attached()) logic->Trial().Attach(window);
        });
    }
    app::TrialRunController& Trial() { return logic->Trial(); }
    // The line the editor's view marks as the one about to run (1-based; 0: none).
    int EditorMarkedLine() { return host->Unit(unit)->View()->Annotations().executionLine + 1; }
    void OpenWindow() { logic->Run(app::Command::TrialRun); }
    void Arguments(std::vector<app::TrialArgument> arguments,
                   app::TrialMode mode = app::TrialMode::Function) {
        window.typed.arguments = std::move(arguments);
        window.typed.mode = mode;
    }
    static app::TrialArgument Int(const std::string& value) {
        return {app::TrialArgumentType::Integer, value};
    }
};

}  // namespace logictest
