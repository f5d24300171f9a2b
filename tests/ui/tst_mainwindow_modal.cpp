// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window goes through while a modal window (Options, About) or the question of a
// kept place is open: minimised, restored, full screen, closed. No reading goes on behind a
// modal window, closing it goes on once, and the question keeps working and can be left.
#include "fakes/MainWindowRig.h"
#include "ui/mainwindow/ReadingPlaceKeeper.h"
#include "ui/mainwindow/ResumeQuestionBox.h"
#include "ui/mainwindow/StoryOpener.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Twelve sentences, numbered 0 to 11, so the window's counter ends in 11. "Tre" is sentence 2 and
// "Sei" is sentence 5, the two places these tests stop at.
const QString Long =
    u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\nSette.\nOtto.\nNove.\nDieci.\nUndici.\nDodici.\n"_s;

// Sets and then clears only the minimised flag; the other state flags, such as maximised, pass
// through unchanged.
void minimiseAndRestore(QWidget& window)
{
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

// Full screen here is the maximised state, not Qt::WindowFullScreen.
void goFullScreenAndBack(QWidget& window)
{
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
}

// How many times the character was given sentence 3 ("Tre") since its calls were cleared.
int speakCount(FakeCharacter& character)
{
    // The text is matched together with its mark, as the character receives it: sentence 2 is
    // "Tre" followed by Mrk=3, the mark of the next one.
    int count = 0;
    for (const QString& text : character.spoken())
        count += text.startsWith(u"Tre\\Mrk=3\\"_s) ? 1 : 0;
    return count;
}

// The question the keeper shows, found among the top-level widgets.
QMessageBox* openQuestion()
{
    // Hidden boxes are passed over, because a box that has been answered can remain among the
    // top-level widgets until it is deleted.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    }
    return nullptr;
}

} // namespace

// Drives the main window into a modal window or into the question about a kept place, changes its
// state meanwhile, and checks what the character was told. The work done meanwhile is always set
// up beforehand, as a function the rig calls or as a zero timer, because the click or read that
// opens the window returns only after it is closed. QuestionRig prepares the kept place for the
// question tests.
class TestMainWindowModal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noReadingGoesOnBehindAModalWindow_data();
    void noReadingGoesOnBehindAModalWindow();
    void theQuestionSurvivesTheWindow_data();
    void theQuestionSurvivesTheWindow();
    void theWindowClosesWhileTheQuestionIsOpen();
    void aStoryHandedOverWaitsForTheAnswer();
};

// Two windows by three disturbances give six rows, named for example "Options, minimised twice".
void TestMainWindowModal::noReadingGoesOnBehindAModalWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("meanwhile");
    for (const QString& window : {u"Options"_s, u"About"_s}) {
        for (const QString& meanwhile :
             {u"minimised and restored"_s, u"full screen and back"_s, u"minimised twice"_s}) {
            QTest::addRow("%s, %s", qPrintable(window), qPrintable(meanwhile))
                << window << meanwhile;
        }
    }
}

