// The dialog templates as the user sees them: titles, control texts, every control inside the
// window and clear of the others, captions that fit, mnemonics that lead somewhere.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/win32/resources/dialog_ids.h"
#include "app/win32/win32_dialog_font.h"
#include "tests/win32_app/dialogs_fixture.h"

namespace dialogstest {
namespace {

// A control's id and the text it must show, written in UTF-8.
struct ControlText {
    int id;
    std::string text;
};

// A dialog's caption and its controls; every listed control is found, placed, measured and checked
// by each test below.
struct Template {
    int id;
    std::string caption;
    std::vector<ControlText> controls;
};

// An empty text marks a control whose text the template leaves blank, such as the edit boxes and
// the icon; the caption, glyph and mnemonic checks skip those.
const Template kTemplates[] = {
    {IDD_PELLICOR_FIND,
     "查找",
     {{IDC_FIND_LABEL, "查找内容:"},
      {IDC_FIND_TEXT, ""},
      {IDC_MATCH_CASE, "区分大小写(&C)"},
      {IDC_WHOLE_WORD, "匹配整个词组(&W)"},
      {IDC_DIRECTION_GROUP, "方向"},
      {IDC_DIRECTION, ""},
      {IDOK, "查找关键字(&F)"},
      {IDCANCEL, "取消"}}},
    {IDD_PELLICOR_REPLACE,
     "替换",
     {{IDC_FIND_LABEL, "查找内容(&N):"},
      {IDC_FIND_TEXT, ""},
      {IDC_REPLACEMENT_LABEL, "替换为(&P):"},
      {IDC_REPLACEMENT, ""},
      {IDC_MATCH_CASE, "区分大小写(&C)"},
      {IDC_WHOLE_WORD, "匹配整个词组(&W)"},
      {IDC_IN_SELECTION, "仅在选定区域"},
      {IDOK, "查找下一个(&F)"},
      {IDC_REPLACE, "替换(&R)"},
      {IDC_REPLACE_ALL, "全部替换(&A)"},
      {IDCANCEL, "取消"}}},
    {IDD_PELLICOR_ABOUT,
     "关于本软件",
     {{IDC_ABOUT_ICON, ""},
      {IDC_ABOUT_HEADING, "软件简述"},
      {IDC_ABOUT_TEXT, "    支持NASM编译器和语法关键字。"},
      {IDOK, "确定(&O)"}}},
    {IDD_PELLICOR_INTEGER,
     "",
     {{IDC_INTEGER_PROMPT, ""}, {IDC_INTEGER_VALUE, ""}, {IDOK, "确定"}, {IDCANCEL, "取消"}}},
    {IDD_PELLICOR_IMPORT,
     "从置入代码导入",
     {{IDC_IMPORT_LABEL, "置入代码语句（可以有多条），或十六进制字节（如 55 8B EC）(&T):"},
      {IDC_IMPORT_TEXT, ""},
      {IDC_IMPORT_BYTE_COMMENTS, "在注释中写出原来的字节(&B)"},
      {IDOK, "导入(&I)"},
      {IDCANCEL, "取消"}}},
};

// Handles nothing itself; TRUE for WM_INITDIALOG lets the dialog manager give the default focus,
// and FALSE for everything else leaves it to default handling.
INT_PTR CALLBACK Inert(HWND, UINT message, WPARAM, LPARAM) {
    return message == WM_INITDIALOG;
}

// One template made into a (hidden) window, destroyed after the test.
class Made {
public:
    // Created with no owner and a procedure that does nothing; UseReadableFont is applied right
    // away, so the checks measure controls in the font it sets.
    explicit Made(int id)
        : m_window(CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(id), nullptr,
                                      Inert, 0)) {
        if (m_window != nullptr) app::dlg::UseReadableFont(m_window);
    }
    ~Made() {
        if (m_window != nullptr) DestroyWindow(m_window);
    }
    HWND Window() const { return m_window; }

private:
    HWND m_window;
};

// GetWindowRect gives screen coordinates; mapping the rectangle's two corners into the dialog
// makes places comparable with its client rectangle.
RECT PlaceOf(HWND dialog, HWND control) {
    RECT place{};
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// IntersectRect reports only a non-empty intersection, so controls that merely share an edge do
// not count as overlapping.
bool Overlap(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

// Edges may touch: a control flush with the client edge still counts as inside.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

LONG Style(HWND control) {
    return GetWindowLongW(control, GWL_STYLE);
}

// BS_TYPEMASK isolates the button type from the other style bits.
bool IsGroupBox(HWND control) {
    return ClassOf(control) == L"Button" && (Style(control) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool IsCheckBox(HWND control) {
    const LONG type = Style(control) & BS_TYPEMASK;
    return ClassOf(control) == L"Button" && (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX);
}

// Width a caption needs in its control: the text in the dialog's font, plus the check box's
// square or a push button's frame.
int NeededWidth(HWND dialog, HWND control) {
    const std::wstring text = app::dlg::WindowTextOf(control);
    HDC dc = GetDC(control);
    // The dialog's font is selected, not the control's own.
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)));
    RECT measured{0, 0, 0, 0};
    // DT_CALCRECT only measures, setting measured.right to the text's width without drawing;
    // without DT_NOPREFIX the '&' is treated as a mnemonic prefix and adds no width.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &measured,
              DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    int width = measured.right;
    // A check box also needs its square plus a 4-pixel gap, a push button 8 pixels for its frame;
    // group boxes and statics need only the text.
    if (IsCheckBox(control))
        width += GetSystemMetrics(SM_CXMENUCHECK) + 4;
    else if (ClassOf(control) == L"Button" && !IsGroupBox(control))
        width += 8;
    return width;
}

TEST(DialogTemplates, TitlesAndControlTexts) {
    for (const Template& t : kTemplates) {
        Made made(t.id);
        ASSERT_NE(made.Window(), nullptr) << t.id;
        EXPECT_EQ(Caption(made.Window()), t.caption) << t.id;
        for (const ControlText& control : t.controls) {
            ASSERT_NE(GetDlgItem(made.Window(), control.id), nullptr) << t.id << "/" << control.id;
            EXPECT_EQ(Text(made.Window(), control.id), control.text) << t.id << "/" << control.id;
        }
    }
}

// Only the direction box lies on its group box; nothing else touches another control, and
// everything lies inside the window.
TEST(DialogTemplates, ControlsLieInsideAndApart) {
    for (const Template& t : kTemplates) {
        Made made(t.id);
        RECT client{};
        GetClientRect(made.Window(), &client);
        std::vector<HWND> controls;
        for (const ControlText& control : t.controls)
            controls.push_back(GetDlgItem(made.Window(), control.id));
        for (size_t i = 0; i < controls.size(); ++i) {
            const RECT a = PlaceOf(made.Window(), controls[i]);
            EXPECT_TRUE(Inside(a, client)) << t.id << "/" << t.controls[i].id;
            for (size_t j = i + 1; j < controls.size(); ++j) {
                const RECT b = PlaceOf(made.Window(), controls[j]);
                // A pair with a group box is judged apart: only the direction box must lie wholly
                // within its group, and any other control must stay clear of the group box.
                const bool firstIsGroup = IsGroupBox(controls[i]);
                if (firstIsGroup || IsGroupBox(controls[j])) {
                    const RECT& group = firstIsGroup ? a : b;
                    const RECT& other = firstIsGroup ? b : a;
                    const int otherId = firstIsGroup ? t.controls[j].id : t.controls[i].id;
                    if (otherId == IDC_DIRECTION) {
                        EXPECT_TRUE(Inside(other, group)) << t.id;
                    } else {
                        EXPECT_FALSE(Overlap(other, group)) << t.id << ": " << otherId;
                    }
                } else {
                    EXPECT_FALSE(Overlap(a, b))
                        << t.id << ": " << t.controls[i].id << " and " << t.controls[j].id;
                }
            }
        }
    }
}

// A caption cut off in the user's font is a label the user cannot read.
TEST(DialogTemplates, CaptionsFitTheirControls) {
    for (const Template& t : kTemplates) {
        Made made(t.id);
        for (const ControlText& control : t.controls) {
            if (control.text.empty()) continue;
            HWND window = GetDlgItem(made.Window(), control.id);
            const RECT place = PlaceOf(made.Window(), window);
            // Compared with the control's width in dialog client pixels, the same units
            // NeededWidth measures in.
            EXPECT_LE(NeededWidth(made.Window(), window), place.right - place.left)
                << t.id << ": " << control.text;
        }
    }
}

// Every character of every text has a glyph in the font its control shows it in: no text
// appears as empty boxes where the template's face is missing.
TEST(DialogTemplates, TextsHaveTheirGlyphsInTheDialogFont) {
    for (const Template& t : kTemplates) {
        Made made(t.id);
        for (const ControlText& control : t.controls) {
            if (control.text.empty()) continue;
            HWND window = GetDlgItem(made.Window(), control.id);
            std::wstring text = app::dlg::WindowTextOf(window);
            // Ampersands, which are not drawn, and spaces are left out of the glyph check.
            std::erase_if(text, [](wchar_t c) { return c == L'&' || c == L' '; });
            HDC dc = GetDC(window);
            HGDIOBJ old =
                SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
            std::vector<WORD> glyphs(text.size());
            GetGlyphIndicesW(dc, text.c_str(), static_cast<int>(text.size()), glyphs.data(),
                             GGI_MARK_NONEXISTING_GLYPHS);
            SelectObject(dc, old);
            ReleaseDC(window, dc);
            for (size_t i = 0; i < text.size(); ++i) {
                EXPECT_NE(glyphs[i], 0xFFFF) << t.id << ": " << control.text << " at " << i;
            }
        }
    }
}

// Each Alt+letter is taken once, and a label's letter leads to the box it names (the next
// control, as the dialog manager moves on from a label).
TEST(DialogTemplates, MnemonicsAreUniqueAndLabelsLeadToTheirBoxes) {
    for (const Template& t : kTemplates) {
        Made made(t.id);
        std::set<wchar_t> letters;
        for (const ControlText& control : t.controls) {
            // Only the first ampersand counts; a text ending in '&' has no letter after it and is
            // skipped.
            const std::wstring text = app::dlg::WideFromUtf8(control.text);
            const size_t amp = text.find(L'&');
            if (amp == std::wstring::npos || amp + 1 >= text.size()) continue;
            // Upper-cased, since Alt+c and Alt+C are the same key.
            const wchar_t letter = static_cast<wchar_t>(towupper(text[amp + 1]));
            EXPECT_TRUE(letters.insert(letter).second) << t.id << ": " << control.text;
            HWND window = GetDlgItem(made.Window(), control.id);
            // A static label cannot take focus, so the dialog manager moves its mnemonic on to the
            // next control in z-order, which must be the edit box it labels.
            if (ClassOf(window) == L"Static") {
                HWND next = GetWindow(window, GW_HWNDNEXT);
                EXPECT_EQ(ClassOf(next), L"Edit") << t.id << ": " << control.text;
            }
        }
    }
}

// Every control the user works with is reached with Tab.
TEST(DialogTemplates, WorkingControlsAreTabStops) {
    for (const Template& t : kTemplates) {
        Made made(t.id);
        for (const ControlText& control : t.controls) {
            HWND window = GetDlgItem(made.Window(), control.id);
            const std::wstring type = ClassOf(window);
            // Statics and group boxes take no input, so only edit boxes, combo boxes and the other
            // buttons must be tab stops.
            const bool works = type == L"Edit" || type == L"ComboBox" ||
                               (type == L"Button" && !IsGroupBox(window));
            if (works) {
                EXPECT_TRUE(Style(window) & WS_TABSTOP) << t.id << "/" << control.id;
            }
        }
    }
}

}  // namespace
}  // namespace dialogstest
