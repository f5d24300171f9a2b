// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/MainWindowRig.h"
#include "ui/mainwindow/ReadingPlaceKeeper.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"

#include <QTest>
#include <QTextEdit>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Twelve sentences, one per line: the counter goes from 0 to 11.
const QString Long =
    u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\nSette.\nOtto.\nNove.\nDieci.\nUndici.\nDodici.\n"_s;

// The main window with its places kept in a file of the test's folder, and every question
// recorded and answered as the test says. A restart makes a new window over the same files, as
// a new run of the program would.
struct PlacesRig
{
    MainWindowRig rig;
    // Nothing here creates the folder "dati". The one test that writes this file itself has to
    // call mkpath first.
    QString places;
    // Never cleared, not even by restart(), so a size of 1 after a restart means the new window
    // has asked nothing more.
    QStringList questions;
    QMessageBox::StandardButton answer = QMessageBox::Yes;
    std::function<void()> whileAsked; // what happens while the question is open

    PlacesRig()
    {
        places = rig.folder.filePath(u"dati/reading-places"_s);
        rig.addText(u"Lunga.txt"_s, Long);
        rig.addText(u"Breve.txt"_s, u"Altra storia.\nFine.\n"_s);
    }

    // Makes the window first, because the keeper takes it by reference, then attaches the keeper
    // to it. The callback captures this, so a PlacesRig must stay at its address while the window
    // lives. Returns false when the rig cannot open.
    bool open()
    {
        if (!rig.open())
            return false;
        new ReadingPlaceKeeper(*rig.window, places, [this](MessageIcon icon, const QString& text) {
            // Recorded before whileAsked runs, so a question raised by a story started in there
            // comes later in the list.
            questions << text;
            if (whileAsked)
                whileAsked();
            // The test's answer goes to questions alone. Other messages are recorded too but get
            // Ok, so an empty list also proves that the keeper showed no message of another kind.
            return icon == MessageIcon::Question ? answer : QMessageBox::Ok;
        });
        return true;
    }

    bool restart()
    {
        // The old window has to be gone before open() makes the next one. The folder, the settings
        // in rig.state and the recorded questions live on in this struct.
        rig.window.reset();
        return open();
    }

    // The character has spoken sentences 0 to sentence - 1.
    void advanceTo(qint32 sentence)
    {
        // Bookmark n comes after sentence n - 1, so the loop ends with the given sentence current.
        // It starts from 1 at each call: advanceTo(3) followed by advanceTo(8) raises 1 to 3 again
        // before going on to 8.
        for (qint32 mark = 1; mark <= sentence; ++mark)
            rig.agent().raiseBookmark(mark);
    }

    QString counter() { return rig.controls().lbCountFrasi->text(); }

    // Everything a seek changes on screen.
    QStringList shown()
    {
        MainWindowControls& c = rig.controls();
        QString buttons;
        for (QPushButton* push : c.cmdControl)
            buttons += push->isEnabled() ? u'1' : u'0';
        // Pictures are turned into text so that one comparison of two lists covers the whole
        // screen: the progress surface becomes a hash of its bytes, the icon the colour of its
        // pixel at 16, 16.
        return {c.lbCountFrasi->text(),
                c.txtTestoLetto->toPlainText(),
                QString::number(c.PicScrollString->stripWidth()),
                QString::number(c.PicScrollString->cursorLeft()),
                QString::number(qHashBits(c.picProgress->surface().constBits(),
                                          size_t(c.picProgress->surface().sizeInBytes()))),
                QString::number(c.imgProgressBar->pixmap().toImage().pixel(16, 16)),
                buttons};
    }
};

} // namespace

