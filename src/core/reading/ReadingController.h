// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/Lexicon.h"
#include "core/ports/AgentRequest.h"
#include "core/reading/PreparedText.h"
#include "core/reading/ReadingScript.h"
#include "core/reading/ReadingView.h"
#include "core/reading/SpeechPace.h"
#include "core/reading/StoryKey.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AgentCharacter;

// Drives one reading of a text from "Leggi" to the closing remarks: it reads the file, has the
// speech script built, hands it to the character in batches, follows the character's bookmarks to
// move the sentence, the counter and the bars, carries out the five reading buttons and the seek
// bar, and ends the reading with the character's closing remarks (in automatic mode a farewell
// after which the program closes). It owns the reading state and the sentence splitter; the
// window owns the controls and shows what the controller tells it through ReadingView. It never
// creates or releases the character: the window hands it the one in use.
class ReadingController
{
public:
    // The whole text of a file, or nothing when it cannot be read. Called on the runner's thread.
    using TextReader = ::TextReader;
    // Runs work on another thread, then done on the controller's thread (through its event
    // loop). Without a runner both run at once, inside StartReading.
    using BackgroundRunner =
        std::function<void(std::function<void()> work, std::function<void()> done)>;
    // A whole number from low to high (the choice of closing phrase).
    using RandomSource = std::function<qint32(qint32 low, qint32 high)>;
    // Where readings of a story begin, go and stop, for those who keep the place reached. None is
    // called in automatic mode, which neither asks nor changes a kept place.
    // chooseStart: the sentence (0 to the script's LastSentence) a story about to be read begins
    // at; it may ask the user, and nothing means the user chose neither (the story is then not
    // read, and the window stays as it was). reached: the reading under way shows sentence (1 or
    // more). stopped: a reading has stopped at sentence, interrupted, or at its end when sentence
    // is empty.
    struct PlaceHooks
    {
        std::function<std::optional<qint32>(const StoryKey& story, const ReadingScript& script)>
            chooseStart;
        std::function<void(const StoryKey& story, qint32 sentence, const ReadingScript& script)>
            reached;
        std::function<void(const StoryKey& story, std::optional<qint32> sentence,
                           const ReadingScript& script)>
            stopped;
    };

    // Told of each sentence the reading shows (a bookmark, a jump, a seek, the start), and of -1
    // when the reading ends; script() and text() are then those of the reading.
    using SentenceFollower = std::function<void(qint32 sentence)>;

    // Each batch handed to the character holds at most this many characters of script.
    static constexpr qint32 BatchLimit = 28000;
    // Width in pixels of the text-amount bar and of the seek bar.
    static constexpr qint32 BarWidth = 530;

    ReadingController(ReadingView& view, TextReader readText, RandomSource randomInRange);

    // The character that speaks; nullptr while none is loaded (the character steps are skipped).
    // The character speaks at the pace last set (setSpeechPace).
    void setCharacter(AgentCharacter* character);
    AgentCharacter* character() const { return m_character; }

    void setAutoStart(bool autoStart) { m_autoStart = autoStart; }
    void setSkipComments(bool skipComments) { m_skipComments = skipComments; }
    void setBackgroundRunner(BackgroundRunner runner) { m_runInBackground = std::move(runner); }
    // Without hooks no text is keyed (see StoryKeyOf), which costs a moment on a large one.
    void setPlaceHooks(PlaceHooks hooks) { m_placeHooks = std::move(hooks); }
    // Takes effect at the next sentence, also in a reading under way; the bookmarks, batches and
    // the seek bar do not depend on it.
    void setSpeechPace(const SpeechPace& pace);
    // The user's pronunciations, for the sentences queued from now on.
    void setLexicon(const Lexicon& lexicon);
    // Takes effect at the next text that is split; a reading in progress keeps its sentences.
    // smartSplitting: numbers, abbreviations and initials do not end a sentence; paragraphs: how
    // a line break inside a paragraph is read.
    void setSentenceDelimiters(const QString& delimiters, bool smartSplitting = false,
                               ParagraphMode paragraphs = ParagraphMode::Never)
    {
        m_sentenceDelimiters = delimiters;
        m_splittingRules = smartSplitting ? SplittingRules::Smart : SplittingRules::Original;
        m_paragraphMode = paragraphs;
    }

    // Stops the character at once; the reading itself begins when the file has been read and
    // split, which the background runner does off this thread. A later StartReading (or
    // releaseScript) drops a preparation still under way.
    void StartReading(const QString& path);
    void QueueSentences(qint32 start);
    void ResumeSpeaking();
    void StopSpeaking();
    void ShowSentence(qint32 p);
    // Commands 0 paused, 1 resumed, 3 ended, 10 started; any other does nothing.
    void SetControlState(int command);
    void cmdControl_Click(ReadingButton button);
    void Agent1_Bookmark(qint32 bookmarkId);
    void Agent1_RequestComplete(AgentRequest request);
    void EndReading();

