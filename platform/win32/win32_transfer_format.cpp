// Writing and reading this program's clipboard formats in global memory.
#include "platform/win32/win32_transfer_format.h"

#include <cstring>

#include "platform/code_page.h"
#include "platform/transfer_text.h"

namespace platform {

namespace {

// ReadPrivateTransferGlobal rejects any block whose first field is not this value.
constexpr uint32_t kPrivateMagic = 0x544C4550;  // "PELT"
// Bit in PrivateHeader::flags marking a column selection; other bits are ignored on reading.
constexpr uint32_t kColumnBlockFlag = 1;

// The fixed part at the start of the private format; the bytes follow it.
struct PrivateHeader {
    uint32_t magic;
    uint32_t codePage;
    uint32_t flags;
    uint32_t processId;
    uint32_t dragSerial;
    // Byte count of the text after the header; reading checks it against the block's size.
    uint32_t length;
};

// Locks a global memory block for the lifetime of the object.
class LockedGlobal {
public:
    // A null handle leaves Data() null and Size() zero, so callers need only test Data().
    explicit LockedGlobal(HGLOBAL global)
        : m_global(global), m_data(global != nullptr ? ::GlobalLock(global) : nullptr) {}
    ~LockedGlobal() {
        if (m_data != nullptr) ::GlobalUnlock(m_global);
    }
    // Copying is deleted because a copy would unlock the block a second time.
    LockedGlobal(const LockedGlobal&) = delete;
    LockedGlobal& operator=(const LockedGlobal&) = delete;
    void* Data() const { return m_data; }
    size_t Size() const { return m_data != nullptr ? ::GlobalSize(m_global) : 0; }

private:
    HGLOBAL m_global;
    void* m_data;
};

// Joins two byte ranges into one new movable block; the lock ends before returning, so the block
// goes back unlocked and ready to hand to the system.
HGLOBAL GlobalCopyOf(const void* first, size_t firstSize, const void* second, size_t secondSize) {
    HGLOBAL global = ::GlobalAlloc(GMEM_MOVEABLE, firstSize + secondSize);
    if (global == nullptr) return nullptr;
    const LockedGlobal lock(global);
    auto* data = static_cast<char*>(lock.Data());
    // If locking fails, the block is freed here so the caller only has to test for null.
    if (data == nullptr) {
        ::GlobalFree(global);
        return nullptr;
    }
    std::memcpy(data, first, firstSize);
    if (secondSize > 0) std::memcpy(data + firstSize, second, secondSize);
    return global;
}

}  // namespace

UINT PrivateTransferFormat() {
    // The function-local static registers the format once, on the first call.
    static const UINT format = ::RegisterClipboardFormatW(L"Pellicor.TransferText.1");
    return format;
}

HGLOBAL MakePrivateTransferGlobal(const PrivateTransfer& transfer) {
    const PrivateHeader header{
        kPrivateMagic,      transfer.codePage,   transfer.columnBlock ? kColumnBlockFlag : 0,
        transfer.processId, transfer.dragSerial, static_cast<uint32_t>(transfer.bytes.size())};
    return GlobalCopyOf(&header, sizeof header, transfer.bytes.data(), transfer.bytes.size());
}

bool ReadPrivateTransferGlobal(HGLOBAL global, PrivateTransfer& transfer) {
    const LockedGlobal lock(global);
    // The size test must come first: it keeps the subtraction on the next line from wrapping.
    if (lock.Data() == nullptr || lock.Size() < sizeof(PrivateHeader)) return false;
    PrivateHeader header;
    std::memcpy(&header, lock.Data(), sizeof header);
    // GlobalSize can exceed what was allocated, so bytes past `length` are ignored rather than
    // rejected.
    if (header.magic != kPrivateMagic || header.length > lock.Size() - sizeof header) return false;
    transfer.bytes.assign(static_cast<const char*>(lock.Data()) + sizeof header, header.length);
    transfer.codePage = header.codePage;
    transfer.columnBlock = (header.flags & kColumnBlockFlag) != 0;
    transfer.processId = header.processId;
    transfer.dragSerial = header.dragSerial;
    return true;
}

HGLOBAL MakeUnicodeTextGlobal(const std::string& bytes) {
    const std::u16string units = TransferToUtf16(bytes);
    const char16_t terminator = 0;
    return GlobalCopyOf(units.data(), units.size() * sizeof(char16_t), &terminator,
                        sizeof terminator);
}

bool ReadUnicodeTextGlobal(HGLOBAL global, ReceivedText& text) {
    const LockedGlobal lock(global);
    if (lock.Data() == nullptr) return false;
    const auto* units = static_cast<const char16_t*>(lock.Data());
    // A trailing odd byte is dropped by the integer division.
    const size_t capacity = lock.Size() / sizeof(char16_t);
    size_t count = 0;
    while (count < capacity && units[count] != 0) ++count;
    text = Utf16ToTransfer(units, count);
    return true;
}

bool ChooseReceivedText(const PrivateTransfer* priv, HGLOBAL unicode, ReceivedText& text) {
    // Bytes written in the same ANSI code page need no conversion, so nothing is replaced; any
    // other code page falls through to Unicode.
    if (priv != nullptr && priv->codePage == static_cast<uint32_t>(AnsiCodePage().Number())) {
        text.bytes = priv->bytes;
        text.replacedChars = 0;
        return true;
    }
    // Returns false when neither the private data matched nor Unicode text is present.
    return unicode != nullptr && ReadUnicodeTextGlobal(unicode, text);
}

}  // namespace platform
