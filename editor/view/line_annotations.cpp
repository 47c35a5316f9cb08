// Cutting margin texts to the margin's width limit.
#include "editor/view/line_annotations.h"

#include "platform/code_page.h"

namespace {
constexpr char kCutMark[] = "...";
}  // namespace

std::string FitMarginText(const std::string& text, int limit, const MeasureText& measure) {
    const int length = static_cast<int>(text.size());
    if (measure(text.data(), length) <= limit) return text;
    const int room = limit - measure(kCutMark, static_cast<int>(sizeof kCutMark - 1));
    const platform::CodePage& page = platform::AnsiCodePage();
    // Extents add up character by character, so the prefix grows until the next one overflows.
    int kept = 0;
    int width = 0;
    while (kept < length) {
        const bool lead = page.IsLeadByte(static_cast<uint8_t>(text[kept])) && kept + 1 < length;
        const int size = lead ? 2 : 1;
        const int next = measure(text.data() + kept, size);
        if (width + next > room) break;
        width += next;
        kept += size;
    }
    return text.substr(0, kept) + kCutMark;
}
