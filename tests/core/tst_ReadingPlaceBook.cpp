// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/ReadingPlaceBook.h"
#include "core/reading/StoryKey.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// Puts ReadingPlaceBook and StoryKeyOf through their rules with made-up keys, hand-written bytes
// and files in temporary folders. A book lists its places latest first: keep() moves a story to
// the front, toBytes() and fromBytes() carry the list through bytes, save() and load() through a
// file. Several tests compare a book, read it back and compare again, so that a rule lost in the
// file format shows too. Places are kept one per path, yet a story is recognised by its text, so
// keys with equal texts can stand for separate stories here.
StoryKey keyOf(const QString& path, const QString& text = u"C'era una volta."_s)
{
    // The digest is made up but keeps the 40 characters that the file format demands. Its first
    // one is the last digit of the text's length: the default text has 16 characters, so its
    // digest is a 6 followed by 39 times 'a'.
    return StoryKey{.path = path,
                    .length = text.size(),
                    .digest =
                        QByteArray(40, 'a').replace(0, 1, QByteArray::number(text.size() % 10))};
}

QStringList pathsOf(const ReadingPlaceBook& book)
{
    QStringList paths;
    for (const ReadingPlaceBook::Place& place : book.places())
        paths << place.story.path;
    return paths;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

const QByteArray Digest(40, 'a');
// The first line a places file must have. Without it, or with another number at its end, even good
// entries after it are ignored.
const QByteArray Header = "Favolino reading places 1\n";

} // namespace

