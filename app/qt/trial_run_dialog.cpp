// The modeless 试运行 window over the shared trial-run logic.
#include "app/qt/trial_run_dialog.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace app {
namespace {

// Combo-box order of the argument types: a row's current index picks its type from here in the
// placeholder handler and in Setup.
constexpr TrialArgumentType kTypes[] = {TrialArgumentType::Integer, TrialArgumentType::Text,
                                        TrialArgumentType::Buffer, TrialArgumentType::Bytes};

// What each kind of argument expects, shown in its empty box.
const char* Placeholder(TrialArgumentType type) {
    switch (type) {
        case TrialArgumentType::Integer:
            return "如 42、-1、0x1F";
        case TrialArgumentType::Text:
            return "文本，按代码页传入，末尾补 0";
        case TrialArgumentType::Buffer:
            return "字节数，填 0";
        case TrialArgumentType::Bytes:
            return "十六进制字节，如 01 ff 20";
    }
    // Reached only for a value outside the four listed types; the box then shows no hint.
    return "";
}

// Converts with the byte count, so no terminating zero is needed.
QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Created without a parent; MakeResults gives it one through a splitter. Two read-only columns
// with no selection and no row numbers, in the fixed-width system font, the last column stretched
// to the width.
QTableWidget* MakeTable(const QString& first, const QString& second) {
    auto* table = new QTableWidget(0, 2);
    table->setHorizontalHeaderLabels({first, second});
    table->verticalHeader()->setVisible(false);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->horizontalHeader()->setStretchLastSection(true);
    table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return table;
}

}  // namespace

// The three parts stack vertically and only the results take extra height; the controller is
// attached last, once every control the Show and Enable methods use exists.
TrialRunDialog::TrialRunDialog(TrialRunController& controller, QWidget* parent)
    : QDialog(parent), m_controller(controller) {
    setWindowTitle(QStringLiteral("试运行"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeArguments());
    layout->addWidget(MakeButtons());
    layout->addWidget(MakeResults(), 1);
    resize(800, 700);
    m_controller.Attach(*this);
}

// Detaches only if still attached, since closing or rejecting may already have done it.
TrialRunDialog::~TrialRunDialog() {
    if (m_controller.Attached()) m_controller.Detach();
}

QWidget* TrialRunDialog::MakeArguments() {
    // Controls are made without parents; adding them to the grid and the top layout reparents them
    // to the group box.
    auto* box = new QGroupBox(QStringLiteral("参数（依次压入，最多 8 个）"));
    auto* grid = new QGridLayout(box);
    auto* countLabel = new QLabel(QStringLiteral("参数个数(&N)："));
    m_count = new QSpinBox;
    // Count range 0 to kMostTrialArguments; rows past the count stay built but disabled.
    m_count->setRange(0, kMostTrialArguments);
    countLabel->setBuddy(m_count);
    m_function = new QRadioButton(QStringLiteral("整个函数(&F)"));
    m_subroutine = new QRadioButton(QStringLiteral("子程序内部(&S)"));
    m_function->setToolTip(QStringLiteral("代码自建栈帧并用 ret N 返回"));
    m_subroutine->setToolTip(QStringLiteral("代码是子程序的内部，参数在 [ebp+8]、[ebp+12]…"));
    m_function->setChecked(true);
    // The group is parented to the box, so it lives as long as the box and the two radio buttons
    // exclude each other; Function mode is checked at the start.
    auto* modes = new QButtonGroup(box);
    modes->addButton(m_function);
    modes->addButton(m_subroutine);
    auto* top = new QHBoxLayout;
    top->addWidget(countLabel);
    top->addWidget(m_count);
    top->addSpacing(24);
    top->addWidget(new QLabel(QStringLiteral("运行方式：")));
    top->addWidget(m_function);
    top->addWidget(m_subroutine);
    top->addStretch(1);
    grid->addLayout(top, 0, 0, 1, 4);
    for (int index = 0; index < kMostTrialArguments; ++index) {
        // Each row's widgets go into grid row index + 1, under the top line in row 0.
        ArgumentRow& row = m_rows[index];
        row.label = new QLabel(QStringLiteral("参数%1：").arg(index + 1));
        row.type = new QComboBox;
        for (TrialArgumentType type : kTypes)
            row.type->addItem(QString::fromUtf8(TrialArgumentTypeName(type)));
        row.value = new QLineEdit;
        // The combo starts on its first entry, Integer, so the row starts with that type's hint.
        row.value->setPlaceholderText(QString::fromUtf8(Placeholder(TrialArgumentType::Integer)));
        row.error = new QLabel;
        row.error->setStyleSheet(QStringLiteral("color: #c00000;"));
        // Captures the row by reference into the member array, which lives as long as the dialog;
        // an index of -1, from an emptied combo, is ignored.
        connect(row.type, &QComboBox::currentIndexChanged, this, [&row](int chosen) {
            if (chosen >= 0)
                row.value->setPlaceholderText(QString::fromUtf8(Placeholder(kTypes[chosen])));
        });
        grid->addWidget(row.label, index + 1, 0);
        grid->addWidget(row.type, index + 1, 1);
        grid->addWidget(row.value, index + 1, 2);
        grid->addWidget(row.error, index + 1, 3);
    }
    grid->setColumnStretch(2, 2);
    grid->setColumnStretch(3, 1);
    // Eight rows stay compact: the lists and the report below want the height.
    grid->setVerticalSpacing(2);
    // A count change enables and disables rows; the call after it sets the first state for the
    // starting count of 0.
    connect(m_count, &QSpinBox::valueChanged, this, [this] { ShowArgumentRows(); });
    ShowArgumentRows();
    return box;
}

QWidget* TrialRunDialog::MakeButtons() {
    auto* bar = new QWidget;
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each button gets autoDefault off, so Enter goes only to 运行, the one default button; each
    // action is moved into its connection.
    const auto add = [this, layout](const char* caption, std::function<void()> action) {
        auto* button = new QPushButton(QString::fromUtf8(caption));
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, std::move(action));
        layout->addWidget(button);
        return button;
    };
    // The lambdas capture the controller itself rather than this, so each button calls straight
    // into the controller this dialog holds by reference.
    TrialRunController& controller = m_controller;
    m_run = add("运行(&R)", [&controller] { controller.Run(); });
    m_step = add("单步(&T)", [&controller] { controller.Step(); });
    m_stepOver = add("单步跳过(&O)", [&controller] { controller.StepOver(); });
    m_runToCursor = add("运行到光标处(&C)", [&controller] { controller.RunToCursor(); });
    m_runToEnd = add("运行到结束(&E)", [&controller] { controller.RunToEnd(); });
    m_reset = add("重置(&Z)", [&controller] { controller.Reset(); });
    m_stop = add("停止(&P)", [&controller] { controller.Stop(); });
    m_stop->setToolTip(QStringLiteral("中断正在进行的运行"));
    layout->addStretch(1);
    m_close = new QPushButton(QStringLiteral("关闭"));
    m_close->setAutoDefault(false);
    // 关闭 goes through close, so closeEvent detaches the controller.
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(m_close);
    m_run->setDefault(true);
    // F11 and F10 trigger 单步 and 单步跳过 as the tooltips below name them.
    m_step->setShortcut(QKeySequence(Qt::Key_F11));
    m_stepOver->setShortcut(QKeySequence(Qt::Key_F10));
    m_step->setToolTip(QStringLiteral("执行一条指令 (F11)"));
    m_stepOver->setToolTip(QStringLiteral("执行一条指令，调用整个执行完 (F10)"));
    return bar;
}

