// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/ReadingController.h"

#include "core/ports/AgentCharacter.h"
#include "core/reading/SpeechScriptBuilder.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Each bookmark the voice reaches, for long tests that check no sentence is read twice
// (QT_LOGGING_RULES="favolino.reading.info=true"); silent otherwise.
Q_LOGGING_CATEGORY(readingLog, "favolino.reading", QtWarningMsg)

// The three ways the character invites the user to go on; "scegli  qualcos'altro" has two
// blanks, which the voice does not hear.
const QStringList ClosingPhrases{u"scegli un altro racconto"_s, u"scegli  qualcos'altro"_s,
                                 u"scegli un altro libro"_s};

// Nearest whole number, halves to the even neighbour (the default rounding mode).
qint32 roundToEven(double value)
{
    return static_cast<qint32>(std::nearbyint(value));
}

// The sentence as written, without the blanks around it (tabs and other characters stay).
QString trimBlanks(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace

ReadingController::ReadingController(ReadingView& view, TextReader readText,
                                     RandomSource randomInRange)
    : m_view(view), m_readText(std::move(readText)), m_randomInRange(std::move(randomInRange))
{}

void ReadingController::StartReading(const QString& path)
{
    // Percent-encoded, so that any file name is one line of the log.
    qCInfo(readingLog, "story %s", QFile::encodeName(path).toPercentEncoding("/").constData());
    notePlace(false); // another story in place of the one being read
    m_textLength = 0;
    StopSpeaking();

    const quint64 preparation = ++m_preparation;
    m_preparingPath = path;
    m_interruptedPath.clear();
    setPreparing(true);
    auto prepared = std::make_shared<PreparedText>();
    auto story = std::make_shared<std::optional<StoryKey>>();
    auto work = [prepared, reader = keyingReader(story), path, delimiters = m_sentenceDelimiters,
                 rules = m_splittingRules, paragraphs = m_paragraphMode] {
        *prepared = PrepareText(reader, path, delimiters, rules, paragraphs);
    };
    auto done = [this, lifetime = std::weak_ptr<int>(m_lifetime), preparation, prepared, story] {
        if (lifetime.expired() || preparation != m_preparation)
            return;
        setPreparing(false);
        m_preparedStory = std::move(*story);
        beginReading(std::move(*prepared));
    };
    if (m_runInBackground) {
        m_runInBackground(std::move(work), std::move(done));
    } else {
        work();
        done();
    }
}

void ReadingController::beginReading(PreparedText prepared)
{
    if (!prepared.readable) {
        // "Annulla" while a document was read: the window stays as it was.
        if (prepared.cancelled && !m_autoStart)
            return;
        if (m_autoStart)
            return refuseAutomaticStory(false, prepared.problem);
        // A document's reader says what is wrong with it (a password, a damaged file...).
        m_view.showError(prepared.problem.isEmpty()
                             ? u"Errore nella lettura o nella elaborazione del file"_s
                             : prepared.problem);
        return;
    }
    m_textLength = prepared.textLength;
    // Nothing has changed on screen yet, so a text without a single sentence is turned away
    // like an empty file.
    if (prepared.script.isEmpty()) {
        if (m_autoStart)
            return refuseAutomaticStory(true);
        m_view.showWarning(u"Il documento selezionato è vuoto\nselezionare un altro documento"_s);
        return;
    }
    qint32 start = 0;
    if (!m_autoStart && m_placeHooks.chooseStart && m_preparedStory) {
        const std::weak_ptr<int> lifetime = m_lifetime;
        const quint64 preparation = m_preparation;
        const std::optional<qint32> chosen =
            m_placeHooks.chooseStart(*m_preparedStory, prepared.script);
        // While the question was open the window may have gone, gone elsewhere, or been handed
        // another story: this one does not begin behind the user's back.
        if (lifetime.expired() || preparation != m_preparation)
            return;
        if (!chosen) {
            m_preparedStory.reset();
            return;
        }
        start = std::clamp<qint32>(*chosen, 0, prepared.script.LastSentence);
    }

    m_script = std::move(prepared.script);
    m_text = std::move(prepared.text);
    m_story = std::move(m_preparedStory);
    m_preparedStory.reset();
    readScriptFrom(start);
}

void ReadingController::ReadAgainFrom(qint32 sentence)
{
    // Not while a story is read, prepared or its question open, nor when the window is saying
    // goodbye or the story came from a desktop shortcut (the program ends with it).
    if (m_readingActive || m_preparing || m_preparedStory || m_autoStart ||
        m_closeOnRequestComplete != 0 || m_script.isEmpty())
        return;
    qCInfo(readingLog, "again from sentence %d", sentence);
    readScriptFrom(std::clamp<qint32>(sentence, 0, m_script.LastSentence));
}

void ReadingController::readScriptFrom(qint32 start)
{
    m_charsPerPixel = static_cast<float>(m_textLength) / static_cast<float>(BarWidth);
    m_view.drawTextProgress(0);
    EnableReadingControls(true);
    m_view.setSentenceBoxVisible(true);
    m_currentSentence = 0;
    m_sentencesPerPixel = static_cast<float>(m_script.LastSentence) / static_cast<float>(BarWidth);

    if (m_character) {
        m_character->StopAll();
        m_character->Play(u"Read"_s);
    }
    if (start == 0)
        QueueSentences(0);
    ShowSentence(0);
    SetControlState(10);
    if (start > 0)
        goToSentence(start);
}

// A desktop shortcut's story that cannot be read leaves nothing to do: the window has neither
// a list nor a reading to offer, so the program says which file it was and ends.
void ReadingController::refuseAutomaticStory(bool empty, const QString& problem)
{
    if (!problem.isEmpty()) {
        m_view.showWarning(problem);
        m_view.closeProgram();
        return;
    }
    const QFileInfo file(m_preparingPath);
    const QString name = file.fileName().isEmpty() ? m_preparingPath : file.fileName();
    QString text;
    if (empty)
        text = u"«%1» è vuoto: non c'è niente da leggere."_s.arg(name);
    else if (file.isFile() && file.isReadable())
        text = u"«%1» non è un testo: un file con estensione \".txt\" dev'essere un testo."_s.arg(
            name);
    else
        text = u"«%1» non si trova o non si può aprire."_s.arg(name);
    m_view.showWarning(text);
    m_view.closeProgram();
}

void ReadingController::setCharacter(AgentCharacter* character)
{
    m_character = character;
    if (m_character) {
        m_character->setSpeechPace(m_pace);
        m_character->setLexicon(m_lexicon);
    }
}

void ReadingController::setLexicon(const Lexicon& lexicon)
{
    m_lexicon = lexicon;
    if (m_character)
        m_character->setLexicon(m_lexicon);
}

void ReadingController::setSpeechPace(const SpeechPace& pace)
{
    m_pace = pace;
    if (m_character)
        m_character->setSpeechPace(m_pace);
}

void ReadingController::QueueSentences(qint32 start)
{
    m_moreToQueue = false;
    qint64 total = 0;
    for (qint32 i = std::max(start, 0); i <= m_script.LastSentence; ++i) {
        const QString& entry = m_script.SpeechScript.at(i);
        total += entry.size();
        if (total > BatchLimit) {
            if (i == start) {
                // An entry longer than a whole batch goes alone: holding it back would leave the
                // reading waiting for a bookmark that never comes.
                if (m_character)
                    m_character->Speak(entry);
                if (i < m_script.LastSentence) {
                    m_moreToQueue = true;
                    m_nextBatchStart = i + 1;
                }
                return;
            }
            m_moreToQueue = true;
            m_nextBatchStart = i;
            return;
        }
        if (m_character)
            m_character->Speak(entry);
    }
}

void ReadingController::ResumeSpeaking()
{
    if (m_character)
        m_character->Play(u"Read"_s);
    QueueSentences(m_currentSentence);
}

void ReadingController::StopSpeaking()
{
    if (!m_character)
        return;
    m_character->StopAll();
    m_character->Play(u"RestPose"_s);
}

void ReadingController::ShowSentence(qint32 p)
{
    m_view.setSentenceCounter(p, m_script.LastSentence);
    if (p > m_script.LastSentence || p < 0)
        return;
    m_view.setSentenceText(trimBlanks(SentenceOfEntry(m_script.SpeechScript.at(p))));
    if (m_readingActive && p > 0 && m_story && !m_autoStart && m_placeHooks.reached)
        m_placeHooks.reached(*m_story, p, m_script);
    if (p == 0 || m_progressIconId > 106)
        m_progressIconId = 103;
    if (m_lastShownSentence < p)
        ++m_progressIconId;
    // There is no icon 107: the picture of 106 then stays one sentence longer.
    m_view.setProgressIcon(m_progressIconId);
    m_lastShownSentence = p;
    for (const SentenceFollower& follower : m_sentenceFollowers)
        follower(p);
}

void ReadingController::SetControlState(int command)
{
    using B = ReadingButton;
    switch (command) {
    case 0:
        m_paused = true;
        m_view.setReadingButtonEnabled(B::Pausa, false);
        m_view.setReadingButtonEnabled(B::Riprendi, true);
        m_view.setReadingButtonEnabled(B::Indietro, false);
        m_view.setReadingButtonEnabled(B::Avanti, false);
        break;
    case 1:
        m_paused = false;
        m_view.setReadingButtonEnabled(B::Pausa, true);
        m_view.setReadingButtonEnabled(B::Riprendi, false);
        m_view.setReadingButtonEnabled(B::Indietro, true);
        m_view.setReadingButtonEnabled(B::Avanti, true);
        break;
    case 3:
        m_paused = false;
        m_view.setReadingButtonEnabled(B::Pausa, false);
        m_view.setReadingButtonEnabled(B::Riprendi, false);
        m_view.setReadingButtonEnabled(B::Indietro, false);
        m_view.setReadingButtonEnabled(B::Termina, false);
        m_view.setReadButtonEnabled(true);
        m_view.setFileListVisible(true);
        m_view.setInstructionVisible(true);
        m_readingActive = false;
        break;
    case 10:
        m_paused = false;
        m_view.setReadingButtonEnabled(B::Pausa, true);
        m_view.setReadingButtonEnabled(B::Indietro, true);
        m_view.setReadingButtonEnabled(B::Termina, true);
        m_view.setReadingButtonEnabled(B::Avanti, true);
        m_view.setReadButtonEnabled(false);
        m_view.setFileListVisible(false);
        m_view.setInstructionVisible(false);
        m_readingActive = true;
        break;
    default:
        break;
    }
}

void ReadingController::cmdControl_Click(ReadingButton button)
{
    switch (button) {
    case ReadingButton::Pausa:
        StopSpeaking();
        SetControlState(0);
        break;
    case ReadingButton::Riprendi:
        ResumeSpeaking();
        SetControlState(1);
        break;
    case ReadingButton::Indietro:
        if (m_currentSentence <= 0)
            break;
        if (m_character)
            m_character->StopAll();
        --m_currentSentence;
        ShowSeekPosition(m_currentSentence == 0 ? -1 : m_currentSentence);
        ShowSentence(m_currentSentence);
        ResumeSpeaking();
        break;
    case ReadingButton::Termina:
        notePlace(false);
        SetControlState(3);
        EndReading();
        break;
    case ReadingButton::Avanti:
        if (m_currentSentence == m_script.LastSentence) {
            EndReading();
            break;
        }
        if (m_character)
            m_character->StopAll();
        ++m_currentSentence;
        ShowSeekPosition(m_currentSentence);
        ShowSentence(m_currentSentence);
        ResumeSpeaking();
        break;
    }
}

void ReadingController::Agent1_Bookmark(qint32 bookmarkId)
{
    qCInfo(readingLog, "bookmark %d", bookmarkId);
    m_currentSentence = bookmarkId;
    ShowSeekPosition(bookmarkId - 1);
    ShowSentence(bookmarkId);
    if (m_currentSentence == m_nextBatchStart && m_moreToQueue)
        QueueSentences(m_currentSentence);
    else if (m_currentSentence == m_script.LastSentence + 1)
        EndReading();
}

void ReadingController::Agent1_RequestComplete(AgentRequest request)
{
    if (m_closeOnRequestComplete == 1 && request == m_farewellRequest)
        m_view.closeProgram();
}

void ReadingController::EndReading()
{
    // "Termina" has noted its place and left the reading already: here the reading has come to
    // its end.
    qCInfo(readingLog, "end");
    notePlace(true);
    EnableReadingControls(false);
    m_view.setSentenceBoxVisible(false);
    m_view.setSentenceCounter(0, 0);
    m_stripWidth = 0;
    m_view.setSeekStrip(0, -2);
    if (m_seekDragging) {
        // The reading ended under a drag of the seek bar: its target label goes with it.
        m_seekDragging = false;
        m_view.hideSeekTarget();
    }
    m_view.setProgressIcon(102);
    if (!m_autoStart) {
        m_view.setFileListVisible(true);
        m_view.setInstructionVisible(true);
    }
    m_readingActive = false;
    m_paused = false;
    for (const SentenceFollower& follower : m_sentenceFollowers)
        follower(-1);
    // In automatic mode the program ends with the farewell: there is nothing left to choose.
    m_view.setReadButtonEnabled(!m_autoStart);
    StopSpeaking();
    speakClosingRemarks();
}

void ReadingController::speakClosingRemarks()
{
    if (!m_character) {
        if (m_autoStart)
            m_view.closeProgram();
        return;
    }
    AgentCharacter& character = *m_character;
    if (m_autoStart) {
        character.Play(u"Greet"_s);
        const AgentRequest goodbye = character.Speak(u"Ciao ciao."_s);
        m_farewellRequest = character.Play(u"Wave"_s);
        // A character that cannot wave still says goodbye; the program closes after that, or
        // at once when nothing could be queued, rather than staying open for ever.
        if (!m_farewellRequest.isValid())
            m_farewellRequest = goodbye;
        m_closeOnRequestComplete = 1;
        character.Play(u"Wave"_s);
        if (!m_farewellRequest.isValid())
            m_view.closeProgram();
        return;
    }
    if (m_skipComments) {
        character.Play(u"Greet"_s);
        character.Speak(u"Lettura terminata."_s);
        character.Play(u"RestPose"_s);
        return;
    }
    const qint32 pick = m_randomInRange ? m_randomInRange(0, 2) : 0;
    const QString& phrase = ClosingPhrases.at(
        std::clamp<qint32>(pick, 0, static_cast<qint32>(ClosingPhrases.size() - 1)));
    character.Play(u"Greet"_s);
    character.Speak(u"La lettura di questo testo è terminata."_s);
    character.Play(u"GestureLeft"_s);
    character.Speak(u"\\Pau=150\\"_s + phrase);
    character.Play(u"GestureDown"_s);
    character.Speak(u"\\Pau=150\\ e premi il pulsante leggi"_s);
    character.Play(u"RestPose"_s);
}

void ReadingController::ShowSeekPosition(qint32 index)
{
    if (index < 0) {
        m_view.drawTextProgress(0);
        m_stripWidth = 0;
        m_view.setSeekStrip(0, -2);
        return;
    }
    qint32 amount = 0;
    if (index < m_script.CumulativeLength.size() && m_charsPerPixel != 0.0F)
        amount = roundToEven(static_cast<double>(m_script.CumulativeLength.at(index)) /
                             static_cast<double>(m_charsPerPixel));
    amount = std::min(amount, BarWidth);
    m_view.drawTextProgress(amount);

    // The strip follows CurrentSentence, not index; with a single sentence there is no scale and
    // the strip stays where it was.
    if (m_sentencesPerPixel != 0.0F) {
        const double width =
            static_cast<double>(m_currentSentence) / static_cast<double>(m_sentencesPerPixel);
        m_stripWidth = roundToEven(std::min(width, 1.0e9));
    }
    m_view.setSeekStrip(m_stripWidth, m_stripWidth - 8);
}

void ReadingController::EnableReadingControls(bool enabled)
{
    for (ReadingButton button :
         {ReadingButton::Pausa, ReadingButton::Riprendi, ReadingButton::Indietro,
          ReadingButton::Termina, ReadingButton::Avanti})
        m_view.setReadingButtonEnabled(button, enabled);
    m_view.setSeekBarEnabled(enabled);
    m_view.drawTextProgress(0);
    m_view.setReadingButtonEnabled(ReadingButton::Riprendi, false);
}

qint32 ReadingController::seekTarget(double x) const
{
    const double target = std::nearbyint(static_cast<double>(m_sentencesPerPixel) * x);
    if (target > m_script.LastSentence)
        return m_script.LastSentence;
    return static_cast<qint32>(target);
}

void ReadingController::SeekMouseDown(double x)
{
    if (!m_readingActive)
        return;
    m_seekDragging = true;
    SeekMouseMove(x);
}

void ReadingController::SeekMouseMove(double x)
{
    if (!m_readingActive || !m_seekDragging)
        return;
    x = std::clamp(x, 0.0, static_cast<double>(BarWidth));
    const qint32 target = seekTarget(x);
    const qint32 left = roundToEven(x);
    m_view.showSeekTarget(left, u"vai a: "_s + QString::number(target));
    m_stripWidth = left;
    m_view.setSeekStrip(left, left - 8);
}

void ReadingController::SeekMouseUp(double x)
{
    m_seekDragging = false;
    m_view.hideSeekTarget();
    if (!m_readingActive)
        return;
    x = std::max(x, 0.0);
    goToSentence(seekTarget(x));
    // The character speaks again from the chosen sentence, so the controls are those of a
    // reading: a "Riprendi" left enabled would queue the same sentences a second time.
    if (m_paused)
        SetControlState(1);
}

void ReadingController::ReadFrom(qint32 sentence)
{
    if (!m_readingActive || m_script.isEmpty())
        return;
    goToSentence(std::clamp<qint32>(sentence, 0, m_script.LastSentence));
    if (m_paused)
        SetControlState(1);
}

void ReadingController::goToSentence(qint32 sentence)
{
    if (m_character)
        m_character->StopAll();
    m_currentSentence = sentence;
    ShowSeekPosition(m_currentSentence == 0 ? -1 : m_currentSentence);
    ShowSentence(m_currentSentence);
    ResumeSpeaking();
}

void ReadingController::notePlace(bool finished)
{
    if (!m_readingActive || !m_story || m_autoStart || !m_placeHooks.stopped)
        return;
    m_placeHooks.stopped(*m_story, finished ? std::nullopt : std::optional(m_currentSentence),
                         m_script);
}

ReadingController::TextReader
ReadingController::keyingReader(std::shared_ptr<std::optional<StoryKey>> key) const
{
    if (m_autoStart || (!m_placeHooks.chooseStart && !m_placeHooks.stopped))
        return m_readText;
    return [reader = m_readText, key = std::move(key)](const QString& path) {
        TextReadResult text = reader ? reader(path) : TextReadResult();
        if (text)
            *key = StoryKeyOf(path, *text);
        return text;
    };
}

void ReadingController::CancelPreparation()
{
    // A text already prepared (its question open) is the user's to answer.
    if (!m_preparing)
        return;
    m_interruptedPath = m_preparingPath;
    ++m_preparation;
    setPreparing(false);
}

void ReadingController::StopCharacter()
{
    if (!m_character)
        return;
    m_character->StopAll();
    // The farewell's completion will never come now.
    if (FarewellUnderway())
        m_farewellCut = true;
}

void ReadingController::WindowReturned()
{
    if (m_farewellCut) {
        m_view.closeProgram();
        return;
    }
    if (m_autoStart && !m_interruptedPath.isEmpty() && !m_readingActive && !m_preparing)
        StartReading(QString(m_interruptedPath)); // a copy: StartReading forgets the original
}

void ReadingController::setPreparing(bool preparing)
{
    if (preparing == m_preparing)
        return;
    m_preparing = preparing;
    m_view.setBusy(preparing);
}

void ReadingController::releaseScript()
{
    notePlace(false); // the window closes in the middle of a reading
    m_script = ReadingScript{};
    m_text.clear();
    CancelPreparation();
    ++m_preparation; // an open question is no longer answered either
    m_interruptedPath.clear();
}
