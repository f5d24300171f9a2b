// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/MainWindowRig.h"

#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/VolumeBar.h"

#include <QListWidget>
#include <QMenu>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

// Most tests choose between two starting points. load() sets up the window and loads the character
// without showing it, and open() goes on to the greeting. What a test expects of captions, buttons
// and character calls depends on which of the two it used.
class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void controlsStandWhereTheDesignPutsThem_data();
    void controlsStandWhereTheDesignPutsThem();
    void captionsFontsAndTips_data();
    void captionsFontsAndTips();
    void theLoadLeavesEverythingReadyToChoose();
    void theHandCursorIsOnlyOnWhatCanBeClicked();
    void escapePressesOpzioni();
    void greeting_data();
    void greeting();
    void theGreetingRunsOnlyOnce();
    void automaticModeGreetsSilentlyAndStartsOnTheFirstShow();
    void droppingTheCharacterPutsItBackHome();
    void aCharacterThatCannotBeLoadedIsReported();
    void volumeBar_data();
    void volumeBar();
    void volumeBarWithoutMixerIsDisabled();
    void linkMenuOpensOnlyForARightPressOnAFullList();
    void linkMenuMakesALauncherForTheSelectedText_data();
    void linkMenuMakesALauncherForTheSelectedText();
    void esciReleasesEverythingAndEndsTheProgram();
    void theListKeepsItsSelection();
};

void TestMainWindow::controlsStandWhereTheDesignPutsThem_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    // Pixels in the control's container, after the greeting has arranged the parchment; inside
    // the bordered panel picCommand they count from the inside of its 2-pixel border.
    auto row = [](const char* name, int x, int y, int w, int h) {
        QTest::newRow(name) << QString::fromLatin1(name) << QRect(x, y, w, h);
    };
    // Positions add up through the containers: picAgent stands at 8, 8 inside this one at 10, 10,
    // which puts it at 18, 18 in the window.
    row("picContainer", 10, 10, 609, 449);
    row("Hvolume", 32, 408, 105, 30);
    row("picBottomPergamena", 213, 233, 377, 33);
    row("picTopPergamena", 239, 8, 354, 27);
    row("lblistruzioni", 40, 4, 297, 25);
    row("txtTestoLetto", 248, 34, 323, 200);
    row("picAgent", 8, 8, 177, 209);
    row("cmdLeggiFile", 8, 232, 178, 33);
    row("fileLista", 240, 34, 339, 200);
    row("picCommand", 8, 280, 590, 113);
    row("PicScrollString", 14, 20, 530, 17);
    // The cursor starts 2 pixels left of the bar's edge and the strip below has no width, which is
    // the state before anything is read. The same two values are checked through the seek bar's
    // own methods after the load.
    row("imgCursore", -2, 0, 16, 16);
    row("shpScrollString", 0, 2, 0, 9);
    // The five buttons stand 110 pixels apart and are 89 wide, which leaves gaps of 21. Number 4,
    // "Avanti", takes the third place, so the numbers do not give the order on the screen.
    row("cmdControl_0", 16, 75, 89, 33);
    row("cmdControl_1", 126, 75, 89, 33);
    row("cmdControl_4", 236, 75, 89, 33);
    row("cmdControl_2", 346, 75, 89, 33);
    row("cmdControl_3", 456, 75, 89, 33);
    row("picProgress", 14, 42, 530, 27);
    row("Image6", 550, 74, 32, 32);
    row("Line2", 546, 26, 40, 1);
    row("lblProgressString", 18, 2, 57, 16);
    row("lbCountFrasi", 546, 12, 40, 25);
    row("imgProgressBar", 554, 42, 32, 32);
    row("cmdOpzioni", 288, 408, 60, 30);
    row("cmdAbout", 408, 408, 60, 30);
    row("cmdEsci", 528, 408, 60, 30);
    // The same size as picAgent and 6 pixels further right and down.
    row("Shape1", 14, 14, 177, 209);
    row("lblSfondoPergamena", 240, 34, 339, 200);
    // This line and the next are each one pixel high and touch, at 400 and 401, so together they
    // form a single rule two pixels thick.
    row("Line1_0", 8, 400, 590, 1);
    row("Line1_1", 8, 401, 590, 1);
    row("Image4", 250, 408, 32, 32);
    row("Image3", 495, 408, 32, 32);
    row("Image1", 376, 408, 32, 32);
    row("Image2_1", 144, 408, 32, 32);
    row("Image2_0", 0, 408, 32, 32);
}

