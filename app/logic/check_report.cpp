// Turning a background run into marks, bytes texts and status texts.
#include "app/logic/check_report.h"

#include <algorithm>
#include <map>

#include "app/logic/bytes_texts.h"
#include "app/logic/editor_text.h"

namespace app {
namespace {

// "错误: " before a message, in UTF-8.
std::string KindLabel(bool error) {
    return error ? "错误: " : "警告: ";
}

// The same label in the code page when it can hold it (else the assembler's own word), so a
// mark's message never turns into question marks.
std::string KindLabelInCodePage(bool error) {
    const std::string label = KindLabel(error);
    if (FitsEditorCodePage(label)) return EditorTextFromUtf8(label);
    return error ? "error: " : "warning: ";
}

std::vector<LineMark> MarksOf(const std::vector<nasm::AssemblyMessage>& messages) {
    std::map<int, LineMark> byLine;
    for (const nasm::AssemblyMessage& message : messages) {
        if (message.line <= 0) continue;  // names no line of this document
        auto [place, added] = byLine.try_emplace(message.line);
        LineMark& mark = place->second;
        if (added) {
            mark.line = message.line;
            mark.kind = LineMark::Kind::Warning;
        } else {
            mark.message += '\n';
        }
        if (message.error) mark.kind = LineMark::Kind::Error;
        mark.message += KindLabelInCodePage(message.error) + message.text;
    }
    std::vector<LineMark> marks;
    marks.reserve(byLine.size());
    for (auto& [line, mark] : byLine) marks.push_back(std::move(mark));
    return marks;
}

// The first error that no line of the document carries (an %include'd file's, say), else
// empty.
std::string UnplacedError(const std::vector<nasm::AssemblyMessage>& messages) {
    for (const nasm::AssemblyMessage& message : messages) {
        if (message.error && message.line <= 0) return Utf8FromEditorText(message.text);
    }
    return std::string();
}

std::string Summary(const nasm::QuietAssembly& run) {
    if (!run.ran) return "后台编译未能进行: " + run.failure;
    const auto errors = std::count_if(run.messages.begin(), run.messages.end(),
                                      [](const nasm::AssemblyMessage& m) { return m.error; });
    const auto warnings = static_cast<long>(run.messages.size()) - errors;
    if (run.ok) {
        std::string text = "机器码: " + std::to_string(run.binary.size()) + " 字节";
        if (warnings > 0) text += "，" + std::to_string(warnings) + " 个警告";
        return text;
    }
    if (!run.failure.empty()) return run.failure;
    const std::string unplaced = UnplacedError(run.messages);
    if (!unplaced.empty()) return "编译错误: " + unplaced;
    return "有 " + std::to_string(std::max<long>(errors, 1)) + " 个编译错误，未生成机器码";
}

}  // namespace

CheckReport ReportRun(const nasm::QuietAssembly& run) {
    CheckReport report;
    report.marks = MarksOf(run.messages);
    if (run.ok) report.bytesTexts = BytesTexts(run.listing);
    report.summary = Summary(run);
    report.messages = run.messages;
    return report;
}

std::string CheckReport::StatusText(int line) const {
    std::string text;
    for (const nasm::AssemblyMessage& message : messages) {
        if (message.line == line)
            text += KindLabel(message.error) + Utf8FromEditorText(message.text) + "  |  ";
    }
    return text + summary;
}

}  // namespace app