// Each test builds its own PlacesRig, so no kept place passes from one to the next. A slot ending
// in _data fills the table for the slot of the same name, which Qt Test then runs once per row.
class TestMainWindowPlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void anInterruptedReadingIsOfferedWhereItStopped_data();
    void anInterruptedReadingIsOfferedWhereItStopped();
    void aReadingThatEndsForgetsItsPlace_data();
    void aReadingThatEndsForgetsItsPlace();
    void anEditedStoryIsReadFromTheStart();
    void automaticModeAsksNothing();
    void thePlaceIsWrittenAsTheReadingGoes();
    void automaticModeKeepsThePlaceItFound();
    void aChangedStoryIsOfferedWhenItsPlaceStillHolds_data();
    void aChangedStoryIsOfferedWhenItsPlaceStillHolds();
    void aDamagedPlacesFileIsIgnored();
    void aStoryArrivingDuringTheQuestionTakesItsPlace();
};

void TestMainWindowPlaces::anInterruptedReadingIsOfferedWhereItStopped_data()
{
    QTest::addColumn<QString>("interruption");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::newRow("Termina, then Sì") << u"Termina"_s << QMessageBox::Yes;
    QTest::newRow("Termina, then No") << u"Termina"_s << QMessageBox::No;
    // After Esci or the close box the window is destroyed, so the place can come back only through
    // the file. The Termina rows stay in the same window.
    QTest::newRow("Esci, then Sì after a restart") << u"Esci"_s << QMessageBox::Yes;
    QTest::newRow("the close box, then No after a restart") << u"close"_s << QMessageBox::No;
    QTest::newRow("another story, then Sì") << u"another"_s << QMessageBox::Yes;
}

void TestMainWindowPlaces::anInterruptedReadingIsOfferedWhereItStopped()
{
    QFETCH(QString, interruption);
    QFETCH(QMessageBox::StandardButton, answer);
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    QVERIFY(places.questions.isEmpty());
    places.advanceTo(5);
    // Five bookmarks make sentence 5 current, and the twelve sentences end at number 11.
    QCOMPARE(places.counter(), u"5\n11"_s);

    if (interruption == u"Termina"_s) {
        places.rig.button(ReadingButton::Termina)->click();
    } else if (interruption == u"Esci"_s) {
        places.rig.controls().cmdEsci->click();
        QVERIFY(places.rig.unloaded);
        QVERIFY(places.restart());
    } else if (interruption == u"close"_s) {
        places.rig.window->close();
        QVERIFY(places.rig.unloaded);
        QVERIFY(places.restart());
    } else {
        // Breve starts while Lunga is still being read, without Termina, so changing story must
        // keep Lunga's place as well.
        places.rig.read(u"Breve.txt"_s);
        QCOMPARE(places.rig.controls().txtTestoLetto->toPlainText(), u"Altra storia"_s);
        places.rig.button(ReadingButton::Termina)->click();
    }
    QVERIFY(QFile::exists(places.places));
    // Places belong in their own file. The settings file may not exist yet, which passes; if it
    // can be opened, it must not mention the story.
    QVERIFY(!QFile(places.rig.state.IniPath).open(QIODevice::ReadOnly) ||
            !QFile(places.rig.state.IniPath).readAll().contains("Lunga"));

    places.answer = answer;
    // Drops what the first reading said, so that spoken() below starts with the second one.
    places.rig.character().clearCalls();
    places.rig.read(u"Lunga.txt"_s);
    // The question quotes the sentence to resume from: number 5, counting from 0, is "Sei".
    QCOMPARE(places.questions, QStringList{u"Vuoi riprendere da «Sei»?"_s});
    QVERIFY(places.rig.reading().ReadingActive());
    const QStringList spoken = places.rig.character().spoken();
    QVERIFY(!spoken.isEmpty());
    if (answer == QMessageBox::No) {
        QCOMPARE(places.counter(), u"0\n11"_s);
        QCOMPARE(places.rig.controls().txtTestoLetto->toPlainText(), u"Uno"_s);
        // A bookmark carries the number of the sentence plus one, so a start from sentence 0 is
        // recognised by Mrk=1.
        QVERIFY2(spoken.first().startsWith(u"Uno\\Mrk=1\\"_s), qPrintable(spoken.first()));
        return;
    }
    QCOMPARE(places.counter(), u"5\n11"_s);
    QCOMPARE(places.rig.controls().txtTestoLetto->toPlainText(), u"Sei"_s);
    QVERIFY2(spoken.first().startsWith(u"Sei\\Mrk=6\\"_s), qPrintable(spoken.first()));
    // Sentences 5 to 11 are queued one by one: 12 - 5 = 7.
    QCOMPARE(places.rig.character().spoken().size(), 7);
    QVERIFY(places.rig.controls().PicScrollString->stripWidth() > 0);
    // The screen is the one a release of the seek bar at sentence 5 gives.
    const QStringList resumed = places.shown();
    // The bar is 530 wide for sentences 0 to 11, so sentence 5 lies at 5 * 530 / 11 = 240.9, that
    // is 241. The exact pixel matters because shown() includes the strip width.
    places.rig.reading().SeekMouseDown(241);
    places.rig.reading().SeekMouseUp(241);
    QCOMPARE(places.shown(), resumed);
}

