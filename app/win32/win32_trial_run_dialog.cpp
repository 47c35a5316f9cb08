// The modeless 试运行 window of the Win32 shell over the shared trial-run logic.
#include "app/win32/win32_trial_run_dialog.h"

#include <algorithm>
#include <iterator>

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "app/win32/win32_dialog_owner.h"
#include "app/win32/win32_dialog_text.h"
#include "app/win32/win32_dialogs.h"

// These need the types windows.h defines.
#include <commctrl.h>

namespace app::dlg {
namespace {

// The order matches the items each type combo box gets in Initialise. Setup maps a selected index
// back through this array, and ShowSetup uses a type's enum value as the index, so both sides must
// keep the same order.
constexpr TrialArgumentType kTypes[] = {TrialArgumentType::Integer, TrialArgumentType::Text,
                                        TrialArgumentType::Buffer, TrialArgumentType::Bytes};
// Changed list rows are drawn with this background and text colour; the per-row complaint labels
// use kComplaintText.
const COLORREF kChangedBack = RGB(255, 236, 150);
const COLORREF kChangedText = RGB(170, 0, 0);
const COLORREF kComplaintText = RGB(192, 0, 0);

// Each argument row's controls have consecutive ids starting at a first id, so row 2 of the type
// boxes is IDC_TRIAL_TYPE_1 + 2.
int RowId(int first, int row) {
    return first + row;
}

void AddChoice(HWND dialog, int id, const std::string& utf8) {
    const std::wstring text = WideFromUtf8(utf8);
    SendDlgItemMessageW(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Returns CB_ERR, which is -1, when nothing is selected; callers clamp the result with std::max(0,
// ...).
int Chosen(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageW(dialog, id, CB_GETCURSEL, 0, 0));
}

void Choose(HWND dialog, int id, int index) {
    SendDlgItemMessageW(dialog, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AddColumn(HWND list, int index, const wchar_t* caption, int width) {
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT | LVCF_WIDTH;
    column.pszText = const_cast<wchar_t*>(caption);
    column.cx = width;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
}

// Both the mask and the value carry the two extended styles, so both are set. The client width is
// split two to three between the name and value columns: 200 pixels gives 80 and 120.
void PrepareList(HWND dialog, int id, const wchar_t* first) {
    HWND list = GetDlgItem(dialog, id);
    SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    RECT client{};
    GetClientRect(list, &client);
    const int nameWidth = (client.right - client.left) * 2 / 5;
    AddColumn(list, 0, first, nameWidth);
    AddColumn(list, 1, L"值", client.right - client.left - nameWidth);
}

// The report's lines end in CR LF for the edit box.
std::wstring EditBoxText(const std::string& utf8) {
    // Puts a CR before each LF that is not already preceded by one, so "a\nb\r\nc" becomes
    // "a\r\nb\r\nc". A multiline edit box shows a bare LF as no line break.
    std::wstring text;
    for (wchar_t c : WideFromUtf8(utf8)) {
        if (c == L'\n' && (text.empty() || text.back() != L'\r')) text += L'\r';
        text += c;
    }
    return text;
}

}  // namespace

TrialRunDialog::TrialRunDialog(HWND owner, TrialRunController& controller)
    : m_controller(controller) {
    // F11 and F10 produce the same command ids as the Step and Step Over buttons, so OnCommand
    // treats keys and clicks alike.
    ACCEL keys[] = {{FVIRTKEY, VK_F11, IDC_TRIAL_STEP}, {FVIRTKEY, VK_F10, IDC_TRIAL_STEP_OVER}};
    m_stepKeys = CreateAcceleratorTableW(keys, static_cast<int>(std::size(keys)));
    // CreateDialogParamW sends WM_INITDIALOG before it returns, so Proc has set m_window by the
    // next line. If creation fails, m_window stays null and the controller is never attached.
    CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_PELLICOR_TRIAL_RUN), owner,
                       Proc, reinterpret_cast<LPARAM>(this));
    if (m_window != nullptr) m_controller.Attach(*this);
}

TrialRunDialog::~TrialRunDialog() {
    // Close detaches the controller, which holds this object as its view, before the object goes
    // away.
    if (m_window != nullptr) Close();
    if (m_stepKeys != nullptr) DestroyAcceleratorTable(m_stepKeys);
}

INT_PTR CALLBACK TrialRunDialog::Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // DWLP_USER holds the object pointer. It is null for any message that arrives before
    // WM_INITDIALOG, hence the null checks in the cases below.
    auto* self = reinterpret_cast<TrialRunDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
        case WM_INITDIALOG:
            // lParam is the this pointer passed to CreateDialogParamW. Returning TRUE lets the
            // system set the default focus.
            self = reinterpret_cast<TrialRunDialog*>(lParam);
            self->m_window = dialog;
            SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
            self->Initialise();
            return TRUE;
        case WM_COMMAND:
            // Returning false leaves unhandled command ids to the default dialog processing.
            return self != nullptr && self->OnCommand(LOWORD(wParam), HIWORD(wParam));
        case WM_NOTIFY:
            return self != nullptr ? self->OnNotify(*reinterpret_cast<NMHDR*>(lParam)) : FALSE;
        // A returned brush makes the dialog manager paint with the colours set in OnStaticColour;
        // FALSE keeps the defaults.
        case WM_CTLCOLORSTATIC:
            return self != nullptr ? self->OnStaticColour(reinterpret_cast<HDC>(wParam),
                                                          reinterpret_cast<HWND>(lParam))
                                   : FALSE;
        case WM_CLOSE:
            if (self != nullptr) self->Close();
            return TRUE;
        case WM_NCDESTROY:
            // WM_NCDESTROY is the window's last message. Clearing m_window here marks the object
            // closed however the window was destroyed, so Window() returns null and neither Close
            // nor the destructor acts again.
            if (self != nullptr) self->m_window = nullptr;
            return FALSE;
        default:
            break;
    }
    return FALSE;
}

void TrialRunDialog::Initialise() {
    UseReadableFont(m_window);
    // The count box holds 0 up to kMostTrialArguments, so a selected index equals the argument
    // count. For a maximum of 4 that is five items.
    for (int count = 0; count <= kMostTrialArguments; ++count)
        AddChoice(m_window, IDC_TRIAL_COUNT, std::to_string(count));
    Choose(m_window, IDC_TRIAL_COUNT, 0);
    for (int row = 0; row < kMostTrialArguments; ++row) {
        for (TrialArgumentType type : kTypes)
            AddChoice(m_window, RowId(IDC_TRIAL_TYPE_1, row), TrialArgumentTypeName(type));
        Choose(m_window, RowId(IDC_TRIAL_TYPE_1, row), 0);
    }
    CheckRadioButton(m_window, IDC_TRIAL_FUNCTION, IDC_TRIAL_SUBROUTINE, IDC_TRIAL_FUNCTION);
    PrepareList(m_window, IDC_TRIAL_REGISTERS, L"寄存器/标志");
    PrepareList(m_window, IDC_TRIAL_STACK, L"栈");
    // Tab, Enter, Escape and the mnemonics through the message loop.
    Win32Dialogs::AddModeless(m_window, m_stepKeys);
    CentreOverOwner(m_window);
    // Runs last so that, with the count at 0, every argument row starts disabled.
    FollowCount();
}

void TrialRunDialog::Raise() {
    if (m_window == nullptr) return;
    // SW_SHOW alone leaves a minimized window minimized, so the window is restored first.
    if (IsIconic(m_window)) ShowWindow(m_window, SW_RESTORE);
    ShowWindow(m_window, SW_SHOW);
    SetForegroundWindow(m_window);
    SetActiveWindow(m_window);
}

bool TrialRunDialog::OnCommand(int id, int notification) {
    switch (id) {
        case IDC_TRIAL_COUNT:
            // Only a selection change re-greys the rows, but every notification from the count box
            // is reported as handled.
            if (notification == CBN_SELCHANGE) FollowCount();
            return true;
        case IDC_TRIAL_RUN:
            m_controller.Run();
            return true;
        case IDC_TRIAL_STEP:
            m_controller.Step();
            return true;
        case IDC_TRIAL_STEP_OVER:
            m_controller.StepOver();
            return true;
        case IDC_TRIAL_RUN_TO_CURSOR:
            m_controller.RunToCursor();
            return true;
        case IDC_TRIAL_RUN_TO_END:
            m_controller.RunToEnd();
            return true;
        case IDC_TRIAL_RESET:
            m_controller.Reset();
            return true;
        case IDC_TRIAL_STOP:
            m_controller.Stop();
            return true;
        // Escape and the window's close command arrive here, and closing ends the session through
        // Close.
        case IDCANCEL:
            Close();
            return true;
        default:
            return false;
    }
}

INT_PTR TrialRunDialog::OnNotify(NMHDR& header) {
    // Custom draw works in two stages. CDDS_PREPAINT asks for per-item notifications; at
    // CDDS_ITEMPREPAINT a row flagged in the list's changed vector gets the highlight colours, and
    // CDRF_NEWFONT makes the control use them.
    if (header.code != NM_CUSTOMDRAW ||
        (header.idFrom != IDC_TRIAL_REGISTERS && header.idFrom != IDC_TRIAL_STACK)) {
        return FALSE;
    }
    auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(header);
    LRESULT result = CDRF_DODEFAULT;
    if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) {
        result = CDRF_NOTIFYITEMDRAW;
    } else if (draw.nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        const std::vector<bool>& changed =
            header.idFrom == IDC_TRIAL_REGISTERS ? m_registersChanged : m_stackChanged;
        // dwItemSpec is the row index. The bounds check keeps a row without a flag on the default
        // colours.
        const size_t item = draw.nmcd.dwItemSpec;
        if (item < changed.size() && changed[item]) {
            draw.clrTextBk = kChangedBack;
            draw.clrText = kChangedText;
            result = CDRF_NEWFONT;
        }
    }
    // A dialog procedure's own return value only means handled, so the draw result has to travel
    // through DWLP_MSGRESULT.
    SetWindowLongPtrW(m_window, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR TrialRunDialog::OnStaticColour(HDC dc, HWND control) {
    const int id = GetDlgCtrlID(control);
    // Only the error labels are coloured, meaning ids from IDC_TRIAL_ERROR_1 up to one below
    // IDC_TRIAL_ERROR_1 + kMostTrialArguments. The button-face brush keeps their background
    // matching the dialog.
    if (id < IDC_TRIAL_ERROR_1 || id >= IDC_TRIAL_ERROR_1 + kMostTrialArguments) return FALSE;
    SetTextColor(dc, kComplaintText);
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_BTNFACE));
}

