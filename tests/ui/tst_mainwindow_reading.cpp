// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/MainWindowRig.h"
#include "platform/qt/ThreadPoolRunner.h"

#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"

#include <QListWidget>
#include <QMouseEvent>
#include <QTest>
#include <QTextEdit>
#include <QThreadPool>

using namespace Qt::Literals::StringLiterals;

namespace {

// Six short sentences, one per line.
const QString SixSentences = u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\n"_s;

// What the window shows: "Idle", "Reading" or "Paused" when every control agrees with one of
// the three states, else a list of what is out of place.
QString readingState(MainWindowRig& rig)
{
    MainWindowControls& c = rig.controls();
    QString buttons;
    // One digit per button in the order of cmdControl, 1 for enabled. The second is Riprendi, off
    // while reading and on while paused; the fourth is Termina, on in both states.
    for (QPushButton* push : c.cmdControl)
        buttons += push->isEnabled() ? u'1' : u'0';
    const bool active = rig.reading().ReadingActive();
    // isVisible() is true only when the window itself is shown too, whereas isHidden() looks at
    // the widget's own setting. A test that has minimised the window must therefore call show()
    // before asking for the state.
    const bool idleView = c.fileLista->isVisible() && c.lblistruzioni->isVisible() &&
                          c.txtTestoLetto->isHidden() && c.cmdLeggiFile->isEnabled();
    const bool readingView = c.fileLista->isHidden() && c.lblistruzioni->isHidden() &&
                             c.txtTestoLetto->isVisible() && !c.cmdLeggiFile->isEnabled();
    if (!active && idleView && buttons == u"00000"_s && !c.PicScrollString->isEnabled())
        return u"Idle"_s;
    if (active && readingView && buttons == u"10111"_s)
        return u"Reading"_s;
    if (active && readingView && buttons == u"01010"_s)
        return u"Paused"_s;
    // Reached when controls disagree, for instance a reading view with the buttons of the idle
    // one. A failed comparison then prints this text and shows which part is wrong.
    return u"active %1, buttons %2, idle view %3, reading view %4"_s.arg(active)
        .arg(buttons)
        .arg(idleView)
        .arg(readingView);
}

// Sends the event straight to the widget, without looking at where the widget lies, so x may be
// outside it, as with 700 or -50 on the seek bar. The handler has finished when this returns.
void sendMouse(QWidget* widget, QEvent::Type type, int x)
{
    const QPointF local(x, 8);
    // In Qt the held buttons of a release no longer include the button just let go, while during a
    // press or a drag the left one is down.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, held, {});
    QApplication::sendEvent(widget, &event);
}

} // namespace

// Each test has its own rig, so the order of the slots does not matter. By default a text is ready
// as soon as the call that starts it returns. Tests about the time in between replace
// runInBackground, either with the thread pool or with a runner that holds the results back.
class TestMainWindowReading : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leggiReadsTheSelectedTextOfTheListsFolder();
    void aDoubleClickReadsToo();
    void stateTable_data();
    void stateTable();
    void everyBrokenFileEndsCleanly_data();
    void everyBrokenFileEndsCleanly();
    void leavingWhileATextIsPreparedIsSafe();
    void goingElsewhereDropsATextStillBeingPrepared_data();
    void goingElsewhereDropsATextStillBeingPrepared();
    void progressPictureFollowsTheSentences();
    void seekBarDragAndRelease();
    void theSeekBarIgnoresTheMouseWhenNoReadingIsActive();
    void aboutWindowPausesAndHides_data();
    void aboutWindowPausesAndHides();
    void optionsWindowPausesAndResumes_data();
    void optionsWindowPausesAndResumes();
    void minimisingPausesAndHides_data();
    void minimisingPausesAndHides();
    void anAutomaticStoryThatCannotBeReadIsNamedAndTheProgramEnds_data();
    void anAutomaticStoryThatCannotBeReadIsNamedAndTheProgramEnds();
    void automaticStoryInterruptedWhilePreparedIsReadOnReturn_data();
    void automaticStoryInterruptedWhilePreparedIsReadOnReturn();
    void aboutDuringTheFarewellEndsTheProgramWhenClosed();
    void wrappedTalesAreReadAsTheSettingsSay_data();
    void wrappedTalesAreReadAsTheSettingsSay();
};

