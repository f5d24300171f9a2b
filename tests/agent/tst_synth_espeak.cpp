// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/SpeechText.h"
#include "measures/DirectEspeak.h"
#include "measures/SpeechPitch.h"

#include <QTemporaryFile>
#include <QTest>

#include <espeak-ng/speak_lib.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <tuple>
#include <utility>

using namespace Qt::Literals::StringLiterals;

// Speaks Italian texts with the real espeak-ng library and judges what comes back: the samples,
// the sample positions of bookmarks and words, and in the last tests the phonemes. Expected
// silences, loudness and pitch are measured on the samples, with tolerances because the library's
// timing varies a little between calls. The tests share one synthesizer and one voice, which
// initTestCase completes before the others run. Where a single property is in question, a test
// compares two syntheses that differ in that property alone, or sets the program's speech against
// plain SSML given straight to the library.
Q_DECLARE_METATYPE(VoiceSettings)

namespace {

// Positions and lengths below are counted in samples at this rate, so rate is one second, rate /
// 10 is 100 ms and rate * 95 / 100 is 950 ms.
constexpr int rate = EspeakSynthesizer::sampleRate;

// Mean absolute amplitude of [begin, end).
double meanLevel(const QList<qint16>& samples, qint64 begin, qint64 end)
{
    // Both ends are moved into the recording and put in order, so a caller may ask for a window
    // that runs past the end. An empty window gives 0.0, the same as silence; where that matters
    // the caller has to check the length too.
    begin = std::clamp<qint64>(begin, 0, samples.size());
    end = std::clamp<qint64>(end, begin, samples.size());
    if (end == begin)
        return 0.0;
    double sum = 0.0;
    // Widening to int first matters for -32768, whose absolute value does not fit a qint16.
    for (qint64 i = begin; i < end; ++i)
        sum += std::abs(int(samples.at(i)));
    return sum / double(end - begin);
}

// Length of the longest run of exact silence.
qint64 longestSilence(const QList<qint16>& samples)
{
    // One sample other than zero ends a run, so a quiet hiss does not count: 0 0 5 0 gives 2.
    qint64 longest = 0;
    qint64 run = 0;
    for (qint16 sample : samples) {
        run = sample == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

// Finds where the voice stops before the given end, so that the silence of a trailing pause is not
// taken for speech.
qint64 voiceEnd(const QList<qint16>& samples, qint64 end)
{
    return SpeechPitch::voiceEnd(samples, end);
}

// The end is first pulled back to where the voice stops. Measured at the given end, the pitch
// would be looked for in the silence of the pause.
double endPitch(const QList<qint16>& samples, qint64 end)
{
    return SpeechPitch::endPitch(samples, voiceEnd(samples, end), rate);
}

// Takes finished SSML as UTF-8, so the program's own parsing, wording and sentence elements have
// no part in the result. That makes it the yardstick for what they change.
QList<qint16> speakDirectly(EspeakSynthesizer& synthesizer, const QByteArray& ssml,
                            const VoiceSettings& voice)
{
    return DirectEspeak::speak(synthesizer, ssml, voice);
}

// The sentence pause and the lexicon keep their defaults; a test that needs them sets them on a
// copy.
VoiceSettings voiceOf(const QString& variant, int wordsPerMinute, int pitch, int range)
{
    VoiceSettings voice;
    voice.variant = variant;
    voice.rate = wordsPerMinute;
    voice.pitch = pitch;
    voice.range = range;
    return voice;
}

} // namespace

// espeak-ng as the program uses it: Italian voices, bookmarks, pauses and hostile texts.
class TestSynthEspeak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void marksStandWhereTheWordsEnd();
    void aSecondOfPauseIsASecondOfSilence();
    void pausesAloneGiveExactSilence();
    void aPauseBeforeTheFirstWordIsHeard();
    void theVoiceSetsThePauseAfterEachSentence_data();
    void theVoiceSetsThePauseAfterEachSentence();
    void everyBookmarkIsReported_data();
    void everyBookmarkIsReported();
    void wordsMapBackToThePlainText();
    void voiceVariantsSoundDifferent();
    void streamingMatchesTheWholeAndCanBeStopped();
    void hostileTextsDoNotCrash_data();
    void hostileTextsDoNotCrash();
    void aHundredThousandCharactersAreSpoken();
    void sentencesEndOnAFallingTune_data();
    void sentencesEndOnAFallingTune();
    void questionsEndRising_data();
    void questionsEndRising();
    void theVoiceSaysWhatAReaderSays_data();
    void theVoiceSaysWhatAReaderSays();
    void theUsersLexiconIsHeard();

private:
    // One instance serves the whole run, so a test also meets the state the texts before it have
    // left in the library.
    EspeakSynthesizer m_synthesizer;
    // Starts with no variant, gets m7 in initTestCase and stays unchanged after that. Tests that
    // need other settings change a copy.
    VoiceSettings m_voice;
};

void TestSynthEspeak::initTestCase()
{
    // When this check fails, Qt Test skips the remaining tests, so a missing library or voice
    // shows as one clear message instead of many failures.
    QVERIFY2(m_synthesizer.isAvailable(), "espeak-ng with its Italian voice must be installed");
    // Without a variant the name is the bare language; with one, the variant follows after a plus
    // sign.
    QCOMPARE(EspeakSynthesizer::voiceName(m_voice), u"it"_s);
    m_voice.variant = u"m7"_s;
    QCOMPARE(EspeakSynthesizer::voiceName(m_voice), u"it+m7"_s);
}

void TestSynthEspeak::marksStandWhereTheWordsEnd()
{
    // Two entries are needed: the first shows that a mark stands at the end of its word, the
    // second that positions go on counting from the start of the whole speech.
    const SynthesizedSpeech speech =
        m_synthesizer.synthesize(u"Uno\\Mrk=1\\\\Pau=1000\\ Due\\Mrk=2\\\\Pau=1000\\"_s, m_voice);
    QCOMPARE(speech.sampleRate, rate);
    QCOMPARE(speech.marks.size(), 2);
    const SpeechMark one = speech.marks.at(0);
    const SpeechMark two = speech.marks.at(1);
    QCOMPARE(one.bookmarkId, 1);
    QCOMPARE(two.bookmarkId, 2);
    // "Uno" is heard before bookmark 1, silence follows it for the pause.
    QVERIFY2(one.sample > rate / 10 && one.sample < rate, qPrintable(QString::number(one.sample)));
    // The mean level before the mark shows that the word was really spoken there. A mark put at
    // the right time into a silent recording would pass the position check alone.
    QVERIFY(meanLevel(speech.samples, 0, one.sample) > 300);
    // Silence here means exact zeros. The window is 950 ms, a little less than the pause, so the
    // start of the next word cannot fall into it.
    QCOMPARE(meanLevel(speech.samples, one.sample, one.sample + rate * 95 / 100), 0.0);
    // "Due" then bookmark 2 a second and a word later, then the last pause.
    QVERIFY(two.sample > one.sample + rate);
    // The window starts a full second after the first mark, when the pause is over, and ends at
    // the second mark, so it holds "Due" and little else.
    QVERIFY(meanLevel(speech.samples, one.sample + rate, two.sample) > 300);
    QCOMPARE(meanLevel(speech.samples, two.sample, two.sample + rate * 95 / 100), 0.0);
    // Needed next to the check above: meanLevel shortens a window that goes past the end, and a
    // recording cut off right at the mark would also measure 0.0.
    QVERIFY(speech.samples.size() >= two.sample + rate * 95 / 100);
}

void TestSynthEspeak::aSecondOfPauseIsASecondOfSilence()
{
    const SynthesizedSpeech withPause =
        m_synthesizer.synthesize(u"Ciao\\Pau=1000\\ amici"_s, m_voice);
    // The same words without the tag. Subtracting its length removes the time the words take, so
    // the rest should be the pause.
    const SynthesizedSpeech without = m_synthesizer.synthesize(u"Ciao amici"_s, m_voice);
    const qint64 added = withPause.samples.size() - without.samples.size();
    QVERIFY2(std::abs(added - rate) < rate / 10, qPrintable(QString::number(added)));
    // The added length could be spread over the speech in small pieces. The longest single run of
    // zeros shows that it stands in one place, within 50 ms of a second.
    const qint64 silence = longestSilence(withPause.samples);
    QVERIFY2(std::abs(silence - rate) < rate / 20, qPrintable(QString::number(silence)));
}

void TestSynthEspeak::pausesAloneGiveExactSilence()
{
    // There is no word here at all, so the marks and pauses alone must produce sound data of the
    // right length.
    const SynthesizedSpeech speech =
        m_synthesizer.synthesize(u"\\Mrk=5\\\\Pau=100\\\\Mrk=6\\\\Pau=200\\"_s, m_voice);
    QCOMPARE(meanLevel(speech.samples, 0, speech.samples.size()), 0.0);
    QCOMPARE(speech.marks.size(), 2);
    QCOMPARE(speech.marks.at(0).bookmarkId, 5);
    QCOMPARE(speech.marks.at(1).bookmarkId, 6);
    // The first pause of 100 ms lies between the two marks, and the tolerance is a hundredth of a
    // second.
    const qint64 between = speech.marks.at(1).sample - speech.marks.at(0).sample;
    QVERIFY2(std::abs(between - rate / 10) < rate / 100, qPrintable(QString::number(between)));
}

void TestSynthEspeak::aPauseBeforeTheFirstWordIsHeard()
{
    // The greeting's remarks begin with a pause ("\\Pau=150\\scegli il testo...").
    const SynthesizedSpeech withPause =
        m_synthesizer.synthesize(u"\\Pau=400\\Ciao\\Mrk=1\\ amici"_s, m_voice);
    const SynthesizedSpeech without = m_synthesizer.synthesize(u"Ciao\\Mrk=1\\ amici"_s, m_voice);
    // The first 400 ms must be exact zeros, which shows the pause comes before the word and was
    // not moved behind it.
    QCOMPARE(meanLevel(withPause.samples, 0, rate * 4 / 10), 0.0);
    QCOMPARE(withPause.marks.size(), 1);
    QCOMPARE(without.marks.size(), 1);
    // Both texts have the same mark after the same word, so the difference is the time the leading
    // pause takes: 400 ms, within 20.
    const qint64 shift = withPause.marks.at(0).sample - without.marks.at(0).sample;
    QVERIFY2(std::abs(shift - rate * 4 / 10) < rate / 50, qPrintable(QString::number(shift)));
    QVERIFY(!withPause.words.isEmpty());
    // Word positions have to be moved by the leading pause as well as marks, or the balloon would
    // show the first word while it is still silent.
    QVERIFY(withPause.words.at(0).sample >= rate * 4 / 10);
}

void TestSynthEspeak::theVoiceSetsThePauseAfterEachSentence_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("sentencePauseMs");
    QTest::addColumn<int>("expectedShiftMs"); // of the second mark, against the script's pause

