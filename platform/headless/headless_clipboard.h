// An in-memory clipboard and drop data for tests, with a way to act as another program.
#pragma once

#include <string>

#include "platform/clipboard.h"
#include "platform/drag_drop.h"

namespace platform {

// Holds transfer text as code-page bytes. What this process puts there may carry the column
// mark; text set "by another program" never does.
class HeadlessClipboard : public Clipboard {
public:
    bool HasText() const override { return m_hasText; }
    bool GetText(ReceivedText& text) const override;
    // Fails (and keeps the old content) while writes are refused.
    bool SetText(const TransferText& text) override;
    bool HoldsOwnColumnBlock() const override { return m_hasText && m_ownColumnBlock; }

    // Replaces the content as another program would.
    void SetTextAsOtherProgram(const std::string& bytes, int replacedChars = 0);
    void Empty();
    // As a clipboard another program keeps open: SetText fails.
    void RefuseWrites(bool refuse) { m_refuseWrites = refuse; }
    // The bytes held; empty when none.
    const std::string& Bytes() const { return m_bytes; }

private:
    std::string m_bytes;
    int m_replacedChars = 0;
    bool m_hasText = false;
    bool m_ownColumnBlock = false;
    bool m_refuseWrites = false;
};

// Drop data made of text, from this process's drag or from another program.
class HeadlessDropData : public DropData {
public:
    HeadlessDropData(std::string bytes, bool ownColumnDrag, bool hasText = true)
        : m_bytes(std::move(bytes)), m_ownColumnDrag(ownColumnDrag), m_hasText(hasText) {}
    bool HasText() const override { return m_hasText; }
    bool GetText(ReceivedText& text) const override;
    bool IsOwnColumnDrag() const override { return m_ownColumnDrag; }
    // As from another program whose text held characters the code page lacks.
    void SetReplacedCharacters(int count) { m_replacedChars = count; }

private:
    std::string m_bytes;
    bool m_ownColumnDrag;
    bool m_hasText;
    int m_replacedChars = 0;
};

}  // namespace platform