void TestMainWindowReading::leggiReadsTheSelectedTextOfTheListsFolder()
{
    MainWindowRig rig;
    rig.addText(u"Favola.txt"_s, u"  C'era una volta un re.  Fine."_s);
    QVERIFY(rig.open());
    // The program's current folder is not the one of the list, so a bare file name would not be
    // found: the path must be built from the list's folder.
    QVERIFY(QDir::current() != QDir(rig.texts));
    // Opening the window already makes the character act; those calls would come before the ones
    // compared below.
    rig.character().clearCalls();

    rig.controls().cmdLeggiFile->click();

    QCOMPARE(readingState(rig), u"Reading"_s);
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"C'era una volta un re"_s);
    QCOMPARE(rig.controls().lbCountFrasi->text(), u"0\n1"_s);
    QVERIFY(MainWindowRig::showsIcon(rig.controls().imgProgressBar, u":/icons/103.svg"_s));
    // The order counts: the character is stopped before it takes the reading pose and before the
    // sentences are queued. Each sentence keeps its two leading spaces in the speech, although the
    // box shows it trimmed, and carries the bookmark of the next sentence.
    QCOMPARE(rig.character().calls,
             QStringList({u"StopAll"_s, u"Play RestPose"_s, u"StopAll"_s, u"Play Read"_s,
                          u"Speak   C'era una volta un re\\Mrk=1\\\\Pau=1000\\"_s,
                          u"Speak   Fine\\Mrk=2\\\\Pau=1000\\"_s}));
    // The sentence box is centred and takes the size from the settings.
    QCOMPARE(rig.controls().txtTestoLetto->document()->defaultTextOption().alignment(),
             Qt::AlignHCenter);
}

void TestMainWindowReading::aDoubleClickReadsToo()
{
    MainWindowRig rig;
    rig.addText(u"Uno.txt"_s, u"Primo."_s);
    rig.addText(u"Due.txt"_s, u"Secondo."_s);
    QVERIFY(rig.open());
    QListWidget* list = rig.controls().fileLista;
    // The list is in name order, so row 1 is Uno.txt although it was added first. Reading "Primo"
    // shows that the row under the mouse was taken.
    const QPoint second = list->visualItemRect(list->item(1)).center();
    // Goes to the viewport, which is where a list widget receives its mouse events. The single
    // click comes first, as with a real double click, and selects the row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    QCOMPARE(readingState(rig), u"Reading"_s);
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"Primo"_s);
}

// Each row takes the window to a state, causes one event and names the state that must follow. The
// sentence column is not looked at when the result is Idle, so those rows carry 0. Except for the
// last-sentence and Idle rows, the event comes at sentence 2.
void TestMainWindowReading::stateTable_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("to");
    QTest::addColumn<qint32>("sentence");

    QTest::newRow("Idle, Leggi: Reading") << u"Idle"_s << u"Leggi"_s << u"Reading"_s << 0;
    QTest::newRow("Idle, an empty file: still Idle")
        << u"Idle"_s << u"Leggi vuoto"_s << u"Idle"_s << 0;
    QTest::newRow("Reading, Pausa: Paused") << u"Reading"_s << u"Pausa"_s << u"Paused"_s << 2;
    QTest::newRow("Paused, Riprendi: Reading") << u"Paused"_s << u"Riprendi"_s << u"Reading"_s << 2;
    QTest::newRow("Reading, Indietro: Reading one back")
        << u"Reading"_s << u"Indietro"_s << u"Reading"_s << 1;
    QTest::newRow("Reading, Avanti before the last: Reading one on")
        << u"Reading"_s << u"Avanti"_s << u"Reading"_s << 3;
    QTest::newRow("Reading, Avanti on the last: Idle")
        << u"Reading on the last"_s << u"Avanti"_s << u"Idle"_s << 0;
    // The six sentences are numbered 0 to 5, so bookmark 6 says that the last one has been spoken.
    QTest::newRow("Reading, the bookmark after the last: Idle")
        << u"Reading on the last"_s << u"bookmark 6"_s << u"Idle"_s << 0;
    QTest::newRow("Reading, Termina: Idle") << u"Reading"_s << u"Termina"_s << u"Idle"_s << 0;
    QTest::newRow("Paused, Termina: Idle") << u"Paused"_s << u"Termina"_s << u"Idle"_s << 0;
    // The bar is 530 wide for sentences 0 to 5, so x 318 is 318 * 5 / 530 = 3.
    QTest::newRow("Reading, seek bar released: Reading from there")
        << u"Reading"_s << u"seek 318"_s << u"Reading"_s << 3;
    QTest::newRow("Paused, seek bar released: Reading from there, as after Riprendi")
        << u"Paused"_s << u"seek 318"_s << u"Reading"_s << 3;
}

