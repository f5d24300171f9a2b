// SPDX-License-Identifier: GPL-3.0-or-later
// The program driven by keys only: where the focus goes, what each key does, in the main
// window, the Options window and the About window.
#include "fakes/MainWindowRig.h"
#include "ui/about/frmAbout.h"
#include "ui/accessibility/FocusRing.h"
#include "ui/mainwindow/VolumeBar.h"
#include "ui/options/frmOpzioni.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// One sentence to a line, numbered 0 to 5. Tests that need the last sentence therefore raise
// bookmark 5.
const QString SixSentences = u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\n"_s;

// Gives a readable word when nothing has the focus, so a failed comparison shows "(none)" and
// cannot be mistaken for a focused control without an object name.
QString focusName()
{
    QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : u"(none)"_s;
}

// Sends a key to whatever has the focus, as the keyboard does.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The target is looked up afresh for every key, so a second press goes wherever the first one
    // moved the focus. Without a focused widget the helper fails the test and returns, but the
    // caller goes on to its next line.
    QWidget* target = QApplication::focusWidget();
    QVERIFY(target);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCoreApplication::processEvents(); // focus moves after the click is over
}

// A widget holds the application's focus only while its window is active, so every test here needs
// this before it sets the focus or sends a key. The result is false if the window does not become
// active within Qt's default wait.
bool activate(QWidget* window)
{
    window->show();
    window->activateWindow();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// A window with a story being read, and the focus on "Pausa".
struct Reading
{
    MainWindowRig rig;

    // The order matters. The text is added before the window opens, so that it is there to be
    // listed, and the window is active before the focus is set. False means that one of these
    // steps did not work and the test cannot go on.
    bool start()
    {
        rig.addText(u"Storia.txt"_s, SixSentences);
        if (!rig.open() || !activate(rig.window.get()))
            return false;
        // Reading starts before the focus is set, because "Pausa" is disabled until then and a
        // disabled button cannot take the focus.
        rig.read(u"Storia.txt"_s);
        rig.button(ReadingButton::Pausa)->setFocus(Qt::TabFocusReason);
        return rig.reading().ReadingActive() && rig.button(ReadingButton::Pausa)->hasFocus();
    }
};

} // namespace

// Every test opens its own window, makes it active and then works through the helper that sends
// keys to the focused widget. Expected positions are compared by object name.
class TestKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void spaceTwiceOnPausaPausesAndResumes();
    void aButtonThatDisablesItselfHandsTheFocusOn_data();
    void aButtonThatDisablesItselfHandsTheFocusOn();
    void tabFollowsTheScreen();
    void returnPressesTheFocusedButtonAndReadsFromTheList();
    void theVolumeBarTakesTheFocusAndMovesWithTheArrows();
    void aVolumeStepStartsFromTheLevelAnotherProgramSet_data();
    void aVolumeStepStartsFromTheLevelAnotherProgramSet();
    void readingShortcutsWhereTheFocusLeavesTheKeys();
    void theListMenuOpensFromTheKeyboard();
    void theFocusRingFollowsTheFocus();
    void optionButtonsMoveOnlyInsideTheirGroup();
    void theAboutLinksOpenFromTheKeyboard();
};

// "Pausa" disables itself when pressed, so the focus has to land on "Riprendi" for a second space
// to undo the first. The test checks the focus after both presses, since a wrong neighbour would
// turn the second space into another command.
void TestKeyboard::spaceTwiceOnPausaPausesAndResumes()
{
    Reading reading;
    QVERIFY(reading.start());
    press(Qt::Key_Space);
    QVERIFY(reading.rig.button(ReadingButton::Riprendi)->isEnabled());
    QCOMPARE(focusName(), u"cmdControl_1"_s); // "Riprendi", not "Indietro" or "Termina"
    press(Qt::Key_Space);
    QVERIFY(reading.rig.reading().ReadingActive());
    QVERIFY(reading.rig.button(ReadingButton::Pausa)->isEnabled());
    QCOMPARE(focusName(), u"cmdControl_0"_s);
}

void TestKeyboard::aButtonThatDisablesItselfHandsTheFocusOn_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("focusAfter");
    QTest::newRow("Termina hands the focus to the file list")
        << int(ReadingButton::Termina) << u"fileLista"_s;
    QTest::newRow("Avanti on the last sentence ends the reading: the file list")
        << int(ReadingButton::Avanti) << u"fileLista"_s;
}