void TestMainWindowPlaces::aReadingThatEndsForgetsItsPlace_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("the last sentence spoken") << u"spoken"_s;
    QTest::newRow("Avanti on the last sentence") << u"Avanti"_s;
}

void TestMainWindowPlaces::aReadingThatEndsForgetsItsPlace()
{
    QFETCH(QString, ending);
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(7);
    places.rig.button(ReadingButton::Termina)->click();
    places.rig.read(u"Lunga.txt"_s);
    // Proves that a place was kept to begin with; without it the check at the end would pass for
    // the wrong reason. The default answer, Yes, resumes at sentence 7.
    QCOMPARE(places.questions.size(), 1);
    QCOMPARE(places.counter(), u"7\n11"_s);

    if (ending == u"spoken"_s) {
        // The resumed reading is at sentence 7, so the next bookmark is 8. Bookmark 12 follows the
        // last sentence, number 11, and ends the reading.
        for (qint32 mark = 8; mark <= 12; ++mark)
            places.rig.agent().raiseBookmark(mark);
    } else {
        // Stops on the last sentence, still being read; from there Avanti has nowhere to go and
        // ends the reading.
        places.advanceTo(11);
        places.rig.button(ReadingButton::Avanti)->click();
    }
    QVERIFY(!places.rig.reading().ReadingActive());

    QVERIFY(places.restart());
    places.rig.read(u"Lunga.txt"_s);
    // Still the one question from before the restart: the place was removed from the file and not
    // just from memory.
    QCOMPARE(places.questions.size(), 1);
    QCOMPARE(places.counter(), u"0\n11"_s);
}

void TestMainWindowPlaces::anEditedStoryIsReadFromTheStart()
{
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(5);
    places.rig.button(ReadingButton::Termina)->click();

    // The same number of sentences and of characters, one word changed.
    places.rig.addText(u"Lunga.txt"_s, QString(Long).replace(u"Sei."_s, u"Sex."_s));
    // The changed word is the very sentence the reading had reached, so a check by path, sentence
    // count or length would still offer the place. The text itself has to be compared.
    places.rig.read(u"Lunga.txt"_s);
    QVERIFY(places.questions.isEmpty());
    QCOMPARE(places.counter(), u"0\n11"_s);
}

void TestMainWindowPlaces::automaticModeAsksNothing()
{
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(5);
    places.rig.button(ReadingButton::Termina)->click();

    places.rig.state.AutoStart = true;
    // The same path as the interrupted reading, so a place that fits does exist and the silence
    // comes from the mode alone.
    places.rig.state.AutoStartFile = QDir(places.rig.texts).filePath(u"Lunga.txt"_s);
    QVERIFY(places.restart());
    // In automatic mode the reading starts when the character reports that it is shown, not when
    // the window opens.
    places.rig.agent().raiseShow(places.rig.state.CharacterName);
    QVERIFY(places.rig.reading().ReadingActive());
    QVERIFY(places.questions.isEmpty());
    QCOMPARE(places.counter(), u"0\n11"_s);
    QVERIFY(places.rig.character().spoken().first().startsWith(u"Uno\\Mrk=1\\"_s));
}

