// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/character/SvgArtPolicy.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Every url( in the text must be followed (after blanks and an optional quote) by '#'.
QString problemWithUrls(QStringView text)
{
    qsizetype from = 0;
    while (true) {
        // Case is ignored, so "URL(" is checked as well; the text passes only once no further
        // match is left.
        const qsizetype at = text.indexOf(u"url(", from, Qt::CaseInsensitive);
        if (at < 0)
            return {};
        // For "url( '#a')" i starts at 4, skips the blank and the quote, and stops at 6 on the
        // '#'.
        qsizetype i = at + 4;
        while (i < text.size() &&
               (text.at(i).isSpace() || text.at(i) == u'"' || text.at(i) == u'\''))
            ++i;
        // Text that ends before any target is a problem too, and this test also keeps at(i) in
        // range.
        if (i >= text.size() || text.at(i) != u'#') {
            const QStringView shown = text.mid(at, 60);
            return u"il riferimento \"%1\" punta fuori dal file"_s.arg(shown.toString());
        }
        // Resuming past this match moves the loop on, so a later url( in the same value is still
        // checked.
        from = i;
    }
}

} // namespace

QString SvgArtPolicy::problemWithElement(QStringView localName)
{
    static const QStringView refused[] = {u"image", u"script", u"foreignObject", u"iframe",
                                          u"video", u"audio",  u"feImage"};
    for (QStringView name : refused) {
        if (localName.compare(name, Qt::CaseInsensitive) == 0)
            return u"l'elemento <%1> non è ammesso nel disegno"_s.arg(localName.toString());
    }
    return {};
}

bool SvgArtPolicy::isDroppedElement(QStringView localName)
{
    static const QStringView dropped[] = {u"animate", u"animateTransform", u"animateMotion",
                                          u"animateColor", u"set"};
    for (QStringView name : dropped) {
        if (localName == name)
            return true;
    }
    return false;
}

QString SvgArtPolicy::problemWithAttribute(QStringView localName, QStringView value)
{
    // An empty href is refused too; one that starts with '#' still goes through the url( check
    // below.
    if (localName == u"href" && !value.trimmed().startsWith(u'#'))
        return u"il riferimento \"%1\" punta fuori dal file"_s.arg(value.left(60).toString());
    return problemWithUrls(value);
}

QString SvgArtPolicy::problemWithStyleText(QStringView text)
{
    // Needs its own test because @import "a.css" names a file without any url( for problemWithUrls
    // to find.
    if (text.contains(u"@import", Qt::CaseInsensitive))
        return u"gli stili non possono importare altri file (@import)"_s;
    return problemWithUrls(text);
}

QString SvgArtPolicy::referencedId(QStringView href)
{
    const QStringView trimmed = href.trimmed();
    if (!trimmed.startsWith(u'#'))
        return {};
    // " #hat " gives "hat"; a lone "#" gives an empty string, just like an outside reference.
    return trimmed.mid(1).toString();
}