void TestMainWindowModal::noReadingGoesOnBehindAModalWindow()
{
    QFETCH(QString, window);
    QFETCH(QString, meanwhile);
    MainWindowRig rig;
    rig.addText(u"Lunga.txt"_s, Long);
    QVERIFY(rig.open());
    rig.read(u"Lunga.txt"_s);
    // After marks 1 and 2 the reading stands at sentence 2, "Tre", the one speakCount looks for.
    rig.agent().raiseBookmark(1);
    rig.agent().raiseBookmark(2);

    // Both start at values that fail the checks below, so a function that never ran, or that left
    // early, cannot pass for a good result.
    bool pausedInside = false;
    int spokenInside = -1;
    // Runs inside the click on Opzioni or About. A QVERIFY that fails in here returns from this
    // function only, and the test goes on to the checks after the click.
    const auto whileOpen = [&] {
        // A real modal window, as the Options and About windows are.
        QDialog modal(rig.window.get());
        // Shown and not executed: the dialog blocks the main window, yet control stays here to
        // disturb the window behind it.
        modal.setModal(true);
        modal.show();
        QVERIFY(QApplication::activeModalWidget() == &modal);
        // Cleared once, with the dialog already up. The count taken inside and the one after
        // closing both start from this point.
        rig.character().clearCalls();
        if (meanwhile == u"full screen and back"_s) {
            goFullScreenAndBack(*rig.window);
        } else {
            minimiseAndRestore(*rig.window);
            if (meanwhile == u"minimised twice"_s)
                minimiseAndRestore(*rig.window);
        }
        // Read before the dialog is hidden, so that speech started by closing it is not counted as
        // speech behind it.
        spokenInside = speakCount(rig.character());
        // The buttons show the pause: Riprendi can be pressed and Pausa cannot.
        pausedInside = rig.button(ReadingButton::Riprendi)->isEnabled() &&
                       !rig.button(ReadingButton::Pausa)->isEnabled();
        modal.hide();
    };
    if (window == u"Options"_s) {
        rig.whileOptionsOpen = whileOpen;
        rig.controls().cmdOpzioni->click();
    } else {
        rig.whileAboutOpen = whileOpen;
        rig.controls().cmdAbout->click();
    }
    QCOMPARE(spokenInside, 0);
    QVERIFY2(pausedInside, "the reading went on behind the modal window");
    // Closed: the reading goes on once, from where it was.
    QCOMPARE(speakCount(rig.character()), 1);
    QVERIFY(rig.character().spoken().first().startsWith(u"Tre\\Mrk=3\\"_s));
    QVERIFY(rig.button(ReadingButton::Pausa)->isEnabled());
    // The counter holds the current sentence over the last one, counted from zero: still 2 of 11.
    QCOMPARE(rig.controls().lbCountFrasi->text(), u"2\n11"_s);
}

// A window with a story left halfway, ready to ask about it at the next read. The tests call
// open() first, then read Lunga again to bring up the question.
struct QuestionRig
{
    MainWindowRig rig;
    QString places;

    QuestionRig()
    {
        places = rig.folder.filePath(u"dati/reading-places"_s);
        rig.addText(u"Lunga.txt"_s, Long);
    }

    // A window whose reading of Lunga was left at sentence 5, with the real question.
    bool open()
    {
        if (!rig.open())
            return false;
        // The first keeper is there to record the place and is given no question to ask; nothing
        // has been kept yet when Lunga is read.
        auto* keeper = new ReadingPlaceKeeper(*rig.window, places, {});
        rig.read(u"Lunga.txt"_s);
        // The marks come in order, as they would from a character speaking; the last one leaves
        // the reading at sentence 5, and Termina ends it there.
        for (qint32 mark = 1; mark <= 5; ++mark)
            rig.agent().raiseBookmark(mark);
        rig.button(ReadingButton::Termina)->click();
        // Deleted before the next is made, so two keepers never follow the same window.
        delete keeper;
        // The second keeper starts from the file the first one wrote. Its question captures this
        // object, so the rig must stay alive and in place while the question can be asked.
        new ReadingPlaceKeeper(*rig.window, places, [this](MessageIcon, const QString& text) {
            return ResumeQuestionBox::ask(*rig.window, text);
        });
        return true;
    }

    // Loaded from the file at each call, so it tells what was really saved. With no place kept,
    // value(0) gives a default entry instead of failing.
    qint32 kept() const { return ReadingPlaceBook::load(places).places().value(0).sentence; }
};

// Sì goes on from the kept sentence (5 of 11), No begins again (0 of 11), and leaving the question
// without an answer starts no reading at all.
void TestMainWindowModal::theQuestionSurvivesTheWindow_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QString>("counter"); // empty: no reading
    QTest::newRow("minimised and restored, then Sì") << u"minimise"_s << u"Sì"_s << u"5\n11"_s;
    QTest::newRow("minimised and restored, then No") << u"minimise"_s << u"No"_s << u"0\n11"_s;
    QTest::newRow("full screen and back, then Sì") << u"full screen"_s << u"Sì"_s << u"5\n11"_s;
    QTest::newRow("Esc") << QString() << u"Esc"_s << QString();
    QTest::newRow("closed by its window's close box (Alt+F4)")
        << QString() << u"close"_s << QString();
    QTest::newRow("minimised and restored, then Esc") << u"minimise"_s << u"Esc"_s << QString();
}

