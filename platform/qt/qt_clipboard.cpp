// QtClipboard and the conversions between transfer text and the Unicode text of other programs.
#include "platform/qt/qt_clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include "platform/code_page.h"

namespace platform {

QString TransferToUnicode(const std::string& bytes) {
    const std::u16string units = AnsiCodePage().ToUtf16(bytes);
    QString text = QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
#ifndef _WIN32
    // Programs here expect LF; CR LF would leave a stray CR at every line end.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return text;
}

namespace {

// Every CR LF, lone LF and lone CR becomes CR LF: the editor breaks lines only at CR LF.
QString WithCrLfLineEnds(const QString& text) {
    QString result;
    result.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            result += QStringLiteral("\r\n");
            if (i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        } else if (c == u'\n') {
            result += QStringLiteral("\r\n");
        } else {
            result += c;
        }
    }
    return result;
}

// Character by character, so that a character outside the page (a surrogate pair included)
// becomes exactly one default character, and each one is counted.
ReceivedText EncodeEachCharacter(const CodePage& page, const char16_t* units, qsizetype n) {
    ReceivedText received;
    received.bytes.reserve(static_cast<size_t>(n) * 2);
    char buffer[8];
    for (qsizetype i = 0; i < n;) {
        const bool pair = QChar::isHighSurrogate(units[i]) && i + 1 < n &&
                          QChar::isLowSurrogate(units[i + 1]);
        const int length = pair ? 2 : 1;
        bool usedDefault = false;
        const int written = page.FromUtf16(units + i, length, buffer,
                                           static_cast<int>(sizeof buffer), &usedDefault);
        if (usedDefault) {
            received.bytes += page.DefaultChar();
            ++received.replacedChars;
        } else {
            received.bytes.append(buffer, static_cast<size_t>(written));
        }
        i += length;
    }
    return received;
}

}  // namespace

ReceivedText UnicodeToTransfer(const QString& text) {
    const QString normal = WithCrLfLineEnds(text);
    const auto* units = reinterpret_cast<const char16_t*>(normal.utf16());
    const int n = static_cast<int>(normal.size());
    const CodePage& page = AnsiCodePage();
    ReceivedText received;
    received.bytes.resize(static_cast<size_t>(page.FromUtf16(units, n, nullptr, 0)));
    bool usedDefault = false;
    const int written = page.FromUtf16(units, n, received.bytes.data(),
                                       static_cast<int>(received.bytes.size()), &usedDefault);
    received.bytes.resize(static_cast<size_t>(written));
    // The whole text in one pass in the common case; again by character only when something
    // had to be replaced.
    if (usedDefault) return EncodeEachCharacter(page, units, n);
    return received;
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
