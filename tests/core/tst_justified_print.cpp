// SPDX-License-Identifier: GPL-3.0-or-later
// The printed guide's line layout: block-justified lines between 13 mm margins, line breaks
// that end a line left-aligned, and words that do not fit.
#include "core/text/JustifiedPrint.h"
#include "fakes/FakePrintSurface.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A narrow page keeps the texts short: 66 mm less 26 mm of margins leaves 40 mm, 20 characters.
constexpr double PageWidth = 66.0;
// A line that is spread must end at 13 + 40 = 53 mm, which is also 66 mm less the right margin.
constexpr double LeftMargin = 13.0;
constexpr double LineWidth = 40.0;

} // namespace

// QTest pairs a slot with its rows by name: the rows of a test come from the slot of the same name
// with "_data" added, so the two must be renamed together.
class JustifiedPrintTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutTokenTakesTheFirstPiece_data();
    void cutTokenTakesTheFirstPiece();
    void linesAreLaidOut_data();
    void linesAreLaidOut();
    void spreadLinesShareTheSpaceEqually();
    void theA4PageHas184MillimetresOfLine();
};

// CutToken hands back the piece and shortens the text it was given, so each row states both
// results: the piece and what is left for the next call.
void JustifiedPrintTest::cutTokenTakesTheFirstPiece_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("piece");
    QTest::addColumn<QString>("rest");

    QTest::newRow("leading blanks are dropped before the piece")
        << u"   uno due tre"_s << u" "_s << u"uno"_s << u"due tre"_s;
    QTest::newRow("a text without the separator is taken whole")
        << u"  parola"_s << u" "_s << u"parola"_s << QString();
    QTest::newRow("an empty text gives an empty piece")
        << QString() << u" "_s << QString() << QString();
    // Both characters of the separator have to go. With only the first removed, the rest would
    // begin with a line feed.
    QTest::newRow("a line break as separator is two characters long")
        << u"prima\r\ndopo e poi"_s << u"\r\n"_s << u"prima"_s << u"dopo e poi"_s;
    QTest::newRow("a separator at the start gives an empty piece")
        << u"\r\ndopo"_s << u"\r\n"_s << QString() << u"dopo"_s;
    // The capital X at index 1 is passed over and the cut falls at the small x at index 3, which
    // leaves "aXb" and "c".
    QTest::newRow("the separator is found with its letter case")
        << u"aXbxc"_s << u"x"_s << u"aXb"_s << u"c"_s;
    QTest::newRow("tabs are not blanks") << u"\tuno due"_s << u" "_s << u"\tuno"_s << u"due"_s;
    QTest::newRow("accented letters pass unchanged")
        << u"perché però"_s << u" "_s << u"perché"_s << u"però"_s;
}

void JustifiedPrintTest::cutTokenTakesTheFirstPiece()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, piece);
    QFETCH(QString, rest);

    // The call changes the local copy that QFETCH made, so the rest can be checked in text
    // afterwards. A null and an empty QString compare equal here.
    QCOMPARE(CutToken(text, separator), piece);
    QCOMPARE(text, rest);
}

void JustifiedPrintTest::linesAreLaidOut_data()
{
    // shapes: one letter per printed line. S: spread from margin to margin, L: one piece at the
    // left margin within the line width, W: one piece at the left margin wider than the line,
    // E: an empty line.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("shapes");

    QTest::newRow("a short line ended by a line break prints unchanged at the margin")
        << u"Ciao a tutti\r\n"_s << QStringList{u"Ciao a tutti"_s, QString()} << u"LE"_s;
    // At 2 mm a character "uno due tre quattro" takes 38 mm and "cinque" no longer fits. "cinque
    // sei sette" is 16 characters, and " otto" would make 21.
    QTest::newRow("a long paragraph breaks at blanks and its last line stays left-aligned")
        << u"uno due tre quattro cinque sei sette otto nove\r\n"_s
        << QStringList{u"uno due tre quattro"_s, u"cinque sei sette"_s, u"otto nove"_s, QString()}
        << u"SSLE"_s;
    QTest::newRow("a text without a final line break spreads its last line too")
        << u"uno due tre quattro cinque sei"_s
        << QStringList{u"uno due tre quattro"_s, u"cinque sei"_s} << u"SS"_s;
    QTest::newRow("a line of a single word is not spread")
        << u"parola"_s << QStringList{u"parola"_s} << u"L"_s;
    // The word has 26 letters, 52 mm, so it ends at 65 mm. The "a" before it is left as a single
    // piece, which has no gap to widen.
    QTest::newRow("a word wider than the line is printed alone past the margin")
        << u"a precipitevolissimevolmente b"_s
        << QStringList{u"a"_s, u"precipitevolissimevolmente"_s, u"b"_s} << u"LWL"_s;
    QTest::newRow("two line breaks in a row print an empty line")
        << u"sopra\r\n\r\nsotto"_s << QStringList{u"sopra"_s, QString(), u"sotto"_s} << u"LEL"_s;
    QTest::newRow("a line break glued to the next word ends the line there")
        << u"uno\r\ndue tre"_s << QStringList{u"uno"_s, u"due tre"_s} << u"LS"_s;
    QTest::newRow("a blank before a line break is kept on the left-aligned line")
        << u"uno due \r\ntre"_s << QStringList{u"uno due "_s, u"tre"_s} << u"LL"_s;
    QTest::newRow("a line that fills the width exactly stays on one line")
        << u"aaaaaaaaa bbbbbbbbb ccc"_s << QStringList{u"aaaaaaaaa bbbbbbbbb"_s, u"ccc"_s}
        << u"SL"_s;
    QTest::newRow("an empty text prints one empty line")
        << QString() << QStringList{QString()} << u"E"_s;
}

