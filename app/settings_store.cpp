// The settings file: QSettings in INI format, every value read back with its type and range
// checked, so that a damaged file costs the user only his settings.
#include "app/settings_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <algorithm>
#include <cstring>

#include "app/editor_font.h"
#include "app/editor_text.h"

namespace app {
namespace {

// Keys, grouped as the file shows them.
namespace key {
// QSettings reads the part before the slash as the INI section, so "font/face" is stored as face=
// under [font].
const QString kFace = QStringLiteral("font/face");
const QString kHeight = QStringLiteral("font/height");
const QString kWeight = QStringLiteral("font/weight");
const QString kItalic = QStringLiteral("font/italic");
const QString kUnderline = QStringLiteral("font/underline");
const QString kStrikeOut = QStringLiteral("font/strikeOut");
const QString kCharSet = QStringLiteral("font/charSet");
const QString kPitchAndFamily = QStringLiteral("font/pitchAndFamily");
const QString kX = QStringLiteral("window/x");
const QString kY = QStringLiteral("window/y");
const QString kWidth = QStringLiteral("window/width");
const QString kHeightOfWindow = QStringLiteral("window/height");
const QString kMaximized = QStringLiteral("window/maximized");
const QString kWhitespace = QStringLiteral("view/whitespace");
const QString kLineBreaks = QStringLiteral("view/lineBreaks");
const QString kLineNumbers = QStringLiteral("view/lineNumbers");
const QString kRuler = QStringLiteral("view/ruler");
const QString kWrap = QStringLiteral("view/wrap");
const QString kLastFolder = QStringLiteral("files/lastFolder");
// kRecent names the array group and kRecentPath the key of each entry inside it; QSettings numbers
// the entries and stores their count beside them.
const QString kRecent = QStringLiteral("recent");
const QString kRecentPath = QStringLiteral("path");
}  // namespace key

// Far outside any desktop: a position beyond this is damage, not a second monitor.
constexpr int kFarthestPosition = 1 << 20;

// Every value as the text the file holds. QSettings hands back what this process wrote in its
// own type (a bool, an int) and what it read as text; a value with commas reads as a list,
// which no key of ours is.
std::optional<QString> ReadText(const QSettings& settings, const QString& name) {
    // A missing key gives an invalid QVariant, which falls to the default case and reads as
    // nothing.
    const QVariant value = settings.value(name);
    switch (value.typeId()) {
        case QMetaType::QString:
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::UChar:
        case QMetaType::LongLong:
            return value.toString();
        // Anything else, such as the QStringList a comma-separated value becomes, counts as
        // unreadable rather than being joined back.
        default:
            return std::nullopt;
    }
}

std::optional<bool> ReadBool(const QSettings& settings, const QString& name) {
    const std::optional<QString> text = ReadText(settings, name);
    if (!text) return std::nullopt;
    // Case and surrounding blanks are ignored, so " TRUE " and "0" read, while "yes" or "2" give
    // nothing; QSettings writes bools as "true" and "false".
    const QString word = text->trimmed().toLower();
    if (word == QStringLiteral("true") || word == QStringLiteral("1")) return true;
    if (word == QStringLiteral("false") || word == QStringLiteral("0")) return false;
    return std::nullopt;
}

std::optional<int> ReadInt(const QSettings& settings, const QString& name, int low, int high) {
    const std::optional<QString> text = ReadText(settings, name);
    if (!text) return std::nullopt;
    bool ok = false;
    // toInt parses base ten and clears ok on text such as "12px" or on overflow; the range is
    // inclusive at both ends.
    const int value = text->trimmed().toInt(&ok);
    if (!ok || value < low || value > high) return std::nullopt;
    return value;
}

// The face name must fit the record with its terminating zero.
bool SetFace(platform::LogFont& font, const QString& face) {
    // The converted bytes are compared with the whole field, so a field of N bytes takes a name of
    // at most N-1 bytes, leaving one for the zero.
    const std::string bytes = ToEditorText(face);
    if (face.trimmed().isEmpty() || !FitsEditorCodePage(face) ||
        bytes.size() >= sizeof font.lfFaceName) {
        return false;
    }
    // Zeroing the whole field first leaves no bytes of an earlier name after the copied ones and
    // supplies the terminator.
    std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, bytes.data(), bytes.size());
    return true;
}

// A font is all or nothing: every one of the eight keys must read and lie in range, so stored
// values are never mixed with defaults.
std::optional<platform::LogFont> ReadFont(const QSettings& settings) {
    platform::LogFont font;
    const std::optional<QString> face = ReadText(settings, key::kFace);
    const std::optional<int> height =
        ReadInt(settings, key::kHeight, -kLargestFontPixels, kLargestFontPixels);
    const std::optional<int> weight = ReadInt(settings, key::kWeight, 1, 1000);
    const std::optional<bool> italic = ReadBool(settings, key::kItalic);
    const std::optional<bool> underline = ReadBool(settings, key::kUnderline);
    const std::optional<bool> strikeOut = ReadBool(settings, key::kStrikeOut);
    const std::optional<int> charSet = ReadInt(settings, key::kCharSet, 0, 255);
    const std::optional<int> pitch = ReadInt(settings, key::kPitchAndFamily, 0, 255);
    // The height may carry either sign; only its size is checked, so -2 and 2 are refused alike
    // when below kSmallestFontPixels. SetFace runs last, and the short-circuit means it writes
    // into font only once every other check has passed.
    if (!face || !height || !weight || !italic || !underline || !strikeOut || !charSet || !pitch ||
        std::abs(*height) < kSmallestFontPixels || !SetFace(font, *face)) {
        return std::nullopt;
    }
    font.lfHeight = *height;
    font.lfWeight = *weight;
    font.lfItalic = *italic ? 1 : 0;
    font.lfUnderline = *underline ? 1 : 0;
    font.lfStrikeOut = *strikeOut ? 1 : 0;
    // Both values were checked against 0..255, so the narrowing casts cannot change them.
    font.lfCharSet = static_cast<uint8_t>(*charSet);
    font.lfPitchAndFamily = static_cast<uint8_t>(*pitch);
    return font;
}

// Position and size are required; maximized alone is optional and defaults to false. Positions are
// limited to ±1048576 (1 << 20).
std::optional<WindowPlacement> ReadPlacement(const QSettings& settings) {
    const std::optional<int> x = ReadInt(settings, key::kX, -kFarthestPosition, kFarthestPosition);
    const std::optional<int> y = ReadInt(settings, key::kY, -kFarthestPosition, kFarthestPosition);
    const std::optional<int> width =
        ReadInt(settings, key::kWidth, kSmallestWindow.width(), kLargestWindow.width());
    const std::optional<int> height =
        ReadInt(settings, key::kHeightOfWindow, kSmallestWindow.height(), kLargestWindow.height());
    if (!x || !y || !width || !height) return std::nullopt;
    return WindowPlacement{QPoint(*x, *y), QSize(*width, *height),
                           ReadBool(settings, key::kMaximized).value_or(false)};
}

QStringList ReadRecentFiles(QSettings& settings) {
    QStringList paths;
    // beginReadArray returns the stored count; clamping keeps a negative count from reading
    // anything and a huge one to at most 1000 entries. Entries that are missing or not text are
    // skipped, so the list can be shorter than the count.
    const int count = settings.beginReadArray(key::kRecent);
    for (int i = 0; i < std::clamp(count, 0, 1000); ++i) {
        settings.setArrayIndex(i);
        if (const std::optional<QString> path = ReadText(settings, key::kRecentPath))
            paths.append(*path);
    }
    settings.endArray();
    return paths;
}

// Bools are written as bools, which QSettings stores as the "true" and "false" that ReadBool
// accepts.
void WriteFont(QSettings& settings, const platform::LogFont& font) {
    settings.setValue(key::kFace, FaceName(font));
    settings.setValue(key::kHeight, font.lfHeight);
    settings.setValue(key::kWeight, font.lfWeight);
    settings.setValue(key::kItalic, font.lfItalic != 0);
    settings.setValue(key::kUnderline, font.lfUnderline != 0);
    settings.setValue(key::kStrikeOut, font.lfStrikeOut != 0);
    settings.setValue(key::kCharSet, font.lfCharSet);
    settings.setValue(key::kPitchAndFamily, font.lfPitchAndFamily);
}

void WritePlacement(QSettings& settings, const WindowPlacement& placement) {
    settings.setValue(key::kX, placement.position.x());
    settings.setValue(key::kY, placement.position.y());
    settings.setValue(key::kWidth, placement.size.width());
    settings.setValue(key::kHeightOfWindow, placement.size.height());
    settings.setValue(key::kMaximized, placement.maximized);
}

// An unset toggle writes nothing; because SaveSettings clears the file first, the key stays absent
// and loads back as nothing.
void WriteToggle(QSettings& settings, const QString& name, const std::optional<bool>& value) {
    if (value) settings.setValue(name, *value);
}

void WriteRecentFiles(QSettings& settings, const QStringList& paths) {
    settings.beginWriteArray(key::kRecent, static_cast<int>(paths.size()));
    for (int i = 0; i < paths.size(); ++i) {
        settings.setArrayIndex(i);
        settings.setValue(key::kRecentPath, paths[i]);
    }
    settings.endArray();
}

}  // namespace