void TestMainWindow::controlsStandWhereTheDesignPutsThem()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);

    MainWindowRig rig;
    // One text is enough to send the greeting down its normal path. With an empty folder the
    // window would show other instructions.
    rig.addText(u"Storia.txt"_s, u"C'era una volta."_s);
    QVERIFY(rig.open());
    QCOMPARE(rig.window->size(), QSize(628, 463));
    // Equal minimum and maximum sizes mean that the window cannot be resized, which is what allows
    // fixed pixel positions to be tested.
    QCOMPARE(rig.window->minimumSize(), rig.window->maximumSize());
    const QWidget* control = rig.window->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
}

// The caption stays empty for the sentence box and the file list. They are neither buttons nor
// labels, so the test does not compare a caption for them and checks font and tooltip alone.
void TestMainWindow::captionsFontsAndTips_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("tip");

    QTest::newRow("Leggi") << u"cmdLeggiFile"_s << u"Leggi"_s << 9.75 << false << QString();
    QTest::newRow("Pausa") << u"cmdControl_0"_s << u"Pausa"_s << 9.75 << true
                           << u"sospende la lettura"_s;
    QTest::newRow("Riprendi") << u"cmdControl_1"_s << u"Riprendi"_s << 9.75 << true
                              << u"riprende la lettura"_s;
    QTest::newRow("Indietro") << u"cmdControl_2"_s << u"Indietro"_s << 9.75 << true
                              << u"frase precedente"_s;
    QTest::newRow("Termina") << u"cmdControl_3"_s << u"Termina"_s << 9.75 << true
                             << u"termina la lettura"_s;
    QTest::newRow("Avanti") << u"cmdControl_4"_s << u"Avanti"_s << 9.75 << true
                            << u"frase successiva"_s;
    QTest::newRow("Opzioni") << u"cmdOpzioni"_s << u"Opzioni"_s << 9.0 << false
                             << u"Apre la finestra delle opzioni"_s;
    QTest::newRow("?") << u"cmdAbout"_s << u"?"_s << 14.25 << false << u"Informazioni"_s;
    QTest::newRow("Esci") << u"cmdEsci"_s << u"Esci"_s << 9.75 << false << u"Chiude il programma"_s;
    QTest::newRow("instruction") << u"lblistruzioni"_s
                                 << u"Seleziona dalla lista il testo da leggere..."_s << 11.25
                                 << false << QString();
    QTest::newRow("counter") << u"lbCountFrasi"_s << u"0\n0"_s << 8.25 << true << QString();
    QTest::newRow("sentence box") << u"txtTestoLetto"_s << QString() << 14.0 << false << QString();
    QTest::newRow("file list") << u"fileLista"_s << QString() << 12.0 << false << QString();
}

void TestMainWindow::captionsFontsAndTips()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(QString, tip);

    MainWindowRig rig;
    // Stops at the load on purpose. The rig has no texts, so the greeting would replace the
    // instruction with "Nessun documento da leggere" and its row would fail.
    QVERIFY(rig.load());
    const QWidget* control = rig.window->findChild<QWidget*>(name);
    QVERIFY(control);
    // The control's real type decides how its caption is read. Anything that is neither a push
    // button nor a label passes on to the font checks.
    if (const auto* push = qobject_cast<const QPushButton*>(control))
        QCOMPARE(push->text(), caption);
    else if (const auto* label = qobject_cast<const QLabel*>(control))
        QCOMPARE(label->text(), caption);
    QCOMPARE(control->font().family(), u"Arial"_s);
    QCOMPARE(control->font().pointSizeF(), points);
    QCOMPARE(control->font().bold(), bold);
    QCOMPARE(control->toolTip(), tip);
}

