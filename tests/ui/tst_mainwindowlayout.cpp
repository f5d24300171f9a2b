// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's normal and full-screen layouts: the arithmetic that keeps a decorated
// window inside the work area, and the switch back to the normal layout when a window manager
// did not maximise the window.
#include "fakes/MainWindowRig.h"

#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/MainWindowLayout.h"

#include <QScreen>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

// Tables of work areas and frame margins feed two static layout functions, whose results are
// compared to the pixel; margins are given as left, top, right, bottom. The remaining tests drive
// a real window through the rig. There a setting is changed by storing a callback in
// whileOptionsOpen and then clicking the options button, in that order, after which the window
// must have taken on the matching layout.
class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullScreenGeometry_data();
    void fullScreenGeometry();
    void centredFramePosition_data();
    void centredFramePosition();
    void fullScreenOffAlsoWhenTheWindowManagerDidNotMaximise();
    void theCharacterIsToldWhereItStands();
};

// The result is the area left inside the frame. With margins of 4, 24, 4, 4 it starts at (4, 24)
// and measures 1024 - 8 = 1016 by 768 - 28 = 740.
void TestMainWindowLayout::fullScreenGeometry_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QRect>("inside");
    QTest::newRow("no window manager: the whole work area")
        << QRect(0, 0, 1024, 768) << QMargins() << QRect(0, 0, 1024, 768);
    QTest::newRow("a title bar of 24 and borders of 4: the frame's bottom on the work area's")
        << QRect(0, 0, 1024, 768) << QMargins(4, 24, 4, 4) << QRect(4, 24, 1016, 740);
    QTest::newRow("a panel of 30 at the bottom, no borders")
        << QRect(0, 0, 1024, 738) << QMargins(0, 22, 0, 0) << QRect(0, 22, 1024, 716);
}

void TestMainWindowLayout::fullScreenGeometry()
{
    QFETCH(QRect, workArea);
    QFETCH(QMargins, frame);
    QFETCH(QRect, inside);
    QCOMPARE(MainWindowLayout::fullScreenGeometry(workArea, frame), inside);
    // Adding the margins back gives the outer frame, which must not leave the work area.
    QVERIFY(workArea.contains(inside.marginsAdded(frame)));
}

// The frame is centred, with halves rounded down. A window of 628 by 463 gives (1024 - 628) / 2 =
// 198 and 305 / 2 = 152. Margins of 4, 24, 4, 4 make it 636 by 491, hence 194 and 138. Below a
// panel of 30 the top is 30 + 275 / 2 = 167.
void TestMainWindowLayout::centredFramePosition_data()
{
    QTest::addColumn<QRect>("workArea");
    QTest::addColumn<QMargins>("frame");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("no frame") << QRect(0, 0, 1024, 768) << QMargins() << QPoint(198, 152);
    QTest::newRow("a title bar and borders: the whole frame centred")
        << QRect(0, 0, 1024, 768) << QMargins(4, 24, 4, 4) << QPoint(194, 138);
    QTest::newRow("a work area below a top panel")
        << QRect(0, 30, 1024, 738) << QMargins() << QPoint(198, 167);
}

void TestMainWindowLayout::centredFramePosition()
{
    QFETCH(QRect, workArea);
    QFETCH(QMargins, frame);
    QFETCH(QPoint, topLeft);
    QCOMPARE(
        MainWindowLayout::centredFramePosition(workArea, MainWindowLayout::NormalWindowSize, frame),
        topLeft);
}

void TestMainWindowLayout::fullScreenOffAlsoWhenTheWindowManagerDidNotMaximise()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    frmMain& window = *rig.window;
    rig.whileOptionsOpen = [&rig] { rig.setting(u"FullScreen"_s, u"1"_s); };
    rig.controls().cmdOpzioni->click();
    // 628 is the normal width, so a wider frame shows that the full-screen layout was applied.
    QVERIFY(window.frameGeometry().width() > 628);
    // A window manager that honours fixed sizes leaves the window in its normal state.
    window.setWindowState(Qt::WindowNoState);
    // Lets the state change reach the window before the setting is switched back.
    QCoreApplication::processEvents();

    rig.whileOptionsOpen = [&rig] { rig.setting(u"FullScreen"_s, u"0"_s); };
    rig.controls().cmdOpzioni->click();
    QCOMPARE(window.size(), QSize(628, 463));
    QCOMPARE(rig.controls().picContainer->pos(), QPoint(10, 10));
    QCOMPARE(rig.controls().picContainer->frameShape(), QFrame::NoFrame);
    // The centre of the whole frame counts, title bar included, not that of the area inside it.
    QCOMPARE(window.frameGeometry().center(), window.screen()->availableGeometry().center());
}

void TestMainWindowLayout::theCharacterIsToldWhereItStands()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    QCOMPARE(rig.agent().stage, static_cast<QObject*>(rig.controls().picAgent));
    // The text being read is among the widgets the character must not cover.
    QVERIFY(rig.agent().keepClear.contains(static_cast<QObject*>(rig.controls().txtTestoLetto)));
}

QTEST_MAIN(TestMainWindowLayout)
#include "tst_mainwindowlayout.moc"
