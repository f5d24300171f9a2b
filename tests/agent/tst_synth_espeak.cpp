// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/SpeechText.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int rate = EspeakSynthesizer::sampleRate;

// Mean absolute amplitude of [begin, end).
double meanLevel(const QList<qint16>& samples, qint64 begin, qint64 end)
{
    begin = std::clamp<qint64>(begin, 0, samples.size());
    end = std::clamp<qint64>(end, begin, samples.size());
    if (end == begin)
        return 0.0;
    double sum = 0.0;
    for (qint64 i = begin; i < end; ++i)
        sum += std::abs(int(samples.at(i)));
    return sum / double(end - begin);
}

// Length of the longest run of exact silence.
qint64 longestSilence(const QList<qint16>& samples)
{
    qint64 longest = 0;
    qint64 run = 0;
    for (qint16 sample : samples) {
        run = sample == 0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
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
    void everyBookmarkIsReported_data();
    void everyBookmarkIsReported();
    void wordsMapBackToThePlainText();
    void voiceVariantsSoundDifferent();
    void streamingMatchesTheWholeAndCanBeStopped();
    void hostileTextsDoNotCrash_data();
    void hostileTextsDoNotCrash();
    void aHundredThousandCharactersAreSpoken();

private:
    EspeakSynthesizer m_synthesizer;
    VoiceSettings m_voice;
};

void TestSynthEspeak::initTestCase()
{
    QVERIFY2(m_synthesizer.isAvailable(), "espeak-ng with its Italian voice must be installed");
    QCOMPARE(EspeakSynthesizer::voiceName(m_voice), u"it"_s);
    m_voice.variant = u"m7"_s;
    QCOMPARE(EspeakSynthesizer::voiceName(m_voice), u"it+m7"_s);
}

void TestSynthEspeak::marksStandWhereTheWordsEnd()
{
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
    QVERIFY(meanLevel(speech.samples, 0, one.sample) > 300);
    QCOMPARE(meanLevel(speech.samples, one.sample, one.sample + rate * 95 / 100), 0.0);
    // "Due" then bookmark 2 a second and a word later, then the last pause.
    QVERIFY(two.sample > one.sample + rate);
    QVERIFY(meanLevel(speech.samples, one.sample + rate, two.sample) > 300);
    QCOMPARE(meanLevel(speech.samples, two.sample, two.sample + rate * 95 / 100), 0.0);
    QVERIFY(speech.samples.size() >= two.sample + rate * 95 / 100);
}

void TestSynthEspeak::aSecondOfPauseIsASecondOfSilence()
{
    const SynthesizedSpeech withPause =
        m_synthesizer.synthesize(u"Ciao\\Pau=1000\\ amici"_s, m_voice);
    const SynthesizedSpeech without = m_synthesizer.synthesize(u"Ciao amici"_s, m_voice);
    const qint64 added = withPause.samples.size() - without.samples.size();
    QVERIFY2(std::abs(added - rate) < rate / 10, qPrintable(QString::number(added)));
    const qint64 silence = longestSilence(withPause.samples);
    QVERIFY2(std::abs(silence - rate) < rate / 20, qPrintable(QString::number(silence)));
}

void TestSynthEspeak::pausesAloneGiveExactSilence()
{
    const SynthesizedSpeech speech =
        m_synthesizer.synthesize(u"\\Mrk=5\\\\Pau=100\\\\Mrk=6\\\\Pau=200\\"_s, m_voice);
    QCOMPARE(meanLevel(speech.samples, 0, speech.samples.size()), 0.0);
    QCOMPARE(speech.marks.size(), 2);
    QCOMPARE(speech.marks.at(0).bookmarkId, 5);
    QCOMPARE(speech.marks.at(1).bookmarkId, 6);
    const qint64 between = speech.marks.at(1).sample - speech.marks.at(0).sample;
    QVERIFY2(std::abs(between - rate / 10) < rate / 100, qPrintable(QString::number(between)));
}

void TestSynthEspeak::aPauseBeforeTheFirstWordIsHeard()
{
    // The greeting's remarks begin with a pause ("\\Pau=150\\scegli il testo...").
    const SynthesizedSpeech withPause =
        m_synthesizer.synthesize(u"\\Pau=400\\Ciao\\Mrk=1\\ amici"_s, m_voice);
    const SynthesizedSpeech without = m_synthesizer.synthesize(u"Ciao\\Mrk=1\\ amici"_s, m_voice);
    QCOMPARE(meanLevel(withPause.samples, 0, rate * 4 / 10), 0.0);
    QCOMPARE(withPause.marks.size(), 1);
    QCOMPARE(without.marks.size(), 1);
    const qint64 shift = withPause.marks.at(0).sample - without.marks.at(0).sample;
    QVERIFY2(std::abs(shift - rate * 4 / 10) < rate / 50, qPrintable(QString::number(shift)));
    QVERIFY(!withPause.words.isEmpty());
    QVERIFY(withPause.words.at(0).sample >= rate * 4 / 10);
}

void TestSynthEspeak::everyBookmarkIsReported_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint32>>("bookmarks");

    QTest::newRow("marks between sentences")
        << u"Uno.\\Mrk=1\\Due.\\Mrk=2\\ Tre.\\Mrk=3\\"_s << QList<qint32>{1, 2, 3};
    QTest::newRow("a mark after a full stop and a blank")
        << u"Il drago volò sopra il mare. \\Mrk=4\\Poi tornò a casa."_s << QList<qint32>{4};
    QTest::newRow("a script entry ending in a question mark")
        << u"Dove sei?\\Mrk=7\\\\Pau=1000\\"_s << QList<qint32>{7};
    QTest::newRow("a script entry ending in a full stop")
        << u"Eccomi.\\Mrk=8\\\\Pau=1000\\"_s << QList<qint32>{8};
    QTest::newRow("marks side by side") << u"a\\Mrk=1\\\\Mrk=2\\ b"_s << QList<qint32>{1, 2};
    QTest::newRow("marks without words") << u"\\Mrk=1\\\\Mrk=2\\"_s << QList<qint32>{1, 2};
}

