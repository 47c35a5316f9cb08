// Drag-and-drop as the editor sees it: effects, the data a drop offers, the drag a view starts.
#pragma once

#include <functional>

#include "platform/clipboard.h"

namespace platform {

// What a drop did (or would do) with the data, as OLE's drop effects.
enum DropEffect : int { kDropNone = 0, kDropCopy = 1, kDropMove = 2 };

// The data a drop target is offered. Lives only for one notification.
class DropData {
public:
    virtual ~DropData() = default;
    virtual bool HasText() const = 0;
    // The text; false when the data holds none.
    virtual bool GetText(ReceivedText& text) const = 0;
    // Whether this is the column block the latest drag of this process rendered.
    virtual bool IsOwnColumnDrag() const = 0;
};

// Renders the dragged text when a drop or another program first asks for it.
using DragRenderer = std::function<TransferText()>;

}  // namespace platform
