// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/TextProgressBar.h"
#include "ui/mainwindow/WindowBackdrop.h"

#include <QTest>

// Checks the colours and sizes of three painted widgets of the main window by reading pixels back
// from their surfaces. For the text bar and the window backdrop the colours are also computed by
// static functions, which are tested on their own and then compared with what is drawn. Qt Test
// runs each _data slot first and then its namesake once per row. Schemes 1, 2 and 3 are blue,
// green and grey throughout, but an unknown scheme differs by widget: the bar stays as it was, the
// frames turn black and the character backdrop paints nothing.
class TestMainWindowDrawing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textProgressColours_data();
    void textProgressColours();
    void textProgressFillsFivePixelsMoreThanTheAmount_data();
    void textProgressFillsFivePixelsMoreThanTheAmount();
    void anUnknownSchemeLeavesTheBarAsItWas();
    void boxGradientFrames_data();
    void boxGradientFrames();
    void boxGradientIsDrawnAroundThePanel();
    void characterBackdrop_data();
    void characterBackdrop();
};

namespace {
// The text-amount bar as the window has it: 530 x 27 pixels with a 2-pixel sunken border.
std::unique_ptr<TextProgressBar> progressBar(int scheme)
{
    auto bar = std::make_unique<TextProgressBar>();
    // The 2-pixel border on each side leaves a surface of 526 x 23.
    bar->resize(530, 27);
    bar->setColourScheme(scheme);
    return bar;
}
} // namespace

void TestMainWindowDrawing::textProgressColours_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("row");
    QTest::addColumn<QColor>("background");
    QTest::addColumn<QColor>("progress");
    QTest::newRow("blue, top row") << 1 << 0 << QColor(220, 255, 255) << QColor(0, 0, 255);
    // Each row down takes 2 from every background channel and 5 from the lit progress channels: at
    // row 10, 220 - 20 = 200 and 255 - 50 = 205.
    QTest::newRow("blue, row 10") << 1 << 10 << QColor(200, 235, 235) << QColor(0, 0, 205);
    // 220 - 54 = 166 and 255 - 135 = 120. The surface ends at row 22, so this row tests the
    // calculation only.
    QTest::newRow("blue, last row") << 1 << 27 << QColor(166, 201, 201) << QColor(0, 0, 120);
    QTest::newRow("green, top row") << 2 << 0 << QColor(220, 255, 220) << QColor(0, 255, 0);
    QTest::newRow("green, row 10") << 2 << 10 << QColor(200, 235, 200) << QColor(0, 205, 0);
    QTest::newRow("grey, top row") << 3 << 0 << QColor(255, 255, 255) << QColor(220, 220, 220);
    QTest::newRow("grey, row 10") << 3 << 10 << QColor(235, 235, 235) << QColor(170, 170, 170);
}

void TestMainWindowDrawing::textProgressColours()
{
    QFETCH(int, scheme);
    QFETCH(int, row);
    QFETCH(QColor, background);
    QFETCH(QColor, progress);

    const auto colours = TextProgressBar::rowColours(scheme, row);
    QVERIFY(colours);
    QCOMPARE(colours->first, background);
    QCOMPARE(colours->second, progress);

    // The rows inside the border, as drawn.
    if (row < 23) {
        auto bar = progressBar(scheme);
        // An amount of 100 fills 105 pixels, which puts x = 50 in the filled part and x = 300 in
        // the background.
        bar->DrawTextProgress(100);
        QCOMPARE(bar->surface().pixelColor(50, row), progress);
        QCOMPARE(bar->surface().pixelColor(300, row), background);
    }
}

void TestMainWindowDrawing::textProgressFillsFivePixelsMoreThanTheAmount_data()
{
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("filledPixels");
    // Zero is the exception to the five extra pixels.
    QTest::newRow("0 draws the background only") << 0 << 0;
    QTest::newRow("1 already shows six pixels") << 1 << 6;
    QTest::newRow("100 fills 105") << 100 << 105;
    // 530 + 5 = 535 is cut to the 526 pixels of the surface.
    QTest::newRow("530 fills the whole inside") << 530 << 526;
}