void TestMainWindowModal::theQuestionSurvivesTheWindow()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, answer);
    QFETCH(QString, counter);
    QuestionRig question;
    QVERIFY(question.open());
    QCOMPARE(question.kept(), 5);
    question.rig.character().clearCalls();

    QString asked;
    bool windowEnabledAfter = false;
    // Queued before the read, because read() does not come back until the question is answered;
    // the timer fires in the event loop that runs meanwhile.
    QTimer::singleShot(0, question.rig.window.get(), [&] {
        QMessageBox* box = openQuestion();
        QVERIFY(box);
        asked = box->text();
        if (meanwhile == u"minimise"_s)
            minimiseAndRestore(*question.rig.window);
        else if (meanwhile == u"full screen"_s)
            goFullScreenAndBack(*question.rig.window);
        // Looked up again, since the earlier pointer would be of no use if the change of state had
        // taken the box away.
        box = openQuestion();
        QVERIFY2(box, "the question went away with the window");
        if (answer == u"Sì"_s)
            box->button(QMessageBox::Yes)->click();
        else if (answer == u"No"_s)
            box->button(QMessageBox::No)->click();
        else if (answer == u"Esc"_s)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
    });
    question.rig.read(u"Lunga.txt"_s);
    windowEnabledAfter = question.rig.window->isEnabled();
    // The question quotes the sentence kept: number 5, counting from zero, is "Sei".
    QCOMPARE(asked, u"Vuoi riprendere da «Sei»?"_s);
    QVERIFY(windowEnabledAfter);
    QVERIFY(!openQuestion());
    // Rows without an answer: nothing is spoken, the place is still kept for another time, and a
    // file can be chosen again.
    if (counter.isEmpty()) {
        QVERIFY(!question.rig.reading().ReadingActive());
        QVERIFY(question.rig.character().spoken().isEmpty());
        QCOMPARE(question.kept(), 5);
        QVERIFY(question.rig.controls().cmdLeggiFile->isEnabled());
        return;
    }
    QVERIFY(question.rig.reading().ReadingActive());
    QCOMPARE(question.rig.controls().lbCountFrasi->text(), counter);
    QCOMPARE(question.rig.character().spoken().size() > 0, true);
}

void TestMainWindowModal::theWindowClosesWhileTheQuestionIsOpen()
{
    QuestionRig question;
    QVERIFY(question.open());
    bool closeAccepted = false;
    QTimer::singleShot(0, question.rig.window.get(), [&] {
        QVERIFY(openQuestion());
        // The window manager's close box reaches a window that is not blocked.
        QVERIFY(!QGuiApplication::modalWindow());
        // Closing the window must also end the question, or the read() below would never return.
        closeAccepted = question.rig.window->close();
    });
    question.rig.read(u"Lunga.txt"_s);
    QVERIFY(closeAccepted);
    QVERIFY(question.rig.unloaded);
    QVERIFY(!openQuestion());
    QVERIFY(!question.rig.reading().ReadingActive());
    // Closing is not an answer, so the kept place stays as it was.
    QCOMPARE(question.kept(), 5);
}

// A story opened from outside while the question is open (another "Apri con") is read once the
// question has its answer, and does not leave the question behind it.
void TestMainWindowModal::aStoryHandedOverWaitsForTheAnswer()
{
    QuestionRig question;
    question.rig.addText(u"Breve.txt"_s, u"Altra storia.\nFine.\n"_s);
    QVERIFY(question.open());
    // Declared after the rig, so it is destroyed before the window it refers to.
    StoryOpener opener(*question.rig.window);
    bool stillAsked = false;
    QTimer::singleShot(0, question.rig.window.get(), [&] {
        opener.open(QDir(question.rig.texts).filePath(u"Breve.txt"_s));
        // Events are processed for 300 ms, which gives the opener time to act too early; the
        // question must still be there afterwards.
        QTest::qWait(300);
        stillAsked = openQuestion() != nullptr;
        if (QMessageBox* box = openQuestion())
            box->button(QMessageBox::Yes)->click();
    });
    question.rig.read(u"Lunga.txt"_s);
    QVERIFY(stillAsked);
    // Right after the answer it is still Lunga that is being read, from its kept sentence; the
    // other story has not replaced it yet.
    QCOMPARE(question.rig.controls().lbCountFrasi->text(), u"5\n11"_s);
    // The handed-over story arrives through the event loop, so this waits until its first sentence
    // is in the box.
    QTRY_COMPARE(question.rig.controls().txtTestoLetto->toPlainText(), u"Altra storia"_s);
    QVERIFY(!openQuestion());
}

QTEST_MAIN(TestMainWindowModal)
#include "tst_mainwindow_modal.moc"
