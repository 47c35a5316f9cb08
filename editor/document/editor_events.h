// Component events raised by the document and its views, and the sink the component connects.
#pragma once

#include <string>

// Event numbers as the host knows them.
enum EditorEventNumber : int {
    kEventTextChanged = 0,
    kEventCharsTyped = 1,
    kEventBackspacePressed = 2,
    kEventDeletePressed = 3,
    kEventEnterPressed = 4,
    kEventFocusGained = 5,
    kEventFocusLost = 6,
    kEventContextMenu = 7,
    kEventCaretMoved = 8,
    // A paste or drop replaced characters the code page lacks; the count is in `flag`.
    kEventCharactersLost = 9,
};

struct EditorEvent {
    int number = 0;
    std::string text;  // CharsTyped: the typed bytes
    int flag = 0;      // BackspacePressed/DeletePressed: the by-word flag; CharactersLost: count
};

// Receives events on their way to the host. Returns true when the host's handler returned
// a result, stored in *result.
class EditorEventSink {
public:
    virtual ~EditorEventSink() = default;
    virtual bool RaiseEvent(int hostWindowId, int hostUnitId, const EditorEvent& event,
                            int* result) = 0;
};