// Rows beyond the argument count are greyed.
void TrialRunDialog::FollowCount() {
    // A missing selection (-1) counts as zero arguments.
    const int count = std::max(0, Chosen(m_window, IDC_TRIAL_COUNT));
    for (int row = 0; row < kMostTrialArguments; ++row) {
        const bool used = row < count;
        for (int first :
             {IDC_TRIAL_LABEL_1, IDC_TRIAL_TYPE_1, IDC_TRIAL_VALUE_1, IDC_TRIAL_ERROR_1})
            EnableWindow(GetDlgItem(m_window, RowId(first, row)), used);
        // Disabled rows lose their complaint so that an old error does not stay under an unused
        // row.
        if (!used) SetControlUtf8(m_window, RowId(IDC_TRIAL_ERROR_1, row), std::string());
    }
}

TrialSetup TrialRunDialog::Setup() {
    TrialSetup setup;
    // The mode is Subroutine only when that radio button is checked; any other state gives
    // Function.
    setup.mode = IsDlgButtonChecked(m_window, IDC_TRIAL_SUBROUTINE) == BST_CHECKED
                     ? TrialMode::Subroutine
                     : TrialMode::Function;
    const int count = std::max(0, Chosen(m_window, IDC_TRIAL_COUNT));
    for (int row = 0; row < count; ++row) {
        // Only the first count rows are read, in row order. A row with no type selected falls back
        // to index 0. Values are taken as typed.
        const int type = std::max(0, Chosen(m_window, RowId(IDC_TRIAL_TYPE_1, row)));
        setup.arguments.push_back(
            {kTypes[type], ControlUtf8(m_window, RowId(IDC_TRIAL_VALUE_1, row))});
    }
    return setup;
}

