// What the Find and Replace windows decide: their buttons as the user's request, the search,
// the replacement of a match, replace-all in the whole text or the selection, and what the
// user is told.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/logic/editor_proxy.h"
#include "app/logic/find_options.h"
#include "app/logic/user_dialogs.h"

namespace app {

// A window's controls when a button is pressed; texts UTF-8 as typed.
struct SearchRequest {
    std::string text;
    std::string replacement;
    int direction = kFindAll;
    bool matchCase = false;
    bool wholeWord = false;
    bool inSelection = false;
};

// The message both windows show for an empty find text.
MessageRequest EmptyFindTextMessage();
// The message both windows show when nothing was found.
MessageRequest NotFoundMessage();

class SearchWindows {
public:
    SearchWindows(EditorProxy& editor, FindOptions& options, UserDialogs& dialogs);

    // What a window offers when it opens: the selection within one line, else the last text
    // found (UTF-8).
    std::string Seed();
    // Whether 仅在选定区域 starts checked: a selection over more than one line is present.
    bool SeedInSelection();

    // The Find window's button: searches in the request's direction. True when found (the
    // options remember the search and the window closes).
    bool Find(const SearchRequest& request);

    // The Replace window's buttons. FindNext and Replace give whether 替换 is enabled
    // afterwards (a match is selected), nothing when the find text was empty.
    std::optional<bool> FindNext(const SearchRequest& request);
    // Replaces the selection only when it is a match of the find text under the request's
    // options (the user may have moved the caret or typed since the last find), then goes on
    // to the next match.
    std::optional<bool> Replace(const SearchRequest& request);
    void ReplaceAll(const SearchRequest& request);

    // Called after each of the Replace window's buttons. The editor reports caret moves only
    // while it has the focus, and the focus stays in the window, so the status bar is told here.
    void SetEditorChangedHandler(std::function<void()> handler) {
        m_editorChanged = std::move(handler);
    }

private:
    // The find text in code-page bytes, or nothing after telling the user that it is empty.
    std::optional<std::string> FindText(const SearchRequest& request);
    bool FindNextMatch(const std::string& text, const SearchRequest& request);
    bool SelectionIsMatch(const std::string& text, const SearchRequest& request,
                          EditorRange& selection);
    bool CanReplaceInSelection();
    void ReportReplaceAll(int replaced, bool inSelection);
    void Remember(const std::string& text, const SearchRequest& request);

    EditorProxy& m_editor;
    FindOptions& m_options;
    UserDialogs& m_dialogs;
    std::function<void()> m_editorChanged;
};

}  // namespace app