    // The second pause comes after the second mark, so it is scaled too but does not enter the
    // distance that is measured.
    const QString sentences =
        u"C'era una volta.\\Mrk=1\\\\Pau=1000\\ Un re.\\Mrk=2\\\\Pau=1000\\"_s;
    // The chosen 250 ms replace the written 1000, so the second mark comes 750 ms earlier.
    QTest::newRow("short") << sentences << 250 << -750;
    QTest::newRow("long") << sentences << 3000 << 2000;
    // A setting of 1000 ms is the script's own pause and must change nothing.
    QTest::newRow("as written") << sentences << 1000 << 0;
    // A paragraph's end (1.6 s in the script) keeps its share more of the chosen pause.
    const QString paragraphEnd =
        u"C'era una volta.\\Mrk=1\\\\Pau=1600\\ Un re.\\Mrk=2\\\\Pau=1000\\"_s;
    // The written pause is scaled by the setting over 1000: 1600 ms at 2000 become 3200, which is
    // 1600 more than written. At 500 they become 800, which is 800 less.
    QTest::newRow("a paragraph's end, long") << paragraphEnd << 2000 << 1600;
    QTest::newRow("a paragraph's end, short") << paragraphEnd << 500 << -800;
    // Only the pause right after a sentence's bookmark is the sentence's.
    QTest::newRow("other pauses stay")
        << u"\\Pau=400\\Ciao\\Mrk=1\\ amici\\Pau=500\\ cari\\Mrk=2\\"_s << 2000 << 0;
}

