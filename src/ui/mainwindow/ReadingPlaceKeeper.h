// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingPlaceBook.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QObject>
#include <QString>

#include <optional>

class frmMain;

// Keeps the place reached in the window's readings for another day: when a reading is
// interrupted (by "Termina", another story, or the window closing) it writes down the sentence
// reached in the places file; a reading that comes to its end forgets it. When the same story is
// read again it asks "Vuoi riprendere dalla frase N?" and the reading begins there on "Sì". The
// rules of the book are ReadingPlaceBook's; when to ask (never in automatic mode) is the
// reading's.
class ReadingPlaceKeeper : public QObject
{
    Q_OBJECT

public:
    // The places are kept in the file at path (nowhere when it is empty); ask shows the question.
    ReadingPlaceKeeper(frmMain& window, QString path, MessageBoxFunction ask);

    // The user's own places file, in the program's data folder (never the settings file).
    static QString userPlacesPath();

private:
    qint32 chooseStart(const StoryKey& story, qint32 lastSentence);
    void readingStopped(const StoryKey& story, std::optional<qint32> sentence, qint32 lastSentence);

    QString m_path;
    MessageBoxFunction m_ask;
    ReadingPlaceBook m_book;
};
