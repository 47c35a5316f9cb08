// Pictures for the tool bar and the program: theme icons with drawn fallbacks.
#include "app/qt/tool_icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <map>

namespace app {
namespace {

// Side in pixels of every drawn tool-bar picture; Label centres its text in a square of this size.
constexpr int kSize = 16;

const QColor kInk(40, 40, 40);
const QColor kPaper(250, 250, 250);
const QColor kBlue(40, 90, 200);
const QColor kRed(200, 40, 40);
const QColor kGreen(30, 140, 60);
const QColor kYellow(230, 190, 60);

// Draws a page whose top-right corner is cut 4 pixels each way, with the fold's two edges; Page(p,
// 3, 1, 10, 14) spans x 3 to 13 and y 1 to 15, cut from (9, 1) to (13, 5).
void Page(QPainter& p, int x, int y, int w, int h) {
    QPainterPath path;
    path.moveTo(x, y);
    path.lineTo(x + w - 4, y);
    path.lineTo(x + w, y + 4);
    path.lineTo(x + w, y + h);
    path.lineTo(x, y + h);
    path.closeSubpath();
    p.setPen(kInk);
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

// Draws count grey text lines, w wide, 2 pixels apart from y downward; Lines(p, 6, 3, 8, 6) fills
// y 3 to 13.
void Lines(QPainter& p, int x, int y, int w, int count) {
    p.setPen(QColor(120, 120, 120));
    for (int i = 0; i < count; ++i) p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

// A filled lens of radius r centred at (x, y) and a thick handle running out along the diagonal;
// Magnifier(p, 6, 6, 4) draws the handle from (8.8, 8.8) to (13.5, 13.5).
void Magnifier(QPainter& p, double x, double y, double r) {
    p.setBrush(QColor(200, 230, 255));
    p.setPen(QPen(kInk, 1.5));
    p.drawEllipse(QPointF(x, y), r, r);
    p.setPen(QPen(kInk, 2.5));
    p.drawLine(QPointF(x + r * 0.7, y + r * 0.7), QPointF(x + r + 3.5, y + r + 3.5));
}

// A curved stroke and a filled triangle head; the left arrow runs from (13, 13) to (4, 6) with its
// tip at (1, 6) and its base at x 6 from y 2 to 10, and the right one mirrors it with the tip at
// (15, 6).
void Arrow(QPainter& p, bool left) {
    p.setPen(QPen(kBlue, 2));
    p.setBrush(Qt::NoBrush);
    QPainterPath path;
    if (left) {
        path.moveTo(13, 13);
        path.cubicTo(13, 5, 9, 5, 4, 6);
    } else {
        path.moveTo(3, 13);
        path.cubicTo(3, 5, 7, 5, 12, 6);
    }
    p.drawPath(path);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    const QPointF tip = left ? QPointF(1, 6) : QPointF(15, 6);
    const double dx = left ? 5 : -5;
    p.drawPolygon(QPolygonF({tip, QPointF(tip.x() + dx, 2), QPointF(tip.x() + dx, 10)}));
}

// Bold text centred in the 16-pixel square; the caller picks the pixel size, from 14 for "?" down
// to 9 for "01".
void Label(QPainter& p, const QString& text, const QColor& colour, int pixelSize) {
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    p.setFont(font);
    p.setPen(colour);
    p.drawText(QRect(0, 0, kSize, kSize), Qt::AlignCenter, text);
}

using Drawer = void (*)(QPainter&);

// Built once on first use as a function-local static; numbers absent from the map, such as 3 or 6,
// have no drawn picture, so FallbackToolIcon gives an empty icon for them.
const std::map<int, Drawer>& Drawers() {
    static const std::map<int, Drawer> drawers = {
        {0, [](QPainter& p) { Page(p, 3, 1, 10, 14); }},
        {1,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kYellow);
             p.drawRect(1, 4, 13, 10);
             p.setBrush(QColor(250, 215, 110));
             p.drawPolygon(QPolygon({QPoint(3, 7), QPoint(15, 7), QPoint(13, 14), QPoint(1, 14)}));
         }},
        {2,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kBlue);
             p.drawRect(1, 1, 14, 14);
             p.setBrush(kPaper);
             p.drawRect(4, 1, 8, 5);
             p.drawRect(3, 9, 10, 6);
         }},
        {4,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(kPaper);
             p.drawRect(4, 1, 8, 5);
             p.setBrush(QColor(160, 160, 160));
             p.drawRect(1, 6, 14, 6);
             p.setBrush(kPaper);
             p.drawRect(4, 10, 8, 5);
         }},
        {5,
         [](QPainter& p) {
             Page(p, 1, 1, 10, 13);
             Magnifier(p, 9, 9, 3);
         }},
        {7,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1.5));
             p.drawLine(4, 1, 11, 10);
             p.drawLine(12, 1, 5, 10);
             p.setBrush(Qt::NoBrush);
             p.setPen(QPen(kRed, 1.5));
             p.drawEllipse(QPointF(4, 12.5), 2.5, 2.5);
             p.drawEllipse(QPointF(12, 12.5), 2.5, 2.5);
         }},
        {8,
         [](QPainter& p) {
             p.setPen(kInk);
             p.setBrush(QColor(180, 130, 70));
             p.drawRect(2, 2, 12, 13);
             p.setBrush(kPaper);
             p.drawRect(4, 4, 8, 9);
             p.setBrush(QColor(160, 160, 160));
             p.drawRect(5, 1, 6, 3);
         }},
        {9,
         [](QPainter& p) {
             Page(p, 1, 1, 9, 11);
             Page(p, 6, 4, 9, 11);
         }},
        {10, [](QPainter& p) {
             p.setPen(QPen(kRed, 2.5));
             p.drawLine(3, 3, 13, 13);
             p.drawLine(13, 3, 3, 13);
         }},
        {11, [](QPainter& p) { Arrow(p, true); }},
        {12, [](QPainter& p) { Arrow(p, false); }},
        {13, [](QPainter& p) { Magnifier(p, 6, 6, 4); }},
        {15,
         [](QPainter& p) {
             Magnifier(p, 5, 5, 3.5);
             p.setPen(QPen(kGreen, 1.5));
             p.drawLine(9, 13, 15, 13);
             p.drawLine(12, 10, 15, 13);
         }},
        {21, [](QPainter& p) { Label(p, QStringLiteral("?"), kBlue, 14); }},
        {24, [](QPainter& p) { Label(p, QStringLiteral("01"), kInk, 9); }},
        {64,
         [](QPainter& p) {
             Lines(p, 6, 3, 8, 6);
             p.setPen(QPen(kGreen, 2));
             p.drawLine(1, 8, 6, 8);
             p.drawLine(4, 5, 7, 8);
             p.drawLine(4, 11, 7, 8);
         }},
        {102, [](QPainter& p) { Label(p, QStringLiteral("{}"), kRed, 13); }},
        {103,
         [](QPainter& p) {
             p.setPen(QPen(kInk, 1));
             p.setBrush(kGreen);
             p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(13.5, 7.5), QPointF(3.5, 13.5)}));
             p.setPen(QPen(kInk, 1.5));
             p.drawLine(QPointF(2, 15), QPointF(14, 15));
         }},
    };
    return drawers;
}