void TestMainWindowReading::stateTable()
{
    QFETCH(QString, from);
    QFETCH(QString, event);
    QFETCH(QString, to);
    QFETCH(qint32, sentence);

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    rig.addText(u"Vuoto.txt"_s, QString());
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    // Idle is reached by ending a reading, not by a window just opened, so those rows also show
    // that Termina leaves everything ready for another text.
    if (from == u"Idle"_s)
        rig.button(ReadingButton::Termina)->click();
    else if (from == u"Reading on the last"_s)
        rig.agent().raiseBookmark(5);
    else
        rig.agent().raiseBookmark(2);
    if (from == u"Paused"_s)
        rig.button(ReadingButton::Pausa)->click();
    // Checks the starting state first, so that a mistake in the preparation is not taken for a
    // wrong transition.
    QCOMPARE(readingState(rig), from == u"Reading on the last"_s ? u"Reading"_s : from);

    if (event == u"Leggi"_s) {
        rig.read(u"Storia.txt"_s);
    } else if (event == u"Leggi vuoto"_s) {
        rig.read(u"Vuoto.txt"_s);
        QCOMPARE(rig.messages.last().first, MessageIcon::Warning);
    } else if (event.startsWith(u"bookmark "_s)) {
        // mid(9) skips "bookmark " with its space and leaves the number; mid(5) does the same for
        // "seek ".
        rig.agent().raiseBookmark(event.mid(9).toInt());
    } else if (event.startsWith(u"seek "_s)) {
        const int x = event.mid(5).toInt();
        sendMouse(rig.controls().PicScrollString, QEvent::MouseButtonPress, x);
        sendMouse(rig.controls().PicScrollString, QEvent::MouseButtonRelease, x);
    } else {
        // Finds the button by its caption. A disabled button ignores click(), and a caption that
        // matches none does nothing; either way the checks below fail, because each of these rows
        // changes the state or the sentence.
        for (QPushButton* push : rig.controls().cmdControl)
            if (push->text() == event)
                push->click();
    }

    QCOMPARE(readingState(rig), to);
    if (to != u"Idle"_s) {
        QCOMPARE(rig.reading().CurrentSentence(), sentence);
        const QStringList words{u"Uno"_s, u"Due"_s, u"Tre"_s, u"Quattro"_s, u"Cinque"_s, u"Sei"_s};
        QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), words.at(sentence));
        QCOMPARE(rig.controls().lbCountFrasi->text(), u"%1\n5"_s.arg(sentence));
    } else {
        QCOMPARE(rig.controls().lbCountFrasi->text(), u"0\n0"_s);
        QVERIFY(MainWindowRig::showsIcon(rig.controls().imgProgressBar, u":/icons/102.svg"_s));
        QCOMPARE(rig.controls().PicScrollString->stripWidth(), 0);
        // Not the position of sentence 0 in a reading: there the cursor is at -8, as the drag test
        // shows.
        QCOMPARE(rig.controls().PicScrollString->cursorLeft(), -2);
    }
}

// The outcome is "reading" for a file that must be read, otherwise the exact message. A file can
// have bytes and still be empty as a document, when they hold no sentence: separators alone or
// just a byte-order mark.
void TestMainWindowReading::everyBrokenFileEndsCleanly_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("outcome");
    const QString empty = u"Il documento selezionato è vuoto\nselezionare un altro documento"_s;
    QTest::newRow("a picture renamed .txt is refused, not read as noise")
        << u"afl_not_kitty.png.renamed.txt"_s
        << u"Errore nella lettura o nella elaborazione del file"_s;
    QTest::newRow("an empty file is refused") << u"empty.txt"_s << empty;
    QTest::newRow("NUL bytes inside and after a tale never reach the voice")
        << u"frittatina.nul-inside-and-padding.cp1252-crlf.txt"_s << u"reading"_s;
    QTest::newRow("a tale in UTF-16 is read") << u"il_topo.utf16le-bom-crlf.txt"_s << u"reading"_s;
    QTest::newRow("broken UTF-8 is read") << u"kuhn_UTF-8-test.txt"_s << u"reading"_s;
    QTest::newRow("one sentence of 100,000 characters is spoken alone")
        << u"one-sentence-100000-chars.utf8.txt"_s << u"reading"_s;
    QTest::newRow("full stops and blank lines only are an empty document")
        << u"only-separators-no-sentence.txt"_s << empty;
    QTest::newRow("a byte-order mark alone is an empty document")
        << u"utf8-bom-only.txt"_s << empty;
    QTest::newRow("a file that disappeared after the list was made")
        << u"sparito.txt"_s << u"Errore nella lettura o nella elaborazione del file"_s;
}