void TestSynthEspeak::theVoiceSetsThePauseAfterEachSentence()
{
    QFETCH(QString, text);
    QFETCH(int, sentencePauseMs);
    QFETCH(int, expectedShiftMs);

    // A copy, so that the shared voice still stands for the pauses as written in the next line but
    // one.
    VoiceSettings paced = m_voice;
    paced.sentencePauseMs = sentencePauseMs;
    const SynthesizedSpeech asWritten = m_synthesizer.synthesize(text, m_voice);
    const SynthesizedSpeech withPause = m_synthesizer.synthesize(text, paced);
    QCOMPARE(withPause.marks.size(), 2);
    QCOMPARE(asWritten.marks.size(), 2);
    // espeak-ng's own timing wavers by a few milliseconds from one synthesis to the next.
    QVERIFY(std::abs(withPause.marks.at(0).sample - asWritten.marks.at(0).sample) < rate / 100);
    // Measuring from mark to mark leaves out what comes before the first sentence, which the
    // setting does not touch.
    const auto between = [](const SynthesizedSpeech& speech) {
        return speech.marks.at(1).sample - speech.marks.at(0).sample;
    };
    // The words between the marks are the same in both, so what remains of the two distances is
    // the change of the pause.
    const qint64 shift = between(withPause) - between(asWritten);
    // The expected milliseconds are multiplied by the rate before the division, so no fraction is
    // lost early. The tolerance is a fortieth of a second, 25 ms.
    QVERIFY2(std::abs(shift - qint64(expectedShiftMs) * rate / 1000) < rate / 40,
             qPrintable(QString::number(shift)));
}

void TestSynthEspeak::everyBookmarkIsReported_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("bookmarks");

    // The first mark stands directly between a full stop and the next word, with no blank, where
    // the end of a sentence and the mark fall together.
    QTest::newRow("marks between sentences")
        << u"Uno.\\Mrk=1\\Due.\\Mrk=2\\ Tre.\\Mrk=3\\"_s << QList<qint32>{1, 2, 3};
    // Here the mark comes after the blank, so it belongs neither to the sentence before it nor to
    // a word.
    QTest::newRow("a mark after a full stop and a blank")
        << u"Il drago volò sopra il mare. \\Mrk=4\\Poi tornò a casa."_s << QList<qint32>{4};
    QTest::newRow("a script entry ending in a question mark")
        << u"Dove sei?\\Mrk=7\\\\Pau=1000\\"_s << QList<qint32>{7};
    QTest::newRow("a script entry ending in a full stop")
        << u"Eccomi.\\Mrk=8\\\\Pau=1000\\"_s << QList<qint32>{8};
    // No sound lies between the two marks, so they may share one position, but both have to be
    // reported and in order.
    QTest::newRow("marks side by side") << u"a\\Mrk=1\\\\Mrk=2\\ b"_s << QList<qint32>{1, 2};
    QTest::newRow("marks without words") << u"\\Mrk=1\\\\Mrk=2\\"_s << QList<qint32>{1, 2};
}

void TestSynthEspeak::everyBookmarkIsReported()
{
    QFETCH(QString, text);
    QFETCH(QList<qint32>, bookmarks);
    // The second round repeats the text on the same synthesizer, so a mark lost or left over from
    // the first synthesis shows up.
    for (int round = 0; round < 2; ++round) {
        QList<qint32> reported;
        // Starts below zero so that a mark at sample 0 passes the comparison.
        qint64 previous = -1;
        for (const SpeechMark& mark : m_synthesizer.synthesize(text, m_voice).marks) {
            reported.append(mark.bookmarkId);
            // Equal positions are allowed, for marks side by side; going backwards is not.
            QVERIFY(mark.sample >= previous);
            previous = mark.sample;
        }
        // Comparing the lists finds a mark that is missing, reported twice or out of order.
        QCOMPARE(reported, bookmarks);
    }
}