QWidget* TrialRunDialog::MakeResults() {
    auto* splitter = new QSplitter(Qt::Horizontal);
    m_registers = MakeTable(QStringLiteral("寄存器/标志"), QStringLiteral("值"));
    m_stack = MakeTable(QStringLiteral("栈"), QStringLiteral("值"));
    m_report = new QPlainTextEdit;
    m_report->setReadOnly(true);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setPlaceholderText(QStringLiteral("按“运行”执行整个代码，或按“单步”逐条执行。"));
    auto* tables = new QSplitter(Qt::Vertical);
    tables->addWidget(m_registers);
    tables->addWidget(m_stack);
    splitter->addWidget(tables);
    splitter->addWidget(m_report);
    // The tables take one share of extra width, the report two.
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 2);
    return splitter;
}

// Rows below the spin box's value are enabled, the rest disabled and their errors cleared; types
// and values in disabled rows are kept.
void TrialRunDialog::ShowArgumentRows() {
    for (int index = 0; index < kMostTrialArguments; ++index) {
        const bool used = index < m_count->value();
        ArgumentRow& row = m_rows[index];
        for (QWidget* widget : {static_cast<QWidget*>(row.label), static_cast<QWidget*>(row.type),
                                static_cast<QWidget*>(row.value), static_cast<QWidget*>(row.error)})
            widget->setEnabled(used);
        if (!used) row.error->clear();
    }
}

