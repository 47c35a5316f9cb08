// The preview print handler: one per process, set around a preview by its opener.
#include "platform/preview_print.h"

namespace platform {

namespace {
PreviewPrintHandler& Handler() {
    static PreviewPrintHandler handler;
    return handler;
}
}  // namespace

PreviewPrintHandler SetPreviewPrintHandler(PreviewPrintHandler handler) {
    PreviewPrintHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

const PreviewPrintHandler& CurrentPreviewPrintHandler() {
    return Handler();
}

}  // namespace platform