// Every failure before reading yields a default StoredSettings: an empty name, a folder or missing
// file, or a QSettings error. After that, each group falls back on its own.
StoredSettings LoadSettings(const QString& file) {
    StoredSettings stored;
    if (file.isEmpty() || !QFileInfo(file).isFile()) return stored;
    QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) return stored;
    stored.font = ReadFont(settings);
    stored.placement = ReadPlacement(settings);
    stored.view.whitespace = ReadBool(settings, key::kWhitespace);
    stored.view.lineBreaks = ReadBool(settings, key::kLineBreaks);
    stored.view.lineNumbers = ReadBool(settings, key::kLineNumbers);
    stored.view.ruler = ReadBool(settings, key::kRuler);
    stored.view.wrap = ReadBool(settings, key::kWrap);
    // A last folder that is missing or not text becomes an empty string.
    stored.lastFolder = ReadText(settings, key::kLastFolder).value_or(QString());
    stored.recentFiles = ReadRecentFiles(settings);
    return stored;
}

bool SaveSettings(const QString& file, const StoredSettings& stored) {
    // An empty name or a folder is refused before anything on disk is touched.
    if (file.isEmpty() || QFileInfo(file).isDir()) return false;
    {
        // QSettings keeps a file it cannot parse as it is; ours holds nothing worth keeping.
        const QSettings probe(file, QSettings::IniFormat);
        // The probe is scoped so that it is gone before the real QSettings opens the same file.
        if (probe.status() == QSettings::FormatError) QFile::remove(file);
    }
    // Creates the settings folder on a first save; mkpath's result is not checked here, so a
    // failure can only appear in the status after sync.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QSettings settings(file, QSettings::IniFormat);
    // Clearing drops every earlier key, including groups no longer written, so an absent font,
    // placement or toggle loads back as absent.
    settings.clear();
    if (stored.font) WriteFont(settings, *stored.font);
    if (stored.placement) WritePlacement(settings, *stored.placement);
    WriteToggle(settings, key::kWhitespace, stored.view.whitespace);
    WriteToggle(settings, key::kLineBreaks, stored.view.lineBreaks);
    WriteToggle(settings, key::kLineNumbers, stored.view.lineNumbers);
    WriteToggle(settings, key::kRuler, stored.view.ruler);
    WriteToggle(settings, key::kWrap, stored.view.wrap);
    if (!stored.lastFolder.isEmpty()) settings.setValue(key::kLastFolder, stored.lastFolder);
    WriteRecentFiles(settings, stored.recentFiles);
    // sync writes the file now, so the status checked next covers the write as well.
    settings.sync();
    return settings.status() == QSettings::NoError;
}

}  // namespace app