// Nothing stops the reading: what is in the file is all a power cut or a kill would leave.
void TestMainWindowPlaces::thePlaceIsWrittenAsTheReadingGoes()
{
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(3);
    // The write may come some time after the bookmark, so the check is retried. Until the file has
    // an entry, value(0) gives a default place and the wait goes on.
    QTRY_COMPARE(ReadingPlaceBook::load(places.places).places().value(0).sentence, 3);
    places.advanceTo(8);
    QTRY_COMPARE(ReadingPlaceBook::load(places.places).places().value(0).sentence, 8);
    QVERIFY(places.rig.reading().ReadingActive());
    // Going further updates the story's entry instead of adding another.
    QCOMPARE(ReadingPlaceBook::load(places.places).places().size(), 1);
}

// A reading started from a desktop shortcut neither asks nor changes the place an earlier
// reading kept, however far it gets.
void TestMainWindowPlaces::automaticModeKeepsThePlaceItFound()
{
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(9);
    places.rig.button(ReadingButton::Termina)->click();

    places.rig.state.AutoStart = true;
    places.rig.state.AutoStartFile = QDir(places.rig.texts).filePath(u"Lunga.txt"_s);
    QVERIFY(places.restart());
    places.rig.agent().raiseShow(places.rig.state.CharacterName);
    QVERIFY(places.rig.reading().ReadingActive());
    // Sentence 2 is before the kept 9, so a save during this reading or at the close would show in
    // the question asked later.
    places.advanceTo(2);
    QCOMPARE(places.counter(), u"2\n11"_s);
    places.rig.window->close();
    QVERIFY(places.rig.unloaded);

    // The next window must start in the ordinary mode, where the question is allowed again.
    places.rig.state.AutoStart = false;
    places.rig.state.AutoStartFile.clear();
    QVERIFY(places.restart());
    places.rig.read(u"Lunga.txt"_s);
    QCOMPARE(places.questions, QStringList{u"Vuoi riprendere da «Dieci»?"_s});
    QCOMPARE(places.counter(), u"9\n11"_s);
}

// The place holds as long as the text up to and including the sentence reached is unchanged. The
// folder and whatever comes after that sentence may differ. Here the place is 5, "Sei": changing
// "Otto", number 7, does no harm, while changing "Due", number 1, loses the place.
void TestMainWindowPlaces::aChangedStoryIsOfferedWhenItsPlaceStillHolds_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("question"); // empty: read from the start without a question
    QTest::newRow("moved to another folder") << u"moved"_s << u"Vuoi riprendere da «Sei»?"_s;
    QTest::newRow("a sentence added at the end") << u"added"_s << u"Vuoi riprendere da «Sei»?"_s;
    QTest::newRow("a sentence after the place changed")
        << u"changed after"_s << u"Vuoi riprendere da «Sei»?"_s;
    QTest::newRow("a sentence before the place changed") << u"changed before"_s << QString();
    QTest::newRow("the sentence reached changed") << u"changed at"_s << QString();
}