void TestSynthEspeak::wordsMapBackToThePlainText()
{
    // The apostrophe, ampersand, angle brackets and quotes each turn into an entity that is longer
    // than the character, and the bookmark adds markup. Any of these would shift the words if
    // positions were not mapped back.
    const QString tagged = u"L'uomo & la <volpe>\\Mrk=3\\ \"corrono\" in città."_s;
    const QString plain = SpeechText::plainText(tagged);
    const SynthesizedSpeech speech = m_synthesizer.synthesize(tagged, m_voice);
    QStringList heard;
    qint64 previous = -1;
    for (const SpeechWord& word : speech.words) {
        // A word must lie inside the plain text and not be empty, since the balloon cuts it out
        // with exactly these numbers.
        QVERIFY(word.start >= 0 && word.length > 0 && word.start + word.length <= plain.size());
        QVERIFY(word.sample >= previous);
        previous = word.sample;
        heard.append(plain.mid(word.start, word.length));
    }
    // Punctuation counts as part of the word it is glued to, so the last one is "città." with its
    // full stop.
    for (const QString& expected : {u"L'uomo"_s, u"la"_s, u"città."_s})
        QVERIFY2(heard.contains(expected), qPrintable(heard.join(u'|')));
    // The word stands in quotes, which may or may not be counted with it, so containing it is
    // enough.
    QVERIFY2(std::any_of(heard.begin(), heard.end(),
                         [](const QString& word) { return word.contains(u"corrono"_s); }),
             qPrintable(heard.join(u'|')));
    QCOMPARE(speech.marks.size(), 1);

    // espeak-ng reports "è" as if it stood inside "Questa"; the balloon gets it where it is.
    const QString sentence = u"Questa è la frase, anzi: ciao,mondo!"_s;
    // The pieces are cut from the sentence itself, so a wrong start or length gives other letters
    // and not just other numbers.
    QStringList words;
    for (const SpeechWord& word : m_synthesizer.synthesize(sentence, m_voice).words)
        words.append(sentence.mid(word.start, word.length));
    // The exact list also rules out words reported twice or left out. "ciao," and "mondo!" are two
    // words although no blank separates them.
    QCOMPARE(words, QStringList({u"Questa"_s, u"è"_s, u"la"_s, u"frase,"_s, u"anzi:"_s, u"ciao,"_s,
                                 u"mondo!"_s}));
}

void TestSynthEspeak::voiceVariantsSoundDifferent()
{
    // The four characters' voices; the same words must not come out the same.
    const QString sentence = u"C'era una volta un piccolo drago."_s;
    QList<QList<qint16>> voices;
    // Rate, pitch and range stay at their defaults, so the variant is the only setting that
    // differs between the voices.
    for (const QString& variant : {u"m3"_s, u"f4"_s, u"m7"_s, u"robosoft"_s}) {
        VoiceSettings voice;
        voice.variant = variant;
        const SynthesizedSpeech speech = m_synthesizer.synthesize(sentence, voice);
        // The level is checked first because a variant the library cannot load might give silence,
        // which would also differ from the others.
        QVERIFY2(meanLevel(speech.samples, 0, speech.samples.size()) > 300, qPrintable(variant));
        QVERIFY(!voices.contains(speech.samples));
        voices.append(speech.samples);
    }
    // The rate is applied after every voice change: a slower rate gives longer speech.
    VoiceSettings slow;
    slow.variant = u"m3"_s;
    slow.rate = 100;
    VoiceSettings fast = slow;
    fast.rate = 300;
    const qsizetype slowLength = m_synthesizer.synthesize(sentence, slow).samples.size();
    const qsizetype fastLength = m_synthesizer.synthesize(sentence, fast).samples.size();
    // Three times the rate is asked for and more than twice the length is demanded; the margin
    // allows for parts of the speech that do not shrink in proportion.
    QVERIFY2(slowLength > fastLength * 2,
             qPrintable(u"%1 vs %2"_s.arg(slowLength).arg(fastLength)));
}

void TestSynthEspeak::streamingMatchesTheWholeAndCanBeStopped()
{
    const QString text = u"Il drago volò sopra il mare.\\Mrk=4\\ Poi tornò a casa."_s;
    // The collected form of the same speech serves as the reference for the length and the mark of
    // the streamed one.
    const SynthesizedSpeech whole = m_synthesizer.synthesize(text, m_voice);
    QList<qint16> streamed;
    QList<SpeechMark> marks;
    int chunks = 0;
    // The callback gets the samples piece by piece, with the marks and words that belong to each
    // piece. They are copied right away, and returning true asks for more.
    const bool complete = m_synthesizer.synthesize(
        text, m_voice,
        [&](const qint16* samples, qsizetype count, const QList<SpeechMark>& chunkMarks,
            const QList<SpeechWord>&) {
            streamed.append(QList<qint16>(samples, samples + count));
            marks += chunkMarks;
            ++chunks;
            return true;
        });
    QVERIFY(complete);
    // More than ten pieces show that the speech is handed over while it is being made and not in
    // one block at the end.
    QVERIFY(chunks > 10);
    // espeak-ng varies its timing a little from call to call.
    QVERIFY(std::abs(streamed.size() - whole.samples.size()) < rate / 10);
    QCOMPARE(marks.size(), 1);
    // Marks in a piece count from the start of the whole speech, not of the piece; that is why
    // they can be compared with the collected form directly.
    QVERIFY(std::abs(marks.at(0).sample - whole.marks.at(0).sample) < rate / 10);

    qsizetype beforeStop = 0;
    // The callback asks to stop once half a second has been delivered, and synthesize reports the
    // early end by returning false.
    const bool stoppedEarly = !m_synthesizer.synthesize(
        text, m_voice, [&](const qint16*, qsizetype count, const auto&, const auto&) {
            beforeStop += count;
            return beforeStop < rate / 2;
        });
    QVERIFY(stoppedEarly);
    // The piece that crosses the limit is still counted, so the sum may pass half a second. It
    // must stay well under the full length, or the stop came too late to be of use.
    QVERIFY(beforeStop < whole.samples.size() / 2);
    // The library is usable again at once after a stop.
    const SynthesizedSpeech again = m_synthesizer.synthesize(text, m_voice);
    QVERIFY(std::abs(again.samples.size() - whole.samples.size()) < rate / 10);
    // One mark, not two: nothing of the stopped speech may turn up in the next one.
    QCOMPARE(again.marks.size(), 1);
}

