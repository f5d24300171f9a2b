// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/PacedVoice.h"
#include "agent/speech/SpeechOutput.h"
#include "audiobook/AudiobookExporter.h"
#include "audiobook/CharacterFileVoice.h"
#include "audiobook/SndfileAudioWriter.h"
#include "core/text/TextFileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sndfile.h>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Exports real audiobooks with espeak-ng into temporary folders and judges them by decoding the
// result with libsndfile. A request built by one helper feeds both the exporter and a separate
// synthesis of the same script, whose length is the yardstick for the exported sound. That length
// is measured once before the tests and shared by them. Other tests cover tags, cancelling,
// failure messages, a file per chapter and progress, and several compare the folder's whole
// listing to catch leftovers.
const QString sampleStory =
    QStringLiteral(FAVOLINO_SOURCE_DIR) + u"/samples/Il faro e la piccola nuvola.txt"_s;

// What libsndfile decodes of a file: every frame is read, not only counted from the header.
struct DecodedFile
{
    // Tells a file libsndfile could not open from one that opened but holds no frames.
    bool opened = false;
    int channels = 0;
    int sampleRate = 0;
    qint64 frames = 0;
    QString title;
    QString artist;

    // The rate is 0 when nothing was opened, so the guard gives 0 seconds and avoids a division by
    // zero.
    double seconds() const { return sampleRate > 0 ? double(frames) / sampleRate : 0.0; }
};

DecodedFile decode(const QString& path)
{
    DecodedFile decoded;
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return decoded;
    decoded.opened = true;
    decoded.channels = info.channels;
    decoded.sampleRate = info.samplerate;
    // libsndfile returns null for a tag that is absent, which leaves the field empty. The text
    // belongs to the open file, so it is copied into a QString before sf_close.
    if (const char* title = sf_get_string(file, SF_STR_TITLE))
        decoded.title = QString::fromUtf8(title);
    if (const char* artist = sf_get_string(file, SF_STR_ARTIST))
        decoded.artist = QString::fromUtf8(artist);
    // sf_readf_short counts frames, not samples, and each frame holds one short per channel, so
    // 4096 stereo frames need 8192 shorts.
    std::vector<short> buffer(4096 * size_t(std::max(info.channels, 1)));
    sf_count_t read = 0;
    while ((read = sf_readf_short(file, buffer.data(), 4096)) > 0)
        decoded.frames += read;
    sf_close(file);
    return decoded;
}

// Builds the settings shared by the export and the reference reading, so that any difference in
// length comes from the export.
AudiobookRequest requestFor(const QString& story, const QString& target)
{
    AudiobookRequest request;
    request.storyPath = story;
    request.targetPath = target;
    // If the character cannot be loaded, default voice settings take its place and the problem
    // text goes unused. Both sides of a length comparison then use the same defaults.
    QString problem;
    request.voice = CharacterFileVoice(QStringLiteral(FAVOLINO_SOURCE_DIR) + u"/characters"_s,
                                       u"Peedy"_s, &problem)
                        .value_or(VoiceSettings{});
    // Not the defaults, so a pace left out of the export would show in its length.
    request.pace = {.rateStep = 1, .sentencePauseMs = 600};
    request.sentenceDelimiters = u".!?\r\n"_s;
    request.rules = SplittingRules::Smart;
    request.paragraphs = ParagraphMode::Automatic;
    return request;
}

// Seconds of sound a reading of the story plays with the request's settings: its script as the
// reading prepares it, each entry synthesized as SpeechOutput does with the voice at that pace.
double readingSeconds(const AudiobookRequest& request)
{
    const PreparedText prepared =
        PrepareText(ReadTextFile, request.storyPath, request.sentenceDelimiters, request.rules,
                    request.paragraphs);
    // The pace is folded into the voice settings here, so rate and pause already count in the
    // samples of each entry.
    const VoiceSettings voice = PacedVoice(request.voice, request.pace);
    EspeakSynthesizer synthesizer;
    qint64 samples = 0;
    for (const QString& entry : prepared.script.SpeechScript)
        samples += synthesizer.synthesize(entry, voice).samples.size();
    // At 22050 samples a second, 441000 samples make 20 seconds.
    return double(samples) / EspeakSynthesizer::sampleRate;
}

