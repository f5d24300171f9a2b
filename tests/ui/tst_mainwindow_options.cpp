// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/MainWindowRig.h"

#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"
#include "ui/mainwindow/WindowBackdrop.h"

#include <QScreen>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Numbered 0 to 5, so the strip of the seek bar is divided by 5 and not by 6.
const QString SixSentences = u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\n"_s;

// The part of the screen left free by task bars and panels, which is what a maximised window
// fills.
QRect screenArea(const QWidget& window)
{
    return window.screen()->availableGeometry();
}

// The colour of the gradient frame s pixels outside the panel, as the window should draw it.
QColor frameColour(frmMain& window, int s)
{
    // The expected colours come from the window's present scheme, panel and width, so they have to
    // be asked for again after any of these changes.
    const auto frames = WindowBackdrop::boxGradientFrames(
        window.colourScheme(), window.controls().picContainer->geometry(),
        window.frameGeometry().width());
    return frames.value(s).colour;
}

// Samples the painted image at half the panel's height, s pixels left of its edge. s starts at 1,
// the column just outside, because 0 would already be the panel.
QColor backdropLeftOfPanel(frmMain& window, int s)
{
    const QRect panel = window.controls().picContainer->geometry();
    return window.controls().backdrop->surface().pixelColor(panel.left() - s, panel.center().y());
}

} // namespace

// Changes settings while the Options window is open and checks what the main window does once it
// closes: its size and frame, the character, the balloon and the colours. Each test first sets
// whileOptionsOpen, then clicks cmdOpzioni; the click returns with the changes already applied,
// except for the size of a maximised window, which can arrive later and is waited for.
class TestMainWindowOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullScreenAtLoad();
    void fullScreenOnAndOffThroughOptions();
    void anotherCharacterGoesOnFromTheSameSentence();
    void anotherCharacterRecoloursTheFullScreenFrame();
    void theSameCharacterOnlyGetsItsNewBalloon();
    void closingOptionsWithoutChangesLeavesEverything();
    void aCharacterThatCannotBeLoadedAnyMoreEndsTheProgram();
    void optionsCannotBeOpenedInAutomaticMode();
};

void TestMainWindowOptions::fullScreenAtLoad()
{
    MainWindowRig rig;
    rig.setting(u"FullScreen"_s, u"1"_s);
    QVERIFY(rig.open());
    frmMain& window = *rig.window;
    QVERIFY(window.isMaximized());
    // The state changes at once but the size may follow through the window system, so this waits
    // before anything is measured.
    QTRY_COMPARE(window.frameGeometry().size(), screenArea(window).size());
    const QRect panel = rig.controls().picContainer->geometry();
    QCOMPARE(panel.size(), QSize(609, 449));
    // The panel keeps its 609 by 449 pixels and is centred in the larger window.
    QCOMPARE(panel.topLeft(), QPoint((window.width() - 609) / 2, (window.height() - 449) / 2));
    QCOMPARE(rig.controls().picContainer->frameShape(), QFrame::Box);
    for (int s : {1, 5, 30})
        QCOMPARE(backdropLeftOfPanel(window, s), frameColour(window, s));
    // The loop compares with the same calculation the window draws from; this fixed number would
    // also catch a mistake in the calculation.
    QCOMPARE(backdropLeftOfPanel(window, 1).blue(), 253);
}

void TestMainWindowOptions::fullScreenOnAndOffThroughOptions()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    frmMain& window = *rig.window;
    // Taken before full screen is switched on, as the colour every sampled pixel must have again
    // at the end.
    const QColor plain = rig.controls().backdrop->palette().color(QPalette::Window);

    rig.whileOptionsOpen = [&rig] { rig.setting(u"FullScreen"_s, u"1"_s); };
    rig.controls().cmdOpzioni->click();
    QVERIFY(window.isMaximized());
    QTRY_COMPARE(window.frameGeometry().size(), screenArea(window).size());
    QCOMPARE(rig.controls().picContainer->pos(),
             QPoint((window.width() - 609) / 2, (window.height() - 449) / 2));
    QCOMPARE(rig.controls().picContainer->frameShape(), QFrame::Box);
    QCOMPARE(backdropLeftOfPanel(window, 3), frameColour(window, 3));

    rig.whileOptionsOpen = [&rig] { rig.setting(u"FullScreen"_s, u"0"_s); };
    rig.controls().cmdOpzioni->click();
    QVERIFY(!window.isMaximized());
    QCOMPARE(window.size(), QSize(628, 463));
    // Equal limits mean that the user cannot resize the window once it is back to normal.
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QCOMPARE(rig.controls().picContainer->pos(), QPoint(10, 10));
    QCOMPARE(rig.controls().picContainer->frameShape(), QFrame::NoFrame);
    QCOMPARE(window.frameGeometry().center(), screenArea(window).center());
    // The frame is gone.
    const QImage& surface = rig.controls().backdrop->surface();
    // Every seventh pixel in both directions is enough to meet a leftover frame, which would
    // surround the panel on all sides.
    for (int y = 0; y < surface.height(); y += 7)
        for (int x = 0; x < surface.width(); x += 7)
            QCOMPARE(surface.pixelColor(x, y), plain);
}

