// A trial run's arguments and mode: their written forms, and the per-document memory kept in
// the settings file.
#include "app/logic/trial_setup.h"

#include <algorithm>
#include <charconv>

#include "app/logic/ini_file.h"

namespace app {
namespace {

// Turns the typed arguments of a trial run into the emulator's written forms, keeps the last setup
// of each document, and moves those setups to and from the trialRuns section of the settings file.
// The kTypeNames table links each argument type to its shown and stored names, so window labels
// and file values are looked up in one place. TrialSetupMemory holds a list capped at kCapacity,
// most recent first, plus one setup for the new document that has no path. ReadTrialSetups and
// WriteTrialSetups map that list to numbered keys "n\path", "n\mode", "n\args", "n\argK" and a
// "size" count, and reading drops a damaged entry alone.
constexpr const char* kSection = "trialRuns";

struct TypeName {
    TrialArgumentType type;
    const char* shown;   // in the window
    const char* stored;  // in the settings file
};
// Every lookup walks this table in order; a type that is not in it gets an empty shown name and an
// empty stored argument.
constexpr TypeName kTypeNames[] = {
    {TrialArgumentType::Integer, "整数", "int"},
    {TrialArgumentType::Text, "文本", "text"},
    {TrialArgumentType::Buffer, "缓冲区", "buf"},
    {TrialArgumentType::Bytes, "字节", "bytes"},
};

std::string WithoutBlanks(const std::string& text) {
    std::string kept;
    for (char c : text) {
        if (c != ' ' && c != '\t') kept += c;
    }
    return kept;
}

// Only spaces and tabs count as blanks; an all-blank text returns empty before any substr on npos.
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Accepts only a whole decimal number from 0 to `most`: "3" gives 3, while "3x", "-1", a number
// above `most` or a missing key give nothing. The stop check rejects text left after the digits
// where from_chars stopped.
std::optional<int> ReadCount(const IniFile& file, const std::string& key, int most) {
    const std::optional<std::string> text = file.Text(kSection, key);
    if (!text) return std::nullopt;
    int value = 0;
    const auto [stop, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || stop != text->data() + text->size() || value < 0 || value > most)
        return std::nullopt;
    return value;
}

// "type:value" as the settings file keeps one argument.
std::optional<TrialArgument> ParseStoredArgument(const std::string& text) {
    // Only the first colon splits, so "text:a:b" keeps "a:b" as the value; an unknown stored name
    // drops the argument.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string stored = text.substr(0, colon);
    for (const TypeName& name : kTypeNames) {
        if (stored == name.stored) return TrialArgument{name.type, text.substr(colon + 1)};
    }
    return std::nullopt;
}

std::string StoredArgument(const TrialArgument& argument) {
    for (const TypeName& name : kTypeNames) {
        if (name.type == argument.type) return std::string(name.stored) + ":" + argument.value;
    }
    return std::string();
}

// A missing or bad part drops the whole entry: an empty path, a mode other than the two names, a
// count above kMostTrialArguments, or any argument key from 1 to the count that is absent or
// malformed.
std::optional<RememberedTrialSetup> ReadEntry(const IniFile& file, int number) {
    const std::string prefix = std::to_string(number) + "\\";
    const std::optional<std::string> path = file.Text(kSection, prefix + "path");
    const std::optional<std::string> mode = file.Text(kSection, prefix + "mode");
    const std::optional<int> count = ReadCount(file, prefix + "args", kMostTrialArguments);
    if (!path || path->empty() || !mode || !count) return std::nullopt;
    RememberedTrialSetup entry;
    entry.path = *path;
    // The setup starts as Function, so "function" keeps that default.
    if (*mode == "subroutine") {
        entry.setup.mode = TrialMode::Subroutine;
    } else if (*mode != "function") {
        return std::nullopt;
    }
    for (int index = 1; index <= *count; ++index) {
        const std::optional<std::string> text =
            file.Text(kSection, prefix + "arg" + std::to_string(index));
        if (!text) return std::nullopt;
        const std::optional<TrialArgument> argument = ParseStoredArgument(*text);
        if (!argument) return std::nullopt;
        entry.setup.arguments.push_back(*argument);
    }
    return entry;
}

}  // namespace

// Integer and Buffer values are trimmed; Bytes loses every blank, so "01 ff" becomes "bytes:01ff";
// Text passes whole so its spaces reach the emulator.
std::string ArgumentForm(const TrialArgument& argument) {
    switch (argument.type) {
        case TrialArgumentType::Integer:
            return Trimmed(argument.value);
        case TrialArgumentType::Text:
            return "text:" + argument.value;
        case TrialArgumentType::Buffer:
            return "buf:" + Trimmed(argument.value);
        case TrialArgumentType::Bytes:
            return "bytes:" + WithoutBlanks(argument.value);
    }
    return argument.value;
}

const char* TrialArgumentTypeName(TrialArgumentType type) {
    for (const TypeName& name : kTypeNames) {
        if (name.type == type) return name.shown;
    }
    return "";
}

const char* TrialModeName(TrialMode mode) {
    return mode == TrialMode::Function ? "整个函数" : "子程序内部";
}

// Walks the stored list backwards because each Remember puts its entry in front; the memory then
// ends in the stored order, most recent first.
TrialSetupMemory::TrialSetupMemory(const std::vector<RememberedTrialSetup>& stored) {
    for (auto entry = stored.rbegin(); entry != stored.rend(); ++entry)
        Remember(entry->path, entry->setup);
}

void TrialSetupMemory::Remember(const std::string& path, const TrialSetup& setup) {
    if (path.empty()) {
        m_newDocument = setup;
        return;
    }
    // Erasing the path first keeps one entry per document before it moves to the front; with 20
    // entries, a new path makes 21 and the oldest is cut.
    std::erase_if(m_documents,
                  [&path](const RememberedTrialSetup& entry) { return entry.path == path; });
    m_documents.insert(m_documents.begin(), {path, setup});
    if (m_documents.size() > static_cast<size_t>(kCapacity)) m_documents.resize(kCapacity);
}

std::optional<TrialSetup> TrialSetupMemory::For(const std::string& path) const {
    // An empty path gives the new document's setup, which may be absent.
    if (path.empty()) return m_newDocument;
    for (const RememberedTrialSetup& entry : m_documents) {
        if (entry.path == path) return entry.setup;
    }
    return std::nullopt;
}

std::vector<RememberedTrialSetup> ReadTrialSetups(const IniFile& file) {
    std::vector<RememberedTrialSetup> setups;
    // A missing or unusable size reads as no entries; numbers up to 1000 are tried, so dropped
    // entries leave room, then the list is cut to the capacity.
    const int count = ReadCount(file, "size", 1000).value_or(0);
    for (int number = 1; number <= count; ++number) {
        if (std::optional<RememberedTrialSetup> entry = ReadEntry(file, number))
            setups.push_back(std::move(*entry));
    }
    if (setups.size() > static_cast<size_t>(TrialSetupMemory::kCapacity))
        setups.resize(TrialSetupMemory::kCapacity);
    return setups;
}

void WriteTrialSetups(IniFile& file, const std::vector<RememberedTrialSetup>& setups) {
    // An empty list writes no keys, not even size.
    if (setups.empty()) return;
    for (size_t index = 0; index < setups.size(); ++index) {
        const RememberedTrialSetup& entry = setups[index];
        const std::string prefix = std::to_string(index + 1) + "\\";
        file.Set(kSection, prefix + "path", entry.path);
        file.Set(kSection, prefix + "mode",
                 entry.setup.mode == TrialMode::Function ? "function" : "subroutine");
        file.Set(kSection, prefix + "args", std::to_string(entry.setup.arguments.size()));
        for (size_t arg = 0; arg < entry.setup.arguments.size(); ++arg) {
            file.Set(kSection, prefix + "arg" + std::to_string(arg + 1),
                     StoredArgument(entry.setup.arguments[arg]));
        }
    }
    // Size goes last and equals the entries written, numbered from 1 as ReadEntry expects.
    file.Set(kSection, "size", std::to_string(setups.size()));
}

}  // namespace app