TrialSetup TrialRunDialog::Setup() {
    TrialSetup setup;
    // Subroutine when its button is checked, Function otherwise.
    setup.mode = m_subroutine->isChecked() ? TrialMode::Subroutine : TrialMode::Function;
    for (int index = 0; index < m_count->value(); ++index) {
        const ArgumentRow& row = m_rows[index];
        // Only the first count rows become arguments; an unset type index of -1 is read as 0,
        // Integer.
        setup.arguments.push_back(
            {kTypes[std::max(0, row.type->currentIndex())], row.value->text().toStdString()});
    }
    return setup;
}

void TrialRunDialog::ShowSetup(const TrialSetup& setup) {
    // Arguments beyond kMostTrialArguments are dropped; setValue fires valueChanged when the count
    // differs, so ShowArgumentRows re-enables the rows.
    const int count = std::min<int>(kMostTrialArguments, static_cast<int>(setup.arguments.size()));
    m_count->setValue(count);
    for (int index = 0; index < kMostTrialArguments; ++index) {
        ArgumentRow& row = m_rows[index];
        // Rows past the count get a default-constructed argument, so values from an earlier setup
        // do not linger in disabled rows.
        const TrialArgument argument = index < count ? setup.arguments[index] : TrialArgument{};
        // The type's numeric value is used as the combo index, which requires the enum's values to
        // follow kTypes' order.
        row.type->setCurrentIndex(static_cast<int>(argument.type));
        row.value->setText(FromUtf8(argument.value));
        row.error->clear();
    }
    (setup.mode == TrialMode::Subroutine ? m_subroutine : m_function)->setChecked(true);
}

// errors[i] belongs to row i; rows with no entry are cleared, and the tooltip repeats the text for
// when the narrow column cuts it off.
void TrialRunDialog::ShowArgumentErrors(const std::vector<std::string>& errors) {
    for (int index = 0; index < kMostTrialArguments; ++index) {
        const QString text =
            index < static_cast<int>(errors.size()) ? FromUtf8(errors[index]) : QString();
        m_rows[index].error->setText(text);
        m_rows[index].error->setToolTip(text);
    }
}

void TrialRunDialog::ShowReport(const std::string& text) {
    m_report->setPlainText(FromUtf8(text));
}

// Rebuilds the table: setRowCount sets its size, and setItem replaces each cell's item, the table
// taking ownership of the new one.
void TrialRunDialog::FillTable(QTableWidget* table, const std::vector<TrialValueRow>& rows) {
    table->setRowCount(static_cast<int>(rows.size()));
    const QColor changedBack(255, 236, 150);
    for (int index = 0; index < static_cast<int>(rows.size()); ++index) {
        const TrialValueRow& row = rows[index];
        auto* name = new QTableWidgetItem(FromUtf8(row.name));
        auto* value = new QTableWidgetItem(FromUtf8(row.value));
        // Changed rows get a pale yellow background and dark red bold text in both cells, plus a
        // note on the value cell.
        if (row.changed) {
            for (QTableWidgetItem* item : {name, value}) {
                item->setBackground(changedBack);
                item->setForeground(QColor(170, 0, 0));
                QFont font = table->font();
                font.setBold(true);
                item->setFont(font);
            }
            value->setToolTip(QStringLiteral("上一步后改变"));
        }
        table->setItem(index, 0, name);
        table->setItem(index, 1, value);
    }
    // Fits the name column to its contents; the value column stretches to the remaining width.
    table->resizeColumnToContents(0);
    table->resizeRowsToContents();
}

void TrialRunDialog::ShowRegisters(const std::vector<TrialValueRow>& rows) {
    FillTable(m_registers, rows);
}

void TrialRunDialog::ShowStack(const std::vector<TrialValueRow>& rows) {
    FillTable(m_stack, rows);
}

// 关闭 is not among these and stays enabled.
void TrialRunDialog::EnableButtons(const TrialButtons& buttons) {
    m_run->setEnabled(buttons.run);
    m_step->setEnabled(buttons.step);
    m_stepOver->setEnabled(buttons.stepOver);
    m_runToCursor->setEnabled(buttons.runToCursor);
    m_runToEnd->setEnabled(buttons.runToEnd);
    m_reset->setEnabled(buttons.reset);
    m_stop->setEnabled(buttons.stop);
}

// QDialog::closeEvent calls reject while the dialog is visible, so both handlers run on one close
// and each checks Attached before detaching.
void TrialRunDialog::closeEvent(QCloseEvent* event) {
    if (m_controller.Attached()) m_controller.Detach();
    QDialog::closeEvent(event);
}

// Escape reaches reject without a close event, so detaching here too keeps the controller from
// staying attached to a hidden window.
void TrialRunDialog::reject() {
    if (m_controller.Attached()) m_controller.Detach();
    QDialog::reject();
}

}  // namespace app