// Records the state between the load and the greeting: nothing can be read yet, the options can be
// opened, and the counters and bars stand at their starting values.
void TestMainWindow::theLoadLeavesEverythingReadyToChoose()
{
    MainWindowRig rig;
    QVERIFY(rig.load());
    MainWindowControls& c = rig.controls();
    QCOMPARE(rig.window->windowTitle(), u"Favolino"_s);
    for (QPushButton* push : c.cmdControl)
        QVERIFY2(!push->isEnabled(), qPrintable(push->text()));
    QVERIFY(!c.cmdLeggiFile->isEnabled());
    QVERIFY(!c.PicScrollString->isEnabled());
    QVERIFY(c.txtTestoLetto->isHidden());
    QVERIFY(c.lblProgressString->isHidden());
    QVERIFY(c.cmdOpzioni->isEnabled());
    QCOMPARE(c.lbCountFrasi->text(), u"0\n0"_s);
    QVERIFY(MainWindowRig::showsIcon(c.imgProgressBar, u":/icons/102.svg"_s));
    QCOMPARE(c.PicScrollString->stripWidth(), 0);
    QCOMPARE(c.PicScrollString->cursorLeft(), -2);
    // The screen saver has been switched off exactly once by now. Leaving the program must add the
    // matching switch back on.
    QCOMPARE(rig.screenSaver.switches, QList<bool>{false});
    QCOMPARE(c.txtTestoLetto->document()->documentMargin(), 5.0);
    QCOMPARE(c.txtTestoLetto->font().pointSize(), 14);
    QCOMPARE(c.MainMenu->title(), u"Link"_s);
    QCOMPARE(c.menulink->text(), u"Crea un link sul desktop"_s);
    // The character is loaded, not yet shown.
    QCOMPARE(rig.agent().characters.loads, QStringList{u"Merlin Merlin.fav"_s});
    QVERIFY(!rig.character().visible);
}

void TestMainWindow::theHandCursorIsOnlyOnWhatCanBeClicked()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, u"Una storia."_s);
    QVERIFY(rig.load());
    MainWindowControls& c = rig.controls();
    // Two conditions are needed. WA_SetCursor shows that the widget has a cursor of its own, and
    // the bitmap shape shows that it is a custom picture, not one of the standard shapes.
    for (const QWidget* clickable :
         {static_cast<QWidget*>(c.cmdLeggiFile), static_cast<QWidget*>(c.cmdEsci),
          static_cast<QWidget*>(c.Hvolume), static_cast<QWidget*>(c.PicScrollString),
          static_cast<QWidget*>(c.cmdControl[0])})
        QVERIFY2(clickable->testAttribute(Qt::WA_SetCursor) &&
                     clickable->cursor().shape() == Qt::BitmapCursor,
                 qPrintable(clickable->objectName()));
    // A widget without its own cursor takes its parent's, so the shape is checked here and not the
    // attribute: the hand must not come down from a container either.
    for (const QWidget* plain :
         {static_cast<QWidget*>(c.fileLista), static_cast<QWidget*>(c.lblistruzioni),
          static_cast<QWidget*>(c.picAgent), static_cast<QWidget*>(c.txtTestoLetto)})
        QVERIFY2(plain->cursor().shape() != Qt::BitmapCursor, qPrintable(plain->objectName()));
    // The list's scroll bars are made by Qt and not by the window's design, so they are looked for
    // separately; a rule that gave every scroll bar the hand would catch them too.
    for (const QScrollBar* ownBar : c.fileLista->findChildren<QScrollBar*>())
        QVERIFY(!ownBar->testAttribute(Qt::WA_SetCursor));
}

