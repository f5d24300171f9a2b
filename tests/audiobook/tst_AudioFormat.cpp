// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/AudioFormat.h"
#include "audiobook/AudioTags.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks two pieces of pure name handling: which audio format a target path selects, with the path
// that is then written, and which title and author a story's file name yields. Each function
// ending in _data fills a table of rows, and Qt Test runs the function of the same name without
// that ending once per row, where QFETCH reads the columns by name. The paths are only strings
// here, so no file has to exist.
class TestAudioFormat : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theExtensionChoosesTheFormat_data();
    void theExtensionChoosesTheFormat();
    void anUnknownExtensionIsNamedInTheMessage();
    void tagsComeFromTheStoryName_data();
    void tagsComeFromTheStoryName();
};

void TestAudioFormat::theExtensionChoosesTheFormat_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("written");
    // An empty optional stands for a path whose extension matches no format, which is how the last
    // two rows expect refusal.
    QTest::addColumn<std::optional<AudioFormat>>("format");
    QTest::newRow(".ogg is OGG Vorbis")
        << u"/tmp/a.ogg"_s << u"/tmp/a.ogg"_s << std::optional(AudioFormat::OggVorbis);
    QTest::newRow(".opus is Opus")
        << u"/tmp/a.opus"_s << u"/tmp/a.opus"_s << std::optional(AudioFormat::Opus);
    QTest::newRow(".mp3 is MP3") << u"/tmp/a.mp3"_s << u"/tmp/a.mp3"_s
                                 << std::optional(AudioFormat::Mp3);
    QTest::newRow(".wav is WAV") << u"/tmp/a.wav"_s << u"/tmp/a.wav"_s
                                 << std::optional(AudioFormat::Wav);
    QTest::newRow("letter case does not count")
        << u"/tmp/a.MP3"_s << u"/tmp/a.MP3"_s << std::optional(AudioFormat::Mp3);
    // Here path and written differ. The format is asked of the bare path, so both functions have
    // to agree on OGG Vorbis as the default.
    QTest::newRow("a name without an extension gets .ogg")
        << u"/tmp/Pinocchio"_s << u"/tmp/Pinocchio.ogg"_s << std::optional(AudioFormat::OggVorbis);
    // Searching the whole path for its last dot would find "2/storia" as an extension, so only the
    // part after the last slash may count.
    QTest::newRow("a dot in a folder's name is not an extension")
        << u"/tmp/v1.2/storia"_s << u"/tmp/v1.2/storia.ogg"_s
        << std::optional(AudioFormat::OggVorbis);
    QTest::newRow("a hidden file's leading dot is not an extension")
        << u"/tmp/.storia"_s << u"/tmp/.storia.ogg"_s << std::optional(AudioFormat::OggVorbis);
    // The path comes back unchanged: an extension that is not known is refused, not completed to
    // "a.xyz.ogg".
    QTest::newRow("an unknown extension has no format")
        << u"/tmp/a.xyz"_s << u"/tmp/a.xyz"_s << std::optional<AudioFormat>();
    QTest::newRow("a story's own extension is not a sound")
        << u"/tmp/a.txt"_s << u"/tmp/a.txt"_s << std::optional<AudioFormat>();
}

void TestAudioFormat::theExtensionChoosesTheFormat()
{
    QFETCH(QString, path);
    QFETCH(QString, written);
    QFETCH(std::optional<AudioFormat>, format);
    QCOMPARE(AudioPathWithExtension(path), written);
    QCOMPARE(AudioFormatOfPath(path), format);
}

void TestAudioFormat::anUnknownExtensionIsNamedInTheMessage()
{
    // The message quotes only the extension with its dot, not the whole path.
    QCOMPARE(UnknownFormatMessage(u"/tmp/storia.xyz"_s),
             u"Il formato \".xyz\" non è conosciuto: usa .ogg, .opus, .mp3 o .wav."_s);
}

void TestAudioFormat::tagsComeFromTheStoryName_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::newRow("title and author around \" - \"")
        << u"/storie/Pinocchio - Collodi.txt"_s << u"Pinocchio"_s << u"Collodi"_s;
    // With no author the artist is a null QString, which compares equal to an empty one.
    QTest::newRow("a name without \" - \" is the title alone")
        << u"/storie/Il faro e la piccola nuvola.txt"_s << u"Il faro e la piccola nuvola"_s
        << QString();
    QTest::newRow("underscores read as spaces") << u"Il_draghetto_che_sputava_bolle.txt"_s
                                                << u"Il draghetto che sputava bolle"_s << QString();
    // "Cuore - De Amicis - 1886" splits after "Cuore"; the second " - " stays inside the artist.
    QTest::newRow("only the first \" - \" separates the author")
        << u"Cuore - De Amicis - 1886.txt"_s << u"Cuore"_s << u"De Amicis - 1886"_s;
    QTest::newRow("a hyphen inside a word separates nothing")
        << u"Cappuccetto Rosso-bis.txt"_s << u"Cappuccetto Rosso-bis"_s << QString();
    QTest::newRow("accented letters are kept") << u"Perché il mare è salato - Nonna Lù.txt"_s
                                               << u"Perché il mare è salato"_s << u"Nonna Lù"_s;
}

void TestAudioFormat::tagsComeFromTheStoryName()
{
    QFETCH(QString, story);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    const AudioTags tags = AudioTags::fromStoryPath(story);
    QCOMPARE(tags.title, title);
    QCOMPARE(tags.artist, artist);
}

QTEST_GUILESS_MAIN(TestAudioFormat)
#include "tst_AudioFormat.moc"