void TestSynthEspeak::hostileTextsDoNotCrash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("audible");

    // The NUL characters are appended as QChar values, so they are really inside the string. Code
    // that passed it on as a C string would lose "due".
    QTest::newRow("NUL characters inside the words")
        << (u"Uno"_s + QChar(0) + u"due"_s + QChar(0)) << true;
    QTest::newRow("emoji between words") << u"Il gatto 😀🐱 dorme 👍🏽."_s << true;
    QTest::newRow("scripts the Italian voice cannot read")
        << u"Ciao 你好 مرحبا שלום こんにちは ok"_s << true;
    // If the break were obeyed, its fifty seconds of silence would pull the mean level down; as
    // story text the tags are read aloud instead.
    QTest::newRow("synthesizer markup written in the story")
        << u"<speak><break time=\"50s\"/><audio src=\"/etc/passwd\"/>&amp;</speak>"_s << true;
    // Nothing needs to be heard for this text and the next two, but the bookmark behind them must
    // still be reported.
    QTest::newRow("only punctuation") << u"... ,,, !!! ???"_s << false;
    QTest::newRow("only blanks") << u"   \t\n  "_s << false;
    QTest::newRow("the empty text") << QString() << false;
    // With no blank to cut at, the word has to pass through the library's handling of long words
    // as it is.
    QTest::newRow("a single very long word") << QString(5000, u'a') << true;
    QTest::newRow("private use and unassigned code points")
        << (u"a"_s + QChar(0xe000) + QChar(0xfdd0) + QChar(0xfffd) + u"b"_s) << true;
}

void TestSynthEspeak::hostileTextsDoNotCrash()
{
    QFETCH(QString, text);
    QFETCH(bool, audible);
    // The appended bookmark shows that the synthesis went through the whole text: it is reported
    // when the end is reached.
    const SynthesizedSpeech speech = m_synthesizer.synthesize(text + u"\\Mrk=9\\"_s, m_voice);
    // The limit is lower than for ordinary sentences, since some of these texts are partly
    // unspeakable and leave more silence.
    if (audible)
        QVERIFY(meanLevel(speech.samples, 0, speech.samples.size()) > 100);
    // Also holds for the silent rows, because a reading waits for its bookmark to go on to the
    // next entry.
    QCOMPARE(speech.marks.size(), 1);
    QCOMPARE(speech.marks.at(0).bookmarkId, 9);
    // Speech goes on: the next utterance is normal.
    QVERIFY(meanLevel(m_synthesizer.synthesize(u"Avanti."_s, m_voice).samples, 0, rate) > 300);
}

void TestSynthEspeak::aHundredThousandCharactersAreSpoken()
{
    QString text;
    while (text.size() < 100000)
        text += u"Il lupo cattivo corse nel bosco. "_s;
    // The loop adds whole sentences and ends a little above the limit; this cuts the text to the
    // exact length, wherever that falls in a word.
    text.truncate(100000);
    qint64 samples = 0;
    qint64 lastMarkSample = -1;
    bool startedAudibly = false;
    // The streaming form is used because the speech is too long to collect. The counters outside
    // the callback are what is kept of it.
    const bool complete = m_synthesizer.synthesize(
        text + u"\\Mrk=1\\"_s, m_voice,
        [&](const qint16* chunk, qsizetype count, const QList<SpeechMark>& marks,
            const QList<SpeechWord>&) {
            // Only count: the whole would be some hundred megabytes.
            if (samples < rate && count > 0)
                startedAudibly = startedAudibly || *std::max_element(chunk, chunk + count) > 1000;
            // Comes after the check above, which needs the position where the piece begins. Added
            // earlier, the first piece would already count as later than it is.
            samples += count;
            for (const SpeechMark& mark : marks)
                lastMarkSample = mark.sample;
            return true;
        });
    QVERIFY(complete);
    // Looks at pieces that begin in the first second, so a long text has to start speaking at once
    // and not after a long silence.
    QVERIFY(startedAudibly);
    // About 15 characters a second at this rate: well over an hour of speech.
    QVERIFY2(samples > qint64(rate) * 3600, qPrintable(QString::number(samples)));
    // The mark at the end of the text must fall into the last second of the sound, which shows
    // that positions have not drifted over more than an hour.
    QVERIFY(lastMarkSample > samples - rate);
}

void TestSynthEspeak::sentencesEndOnAFallingTune_data()
{
    // VoiceSettings can be a column because it is declared as a metatype at the top.
    QTest::addColumn<VoiceSettings>("voice");
    QTest::addColumn<QString>("sentence");

    // The voices of the four characters, but the monotone robot, and two slow and fast ones.
    const QString king = u"C'era una volta un re che aveva tre figlie"_s;
    const QString mouse = u"Toti non andrà al consueto riposo perchè tutti sono in faccende"_s;
    // The three numbers are the words per minute, the pitch and the range, in the order voiceOf
    // takes them.
    QTest::newRow("the genie") << voiceOf(u"m7"_s, 160, 60, 60) << king;
    QTest::newRow("the wizard") << voiceOf(u"m3"_s, 140, 15, 50) << king;
    QTest::newRow("the parrot") << voiceOf(u"f4"_s, 190, 90, 60) << mouse;
    QTest::newRow("the genie on another sentence") << voiceOf(u"m7"_s, 160, 60, 60) << mouse;
    QTest::newRow("a slow voice") << voiceOf(u"m7"_s, 120, 50, 50) << king;
    QTest::newRow("a fast voice") << voiceOf(u"m7"_s, 240, 50, 50) << king;
}