void TestMainWindow::escapePressesOpzioni()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    // The key goes to the window itself and not to a button, so this tests the window-wide
    // shortcut whatever has the focus.
    QTest::keyClick(rig.window.get(), Qt::Key_Escape);
    QCOMPARE(rig.optionsOpened, 1);
}

// The expected lists hold the character's calls that follow the move and the show. The \Pau marks
// are part of the spoken text and are compared as they stand.
void TestMainWindow::greeting_data()
{
    QTest::addColumn<bool>("withTexts");
    QTest::addColumn<bool>("skipComments");
    QTest::addColumn<QStringList>("expected");

    const QStringList invitation{
        u"Speak Ciao \\Pau=250\\"_s, u"Speak sono qua per leggere il tuo racconto preferito..."_s,
        u"Play GestureLeft"_s,       u"Speak \\Pau=150\\scegli il testo da leggere"_s,
        u"Play Gesturedown"_s,       u"Speak \\Pau=150\\ e premi il pulsante leggi"_s,
        u"Play RestPose"_s};
    const QStringList emptyList{
        u"Speak Ciao \\Pau=250\\"_s,
        u"Play Decline"_s,
        u"Speak Spiacente\\Pau=50\\"_s,
        u"Speak Non ho trovato nessun racconto da leggere."_s,
        u"Play GestureLeft"_s,
        u"Speak \\Pau=50\\ la lista è vuota."_s,
        u"Play RestPose"_s,
        u"Speak \\Pau=100\\Fatti spiegare da qualcuno come trovare un racconto "_s,
        u"Speak \\Pau=100\\ o leggi le istruzioni nella finestra di informazione."_s,
        u"Speak \\Pau=200\\ Chiudi il programma e riaprilo quando avrai trovato dei racconti da "
        u"farmi leggere."_s,
        u"Play RestPose"_s};
    QTest::newRow("texts in the folder: the invitation points at the list and the buttons")
        << true << false << invitation;
    QTest::newRow("skipping comments leaves only the hello")
        << true << true << QStringList{invitation.first()};
    QTest::newRow("an empty folder: the apology and the advice") << false << false << emptyList;
    QTest::newRow("an empty folder is explained even when comments are skipped")
        << false << true << emptyList;
}

// Checks the complete sequence of calls, so an extra, missing or misplaced gesture fails as well
// as a wrong sentence.
void TestMainWindow::greeting()
{
    QFETCH(bool, withTexts);
    QFETCH(bool, skipComments);
    QFETCH(QStringList, expected);

    MainWindowRig rig;
    if (withTexts) {
        // "b" is added before "A" so that the first row of the list can show sorting and not the
        // order of adding. The .md file must be left out, hence a count of 2.
        rig.addText(u"b.txt"_s, u"Bi."_s);
        rig.addText(u"A.txt"_s, u"A."_s);
        rig.addText(u"note.md"_s, u"Non è un testo."_s);
    }
    // The setting is stored before the window opens, because the greeting that depends on it runs
    // during the opening.
    rig.setting(u"Comment"_s, skipComments ? u"1"_s : u"0"_s);
    QVERIFY(rig.open());

    // The character's place is worked out from the window's outer corner: 10 for picContainer, 8
    // for picAgent, then 25 across and 50 down inside it, in total 43 and 68. It must change
    // together with those positions.
    const QPoint home = rig.window->frameGeometry().topLeft() + QPoint(10 + 8 + 25, 10 + 8 + 50);
    QCOMPARE(rig.character().calls.mid(0, 2),
             QStringList({u"MoveTo %1,%2"_s.arg(home.x()).arg(home.y()), u"Show"_s}));
    QCOMPARE(rig.character().calls.mid(2), expected);

    MainWindowControls& c = rig.controls();
    QCOMPARE(c.cmdLeggiFile->isEnabled(), withTexts);
    if (withTexts) {
        QCOMPARE(c.fileLista->count(), 2);
        QCOMPARE(c.fileLista->item(0)->text(), u"A.txt"_s);
        QCOMPARE(c.fileLista->currentRow(), 0);
        QCOMPARE(c.lblistruzioni->text(), u"Seleziona dalla lista il testo da leggere..."_s);
    } else {
        QCOMPARE(c.lblistruzioni->text(), u"Nessun documento da leggere"_s);
    }
}