void TrialRunDialog::ShowSetup(const TrialSetup& setup) {
    // Arguments beyond kMostTrialArguments are not shown. Rows past the count get a default
    // TrialArgument, so earlier values are cleared.
    const int count = std::min<int>(kMostTrialArguments, static_cast<int>(setup.arguments.size()));
    Choose(m_window, IDC_TRIAL_COUNT, count);
    for (int row = 0; row < kMostTrialArguments; ++row) {
        const TrialArgument argument = row < count ? setup.arguments[row] : TrialArgument{};
        // The enum value is used directly as the combo index, which needs kTypes to be in enum
        // order.
        Choose(m_window, RowId(IDC_TRIAL_TYPE_1, row), static_cast<int>(argument.type));
        SetControlUtf8(m_window, RowId(IDC_TRIAL_VALUE_1, row), argument.value);
        SetControlUtf8(m_window, RowId(IDC_TRIAL_ERROR_1, row), std::string());
    }
    CheckRadioButton(
        m_window, IDC_TRIAL_FUNCTION, IDC_TRIAL_SUBROUTINE,
        setup.mode == TrialMode::Subroutine ? IDC_TRIAL_SUBROUTINE : IDC_TRIAL_FUNCTION);
    // Called by hand because setting the selection by message sends no CBN_SELCHANGE, so OnCommand
    // would not re-grey the rows.
    FollowCount();
}

