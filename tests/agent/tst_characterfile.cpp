// SPDX-License-Identifier: GPL-3.0-or-later
// Character files: the good ones load; every kind of broken or hostile file is refused with a
// message that names the file and the problem, without crashing or hanging.

#include "agent/character/CharacterFile.h"
#include "agent/character/CharacterFileReader.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A file that cannot be opened gives an empty array. initTestCase() checks for that first, since
// the edited copies used below would otherwise all be empty too.
QByteArray testina()
{
    QFile file(QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/data/characters/Testina.fav"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// All occurrences are replaced, so the search text has to be long enough to hit only the intended
// place. If it is not found, the text comes back unchanged; a row meant to be broken would then
// load and fail its test, which shows that Testina.fav has changed.
QByteArray replaced(const QByteArray& text, const QByteArray& before, const QByteArray& after)
{
    QByteArray copy = text;
    return copy.replace(before, after);
}

// All opening tags come before all closing ones, so depth 2 gives "<x><x></x></x>".
QByteArray nested(const char* open, const char* close, int depth)
{
    QByteArray text;
    for (int i = 0; i < depth; ++i)
        text += open;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// An SVG "bomb": each group uses the one before ten times.
QByteArray useBomb()
{
    // The chain starts with one circle. Nine more levels with ten uses each take only 90 elements,
    // yet drawing g9 would mean 10 to the power of 9 circles, so the reader has to refuse the file
    // without expanding it.
    QByteArray art = "<g id=\"g0\"><circle r=\"1\"/></g>";
    for (int level = 1; level < 10; ++level) {
        art += "<g id=\"g" + QByteArray::number(level) + "\">";
        for (int i = 0; i < 10; ++i)
            art += "<use href=\"#g" + QByteArray::number(level - 1) + "\"/>";
        art += "</g>";
    }
    // The empty book-away group is put back after the bomb, so the part drawn from it still finds
    // its element and the nested uses stay the only fault.
    return replaced(testina(), "<g id=\"book-away\"/>", QByteArray(art + "<g id=\"book-away\"/>"));
}

} // namespace

// Most broken files are the good Testina file with one spot changed, so a refusal can be traced to
// that change. The expected problems are fragments of the reader's Italian messages, and rewording
// a message means updating them here.
class TestCharacterFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // In test mode QStandardPaths points to separate folders, which keeps the user's own
        // settings and data out of the tests.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(!testina().isEmpty());
    }

    void goodFilesLoad_data()
    {
        QTest::addColumn<QString>("path");
        // The empty u"" literal makes the path from the macro, a plain string literal, join into
        // one UTF-16 literal that the _s suffix can take.
        QTest::newRow("the test character loads")
            << u"" FAVOLINO_SOURCE_DIR "/tests/data/characters/Testina.fav"_s;
        const QDir characters(QStringLiteral(FAVOLINO_SOURCE_DIR "/characters"));
        // The rows come from the folder's contents, so a character added there is tested without
        // touching this code. An empty folder adds no rows.
        for (const QString& name : characters.entryList({u"*.fav"_s}, QDir::Files)) {
            QTest::newRow(qPrintable(u"the program's character %1 loads"_s.arg(name)))
                << characters.filePath(name);
        }
    }

    void goodFilesLoad()
    {
        QFETCH(QString, path);
        QString error;
        const std::optional<CharacterDefinition> character = loadCharacterFile(path, &error);
        QVERIFY2(character, qPrintable(error));
        QVERIFY(error.isEmpty());
        // Index 0 is the whole figure, so the mouth and the eyes must have been found among the
        // parts after it.
        QVERIFY(character->mouthPart > 0);
        QVERIFY(character->eyesPart > 0);
        // Each character has to offer these animations by name. The row about a missing Blink
        // below checks the other side, that the reader refuses a file without one.
        for (const char* name : {"Show", "Hide", "RestPose", "Read", "Greet", "Wave", "GestureLeft",
                                 "GestureDown", "Decline", "Move", "Idle", "Blink"}) {
            QVERIFY2(character->animation(QString::fromLatin1(name)), name);
        }
        // Every animation draws something in its first frame, except Show, which may start
        // from nothing.
        const QImage frame = renderCharacterFrame(*character, u"RestPose"_s, 0);
        QCOMPARE(frame.size(), character->size);
        bool painted = false;
        // Looking at every second pixel in both directions is enough to find a figure, and the
        // loops stop at the first painted one.
        for (int y = 0; y < frame.height() && !painted; y += 2) {
            for (int x = 0; x < frame.width() && !painted; x += 2)
                painted = qAlpha(frame.pixel(x, y)) > 0;
        }
        QVERIFY(painted);
    }

    void testinaSaysWhatItsFileSays()
    {
        QString error;
        const auto character = loadCharacterFile(
            QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/data/characters/Testina.fav"), &error);
        QVERIFY2(character, qPrintable(error));
        QCOMPARE(character->name, u"Testina"_s);
        QCOMPARE(character->size, QSize(160, 170));
        // The view box has the same size as the window, so one unit is one pixel, with the origin
        // moved by 20 and 8. The pivot (60, 162) checked below is therefore pixel (80, 170), the
        // middle of the bottom edge.
        QCOMPARE(character->viewBox, QRectF(-20, -8, 160, 170));
        QCOMPARE(character->voice.variant, u"f2"_s);
        QCOMPARE(character->voice.rate, 175);
        QCOMPARE(character->parts.constFirst().id, u"character"_s);
        QCOMPARE(character->parts.constFirst().pivot, QPointF(60, 162));
        const CharacterPart& mouth = character->parts.at(character->mouthPart);
        // The order counts as well as the names, because keys and poses refer to a state by its
        // index: "rest" is 0 and "open" is 2.
        QCOMPARE(mouth.stateNames, (QStringList{u"rest"_s, u"small"_s, u"open"_s}));
        QCOMPARE(character->parts.at(character->partIndex(u"arm-left"_s)).pivot, QPointF(79.5, 86));
        // The art is rewritten as a document of its own, references kept inside it.
        QVERIFY(character->svg.contains("xlink:href=\"#hand-shape\""));
        // Comments in the source art are dropped when it is rewritten.
        QVERIFY(!character->svg.contains("<!--"));
        // The pointers are compared, so both spellings must reach the same animation; names are
        // looked up without regard to case.
        QVERIFY(character->animation(u"wave"_s) == character->animation(u"Wave"_s));
    }

    // Each row pairs a file's content with a fragment its error message must contain. Checking the
    // fragment makes sure the file is refused for the intended reason and not for some other
    // fault.
    void brokenFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        const QByteArray good = testina();

        QTest::newRow("an empty file") << QByteArray() << u"vuoto"_s;
        QTest::newRow("blanks only") << QByteArray(" \n\t\n") << u"vuoto"_s;
        QByteArray binary;
        // 7919 is odd, so the 4096 steps run through all 256 byte values, 16 times each. The
        // content looks random but is the same in each run.
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 7919) % 256);
        QTest::newRow("a binary file") << binary << u"XML"_s;
        QTest::newRow("a file cut in half") << good.left(good.size() / 2) << u"incompleto"_s;
        QTest::newRow("another kind of XML")
            << QByteArray("<html><body/></html>") << u"non è un file di personaggio"_s;
        // The tags are balanced, so the text is well formed and the message has to be about the
        // nesting, not about a syntax error.
        QTest::newRow("XML nested ten thousand deep")
            << QByteArray("<character format=\"1\" width=\"50\" height=\"50\">") +
                   nested("<x>", "</x>", 10000) + "</character>"
            << u"annidati"_s;
        // The message must name the DOCTYPE itself, so the declaration is what gets refused,
        // however large its entities would grow.
        QTest::newRow("a DOCTYPE with an entity bomb")
            << QByteArray(
                   "<?xml version=\"1.0\"?><!DOCTYPE character [<!ENTITY a \"aaaaaaaaaa\">"
                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">]><character>&b;</character>")
            << u"DOCTYPE"_s;
        QTest::newRow("a bomb of nested <use>") << useBomb() << u"<use>"_s;
        // The x attribute narrows the match to the hand drawn at 79.5; other uses of the same
        // shape stay valid.
        QTest::newRow("a <use> of something that is not there")
            << replaced(good, "href=\"#hand-shape\" x=\"79.5\"", "href=\"#nowhere\" x=\"79.5\"")
            << u"nowhere"_s;
        // The group keeps its id and only gains a child, so the book part stays valid and the
        // picture is the only reason to refuse.
        QTest::newRow("a picture from another file")
            << replaced(good, "<g id=\"book-away\"/>",
                        "<g id=\"book-away\"><image href=\"file:///etc/passwd\"/></g>")
            << u"<image>"_s;
        QTest::newRow("a script") << replaced(good, "<defs>", "<defs><script>alert(1)</script>")
                                  << u"<script>"_s;
        QTest::newRow("a foreign object")
            << replaced(good, "<defs>", "<defs><foreignObject/>") << u"<foreignObject>"_s;
        QTest::newRow("a link to the web") << replaced(good, "xlink:href=\"#hand-shape\"",
                                                       "xlink:href=\"http://example.org/a.svg#x\"")
                                           << u"fuori dal file"_s;
        // Colours can refer to other documents too, so url() inside an attribute is checked like a
        // link.
        QTest::newRow("a paint from another file")
            << replaced(good, "fill=\"url(#dress)\"", "fill=\"url(file:///tmp/other.svg#g)\"")
            << u"fuori dal file"_s;
        QTest::newRow("a style that imports")
            << replaced(good, "<defs>", "<defs><style>@import url(#x);</style>") << u"@import"_s;
        QTest::newRow("an unknown format")
            << replaced(good, "format=\"1\"", "format=\"2\"") << u"formato"_s;
        QTest::newRow("a window too big")
            << replaced(good, "width=\"160\" height=\"170\">", "width=\"5000\" height=\"170\">")
            << u"width"_s;
        QTest::newRow("a required animation missing")
            << replaced(good, "name=\"Blink\"", "name=\"Occhiolino\"") << u"Blink"_s;
        // The new name differs from the existing "Wave" only in case and still counts as a repeat.
        // The file now lacks Idle as well, so the repeated name has to be reported first.
        QTest::newRow("an animation named twice")
            << replaced(good, "name=\"Idle\"", "name=\"wave\"") << u"due volte"_s;
        // The search text spans several lines and includes the indentation of Testina.fav.
        // Reformatting that file would stop it from matching.
        QTest::newRow("a track for a part that does not exist")
            << replaced(good,
                        "<track part=\"arm-right\">\n        <key at=\"0\"/>\n        <key "
                        "at=\"300\" rotate=\"150\"",
                        "<track part=\"tail\">\n        <key at=\"0\"/>\n        <key at=\"300\" "
                        "rotate=\"150\"")
            << u"\"tail\""_s;
        QTest::newRow("a state the part does not have")
            << replaced(good, "<key at=\"0\" state=\"closed\"/>",
                        "<key at=\"0\" state=\"winking\"/>")
            << u"winking"_s;
        QTest::newRow("keys out of time order")
            << replaced(good, "<key at=\"170\" rotate=\"-12\"", "<key at=\"500\" rotate=\"-12\"")
            << u"ordine"_s;
        // The limit is 60 000 ms, and 61 000 goes just beyond it.
        QTest::newRow("an animation longer than a minute")
            << replaced(good, "name=\"Idle\" duration=\"1600\"", "name=\"Idle\" duration=\"61000\"")
            << u"60 secondi"_s;
        QTest::newRow("a hold that is neither true nor false")
            << replaced(good, "hold=\"true\"", "hold=\"sempre\"") << u"hold"_s;
        QTest::newRow("no mouth") << replaced(good, "<part id=\"mouth\"", "<part id=\"muzzle\"")
                                  << u"mouth"_s;
        // The drawing is still there and only the state's name changes, which shows that the eyes
        // need a state called exactly "closed".
        QTest::newRow("eyes that cannot close")
            << replaced(good, "open:eyes-open closed:eyes-closed",
                        "open:eyes-open shut:eyes-closed")
            << u"closed"_s;
        // Renaming the part leaves the drawing under its old id. A part that lists no elements is
        // drawn from the one with its own id, and no "hat" exists.
        QTest::newRow("a part drawn from a missing element")
            << replaced(good, "<part id=\"head\" parent=\"body\"",
                        "<part id=\"hat\" parent=\"body\"")
            << u"\"hat\""_s;
        QTest::newRow("a turn that is not a number")
            << replaced(good, "rotate=\"150\" ease=\"out\"", "rotate=\"molto\" ease=\"out\"")
            << u"rotate"_s;
        QTest::newRow("an opacity above one")
            << replaced(good, "scale=\"1.08\" opacity=\"1\"", "scale=\"1.08\" opacity=\"3\"")
            << u"opacity"_s;
        // A part may only name a parent listed before it, and the head comes after the book in
        // this file.
        QTest::newRow("a parent listed after its child")
            << replaced(good, "<part id=\"book\" parent=\"body\"",
                        "<part id=\"book\" parent=\"head\"")
            << u"genitore"_s;
        QTest::newRow("an unknown easing") << replaced(good, "rotate=\"-110\"", "rotate=\"-110\"")
                                                  .replace("ease=\"in-out\"", "ease=\"bounce\"")
                                           << u"bounce"_s;
        QByteArray manyKeys;
        // Counting from 0 to 65 gives 66 keys, above the limit of 64. Their times rise by 1 ms, so
        // the order of the keys cannot be the reason for the refusal.
        for (int i = 0; i <= 65; ++i)
            manyKeys += "<key at=\"" + QByteArray::number(i) + "\"/>";
        QTest::newRow("a track with too many keys")
            << replaced(good, "<key at=\"0\" state=\"closed\"/>", manyKeys) << u"64"_s;
        // A variant is a plain name, so one with slashes and dots must be refused before it can be
        // used as part of a path.
        QTest::newRow("a voice variant with a path in it")
            << replaced(good, "variant=\"f2\"", "variant=\"../../etc/f2\"") << u"variante"_s;
    }

    void brokenFilesAreRefused()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        // The folder and the broken file in it are deleted when the test function ends, also when
        // a check fails half way.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(u"Rotto.fav"_s);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what is still buffered. Without it the loader could see an incomplete
        // file and refuse it for the wrong reason.
        file.close();

        QString error;
        QVERIFY(!loadCharacterFile(path, &error));
        // The message has to name the file, so that a user with several characters knows which one
        // is at fault.
        QVERIFY2(error.contains(u"Rotto.fav"_s), qPrintable(error));
        QVERIFY2(error.contains(problem), qPrintable(error));
    }

    void filesThatAreNotCharactersAtAll_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("a missing file") << u"missing"_s << u"non esiste"_s;
        QTest::newRow("a folder") << u"folder"_s << u"non è un file"_s;
        QTest::newRow("a file of 50 MB is refused before it is read")
            << u"huge"_s << u"troppo grande"_s;
    }

    // The kind decides what is put at the path. "missing" matches no branch, so nothing is created
    // there and the loader meets a path that does not exist.
    void filesThatAreNotCharactersAtAll()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir folder;
        const QString path = folder.filePath(u"Merlin.fav"_s);
        if (kind == u"folder") {
            // The folder carries the .fav ending, so the name alone cannot give it away.
            QVERIFY(QDir().mkpath(path));
        } else if (kind == u"huge") {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.resize(50LL * 1024 * 1024)); // sparse: no time spent writing it
        }
        QString error;
        QVERIFY(!loadCharacterFile(path, &error));
        QVERIFY2(error.contains(u"Merlin.fav"_s), qPrintable(error));
        QVERIFY2(error.contains(problem), qPrintable(error));
    }

    void errorsNameTheLine()
    {
        // The reader is used directly on text in memory. The name passed here stands in for a file
        // name in its messages.
        CharacterFileReader reader(u"Prova.fav"_s);
        const QByteArray text = replaced(testina(), "<key at=\"0\" state=\"closed\"/>",
                                         "<key at=\"0\" state=\"winking\"/>");
        QVERIFY(!reader.read(text));
        // Lines are counted from 1, so the number is the count of line breaks before the wrong
        // state plus one. Working it out from the text keeps the test valid when Testina.fav gains
        // or loses lines.
        const int line = int(text.left(text.indexOf("winking")).count('\n')) + 1;
        QVERIFY2(reader.errorMessage().contains(u"riga %1"_s.arg(line)),
                 qPrintable(reader.errorMessage()));
    }

    void editorMetadataAndSelfRunningAnimationsAreLeftOut()
    {
        // Drawing programs leave such elements behind, so unlike scripts they do not make a file
        // invalid. Both are put in just before the definitions, and the reader has to skip them
        // together with their content.
        const QByteArray text =
            replaced(testina(), "<defs>",
                     "<metadata><x:any xmlns:x=\"urn:example\">note</x:any></metadata>"
                     "<animate attributeName=\"opacity\" from=\"0\" to=\"1\" dur=\"1s\"/><defs>");
        CharacterFileReader reader(u"Prova.fav"_s);
        const auto character = reader.read(text);
        QVERIFY2(character, qPrintable(reader.errorMessage()));
        QVERIFY(!character->svg.contains("animate"));
        // The namespace address must be gone too, which shows that the metadata's child was
        // dropped along with it.
        QVERIFY(!character->svg.contains("urn:example"));
    }
};

QTEST_MAIN(TestCharacterFile)
#include "tst_characterfile.moc"