// Both rows end the reading by different routes and must leave the focus on the list, which is
// back in use once the reading is over.
void TestKeyboard::aButtonThatDisablesItselfHandsTheFocusOn()
{
    QFETCH(int, button);
    QFETCH(QString, focusAfter);
    Reading reading;
    QVERIFY(reading.start());
    // Standing on sentence 5 of 0 to 5 leaves "Avanti" with nowhere to go, so it ends the reading.
    // For "Termina" the position makes no difference.
    reading.rig.agent().raiseBookmark(5); // the last sentence
    reading.rig.button(ReadingButton(button))->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY(!reading.rig.reading().ReadingActive());
    QCOMPARE(focusName(), focusAfter);
}

void TestKeyboard::tabFollowsTheScreen()
{
    Reading reading;
    QVERIFY(reading.start());
    // During a reading: the sentence box, then the enabled reading buttons as they stand.
    reading.rig.controls().txtTestoLetto->setFocus(Qt::TabFocusReason);
    // The starting control is recorded before the first Tab. With nine presses this makes ten
    // names, and the tenth must equal the first, which proves that the circle closes.
    QStringList order{focusName()};
    for (int i = 0; i < 9; ++i) {
        press(Qt::Key_Tab);
        order << focusName();
    }
    // The numbers run 0, 4, 2, 3 because "Avanti", number 4, stands third on the screen. Number 1,
    // "Riprendi", is missing since it is disabled while the reading runs, and the seek bar is not
    // a stop on the way either.
    QCOMPARE(order,
             QStringList({u"txtTestoLetto"_s, u"cmdControl_0"_s, u"cmdControl_4"_s,
                          u"cmdControl_2"_s, u"cmdControl_3"_s, u"Hvolume"_s, u"cmdOpzioni"_s,
                          u"cmdAbout"_s, u"cmdEsci"_s, u"txtTestoLetto"_s}));
}

// Return on the list starts the reading without a row being chosen first, because the greeting
// leaves the first text current. The second half presses a button with the other Enter key.
void TestKeyboard::returnPressesTheFocusedButtonAndReadsFromTheList()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    QVERIFY(activate(rig.window.get()));
    rig.controls().fileLista->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    QVERIFY(rig.reading().ReadingActive());
    QCOMPARE(focusName(), u"cmdControl_0"_s); // the list went away: on to "Pausa"

    rig.button(ReadingButton::Termina)->setFocus(Qt::TabFocusReason);
    // The Enter key of the numeric keypad has its own key code and carries the keypad modifier, so
    // it is tested apart from Return.
    press(Qt::Key_Enter, Qt::KeypadModifier);
    QVERIFY(!rig.reading().ReadingActive());
}

// Checks the directions through the system volume and not through the bar's own value, which runs
// the other way: 0 on the bar is full volume.
void TestKeyboard::theVolumeBarTakesTheFocusAndMovesWithTheArrows()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(activate(rig.window.get()));
    VolumeBar* bar = rig.controls().Hvolume;
    QVERIFY(bar->isEnabled());
    bar->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), u"Hvolume"_s);
    // The thumb moves the way the arrow points, and to the right is louder.
    const int before = rig.volume.current;
    press(Qt::Key_Right);
    QVERIFY(rig.volume.current > before);
    const int louder = rig.volume.current;
    press(Qt::Key_PageDown); // a page towards the left end, as on any bar
    QVERIFY(rig.volume.current < louder);
}

// The rows start in the middle and close to both ends. At 100 % the key is an arrow to the left,
// since there is no louder level for a step to reach.
void TestKeyboard::aVolumeStepStartsFromTheLevelAnotherProgramSet_data()
{
    QTest::addColumn<int>("percent"); // what another program set after the window opened
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("direction"); // -1 quieter, 1 louder
    QTest::newRow("40 %, then an arrow to the left") << 40 << int(Qt::Key_Left) << -1;
    QTest::newRow("40 %, then an arrow to the right") << 40 << int(Qt::Key_Right) << 1;
    QTest::newRow("95 %, then a page towards silence") << 95 << int(Qt::Key_PageDown) << -1;
    QTest::newRow("5 %, then a page towards full volume") << 5 << int(Qt::Key_PageUp) << 1;
    QTest::newRow("100 %, then an arrow to the left") << 100 << int(Qt::Key_Left) << -1;
}

