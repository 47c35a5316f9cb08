// Undo record texts that keep their line breaks when a line holds the bytes CR LF itself.
// Record texts join lines with CR LF; a line may hold a CR LF pair of its own (a lone CR typed
// before a lone LF), which the plain form would bring back as two lines, after which every
// later record points at the wrong place. Such texts are stored escaped instead.
#include <cstring>

#include "editor/document/pfx_edit_doc.h"
#include "editor/document/text_scan.h"


void CPfxEditDoc::FillRecordText(UndoRecord& record, TextPos start, TextPos end) {
    record.flags &= static_cast<uint16_t>(~kUndoEscapedText);
    const int length = MeasureText(start, end, kLineEndCrLf);
    ResizeRecordText(record, length);
    if (length > 0) CopyText(start, end, record.text, length, kLineEndCrLf);
    const int breaks = RowToLogical(end).line - RowToLogical(start).line;
    if (length == 0 || CountCrLf(record.text, length) == breaks) return;
    const std::string escaped = EscapedText(start, end);
    ResizeRecordText(record, static_cast<int>(escaped.size()));
    std::memcpy(record.text, escaped.data(), escaped.size());
    record.flags |= kUndoEscapedText;
}

// Every CR of a line becomes CR 00; lines are joined by CR LF.
std::string CPfxEditDoc::EscapedText(TextPos start, TextPos end) const {
    const TextPos first = RowToHead(start);
    const TextPos last = RowToHead(end);
    std::string out;
    for (int h = first.line; h >= 0;) {
        const LineRecord& head = rows[h];
        const int from = h == first.line ? first.offset : 0;
        const int to = h == last.line ? last.offset : head.lineLengthOrBack;
        for (int i = from; i < to; ++i) {
            out += head.text[i];
            if (head.text[i] == '\r') out += '\0';
        }
        if (h >= last.line) break;
        out += "\r\n";
        h = NextHeadRow(h);
    }
    return out;
}

void CPfxEditDoc::InsertEscapedText(TextPos& pos, const char* text, int length) {
    std::vector<std::string> lines(1);
    for (int i = 0; i < length; ++i) {
        if (text[i] == '\r' && i + 1 < length) {
            if (text[i + 1] == '\n') {
                lines.emplace_back();
            } else {
                lines.back() += '\r';
            }
            ++i;
        } else {
            lines.back() += text[i];
        }
    }
    std::vector<std::string_view> parts(lines.begin(), lines.end());
    InsertLineParts(pos, parts, nullptr);
}