void TestMainWindowReading::everyBrokenFileEndsCleanly()
{
    QFETCH(QString, file);
    QFETCH(QString, outcome);

    // Read and split on the thread pool, as in the program.
    MainWindowRig rig;
    rig.runInBackground = RunOnThreadPool;
    rig.texts = QStringLiteral(FAVOLINO_TESTDATA_DIR "/bad");
    QVERIFY(rig.open());
    // The vanished file is not in the folder, so the list does not have it. It is added by hand,
    // as if it had been deleted after the list was filled.
    if (rig.controls().fileLista->findItems(file, Qt::MatchExactly).isEmpty())
        rig.controls().fileLista->addItem(file);
    rig.read(file);
    QVERIFY(rig.reading().Preparing()); // the answer only comes through the event loop
    // Waiting runs the event loop, which delivers the result from the pool.
    QTRY_VERIFY(!rig.reading().Preparing());
    // The busy cursor must go on both paths, after a failure as well as after a success.
    QVERIFY(!QGuiApplication::overrideCursor());

    if (outcome != u"reading"_s) {
        QCOMPARE(rig.messages.size(), 1);
        // A file that cannot be read is an error, an empty one just a warning.
        QCOMPARE(rig.messages.first().first,
                 outcome.startsWith(u"Errore"_s) ? MessageIcon::Critical : MessageIcon::Warning);
        QCOMPARE(rig.messages.first().second, outcome);
        QCOMPARE(readingState(rig), u"Idle"_s);
        return;
    }
    QVERIFY(rig.messages.isEmpty());
    QCOMPARE(readingState(rig), u"Reading"_s);
    const QStringList spoken = rig.character().spoken();
    QVERIFY(!spoken.isEmpty());
    // Looks at the complete text sent to the voice, tags included. Tab, line feed and carriage
    // return are the control characters allowed below the space.
    for (const QString& text : spoken)
        for (QChar ch : text)
            QVERIFY2(ch >= u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r',
                     qPrintable(u"control character %1"_s.arg(ch.unicode())));
    if (file.startsWith(u"il_topo"_s))
        QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"XLI"_s);
    if (file.startsWith(u"one-sentence"_s)) {
        QCOMPARE(rig.reading().LastSentence(), 0);
        // A sentence longer than the batch limit is not cut or held back: it goes to the voice
        // whole, in a batch of its own. The file has one sentence, so the last number is 0.
        QVERIFY(spoken.last().size() > ReadingController::BatchLimit);
    }

    // Through to the end and back to the list.
    rig.agent().raiseBookmark(rig.reading().LastSentence() + 1);
    QCOMPARE(readingState(rig), u"Idle"_s);
}

void TestMainWindowReading::leavingWhileATextIsPreparedIsSafe()
{
    // Held by a pointer so that the test can destroy the window and the whole rig while the pool
    // may still be working on the text.
    auto rig = std::make_unique<MainWindowRig>();
    rig->runInBackground = RunOnThreadPool;
    QString text;
    // A long text, to keep the pool busy while the window is being closed.
    for (int i = 0; i < 100000; ++i)
        text += u"C'era una volta un gatto che leggeva storie.\n"_s;
    rig->addText(u"Lunga.txt"_s, text);
    QVERIFY(rig->open());
    rig->read(u"Lunga.txt"_s);
    QVERIFY(rig->reading().Preparing());
    rig->controls().cmdEsci->click();
    QVERIFY(rig->unloaded);
    rig.reset();
    // The cursor belongs to the application and outlives the window, so closing has to restore it
    // without waiting for the result.
    QVERIFY(!QGuiApplication::overrideCursor());
    // The text comes back to a window that is gone, and is dropped.
    QVERIFY(QThreadPool::globalInstance()->waitForDone(30000));
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

void TestMainWindowReading::goingElsewhereDropsATextStillBeingPrepared_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("the Options window") << u"Opzioni"_s;
    QTest::newRow("the About window") << u"?"_s;
    QTest::newRow("the taskbar") << u"minimise"_s;
}

// The text comes back while the user is elsewhere: no reading may begin behind a modal window
// or a minimised one (resuming afterwards would queue it twice).
void TestMainWindowReading::goingElsewhereDropsATextStillBeingPrepared()
{
    QFETCH(QString, elsewhere);
    MainWindowRig rig;
    QList<std::function<void()>> results;
    // Does the work at once but keeps the second half, so the test decides when the text comes
    // back. Nothing depends on the speed of a thread.
    rig.runInBackground = [&results](std::function<void()> work, std::function<void()> done) {
        work();
        results << done;
    };
    const auto resultsComeBack = [&results] {
        for (const auto& done : std::as_const(results))
            done();
    };
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    QVERIFY(rig.reading().Preparing());
    QVERIFY(QGuiApplication::overrideCursor());
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::BusyCursor);
    rig.character().clearCalls();

    if (elsewhere == u"Opzioni"_s) {
        // The rig calls this while the Options window counts as open, so the result arrives
        // exactly in the middle of the modal call.
        rig.whileOptionsOpen = resultsComeBack;
        rig.controls().cmdOpzioni->click();
    } else if (elsewhere == u"?"_s) {
        rig.whileAboutOpen = resultsComeBack;
        rig.controls().cmdAbout->click();
    } else {
        rig.window->setWindowState(Qt::WindowMinimized);
        // Between minimising and restoring, the moment in which a reading must not begin.
        resultsComeBack();
        rig.window->setWindowState(Qt::WindowNoState);
        rig.window->show();
    }
    // Coming back does not prepare the text again. In automatic mode it does, as a later test
    // shows, because there the user has no list to choose from.
    QCOMPARE(results.size(), 1);
    QCOMPARE(readingState(rig), u"Idle"_s);
    QVERIFY(!QGuiApplication::overrideCursor());
    // Other calls are expected, since the character hides and returns; speech is what must be
    // absent.
    for (const QString& call : std::as_const(rig.character().calls))
        QVERIFY2(!call.startsWith(u"Speak"_s), qPrintable(call));

    // Leggi again reads it.
    rig.read(u"Storia.txt"_s);
    QVERIFY(rig.reading().Preparing());
    // The first result is still in the list and has been used, so the last one belongs to the new
    // request.
    results.last()();
    QCOMPARE(readingState(rig), u"Reading"_s);
}

