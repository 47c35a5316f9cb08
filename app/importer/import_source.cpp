// Labels, branch rewriting and the text of the imported source.
#include "app/importer/import_source.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string_view>
#include <unordered_set>

namespace importer {
namespace {

// A db line of joined undecodable bytes holds at most this many bytes. A line's comment starts at
// kCommentColumn when the code is shorter.
constexpr size_t kDataBytesPerLine = 16;
constexpr size_t kCommentColumn = 36;

// Any word starting with j, the word call, or any word starting with loop counts, so jmp, jcxz and
// loopne all match.
bool IsBranchMnemonic(std::string_view word) {
    // Every relative jump, call and loop: conditional jumps all start with "j".
    return word.starts_with('j') || word == "call" || word.starts_with("loop");
}

// Whether any word of the instruction is a branch (prefixed forms such as "a16 loop" too).
bool MentionsBranch(std::string_view text) {
    // Splits the text at single spaces and tests each word. For example, "a16 loop 0x5" matches at
    // its second word.
    while (!text.empty()) {
        size_t space = text.find(' ');
        if (IsBranchMnemonic(text.substr(0, space))) return true;
        if (space == std::string_view::npos) break;
        text.remove_prefix(space + 1);
    }
    return false;
}

bool IsSizedJump(std::string_view word) {
    // jmp and the conditional jumps have a short and a near form; jcxz/jecxz and loops are
    // short only, call near only.
    return word.starts_with('j') && word != "jcxz" && word != "jecxz";
}

struct BranchOperand {
    std::string mnemonic;
    std::string size;  // "short", "near", "word", "dword" or empty
    uint32_t target = 0;
};

// "jz near 0xa" -> {jz, near, 0xa}; nullopt for anything but a relative branch to a number.
std::optional<BranchOperand> ReadBranch(std::string_view text) {
    size_t space = text.find(' ');
    if (space == std::string_view::npos) return std::nullopt;
    BranchOperand branch;
    branch.mnemonic = std::string(text.substr(0, space));
    if (!IsBranchMnemonic(branch.mnemonic)) return std::nullopt;
    std::string_view operand = text.substr(space + 1);
    // Each size word is stripped from the front when present, so "near 0x10" leaves "0x10" with
    // size "near".
    for (std::string_view size : {"short ", "near ", "word ", "dword "}) {
        if (operand.starts_with(size)) {
            branch.size = std::string(size.substr(0, size.size() - 1));
            operand.remove_prefix(size.size());
        }
    }
    // Only a 0x number of one to eight lowercase hex digits is a target. A memory or register
    // operand such as "dword [eax]" gives nullopt, so such branches stay as written.
    if (!operand.starts_with("0x") || operand.size() < 3 || operand.size() > 10)
        return std::nullopt;
    uint32_t target = 0;
    for (char c : operand.substr(2)) {
        int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        target = target * 16 + static_cast<uint32_t>(digit);
    }
    branch.target = target;
    return branch;
}

// The branch written with its target as a label when one is there, else as the number,
// with a near jump marked so the assembler keeps four displacement bytes.
std::string BranchText(const BranchOperand& branch, size_t length, bool labelled,
                       std::string_view number) {
    std::string size = branch.size;
    // With no size written, a jump of five or more bytes is taken as the near form. For example, a
    // 5-byte "jmp 0x20" becomes "jmp near L0020" when labelled, so the assembler keeps four
    // displacement bytes.
    if (size.empty() && IsSizedJump(branch.mnemonic) && length >= 5) size = "near";
    std::string text = branch.mnemonic + " ";
    if (!size.empty()) text += size + " ";
    text += labelled ? LabelName(branch.target) : std::string(number);
    return text;
}

std::string HexByte(uint8_t byte) {
    static const char digits[] = "0123456789ABCDEF";
    return {digits[byte >> 4], digits[byte & 15]};
}

std::string DbText(const std::vector<uint8_t>& bytes) {
    std::string text = "db ";
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += ", ";
        text += "0x" + HexByte(bytes[i]);
    }
    return text;
}

std::string ByteComment(const std::vector<uint8_t>& bytes) {
    std::string text;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (i) text += ' ';
        text += HexByte(bytes[i]);
    }
    return text;
}

void AppendWithComment(std::string& out, const std::string& code, const std::string& comment) {
    out += "    ";
    out += code;
    if (!comment.empty()) {
        size_t used = 4 + code.size();
        // Pads the code to kCommentColumn. For example, "mov ebp,esp" uses 15 columns and gets 21
        // spaces. Code at or past the column gets a single space.
        out.append(used < kCommentColumn ? kCommentColumn - used : 1, ' ');
        out += "; ";
        out += comment;
    }
    out += "\r\n";
}

}  // namespace

