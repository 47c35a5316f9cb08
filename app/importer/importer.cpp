// The import: read, disassemble, write the source, then assemble it and turn every line whose
// bytes differ into `db` until the bytes are exact.
#include "app/importer/importer.h"

#include <vector>

#include "app/importer/disassembly.h"
#include "app/importer/import_source.h"
#include "app/nasm/nasm_tools.h"
#include "app/nasm/quiet_assembly.h"

namespace importer {
namespace {

// Each pass only adds `db` lines, so the loop ends; the bound is for safety.
constexpr size_t kMaxPasses = 12;

// Items must tile the input with no gap or overlap, starting at offset 0, and each item must hold
// at least one byte. For example, items at offset 0 (2 bytes) and offset 2 (3 bytes) with size 5
// move `next` from 0 to 2 to 5, giving true. A second item at offset 3 returns false. No items
// with size 0 gives true.
bool CoversAllBytes(const std::vector<DisassembledItem>& items, size_t size) {
    size_t next = 0;
    for (const DisassembledItem& item : items) {
        if (item.offset != next || item.bytes.empty()) return false;
        next += item.bytes.size();
    }
    return next == size;
}

// A line the listing has no entry for yields an empty vector. FixDifferingLines then treats that
// as a length mismatch whenever the original line had bytes.
std::vector<uint8_t> BytesOfLine(const nasm::QuietAssembly& assembly, int line) {
    const nasm::LineBytes* bytes = assembly.listing.ForLine(line);
    return bytes ? bytes->bytes : std::vector<uint8_t>();
}

// Turns into db the instructions on lines the assembler refused; false when an error names no
// instruction line (nothing to fix).
bool FixRefusedLines(ImportSource& source, const RenderedSource& rendered,
                     const nasm::QuietAssembly& assembly) {
    // Inverts lineOfItem into a table from rendered line number to item index, and lines that
    // carry no item keep SIZE_MAX. The table is sized from the last entry of lineOfItem. With no
    // items it still has one slot, so the bounds check below has a size to compare against.
    std::vector<size_t> itemOfLine(rendered.lineOfItem.empty() ? 1 : rendered.lineOfItem.back() + 1,
                                   SIZE_MAX);
    for (size_t i = 0; i < rendered.lineOfItem.size(); ++i) itemOfLine[rendered.lineOfItem[i]] = i;
    bool fixed = false;
    for (const nasm::AssemblyMessage& message : assembly.messages) {
        // Only errors count here: warnings, messages without a positive line, and lines past the
        // table are skipped.
        if (!message.error || message.line <= 0 ||
            static_cast<size_t>(message.line) >= itemOfLine.size())
            continue;
        size_t item = itemOfLine[message.line];
        if (item == SIZE_MAX) continue;
        ImportLine& line = source.lines[item];
        // Data lines and lines already written as db cannot be changed any further. If every error
        // lands on such lines, this returns false, and CheckRoundTrip stops and reports the
        // assembler's message.
        if (line.instruction.empty() || line.asDb) continue;
        line.asDb = true;
        fixed = true;
    }
    return fixed;
}

// Compares each line's bytes with the original. A line of another length moves every offset
// after it, so while there are such lines the bytes of a branch are not yet comparable: only
// lines of another length, and lines that are no branch, are fixed. Once lengths agree
// everywhere, every line with other bytes is.
bool FixDifferingLines(ImportSource& source, const RenderedSource& rendered,
                       const nasm::QuietAssembly& assembly) {
    // Splits the mismatches: otherLength holds lines whose assembled size differs from the
    // original, and otherBytes holds lines of the same size but different content.
    std::vector<size_t> otherLength, otherBytes;
    bool labelsMoved = false;
    for (size_t i = 0; i < source.lines.size(); ++i) {
        const ImportLine& line = source.lines[i];
        // source.lines and rendered.lineOfItem run in parallel: item i of the source was rendered
        // on line lineOfItem[i].
        std::vector<uint8_t> made = BytesOfLine(assembly, rendered.lineOfItem[i]);
        if (made.size() != line.bytes.size()) {
            otherLength.push_back(i);
            labelsMoved = true;
        } else if (made != line.bytes) {
            otherBytes.push_back(i);
        }
    }
    bool fixed = false;
    auto fix = [&](size_t i) {
        ImportLine& line = source.lines[i];
        if (line.instruction.empty() || line.asDb) return;  // data is written as it is
        line.asDb = true;
        fixed = true;
    };
    // Every length mismatch is fixed in the first round, because each one shifts the offsets of
    // all later lines.
    for (size_t i : otherLength) fix(i);
    for (size_t i : otherBytes)
        if (!labelsMoved || !source.lines[i].relative) fix(i);
    return fixed;
}

// With onlyDb false this counts every line that has an instruction. With it true, it counts only
// those switched to db.
size_t CountInstructions(const ImportSource& source, bool onlyDb) {
    size_t count = 0;
    for (const ImportLine& line : source.lines)
        if (!line.instruction.empty() && (!onlyDb || line.asDb)) ++count;
    return count;
}

// The assembler works in the "asm" subfolder of the work folder, kept apart from the "dis" folder
// that ImportText gives the disassembler.
nasm::QuietAssemblyInputs AssemblyInputs(const ImportPlace& place, std::string text) {
    nasm::QuietAssemblyInputs inputs;
    inputs.source = std::move(text);
    inputs.workDir = nasm::JoinPath(place.workDir, "asm");
    inputs.programDir = place.programDir;
    inputs.searchPath = place.searchPath;
    return inputs;
}

// Each pass assembles the current rendering and either accepts it, fixes some lines and
// re-renders, or gives up. If the assembler could not run at all, the failure is stored and the
// return leaves report.source empty.
void CheckRoundTrip(ImportSource& source, const std::vector<uint8_t>& bytes,
                    const SourceOptions& options, const ImportPlace& place, ImportReport& report) {
    nasm::QuietAssembler assembler;
    RenderedSource rendered = RenderSource(source, options);
    for (;;) {
        nasm::QuietAssembly assembly = assembler.Run(AssemblyInputs(place, rendered.text));
        ++report.passes;
        if (!assembly.ran) {
            report.failure = assembly.failure;
            return;
        }
        report.ran = true;
        // Exactness needs both a successful assembly and a binary equal to the input bytes.
        if (assembly.ok && assembly.binary == bytes) {
            report.exact = true;
            break;
        }
        // A refused assembly has no binary to compare, so only the lines the errors name are
        // fixed. Otherwise the bytes are compared line by line.
        bool fixed = assembly.ok ? FixDifferingLines(source, rendered, assembly)
                                 : FixRefusedLines(source, rendered, assembly);
        // report.passes includes the first run, so at most kMaxPasses (12) assembler runs happen
        // before the loop gives up with the current source.
        if (!fixed || report.passes >= kMaxPasses) {
            if (!assembly.ok) {
                std::string first =
                    assembly.messages.empty() ? assembly.output : assembly.messages.front().text;
                report.inexactReason = "NASM 无法编译导入的源代码：" + first;
            } else {
                report.inexactReason = "编译导入的源代码得到 " +
                                       std::to_string(assembly.binary.size()) +
                                       " 字节，与原来的字节不同";
            }
            break;
        }
        // The source is rendered again after it changes, so the next pass's lineOfItem matches the
        // text the assembler sees.
        rendered = RenderSource(source, options);
    }
    // The last rendering is handed out even when the bytes are not exact, so the user still gets
    // source.
    report.source = std::move(rendered.text);
}

}  // namespace

ImportPlace ImportPlace::ForThisProgram() {
    ImportPlace place;
    place.programDir = nasm::ProgramDirectory();
    place.searchPath = nasm::SearchPathFromEnvironment();
    const std::string& work = nasm::WorkDirectory();
    // An empty work directory gives an empty workDir, which ImportText reports as a failure before
    // any tool runs.
    place.workDir = work.empty() ? std::string() : nasm::JoinPath(work, "import");
    return place;
}

ImportReport ImportText(std::string_view utf8, const ImportOptions& options,
                        const ImportPlace& place) {
    ImportReport report;
    // A read fault ends the import with only `fault` set: readOk stays false and DescribeImport
    // reports the fault.
    ImportInput input = ReadImportInput(utf8);
    if (!input.ok) {
        report.fault = input.fault;
        return report;
    }
    report.readOk = true;
    report.byteCount = input.bytes.size();
    report.statementCount = input.starts.size();
    if (place.workDir.empty()) {
        report.failure = "无法建立工作文件夹";
        return report;
    }
    // The disassembler gets the same program folder and search path as the assembler, with its own
    // "dis" work folder.
    DisassemblerPlace disassemblerPlace{place.programDir, place.searchPath,
                                        nasm::JoinPath(place.workDir, "dis")};
    Disassembly disassembly = Disassemble(input.bytes, input.starts, disassemblerPlace);
    if (!disassembly.ok) {
        report.failure = disassembly.failure;
        return report;
    }
    // The round trip compares bytes line by line, so every input byte must belong to exactly one
    // disassembled item before a source is built.
    if (!CoversAllBytes(disassembly.items, input.bytes.size())) {
        report.failure = "ndisasm 的输出没有覆盖全部字节";
        return report;
    }
    ImportSource source = MakeImportSource(disassembly.items, input.starts);
    CheckRoundTrip(source, input.bytes, SourceOptions{options.byteComments}, place, report);
    // Both counts are taken after the round trip, so they include the instructions it turned into
    // db.
    report.instructionCount = CountInstructions(source, false);
    report.encodedAsDb = CountInstructions(source, true);
    return report;
}

std::string DescribeImport(const ImportReport& report) {
    // Messages are chosen in order: a read fault, then a tool failure (ran stays false until the
    // assembler has run once), then the summary.
    if (!report.readOk) return report.fault.Describe();
    if (!report.ran) return "无法导入：" + report.failure;
    std::string text = "已导入 " + std::to_string(report.byteCount) + " 字节（" +
                       std::to_string(report.statementCount) + " 条语句，" +
                       std::to_string(report.instructionCount) + " 条指令）。";
    // The db sentence appears only when at least one instruction had to be converted.
    if (report.encodedAsDb > 0)
        text +=
            "其中 " + std::to_string(report.encodedAsDb) +
            " 条指令 NASM 会编码成别的字节（同一指令有两种编码），已写成 db 并在注释中注明指令。";
    if (report.exact) {
        text += "重新编译得到的字节与原来完全相同。";
    } else {
        text += "重新编译得到的字节与原来不同：" + report.inexactReason;
    }
    return text;
}

}  // namespace importer
