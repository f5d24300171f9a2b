// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/AudioTags.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

// Makes the tags from the story's file name, cut at the first " - " once underscores have become
// spaces.
AudioTags AudioTags::fromStoryPath(const QString& storyPath)
{
    QString name = QFileInfo(storyPath).completeBaseName();
    name.replace(u'_', u' ');
    AudioTags tags;
    const qsizetype dash = name.indexOf(u" - "_s);
    if (dash < 0) {
        tags.title = name.simplified();
        return tags;
    }
    tags.title = name.first(dash).simplified();
    // Skips the three characters of " - "; "A - B - C" gives the artist "B - C".
    tags.artist = name.sliced(dash + 3).simplified();
    return tags;
}