void TestSynthEspeak::sentencesEndOnAFallingTune()
{
    QFETCH(VoiceSettings, voice);
    QFETCH(QString, sentence);
    // These tags make each text a full entry: the mark followed by a pause is what closes the
    // sentence, and the texts themselves carry no full stop.
    const QString tags = u"\\Mrk=1\\\\Pau=1000\\"_s;
    const QString next = u" La più piccola era la più bella"_s;

    // As in a reading, each sentence follows another: espeak-ng carries a little of one
    // sentence's end into the next one's start.
    m_synthesizer.synthesize(next + tags, voice);
    const SynthesizedSpeech entry = m_synthesizer.synthesize(sentence + tags, voice);
    // Needed for its beginning: the silence before its first sound is part of what is heard
    // between two sentences.
    const SynthesizedSpeech nextEntry = m_synthesizer.synthesize(next + tags, voice);
    QCOMPARE(entry.marks.size(), 1);
    const qint64 mark = entry.marks.first().sample;
    // The recording goes on through the pause, so the end of the voice has to be looked for.
    const qint64 spokenEnd = voiceEnd(entry.samples, entry.samples.size());

    // espeak-ng alone reading the sentence with its full stop.
    const QList<qint16> alone = speakDirectly(m_synthesizer, (sentence + u'.').toUtf8(), voice);
    // The sentence and the next, each with its mark and pause given as plain SSML, as the
    // voice had them before.
    const auto plain = [](const QString& words) {
        return (words + u"<mark name=\"1\"/><break time=\"1000ms\"/>"_s).toUtf8();
    };
    // The same order as the three calls above, so both sides carry over the same things from the
    // sentence before. Index 1 is the sentence measured and index 2 the one after it.
    const QList<QList<qint16>> level = DirectEspeak::speakInTurn(
        m_synthesizer, {plain(next), plain(sentence), plain(next)}, voice);

    const double entryPitch = endPitch(entry.samples, entry.samples.size());
    const double alonePitch = endPitch(alone, alone.size());
    const double levelPitch = endPitch(level.at(1), level.at(1).size());
    qInfo("end of the voice: %.0f Hz as entry, %.0f Hz alone, %.0f Hz with a level end", entryPitch,
          alonePitch, levelPitch);
    // Makes sure that a pitch was found on both sides before they are compared; the tolerance
    // below is a share of alonePitch.
    QVERIFY(alonePitch > 0.0 && entryPitch > 0.0);
    // Eight percent is a little more than one semitone, for example 8 Hz at 100 Hz.
    QVERIFY2(std::abs(entryPitch - alonePitch) < alonePitch * 0.08,
             qPrintable(u"%1 Hz against %2 Hz"_s.arg(entryPitch).arg(alonePitch)));

    // The bookmark is reached where the voice ends, as it was before (a breathy voice trails
    // on a little after its mark).
    const SynthesizedSpeech levelMarks = m_synthesizer.synthesize(sentence + u"\\Mrk=1\\"_s, voice);
    QCOMPARE(levelMarks.marks.size(), 1);
    // How long the voice sounds on after the mark when no pause follows, and thus no sentence
    // element is used. Breathy voices need this as their own reference.
    const qint64 levelTrail =
        voiceEnd(levelMarks.samples, levelMarks.samples.size()) - levelMarks.marks.first().sample;
    // Both numbers are distances from a mark to the end of the voice, and they may differ by 30
    // ms. A mark that came early or late would make the reading go on at the wrong time.
    QVERIFY2(std::abs((spokenEnd - mark) - levelTrail) < rate * 30 / 1000,
             qPrintable(u"mark %1, voice ends %2, before %3 samples after the mark"_s.arg(mark)
                            .arg(spokenEnd)
                            .arg(levelTrail)));

    // The silence heard from the end of one sentence's voice to the start of the next stays
    // what it was, within 50 ms.
    const auto lead = [](const QList<qint16>& samples) {
        // Counts samples until one is louder than 300, so faint noise before the first sound still
        // counts as silence. If none is louder, the whole length is returned.
        qint64 at = 0;
        while (at < samples.size() && std::abs(int(samples.at(at))) <= 300)
            ++at;
        return at;
    };
    // The silence between two sentences has two parts: what is left of this recording after the
    // voice ends, and what the next one begins with.
    const qint64 gap = entry.samples.size() - spokenEnd + lead(nextEntry.samples);
    // The same sum for the plain SSML, from the second and third recordings.
    const qint64 levelGap =
        level.at(1).size() - voiceEnd(level.at(1), level.at(1).size()) + lead(level.at(2));
    qInfo("silence between two sentences: %lld ms, before: %lld ms", gap * 1000 / rate,
          levelGap * 1000 / rate);
    QVERIFY2(std::abs(gap - levelGap) < rate * 50 / 1000,
             qPrintable(u"%1 samples against %2"_s.arg(gap).arg(levelGap)));
}

void TestSynthEspeak::questionsEndRising_data()
{
    QTest::addColumn<VoiceSettings>("voice");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<bool>("question");

    // The four characters' voices, as their files give them.
    const QList<std::pair<const char*, VoiceSettings>> voices = {
        {"Genie", voiceOf(u"m7"_s, 160, 60, 60)},
        {"Merlin", voiceOf(u"m3"_s, 140, 25, 50)},
        {"Peedy", voiceOf(u"f4"_s, 190, 90, 60)},
        {"Robby", voiceOf(u"robosoft"_s, 150, 80, 0)},
    };
    // The guillemet and the dash test that the question is recognised when its mark is not the
    // last character or the sentence does not open with a letter. The exclamation has the same
    // words but must not rise.
    const QList<std::tuple<const char*, QString, bool>> sentences = {
        {"a question", u"Domani andremo tutti insieme al mercato?"_s, true},
        {"a question in guillemets", u"«Domani andremo tutti insieme al mercato?»"_s, true},
        {"a question after a dash", u"— Domani andremo tutti insieme al mercato?"_s, true},
        {"an exclamation", u"Domani andremo tutti insieme al mercato!"_s, false},
    };
    // Crosses the four voices with the four sentences into sixteen rows, each named after both so
    // that a failure tells which pair it was.
    for (const auto& [name, voice] : voices) {
        for (const auto& [kind, sentence, question] : sentences)
            QTest::addRow("%s, %s", name, kind) << voice << sentence << question;
    }
}

