// SPDX-License-Identifier: GPL-3.0-or-later
// The character on the window it stands on: it follows the stage when the window or its layout
// moves it, stays where the user dragged it until the program moves it again, and its balloon
// keeps clear of the window's title bar and of the text being read.
#include "AgentTestRig.h"

#include "agent/balloon/BalloonPlacement.h"
#include "agent/window/BalloonWindow.h"
#include "agent/window/CharacterWindow.h"

#include <QMouseEvent>
#include <QTest>
#include <QWidget>

using namespace Qt::Literals::StringLiterals;

// Drives a character through AgentTestRig over a real widget tree and compares where it ends up.
// Where a stage is used, it is handed to the agent before loading; the character is then placed
// with MoveTo and the rig is run until the requests are done, before a widget is moved and the
// pending events are delivered. Slots ending in _data supply the rows for the slot named before
// that suffix. The last test needs neither window nor rig and asks BalloonPlacement directly. The
// declaration here lets QTest hold a side as a column value.
Q_DECLARE_METATYPE(BalloonGeometry::Side)

namespace {

// A window with a panel and, inside it, the stage the character stands on.
struct Stage
{
    // Held by value and declared first, so it exists when the two child pointers are initialized;
    // its destructor deletes the panel and the stage through Qt's parent ownership.
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QWidget* stage = new QWidget(panel);

    // The stage lies 18 pixels right of and below the window's corner: 10 from the panel's place
    // and 8 from its own. Moving the window or the panel moves it on screen while its own geometry
    // stays the same.
    Stage()
    {
        window.setGeometry(100, 100, 628, 463);
        panel->setGeometry(10, 10, 609, 449);
        stage->setGeometry(8, 8, 177, 209);
        window.show();
    }
};

// Sends press, move and release straight to the window, so the drag is over when this returns. The
// global start point is taken once, before the press, and the later global positions are counted
// from it, so they stay right even if the window moves during the drag.
void dragBy(CharacterWindow& window, QPoint offset)
{
    const QPoint inside(80, 100);
    const QPoint start = window.mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(inside), QPointF(start), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &press);
    // A move event has no causing button, hence NoButton first; the left button still held is
    // given in the second argument. The release has it the other way round.
    QMouseEvent move(QEvent::MouseMove, QPointF(inside + offset), QPointF(start + offset),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(inside + offset),
                        QPointF(start + offset), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &release);
}

} // namespace

class TestCharacterStage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void followsTheStage_data();
    void followsTheStage();
    void aGlideUnderWayEndsAtItsPlaceOnTheMovedStage();
    void staysWhereTheUserDroppedItUntilMovedAgain();
    void windowsBelongToTheStageWindow();
    void balloonStaysMappedBesideItsWindow_data();
    void balloonStaysMappedBesideItsWindow();
    void balloonKeepsClear_data();
    void balloonKeepsClear();
};

// The deltas differ in sign and size per axis, so swapped or dropped coordinates would show. From
// (300, 250) the rows lead to (337, 229), (250, 262) and (480, 400).
void TestCharacterStage::followsTheStage_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("movePanel");
    QTest::addColumn<QPoint>("delta");
    QTest::newRow("the window moved with the character on show")
        << true << false << QPoint(37, -21);
    QTest::newRow("the window moved while the character is hidden")
        << false << false << QPoint(-50, 12);
    QTest::newRow("the layout moved the panel inside the window")
        << true << true << QPoint(180, 150);
}

void TestCharacterStage::followsTheStage()
{
    QFETCH(bool, shown);
    QFETCH(bool, movePanel);
    QFETCH(QPoint, delta);
    Stage stage;
    AgentTestRig rig;
    rig.agent->setStage(stage.stage, {});
    QVERIFY(rig.load());
    rig.character->MoveTo(300, 250, 0);
    if (shown)
        rig.character->Show();
    // Requests are carried out while the rig runs, so the position means something only once the
    // character is idle.
    QVERIFY(rig.runUntil([&] { return rig.character->isIdle(); }));
    QCOMPARE(rig.character->position(), QPoint(300, 250));

    if (movePanel)
        stage.panel->move(stage.panel->pos() + delta);
    else
        stage.window.move(stage.window.pos() + delta);
    // Delivers the pending window events without stepping the rig: following the stage must not
    // depend on a further request or on animation time.
    QCoreApplication::processEvents();
    QCOMPARE(rig.character->position(), QPoint(300, 250) + delta);
    // A place asked for afterwards is where it was asked.
    rig.character->MoveTo(310, 260, 0);
    QVERIFY(rig.runUntil([&] { return rig.character->isIdle(); }));
    QCOMPARE(rig.character->position(), QPoint(310, 260));
}

