// The print button of a print preview, handed to whoever opened the preview.
#pragma once

#include <functional>

namespace platform {

// While a handler is set, the preview's print button does not print: it calls the handler,
// and the preview closes when the handler returns true. The opener prints afterwards, once
// the preview has gone, so a print never runs inside the preview's own loop.
using PreviewPrintHandler = std::function<bool()>;

// Installs a handler (empty removes it) and returns the previous one.
PreviewPrintHandler SetPreviewPrintHandler(PreviewPrintHandler handler);
// Empty when none is installed.
const PreviewPrintHandler& CurrentPreviewPrintHandler();

}  // namespace platform