std::string LabelName(uint32_t offset) {
    char name[16];
    // Prints at least four hex digits. Offsets above 0xFFFF print more, at most eight, which fits
    // the buffer.
    std::snprintf(name, sizeof name, "L%04X", offset);
    return name;
}

ImportSource MakeImportSource(const std::vector<DisassembledItem>& items,
                              const std::vector<size_t>& starts) {
    ImportSource source;
    source.starts = starts;
    std::unordered_set<uint32_t> itemStarts;
    // Only offsets where an item begins can take a label. A target inside an instruction or
    // outside the code keeps its number.
    for (const DisassembledItem& item : items) itemStarts.insert(item.offset);

    // Branch targets that are the start of an item get a label.
    std::unordered_set<uint32_t> labelled;
    for (const DisassembledItem& item : items) {
        if (item.data) continue;
        auto branch = ReadBranch(item.text);
        if (branch && itemStarts.count(branch->target)) labelled.insert(branch->target);
    }
    source.labels.assign(labelled.begin(), labelled.end());
    // Sorted so that RenderSource can walk labels and lines together in one pass.
    std::sort(source.labels.begin(), source.labels.end());

    // Labels and statement starts cut data runs, so each of them begins its own line. RenderSource
    // can then put a label or a statement marker before that line.
    std::unordered_set<uint32_t> cuts(labelled.begin(), labelled.end());
    for (size_t start : starts) cuts.insert(static_cast<uint32_t>(start));

    for (const DisassembledItem& item : items) {
        if (item.data) {
            ImportLine* last = source.lines.empty() ? nullptr : &source.lines.back();
            // Data joins the previous line only when that line is data too, this offset is not a
            // cut, and the total stays within 16 bytes.
            bool join = last && last->instruction.empty() && !cuts.count(item.offset) &&
                        last->bytes.size() + item.bytes.size() <= kDataBytesPerLine;
            if (join) {
                last->bytes.insert(last->bytes.end(), item.bytes.begin(), item.bytes.end());
            } else {
                source.lines.push_back({item.offset, item.bytes, {}, false});
            }
            continue;
        }
        std::string text = item.text;
        if (auto branch = ReadBranch(item.text)) {
            // The last word of the instruction, the disassembler's own operand text, is kept for a
            // target without a label.
            std::string_view number = std::string_view(item.text).substr(item.text.rfind(' ') + 1);
            text =
                BranchText(*branch, item.bytes.size(), labelled.count(branch->target) != 0, number);
        }
        // relative comes from the original text, so branches that ReadBranch did not rewrite, such
        // as "call dword [eax]", are marked too.
        source.lines.push_back(
            {item.offset, item.bytes, std::move(text), false, MentionsBranch(item.text)});
    }
    return source;
}

RenderedSource RenderSource(const ImportSource& source, const SourceOptions& options) {
    RenderedSource rendered;
    std::string& out = rendered.text;
    out.reserve(source.lines.size() * 48);
    int line = 0;
    auto newLine = [&](const std::string& text) {
        out += text;
        out += "\r\n";
        ++line;
    };
    size_t nextStart = 0, nextLabel = 0;
    // Statement markers are written only when there is more than one statement.
    const bool several = source.starts.size() > 1;
    for (const ImportLine& item : source.lines) {
        // Starts and labels are both ascending, so one index each walks them alongside the lines.
        // Each start at or before this line's offset gets its marker first.
        while (nextStart < source.starts.size() && source.starts[nextStart] <= item.offset) {
            if (several) newLine("; statement " + std::to_string(nextStart + 1));
            ++nextStart;
        }
        while (nextLabel < source.labels.size() && source.labels[nextLabel] <= item.offset) {
            // Only a label at exactly this line's offset is written. A label falling inside a line
            // is passed over.
            if (source.labels[nextLabel] == item.offset)
                newLine(LabelName(source.labels[nextLabel]) + ":");
            ++nextLabel;
        }
        std::string code, comment;
        if (item.instruction.empty()) {
            code = DbText(item.bytes);
        } else if (item.asDb) {
            code = DbText(item.bytes);
            comment = item.instruction;
        } else {
            code = item.instruction;
            if (options.byteComments) comment = ByteComment(item.bytes);
        }
        AppendWithComment(out, code, comment);
        ++line;
        // line is counted after the item's own line, so it holds the item's 1-based line number.
        // With two statements, the first item follows "; statement 1" and gets 2.
        rendered.lineOfItem.push_back(line);
    }
    return rendered;
}

}  // namespace importer