void TestKeyboard::aVolumeStepStartsFromTheLevelAnotherProgramSet()
{
    QFETCH(int, percent);
    QFETCH(int, key);
    QFETCH(int, direction);
    MainWindowRig rig;
    QVERIFY(rig.open());
    QVERIFY(activate(rig.window.get()));
    VolumeBar* bar = rig.controls().Hvolume;
    bar->setFocus(Qt::TabFocusReason);
    // Multiplying before dividing keeps the integer result exact enough: with a top level of
    // 65535, 40 % gives 26214.
    const int set = rig.volume.high * percent / 100;
    // The level is written straight into the fake volume and not through the bar. A step reckoned
    // from the thumb's old position would start from the wrong level, and the two checks below
    // would show it.
    rig.volume.current = set;
    press(key);
    const int after = rig.volume.current;
    // One step (a page at most) from where the other program left it, the way the key points.
    QVERIFY2(direction < 0 ? after < set : after > set,
             qPrintable(u"%1 after %2"_s.arg(after).arg(set)));
    // The limit is a tenth of the range plus 10 for rounding. With a top level of 65535 that is
    // 6563, just above the 6550 of a full page, which is 655 bar units of ten levels.
    QVERIFY2(std::abs(after - set) <= rig.volume.high / 10 + 10,
             qPrintable(u"%1 after %2"_s.arg(after).arg(set)));
}

// Shows that reading keys work from places where the focused control does not claim them: space
// from the sentence box, Page Down and Page Up from a button.
void TestKeyboard::readingShortcutsWhereTheFocusLeavesTheKeys()
{
    Reading reading;
    QVERIFY(reading.start());
    MainWindowRig& rig = reading.rig;
    // Starting at sentence 2 leaves room on both sides, so Page Down must give 3 and Page Up must
    // return to 2 without meeting either end of the text.
    rig.agent().raiseBookmark(2);
    // The sentence box has no use for space: it pauses and resumes.
    rig.controls().txtTestoLetto->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY(rig.button(ReadingButton::Riprendi)->isEnabled());
    press(Qt::Key_Space);
    QVERIFY(rig.button(ReadingButton::Pausa)->isEnabled());
    // Page Down and Page Up from a button: a sentence on, a sentence back.
    rig.button(ReadingButton::Pausa)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_PageDown);
    QCOMPARE(rig.reading().CurrentSentence(), 3);
    press(Qt::Key_PageUp);
    QCOMPARE(rig.reading().CurrentSentence(), 2);
}

void TestKeyboard::theListMenuOpensFromTheKeyboard()
{
    // The modifiers are spelled out as Qt::KeyboardModifiers in both pairs, because the elements
    // of the braced list must have one common type.
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)},
          std::pair{Qt::Key_Menu, Qt::KeyboardModifiers()}}) {
        MainWindowRig rig;
        rig.addText(u"Storia.txt"_s, SixSentences);
        QVERIFY(rig.open());
        QVERIFY(activate(rig.window.get()));
        rig.controls().fileLista->setFocus(Qt::TabFocusReason);
        press(key, modifiers);
        // Waits for the menu instead of testing at once, so the test also holds if the menu opens
        // a little later from the event loop.
        QTRY_VERIFY(rig.controls().MainMenu->isVisible());
        // An open popup takes the keyboard input, so it is closed before this window goes away and
        // the next key is tried in a new one.
        rig.controls().MainMenu->close();
    }
}

// Moves the focus over controls of different kinds and checks that the one ring follows: its
// target, its visibility and its place.
void TestKeyboard::theFocusRingFollowsTheFocus()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    QVERIFY(activate(rig.window.get()));
    auto* ring = rig.window->findChild<FocusRing*>();
    QVERIFY(ring);
    for (QWidget* control : {static_cast<QWidget*>(rig.controls().fileLista),
                             static_cast<QWidget*>(rig.controls().Hvolume),
                             static_cast<QWidget*>(rig.controls().cmdEsci)}) {
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(ring->target(), control);
        QVERIFY(ring->isVisible());
        // The control's position is relative to its parent, so it is mapped to the window, the
        // coordinates in which the ring's geometry is compared.
        const QRect around(control->mapTo(rig.window.get(), QPoint()), control->size());
        QVERIFY(ring->geometry().contains(around));
        // The ring is wider than the control by four band widths, two on each side when it is
        // centred. For "Esci", 60 pixels wide, that makes 60 plus four bands.
        QCOMPARE(ring->geometry().width(), around.width() + 4 * FocusRing::BandWidth);
    }
}