// Windows are activated again and again as the user switches between programs. Sending a second
// activation by hand must leave the number of character calls unchanged.
void TestMainWindow::theGreetingRunsOnlyOnce()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    const qsizetype calls = rig.character().calls.size();
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(rig.window.get(), &activate);
    QCOMPARE(rig.character().calls.size(), calls);
}

// Follows an automatic run from start to end: a greeting without words, a reading that begins when
// the character has appeared, a farewell, and the window closing by itself. The agent's events are
// raised by hand, so each stage can be checked before the next.
void TestMainWindow::automaticModeGreetsSilentlyAndStartsOnTheFirstShow()
{
    MainWindowRig rig;
    rig.addText(u"Altro.txt"_s, u"Un altro testo."_s);
    // The story lies outside the folder of texts, so the list does not contain it. That is why no
    // row may be selected although a text is about to be read.
    QTemporaryDir elsewhere;
    const QString story = elsewhere.filePath(u"La mia storia.txt"_s);
    {
        // The inner block closes the file, and so writes it out, before the window gets to read
        // it.
        QFile file(story);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Uno. Due.");
    }
    rig.state.AutoStart = true;
    rig.state.AutoStartFile = story;
    // Comments are switched on here, yet SkipComments is expected to be true after the opening:
    // automatic mode overrides the stored setting.
    rig.setting(u"Comment"_s, u"0"_s);
    QVERIFY(rig.open());

    QCOMPARE(rig.character().calls.size(), 2); // MoveTo, Show: not a word
    QVERIFY(!rig.controls().cmdOpzioni->isEnabled());
    QVERIFY(!rig.controls().cmdLeggiFile->isEnabled());
    QVERIFY(rig.controls().fileLista->selectedItems().isEmpty());
    QVERIFY(rig.window->settings().SkipComments);
    QVERIFY(!rig.reading().ReadingActive());

    // The first Show event starts the reading. The second, sent further down with the list of
    // calls cleared, must do nothing, or the story would begin again when the character reappears.
    rig.agent().raiseShow(u"Merlin"_s);
    QVERIFY(rig.reading().ReadingActive());
    // "Uno. Due." makes two sentences numbered 0 and 1, so the last one is 1.
    QCOMPARE(rig.reading().LastSentence(), 1);
    rig.character().clearCalls();
    rig.agent().raiseShow(u"Merlin"_s);
    QVERIFY(rig.character().calls.isEmpty());

    // The whole text, then the farewell: the program closes when the first wave is over.
    rig.agent().raiseBookmark(1);
    // Bookmark 2 is one past the last sentence, 1, and so marks the end of the text.
    rig.agent().raiseBookmark(2);
    QVERIFY(!rig.reading().ReadingActive());
    QVERIFY(rig.controls().fileLista->isHidden());
    // Looks at the last four calls alone, because the reading itself has already added others
    // before them. The wave is requested twice.
    QCOMPARE(rig.character().calls.mid(rig.character().calls.size() - 4),
             QStringList({u"Play Greet"_s, u"Speak Ciao ciao."_s, u"Play Wave"_s, u"Play Wave"_s}));
    // The index picks one of two identical requests, counting from 0. The second wave is completed
    // first, to show that its end does not close the program.
    rig.agent().raiseRequestComplete(rig.character().requestOf(u"Play Wave"_s, 1));
    // Gives a close that might be waiting in the event loop the chance to happen, so that the
    // check below means something.
    QCoreApplication::processEvents();
    QVERIFY(!rig.unloaded);
    rig.agent().raiseRequestComplete(rig.character().requestOf(u"Play Wave"_s, 0));
    QTRY_VERIFY(rig.unloaded);
    QVERIFY(!rig.window->isVisible());
}

