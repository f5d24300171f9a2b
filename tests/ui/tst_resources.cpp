// SPDX-License-Identifier: GPL-3.0-or-later
// Every picture, icon and cursor the windows use is compiled in and has the size the windows
// are laid out for.
#include <QImage>
#include <QImageReader>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs one size check per row of a table of resource paths, then examines the hand cursor pixel by
// pixel, because its size says nothing about its colours or its tip. Qt Test calls the slot ending
// in _data first, then the slot with the matching name once for each row it added. The slots share
// no state, so they hold in whatever order they run, and a failing row does not stop the rows
// after it.
class tst_Resources : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyResourceLoadsAtItsSize_data();
    void everyResourceLoadsAtItsSize();
    void handCursorHasOnlyTwoColoursAndItsTipAtTheHotSpot();
};

void tst_Resources::everyResourceLoadsAtItsSize_data()
{
    // Each row must supply a QString and then a QSize, in this order, and the names here are the
    // ones QFETCH asks for.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    const QSize icon(32, 32);
    const QStringList icons{u"app"_s,
                            u"101"_s,
                            u"102"_s,
                            u"103"_s,
                            u"104"_s,
                            u"105"_s,
                            u"106"_s,
                            u"books"_s,
                            u"tools"_s,
                            u"exit"_s,
                            u"info"_s,
                            u"speaker_small"_s,
                            u"speaker_large"_s,
                            u"options_balloon"_s,
                            u"options_skip"_s,
                            u"options_delimiters"_s,
                            u"options_font"_s,
                            u"options_fullscreen"_s,
                            u"options_character"_s,
                            u"about_left"_s,
                            u"about_right"_s,
                            u"about_author"_s,
                            u"about_link"_s,
                            u"printer"_s,
                            u"help_open"_s,
                            u"help_close"_s};
    for (const QString& name : icons) {
        // The bare name becomes the resource path: app gives :/icons/app.svg.
        const QString path = u":/icons/"_s + name + u".svg"_s;
        QTest::newRow(qPrintable(u"icon "_s + name + u" is drawn for 32 pixels"_s)) << path << icon;
    }
    QTest::newRow("the hand cursor is 32 by 32") << u":/cursors/201.png"_s << QSize(32, 32);
    QTest::newRow("the upper parchment edge is 354 by 27")
        << u":/pictures/pergamena_top.png"_s << QSize(354, 27);
    QTest::newRow("the lower parchment edge is 369 by 31")
        << u":/pictures/pergamena_bottom.png"_s << QSize(369, 31);
    QTest::newRow("the seek marker is 16 by 16") << u":/pictures/cursore.png"_s << QSize(16, 16);
    QTest::newRow("the envelope is 14 by 11") << u":/pictures/mail.png"_s << QSize(14, 11);
    QTest::newRow("the site banner is 155 by 29") << u":/pictures/site2.png"_s << QSize(155, 29);
}

void tst_Resources::everyResourceLoadsAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QImageReader reader(path);
    // The size the reader reports before decoding; a path that is not compiled in yields an
    // invalid size and fails here.
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    // Checked again after decoding, since the picture delivered could differ from the size
    // announced.
    QCOMPARE(image.size(), size);
}

void tst_Resources::handCursorHasOnlyTwoColoursAndItsTipAtTheHotSpot()
{
    const QImage cursor = QImage(u":/cursors/201.png"_s).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cursor.height(); ++y) {
        for (int x = 0; x < cursor.width(); ++x) {
            const QRgb pixel = cursor.pixel(x, y);
            const bool transparent = qAlpha(pixel) == 0;
            // qRgb sets alpha to 255, so half-transparent black is neither black nor transparent
            // and fails.
            const bool black = pixel == qRgb(0, 0, 0);
            const bool white = pixel == qRgb(255, 255, 255);
            QVERIFY2(transparent || black || white, qPrintable(u"pixel %1,%2"_s.arg(x).arg(y)));
        }
    }
    // The fingertip's outline touches the hot spot: nothing opaque above it in its column.
    QVERIFY(qAlpha(cursor.pixel(13, 6)) != 0);
    // Rows 0 to 5 of column 13 must have zero alpha, so row 6 is the first drawn pixel from the
    // top.
    for (int y = 0; y < 6; ++y)
        QCOMPARE(qAlpha(cursor.pixel(13, y)), 0);
}

QTEST_MAIN(tst_Resources)
#include "tst_resources.moc"
