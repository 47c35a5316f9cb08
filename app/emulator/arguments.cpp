// The arguments of a trial run and their command-line forms.
#include <cctype>
#include <charconv>

#include "app/emulator/trial_run.h"
#include "app/nasm/code_page_text.h"

namespace emulator {
namespace {

ArgumentParse Failed(std::string error) {
    ArgumentParse parse;
    parse.error = std::move(error);
    return parse;
}

// The typed form replaces the `source` the factory built, so the argument keeps the text the user
// wrote, e.g. "0x1F" rather than "31".
ArgumentParse Parsed(Argument argument, std::string_view form) {
    ArgumentParse parse;
    parse.ok = true;
    parse.argument = std::move(argument);
    parse.argument.source = std::string(form);
    return parse;
}

std::string Quoted(std::string_view form) {
    return "“" + std::string(form) + "”";
}

std::string TooBig() {
    return "最大为 " + std::to_string(kMaxBufferSize) + " 字节（16 MiB）";
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decimal or 0x hex, with an optional minus; anything from -2^31 to 2^32-1 fits 32 bits.
ArgumentParse ParseInteger(std::string_view form) {
    std::string_view digits = form;
    // "-0x10" is read as a minus and then hex 10: the magnitude 16 becomes 0 - 16, that is
    // 0xFFFFFFF0. A leading '+' is not accepted.
    const bool negative = !digits.empty() && digits[0] == '-';
    if (negative) digits.remove_prefix(1);
    int base = 10;
    // The size test keeps a bare "0x" in base 10, where it then fails on the 'x'.
    if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        digits.remove_prefix(2);
        base = 16;
    }
    uint64_t magnitude = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), magnitude, base);
    // Out-of-range is not treated as unrecognised here. from_chars still consumes every digit in
    // that case, and the value is rejected just below as too big.
    if (digits.empty() || error == std::errc::invalid_argument ||
        end != digits.data() + digits.size()) {
        return Failed(
            "参数 " + Quoted(form) +
            " 无法识别：应为整数（42、-1、0x1F）、text:文本、buf:字节数或 bytes:十六进制");
    }
    const bool tooBig = error == std::errc::result_out_of_range ||
                        (negative ? magnitude > 0x80000000ull : magnitude > 0xFFFFFFFFull);
    if (tooBig) {
        return Failed("整数参数 " + Quoted(form) + " 超出 32 位范围（-2147483648 到 4294967295）");
    }
    const uint32_t value = static_cast<uint32_t>(negative ? 0 - magnitude : magnitude);
    return Parsed(Argument::Integer(value), form);
}

ArgumentParse ParseBufferSize(std::string_view form, std::string_view count) {
    uint64_t size = 0;
    // Decimal only, with no sign or 0x prefix, so "buf:0x10" fails on the 'x'. "buf:0" gives an
    // empty buffer.
    const auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), size);
    if (count.empty() || error == std::errc::invalid_argument ||
        end != count.data() + count.size()) {
        return Failed("参数 " + Quoted(form) + " 无法识别：buf: 后应为字节数，例如 buf:64");
    }
    if (error == std::errc::result_out_of_range || size > kMaxBufferSize) {
        return Failed("缓冲区 " + Quoted(form) + " 太大：" + TooBig());
    }
    return Parsed(Argument::ZeroBuffer(static_cast<size_t>(size)), form);
}

ArgumentParse ParseHexBytes(std::string_view form, std::string_view hex) {
    // Odd length is checked before any digit, so "bytes:abc" reports the odd count rather than a
    // character. An empty "bytes:" gives an empty buffer.
    if (hex.size() % 2 != 0) {
        return Failed("参数 " + Quoted(form) + " 的十六进制位数是奇数：每个字节需要两位");
    }
    if (hex.size() / 2 > kMaxBufferSize) {
        // Only the first 16 characters of the form are quoted, which keeps the message short for
        // huge inputs.
        return Failed("参数 " + Quoted(form.substr(0, 16)) + "… 太大：" + TooBig());
    }
    std::vector<uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    for (size_t i = 0; i < hex.size(); i += 2) {
        const int high = HexDigit(hex[i]), low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) {
            // Names the first bad character of the pair: the high one if both are bad.
            return Failed("参数 " + Quoted(form) + " 含有不是十六进制的字符“" +
                          std::string(hex.substr(high < 0 ? i : i + 1, 1)) + "”");
        }
        bytes.push_back(static_cast<uint8_t>(high << 4 | low));
    }
    return Parsed(Argument::Bytes(std::move(bytes)), form);
}

ArgumentParse ParseText(std::string_view form, std::string_view utf8) {
    std::string bytes = nasm::Utf8ToCodePage(utf8);
    // The +1 counts the zero byte that Argument::Text appends, so the terminated text must fit the
    // limit.
    if (bytes.size() + 1 > kMaxBufferSize) return Failed("文本参数太长：" + TooBig());
    return Parsed(Argument::Text(std::move(bytes)), form);
}

}  // namespace

Argument Argument::Integer(uint32_t value) {
    Argument argument;
    argument.kind = Kind::Integer;
    argument.value = value;
    // Shown as a signed number, so 0xFFFFFFFF reads "-1".
    argument.source = std::to_string(static_cast<int32_t>(value));
    return argument;
}

// The stored bytes end with one added zero byte. `source` converts the bytes without that zero
// back to UTF-8.
Argument Argument::Text(std::string codePageBytes) {
    Argument argument;
    argument.kind = Kind::Text;
    argument.bytes.assign(codePageBytes.begin(), codePageBytes.end());
    argument.bytes.push_back(0);
    argument.source = "text:" + nasm::CodePageToUtf8(codePageBytes);
    return argument;
}

Argument Argument::ZeroBuffer(size_t size) {
    Argument argument;
    argument.kind = Kind::Buffer;
    argument.bytes.assign(size, 0);
    argument.source = "buf:" + std::to_string(size);
    return argument;
}

Argument Argument::Bytes(std::vector<uint8_t> bytes) {
    Argument argument;
    argument.kind = Kind::Buffer;
    argument.bytes = std::move(bytes);
    // Two lower-case hex digits per byte, high nibble first: {0x1F, 0xA0} gives "bytes:1fa0".
    static const char kHex[] = "0123456789abcdef";
    argument.source = "bytes:";
    for (uint8_t byte : argument.bytes) {
        argument.source += kHex[byte >> 4];
        argument.source += kHex[byte & 15];
    }
    return argument;
}

// Prefixes are case-sensitive. Any form without one, such as "txt:a", is parsed as an integer and
// fails with the message that lists all four forms.
ArgumentParse ParseArgument(std::string_view form) {
    if (form.starts_with("text:")) return ParseText(form, form.substr(5));
    if (form.starts_with("buf:")) return ParseBufferSize(form, form.substr(4));
    if (form.starts_with("bytes:")) return ParseHexBytes(form, form.substr(6));
    return ParseInteger(form);
}

}  // namespace emulator
