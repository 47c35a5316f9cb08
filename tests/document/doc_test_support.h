// Shared helpers of the document tests: building documents from text, reading them back,
// and checking the line-table invariants.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "editor/document/pfx_edit_doc.h"
#include "platform/code_page.h"

// A document loaded from ANSI bytes, ready as after opening a file.
inline std::unique_ptr<CPfxEditDoc> MakeDoc(const std::string& text) {
    auto doc = std::make_unique<CPfxEditDoc>();
    doc->DeleteContents();
    doc->LoadText(text.data(), static_cast<int64_t>(text.size()));
    doc->OnContentReady(nullptr);
    return doc;
}

// GBK text whose first lines are `longLines`, each three times over, followed by
// one-character lines up to `lineCount` lines in all.
inline std::string LongLinesThenShortOnes(const std::vector<std::u16string>& longLines,
                                          int lineCount) {
    const platform::CodePage& gbk = platform::AnsiCodePage();
    std::string text;
    int line = 0;
    for (; line < lineCount && line < static_cast<int>(longLines.size()); ++line) {
        for (int repeat = 0; repeat < 3; ++repeat) text += gbk.FromUtf16(longLines[line]);
        text += "\r\n";
    }
    for (; line < lineCount; ++line) text += "x\r\n";
    if (!text.empty()) text.resize(text.size() - 2);
    return text;
}

// The logical lines of a document, from the head rows.
inline std::vector<std::string> Lines(const CPfxEditDoc& doc) {
    std::vector<std::string> lines;
    for (int r = 0; r < doc.rowCount; ++r) {
        const LineRecord& row = doc.rows[r];
        if ((row.flags & kRowContinuation) != 0) continue;
        lines.emplace_back(row.text == nullptr ? std::string()
                                               : std::string(row.text, row.lineLengthOrBack));
    }
    return lines;
}

// The whole text with CR LF between logical lines.
inline std::string JoinedText(const CPfxEditDoc& doc, const std::string& lineEnd = "\r\n") {
    std::string text;
    const auto lines = Lines(doc);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += lineEnd;
        text += lines[i];
    }
    return text;
}

// The invariants of the line table, as a gtest assertion result.
inline ::testing::AssertionResult TableInvariantsHold(const CPfxEditDoc& doc) {
    if (doc.rowCount < 1) return ::testing::AssertionFailure() << "no rows";
    int heads = 0;
    for (int r = 0; r < doc.rowCount; r += doc.RowsOfLine(r)) {
        if ((doc.rows[r].flags & kRowContinuation) != 0) {
            return ::testing::AssertionFailure() << "row " << r << " should be a head row";
        }
        ++heads;
        const int n = doc.RowsOfLine(r);
        int sum = 0;
        for (int c = r; c < r + n; ++c) {
            sum += doc.rows[c].rowLength;
            const bool breaks = (doc.rows[c].flags & kRowLineBreak) != 0;
            const bool lastOfLine = c == r + n - 1;
            const bool lastOfTable = c == doc.rowCount - 1;
            if (breaks != (lastOfLine && !lastOfTable)) {
                return ::testing::AssertionFailure() << "row " << c << " has a wrong break bit";
            }
        }
        if (doc.wrapMode != 0 && doc.LineNumberOf(r) != heads - 1) {
            return ::testing::AssertionFailure() << "head row " << r << " has line number "
                                                 << doc.LineNumberOf(r) << ", not " << heads - 1;
        }
        const LineRecord& head = doc.rows[r];
        if (head.lineLengthOrBack != sum) {
            return ::testing::AssertionFailure()
                   << "head row " << r << " length " << head.lineLengthOrBack << " != " << sum;
        }
        if (head.lineLengthOrBack > 0 && (head.text == nullptr || head.block == nullptr)) {
            return ::testing::AssertionFailure() << "head row " << r << " has no storage";
        }
    }
    if (heads != doc.lineCount) {
        return ::testing::AssertionFailure() << "lineCount " << doc.lineCount << " != " << heads;
    }
    return ::testing::AssertionSuccess();
}