void JustifiedPrintTest::linesAreLaidOut()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QString, shapes);

    FakePrintSurface page;
    page.pageWidth = PageWidth;
    StampaABlocchetto(text, page);

    QCOMPARE(page.printedLines(), lines);
    // The loop runs over the letters, not over the printed lines, so a row needs one letter for
    // each expected line, or the lines beyond the last letter go without a layout check.
    for (int line = 0; line < shapes.size(); ++line) {
        const auto pieces = page.piecesOnLine(line);
        const QChar shape = shapes.at(line);
        if (shape == u'E') {
            QVERIFY2(pieces.isEmpty(), qPrintable(u"line %1"_s.arg(line)));
            continue;
        }
        // A failed QVERIFY leaves the function, which keeps first() and last() below from being
        // called on an empty list.
        QVERIFY(!pieces.isEmpty());
        QCOMPARE(pieces.first().x, LeftMargin);
        const auto& last = pieces.last();
        const double end = last.x + page.textWidth(last.text);
        if (shape == u'S') {
            QVERIFY(pieces.size() > 1);
            // QCOMPARE allows doubles a small relative difference, which is needed because the
            // gaps added up along the line can be fractions such as 3.2 mm.
            QCOMPARE(end, LeftMargin + LineWidth);
        } else {
            QCOMPARE(pieces.size(), 1);
            QVERIFY2(shape == u'W' ? end > LeftMargin + LineWidth : end <= LeftMargin + LineWidth,
                     qPrintable(u"line %1 ends at %2 mm"_s.arg(line).arg(end)));
        }
    }
}

void JustifiedPrintTest::spreadLinesShareTheSpaceEqually()
{
    FakePrintSurface page;
    page.pageWidth = PageWidth;
    StampaABlocchetto(u"ab cd ef gh ij kl mn"_s, page);

    // "ab cd ef gh ij kl" fills 12 of the 20 characters: 16 mm over five gaps.
    const auto pieces = page.piecesOnLine(0);
    // Six pieces mean that "mn" has gone to the second line.
    QCOMPARE(pieces.size(), 6);
    // Each piece is two letters, 4 mm, and each gap 3.2 mm, so the pieces start at 13, 20.2, 27.4
    // and so on. The last starts at 49 and ends at 53.
    for (int i = 1; i < pieces.size(); ++i)
        QCOMPARE(pieces.at(i).x - (pieces.at(i - 1).x + 4.0), 16.0 / 5.0);
}

// 210 mm less two margins of 13 leaves 184. Forty times "parola " is 280 characters of 1 mm,
// enough to overfill the first line and have it spread up to 197 mm.
void JustifiedPrintTest::theA4PageHas184MillimetresOfLine()
{
    FakePrintSurface page;
    page.pageWidth = 210.0;
    page.charWidth = 1.0;
    StampaABlocchetto(QString(u"parola "_s.repeated(40)), page);

    const auto pieces = page.piecesOnLine(0);
    QCOMPARE(pieces.first().x, 13.0);
    QCOMPARE(pieces.last().x + 6.0, 197.0);
}

QTEST_GUILESS_MAIN(JustifiedPrintTest)
#include "tst_justified_print.moc"
