// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/StoryFileTypes.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace StoryFileTypes {

// One list of suffixes serves both the listing filters and the name test, so a type added here
// reaches both, while the narrower book filters are a separate list to be kept in step by hand.
const QStringList& suffixes()
{
    static const QStringList list{u"txt"_s, u"pdf"_s, u"epub"_s, u"docx"_s, u"odt"_s, u"html"_s,
                                  u"htm"_s, u"png"_s, u"jpg"_s,  u"jpeg"_s, u"tif"_s, u"tiff"_s};
    return list;
}

const QStringList& nameFilters()
{
    // Built from suffixes() on the first call and then kept, so the returned reference stays
    // valid.
    static const QStringList list = [] {
        QStringList filters;
        for (const QString& suffix : suffixes())
            filters << u"*."_s + suffix;
        return filters;
    }();
    return list;
}

const QStringList& bookNameFilters()
{
    static const QStringList list{u"*.txt"_s, u"*.pdf"_s, u"*.epub"_s, u"*.docx"_s, u"*.odt"_s};
    return list;
}

bool isStoryFileName(const QString& fileName)
{
    // Only what follows the last dot counts: "a.pdf.TXT" is a txt.
    return suffixes().contains(QFileInfo(fileName).suffix(), Qt::CaseInsensitive);
}

bool isPlainTextName(const QString& fileName)
{
    return QFileInfo(fileName).suffix().compare(u"txt"_s, Qt::CaseInsensitive) == 0;
}

} // namespace StoryFileTypes
