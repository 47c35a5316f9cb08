// The report as one JSON object, for scripts and the command line's --json.
#include <cstdio>

#include "app/emulator/trial_run.h"

namespace emulator {
namespace {

// UTF-8 passes through; quotes, backslashes and control characters are escaped.
std::string JsonString(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (c == '\r') {
            quoted += "\\r";
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Six characters plus the terminating zero fit in eight bytes.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// Writes two lower-case digits per byte, high nibble first. For example, {0x0A, 0xFF} gives
// "0aff", and an empty vector gives "".
std::string Hex(const std::vector<uint8_t>& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const uint8_t byte : bytes) {
        hex += kHex[byte >> 4];
        hex += kHex[byte & 15];
    }
    return hex;
}

// Every name in kRegisterNames gets its unsigned decimal value followed by a comma. eflags is
// appended last, so no comma is left dangling.
std::string RegistersObject(const Registers& registers) {
    std::string object = "{";
    for (size_t i = 0; i < kRegisterNames.size(); ++i) {
        object += "\"" + std::string(kRegisterNames[i]) +
                  "\":" + std::to_string(RegisterValue(registers, i)) + ",";
    }
    return object + "\"eflags\":" + std::to_string(registers.eflags) + "}";
}

// Each flag in kFlags becomes 0 or 1 by its mask. A comma goes in only once the object holds more
// than its opening brace.
std::string FlagsObject(uint32_t eflags) {
    std::string object = "{";
    for (const FlagBit& flag : kFlags) {
        if (object.size() > 1) object += ",";
        object += "\"" + std::string(flag.name) + "\":" + ((eflags & flag.mask) ? "1" : "0");
    }
    return object + "}";
}

// Uses the same comma rule as FlagsObject: a separator is added only after the first element.
std::string ChecksArray(const std::vector<Check>& checks) {
    std::string array = "[";
    for (const Check& check : checks) {
        if (array.size() > 1) array += ",";
        array += "{\"name\":" + JsonString(check.name) +
                 ",\"passed\":" + (check.passed ? "true" : "false") +
                 ",\"message\":" + JsonString(check.message) + "}";
    }
    return array + "]";
}

std::string FaultObject(const std::optional<Fault>& fault) {
    // An absent fault becomes JSON null. Otherwise address, eip and line are written as unsigned
    // decimals.
    if (!fault) return "null";
    return "{\"kind\":" + JsonString(FaultKindName(fault->kind)) +
           ",\"address\":" + std::to_string(fault->address) +
           ",\"eip\":" + std::to_string(fault->eip) + ",\"line\":" + std::to_string(fault->line) +
           ",\"message\":" + JsonString(fault->message) + "}";
}

std::string BuffersArray(const std::vector<BufferAfter>& buffers) {
    std::string array = "[";
    for (const BufferAfter& buffer : buffers) {
        if (array.size() > 1) array += ",";
        array += JsonString(Hex(buffer.bytes));
    }
    return array + "]";
}

const char* EndingName(Ending ending) {
    switch (ending) {
        case Ending::NotEnded:
            return "not-ended";
        case Ending::Returned:
            return "returned";
        case Ending::FellOffEnd:
            return "fell-off-end";
        case Ending::Faulted:
            return "faulted";
    }
    // Reached only for a value outside the four endings.
    return "";
}

}  // namespace

// "buffers" holds one hex string per pointer argument, in argument order; "bufferArguments"
// says which argument (0-based) each one is.
std::string FormatReportJson(const Report& report) {
    // A run that never started reports only ran=false and the failure text.
    if (!report.ran) {
        return "{\"ran\":false,\"error\":" + JsonString(report.failure) + "}\n";
    }
    std::string json = "{\"ran\":true";
    json += ",\"mode\":\"";
    json += report.mode == RunMode::Function ? "function" : "subroutine";
    // eax and edx are written as unsigned numbers. eaxSigned reinterprets eax as two's complement,
    // so 0xFFFFFFFF appears as 4294967295 in eax and as -1 in eaxSigned.
    json += "\",\"eax\":" + std::to_string(report.after.eax);
    json += ",\"edx\":" + std::to_string(report.after.edx);
    json += ",\"eaxSigned\":" + std::to_string(static_cast<int32_t>(report.after.eax));
    json += ",\"registers\":" + RegistersObject(report.after);
    json += ",\"flags\":" + FlagsObject(report.after.eflags);
    json += ",\"registersBefore\":" + RegistersObject(report.before);
    json += ",\"instructions\":" + std::to_string(report.instructions);
    json += ",\"ending\":\"" + std::string(EndingName(report.ending)) + "\"";
    json += ",\"checks\":" + ChecksArray(report.checks);
    json += ",\"fault\":" + FaultObject(report.fault);
    json += ",\"buffers\":" + BuffersArray(report.buffers);
    // Runs parallel to "buffers": element i is the 0-based argument index of buffers[i].
    json += ",\"bufferArguments\":[";
    for (size_t i = 0; i < report.buffers.size(); ++i) {
        json += (i ? "," : "") + std::to_string(report.buffers[i].argument);
    }
    return json + "]}\n";
}

}  // namespace emulator