    // index -1 empties both bars; otherwise the text read up to sentence index and the strip at
    // CurrentSentence.
    void ShowSeekPosition(qint32 index);
    void EnableReadingControls(bool enabled);
    // The seek bar's mouse, x in pixels of the bar.
    void SeekMouseDown(double x);
    void SeekMouseMove(double x);
    void SeekMouseUp(double x);
    // Reads on from sentence as a release of the seek bar there does (nothing outside a reading).
    void ReadFrom(qint32 sentence);
    // After the reading has ended (or "Termina"), reads the same story again from sentence,
    // without opening its file again: the reading view still shows it.
    void ReadAgainFrom(qint32 sentence);
    void addSentenceFollower(SentenceFollower follower)
    {
        m_sentenceFollowers.push_back(std::move(follower));
    }
    // The text the reading's sentences were cut from (lines joined): empty outside a reading.
    const QString& text() const { return m_text; }

    // Forgets the script and any text still being prepared (when the window unloads).
    void releaseScript();
    // A text is being made ready for a reading that has not begun yet.
    bool Preparing() const { return m_preparing; }
    // Drops the text being prepared, if any: the window went elsewhere (a modal window, the
    // taskbar) before the reading could begin, and it must not begin behind the user's back.
    void CancelPreparation();

    // Stops the character when the window goes elsewhere outside a reading (the About window);
    // a farewell cut short that way still closes the program, once the window is back.
    void StopCharacter();
    // The window is back from a modal window or the taskbar: in automatic mode the story whose
    // preparation was dropped meanwhile is read after all, and a farewell that was cut short
    // ends the program.
    void WindowReturned();
    // The automatic-mode farewell has been queued: the program ends with it.
    bool FarewellUnderway() const { return m_closeOnRequestComplete == 1; }

    bool ReadingActive() const { return m_readingActive; }
    qint32 CurrentSentence() const { return m_currentSentence; }
    qint32 LastSentence() const { return m_script.LastSentence; }
    const ReadingScript& script() const { return m_script; }
    bool MoreToQueue() const { return m_moreToQueue; }
    qint32 NextBatchStart() const { return m_nextBatchStart; }
    qint32 TextLength() const { return m_textLength; }
    float CharsPerPixel() const { return m_charsPerPixel; }
    float SentencesPerPixel() const { return m_sentencesPerPixel; }
    bool SeekDragging() const { return m_seekDragging; }
    int CloseOnRequestComplete() const { return m_closeOnRequestComplete; }
    AgentRequest FarewellRequest() const { return m_farewellRequest; }
    int ProgressIconId() const { return m_progressIconId; }

private:
    void beginReading(PreparedText prepared);
    void refuseAutomaticStory(bool empty, const QString& problem = {});
    void setPreparing(bool preparing);
    void speakClosingRemarks();
    qint32 seekTarget(double x) const;
    // The character speaks from sentence on, the bars and the counter showing it: a seek.
    void goToSentence(qint32 sentence);
    void readScriptFrom(qint32 start);
    // Tells the place hooks where the reading under way stops (nothing when none is).
    void notePlace(bool finished);
    TextReader keyingReader(std::shared_ptr<std::optional<StoryKey>> key) const;

    ReadingView& m_view;
    TextReader m_readText;
    RandomSource m_randomInRange;
    AgentCharacter* m_character = nullptr;

    bool m_autoStart = false;
    bool m_skipComments = false;
    QString m_sentenceDelimiters = QStringLiteral(".\r\n");
    SplittingRules m_splittingRules = SplittingRules::Original;
    SpeechPace m_pace;
    Lexicon m_lexicon;
    ParagraphMode m_paragraphMode = ParagraphMode::Never;

    BackgroundRunner m_runInBackground;
    quint64 m_preparation = 0; // numbers each StartReading; only the latest may begin
    bool m_preparing = false;
    QString m_preparingPath;   // the text being prepared
    QString m_interruptedPath; // a text whose preparation was dropped by CancelPreparation
    // Preparations still under way hold a weak reference: none comes back to a dead controller.
    std::shared_ptr<int> m_lifetime = std::make_shared<int>(0);

    ReadingScript m_script;
    QString m_text;
    std::vector<SentenceFollower> m_sentenceFollowers;
    qint32 m_currentSentence = 0;
    bool m_readingActive = false;
    bool m_moreToQueue = false;
    qint32 m_nextBatchStart = 0;
    qint32 m_textLength = 0;
    float m_charsPerPixel = 0.0F;
    float m_sentencesPerPixel = 0.0F;
    AgentRequest m_farewellRequest;
    int m_closeOnRequestComplete = 0;
    bool m_farewellCut = false;
    bool m_paused = false; // "Pausa" was pressed and the reading has not gone on since

    int m_progressIconId = 0;
    qint32 m_lastShownSentence = 0;

    PlaceHooks m_placeHooks;
    std::optional<StoryKey> m_preparedStory; // the key of the text about to be read
    std::optional<StoryKey> m_story;         // the key of the text being read

    bool m_seekDragging = false;
    qint32 m_stripWidth = 0; // shpScrollString's width as last set
};
