// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingPlaceBook.h"
#include "core/reading/SentenceLeads.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class frmMain;
struct ReadingScript;

// Keeps the place reached in the window's readings for another day: as a reading goes from
// sentence to sentence it writes down the sentence reached in the places file (at most a few
// times a second, and at once when the reading is interrupted or the program ends), so that
// neither a closed window nor a shutdown loses it; a reading that comes to its end forgets it.
// When the same story is read again (also moved, or with more written after the place) it asks
// "Vuoi riprendere da «…»?" with the sentence's beginning, and the reading begins there on
// "Sì"; a question closed without an answer reads nothing and keeps the place. The rules of the
// book are ReadingPlaceBook's; when to ask (never in automatic mode) is the reading's.
class ReadingPlaceKeeper : public QObject
{
    Q_OBJECT

public:
    // The places are kept in the file at path (nowhere when it is empty); ask shows the question.
    ReadingPlaceKeeper(frmMain& window, QString path, MessageBoxFunction ask);
    ~ReadingPlaceKeeper() override;

    // The user's own places file, in the program's data folder (never the settings file).
    static QString userPlacesPath();

    // Writes what has changed since the last write, at once.
    void saveNow();

    // The shortest time between two writes while a reading goes on.
    static constexpr int SaveIntervalMs = 400;

private:
    std::optional<qint32> chooseStart(const StoryKey& story, const ReadingScript& script);
    void sentenceReached(const StoryKey& story, qint32 sentence, const ReadingScript& script);
    void readingStopped(const StoryKey& story, std::optional<qint32> sentence,
                        const ReadingScript& script);
    QByteArray leadOf(const ReadingScript& script, qint32 sentence);

    QString m_path;
    MessageBoxFunction m_ask;
    ReadingPlaceBook m_book;
    bool m_unsaved = false;
    QTimer m_saveTimer;
    // The digests of the script being read, worked out as the reading goes.
    std::unique_ptr<SentenceLeads> m_leads;
};
