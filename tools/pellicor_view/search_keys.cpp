// Search, bookmark, pair and transformation keys of the developer program; the real dialogs
// belong to the application.
//
//   Ctrl+F find (asks for the pattern)   F3 / Shift+F3 next / previous (wrapping)
//   Ctrl+Shift+F mark all                 Ctrl+H replace all (asks for the replacement)
//   Ctrl+G go to line                     Ctrl+] matching pair
//   Ctrl+F2 toggle bookmark               F2 / Shift+F2 next / previous bookmark
//   Ctrl+Shift+U / L / S / C  upper, lower, swap case, capitalise words
//   Ctrl+Shift+T tabs to spaces, Ctrl+Shift+B spaces to tabs, Ctrl+Shift+R trim line ends
#include "tools/pellicor_view/search_keys.h"

#include <QInputDialog>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>
#include <functional>
#include <memory>

#include "editor/view/pfx_edit_view.h"
#include "platform/code_page.h"

namespace {

struct SearchState {
    std::string pattern;  // code-page bytes
    bool matchCase = false;
};

std::string ToCodePage(const QString& text) {
    const std::u16string units(reinterpret_cast<const char16_t*>(text.utf16()),
                               static_cast<size_t>(text.size()));
    return platform::AnsiCodePage().FromUtf16(units);
}

void Bind(QWidget& host, const QKeySequence& keys, std::function<void()> action) {
    auto* shortcut = new QShortcut(keys, &host);  // owned by the host widget
    QObject::connect(shortcut, &QShortcut::activated, std::move(action));
}

// Finds from the selection's far end (forward) or near end (backward) and selects the match.
void FindAndSelect(CPfxEditView& view, const SearchState& state, bool forward) {
    if (state.pattern.empty()) return;
    TextPos start = view.GetCaretPosition(false);
    TextPos selectionStart{};
    TextPos selectionEnd{};
    if (view.GetSelectionRange(selectionStart, selectionEnd) != 0) {
        start = forward ? selectionEnd : selectionStart;
    }
    TextPos end{};
    if (view.FindText(start, end, state.pattern.c_str(), state.matchCase, false, forward, false,
                      true)) {
        view.SelectRange(start.line, start.offset, end.line, end.offset);
    }
}

}  // namespace

void InstallSearchKeys(QWidget& host, CPfxEditView& view, const QString& pattern) {
    auto state = std::make_shared<SearchState>();
    state->pattern = ToCodePage(pattern);
    CPfxEditView* v = &view;

    Bind(host, QKeySequence(Qt::CTRL | Qt::Key_F), [&host, v, state] {
        bool ok = false;
        const QString text = QInputDialog::getText(&host, "Find", "Pattern:", QLineEdit::Normal,
                                                   QString(), &ok);
        if (!ok || text.isEmpty()) return;
        state->pattern = ToCodePage(text);
        FindAndSelect(*v, *state, true);
    });
    Bind(host, QKeySequence(Qt::Key_F3), [v, state] { FindAndSelect(*v, *state, true); });
    Bind(host, QKeySequence(Qt::SHIFT | Qt::Key_F3), [v, state] { FindAndSelect(*v, *state, false); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F), [v, state] {
        TextPos start{};
        TextPos end{};
        v->FindText(start, end, state->pattern.c_str(), state->matchCase, false, true, true, false);
    });
    Bind(host, QKeySequence(Qt::CTRL | Qt::Key_H), [&host, v, state] {
        bool ok = false;
        const QString text = QInputDialog::getText(&host, "Replace all", "Replacement:",
                                                   QLineEdit::Normal, QString(), &ok);
        if (!ok) return;
        TextPos start{};
        TextPos end{};
        v->ReplaceText(start, end, state->pattern.c_str(), ToCodePage(text).c_str(),
                       state->matchCase, false, false, v->HasSelection());
    });
    Bind(host, QKeySequence(Qt::CTRL | Qt::Key_G), [&host, v] {
        bool ok = false;
        const int line = QInputDialog::getInt(&host, "Go to", "Line:", 1, 1, 1 << 30, 1, &ok);
        if (ok) v->GoToPosition(line - 1, 0);
    });
    Bind(host, QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [v] { v->GoToMatchingWord(); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::Key_F2), [v] { v->SetBookmark(3, -1, true); });
    Bind(host, QKeySequence(Qt::Key_F2), [v] {
        const int line = v->NextBookmark(v->GetCaretPosition(false).line, true);
        if (line >= 0) v->GoToPosition(line, 0);
    });
    Bind(host, QKeySequence(Qt::SHIFT | Qt::Key_F2), [v] {
        const int line = v->PreviousBookmark(v->GetCaretPosition(false).line, true);
        if (line >= 0) v->GoToPosition(line, 0);
    });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_U), [v] { v->ChangeCase(false); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L), [v] { v->ChangeCase(true); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [v] { v->SwapCase(); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C), [v] { v->CapitaliseWords(); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_T), [v] { v->TabsToSpaces(); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B), [v] { v->SpacesToTabs(false); });
    Bind(host, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R), [v] { v->TrimTrailingBlanks(); });

    if (!state->pattern.empty()) FindAndSelect(view, *state, true);
}