void TestMainWindowOptions::anotherCharacterGoesOnFromTheSameSentence()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    rig.agent().raiseBookmark(3);
    QStringList merlinDuringOptions;
    rig.whileOptionsOpen = [&] {
        // Copied while Options is open, because the first character no longer exists after the
        // click. These are the last three calls: speech stopped, rest pose, hidden.
        merlinDuringOptions = rig.character().calls.mid(rig.character().calls.size() - 3);
        rig.setting(u"Agent"_s, u"Peedy"_s);
    };

    rig.controls().cmdOpzioni->click();

    QCOMPARE(merlinDuringOptions, QStringList({u"StopAll"_s, u"Play RestPose"_s, u"Hide"_s}));
    QCOMPARE(rig.releasedCharacters, QStringList{u"Merlin"_s});
    QCOMPARE(rig.agents.size(), 2);
    // The entry of the first agent stays in the list but its pointer is null: the agent was
    // destroyed, not just put aside.
    QVERIFY(rig.agents.first().isNull());
    QCOMPARE(rig.state.CharacterName, u"Peedy"_s);
    QCOMPARE(rig.agent().characters.loads, QStringList{u"Peedy Peedy.fav"_s});
    const QPoint home = rig.window->characterHome();
    // The order matters: the new character is moved to its place before it is shown, then takes up
    // the reading at "Quattro", sentence 3, where the other was stopped.
    QCOMPARE(rig.character().calls.mid(0, 4),
             QStringList({u"MoveTo %1,%2"_s.arg(home.x()).arg(home.y()), u"Show"_s, u"Play Read"_s,
                          u"Speak Quattro\\Mrk=4\\\\Pau=1000\\"_s}));
    QCOMPARE(rig.character().languageId, 1040);
    QCOMPARE(rig.reading().CurrentSentence(), 3);
    QVERIFY(rig.reading().ReadingActive());
    QVERIFY(rig.button(ReadingButton::Pausa)->isEnabled());

    // Everything takes the parrot's green.
    QCOMPARE(rig.window->colourScheme(), 2);
    SeekBar* seek = rig.controls().PicScrollString;
    QCOMPARE(seek->stripColour(), QColor(0, 255, 0));
    // At sentence 3 of a last index of 5, on 530 pixels: 3 / (5 / 530) = 318.
    QCOMPARE(seek->stripWidth(), qRound(3 / (5.0F / 530.0F)));
    // Pixel 2 lies in the part already read and 520 in the part still to come, so both shades of
    // the new scheme are checked.
    QCOMPARE(rig.controls().picProgress->surface().pixelColor(2, 5), QColor(0, 230, 0));
    QCOMPARE(rig.controls().picProgress->surface().pixelColor(520, 5), QColor(210, 245, 210));
    QCOMPARE(rig.controls().picAgent->surface().pixelColor(10, 0), QColor(0, 254, 0));

    // The new character hears the bookmarks from now on.
    rig.agent().raiseBookmark(4);
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"Cinque"_s);
}

void TestMainWindowOptions::anotherCharacterRecoloursTheFullScreenFrame()
{
    MainWindowRig rig;
    rig.setting(u"FullScreen"_s, u"1"_s);
    QVERIFY(rig.open());
    // The panel is placed from the window's size, so sampling beside it has to wait for the final
    // one.
    QTRY_COMPARE(rig.window->frameGeometry().size(), screenArea(*rig.window).size());
    QCOMPARE(backdropLeftOfPanel(*rig.window, 1).blue(), 253);

    rig.whileOptionsOpen = [&rig] { rig.setting(u"Agent"_s, u"Robby"_s); };
    rig.controls().cmdOpzioni->click();

    QCOMPARE(rig.window->colourScheme(), 3);
    QVERIFY(rig.window->isMaximized());
    QCOMPARE(backdropLeftOfPanel(*rig.window, 1), frameColour(*rig.window, 1));
    // Red equal to blue tells the new grey from the first scheme without relying on frameColour.
    QCOMPARE(backdropLeftOfPanel(*rig.window, 1).red(), backdropLeftOfPanel(*rig.window, 1).blue());
    QCOMPARE(rig.controls().PicScrollString->stripColour(), QColor(192, 192, 192));
    QCOMPARE(rig.controls().picAgent->surface().pixelColor(10, 0), QColor(254, 254, 254));
}