// Covers a drop with nothing being read and a drop during a paused reading. In both the character
// returns to the home position given by the window.
void TestMainWindow::droppingTheCharacterPutsItBackHome()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, u"Uno. Due. Tre."_s);
    QVERIFY(rig.open());
    const QPoint home = rig.window->characterHome();

    rig.character().clearCalls();
    rig.agent().raiseDragComplete(u"Merlin"_s);
    // The move after a drop carries a third value, 0, which the move in the greeting does not
    // have, so the two calls cannot be compared with one shared text.
    QCOMPARE(rig.character().calls, QStringList{u"MoveTo %1,%2,0"_s.arg(home.x()).arg(home.y())});

    // During a reading, even a paused one, the drop pauses, places and resumes.
    rig.read(u"Storia.txt"_s);
    rig.button(ReadingButton::Pausa)->click();
    rig.character().clearCalls();
    rig.agent().raiseDragComplete(u"Merlin"_s);
    // The order counts: speech and movement are stopped and the character is at rest before it is
    // moved, and the reading starts again afterwards.
    QCOMPARE(rig.character().calls.mid(0, 4),
             QStringList({u"StopAll"_s, u"Play RestPose"_s,
                          u"MoveTo %1,%2,0"_s.arg(home.x()).arg(home.y()), u"Play Read"_s}));
    // The reading was paused before the drop, and yet "Pausa" is enabled again afterwards: the
    // drop leaves it running and does not restore the pause.
    QVERIFY(rig.button(ReadingButton::Pausa)->isEnabled());
    QVERIFY(!rig.button(ReadingButton::Riprendi)->isEnabled());
}

// A failed load must return false, leave the window without an agent and produce one critical
// message that holds both the character's name and the reason.
void TestMainWindow::aCharacterThatCannotBeLoadedIsReported()
{
    MainWindowRig rig;
    rig.failingCharacterFiles.insert(u"Merlin.fav"_s);
    QVERIFY(!rig.load());
    QCOMPARE(rig.messages.size(), 1);
    QCOMPARE(rig.messages.first().first, MessageIcon::Critical);
    QVERIFY(rig.messages.first().second.contains(u"Merlin"_s));
    QVERIFY(rig.messages.first().second.contains(u"Merlin.fav non è valido"_s));
    QVERIFY(!rig.window->agent());
}

// The bar counts in tens of volume levels and backwards, so 0 is full volume. Half way, 65535 less
// 32768 is 32767, a tenth of which rounds to 3277. Writing that position back gives 3276 times 10,
// or 32760, which is 8 below the level found.
void TestMainWindow::volumeBar_data()
{
    QTest::addColumn<qint32>("level");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("minAfterLoad");
    QTest::addColumn<QList<qint32>>("writesAtLoad");

    QTest::newRow("full volume: the thumb at the right end, nothing written yet")
        << 65535 << 0 << 6554 << QList<qint32>{};
    QTest::newRow("silence: the set-up moves the thumb and writes 0")
        << 0 << 6553 << 6553 << QList<qint32>{0};
    QTest::newRow("half way: written back about ten units lower")
        << 32768 << 3277 << 6553 << QList<qint32>{(6553 - 3277) * 10};
}