void TestMainWindowReading::progressPictureFollowsTheSentences()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    // The index is the sentence. Entry 0 is checked before the loop, where no bookmark has been
    // raised yet; the loop starts from 1. Sentences 3 and 4 share a picture, and sentence 5 goes
    // back to that of sentence 1.
    const int expected[] = {103, 104, 105, 106, 106, 104};
    QLabel* picture = rig.controls().imgProgressBar;
    QVERIFY(MainWindowRig::showsIcon(picture, u":/icons/103.svg"_s));
    for (int sentence = 1; sentence <= 5; ++sentence) {
        rig.agent().raiseBookmark(sentence);
        QVERIFY2(MainWindowRig::showsIcon(picture, u":/icons/%1.svg"_s.arg(expected[sentence])),
                 qPrintable(QString::number(sentence)));
    }
    // One more than the last sentence ends the reading and brings the picture of the idle window.
    rig.agent().raiseBookmark(6);
    QVERIFY(MainWindowRig::showsIcon(picture, u":/icons/102.svg"_s));
}

void TestMainWindowReading::seekBarDragAndRelease()
{
    MainWindowRig rig;
    QStringList sentences;
    // Eleven sentences, numbered 0 to 10, so on a bar 530 wide each step takes 53 pixels.
    for (int i = 0; i <= 10; ++i)
        sentences << u"Frase numero %1."_s.arg(i);
    rig.addText(u"Storia.txt"_s, sentences.join(u'\n'));
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    SeekBar* bar = rig.controls().PicScrollString;
    QLabel* target = rig.controls().lblProgressString;

    sendMouse(bar, QEvent::MouseButtonPress, 100);
    QVERIFY(target->isVisible());
    // Rounded to the nearest sentence: 100 * 10 / 530 = 1.9 gives 2.
    QCOMPARE(target->text(), u"vai a: 2"_s);
    // The bar's x used as a place in the panel, just above the bar.
    QCOMPARE(target->pos(), QPoint(2 + 100, 20 - 16 - 1));
    // During the drag the strip follows the mouse and does not jump to the sentence, which would
    // be at 106. The cursor's left edge is 8 pixels before that point.
    QCOMPARE(bar->stripWidth(), 100);
    QCOMPARE(bar->cursorLeft(), 92);

    // Positions beyond either end are held at the limits, so 700 counts as 530 and -50 as 0. The
    // target can never name a sentence that does not exist.
    sendMouse(bar, QEvent::MouseMove, 700);
    QCOMPARE(target->text(), u"vai a: 10"_s);
    QCOMPARE(target->x(), 2 + 530);
    QCOMPARE(bar->stripWidth(), 530);
    sendMouse(bar, QEvent::MouseMove, -50);
    QCOMPARE(target->text(), u"vai a: 0"_s);
    QCOMPARE(bar->cursorLeft(), -8);
    // Dragging is just a preview: the reading has not moved after three positions.
    QCOMPARE(rig.reading().CurrentSentence(), 0);

    rig.character().clearCalls();
    // The sentence comes from where the button is released, not from the last move, which was at
    // 0: 265 * 10 / 530 = 5.
    sendMouse(bar, QEvent::MouseButtonRelease, 265);
    QVERIFY(target->isHidden());
    QCOMPARE(rig.reading().CurrentSentence(), 5);
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"Frase numero 5"_s);
    QCOMPARE(rig.controls().lbCountFrasi->text(), u"5\n10"_s);
    QCOMPARE(bar->stripWidth(), 265);
    // The queue is stopped before the new sentence goes in, otherwise the old ones would be spoken
    // first. There is no rest pose, because the reading goes straight on.
    QCOMPARE(rig.character().calls.mid(0, 3),
             QStringList(
                 {u"StopAll"_s, u"Play Read"_s, u"Speak Frase numero 5\\Mrk=6\\\\Pau=1000\\"_s}));
    // The text-amount bar shows the first five sentences and a part of the sixth read.
    const QImage& progress = rig.controls().picProgress->surface();
    QCOMPARE(progress.pixelColor(10, 5), QColor(0, 0, 230));
    QCOMPARE(progress.pixelColor(500, 5), QColor(210, 245, 245));
}

void TestMainWindowReading::theSeekBarIgnoresTheMouseWhenNoReadingIsActive()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    SeekBar* bar = rig.controls().PicScrollString;
    // A window just opened has no sentences to seek in, so the bar is disabled and a press
    // followed by a release must neither show the target label nor move the strip.
    QVERIFY(!bar->isEnabled());
    QTest::mousePress(bar, Qt::LeftButton, {}, QPoint(100, 8));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(100, 8));
    QVERIFY(rig.controls().lblProgressString->isHidden());
    QCOMPARE(bar->stripWidth(), 0);
}

