// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/ChapterSplitter.h"

#include "core/text/TextFileReader.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks how ChapterSplitter cuts a story into chapters, which lines it accepts as headings, and
// how it builds the path of a chapter's audio file. Qt Test calls each private slot by itself; a
// slot with a _data partner runs once per row, and QFETCH takes that row's columns by name. The
// made-up stories are split with a minimum of 40 characters so that short texts can still be cut,
// while the real book uses the default minimum. The tests share no state, so their order does not
// matter.
class TestChapterSplitter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headingsStartChapters_data();
    void headingsStartChapters();
    void theChaptersPutTogetherGiveTheStoryBack();
    void headingsAreRecognised_data();
    void headingsAreRecognised();
    void aRealBookIsCutAtItsChapterTitles();
    void chapterFilesAreNumberedAndNamed_data();
    void chapterFilesAreNumberedAndNamed();
};

namespace {

// The added tail alone is 46 characters with its newline, so the result passes 40 whatever the
// words are. Its lower-case letters also keep the line from looking like a heading in capitals.
QString paragraph(const QString& words)
{
    // Long enough to make a chapter of its own at a minimum of 40 characters.
    return words + u" e poi camminò a lungo nel bosco fino a sera.\n"_s;
}

} // namespace

void TestChapterSplitter::headingsStartChapters_data()
{
    QTest::addColumn<QString>("story");
    QTest::addColumn<QStringList>("titles");
    // The expected list holds one empty title, which differs from an empty list: the story must
    // still come back as one chapter.
    QTest::newRow("a story without headings is one chapter without a title")
        << paragraph(u"Il lupo uscì"_s) + paragraph(u"La volpe tornò"_s) << QStringList{QString()};
    QTest::newRow("lines beginning \"Capitolo\" start chapters")
        << u"Capitolo 1\n"_s + paragraph(u"Il lupo uscì"_s) + u"Capitolo 2 - Il ritorno\n"_s +
               paragraph(u"La volpe tornò"_s)
        << QStringList{u"Capitolo 1"_s, u"Capitolo 2 - Il ritorno"_s};
    // The blank lines and the two spaces before LA VOLPE are left out of the title, but the full
    // stop after IL LUPO stays in it.
    QTest::newRow("lines in capitals start chapters")
        << u"IL LUPO.\n\n"_s + paragraph(u"Il lupo uscì"_s) + u"\n  LA VOLPE\n\n"_s +
               paragraph(u"La volpe tornò"_s)
        << QStringList{u"IL LUPO."_s, u"LA VOLPE"_s};
    QTest::newRow("a heading right after another adds to its title")
        << u"CAPITOLO I\n\nLA PARTENZA\n"_s + paragraph(u"Il lupo uscì"_s) + u"CAPITOLO II\n"_s +
               paragraph(u"La volpe tornò"_s)
        << QStringList{u"CAPITOLO I - LA PARTENZA"_s, u"CAPITOLO II"_s};
    QTest::newRow("a heading after a line of text stays in the chapter and leaves its title")
        << u"CAPITOLO I\nPrima.\nLA PARTENZA\n"_s + paragraph(u"Il lupo uscì"_s) +
               u"CAPITOLO II\n"_s + paragraph(u"La volpe tornò"_s)
        << QStringList{u"CAPITOLO I"_s, u"CAPITOLO II"_s};
    QTest::newRow("text before the first heading is a chapter of its own")
        << paragraph(u"C'era una volta un bosco"_s) + u"CAPITOLO I\n"_s +
               paragraph(u"Il lupo uscì"_s)
        << QStringList{QString(), u"CAPITOLO I"_s};
    // FINE is in capitals like a heading, but with its newline it is only 5 characters, too few
    // for a chapter.
    QTest::newRow("a heading with nothing after it stays in the last chapter")
        << u"CAPITOLO I\n"_s + paragraph(u"Il lupo uscì"_s) + u"CAPITOLO II\n"_s +
               paragraph(u"La volpe tornò"_s) + u"\nFINE\n"_s
        << QStringList{u"CAPITOLO I"_s, u"CAPITOLO II"_s};
}

void TestChapterSplitter::headingsStartChapters()
{
    QFETCH(QString, story);
    QFETCH(QStringList, titles);
    const QList<StoryChapter> chapters = ChapterSplitter::split(story, 40);
    QStringList found;
    for (const StoryChapter& chapter : chapters)
        found.append(chapter.title);
    // Comparing whole lists checks the number and order of the chapters as well as their titles.
    QCOMPARE(found, titles);
}