class TestReadingPlaceBook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void savedPlacesReadBackAsTheyWere_data()
    {
        QTest::addColumn<QStringList>("paths");
        QTest::newRow("one story") << QStringList{u"/home/anna/Storie/Pinocchio.txt"_s};
        QTest::newRow("accents, blanks and quotes in the name")
            << QStringList{u"/home/anna/Le fiabe di Nonna Lù/L'orco \"buono\" è qui.txt"_s};
        // Tabs separate fields and line breaks separate entries, so a path has to be escaped in
        // the file. The percent sign needs it as well: a bare %41 would come back as the letter A.
        QTest::newRow("tabs, line breaks and percent signs in the name")
            << QStringList{u"/tmp/a\tb\nc%41\r.txt"_s};
        QTest::newRow("several stories keep their order")
            << QStringList{u"/s/uno.txt"_s, u"/s/due.txt"_s, u"/s/tre.txt"_s};
    }
    void savedPlacesReadBackAsTheyWere()
    {
        QFETCH(QStringList, paths);
        ReadingPlaceBook book;
        // Each path gets a sentence of its own, 7, 14 and 21 for three paths, so places swapped
        // between stories would not compare equal.
        qint32 sentence = 1;
        // Kept in reverse, so that the first path is the latest.
        for (qsizetype i = paths.size() - 1; i >= 0; --i, ++sentence)
            book.keep(keyOf(paths.at(i)), sentence * 7, 500);
        QCOMPARE(pathsOf(book), paths);

        const ReadingPlaceBook again = ReadingPlaceBook::fromBytes(book.toBytes());
        QCOMPARE(again.places(), book.places());

        // save() has to create the missing folders on the way to the file.
        QTemporaryDir folder;
        const QString file = folder.filePath(u"a/folder/not/there/yet/places"_s);
        QVERIFY(book.save(file));
        QCOMPARE(ReadingPlaceBook::load(file).places(), book.places());
    }

    void theOldestPlaceGoesFirst_data()
    {
        // QTest checks the type of each value against its column, so the rows write qsizetype(3)
        // where a plain 3 would be refused as an int.
        QTest::addColumn<qsizetype>("capacity");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("a full book drops the oldest")
            << qsizetype(3) << QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}
            << QStringList{u"/d"_s, u"/c"_s, u"/b"_s};
        // After /a, /b, /c and /a again the order is /a, /c, /b. Then /d pushes out /b, although
        // /a was the first story kept.
        QTest::newRow("a story kept again becomes the latest")
            << qsizetype(3) << QStringList{u"/a"_s, u"/b"_s, u"/c"_s, u"/a"_s, u"/d"_s}
            << QStringList{u"/d"_s, u"/a"_s, u"/c"_s};
        QTest::newRow("one place per story")
            << qsizetype(3) << QStringList{u"/a"_s, u"/a"_s, u"/a"_s} << QStringList{u"/a"_s};
        QStringList many;
        // Makes 301 paths, one more than the default capacity, so that just /storie/0.txt is lost.
        for (int i = 0; i <= 300; ++i)
            many << u"/storie/%1.txt"_s.arg(i);
        QStringList latest;
        for (int i = 300; i >= 1; --i)
            latest << u"/storie/%1.txt"_s.arg(i);
        QTest::newRow("three hundred stories by default")
            << ReadingPlaceBook::DefaultCapacity << many << latest;
    }
    // Reading back with room for one place less must drop from the old end too: three places /d,
    // /c, /b read with capacity 2 leave /d, /c. The min() is for the row with a single story,
    // where the list is shorter than the capacity and first() may not be asked for more than there
    // is.
    void theOldestPlaceGoesFirst()
    {
        QFETCH(qsizetype, capacity);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, expected);
        ReadingPlaceBook book(capacity);
        for (const QString& path : kept)
            book.keep(keyOf(path), 3, 10);
        QCOMPARE(pathsOf(book), expected);
        // A file holding more than fits (written by another build, or by hand) loses the oldest.
        QCOMPARE(pathsOf(ReadingPlaceBook::fromBytes(book.toBytes(), capacity - 1)),
                 expected.first(std::min(expected.size(), capacity - 1)));
    }

    void aPlaceCountsOnlyForTheSameText_data()
    {
        QTest::addColumn<StoryKey>("readAgain");
        QTest::addColumn<qint32>("lastSentence");
        QTest::addColumn<qint32>("expected"); // -1: no place offered
        const StoryKey kept{.path = u"/s/lupo.txt"_s, .length = 1200, .digest = Digest};
        QTest::newRow("the same file") << kept << 80 << 17;
        StoryKey edited = kept;
        // Only the digest differs now, so a match on path and length alone would wrongly offer the
        // place.
        edited.digest[5] = 'b';
        QTest::newRow("the file edited, same length") << edited << 80 << -1;
        StoryKey longer = kept;
        longer.length = 1201;
        QTest::newRow("the file grown") << longer << 80 << -1;
        // A place is an index into the sentences. The same text split into another number of them
        // may have a different sentence at 17, so the last sentence has to agree as well.
        QTest::newRow("the text split into other sentences") << kept << 81 << -1;
        StoryKey moved = kept;
        moved.path = u"/s/altro/lupo.txt"_s;
        // The path is not part of the match: equal length, digest and last sentence are enough.
        QTest::newRow("the same text moved to another folder") << moved << 80 << 17;
        StoryKey movedAndEdited = edited;
        movedAndEdited.path = moved.path;
        QTest::newRow("another text in another folder") << movedAndEdited << 80 << -1;
    }
    void aPlaceCountsOnlyForTheSameText()
    {
        QFETCH(StoryKey, readAgain);
        QFETCH(qint32, lastSentence);
        QFETCH(qint32, expected);
        ReadingPlaceBook book;
        book.keep(StoryKey{.path = u"/s/lupo.txt"_s, .length = 1200, .digest = Digest}, 17, 80);
        // -1 can stand for no place because a kept sentence is at least 1.
        const std::optional<qint32> place = book.placeOf(readAgain, lastSentence);
        QCOMPARE(place.value_or(-1), expected);
        // Through the file as well.
        const ReadingPlaceBook again = ReadingPlaceBook::fromBytes(book.toBytes());
        QCOMPARE(again.placeOf(readAgain, lastSentence).value_or(-1), expected);
    }

    // A text with more written after the place agrees with the kept one up to the place.
    void aPlaceCountsForTheSameTextUpToIt_data()
    {
        QTest::addColumn<QByteArray>("leadAtPlace");
        QTest::addColumn<qint32>("lastSentence");
        QTest::addColumn<qint32>("expected"); // -1: no place offered
        const QByteArray lead = QByteArray(40, 'c');
        QTest::newRow("more sentences written after the place") << lead << 95 << 17;
        QTest::newRow("the text changed before the place") << QByteArray(40, 'd') << 95 << -1;
        // With 12 as its last sentence the text no longer reaches sentence 17, so there is no lead
        // to compare.
        QTest::newRow("the text cut before the place") << QByteArray() << 12 << -1;
    }
    void aPlaceCountsForTheSameTextUpToIt()
    {
        QFETCH(QByteArray, leadAtPlace);
        QFETCH(qint32, lastSentence);
        QFETCH(qint32, expected);
        const StoryKey kept{.path = u"/s/lupo.txt"_s, .length = 1200, .digest = Digest};
        ReadingPlaceBook book;
        book.keep(kept, 17, 80, QByteArray(40, 'c'));
        // Length, digest and last sentence all differ from the kept ones, which rules out a match
        // on the whole text. Only the lead kept with the place can still bring back sentence 17.
        StoryKey grown = kept;
        grown.length = 1500;
        grown.digest = QByteArray(40, 'e');
        // Stands in for computing the lead of the text being read. It gives the row's value just
        // for the kept sentence 17; asked for another sentence, it answers with a lead that
        // matches nothing, so the book must ask for the right one.
        const auto leadOf = [&](qint32 sentence) {
            return sentence == 17 ? leadAtPlace : QByteArray(40, 'f');
        };
        QCOMPARE(book.placeOf(grown, lastSentence, leadOf).value_or(-1), expected);
        const ReadingPlaceBook again = ReadingPlaceBook::fromBytes(book.toBytes());
        QCOMPARE(again.placeOf(grown, lastSentence, leadOf).value_or(-1), expected);
        // Without a lead the grown text is another text.
        QCOMPARE(book.placeOf(grown, lastSentence).value_or(-1), -1);
    }

    // A place is worth keeping from sentence 1 to the last sentence, both included. Sentence 0 is
    // the start of the story, where there is nothing to resume.
    void keepingNoPlaceForgetsTheStory_data()
    {
        QTest::addColumn<qint32>("sentence");
        QTest::addColumn<bool>("kept");
        QTest::newRow("stopped at the first sentence") << 0 << false;
        QTest::newRow("stopped at the second sentence") << 1 << true;
        QTest::newRow("stopped at the last sentence") << 9 << true;
        QTest::newRow("a sentence beyond the text") << 10 << false;
        QTest::newRow("a negative sentence") << -3 << false;
    }
    void keepingNoPlaceForgetsTheStory()
    {
        QFETCH(qint32, sentence);
        QFETCH(bool, kept);
        ReadingPlaceBook book;
        const StoryKey story = keyOf(u"/s/a.txt"_s);
        // An earlier valid place is needed: a second keep() that merely ignored a bad sentence
        // would leave 4 on offer, and the test would fail.
        book.keep(story, 4, 9);
        book.keep(story, sentence, 9);
        QCOMPARE(book.placeOf(story, 9).has_value(), kept);
        if (kept)
            QCOMPARE(*book.placeOf(story, 9), sentence);
        book.forget(story.path);
        QVERIFY(book.places().isEmpty());
    }

    void damagedEntriesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("paths");
        // The fields are sentence, last sentence, text length, digest and path, separated by tabs.
        const QByteArray good = "5\t9\t100\t" + Digest + "\t/s/buono.txt\n";
        QTest::newRow("a good entry") << Header + good << QStringList{u"/s/buono.txt"_s};
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("no header") << good << QStringList{};
        QTest::newRow("another format's header")
            << "Favolino reading places 2\n" + good << QStringList{};
        QTest::newRow("line endings of another system")
            << QByteArray(Header).replace('\n', "\r\n") + QByteArray(good).replace('\n', "\r\n")
            << QStringList{u"/s/buono.txt"_s};
        QTest::newRow("last line without its end")
            << Header + good.chopped(1) << QStringList{u"/s/buono.txt"_s};
        // Each of these lines is put before the good entry, so a reader that stopped at the first
        // damage would lose a valid place. Each breaks one rule where it can: 4294967296, for
        // instance, is a proper number but would become 0 if cut to 32 bits. The noise gives its
        // size of 8 because it starts with a NUL, which would otherwise end it at once.
        const QList<std::pair<const char*, QByteArray>> bad{
            {"too few fields", "5\t9\t" + Digest + "\t/s/x.txt\n"},
            {"too many fields", "5\t9\t100\t" + Digest + "\t/s/x.txt\textra\n"},
            {"a word for a number", "cinque\t9\t100\t" + Digest + "\t/s/x.txt\n"},
            {"a negative sentence", "-5\t9\t100\t" + Digest + "\t/s/x.txt\n"},
            {"a sign", "+5\t9\t100\t" + Digest + "\t/s/x.txt\n"},
            {"sentence zero", "0\t9\t100\t" + Digest + "\t/s/x.txt\n"},
            {"a sentence after the last", "10\t9\t100\t" + Digest + "\t/s/x.txt\n"},
            {"a number too large", "5\t99999999999999999999\t100\t" + Digest + "\t/s/x.txt\n"},
            {"a last sentence beyond 32 bits", "5\t4294967296\t100\t" + Digest + "\t/s/x.txt\n"},
            {"a short digest", "5\t9\t100\tabc\t/s/x.txt\n"},
            {"a digest in capitals", "5\t9\t100\t" + Digest.toUpper() + "\t/s/x.txt\n"},
            {"a relative path", "5\t9\t100\t" + Digest + "\tstorie/x.txt\n"},
            {"an empty path", "5\t9\t100\t" + Digest + "\t\n"},
            {"a path that is not UTF-8", "5\t9\t100\t" + Digest + "\t/s/%FF%FE.txt\n"},
            {"a NUL in the path", "5\t9\t100\t" + Digest + "\t/s/a%00b.txt\n"},
            {"binary noise", QByteArray("\x00\x01\xff\t\t\t\t\n", 8)},
        };
        for (const auto& [name, line] : bad)
            QTest::newRow(name) << Header + line + good << QStringList{u"/s/buono.txt"_s};
        QTest::newRow("a line of a million tabs")
            << Header + QByteArray(1000000, '\t') + '\n' + good << QStringList{u"/s/buono.txt"_s};
        QTest::newRow("a million empty lines")
            << Header + QByteArray(1000000, '\n') + good << QStringList{u"/s/buono.txt"_s};
        // The file lists the latest place first, so the first entry of a story wins: sentence 5
        // stays and 7 is dropped.
        QTest::newRow("a later entry of the same story is stale")
            << Header + good + "7\t9\t100\t" + Digest + "\t/s/buono.txt\n"
            << QStringList{u"/s/buono.txt"_s};
    }
    void damagedEntriesAreSkipped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, paths);
        const ReadingPlaceBook book = ReadingPlaceBook::fromBytes(bytes);
        QCOMPARE(pathsOf(book), paths);
        // The path alone would not tell which of two entries for the same story was taken; the
        // sentence does.
        if (!paths.isEmpty())
            QCOMPARE(book.places().first().sentence, 5);
    }

    void whatIsNoPlacesFileGivesNoPlaces()
    {
        QTemporaryDir folder;
        QVERIFY(ReadingPlaceBook::load(folder.filePath(u"missing"_s)).places().isEmpty());
        QVERIFY(ReadingPlaceBook::load(folder.path()).places().isEmpty());
        // This device never comes to an end, so load() returns only if it limits how much it
        // reads.
        QVERIFY(ReadingPlaceBook::load(u"/dev/zero"_s).places().isEmpty());
        // Only the first megabytes of a huge file are read: a place after them is lost.
        const QString huge = folder.filePath(u"huge"_s);
        // The filler alone is as long as the limit, so the valid entry after it begins beyond what
        // is read.
        QVERIFY(writeBytes(huge, Header + QByteArray(ReadingPlaceBook::MaxFileBytes, 'x') + '\n' +
                                     "5\t9\t100\t" + Digest + "\t/s/lontano.txt\n"));
        QVERIFY(ReadingPlaceBook::load(huge).places().isEmpty());
    }

    void aFailedSaveLeavesTheOldFile()
    {
        QTemporaryDir folder;
        const QString file = folder.filePath(u"places"_s);
        ReadingPlaceBook old;
        old.keep(keyOf(u"/s/vecchia.txt"_s), 4, 9);
        QVERIFY(old.save(file));
        const QByteArray oldBytes = readBytes(file);

        ReadingPlaceBook larger;
        // 200 stories fit the default capacity, so all of them are written, each with a digest of
        // 40 bytes: over 8000 bytes in total.
        for (int i = 0; i < 200; ++i)
            larger.keep(keyOf(u"/s/nuova-%1.txt"_s.arg(i)), 4, 9);
        // Starts as true, so the check below passes only if save() itself reports the failure.
        bool saved = true;
        {
            // The disk fills up in the middle of the save.
            const FileSizeLimit limit(rlim_t(oldBytes.size() + 100));
            if (!limit.isSet())
                QSKIP("the size of written files cannot be limited here");
            // The limit leaves 100 bytes more than the old file needs, so writing can begin but
            // not finish. The block ends the limit's lifetime before the files are looked at.
            saved = larger.save(file);
        }
        QVERIFY(!saved);
        QCOMPARE(readBytes(file), oldBytes);
        // A failed save may not leave a partly written file beside the old one either.
        QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList{u"places"_s});
    }

    void theKeyFollowsTheFileAndItsText()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(u"storia.txt"_s);
        // The content differs from the text below on purpose: the key's length must be that of the
        // text handed over, not of the file.
        QVERIFY(writeBytes(path, "x"));
        const QString text = u"C'era una volta un re. Anzi no."_s;
        const StoryKey key = StoryKeyOf(path, text);
        QCOMPARE(key.length, text.size());
        QCOMPARE(key.digest.size(), 40);
        QCOMPARE(StoryKeyOf(path, text), key);
        // Both texts have the same length, as only "no" became "sì", so the digest alone has to
        // tell them apart.
        QVERIFY(StoryKeyOf(path, u"C'era una volta un re. Anzi sì."_s).digest != key.digest);
        // The same file reached another way is the same story.
        QVERIFY(QFile::link(path, folder.filePath(u"collegamento.txt"_s)));
        // A link and a path with a dot in it must lead to one path in the key, or the same story
        // would take two places in the book.
        QCOMPARE(StoryKeyOf(folder.filePath(u"collegamento.txt"_s), text), key);
        QCOMPARE(StoryKeyOf(folder.path() + u"/./storia.txt"_s, text), key);
    }
};

QTEST_GUILESS_MAIN(TestReadingPlaceBook)
#include "tst_ReadingPlaceBook.moc"