// The entry "About" is added by the test while the window is open, so the lists show what happens
// before and after it. A reading that was already paused is not put into the rest pose again, and
// no "Play Read" follows its return.
void TestMainWindowReading::aboutWindowPausesAndHides_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("after");
    QTest::newRow("a running reading pauses, then goes on")
        << u"Reading"_s << QStringList{u"StopAll"_s, u"Play RestPose"_s, u"Hide"_s,
                                       u"About"_s,   u"Show"_s,          u"Play Read"_s}
        << u"Reading"_s;
    QTest::newRow("a paused reading stays paused")
        << u"Paused"_s << QStringList{u"StopAll"_s, u"Hide"_s, u"About"_s, u"Show"_s}
        << u"Paused"_s;
    QTest::newRow("with no reading the character just steps aside")
        << u"Idle"_s << QStringList{u"StopAll"_s, u"Hide"_s, u"About"_s, u"Show"_s} << u"Idle"_s;
}

void TestMainWindowReading::aboutWindowPausesAndHides()
{
    QFETCH(QString, before);
    QFETCH(QStringList, calls);
    QFETCH(QString, after);

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    if (before != u"Idle"_s) {
        rig.read(u"Storia.txt"_s);
        rig.agent().raiseBookmark(2);
    }
    if (before == u"Paused"_s)
        rig.button(ReadingButton::Pausa)->click();
    rig.character().clearCalls();
    rig.whileAboutOpen = [&rig] { rig.character().calls << u"About"_s; };

    rig.controls().cmdAbout->click();

    QCOMPARE(rig.aboutOpened, 1);
    // Just the beginning is compared: when the reading goes on, the Speak calls come after it.
    QCOMPARE(rig.character().calls.mid(0, calls.size()), calls);
    QCOMPARE(readingState(rig), after);
    // An interrupted sentence is spoken again from its start: after two bookmarks that is number
    // 2, "Tre", with bookmark 3.
    if (after == u"Reading"_s)
        QCOMPARE(rig.character().spoken().first(), u"Tre\\Mrk=3\\\\Pau=1000\\"_s);
}

void TestMainWindowReading::optionsWindowPausesAndResumes_data()
{
    QTest::addColumn<bool>("pausedBefore");
    QTest::newRow("a running reading goes on from its sentence") << false;
    // Differs from the About window, which leaves a paused reading paused.
    QTest::newRow("a reading the user had paused goes on as well") << true;
}

void TestMainWindowReading::optionsWindowPausesAndResumes()
{
    QFETCH(bool, pausedBefore);

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    rig.agent().raiseBookmark(3);
    if (pausedBefore)
        rig.button(ReadingButton::Pausa)->click();
    rig.character().clearCalls();
    rig.whileOptionsOpen = [&rig] { rig.character().calls << u"Opzioni"_s; };

    rig.controls().cmdOpzioni->click();

    QCOMPARE(rig.optionsOpened, 1);
    // The same list serves both rows: here even a paused reading gets the rest pose again and then
    // resumes.
    QCOMPARE(rig.character().calls.mid(0, 6),
             QStringList({u"StopAll"_s, u"Play RestPose"_s, u"Hide"_s, u"Opzioni"_s, u"Show"_s,
                          u"Play Read"_s}));
    QCOMPARE(rig.character().spoken().first(), u"Quattro\\Mrk=4\\\\Pau=1000\\"_s);
    QCOMPARE(readingState(rig), u"Reading"_s);
    // Opening Options without changing anything keeps the character that was there and does not
    // make a second one.
    QCOMPARE(rig.agents.size(), 1);
}

void TestMainWindowReading::minimisingPausesAndHides_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("whenMinimised");
    QTest::addColumn<QStringList>("whenRestored");
    QTest::addColumn<QString>("after");
    QTest::newRow("a running reading pauses and goes on")
        << u"Reading"_s << QStringList{u"StopAll"_s, u"Play RestPose"_s, u"Hide"_s}
        << QStringList{u"Show"_s, u"Play Read"_s} << u"Reading"_s;
    // Like Options and unlike About: the return to the window resumes a reading that the user had
    // paused.
    QTest::newRow("a paused reading goes on after the restore")
        << u"Paused"_s << QStringList{u"StopAll"_s, u"Play RestPose"_s, u"Hide"_s}
        << QStringList{u"Show"_s, u"Play Read"_s} << u"Reading"_s;
    // Without a reading there is nothing to stop, so minimising makes no StopAll call, while the
    // About window makes one even then.
    QTest::newRow("with no reading the character only hides and comes back")
        << u"Idle"_s << QStringList{u"Hide"_s} << QStringList{u"Show"_s} << u"Idle"_s;
}