namespace {

// The last stress and the end are kept as distances from the sentence's own middle pitch, so a
// deep voice and a high one can be judged by the same limits.
struct Tune
{
    double mean = 0.0;       // Hz, the sentence's median pitch
    double lastStress = 0.0; // semitones against the mean
    double end = 0.0;        // semitones against the mean
};

Tune tuneOf(EspeakSynthesizer& synthesizer, const QString& sentence, const VoiceSettings& voice)
{
    // The tags make it an entry of a script, so the tune is measured on the sentence form the
    // program uses when reading.
    const SynthesizedSpeech speech =
        synthesizer.synthesize(sentence + u"\\Mrk=1\\\\Pau=1000\\"_s, voice);
    // The pitch is measured up to here, so the pause after the sentence has no part in it.
    const qint64 stop = voiceEnd(speech.samples, speech.samples.size());
    Tune tune;
    tune.mean = SpeechPitch::medianPitch(speech.samples, 0, stop, rate);
    const double stressed = SpeechPitch::lastStressPitch(speech.samples, stop, rate);
    const double end = SpeechPitch::endPitch(speech.samples, stop, rate);
    // A semitone distance is the logarithm of a ratio and needs two pitches above zero. If one was
    // not found, both distances stay at 0.0.
    if (tune.mean > 0.0 && stressed > 0.0 && end > 0.0) {
        tune.lastStress = SpeechPitch::semitones(stressed, tune.mean);
        tune.end = SpeechPitch::semitones(end, tune.mean);
    }
    return tune;
}

} // namespace

void TestSynthEspeak::questionsEndRising()
{
    QFETCH(VoiceSettings, voice);
    QFETCH(QString, sentence);
    QFETCH(bool, question);
    // The same words as a statement, for comparison.
    const Tune statement =
        tuneOf(m_synthesizer, u"Domani andremo tutti insieme al mercato."_s, voice);
    const Tune tune = tuneOf(m_synthesizer, sentence, voice);
    // The middle pitch must have been found for both sentences, since the distances are taken from
    // it.
    QVERIFY(statement.mean > 0.0 && tune.mean > 0.0);
    qInfo("pitch: mean %.0f Hz, last stress %+.1f st, end %+.1f st; the statement: mean %.0f Hz, "
          "last stress %+.1f st, end %+.1f st",
          tune.mean, tune.lastStress, tune.end, statement.mean, statement.lastStress,
          statement.end);
    // The question is judged against the statement and not against zero: if the statement ends 5
    // semitones below its middle, the question must end less than 3 below its own.
    if (question) {
        // A question ends clearly higher than the same words said as a statement (Merlin's deep
        // voice still ends a little below its middle: the figure is printed above).
        QVERIFY2(tune.end - statement.end > 2.0, qPrintable(QString::number(tune.end)));
    } else if (voice.range > 0) {
        // An exclamation keeps the fall of a sentence's end (the robot's monotone has none).
        QVERIFY2(tune.end < 0.0, qPrintable(QString::number(tune.end)));
    }
}

namespace {

// Gets the sounds the library chose for a text by letting it write its phoneme trace into a
// temporary file and reading that back. Phonemes can be compared exactly, unlike samples, whose
// timing varies between calls.
QString phonemesOf(EspeakSynthesizer& synthesizer, const QString& tagged,
                   const VoiceSettings& voice)
{
    QTemporaryFile file;
    if (!file.open())
        return {};
    // The stream gets a duplicate of the descriptor, so closing it leaves the temporary file's own
    // handle open for reading.
    FILE* trace = fdopen(dup(file.handle()), "w");
    // The trace is a setting of the library, not of this synthesizer, so it stays in force until
    // it is taken back.
    espeak_SetPhonemeTrace(espeakPHONEMES_SHOW, trace);
    synthesizer.synthesize(tagged, voice);
    // Has to happen before fclose, or the library would go on writing to a closed stream in the
    // next synthesis.
    espeak_SetPhonemeTrace(0, nullptr);
    // Closing also writes out what the stream still holds in its buffer; reading the file before
    // that could miss the end of the trace.
    fclose(trace);
    // The duplicate shares its file position with the original, which now stands behind the text
    // written.
    file.seek(0);
    // Runs of blanks and line breaks become one blank, so the place where the library breaks its
    // lines does not matter for the comparison.
    return QString::fromUtf8(file.readAll()).simplified();
}

} // namespace

