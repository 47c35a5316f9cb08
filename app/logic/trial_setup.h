// What the user sets up for a trial run (the arguments with their kinds and the mode), in the
// forms the emulator's parser reads, and the setups remembered per document between runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

class IniFile;

enum class TrialArgumentType { Integer, Text, Buffer, Bytes };

// One argument as the user typed it (UTF-8).
struct TrialArgument {
    TrialArgumentType type = TrialArgumentType::Integer;
    std::string value;
    friend bool operator==(const TrialArgument&, const TrialArgument&) = default;
};

// 整个函数: the code makes its own frame and returns; 子程序内部: the body of a subroutine whose
// frame exists.
enum class TrialMode { Function, Subroutine };

inline constexpr int kMostTrialArguments = 8;

struct TrialSetup {
    std::vector<TrialArgument> arguments;  // at most kMostTrialArguments, in order
    TrialMode mode = TrialMode::Function;
    friend bool operator==(const TrialSetup&, const TrialSetup&) = default;
};

// The argument in the emulator's own written form: "42", "text:…", "buf:16", "bytes:01ff".
// Blanks between hex digits are dropped, so "01 ff 20" is typed as a user would.
std::string ArgumentForm(const TrialArgument& argument);

// The choice lists of the window, in order.
const char* TrialArgumentTypeName(TrialArgumentType type);  // 整数, 文本, 缓冲区, 字节
const char* TrialModeName(TrialMode mode);                  // 整个函数, 子程序内部

struct RememberedTrialSetup {
    std::string path;  // the document's path (UTF-8)
    TrialSetup setup;
    friend bool operator==(const RememberedTrialSetup&, const RememberedTrialSetup&) = default;
};

// The last setup of each document, most recent first, capped; a new document's is kept for
// the session only (it has no path to be known by).
class TrialSetupMemory {
public:
    static constexpr int kCapacity = 20;

    TrialSetupMemory() = default;
    explicit TrialSetupMemory(const std::vector<RememberedTrialSetup>& stored);

    void Remember(const std::string& path, const TrialSetup& setup);
    std::optional<TrialSetup> For(const std::string& path) const;
    // What the settings file keeps: documents with a path only.
    const std::vector<RememberedTrialSetup>& Stored() const { return m_documents; }

private:
    std::vector<RememberedTrialSetup> m_documents;
    std::optional<TrialSetup> m_newDocument;
};

// The remembered setups in the settings file and back; entries that make no sense are dropped
// alone.
std::vector<RememberedTrialSetup> ReadTrialSetups(const IniFile& file);
void WriteTrialSetups(IniFile& file, const std::vector<RememberedTrialSetup>& setups);

}  // namespace app