void TestMainWindowReading::minimisingPausesAndHides()
{
    QFETCH(QString, before);
    QFETCH(QStringList, whenMinimised);
    QFETCH(QStringList, whenRestored);
    QFETCH(QString, after);

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    if (before != u"Idle"_s) {
        rig.read(u"Storia.txt"_s);
        rig.agent().raiseBookmark(2);
    }
    if (before == u"Paused"_s)
        rig.button(ReadingButton::Pausa)->click();
    rig.character().clearCalls();

    rig.window->setWindowState(Qt::WindowMinimized);
    // Checked at once and in full, so the character must react within the change of state, with no
    // call beyond these.
    QCOMPARE(rig.character().calls, whenMinimised);
    rig.character().clearCalls();
    rig.window->setWindowState(Qt::WindowNoState);
    QCOMPARE(rig.character().calls.mid(0, whenRestored.size()), whenRestored);
    // readingState() needs a window that is really visible.
    rig.window->show();
    QCOMPARE(readingState(rig), after);

    // A resize without a minimise before it touches neither the character nor the reading.
    rig.character().clearCalls();
    QEvent stateChange(QEvent::WindowStateChange);
    QApplication::sendEvent(rig.window.get(), &stateChange);
    QVERIFY(rig.character().calls.isEmpty());
}

namespace {

// A rig in automatic mode on a story of the command line, whose preparations the test holds.
struct AutomaticRig
{
    MainWindowRig rig;
    // Results stay here after they are used, so the size counts the preparations asked for so far
    // and last() is the newest.
    QList<std::function<void()>> results;
    // A folder apart from the one of the list, since a story given on the command line may lie
    // anywhere.
    QTemporaryDir elsewhere;

    // Writes the story and sets the automatic mode before opening the window, which must find both
    // in place. The runner captures this, so the struct must not be moved afterwards. Returns
    // false if the story cannot be written or the window does not open.
    bool open()
    {
        rig.runInBackground = [this](std::function<void()> work, std::function<void()> done) {
            work();
            results << done;
        };
        const QString story = elsewhere.filePath(u"Storia.txt"_s);
        QFile file(story);
        if (!file.open(QIODevice::WriteOnly) || file.write(SixSentences.toUtf8()) < 0)
            return false;
        // Puts the text on disk before the program reads it.
        file.close();
        rig.state.AutoStart = true;
        rig.state.AutoStartFile = story;
        return rig.open();
    }
    // Runs all the results received so far, used ones included, so it is for the first delivery. A
    // second preparation is delivered with results.last()().
    void resultsComeBack()
    {
        for (const auto& done : std::as_const(results))
            done();
    }
};

} // namespace

// In this mode the message names the file, because the user did not just pick it from a list. It
// also separates a file that is not text from one that cannot be opened, which share one message
// when chosen with Leggi.
void TestMainWindowReading::anAutomaticStoryThatCannotBeReadIsNamedAndTheProgramEnds_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("a picture renamed .txt")
        << u"afl_not_kitty.png.renamed.txt"_s
        << u"«afl_not_kitty.png.renamed.txt» non è un testo: un file con estensione \".txt\" "
           u"dev'essere un testo."_s;
    QTest::newRow("an empty file")
        << u"empty.txt"_s << u"«empty.txt» è vuoto: non c'è niente da leggere."_s;
    QTest::newRow("a byte-order mark alone")
        << u"utf8-bom-only.txt"_s << u"«utf8-bom-only.txt» è vuoto: non c'è niente da leggere."_s;
    QTest::newRow("a file that is not there")
        << u"sparito.txt"_s << u"«sparito.txt» non si trova o non si può aprire."_s;
}

// Started by a desktop shortcut whose story cannot be read: the window has no list and no
// reading to offer, so it says which file it was and closes.
void TestMainWindowReading::anAutomaticStoryThatCannotBeReadIsNamedAndTheProgramEnds()
{
    QFETCH(QString, file);
    QFETCH(QString, message);
    MainWindowRig rig;
    rig.runInBackground = RunOnThreadPool;
    rig.state.AutoStart = true;
    rig.state.AutoStartFile = QStringLiteral(FAVOLINO_TESTDATA_DIR "/bad/") + file;
    QVERIFY(rig.open());
    // The story is not prepared until the character is shown.
    rig.agent().raiseShow(rig.state.CharacterName);
    QTRY_VERIFY(!rig.reading().Preparing());
    QCOMPARE(rig.messages.size(), 1);
    // A warning in all four cases, even for the files that give a critical error when chosen from
    // the list.
    QCOMPARE(rig.messages.first().first, MessageIcon::Warning);
    QCOMPARE(rig.messages.first().second, message);
    // The closing may need the event loop to run after the message is answered, so it is waited
    // for.
    QTRY_VERIFY(rig.unloaded);
    QVERIFY(!rig.window->isVisible());
}

void TestMainWindowReading::automaticStoryInterruptedWhilePreparedIsReadOnReturn_data()
{
    QTest::addColumn<QString>("elsewhere");
    QTest::newRow("the About window") << u"?"_s;
    QTest::newRow("the taskbar") << u"minimise"_s;
}