void TestMainWindowDrawing::textProgressFillsFivePixelsMoreThanTheAmount()
{
    QFETCH(int, amount);
    QFETCH(int, filledPixels);

    auto bar = progressBar(1);
    // A longer bar goes first, so the second call must also repaint the background; otherwise its
    // 305 filled pixels would be counted again.
    bar->DrawTextProgress(300);
    bar->DrawTextProgress(amount);
    const QImage& surface = bar->surface();
    QCOMPARE(surface.width(), 526);
    QCOMPARE(surface.height(), 23);
    int filled = 0;
    // Row 5 of the blue scheme has 255 - 25 = 230. The width is tested first, so a full bar never
    // asks for a pixel outside the image.
    while (filled < surface.width() && surface.pixelColor(filled, 5) == QColor(0, 0, 230))
        ++filled;
    QCOMPARE(filled, filledPixels);
}

void TestMainWindowDrawing::anUnknownSchemeLeavesTheBarAsItWas()
{
    auto bar = progressBar(2);
    bar->DrawTextProgress(200);
    // The copy keeps the old pixels, since QImage detaches when the surface is painted again.
    const QImage before = bar->surface();
    bar->setColourScheme(7);
    // With a known scheme an amount of 0 would wipe the bar, so an unchanged image shows that
    // nothing was painted.
    bar->DrawTextProgress(0);
    QCOMPARE(bar->surface(), before);
    QVERIFY(!TextProgressBar::rowColours(0, 3));
}

void TestMainWindowDrawing::boxGradientFrames_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<int>("windowWidth");
    QTest::addColumn<int>("count");
    QTest::addColumn<QColor>("first");
    QTest::addColumn<QColor>("last");

    // Panel 609 wide; a window of 800 leaves 95.5 pixels each side.
    QTest::newRow("blue fades towards a third of itself")
        << 1 << 800 << 95 << QColor(0, 0, 255) << QColor(0, 0, 88);
    // The last of 95 frames is 94 steps from the first, so the fade stops just short of a full
    // third: 88 where a third of 255 is 85.
    QTest::newRow("green the same way") << 2 << 800 << 95 << QColor(0, 255, 0) << QColor(0, 88, 0);
    QTest::newRow("grey starts from a light grey")
        << 3 << 800 << 95 << QColor(230, 230, 230) << QColor(79, 79, 79);
    QTest::newRow("an unknown scheme draws black frames")
        << 9 << 800 << 95 << QColor(0, 0, 0) << QColor(0, 0, 0);
    // (610 - 609) / 2 = 0.5, and the fraction is dropped, so no frame is left.
    QTest::newRow("a margin under one pixel draws nothing")
        << 1 << 610 << 0 << QColor() << QColor();
    QTest::newRow("a margin of one and a half pixels draws one frame")
        << 1 << 612 << 1 << QColor(0, 0, 255) << QColor(0, 0, 255);
    QTest::newRow("no margin at all draws nothing") << 1 << 609 << 0 << QColor() << QColor();
}

void TestMainWindowDrawing::boxGradientFrames()
{
    QFETCH(int, scheme);
    QFETCH(int, windowWidth);
    QFETCH(int, count);
    QFETCH(QColor, first);
    QFETCH(QColor, last);

    const QRectF panel(100, 80, 609, 449);
    const auto frames = WindowBackdrop::boxGradientFrames(scheme, panel, windowWidth);
    QCOMPARE(frames.size(), count);
    // first() and last() need a non-empty list.
    if (count == 0)
        return;
    QCOMPARE(frames.first().colour, first);
    QCOMPARE(frames.last().colour, last);
    // They start at the panel's edge and grow one pixel per step.
    QCOMPARE(frames.first().rect, QRect(QPoint(100, 80), QPoint(709, 529)));
    // With 95 frames the outermost runs from (6, -14) to (803, 623); the calculation does not clip
    // to the window.
    QCOMPARE(frames.last().rect, QRect(QPoint(100 - (count - 1), 80 - (count - 1)),
                                       QPoint(709 + (count - 1), 529 + (count - 1))));
}

