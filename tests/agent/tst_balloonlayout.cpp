// SPDX-License-Identifier: GPL-3.0-or-later
// The speech balloon's layout: where it goes beside its character and which words it shows.

#include "agent/balloon/BalloonPlacement.h"
#include "agent/balloon/BalloonText.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// This lets the enum be a test data column and be read back by QFETCH. The macro has to stand at
// global scope, before its first use.
Q_DECLARE_METATYPE(BalloonGeometry::Side)

class TestBalloonLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The positions are chosen against the 1024 x 768 screen and the 300 x 60 body set in
    // placement(). Changing either can change which side is right.
    void placement_data()
    {
        QTest::addColumn<QRect>("character");
        QTest::addColumn<BalloonGeometry::Side>("side");
        const QSize size(160, 170);
        QTest::newRow("with room above, the balloon sits above the head")
            << QRect(QPoint(430, 400), size) << BalloonGeometry::Side::Above;
        // Only 10 units are free above, too few for a body 60 high. To the left 100 are free, to
        // the right 1024 - 260 = 764.
        QTest::newRow("at the top of the screen it moves to the side with more room")
            << QRect(QPoint(100, 10), size) << BalloonGeometry::Side::Right;
        // The character ends at 1010, which leaves 14 units on the right against 850 on the left.
        QTest::newRow("at the top right corner it goes to the left")
            << QRect(QPoint(850, 10), size) << BalloonGeometry::Side::Left;
        // The character fills the width from 0 to 1000, so neither side can hold a body 300 wide,
        // and nothing is free above.
        QTest::newRow("in a narrow top corner it ends up below")
            << QRect(QPoint(0, 0), QSize(1000, 170)) << BalloonGeometry::Side::Below;
        // The character's middle is at x = 40, so a body centred on it would start at -110 and has
        // to slide right to stay on the screen.
        QTest::newRow("near the left edge it slides along the edge, still above")
            << QRect(QPoint(-40, 500), size) << BalloonGeometry::Side::Above;
    }

    void placement()
    {
        QFETCH(QRect, character);
        QFETCH(BalloonGeometry::Side, side);
        const QRect screen(0, 0, 1024, 768);
        const QSize body(300, 60);
        const BalloonGeometry geometry = BalloonPlacement::place(body, character, screen);
        QCOMPARE(geometry.side, side);
        QCOMPARE(geometry.body.size(), QSizeF(body));
        // The body and the tail are given in the window's coordinates; adding the window's corner
        // turns them into screen coordinates.
        const QRectF bodyOnScreen = geometry.body.translated(geometry.window.topLeft());
        QVERIFY2(QRectF(screen).contains(bodyOnScreen),
                 qPrintable(u"%1,%2"_s.arg(bodyOnScreen.x()).arg(bodyOnScreen.y())));
        // The tail's tip touches the character; its base sits on the body's edge.
        QCOMPARE(geometry.tail.size(), 3);
        // The tail is a triangle whose middle point is the tip. Points 0 and 2 form the base on
        // the body.
        const QPointF tip = geometry.tail.at(1) + geometry.window.topLeft();
        QVERIFY(QRectF(character).contains(tip));
        // The slack of 1.5 units allows the base to lie slightly outside the body's edge.
        QVERIFY(geometry.body.adjusted(-1.5, -1.5, 1.5, 1.5).contains(geometry.tail.at(0)));
        QVERIFY(geometry.body.adjusted(-1.5, -1.5, 1.5, 1.5).contains(geometry.tail.at(2)));
        // A window cannot paint outside itself, so the whole tail has to fit inside or it would be
        // cut off.
        QVERIFY(QRectF(QPointF(0, 0), QSizeF(geometry.window.size()))
                    .contains(geometry.tail.boundingRect()));
    }

    void wordsAppearAsTheyAreSpoken()
    {
        BalloonText text;
        text.setFormat(QFont(u"Arial"_s, 12), 2, false);
        const QString sentence = u"Ciao, bambini! Oggi leggiamo."_s;
        text.setUtterance(sentence);
        // A new utterance starts hidden; words appear only through revealUpTo().
        QVERIFY(text.visibleLines().isEmpty());
        text.revealUpTo(4); // "Ciao" — its comma comes with it
        QCOMPARE(text.shownText(), u"Ciao,"_s);
        // The offset is a character position: "bambini" starts at 6 and is 7 long, so 13 is its
        // end. The exclamation mark after it is shown as well.
        text.revealUpTo(sentence.indexOf(u"bambini") + 7);
        QCOMPARE(text.shownText(), u"Ciao, bambini!"_s);
        text.revealUpTo(2); // a late word never takes words back
        QCOMPARE(text.shownText(), u"Ciao, bambini!"_s);
        // An offset past the end is accepted and shows the whole sentence.
        text.revealUpTo(10000);
        QCOMPARE(text.shownText(), sentence);
    }

    void olderLinesScrollAway_data()
    {
        QTest::addColumn<int>("lines");
        QTest::newRow("one line keeps only the newest words") << 1;
        QTest::newRow("two lines") << 2;
        QTest::newRow("three lines") << 3;
    }

    void olderLinesScrollAway()
    {
        QFETCH(int, lines);
        BalloonText text;
        text.setFormat(QFont(u"Arial"_s, 14), lines, false);
        QString story;
        // Forty numbered words overflow even three lines, and the numbers tell which words are
        // still visible.
        for (int i = 1; i <= 40; ++i)
            story += u"parola%1 "_s.arg(i);
        text.setUtterance(story.trimmed());
        text.revealUpTo(int(story.trimmed().size()));
        const QStringList visible = text.visibleLines();
        QCOMPARE(visible.size(), lines);
        QVERIFY(visible.constLast().endsWith(u"parola40"_s));
        // The trailing space matters: without it "parola1" would also match "parola10" to
        // "parola19".
        QVERIFY(!visible.join(u' ').contains(u"parola1 "_s));
        QCOMPARE(text.textSize().height(), lines * text.lineHeight());
        const QFontMetrics metrics(text.font());
        // Wrapping must respect the width reported for the text, or words would stick out of the
        // balloon.
        for (const QString& line : visible)
            QVERIFY(metrics.horizontalAdvance(line) <= text.textSize().width());
    }

    // The two balloons differ only in the last setFormat() argument. The fixed one keeps its full
    // width and all three lines, while the fitted one shrinks to the single line it needs.
    void sizedToTextAShortSentenceGetsANarrowBalloon()
    {
        BalloonText fixed;
        fixed.setFormat(QFont(u"Arial"_s, 12), 3, false);
        fixed.setUtterance(u"Ciao!"_s);
        BalloonText fitted;
        fitted.setFormat(QFont(u"Arial"_s, 12), 3, true);
        fitted.setUtterance(u"Ciao!"_s);
        QCOMPARE(fixed.textSize().width(), fixed.maximumWidth());
        QVERIFY(fitted.textSize().width() < fixed.textSize().width());
        QCOMPARE(fitted.textSize().height(), fitted.lineHeight());
        QCOMPARE(fixed.textSize().height(), 3 * fixed.lineHeight());
    }

    // No utterance is set, because the maximum width and the line height must follow from the
    // format alone.
    void biggerFontsMakeAWiderBalloon()
    {
        BalloonText small;
        small.setFormat(QFont(u"Arial"_s, 10), 2, false);
        BalloonText large;
        large.setFormat(QFont(u"Arial"_s, 20), 2, false);
        QVERIFY(large.maximumWidth() > small.maximumWidth());
        QVERIFY(large.lineHeight() > small.lineHeight());
    }
};

QTEST_MAIN(TestBalloonLayout)
#include "tst_balloonlayout.moc"