void TestCharacterStage::aGlideUnderWayEndsAtItsPlaceOnTheMovedStage()
{
    Stage stage;
    AgentTestRig rig;
    rig.agent->setStage(stage.stage, {});
    QVERIFY(rig.load());
    rig.character->MoveTo(100, 100, 0);
    rig.character->Show();
    QVERIFY(rig.runUntil([&] { return rig.character->isIdle(); }));
    // The glide has the default speed, and the second request waits behind it. Both are made
    // before the window moves, so their places belong to the old stage position.
    const AgentRequest glide = rig.character->MoveTo(400, 300);
    const AgentRequest after = rig.character->MoveTo(420, 320, 0);
    // Lets the glide get under way, so that the window moves in the middle of it and not before
    // it.
    rig.step(100);
    stage.window.move(stage.window.pos() + QPoint(30, 40));
    QCoreApplication::processEvents();
    QVERIFY(rig.runUntil([&] { return rig.completed(glide) && rig.completed(after); }));
    // The second request's place carried along with the stage: 420 + 30 and 320 + 40. A request
    // made after the move would not be shifted, as followsTheStage checks.
    QCOMPARE(rig.character->position(), QPoint(450, 360));
}

void TestCharacterStage::staysWhereTheUserDroppedItUntilMovedAgain()
{
    Stage stage;
    AgentTestRig rig;
    rig.agent->setStage(stage.stage, {});
    QVERIFY(rig.load());
    rig.character->MoveTo(200, 200, 0);
    rig.character->Show();
    QVERIFY(rig.runUntil([&] { return rig.character->isIdle(); }));
    dragBy(rig.character->window(), QPoint(60, 35));
    QCOMPARE(rig.character->position(), QPoint(260, 235));

    // After the drag the character is no longer tied to the stage, so this shift of 25 must leave
    // it at (260, 235) and not take it to (285, 260).
    stage.window.move(stage.window.pos() + QPoint(25, 25));
    QCoreApplication::processEvents();
    QCOMPARE(rig.character->position(), QPoint(260, 235));

    // A place given by the program ties the character to the stage again, so the next shift takes
    // it from (200, 200) to (225, 225).
    rig.character->MoveTo(200, 200, 0);
    QVERIFY(rig.runUntil([&] { return rig.character->isIdle(); }));
    stage.window.move(stage.window.pos() + QPoint(25, 25));
    QCoreApplication::processEvents();
    QCOMPARE(rig.character->position(), QPoint(225, 225));
}

void TestCharacterStage::windowsBelongToTheStageWindow()
{
    Stage stage;
    AgentTestRig rig;
    rig.agent->setStage(stage.stage, {});
    QVERIFY(rig.load());
    rig.character->MoveTo(200, 200, 0);
    rig.character->Show();
    rig.character->Speak(u"Ciao a tutti."_s);
    QVERIFY(rig.runUntil([&] { return rig.character->balloon().isVisible(); }));
    for (QWidget* window : {static_cast<QWidget*>(&rig.character->window()),
                            static_cast<QWidget*>(&rig.character->balloon())}) {
        // A widget has no window handle until its native window exists. QVERIFY leaves the test on
        // failure, so the next line does not go through a null handle.
        QVERIFY(window->windowHandle());
        QCOMPARE(window->windowHandle()->transientParent(), stage.window.windowHandle());
        // Above its own window only, never above every other program; never focused.
        QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
        QVERIFY(window->windowFlags() & Qt::WindowDoesNotAcceptFocus);
        QCOMPARE(window->windowType(), Qt::Tool);
    }
}

void TestCharacterStage::balloonStaysMappedBesideItsWindow_data()
{
    QTest::addColumn<bool>("onStage");
    QTest::newRow("beside a window on screen: only its shape empties") << true;
    QTest::newRow("alone: the window goes") << false;
}