void TestMainWindowDrawing::boxGradientIsDrawnAroundThePanel()
{
    WindowBackdrop backdrop;
    backdrop.resize(800, 600);
    // Centred to within half a pixel: (800 - 609) / 2 = 95.5 and (600 - 449) / 2 = 75.5, here in
    // whole pixels so that each frame falls on a known column.
    const QRectF panel(95, 75, 609, 449);
    backdrop.BoxGradient(1, panel, 800);
    const auto frames = WindowBackdrop::boxGradientFrames(1, panel, 800);
    const QImage& surface = backdrop.surface();
    // Frame s stands s pixels outside the panel; where the window is lower than wide the frames
    // run past the top and bottom and are cut.
    for (int s : {1, 10, 40, 74})
        QCOMPARE(surface.pixelColor(95 - s, 300), frames.at(s).colour);
    // The right edge of frame 30 lies at 704 + 30 = 734.
    QCOMPARE(surface.pixelColor(95 + 609 + 30, 300), frames.at(30).colour);
    QCOMPARE(surface.pixelColor(400, 75 - 20), frames.at(20).colour);

    backdrop.clear();
    // Frame 10 had coloured this pixel, so finding the palette's window colour here shows that it
    // was erased.
    QCOMPARE(backdrop.surface().pixelColor(95 - 10, 300),
             backdrop.palette().color(QPalette::Window));
}

void TestMainWindowDrawing::characterBackdrop_data()
{
    QTest::addColumn<int>("scheme");
    QTest::addColumn<QColor>("top");
    QTest::addColumn<QColor>("middle");
    QTest::addColumn<QColor>("bottom");
    QTest::newRow("blue to black")
        << 1 << QColor(0, 0, 254) << QColor(0, 0, 127) << QColor(0, 0, 0);
    QTest::newRow("green to black")
        << 2 << QColor(0, 254, 0) << QColor(0, 127, 0) << QColor(0, 0, 0);
    QTest::newRow("white to black")
        << 3 << QColor(254, 254, 254) << QColor(127, 127, 127) << QColor(0, 0, 0);
    // White is the surface's state before any painting.
    QTest::newRow("an unknown scheme paints nothing")
        << 0 << QColor(Qt::white) << QColor(Qt::white) << QColor(Qt::white);
}

// Equal neighbours pass the darkening check, as rows may share a shade and the unknown scheme
// leaves the whole surface white.
void TestMainWindowDrawing::characterBackdrop()
{
    QFETCH(int, scheme);
    QFETCH(QColor, top);
    QFETCH(QColor, middle);
    QFETCH(QColor, bottom);

    CharacterBackdrop backdrop;
    backdrop.resize(177, 209);
    backdrop.DrawCharacterBackdrop(scheme);
    const QImage& surface = backdrop.surface();
    QCOMPARE(surface.size(), QSize(173, 205));
    QCOMPARE(surface.pixelColor(0, 0), top);
    // Both ends of the top row are read, so a band that stops short of the right edge is noticed.
    QCOMPARE(surface.pixelColor(172, 0), top);
    // Row 102 of 205 lies in band 128.
    QCOMPARE(surface.pixelColor(80, 102), middle);
    QCOMPARE(surface.pixelColor(80, 204), bottom);
    // Darker all the way down.
    for (int y = 1; y < surface.height(); ++y)
        QVERIFY(qGray(surface.pixel(80, y)) <= qGray(surface.pixel(80, y - 1)));
}

QTEST_MAIN(TestMainWindowDrawing)
#include "tst_mainwindow_drawing.moc"
