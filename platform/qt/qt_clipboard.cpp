// QtClipboard and the conversions between transfer text and the Unicode text of other programs.
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/transfer_text.h"

namespace platform {

QString TransferToUnicode(const std::string& bytes) {
    const std::u16string units = TransferToUtf16(bytes);
    QString text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
#ifndef _WIN32
    // Programs here expect LF; CR LF would leave a stray CR at every line end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

ReceivedText UnicodeToTransfer(const QString& text) {
    return Utf16ToTransfer(reinterpret_cast<const char16_t*>(text.utf16()),
                           static_cast<size_t>(text.size()));
}

QMimeData* MakeTransferMimeData(const TransferText& text) {
    auto* data = new QMimeData;
    data->setText(TransferToUnicode(text.bytes));
    data->setData(QString::fromLatin1(kTransferBytesMime),
                  QByteArray(text.bytes.data(), static_cast<qsizetype>(text.bytes.size())));
    if (text.columnBlock) data->setData(QString::fromLatin1(kColumnBlockMime), QByteArray("1"));
    return data;
}

bool ReadTransferText(const QMimeData* data, bool own, ReceivedText& text) {
    if (data == nullptr) return false;
    const QString bytesType = QString::fromLatin1(kTransferBytesMime);
    if (own && data->hasFormat(bytesType)) {
        const QByteArray bytes = data->data(bytesType);
        text.bytes.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
        text.replacedChars = 0;
        return true;
    }
    if (!data->hasText()) return false;
    text = UnicodeToTransfer(data->text());
    return true;
}

QtClipboard& QtClipboard::Instance() {
    static QtClipboard clipboard;
    return clipboard;
}

bool QtClipboard::HoldsOwnData() const {
    return !m_last.isNull() && QGuiApplication::clipboard()->mimeData() == m_last.data();
}

bool QtClipboard::HasText() const {
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data != nullptr && data->hasText();
}

bool QtClipboard::GetText(ReceivedText& text) const {
    return ReadTransferText(QGuiApplication::clipboard()->mimeData(), HoldsOwnData(), text);
}

bool QtClipboard::SetText(const TransferText& text) {
    QMimeData* data = MakeTransferMimeData(text);
    QGuiApplication::clipboard()->setMimeData(data);  // the clipboard owns it now
    m_last = data;
    return HoldsOwnData();
}

// Our own data object, still the one the clipboard holds, and marked as a column block:
// the same bytes put there by another program never match.
bool QtClipboard::HoldsOwnColumnBlock() const {
    return HoldsOwnData() && m_last->hasFormat(QString::fromLatin1(kColumnBlockMime));
}

}  // namespace platform