void TestSynthEspeak::everyBookmarkIsReported()
{
    QFETCH(QString, text);
    QFETCH(QList<qint32>, bookmarks);
    for (int round = 0; round < 2; ++round) {
        QList<qint32> reported;
        qint64 previous = -1;
        for (const SpeechMark& mark : m_synthesizer.synthesize(text, m_voice).marks) {
            reported.append(mark.bookmarkId);
            QVERIFY(mark.sample >= previous);
            previous = mark.sample;
        }
        QCOMPARE(reported, bookmarks);
    }
}

void TestSynthEspeak::wordsMapBackToThePlainText()
{
    const QString tagged = u"L'uomo & la <volpe>\\Mrk=3\\ \"corrono\" in città."_s;
    const QString plain = SpeechText::plainText(tagged);
    const SynthesizedSpeech speech = m_synthesizer.synthesize(tagged, m_voice);
    QStringList heard;
    qint64 previous = -1;
    for (const SpeechWord& word : speech.words) {
        QVERIFY(word.start >= 0 && word.length > 0 && word.start + word.length <= plain.size());
        QVERIFY(word.sample >= previous);
        previous = word.sample;
        heard.append(plain.mid(word.start, word.length));
    }
    for (const QString& expected : {u"L'uomo"_s, u"la"_s, u"città."_s})
        QVERIFY2(heard.contains(expected), qPrintable(heard.join(u'|')));
    QVERIFY2(std::any_of(heard.begin(), heard.end(),
                         [](const QString& word) { return word.contains(u"corrono"_s); }),
             qPrintable(heard.join(u'|')));
    QCOMPARE(speech.marks.size(), 1);

    // espeak-ng reports "è" as if it stood inside "Questa"; the balloon gets it where it is.
    const QString sentence = u"Questa è la frase, anzi: ciao,mondo!"_s;
    QStringList words;
    for (const SpeechWord& word : m_synthesizer.synthesize(sentence, m_voice).words)
        words.append(sentence.mid(word.start, word.length));
    QCOMPARE(words, QStringList({u"Questa"_s, u"è"_s, u"la"_s, u"frase,"_s, u"anzi:"_s, u"ciao,"_s,
                                 u"mondo!"_s}));
}