void TrialRunDialog::ShowArgumentErrors(const std::vector<std::string>& errors) {
    // Errors are matched to rows by index. Rows without an entry are cleared, and entries beyond
    // the last row are ignored.
    for (int row = 0; row < kMostTrialArguments; ++row) {
        SetControlUtf8(m_window, RowId(IDC_TRIAL_ERROR_1, row),
                       row < static_cast<int>(errors.size()) ? errors[row] : std::string());
    }
}

void TrialRunDialog::ShowReport(const std::string& text) {
    SetDlgItemTextW(m_window, IDC_TRIAL_REPORT, EditBoxText(text).c_str());
}

void TrialRunDialog::FillList(int id, const std::vector<TrialValueRow>& rows,
                              std::vector<bool>& changed) {
    HWND list = GetDlgItem(m_window, id);
    // Redraw is off while the list is rebuilt, so it is not repainted row by row. Turning it back
    // on does not repaint by itself, hence the InvalidateRect at the end.
    SendMessageW(list, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list, LVM_DELETEALLITEMS, 0, 0);
    // The flags are rebuilt in step with the rows, so OnNotify's row index finds the right flag.
    changed.clear();
    for (size_t index = 0; index < rows.size(); ++index) {
        std::wstring name = WideFromUtf8(rows[index].name);
        std::wstring value = WideFromUtf8(rows[index].value);
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        item.iItem = static_cast<int>(index);
        item.pszText = name.data();
        // Rows are appended in order, so the inserted row's index equals index, which
        // LVM_SETITEMTEXTW then uses to fill column 1.
        SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        item.iSubItem = 1;
        item.pszText = value.data();
        SendMessageW(list, LVM_SETITEMTEXTW, index, reinterpret_cast<LPARAM>(&item));
        changed.push_back(rows[index].changed);
    }
    SendMessageW(list, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list, nullptr, TRUE);
}

void TrialRunDialog::ShowRegisters(const std::vector<TrialValueRow>& rows) {
    FillList(IDC_TRIAL_REGISTERS, rows, m_registersChanged);
}

void TrialRunDialog::ShowStack(const std::vector<TrialValueRow>& rows) {
    FillList(IDC_TRIAL_STACK, rows, m_stackChanged);
}

void TrialRunDialog::EnableButtons(const TrialButtons& buttons) {
    const std::pair<int, bool> states[] = {
        {IDC_TRIAL_RUN, buttons.run},
        {IDC_TRIAL_STEP, buttons.step},
        {IDC_TRIAL_STEP_OVER, buttons.stepOver},
        {IDC_TRIAL_RUN_TO_CURSOR, buttons.runToCursor},
        {IDC_TRIAL_RUN_TO_END, buttons.runToEnd},
        {IDC_TRIAL_RESET, buttons.reset},
        {IDC_TRIAL_STOP, buttons.stop},
    };
    for (const auto& [id, enabled] : states) EnableWindow(GetDlgItem(m_window, id), enabled);
    // A disabled button keeps the focus and then takes no keys: hand it to the live one.
    HWND focus = GetFocus();
    if (focus != nullptr && IsChild(m_window, focus) && !IsWindowEnabled(focus)) {
        // Stop takes the focus while it is enabled, otherwise Run does. WM_NEXTDLGCTL with TRUE
        // reads wParam as a control handle and also updates the default button, which SetFocus
        // would not.
        HWND next = GetDlgItem(m_window, buttons.stop ? IDC_TRIAL_STOP : IDC_TRIAL_RUN);
        SendMessageW(m_window, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(next), TRUE);
    }
}

// The session ends with the window; the owner gets the activation back first, so the main
// window does not fall behind other programs.
void TrialRunDialog::Close() {
    // Once the window is gone this returns at once, so a later call from WM_CLOSE, IDCANCEL or the
    // destructor does nothing.
    if (m_window == nullptr) return;
    if (m_controller.Attached()) m_controller.Detach();
    HWND owner = GetWindow(m_window, GW_OWNER);
    if (owner != nullptr && GetActiveWindow() == m_window) SetActiveWindow(owner);
    // Destruction reaches WM_NCDESTROY, which clears m_window.
    DestroyWindow(m_window);
}

}  // namespace app::dlg
