// The system clipboard through QClipboard: Unicode text for other programs, exact bytes and
// the column mark for this process.
#pragma once

#include <QPointer>
#include <QString>
#include <string>

#include "platform/clipboard.h"

class QMimeData;

namespace platform {

// MIME types only this program reads. The bytes type carries the exact code-page transfer
// text, so our own copies come back unchanged; the column type marks a column block.
inline constexpr const char* kTransferBytesMime = "application/x-pellicor-transfer-bytes";
inline constexpr const char* kColumnBlockMime = "application/x-pellicor-column-block";

// Transfer text to Unicode for other programs (line ends as the platform writes them).
QString TransferToUnicode(const std::string& bytes);
// Unicode from other programs to transfer text: any line end becomes CR LF; characters the
// code page lacks become its default character and are counted.
ReceivedText UnicodeToTransfer(const QString& text);
// New mime data carrying the transfer text as Unicode plus our private types.
QMimeData* MakeTransferMimeData(const TransferText& text);
// Reads text from mime data; our own data (`own`) gives its exact bytes.
bool ReadTransferText(const QMimeData* data, bool own, ReceivedText& text);

class QtClipboard : public Clipboard {
public:
    // The process's one instance (QGuiApplication must exist when it is used).
    static QtClipboard& Instance();

    bool HasText() const override;
    bool GetText(ReceivedText& text) const override;
    bool SetText(const TransferText& text) override;
    bool HoldsOwnColumnBlock() const override;

private:
    bool HoldsOwnData() const;
    // The data object we last gave the clipboard; Qt deletes it when another program (or
    // another copy) replaces it, which clears this pointer.
    QPointer<QMimeData> m_last;
};

}  // namespace platform