// Wires the exporter to the real reader, synthesizer and writer. It receives a function that makes
// writers, not a single writer, so each call yields a fresh one.
AudiobookExporter realExporter()
{
    return AudiobookExporter(ReadTextFile, SpeechOutput::espeakSynthesis(),
                             [] { return std::make_unique<SndfileAudioWriter>(); });
}

// Hidden files are included so that a temporary file with a leading dot would show up too; sorting
// by name makes the list comparable.
QStringList filesIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

} // namespace

// The length tests rely on initTestCase, which Qt Test runs before all the others.
class TestAudiobookExporter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void eachFormatDecodesAsMonoAsLongAsTheReading_data();
    void eachFormatDecodesAsMonoAsLongAsTheReading();
    void theStoryNameGivesTitleAndAuthor();
    void cancellingLeavesNoFileAndTheOlderOneAsItWas();
    void failuresAreToldInItalianAndLeaveNoFile_data();
    void failuresAreToldInItalianAndLeaveNoFile();
    void aFilePerChapterNamesEachChapter();
    void progressGoesForwardToTheEnd();

private:
    // Length in seconds of the sample story read aloud, set once in initTestCase because
    // synthesizing the whole story for every row would be slow.
    double m_readingSeconds = 0.0;
};

void TestAudiobookExporter::initTestCase()
{
    // When initTestCase fails, Qt Test skips the remaining tests, so a machine without the voice
    // reports one clear cause.
    QVERIFY2(EspeakSynthesizer().isAvailable(), "espeak-ng and its Italian voice are needed");
    QTemporaryDir folder;
    // The target name only completes the request; measuring the reading writes no file.
    m_readingSeconds = readingSeconds(requestFor(sampleStory, folder.filePath(u"x.ogg"_s)));
    // The minimum keeps the tolerances meaningful: at 20 seconds, 2 % is 0.4 s and 0.2 % is 40 ms,
    // well above a few milliseconds of timing noise.
    QVERIFY(m_readingSeconds > 20.0);
}

void TestAudiobookExporter::eachFormatDecodesAsMonoAsLongAsTheReading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("sampleRate");
    QTest::newRow("OGG Vorbis at the voice's own rate") << u"faro.ogg"_s << 22050;
    // Opus takes 8000, 12000, 16000, 24000 or 48000 Hz; 24000 is the nearest above the voice's
    // 22050.
    QTest::newRow("Opus resampled to a rate Opus takes") << u"faro.opus"_s << 24000;
    QTest::newRow("MP3 at the voice's own rate") << u"faro.mp3"_s << 22050;
    QTest::newRow("WAV at the voice's own rate") << u"faro.wav"_s << 22050;
    QTest::newRow("no extension gives OGG Vorbis") << u"faro"_s << 22050;
}

void TestAudiobookExporter::eachFormatDecodesAsMonoAsLongAsTheReading()
{
    QFETCH(QString, name);
    QFETCH(int, sampleRate);
    QTemporaryDir folder;
    // The exporter only reads this flag, so a constant false means a run that is never cancelled.
    const std::atomic_bool cancel{false};
    const AudiobookResult result =
        realExporter().run(requestFor(sampleStory, folder.filePath(name)), cancel);
    QVERIFY2(result.finished(), qPrintable(result.message));
    // For the row "faro" this is "faro.ogg", the name the exporter has to report and write.
    const QString written = AudioPathWithExtension(folder.filePath(name));
    QCOMPARE(result.files, QStringList{written});
    // The target must be the only file in the folder, so a working file left behind fails the
    // test.
    QCOMPARE(filesIn(folder.path()), QStringList{QFileInfo(written).fileName()});

    const DecodedFile decoded = decode(written);
    QVERIFY(decoded.opened);
    QCOMPARE(decoded.channels, 1);
    QCOMPARE(decoded.sampleRate, sampleRate);
    qInfo("%s: %.3f s in the file, %.3f s read aloud", qPrintable(name), decoded.seconds(),
          m_readingSeconds);
    // Within 2 % of the reading; what is left over is the encoders' own padding.
    QVERIFY2(
        std::abs(decoded.seconds() - m_readingSeconds) <= 0.02 * m_readingSeconds,
        qPrintable(
            u"%1 s in the file, %2 s read aloud"_s.arg(decoded.seconds()).arg(m_readingSeconds)));
    // espeak-ng's timing varies by a few milliseconds from one synthesis to the next.
    QVERIFY2(
        std::abs(result.audioSeconds() - m_readingSeconds) < 0.002 * m_readingSeconds,
        qPrintable(
            u"%1 s written, %2 s read aloud"_s.arg(result.audioSeconds()).arg(m_readingSeconds)));
}