void TestMainWindowPlaces::aChangedStoryIsOfferedWhenItsPlaceStillHolds()
{
    QFETCH(QString, change);
    QFETCH(QString, question);
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(5);
    places.rig.window->close();
    QVERIFY(places.restart());

    QString path = QDir(places.rig.texts).filePath(u"Lunga.txt"_s);
    if (change == u"moved"_s) {
        QVERIFY(QDir(places.rig.texts).mkdir(u"Letti"_s));
        const QString moved = QDir(places.rig.texts).filePath(u"Letti/Lunga.txt"_s);
        QVERIFY(QFile::rename(path, moved));
        path = moved;
    } else if (change == u"added"_s) {
        places.rig.addText(u"Lunga.txt"_s, Long + u"Tredici.\n"_s);
    } else if (change == u"changed after"_s) {
        places.rig.addText(u"Lunga.txt"_s, QString(Long).replace(u"Otto."_s, u"Otto e mezzo."_s));
    } else if (change == u"changed before"_s) {
        places.rig.addText(u"Lunga.txt"_s, QString(Long).replace(u"Due."_s, u"Due e mezzo."_s));
    } else {
        places.rig.addText(u"Lunga.txt"_s, QString(Long).replace(u"Sei."_s, u"Sei e mezzo."_s));
    }
    // Started by its path, since the moved story is no longer in the folder that the list shows.
    places.rig.reading().StartReading(path);
    QCOMPARE(places.questions, question.isEmpty() ? QStringList() : QStringList{question});
    // Compares the first line of the counter alone, because the last sentence differs between
    // rows: with "Tredici" added it is 12 instead of 11.
    QCOMPARE(places.counter().section(u'\n', 0, 0), question.isEmpty() ? u"0"_s : u"5"_s);
    QCOMPARE(places.rig.controls().txtTestoLetto->toPlainText(),
             question.isEmpty() ? u"Uno"_s : u"Sei"_s);
}

void TestMainWindowPlaces::aDamagedPlacesFileIsIgnored()
{
    PlacesRig places;
    // QFile does not create missing folders, and this has to be ready before open() attaches the
    // keeper.
    QDir().mkpath(QFileInfo(places.places).absolutePath());
    QFile damaged(places.places);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray("Favolino reading places 1\n\xff\xfe\t\t\t\n99\t1\tx\n", 38));
    // Closing writes out the buffered bytes, so the keeper finds the complete file.
    damaged.close();
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    QVERIFY(places.questions.isEmpty());
    places.advanceTo(3);
    places.rig.button(ReadingButton::Termina)->click();
    places.rig.read(u"Lunga.txt"_s);
    // The damaged content does not stop new places from being kept: the same story is offered
    // again at sentence 3.
    QCOMPARE(places.questions, QStringList{u"Vuoi riprendere da «Quattro»?"_s});
}

void TestMainWindowPlaces::aStoryArrivingDuringTheQuestionTakesItsPlace()
{
    PlacesRig places;
    QVERIFY(places.open());
    places.rig.read(u"Lunga.txt"_s);
    places.advanceTo(4);
    places.rig.button(ReadingButton::Termina)->click();

    // A story dropped onto the window while the question is open is read instead, and the
    // answer to the question no longer counts.
    places.whileAsked = [&places] {
        // Runs inside the callback, so Breve starts while the call that began Lunga is still
        // waiting for its answer.
        places.rig.reading().StartReading(QDir(places.rig.texts).filePath(u"Breve.txt"_s));
    };
    places.rig.read(u"Lunga.txt"_s);
    QCOMPARE(places.questions.size(), 1);
    QVERIFY(places.rig.reading().ReadingActive());
    QCOMPARE(places.rig.controls().txtTestoLetto->toPlainText(), u"Altra storia"_s);
    // The answer is still Yes, yet Breve stays at sentence 0 of 0 to 1: Lunga's place 4 was not
    // applied to it.
    QCOMPARE(places.counter(), u"0\n1"_s);
    // Lunga's place is still there for another time.
    places.whileAsked = nullptr;
    places.rig.button(ReadingButton::Termina)->click();
    places.rig.read(u"Lunga.txt"_s);
    QCOMPARE(places.questions.last(), u"Vuoi riprendere da «Cinque»?"_s);
}

// QTEST_MAIN writes main() with the application object that widgets need. The moc include after it
// is required because a class with Q_OBJECT is declared in a .cpp file.
QTEST_MAIN(TestMainWindowPlaces)
#include "tst_mainwindow_places.moc"