void TestChapterSplitter::theChaptersPutTogetherGiveTheStoryBack()
{
    // The story mixes both kinds of line ending, opens with a text of only 17 characters and ends
    // without a newline, so a splitter that tidied line ends or dropped short pieces would fail
    // here.
    const QString story = u"Premessa breve.\r\nCAPITOLO I\r\n"_s + paragraph(u"Il lupo"_s) +
                          u"CAPITOLO II\r\n"_s + paragraph(u"La volpe"_s) + u"FINE"_s;
    QString joined;
    for (const StoryChapter& chapter : ChapterSplitter::split(story, 40))
        joined += chapter.text;
    QCOMPARE(joined, story);
}

void TestChapterSplitter::headingsAreRecognised_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("heading");
    QTest::newRow("Capitolo and a number") << u"Capitolo 3"_s << true;
    QTest::newRow("capitolo in lower case") << u"capitolo terzo"_s << true;
    QTest::newRow("CAPITOLO in capitals with a Roman number") << u"CAPITOLO XII"_s << true;
    QTest::newRow("a word that only begins like Capitolo") << u"Capitolino disse"_s << false;
    QTest::newRow("a title in capitals with accents") << u"LA CITTÀ DI PERÙ."_s << true;
    QTest::newRow("a line of ordinary text") << u"Il lupo uscì dal bosco."_s << false;
    // All its letters are capitals, so only their small number keeps it from being a heading.
    QTest::newRow("a shout of two letters") << u"AH!"_s << false;
    QTest::newRow("a number alone") << u"1886"_s << false;
    QTest::newRow("a blank line") << u"   "_s << false;
    QTest::newRow("a long line in capitals is text") << QString(90, u'A') << false;
}

void TestChapterSplitter::headingsAreRecognised()
{
    QFETCH(QString, line);
    QFETCH(bool, heading);
    QCOMPARE(ChapterSplitter::isHeading(line), heading);
}

void TestChapterSplitter::aRealBookIsCutAtItsChapterTitles()
{
    const std::optional<QString> book =
        ReadTextFile(QStringLiteral(FAVOLINO_TESTDATA_DIR) +
                     u"/texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"_s);
    // QVERIFY leaves the test when the file could not be read, so the optional is never
    // dereferenced empty below.
    QVERIFY(book);
    QStringList titles;
    for (const StoryChapter& chapter : ChapterSplitter::split(*book))
        titles.append(chapter.title);
    // The first title joins the book's name to its first chapter's, as for two headings in a row.
    for (const QString& title : {u"PICCOLI EROI - LA FAMIGLIA MORANDI."_s, u"GLI ESAMI."_s,
                                 u"IL CIARLATANO."_s, u"EROISMO DI VITTORIO."_s})
        QVERIFY2(titles.contains(title), qPrintable(title));
    // The title page's lines (the town names under the publisher) make no chapters of their own.
    QVERIFY(!titles.contains(u"TRIESTE"_s));
}

void TestChapterSplitter::chapterFilesAreNumberedAndNamed_data()
{
    // The rows must cast their numbers to qsizetype, because Qt Test checks each value against the
    // type of its column.
    QTest::addColumn<qsizetype>("index");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    // The index counts from 0 and the file number from 1, padded to two digits even for 3
    // chapters. The title's final full stop is dropped, leaving one dot before ogg.
    QTest::newRow("number and title") << qsizetype(0) << qsizetype(3) << u"LA FAMIGLIA MORANDI."_s
                                      << u"/musica/Piccoli eroi - 01 - LA FAMIGLIA MORANDI.ogg"_s;
    QTest::newRow("a chapter without a title has its number alone")
        << qsizetype(1) << qsizetype(3) << QString() << u"/musica/Piccoli eroi - 02.ogg"_s;
    QTest::newRow("a hundred chapters take three digits")
        << qsizetype(4) << qsizetype(120) << u"Capitolo 5"_s
        << u"/musica/Piccoli eroi - 005 - Capitolo 5.ogg"_s;
    // Each slash and colon gives way to a space and the doubled space after RE shrinks to one, so
    // "../IL RE: 1/2" becomes ".. IL RE 1 2".
    QTest::newRow("slashes and colons cannot make a folder or a drive")
        << qsizetype(0) << qsizetype(2) << u"../IL RE: 1/2"_s
        << u"/musica/Piccoli eroi - 01 - .. IL RE 1 2.ogg"_s;
}

void TestChapterSplitter::chapterFilesAreNumberedAndNamed()
{
    QFETCH(qsizetype, index);
    QFETCH(qsizetype, count);
    QFETCH(QString, title);
    QFETCH(QString, path);
    QCOMPARE(ChapterSplitter::chapterPath(u"/musica/Piccoli eroi.ogg"_s, index, count, title),
             path);
}

QTEST_GUILESS_MAIN(TestChapterSplitter)
#include "tst_ChapterSplitter.moc"