void TestMainWindow::volumeBar()
{
    QFETCH(qint32, level);
    QFETCH(int, value);
    QFETCH(int, minAfterLoad);
    QFETCH(QList<qint32>, writesAtLoad);

    MainWindowRig rig;
    // The fake volume is replaced before the load, since the bar takes its range and position from
    // it at that time.
    rig.volume = FakeSystemVolume(0, 65535, level);
    QVERIFY(rig.load());
    VolumeBar* bar = rig.controls().Hvolume;
    QVERIFY(bar->isEnabled());
    // The bar's maximum is 0 and its minimum is the large number. This reversal puts full volume
    // at the right end.
    QCOMPARE(bar->barMax(), 0);
    QCOMPARE(bar->barMin(), minAfterLoad);
    QCOMPARE(bar->barValue(), value);
    // A page is a tenth of 6553 and a small step a twentieth, both rounded down to 655 and 327.
    QCOMPARE(bar->pageStep(), 655);
    QCOMPARE(bar->singleStep(), 327);
    QCOMPARE(rig.volume.writes, writesAtLoad);

    // The thumb at the right end gives 65530; at the left end silence.
    rig.volume.writes.clear();
    bar->setBarValue(0);
    bar->setBarValue(bar->barMin());
    // Whatever the bar's minimum was after the load, 6554 in the full-volume row, it is 6553 once
    // the thumb has moved.
    QCOMPARE(bar->barMin(), 6553);
    // With the thumb already at 0, setting 0 changes nothing and so writes nothing. From another
    // position it writes 6553 times 10, which is 65530 and not quite the top level of 65535.
    if (value == 0)
        QCOMPARE(rig.volume.writes, QList<qint32>{0});
    else
        QCOMPARE(rig.volume.writes, QList<qint32>({65530, 0}));
    // One step to the right raises the volume by ten times the small change.
    rig.volume.writes.clear();
    // The thumb is at the silent end, so one small step of 327 units gives the level 3270.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(rig.volume.writes, QList<qint32>{3270});
}

void TestMainWindow::volumeBarWithoutMixerIsDisabled()
{
    MainWindowRig rig;
    // A volume built without a range and level stands for a machine with no mixer. The window must
    // still load, with the bar disabled and no message to the user.
    rig.volume = FakeSystemVolume();
    QVERIFY(rig.load());
    QVERIFY(!rig.controls().Hvolume->isEnabled());
    QVERIFY(rig.volume.writes.isEmpty());
    QVERIFY(rig.messages.isEmpty());
}

void TestMainWindow::linkMenuOpensOnlyForARightPressOnAFullList()
{
    for (bool withTexts : {false, true}) {
        MainWindowRig rig;
        if (withTexts) {
            rig.addText(u"Uno.txt"_s, u"Uno."_s);
            rig.addText(u"Due.txt"_s, u"Due."_s);
        }
        QVERIFY(rig.open());
        QListWidget* list = rig.controls().fileLista;
        // An empty list has no items to aim at, so fixed points near its top left corner are
        // pressed instead.
        const QPoint onFirst =
            withTexts ? list->visualItemRect(list->item(0)).center() : QPoint(5, 5);
        const QPoint onSecond =
            withTexts ? list->visualItemRect(list->item(1)).center() : QPoint(5, 25);
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, onFirst);
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, onFirst);
        QVERIFY(!rig.controls().MainMenu->isVisible());
        // A press without a release: the menu has to open on the press itself. It is checked
        // straight away, so opening it must not hold up the caller.
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, onSecond);
        QCOMPARE(rig.controls().MainMenu->isVisible(), withTexts);
        rig.controls().MainMenu->hide();
        // The right press lands on the second row while the first stays current, so the menu acts
        // on the selected text and not on the one under the pointer.
        if (withTexts) // the press does not change the selected text
            QCOMPARE(list->currentRow(), 0);
    }
}

