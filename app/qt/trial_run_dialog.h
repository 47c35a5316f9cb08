// The modeless 试运行 window: the arguments and the mode, the run and step buttons, the
// registers, flags and stack with changed values highlighted, and the report. It stays above
// the main window so the marked line in the editor stays in sight while stepping.
#pragma once

#include <QDialog>
#include <array>

#include "app/logic/trial_run_window.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;

namespace app {

class TrialRunDialog : public QDialog, public TrialRunView {
public:
    // Attaches itself to the controller; closing the window detaches it.
    TrialRunDialog(TrialRunController& controller, QWidget* parent);
    ~TrialRunDialog() override;

    // ---- TrialRunView ----
    TrialSetup Setup() override;
    void ShowSetup(const TrialSetup& setup) override;
    void ShowArgumentErrors(const std::vector<std::string>& errors) override;
    void ShowReport(const std::string& text) override;
    void ShowRegisters(const std::vector<TrialValueRow>& rows) override;
    void ShowStack(const std::vector<TrialValueRow>& rows) override;
    void EnableButtons(const TrialButtons& buttons) override;

    // ---- the controls, for tests ----
    QSpinBox* ArgumentCountBox() const { return m_count; }
    QComboBox* TypeBox(int row) const { return m_rows.at(row).type; }
    QLineEdit* ValueBox(int row) const { return m_rows.at(row).value; }
    QLabel* ErrorLabel(int row) const { return m_rows.at(row).error; }
    QRadioButton* FunctionModeButton() const { return m_function; }
    QRadioButton* SubroutineModeButton() const { return m_subroutine; }
    QPushButton* RunButton() const { return m_run; }
    QPushButton* StepButton() const { return m_step; }
    QPushButton* StepOverButton() const { return m_stepOver; }
    QPushButton* RunToCursorButton() const { return m_runToCursor; }
    QPushButton* RunToEndButton() const { return m_runToEnd; }
    QPushButton* ResetButton() const { return m_reset; }
    QPushButton* StopButton() const { return m_stop; }
    QPushButton* CloseButton() const { return m_close; }
    QTableWidget* RegisterTable() const { return m_registers; }
    QTableWidget* StackTable() const { return m_stack; }
    QPlainTextEdit* ReportBox() const { return m_report; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct ArgumentRow {
        QLabel* label = nullptr;
        QComboBox* type = nullptr;
        QLineEdit* value = nullptr;
        QLabel* error = nullptr;
    };

    QWidget* MakeArguments();
    QWidget* MakeButtons();
    QWidget* MakeResults();
    void ShowArgumentRows();
    static void FillTable(QTableWidget* table, const std::vector<TrialValueRow>& rows);

    TrialRunController& m_controller;
    QSpinBox* m_count = nullptr;
    std::array<ArgumentRow, kMostTrialArguments> m_rows{};
    QRadioButton* m_function = nullptr;
    QRadioButton* m_subroutine = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_step = nullptr;
    QPushButton* m_stepOver = nullptr;
    QPushButton* m_runToCursor = nullptr;
    QPushButton* m_runToEnd = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_stop = nullptr;
    QPushButton* m_close = nullptr;
    QTableWidget* m_registers = nullptr;
    QTableWidget* m_stack = nullptr;
    QPlainTextEdit* m_report = nullptr;
};

}  // namespace app
