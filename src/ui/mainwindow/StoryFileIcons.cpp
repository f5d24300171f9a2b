// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/StoryFileIcons.h"

#include <QColor>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

using namespace Qt::StringLiterals;

namespace StoryFileIcons {

namespace {

// Picks an icon for a story from the suffix of its name, without opening the file. kindOf turns
// the suffix into a label, a colour and a theme icon name; iconFor asks the desktop theme for that
// name and gives the drawn page as the fallback. Drawn icons are kept in a cache under their
// label, so names that share a label, such as those ending in htm and html, share one icon.
struct Kind
{
    QString label;
    QColor colour;
    QString themeName; // freedesktop icon name
};

Kind kindOf(const QString& fileName)
{
    // Only the part after the last dot counts, in either case: "Fiaba.v2.PDF" gives "pdf".
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == u"pdf")
        return {u"PDF"_s, QColor(0xc6, 0x28, 0x28), u"application-pdf"_s};
    if (suffix == u"epub")
        return {u"EPUB"_s, QColor(0x2e, 0x7d, 0x32), u"application-epub+zip"_s};
    if (suffix == u"docx")
        return {u"DOC"_s, QColor(0x15, 0x65, 0xc0), u"x-office-document"_s};
    if (suffix == u"odt")
        return {u"ODT"_s, QColor(0x02, 0x77, 0xbd), u"application-vnd.oasis.opendocument.text"_s};
    if (suffix == u"html" || suffix == u"htm")
        return {u"WEB"_s, QColor(0xe6, 0x51, 0x00), u"text-html"_s};
    if (suffix == u"png" || suffix == u"jpg" || suffix == u"jpeg" || suffix == u"tif" ||
        suffix == u"tiff")
        return {u"IMG"_s, QColor(0x6a, 0x1b, 0x9a), u"image-x-generic"_s};
    // An unknown suffix, or none, ends here, so there is an icon for any name.
    return {u"TXT"_s, QColor(0x54, 0x6e, 0x7a), u"text-plain"_s};
}

QPixmap drawPage(const Kind& kind, int size)
{
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so the area around the sheet has to be cleared.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // The page is laid out on a grid of 32 units: at size 48 a unit is 1.5 pixels, at size 16 half
    // a pixel.
    const qreal unit = size / 32.0;
    // A sheet with its top right corner folded.
    QPainterPath sheet;
    sheet.moveTo(6 * unit, 2 * unit);
    sheet.lineTo(20 * unit, 2 * unit);
    sheet.lineTo(27 * unit, 9 * unit);
    sheet.lineTo(27 * unit, 30 * unit);
    sheet.lineTo(6 * unit, 30 * unit);
    sheet.closeSubpath();
    painter.setPen(QPen(QColor(0x60, 0x60, 0x60), unit));
    painter.setBrush(Qt::white);
    painter.drawPath(sheet);
    painter.setBrush(QColor(0xdd, 0xdd, 0xdd));
    painter.drawPolygon(QPolygonF({QPointF(20 * unit, 2 * unit), QPointF(20 * unit, 9 * unit),
                                   QPointF(27 * unit, 9 * unit)}));
    // Lines of text, then the kind's band and label.
    painter.setPen(QPen(QColor(0xa0, 0xa0, 0xa0), unit));
    // The lines lie at 11, 14 and 17 units, just above the band that starts at 19.
    for (int line = 0; line < 3; ++line)
        painter.drawLine(QPointF(9 * unit, (11 + 3 * line) * unit),
                         QPointF(24 * unit, (11 + 3 * line) * unit));
    const QRectF band(3 * unit, 19 * unit, 26 * unit, 10 * unit);
    painter.setPen(Qt::NoPen);
    painter.setBrush(kind.colour);
    painter.drawRoundedRect(band, 1.5 * unit, 1.5 * unit);
    QFont font(u"DejaVu Sans"_s);
    font.setBold(true);
    // A label of four letters gets smaller type to fit the band: at size 32 "EPUB" is 6 pixels
    // high (6.5 cut to a whole number) and "PDF" 8.
    font.setPixelSize(static_cast<int>((kind.label.size() > 3 ? 6.5 : 8) * unit));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(band, Qt::AlignCenter, kind.label);
    return pixmap;
}

QIcon drawn(const Kind& kind)
{
    QIcon icon;
    for (const int size : {16, 24, 32, 48})
        icon.addPixmap(drawPage(kind, size));
    return icon;
}

} // namespace

QIcon drawnIconFor(const QString& fileName)
{
    static QHash<QString, QIcon> cache;
    const Kind kind = kindOf(fileName);
    auto found = cache.find(kind.label);
    if (found == cache.end())
        found = cache.insert(kind.label, drawn(kind));
    return *found;
}

QIcon iconFor(const QString& fileName)
{
    const Kind kind = kindOf(fileName);
    // The fallback is an argument, so the first name of a kind has its page drawn even when the
    // theme has the icon.
    return QIcon::fromTheme(kind.themeName, drawnIconFor(fileName));
}

} // namespace StoryFileIcons
