// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/ReadingPlaceKeeper.h"

#include "core/reading/ResumeQuestion.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "ui/mainwindow/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

// Ties the reading controller's place hooks to a book of places held in memory and written to a
// file. chooseStart looks a story up in the book and turns the user's answer into a starting
// sentence; sentenceReached and readingStopped then change the book. They share m_unsaved and a
// single-shot timer with saveNow, so progress is written in batches and a stop at once. The book
// loads from m_path, since path has already been moved from; m_path must therefore stay declared
// before m_book.
ReadingPlaceKeeper::ReadingPlaceKeeper(frmMain& window, QString path, MessageBoxFunction ask)
    : QObject(&window), m_path(std::move(path)), m_ask(std::move(ask)),
      m_book(m_path.isEmpty() ? ReadingPlaceBook() : ReadingPlaceBook::load(m_path))
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(SaveIntervalMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &ReadingPlaceKeeper::saveNow);
    if (QCoreApplication::instance()) {
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this,
                &ReadingPlaceKeeper::saveNow);
    }
    // The reading may outlive the keeper or the other way round as the window goes away.
    QPointer<ReadingPlaceKeeper> self(this);
    window.reading().setPlaceHooks(ReadingController::PlaceHooks{
        .chooseStart =
            [self](const StoryKey& story, const ReadingScript& script) {
                // With the keeper gone the reading starts at sentence 0; nullopt would mean that
                // it does not start.
                return self ? self->chooseStart(story, script) : std::optional<qint32>(0);
            },
        .reached =
            [self](const StoryKey& story, qint32 sentence, const ReadingScript& script) {
                if (self)
                    self->sentenceReached(story, sentence, script);
            },
        .stopped =
            [self](const StoryKey& story, std::optional<qint32> sentence,
                   const ReadingScript& script) {
                if (self)
                    self->readingStopped(story, sentence, script);
            },
    });
}

ReadingPlaceKeeper::~ReadingPlaceKeeper()
{
    // The timer dies with the keeper, so a change still waiting for it has to be written here.
    saveNow();
}

QString ReadingPlaceKeeper::userPlacesPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(u"reading-places"_s);
}

void ReadingPlaceKeeper::saveNow()
{
    // Timer, quitting, a stop and the destructor all lead here; once one has written, m_unsaved
    // makes the next call do nothing.
    m_saveTimer.stop();
    if (!m_unsaved)
        return;
    m_unsaved = false;
    // A place that cannot be written is lost, which costs only the question next time.
    if (!m_path.isEmpty())
        m_book.save(m_path);
}

std::optional<qint32> ReadingPlaceKeeper::chooseStart(const StoryKey& story,
                                                      const ReadingScript& script)
{
    SentenceLeads leads(script);
    const std::optional<qint32> place =
        m_book.placeOf(story, script.LastSentence,
                       [&leads](qint32 sentence) { return leads.digestUpTo(sentence); });
    // The bound keeps the lookup of the sentence below inside the script.
    if (!place || !m_ask || *place > script.LastSentence)
        return 0;
    const QString sentence = SentenceOfEntry(script.SpeechScript.at(*place));
    const QMessageBox::StandardButton answer =
        m_ask(MessageIcon::Question, ResumeQuestion(sentence));
    if (answer == QMessageBox::Yes)
        return *place;
    if (answer == QMessageBox::No)
        return 0;
    // Neither Yes nor No: the caller gets no start at all, which differs from starting at 0.
    return std::nullopt;
}

QByteArray ReadingPlaceKeeper::leadOf(const ReadingScript& script, qint32 sentence)
{
    // One set of digests serves a whole reading and is rebuilt only when another script comes in.
    if (!m_leads || !m_leads->isOf(script))
        m_leads = std::make_unique<SentenceLeads>(script);
    return m_leads->digestUpTo(sentence);
}

void ReadingPlaceKeeper::sentenceReached(const StoryKey& story, qint32 sentence,
                                         const ReadingScript& script)
{
    m_book.keep(story, sentence, script.LastSentence, leadOf(script, sentence));
    m_unsaved = true;
    // A running timer is not restarted, or sentences closer together than the interval would put
    // the write off for ever. With sentences at 0, 300 and 600 ms, the first two are written at
    // 400 and the third at 1000.
    if (!m_saveTimer.isActive())
        m_saveTimer.start();
}

void ReadingPlaceKeeper::readingStopped(const StoryKey& story, std::optional<qint32> sentence,
                                        const ReadingScript& script)
{
    // Compared afterwards, so that a stop which leaves the book as it was causes no write of its
    // own, while a change already pending still counts.
    const QList<ReadingPlaceBook::Place> before = m_book.places();
    if (sentence)
        m_book.keep(story, *sentence, script.LastSentence, leadOf(script, *sentence));
    else
        m_book.forget(story.path);
    m_unsaved = m_unsaved || m_book.places() != before;
    saveNow();
}