void TestMainWindowReading::automaticStoryInterruptedWhilePreparedIsReadOnReturn()
{
    QFETCH(QString, elsewhere);
    AutomaticRig automatic;
    MainWindowRig& rig = automatic.rig;
    QVERIFY(automatic.open());
    rig.agent().raiseShow(u"Merlin"_s);
    // The runner keeps the result, so the interruption surely falls within the preparation.
    QVERIFY(rig.reading().Preparing());

    if (elsewhere == u"?"_s) {
        // Delivers the story while the About window is open; that result is dropped, and the
        // return must ask for a new one.
        rig.whileAboutOpen = [&automatic] { automatic.resultsComeBack(); };
        rig.controls().cmdAbout->click();
    } else {
        rig.window->setWindowState(Qt::WindowMinimized);
        automatic.resultsComeBack();
        rig.window->setWindowState(Qt::WindowNoState);
        rig.window->show();
    }
    // The story of the command line is prepared again and read; later Show events change
    // nothing.
    QCOMPARE(automatic.results.size(), 2);
    // Delivers the second preparation alone; the first was already used up during the
    // interruption.
    automatic.results.last()();
    QCOMPARE(readingState(rig), u"Reading"_s);
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"Uno"_s);
    rig.agent().raiseShow(u"Merlin"_s);
    QCOMPARE(automatic.results.size(), 2);
}

void TestMainWindowReading::aboutDuringTheFarewellEndsTheProgramWhenClosed()
{
    AutomaticRig automatic;
    MainWindowRig& rig = automatic.rig;
    QVERIFY(automatic.open());
    rig.agent().raiseShow(u"Merlin"_s);
    automatic.resultsComeBack();
    QVERIFY(rig.reading().ReadingActive());
    rig.button(ReadingButton::Termina)->click();
    // In automatic mode Termina does not go back to the list: the character says goodbye and then
    // the program ends.
    QVERIFY(rig.reading().FarewellUnderway());
    // Nothing is left to choose: "Leggi" is not offered while the program says goodbye.
    QVERIFY(!rig.controls().cmdLeggiFile->isEnabled());

    bool closedWhileOpen = false;
    rig.whileAboutOpen = [&] {
        // Gives a close that is already waiting the chance to run while About is open. It must
        // not, since the window would disappear beneath its own modal dialog.
        QCoreApplication::processEvents();
        // Stored and checked after the click, when the dialog is closed.
        closedWhileOpen = rig.unloaded;
    };
    rig.controls().cmdAbout->click();
    QVERIFY(!closedWhileOpen);
    // The end was put off and not cancelled: with About closed, the program still finishes by
    // itself.
    QTRY_VERIFY(rig.unloaded);
}

// A tale wrapped at 70 columns: by default its paragraphs are read on, with "mai" line by line.
// The counter shows the sentence and the last sentence, counted from 0.
void TestMainWindowReading::wrappedTalesAreReadAsTheSettingsSay_data()
{
    QTest::addColumn<QString>("paragraphMode");
    QTest::addColumn<QString>("counter");
    QTest::addColumn<QString>("firstOfTheTale");
    // A null string means that the setting is not written at all, so this row tests the default
    // and not a value.
    QTest::newRow("no setting: automatic")
        << QString() << u"2\n9"_s
        << u"C'era una volta una donnina, che aveva una stanzina "
           "piccina piccina, e ci aveva una gallina"_s;
    QTest::newRow("always") << u"1"_s << u"2\n9"_s
                            << u"C'era una volta una donnina, che aveva una stanzina piccina "
                               "piccina, e ci aveva una gallina"_s;
    // Line by line, the sentence stops at the comma where the line was wrapped, and the last
    // number grows from 9 to 19.
    QTest::newRow("never")
        << u"2"_s << u"2\n19"_s
        << u"C'era una volta una donnina, che aveva una stanzina piccina piccina,"_s;
}

void TestMainWindowReading::wrappedTalesAreReadAsTheSettingsSay()
{
    QFETCH(QString, paragraphMode);
    QFETCH(QString, counter);
    QFETCH(QString, firstOfTheTale);
    MainWindowRig rig;
    // Written before the window opens, so that the reading finds it. isNull() tells the row
    // without a setting from one that would write an empty value.
    if (!paragraphMode.isNull())
        rig.setting(u"ParagraphMode"_s, paragraphMode);
    QVERIFY(
        QFile::copy(QStringLiteral(FAVOLINO_TESTDATA_DIR
                                   "/texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"),
                    QDir(rig.texts).filePath(u"Frittatina.txt"_s)));
    QVERIFY(rig.open());
    rig.read(u"Frittatina.txt"_s);
    QTRY_COMPARE(readingState(rig), u"Reading"_s);
    rig.reading().ShowSentence(2); // after the number and the title
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), firstOfTheTale);
    // The first number is the sentence just shown, the second depends on how the lines were
    // joined: 9 stands for ten sentences, 19 for twenty.
    QCOMPARE(rig.controls().lbCountFrasi->text(), counter);
}

QTEST_MAIN(TestMainWindowReading)
#include "tst_mainwindow_reading.moc"