void TestSynthEspeak::theVoiceSaysWhatAReaderSays_data()
{
    // The reference is a wording to be spoken and not the text the program must produce. Two
    // spellings that sound the same are equally good.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("reference");

    // Sentences of the shared stories and the cases that the voice used to read wrongly, with
    // the wording a reader would use.
    QTest::newRow("footnote after a title") << u"IL TOPO.[1]"_s << u"IL TOPO."_s;
    QTest::newRow("footnote inside a sentence")
        << u"giardino dell'Orco[2] a pigliare un po' di cavolo"_s
        << u"giardino dell'Orco a pigliare un po' di cavolo"_s;
    QTest::newRow("ch'egli") << u"e vide ch'egli era morto"_s << u"e vide chegli era morto"_s;
    QTest::newRow("ch'io") << u"Vedi ch'io non mento"_s << u"Vedi chio non mento"_s;
    QTest::newRow("ch'ella") << u"disse ch’ella era stanca"_s << u"disse chella era stanca"_s;
    QTest::newRow("ch'essa") << u"pensò ch'essa dormisse"_s << u"pensò chessa dormisse"_s;
    QTest::newRow("ch'i'") << u"quel ch'i' ho"_s << u"quel chi ho"_s;
    QTest::newRow("gl'italiani") << u"tutti gl'italiani"_s << u"tutti glitaliani"_s;
    QTest::newRow("n' before a blank") << u"se n' avvedesse"_s << u"se ne avvedesse"_s;
    QTest::newRow("the first of May") << u"_1° maggio._"_s << u"primo maggio."_s;
    // The digit stays in the reference, so the library reads it on both sides and only the sign
    // before it is tested.
    QTest::newRow("a number sign") << u"la casa n° 5"_s << u"la casa numero 5"_s;
    QTest::newRow("a separator") << u"* * *"_s << u""_s;
    QTest::newRow("a tale's heading") << u"NOVELLA I"_s << u"novella prima"_s;
    QTest::newRow("a chapter's heading") << u"CAPITOLO VI"_s << u"capitolo sesto"_s;
    QTest::newRow("a title, kept in its sentence by the splitter")
        << u"Il Sig. Rossi salutò il dott. Bianchi"_s
        << u"Il signor Rossi salutò il dottor Bianchi"_s;
    QTest::newRow("a saint") << u"La festa di S. Giovanni"_s << u"La festa di San Giovanni"_s;
    QTest::newRow("etcetera") << u"Mele, pere ecc. e poi noci"_s
                              << u"Mele, pere eccetera e poi noci"_s;
    QTest::newRow("a page") << u"Vedi pag. 5 e cap. 2"_s << u"Vedi pagina 5 e capitolo 2"_s;
    QTest::newRow("initials") << u"Musica di G. Verdi"_s << u"Musica di G Verdi"_s;
    // The reference writes the hour as a word and leaves the minutes as digits; both forms have to
    // give the same sounds.
    QTest::newRow("a time of day")
        << u"Partì alle 3.30 in punto"_s << u"Partì alle tre e 30 in punto"_s;
    // Checks that the stop in the number is taken as a thousands separator, which gives "mille"
    // and not a one followed by a decimal or a time.
    QTest::newRow("a thousand lire, kept whole by the splitter")
        << u"Costava 1.000 lire"_s << u"Costava mille lire"_s;
    QTest::newRow("a footnote in small Roman numerals")
        << u"disse la fata[iii] al re"_s << u"disse la fata al re"_s;
    QTest::newRow("gh'") << u"gh'era una volta"_s << u"ghera una volta"_s;
    QTest::newRow("st'") << u"st'anno è buono"_s << u"stanno è buono"_s;
    QTest::newRow("'n") << u"dammene 'n po'"_s << u"dammene in po'"_s;
    QTest::newRow("'l") << u"guarda 'l sole"_s << u"guarda il sole"_s;
    // Before the o of occhi an i is put back, because "gl" directly before that vowel would sound
    // hard; in gl'italiani the word brings its own i.
    QTest::newRow("gl' before a vowel is soft") << u"tutti gl'occhi"_s << u"tutti gliocchi"_s;
    QTest::newRow("the second of a list") << u"il 2° giorno"_s << u"il secondo giorno"_s;
    QTest::newRow("the tenth") << u"il 10º piano"_s << u"il decimo piano"_s;
    QTest::newRow("a chapter's heading in small letters") << u"Capitolo I"_s << u"capitolo primo"_s;
    QTest::newRow("a part's heading in small letters") << u"Parte II"_s << u"parte seconda"_s;
    QTest::newRow("a section sign") << u"vedi § 3"_s << u"vedi paragrafo 3"_s;
    // With a small letter the library reads the word by Italian rules, which is what this row and
    // the next ask for.
    QTest::newRow("a capitalised dialect word is not read in English")
        << u"Poi venne Lee col carro"_s << u"Poi venne lee col carro"_s;
    QTest::newRow("nor a name that opens the sentence")
        << u"Sean tornò a casa"_s << u"sean tornò a casa"_s;
    QTest::newRow("an ampersand") << u"Rossi & figli"_s << u"Rossi e figli"_s;
}

void TestSynthEspeak::theVoiceSaysWhatAReaderSays()
{
    QFETCH(QString, shown);
    QFETCH(QString, reference);
    // Both texts get the same tags and voice, so a difference in the phonemes can come from
    // nothing but the words.
    const QString tags = u"\\Mrk=1\\\\Pau=1000\\"_s;
    const QString heard = phonemesOf(m_synthesizer, shown + tags, m_voice);
    const QString expected = phonemesOf(m_synthesizer, reference + tags, m_voice);
    QCOMPARE(heard, expected);
}

void TestSynthEspeak::theUsersLexiconIsHeard()
{
    const QString tags = u"\\Mrk=1\\\\Pau=1000\\"_s;
    // The list goes into a copy, because the reference below has to be spoken without one.
    VoiceSettings voice = m_voice;
    // The second entry spans two words, so the numeral is read as "sesto" as part of the whole
    // name.
    voice.lexicon = Lexicon(
        {{u"ONU"_s, u"o enne u"_s, true, false}, {u"Paolo VI"_s, u"Paolo sesto"_s, true, false}});
    const QString shown = u"Paolo VI parlò all'ONU."_s;
    const QString heard = phonemesOf(m_synthesizer, shown + tags, voice);
    // The reference spells out the spoken forms and uses the voice without the list, so the list
    // must have the same effect as writing the words that way.
    QCOMPARE(heard,
             phonemesOf(m_synthesizer, u"Paolo sesto parlò all'o enne u."_s + tags, m_voice));
    // The counter-check: without the list the same sentence sounds different, so the match above
    // is due to the entries and not to the built-in wording.
    QVERIFY(heard != phonemesOf(m_synthesizer, shown + tags, m_voice));
}

// The speech is checked as samples in memory, so neither a window nor a sound device is asked for
// here.
QTEST_GUILESS_MAIN(TestSynthEspeak)
#include "tst_synth_espeak.moc"