void TestAudiobookExporter::theStoryNameGivesTitleAndAuthor()
{
    QTemporaryDir folder;
    const QString story = folder.filePath(u"Il faro - Nonna Lù.txt"_s);
    // The tags come from the story's file name, so the sample is copied under a name with an
    // author; the target "faro.ogg" carries none.
    QVERIFY(QFile::copy(sampleStory, story));
    const std::atomic_bool cancel{false};
    const AudiobookResult result =
        realExporter().run(requestFor(story, folder.filePath(u"faro.ogg"_s)), cancel);
    QVERIFY2(result.finished(), qPrintable(result.message));
    const DecodedFile decoded = decode(folder.filePath(u"faro.ogg"_s));
    QCOMPARE(decoded.title, u"Il faro"_s);
    QCOMPARE(decoded.artist, u"Nonna Lù"_s);
}

void TestAudiobookExporter::cancellingLeavesNoFileAndTheOlderOneAsItWas()
{
    QTemporaryDir folder;
    // Puts a file with known content at the target path, so that both overwriting and deleting it
    // can be noticed.
    QFile older(folder.filePath(u"faro.ogg"_s));
    QVERIFY(older.open(QIODevice::WriteOnly));
    older.write("vecchio");
    older.close();
    std::atomic_bool cancel{false};
    int sentences = 0;
    const AudiobookResult result =
        realExporter().run(requestFor(sampleStory, folder.filePath(u"faro.ogg"_s)), cancel,
                           [&](const AudiobookProgress&) {
                               // The flag is raised from inside the second progress call, while
                               // the export is still running. The count must then stay at 2, which
                               // shows that no further progress is reported after cancelling.
                               if (++sentences == 2)
                                   cancel.store(true);
                           });
    QCOMPARE(result.outcome, AudiobookResult::Outcome::Cancelled);
    QCOMPARE(sentences, 2);
    // The older file of the same name is left as it was, and nothing else is there.
    QCOMPARE(filesIn(folder.path()), QStringList{u"faro.ogg"_s});
    // Reopening reads the content from disk again, so a replaced file would show even though its
    // name is the same.
    QVERIFY(older.open(QIODevice::ReadOnly));
    QCOMPARE(older.readAll(), QByteArray("vecchio"));
}

// The temporary folder is not known while the rows are built, so %1 holds its place in the
// messages until the test runs.
void TestAudiobookExporter::failuresAreToldInItalianAndLeaveNoFile_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("message");
    QTest::newRow("a story that is not there")
        << u"/nessuna/storia.txt"_s << u"faro.ogg"_s
        << u"Impossibile leggere la storia \"/nessuna/storia.txt\": il file non esiste o non è "
           u"un testo."_s;
    QTest::newRow("an extension that is not a sound")
        << sampleStory << u"faro.xyz"_s
        << u"Il formato \".xyz\" non è conosciuto: usa .ogg, .opus, .mp3 o .wav."_s;
    // No test step creates "manca", so the export has to refuse it and not make the folder itself.
    QTest::newRow("a folder that is not there")
        << sampleStory << u"manca/faro.ogg"_s
        << u"Impossibile salvare \"%1/manca/faro.ogg\": nella cartella \"%1/manca\" non si può "
           u"scrivere."_s;
    // The test body creates "occupato" as an ordinary file, so the path exists but cannot hold
    // anything.
    QTest::newRow("a file in place of the folder")
        << sampleStory << u"occupato/faro.ogg"_s
        << u"Impossibile salvare \"%1/occupato/faro.ogg\": nella cartella \"%1/occupato\" non "
           u"si può scrivere."_s;
}

void TestAudiobookExporter::failuresAreToldInItalianAndLeaveNoFile()
{
    QFETCH(QString, story);
    QFETCH(QString, target);
    QFETCH(QString, message);
    QTemporaryDir folder;
    QFile occupied(folder.filePath(u"occupato"_s));
    QVERIFY(occupied.open(QIODevice::WriteOnly));
    occupied.close();
    const std::atomic_bool cancel{false};
    const AudiobookResult result =
        realExporter().run(requestFor(story, folder.filePath(target)), cancel);
    QCOMPARE(result.outcome, AudiobookResult::Outcome::Failed);
    // One arg call replaces every %1, so the file and folder paths are both filled in. It is
    // skipped for messages without the marker, where Qt would print a warning about a missing
    // argument.
    QCOMPARE(result.message, message.contains(u"%1"_s) ? message.arg(folder.path()) : message);
    // Only the file the test made itself may remain, so a half-written target fails here.
    QCOMPARE(filesIn(folder.path()), QStringList{u"occupato"_s});
}

