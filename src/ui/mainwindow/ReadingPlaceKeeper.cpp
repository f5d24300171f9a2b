// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/ReadingPlaceKeeper.h"

#include "ui/mainwindow/frmMain.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

ReadingPlaceKeeper::ReadingPlaceKeeper(frmMain& window, QString path, MessageBoxFunction ask)
    : QObject(&window), m_path(std::move(path)), m_ask(std::move(ask)),
      m_book(m_path.isEmpty() ? ReadingPlaceBook() : ReadingPlaceBook::load(m_path))
{
    // The reading may outlive the keeper or the other way round as the window goes away.
    QPointer<ReadingPlaceKeeper> self(this);
    window.reading().setPlaceHooks(ReadingController::PlaceHooks{
        .chooseStart =
            [self](const StoryKey& story, qint32 lastSentence) {
                return self ? self->chooseStart(story, lastSentence) : 0;
            },
        .stopped =
            [self](const StoryKey& story, std::optional<qint32> sentence, qint32 lastSentence) {
                if (self)
                    self->readingStopped(story, sentence, lastSentence);
            },
    });
}

QString ReadingPlaceKeeper::userPlacesPath()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(u"reading-places"_s);
}

qint32 ReadingPlaceKeeper::chooseStart(const StoryKey& story, qint32 lastSentence)
{
    const std::optional<qint32> place = m_book.placeOf(story, lastSentence);
    if (!place || !m_ask)
        return 0;
    const QMessageBox::StandardButton answer =
        m_ask(MessageIcon::Question, u"Vuoi riprendere dalla frase %1?"_s.arg(*place));
    return answer == QMessageBox::Yes ? *place : 0;
}

void ReadingPlaceKeeper::readingStopped(const StoryKey& story, std::optional<qint32> sentence,
                                        qint32 lastSentence)
{
    const QList<ReadingPlaceBook::Place> before = m_book.places();
    if (sentence)
        m_book.keep(story, *sentence, lastSentence);
    else
        m_book.forget(story.path);
    // A place that cannot be written is lost, which costs only the question next time.
    if (!m_path.isEmpty() && m_book.places() != before)
        m_book.save(m_path);
}