// Covers the three ways of moving about the Options window: arrows stay inside a group of option
// buttons, Tab goes from group to group, and a scroll bar takes arrows and pages for itself.
void TestKeyboard::optionButtonsMoveOnlyInsideTheirGroup()
{
    ProgramState state;
    state.InstalledCharacters = state.KnownCharacters;
    state.CharacterName = u"Merlin"_s;
    QTemporaryDir folder;
    state.IniPath = folder.filePath(u"Favolino.ini"_s);
    frmOpzioni options(state);
    QVERIFY(activate(&options));
    auto* three = options.findChild<QRadioButton*>(u"optLineBallon_2"_s);
    auto* robby = options.findChild<QRadioButton*>(u"optChar_3"_s);
    auto* merlin = options.findChild<QRadioButton*>(u"optChar_0"_s);
    QVERIFY(merlin->isChecked());
    // The third button is the end of its group, the place from which an arrow could most easily
    // spill over into the buttons of the characters.
    three->setChecked(true);
    three->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Down);
    press(Qt::Key_Right);
    QVERIFY(!robby->isChecked());
    QVERIFY(merlin->isChecked());
    QVERIFY(focusName().startsWith(u"optLineBallon_"_s));

    // Tab enters each group on its checked button, and leaves the group with the next Tab.
    options.findChild<QWidget*>(u"chkVisualizzaFumetto"_s)->setFocus(Qt::TabFocusReason);
    // Landing on the third button also shows that it is still the checked one after the two arrows
    // above.
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), u"optLineBallon_2"_s);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), u"chkSkipPresentazione"_s);
    options.findChild<QWidget*>(u"chkFullScreen"_s)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), u"optChar_0"_s);

    auto* fontSize = options.findChild<QScrollBar*>(u"HDimFont"_s);
    fontSize->setFocus(Qt::TabFocusReason);
    QCOMPARE(focusName(), u"HDimFont"_s);
    // A fixed starting value makes the steps countable: the arrow goes from 14 to 15 and the page
    // from 15 to 16, so a page adds one here and no more.
    fontSize->setValue(14);
    press(Qt::Key_Right);
    QCOMPARE(fontSize->value(), 15);
    press(Qt::Key_PageUp);
    QCOMPARE(fontSize->value(), 16);
}

void TestKeyboard::theAboutLinksOpenFromTheKeyboard()
{
    struct RecordingShell : Shell
    {
        // The list belongs to the test because the shell is moved into the window. It has to be
        // set before a link opens and must outlive the window, which is why the list is declared
        // before it.
        QList<QUrl>* opened;
        bool openUrl(const QUrl& url) override
        {
            *opened << url;
            return true;
        }
    };
    QList<QUrl> opened;
    QTemporaryDir folder;
    const QString help = folder.filePath(u"favolino.html"_s);
    QVERIFY(QFile::copy(QStringLiteral(FAVOLINO_SOURCE_DIR "/help/favolino.html"), help));
    frmAbout::Services services;
    auto shell = std::make_unique<RecordingShell>();
    shell->opened = &opened;
    services.shell = std::move(shell);
    frmAbout about(QVersionNumber(1, 0, 0), help, std::move(services));
    QVERIFY(activate(&about));

    // From "Chiudi", backwards: every link and icon takes the focus on the way.
    about.findChild<QWidget*>(u"Command1"_s)->setFocus(Qt::TabFocusReason);
    QStringList visited;
    for (int i = 0; i < 6; ++i) {
        // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still set, so
        // both are sent.
        press(Qt::Key_Backtab, Qt::ShiftModifier);
        visited << focusName();
    }
    QCOMPARE(visited, QStringList({u"lblVerifica"_s, u"imgHelp_0"_s, u"lblSintesiVocale"_s,
                                   u"imgSitoDue"_s, u"lblSitoUno"_s, u"lblMiaEmail"_s}));

    about.findChild<QWidget*>(u"lblVerifica"_s)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    // The count is checked first: QCOMPARE leaves the function when it fails, so the line below
    // does not read the first element of an empty list.
    QCOMPARE(opened.size(), 1);
    QCOMPARE(opened.constFirst().fragment(), u"1010"_s);

    // The guide opens and closes with space, and the focus stays on its icon.
    about.findChild<QWidget*>(u"imgHelp_0"_s)->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    QVERIFY(about.findChild<QWidget*>(u"txtHelp"_s)->isVisible());
    // Opening the guide swaps imgHelp_0 for imgHelp_1, so the focus must pass to a different
    // widget. If it did not, the Tab below would start from the wrong place and miss the printer
    // icon.
    QCOMPARE(focusName(), u"imgHelp_1"_s);
    QVERIFY(about.findChild<QWidget*>(u"imgPrinter"_s)->isVisible());
    press(Qt::Key_Tab);
    QCOMPARE(focusName(), u"imgPrinter"_s);
}

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