void TestAudiobookExporter::aFilePerChapterNamesEachChapter()
{
    QTemporaryDir folder;
    const QString story = folder.filePath(u"Due storie.txt"_s);
    QFile file(story);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Each chapter is a heading line set apart by blank lines, followed by enough sentences to
    // last over five seconds.
    const QString text =
        u"Capitolo 1 - Il faro\n\nC'era una volta un faro sulla scogliera. La sua luce girava "
        u"tutta la notte e i pescatori la guardavano da lontano per tornare a casa. Una notte "
        u"arrivò una piccola nuvola e si fermò davanti alla luce. Il faro non sapeva che cosa fare "
        u"e "
        u"chiamò il vento del nord.\n\n"
        u"Capitolo 2 - La nuvola\n\nLa nuvola era stanca e voleva dormire. Il faro le disse di "
        u"spostarsi un poco, perché le barche dovevano vedere la sua luce. La nuvola si spostò "
        u"e tutti tornarono a casa. Da quella notte la nuvola e il faro sono amici e si salutano "
        u"ogni sera.\n"_s;
    file.write(text.toUtf8());
    file.close();
    AudiobookRequest request = requestFor(story, folder.filePath(u"libro.mp3"_s));
    request.filePerChapter = true;
    const std::atomic_bool cancel{false};
    const AudiobookResult result = realExporter().run(request, cancel);
    QVERIFY2(result.finished(), qPrintable(result.message));
    // A chapter's file name joins the target's base name, a two-digit number and the heading, and
    // keeps the target's extension: "libro.mp3" gives "libro - 01 - Capitolo 1 - Il faro.mp3".
    const QStringList expected{u"libro - 01 - Capitolo 1 - Il faro.mp3"_s,
                               u"libro - 02 - Capitolo 2 - La nuvola.mp3"_s};
    QCOMPARE(result.files,
             QStringList({folder.filePath(expected.at(0)), folder.filePath(expected.at(1))}));
    // The story lies in the same folder, so it is listed too, and it sorts first because "D" comes
    // before "l".
    QCOMPARE(filesIn(folder.path()), QStringList({u"Due storie.txt"_s}) + expected);
    double seconds = 0.0;
    for (const QString& name : result.files) {
        const DecodedFile decoded = decode(name);
        QVERIFY(decoded.opened);
        // A file holding just its heading would be shorter than this, so both chapters must
        // contain their text.
        QVERIFY(decoded.seconds() > 5.0);
        seconds += decoded.seconds();
    }
    // The shared reading length belongs to the sample story, so the sum of both files is held
    // against the exporter's own count, with 2 % left for MP3 padding.
    QVERIFY(std::abs(seconds - result.audioSeconds()) < 0.02 * result.audioSeconds());
}

void TestAudiobookExporter::progressGoesForwardToTheEnd()
{
    QTemporaryDir folder;
    const std::atomic_bool cancel{false};
    QList<AudiobookProgress> steps;
    const AudiobookResult result =
        realExporter().run(requestFor(sampleStory, folder.filePath(u"faro.wav"_s)), cancel,
                           [&](const AudiobookProgress& progress) { steps.append(progress); });
    QVERIFY(result.finished());
    // With fewer than two steps the loop below would compare nothing, and last() needs a list that
    // is not empty.
    QVERIFY(steps.size() > 5);
    for (qsizetype i = 1; i < steps.size(); ++i) {
        // Both counts must grow strictly, so a step that repeats the one before fails as well as
        // one that goes back.
        QVERIFY(steps.at(i).charactersDone > steps.at(i - 1).charactersDone);
        QVERIFY(steps.at(i).samplesWritten > steps.at(i - 1).samplesWritten);
    }
    // The last step must report the whole story as done, and its sample count must match the final
    // result, so no sound is added after it.
    QCOMPARE(steps.last().fraction(), 1.0);
    QCOMPARE(steps.last().samplesWritten, result.samples);
}

QTEST_GUILESS_MAIN(TestAudiobookExporter)
#include "tst_AudiobookExporter.moc"