void TestMainWindowOptions::theSameCharacterOnlyGetsItsNewBalloon()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    // The reference stays good through the visit because the character is kept, as the count of
    // one agent below confirms.
    FakeBalloon& balloon = rig.character().balloon;
    // Two parts of the style are looked at: the lowest bit, which follows "Ballon", and the bits
    // from 24 up, which hold the number of lines. They go from 0 and 2 to 1 and 3.
    QCOMPARE(balloon.style & 1, 0);
    QCOMPARE(balloon.style >> 24, 2);
    rig.character().clearCalls();
    rig.whileOptionsOpen = [&rig] {
        rig.setting(u"Ballon"_s, u"1"_s);
        rig.setting(u"LineBallon"_s, u"3"_s);
        rig.setting(u"FontSize"_s, u"18"_s);
    };

    rig.controls().cmdOpzioni->click();

    QCOMPARE(rig.agents.size(), 1);
    // Hidden for the Options window and shown again, with no new move, load or speech in between.
    QCOMPARE(rig.character().calls, QStringList({u"Hide"_s, u"Show"_s}));
    QCOMPARE(balloon.style & 1, 1);
    QCOMPARE(balloon.style >> 24, 3);
    QCOMPARE(balloon.fontSize, 18);
    QCOMPARE(balloon.fontName, u"Arial"_s);
    // The font size applies to the sentence box as well as to the balloon.
    QCOMPARE(rig.controls().txtTestoLetto->font().pointSize(), 18);
}

void TestMainWindowOptions::closingOptionsWithoutChangesLeavesEverything()
{
    MainWindowRig rig;
    rig.setting(u"FontSize"_s, u"12"_s);
    QVERIFY(rig.open());
    const qint32 style = rig.character().balloon.style;
    const QRect geometry = rig.window->geometry();
    rig.character().clearCalls();

    // No whileOptionsOpen is set, so the window opens and closes with nothing changed; the
    // character is still hidden and shown around it.
    rig.controls().cmdOpzioni->click();

    QCOMPARE(rig.optionsOpened, 1);
    QCOMPARE(rig.character().calls, QStringList({u"Hide"_s, u"Show"_s}));
    QCOMPARE(rig.character().balloon.style, style);
    QCOMPARE(rig.window->geometry(), geometry);
    QCOMPARE(rig.controls().txtTestoLetto->font().pointSize(), 12);
    QCOMPARE(rig.agents.size(), 1);
}

void TestMainWindowOptions::aCharacterThatCannotBeLoadedAnyMoreEndsTheProgram()
{
    MainWindowRig rig;
    // Only Genie's file fails, so the window opens normally with its first character and the
    // failure comes at the change.
    rig.failingCharacterFiles.insert(u"Genie.fav"_s);
    QVERIFY(rig.open());
    rig.whileOptionsOpen = [&rig] { rig.setting(u"Agent"_s, u"Genie"_s); };

    rig.controls().cmdOpzioni->click();

    QCOMPARE(rig.messages.size(), 1);
    QCOMPARE(rig.messages.first().first, MessageIcon::Critical);
    QVERIFY(rig.messages.first().second.contains(u"Genie"_s));
    QVERIFY(rig.unloaded);
    QVERIFY(!rig.window->isVisible());
    // Switched off when the window opened and on again at the end: even this way out gives the
    // screen saver back.
    QCOMPARE(rig.screenSaver.switches, QList<bool>({false, true}));
}

void TestMainWindowOptions::optionsCannotBeOpenedInAutomaticMode()
{
    MainWindowRig rig;
    // The state is set before the window opens, since automatic mode is part of how it starts. The
    // file named is never created by the test.
    rig.state.AutoStart = true;
    rig.state.AutoStartFile = rig.folder.filePath(u"assente.txt"_s);
    QVERIFY(rig.open());
    QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    // The click comes after Escape has been handled, and the count shows that Options still did
    // not open.
    rig.controls().cmdOpzioni->click();
    QCOMPARE(rig.optionsOpened, 0);
}

QTEST_MAIN(TestMainWindowOptions)
#include "tst_mainwindow_options.moc"