void TestSynthEspeak::voiceVariantsSoundDifferent()
{
    // The four characters' voices; the same words must not come out the same.
    const QString sentence = u"C'era una volta un piccolo drago."_s;
    QList<QList<qint16>> voices;
    for (const QString& variant : {u"m3"_s, u"f4"_s, u"m7"_s, u"robosoft"_s}) {
        VoiceSettings voice;
        voice.variant = variant;
        const SynthesizedSpeech speech = m_synthesizer.synthesize(sentence, voice);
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
    QVERIFY2(slowLength > fastLength * 2,
             qPrintable(u"%1 vs %2"_s.arg(slowLength).arg(fastLength)));
}

void TestSynthEspeak::streamingMatchesTheWholeAndCanBeStopped()
{
    const QString text = u"Il drago volò sopra il mare.\\Mrk=4\\ Poi tornò a casa."_s;
    const SynthesizedSpeech whole = m_synthesizer.synthesize(text, m_voice);
    QList<qint16> streamed;
    QList<SpeechMark> marks;
    int chunks = 0;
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
    QVERIFY(chunks > 10);
    // espeak-ng varies its timing a little from call to call.
    QVERIFY(std::abs(streamed.size() - whole.samples.size()) < rate / 10);
    QCOMPARE(marks.size(), 1);
    QVERIFY(std::abs(marks.at(0).sample - whole.marks.at(0).sample) < rate / 10);

    qsizetype beforeStop = 0;
    const bool stoppedEarly = !m_synthesizer.synthesize(
        text, m_voice, [&](const qint16*, qsizetype count, const auto&, const auto&) {
            beforeStop += count;
            return beforeStop < rate / 2;
        });
    QVERIFY(stoppedEarly);
    QVERIFY(beforeStop < whole.samples.size() / 2);
    // The library is usable again at once after a stop.
    const SynthesizedSpeech again = m_synthesizer.synthesize(text, m_voice);
    QVERIFY(std::abs(again.samples.size() - whole.samples.size()) < rate / 10);
    QCOMPARE(again.marks.size(), 1);
}

void TestSynthEspeak::hostileTextsDoNotCrash_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("audible");

    QTest::newRow("NUL characters inside the words")
        << (u"Uno"_s + QChar(0) + u"due"_s + QChar(0)) << true;
    QTest::newRow("emoji between words") << u"Il gatto 😀🐱 dorme 👍🏽."_s << true;
    QTest::newRow("scripts the Italian voice cannot read")
        << u"Ciao 你好 مرحبا שלום こんにちは ok"_s << true;
    QTest::newRow("synthesizer markup written in the story")
        << u"<speak><break time=\"50s\"/><audio src=\"/etc/passwd\"/>&amp;</speak>"_s << true;
    QTest::newRow("only punctuation") << u"... ,,, !!! ???"_s << false;
    QTest::newRow("only blanks") << u"   \t\n  "_s << false;
    QTest::newRow("the empty text") << QString() << false;
    QTest::newRow("a single very long word") << QString(5000, u'a') << true;
    QTest::newRow("private use and unassigned code points")
        << (u"a"_s + QChar(0xe000) + QChar(0xfdd0) + QChar(0xfffd) + u"b"_s) << true;
}

void TestSynthEspeak::hostileTextsDoNotCrash()
{
    QFETCH(QString, text);
    QFETCH(bool, audible);
    const SynthesizedSpeech speech = m_synthesizer.synthesize(text + u"\\Mrk=9\\"_s, m_voice);
    if (audible)
        QVERIFY(meanLevel(speech.samples, 0, speech.samples.size()) > 100);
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
    text.truncate(100000);
    qint64 samples = 0;
    qint64 lastMarkSample = -1;
    bool startedAudibly = false;
    const bool complete = m_synthesizer.synthesize(
        text + u"\\Mrk=1\\"_s, m_voice,
        [&](const qint16* chunk, qsizetype count, const QList<SpeechMark>& marks,
            const QList<SpeechWord>&) {
            // Only count: the whole would be some hundred megabytes.
            if (samples < rate && count > 0)
                startedAudibly = startedAudibly || *std::max_element(chunk, chunk + count) > 1000;
            samples += count;
            for (const SpeechMark& mark : marks)
                lastMarkSample = mark.sample;
            return true;
        });
    QVERIFY(complete);
    QVERIFY(startedAudibly);
    // About 15 characters a second at this rate: well over an hour of speech.
    QVERIFY2(samples > qint64(rate) * 3600, qPrintable(QString::number(samples)));
    QVERIFY(lastMarkSample > samples - rate);
}

QTEST_GUILESS_MAIN(TestSynthEspeak)
#include "tst_synth_espeak.moc"