void TestCharacterStage::balloonStaysMappedBesideItsWindow()
{
    // A window manager raises the owner with every transient window that is mapped: a balloon
    // mapped anew at each sentence would pull Favolino over the program the user works in.
    QFETCH(bool, onStage);
    Stage stage;
    AgentTestRig rig;
    if (onStage)
        rig.agent->setStage(stage.stage, {});
    QVERIFY(rig.load());
    rig.character->MoveTo(200, 200, 0);
    rig.character->Show();
    const AgentRequest speak = rig.character->Speak(u"Ciao a tutti."_s);
    // Seeing the balloon shown first is essential: before it appears, the wait below for it to be
    // gone would be satisfied at once.
    QVERIFY(rig.runUntil([&] { return rig.character->balloon().isShown(); }));
    QVERIFY(rig.runUntil([&] { return rig.completed(speak); }));
    QVERIFY(rig.runUntil([&] { return !rig.character->balloon().isShown(); }));
    BalloonWindow& balloon = rig.character->balloon();
    // isShown tells whether the balloon is on show, isVisible whether its window is mapped. On a
    // stage the two part here: the balloon is gone but the window stays.
    QCOMPARE(balloon.isVisible(), onStage);
    if (onStage)
        QVERIFY(balloon.mask().boundingRect().intersected(balloon.rect()).isEmpty());
}

void TestCharacterStage::balloonKeepsClear_data()
{
    // A character of 150 × 160 at (218, 166) on a 1024 × 768 work area: the home of a window
    // at (190, 130) whose title bar runs from y 130 to 152 and whose text box lies to the
    // right of the character.
    QTest::addColumn<QList<QRect>>("keepClear");
    QTest::addColumn<BalloonGeometry::Side>("side");
    QTest::addColumn<bool>("clear");
    // Its lower edge at 152 leaves 14 pixels above the head at 166, too few for a body 60 high.
    const QRect titleBar(190, 130, 640, 22);
    // The character ends at x 368, so 78 pixels remain before this box, too few for a body 180
    // wide.
    const QRect sentence(446, 194, 323, 200);
    const QRect leftOfIt(0, 170, 200, 100);
    QTest::newRow("nothing to keep clear: above the head")
        << QList<QRect>{} << BalloonGeometry::Side::Above << true;
    QTest::newRow("the title bar above: beside, on the side with room")
        << QList<QRect>{titleBar} << BalloonGeometry::Side::Right << true;
    QTest::newRow("the title bar above, the text on the right: on the left")
        << QList<QRect>{titleBar, sentence} << BalloonGeometry::Side::Left << true;
    QTest::newRow("and something on the left too: below")
        << QList<QRect>{titleBar, sentence, leftOfIt} << BalloonGeometry::Side::Below << true;
    // The area covers the whole screen, so no place can be clear. The expected side is that of the
    // empty list, and the overlap check is switched off because it would have to fail.
    QTest::newRow("nowhere clear: where it fits, as without anything to keep clear")
        << QList<QRect>{QRect(0, 0, 1024, 768)} << BalloonGeometry::Side::Above << false;
}

void TestCharacterStage::balloonKeepsClear()
{
    QFETCH(QList<QRect>, keepClear);
    QFETCH(BalloonGeometry::Side, side);
    QFETCH(bool, clear);
    const QRect character(218, 166, 150, 160);
    const QRect screen(0, 0, 1024, 768);
    const QSize body(180, 60);
    const BalloonGeometry geometry = BalloonPlacement::place(body, character, screen, keepClear);
    QCOMPARE(geometry.side, side);
    // Holds for the last row too: lying on the screen is required even when nothing can be kept
    // clear.
    QVERIFY(screen.contains(geometry.window));
    if (clear) {
        // The body is given relative to the balloon's window, so it is shifted to screen
        // coordinates before it is compared. Only the body must keep clear here, not the whole
        // window; edges that merely touch do not count as intersecting.
        const QRectF bodyOnScreen = geometry.body.translated(geometry.window.topLeft());
        for (const QRect& area : keepClear)
            QVERIFY(!bodyOnScreen.intersects(QRectF(area)));
    }
}

QTEST_MAIN(TestCharacterStage)
#include "tst_characterstage.moc"
