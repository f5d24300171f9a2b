// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QtGlobal>

// What tells one story from another when a reading is resumed: where its file is and what it
// holds. A file that was edited, or replaced by another one of the same name, gets another key,
// so a reading is never resumed at a sentence that no longer is the one it stopped at.
struct StoryKey
{
    QString path;      // the file's canonical path (its absolute one when it has none)
    qint64 length = 0; // characters of the decoded text
    QByteArray digest; // SHA-1 of the decoded text, as 40 lower-case hexadecimal digits

    friend bool operator==(const StoryKey&, const StoryKey&) = default;
};

// The key of the text read from the file at path. Takes a while for a large text: call it where
// the text is read, away from the window's thread.
StoryKey StoryKeyOf(const QString& path, QStringView text);
