// HeadlessClipboard and HeadlessDropData: text kept in memory.
#include "platform/headless/headless_clipboard.h"

namespace platform {

bool HeadlessClipboard::GetText(ReceivedText& text) const {
    if (!m_hasText) return false;
    // On false, text is left untouched.
    text.bytes = m_bytes;
    text.replacedChars = m_replacedChars;
    return true;
}

bool HeadlessClipboard::SetText(const TransferText& text) {
    if (m_refuseWrites) return false;
    m_bytes = text.bytes;
    // Writes from this process never report replaced characters.
    m_replacedChars = 0;
    m_hasText = true;
    // Only this process's own writes can carry the column mark.
    m_ownColumnBlock = text.columnBlock;
    return true;
}

void HeadlessClipboard::SetTextAsOtherProgram(const std::string& bytes, int replacedChars) {
    m_bytes = bytes;
    m_replacedChars = replacedChars;
    m_hasText = true;
    // Text from another program never carries the column mark, so HoldsOwnColumnBlock turns false.
    m_ownColumnBlock = false;
}

void HeadlessClipboard::Empty() {
    m_bytes.clear();
    m_replacedChars = 0;
    // After this, GetText fails and HoldsOwnColumnBlock is false until the next write.
    m_hasText = false;
    m_ownColumnBlock = false;
}

bool HeadlessDropData::GetText(ReceivedText& text) const {
    if (!m_hasText) return false;
    text.bytes = m_bytes;
    text.replacedChars = m_replacedChars;
    return true;
}

}  // namespace platform