// An empty outcome marks the row in which the user says no. The test uses it to decide whether a
// launcher and a second message are expected at all.
void TestMainWindow::linkMenuMakesALauncherForTheSelectedText_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("succeeds");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("yes, and the launcher is saved")
        << QMessageBox::Yes << true << u"Il link è stato creato."_s;
    QTest::newRow("yes, but the launcher cannot be saved")
        << QMessageBox::Yes << false << u"Errore nella creazione del link."_s;
    QTest::newRow("no: nothing is made and nothing more is said")
        << QMessageBox::No << true << QString();
}

void TestMainWindow::linkMenuMakesALauncherForTheSelectedText()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, succeeds);
    QFETCH(QString, outcome);

    MainWindowRig rig;
    rig.addText(u"Il lupo e l'agnello.txt"_s, u"Il lupo."_s);
    QVERIFY(rig.open());
    // The answer is set before the action runs, because the question is asked and answered inside
    // trigger().
    rig.answer = answer;
    rig.launcher.succeeds = succeeds;
    rig.controls().menulink->trigger();

    QCOMPARE(rig.messages.first(),
             std::pair(MessageIcon::Question,
                       u"Vuoi creare un link al file Il lupo e l'agnello.txt sul desktop?"_s));
    // After a no, the question must be the only message and no launcher may have been requested.
    // The remaining checks concern the yes rows, so the test ends here.
    if (outcome.isEmpty()) {
        QCOMPARE(rig.messages.size(), 1);
        QVERIFY(rig.launcher.requests.isEmpty());
        return;
    }
    // The request records the file name and the full path inside the folder of texts. The
    // apostrophe and the spaces in the name must come through unchanged.
    QCOMPARE(rig.launcher.requests, QStringList{u"Il lupo e l'agnello.txt -> "_s + rig.texts +
                                                u"/Il lupo e l'agnello.txt"_s});
    QCOMPARE(rig.messages.size(), 2);
    // Saving decides the icon as well as the text: a failure has to appear as critical and not as
    // information.
    QCOMPARE(rig.messages.last(),
             std::pair(succeeds ? MessageIcon::Information : MessageIcon::Critical, outcome));
}

void TestMainWindow::esciReleasesEverythingAndEndsTheProgram()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, u"Uno. Due."_s);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    // A QPointer becomes null when its object is destroyed, which lets the test prove that the
    // agent is gone without touching freed memory.
    QPointer<FakeAgent> agent = &rig.agent();

    rig.controls().cmdEsci->click();

    // These checks follow the click with no waiting, so leaving has to finish its work before
    // click() returns. It happens in the middle of a reading, which makes the empty script part of
    // the proof.
    QCOMPARE(rig.releasedCharacters, QStringList{u"Merlin"_s});
    QVERIFY(agent.isNull());
    QVERIFY(!rig.window->character());
    QCOMPARE(rig.screenSaver.switches, QList<bool>({false, true}));
    QVERIFY(rig.reading().script().isEmpty());
    QVERIFY(rig.unloaded);
    QVERIFY(!rig.window->isVisible());
}

// The list must keep one selected row whatever is clicked, because "Leggi" reads the selected
// text.
void TestMainWindow::theListKeepsItsSelection()
{
    MainWindowRig rig;
    rig.addText(u"Uno.txt"_s, u"Primo."_s);
    rig.addText(u"Due.txt"_s, u"Secondo."_s);
    QVERIFY(rig.open());
    QListWidget* list = rig.controls().fileLista;
    // The second row is used because the first is already current after the greeting; a click
    // there would not show that the selection can move.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(list->selectedItems().size(), 1);

    // Ctrl+click on the selected row would unselect it; "Leggi" must still read that text.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, second);
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), list->item(1)->text());
    // Earlier messages are dropped so that the next check speaks for "Leggi" alone: with no
    // selection it could not start the reading.
    rig.messages.clear();
    rig.controls().cmdLeggiFile->click();
    QVERIFY(rig.messages.isEmpty());
    QVERIFY(rig.reading().ReadingActive());
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