// Theme names by image number; the drawn picture stands in where the theme has none.
const std::map<int, const char*>& ThemeNames() {
    // Every themed number also has a drawer, while 24 and 102 have drawers but no theme name, so
    // those two are always drawn.
    static const std::map<int, const char*> names = {
        {0, "document-new"},   {1, "document-open"},  {2, "document-save"},
        {4, "document-print"}, {5, "document-print-preview"},
        {7, "edit-cut"},       {8, "edit-paste"},     {9, "edit-copy"},
        {10, "edit-delete"},   {11, "edit-undo"},     {12, "edit-redo"},
        {13, "edit-find"},     {15, "edit-find-replace"},
        {21, "help-about"},    {64, "go-jump"},       {103, "media-playback-start"},
    };
    return names;
}

}  // namespace

// True exactly when Drawers has an entry, that is, when FallbackToolIcon returns a non-null icon.
bool HasFallbackToolIcon(int imageNumber) {
    return Drawers().count(imageNumber) != 0;
}

QIcon FallbackToolIcon(int imageNumber) {
    const auto found = Drawers().find(imageNumber);
    if (found == Drawers().end()) return QIcon();
    // A transparent 16-by-16 pixmap, so only what the drawer paints shows on the button.
    QPixmap pixmap(kSize, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    found->second(painter);
    // The painter is ended before the pixmap is wrapped, so the icon gets the finished picture.
    painter.end();
    return QIcon(pixmap);
}

QIcon ToolIcon(int imageNumber) {
    // The fallback is built first even when a theme name exists, because fromTheme returns it when
    // the theme lacks that name; unknown numbers give an empty icon either way.
    const QIcon fallback = FallbackToolIcon(imageNumber);
    const auto theme = ThemeNames().find(imageNumber);
    if (theme == ThemeNames().end()) return fallback;
    return QIcon::fromTheme(QString::fromLatin1(theme->second), fallback);
}

QPixmap ProgramPixmap(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Everything below is drawn in a 48-unit square scaled to the requested size; at 16 the scale
    // is 1/3, so the 44-unit rounded square becomes about 14.7 pixels.
    p.scale(size / 48.0, size / 48.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 60, 120));
    p.drawRoundedRect(QRectF(2, 2, 44, 44), 8, 8);
    QFont font(QStringLiteral("Monospace"));
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(255, 210, 80));
    // "{}" fills the upper 26 units and "ASM" the 16 units below it, each centred across the
    // 44-unit width.
    p.drawText(QRectF(2, 2, 44, 26), Qt::AlignCenter, QStringLiteral("{}"));
    p.setPen(QColor(220, 230, 255));
    font.setPixelSize(11);
    p.setFont(font);
    p.drawText(QRectF(2, 26, 44, 16), Qt::AlignCenter, QStringLiteral("ASM"));
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    // One pixmap per listed size, so the icon holds a picture drawn at each of those sizes.
    for (int size : {16, 24, 32, 48, 64}) icon.addPixmap(ProgramPixmap(size));
    return icon;
}

}  // namespace app
