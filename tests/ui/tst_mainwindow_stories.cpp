// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/StoryFolder.h"
#include "fakes/MainWindowRig.h"
#include "ui/mainwindow/StoryDropTarget.h"
#include "ui/mainwindow/StoryFolderChooser.h"
#include "ui/mainwindow/StoryOpener.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main window with the folder chooser, the drop target and the story opener as the program
// puts them together, and a folder dialog that answers with a folder chosen by the test.
struct StoriesRig : MainWindowRig
{
    // What the fake folder dialog returns; a null string stands for a dialog that was cancelled.
    QString dialogAnswer;
    // The start folder of each dialog call, in call order, so a test can check both where the
    // dialog opened and how often.
    QStringList dialogStartedAt;
    // Null until openWithStories() succeeds; a second call replaces it, and the rig itself does
    // not delete it.
    StoryOpener* opener = nullptr;
    StoryFolderChooser* chooser = nullptr;

    // Opens the window through the base rig and then attaches the story helpers to it. If the
    // window does not open, it returns false and creates none of them. After a restart it is
    // called again, so that the new window gets helpers of its own.
    bool openWithStories()
    {
        if (!open())
            return false;
        // The opener comes first because the drop target takes a reference to it.
        opener = new StoryOpener(*window);
        new StoryDropTarget(*window, *opener);
        // The chooser gets two callbacks, one that asks for a folder and one that remembers the
        // choice. Both capture the rig, which must therefore still exist whenever the chooser's
        // action is triggered.
        chooser = new StoryFolderChooser(
            *window,
            [this](QWidget*, const QString& start) {
                dialogStartedAt << start;
                return dialogAnswer;
            },
            [this](const QString& chosen) { RememberStoryFolder(state.IniPath, chosen); });
        return true;
    }

    // Creates a folder below the rig's own and one file per name, and returns the path. The text
    // is built from the file's base name, so "Pinocchio.txt" holds "Storia Pinocchio. Fine." and
    // the sentence on screen tells which file was read. The extension plays no part, and an empty
    // list gives an empty folder.
    QString makeFolder(const QString& name, const QStringList& stories)
    {
        const QString path = folder.filePath(name);
        QDir().mkpath(path);
        for (const QString& text : stories) {
            QFile file(QDir(path).filePath(text));
            if (file.open(QIODevice::WriteOnly))
                file.write(u"Storia %1. Fine."_s.arg(QFileInfo(text).completeBaseName()).toUtf8());
        }
        return path;
    }

    // Keeps the order of the rows, so that a comparison checks the sorting as well as the names.
    QStringList listed()
    {
        QStringList names;
        for (int row = 0; row < controls().fileLista->count(); ++row)
            names << controls().fileLista->item(row)->text();
        return names;
    }

    // Plain text, so that formatting in the text field does not enter the comparison.
    QString shownSentence() { return controls().txtTestoLetto->toPlainText(); }
    // Counterpart of makeFolder(): "Il gatto.txt" gives "Storia Il gatto", without the full stop
    // that ends the sentence in the file.
    static QString firstSentenceOf(const QString& text)
    {
        return u"Storia %1"_s.arg(QFileInfo(text).completeBaseName());
    }

    // Sends a drag onto the window and, when it is accepted, the drop; true when it was taken.
    bool drop(const QList<QUrl>& urls)
    {
        // The events hold just a pointer to this data, so it has to outlive both of them.
        QMimeData data;
        data.setUrls(urls);
        const QPoint at(window->width() / 2, window->height() / 2);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &enter);
        // A widget that refuses the drag gets no drop in a real gesture either, so the drop is not
        // sent.
        if (!enter.isAccepted())
            return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(window.get(), &dropped);
        // sendEvent() returns after the window has handled the event, so the answer is already
        // known here.
        return dropped.isAccepted();
    }
};

} // namespace

// Stories reach the window here by a folder choice, by a drop or by a direct call of the opener,
// and the tests check the list, the text shown and the remembered folder. Each test builds its own
// StoriesRig. A slot ending in "_data" fills the table for the slot of the same name, which Qt
// Test runs once per row.
class TestMainWindowStories : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void folderEntrySitsUnderTheLauncherEntry();
    void choosingAFolderShowsItsStories_data();
    void choosingAFolderShowsItsStories();
    void anEmptyListStillOffersTheFolderChoice();
    void theChosenFolderIsShownAgainAfterARestart();
    void aDroppedStoryIsReadAtOnce_data();
    void aDroppedStoryIsReadAtOnce();
    void aStoryFromOutsideReplacesTheReadingUnderWay();
    void aStoryFromOutsideWaitsForAModalWindow();
};

void TestMainWindowStories::folderEntrySitsUnderTheLauncherEntry()
{
    StoriesRig rig;
    // The launcher menu needs a story in the list; on an empty list a right press opens the
    // chooser's own menu instead.
    rig.addText(u"Uno.txt"_s, u"Uno."_s);
    QVERIFY(rig.openWithStories());
    const QList<QAction*> entries = rig.controls().MainMenu->actions();
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries.at(0), rig.controls().menulink);
    QCOMPARE(entries.at(1)->text(), u"Cartella…"_s);
    QListWidget* list = rig.controls().fileLista;
    // visualItemRect() answers in viewport coordinates, so the press goes to the viewport and not
    // to the list around it.
    QTest::mousePress(list->viewport(), Qt::RightButton, {},
                      list->visualItemRect(list->item(0)).center());
    QVERIFY(rig.controls().MainMenu->isVisible());
    QVERIFY(!rig.chooser->emptyListMenu()->isVisible());
    // An open popup takes the mouse and keyboard input, so it is closed before the test ends.
    rig.controls().MainMenu->hide();
}

void TestMainWindowStories::choosingAFolderShowsItsStories_data()
{
    QTest::addColumn<QStringList>("texts"); // of the folder chosen
    QTest::addColumn<bool>("cancelled");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QString>("instruction");
    // The names are given in reverse order to show the sorting, and "note.md" must not be listed.
    QTest::newRow("a folder with stories: sorted, the first one selected")
        << QStringList{u"zebra.txt"_s, u"Alba.txt"_s, u"note.md"_s} << false
        << QStringList{u"Alba.txt"_s, u"zebra.txt"_s}
        << u"Seleziona dalla lista il testo da leggere..."_s;
    QTest::newRow("a folder without stories: nothing to read")
        << QStringList{u"note.md"_s} << false << QStringList() << u"Nessun documento da leggere"_s;
    // The folder does hold a story, so a chooser that went on after a cancelled dialog would show
    // "Alba.txt" here.
    QTest::newRow("the dialog cancelled: the list stays as it was")
        << QStringList{u"Alba.txt"_s} << true << QStringList{u"Vecchia.txt"_s}
        << u"Seleziona dalla lista il testo da leggere..."_s;
}

void TestMainWindowStories::choosingAFolderShowsItsStories()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, cancelled);
    QFETCH(QStringList, listed);
    QFETCH(QString, instruction);

    StoriesRig rig;
    // Worded as makeFolder() words its files, so the check at the end also fits the cancelled row,
    // where this story is still the one selected.
    rig.addText(u"Vecchia.txt"_s, u"Storia Vecchia. Fine."_s);
    QVERIFY(rig.openWithStories());
    const QString chosen = rig.makeFolder(u"Le mie storie"_s, texts);
    rig.dialogAnswer = cancelled ? QString() : chosen;
    rig.chooser->action()->trigger();

    // One call and no more, starting at the folder the window was showing, whether or not the
    // dialog is then cancelled.
    QCOMPARE(rig.dialogStartedAt, QStringList{rig.texts});
    QCOMPARE(rig.listed(), listed);
    QCOMPARE(rig.controls().cmdLeggiFile->isEnabled(), !listed.isEmpty());
    QCOMPARE(rig.controls().lblistruzioni->text(), instruction);
    QCOMPARE(RememberedStoryFolder(rig.state.IniPath), cancelled ? QString() : chosen);
    // Without a story there is no row to select and nothing to read.
    if (listed.isEmpty())
        return;
    QCOMPARE(rig.controls().fileLista->currentRow(), 0);
    // "Leggi" reads the selected story from the folder the list shows.
    rig.controls().cmdLeggiFile->click();
    QCOMPARE(rig.shownSentence(), StoriesRig::firstSentenceOf(listed.first()));
}

void TestMainWindowStories::anEmptyListStillOffersTheFolderChoice()
{
    StoriesRig rig;
    QVERIFY(rig.openWithStories());
    QListWidget* list = rig.controls().fileLista;
    // No item lies under this point, so the press lands on the bare list.
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, QPoint(5, 5));
    // Not the launcher menu, which needs a story; a menu with the folder entry alone.
    QVERIFY(!rig.controls().MainMenu->isVisible());
    QMenu* menu = rig.chooser->emptyListMenu();
    QVERIFY(menu->isVisible());
    // Compares pointers: the menu must hold the chooser's own action and not a second one with the
    // same text.
    QCOMPARE(menu->actions(), QList<QAction*>{rig.chooser->action()});
    // Closed here, or the last check of the test would see the menu left open by this first press.
    menu->hide();

    rig.dialogAnswer = rig.makeFolder(u"piena"_s, {u"Pinocchio.txt"_s});
    rig.chooser->action()->trigger();
    QCOMPARE(rig.listed(), QStringList{u"Pinocchio.txt"_s});
    QVERIFY(rig.controls().cmdLeggiFile->isEnabled());
    // A left press on the empty list opens nothing.
    rig.dialogAnswer = rig.makeFolder(u"vuota"_s, {});
    // This choice empties the list again; with "Pinocchio.txt" still in it, the left press would
    // not test the empty case.
    rig.chooser->action()->trigger();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(!menu->isVisible());
}

// The window is destroyed while the rig stays, so the settings file is what carries the choice
// over to the second window.
void TestMainWindowStories::theChosenFolderIsShownAgainAfterARestart()
{
    StoriesRig rig;
    QVERIFY(rig.openWithStories());
    const QString chosen = rig.makeFolder(u"Fiabe"_s, {u"Cenerentola.txt"_s});
    rig.dialogAnswer = chosen;
    rig.chooser->action()->trigger();
    rig.window->close();
    rig.window.reset();

    // The next start of an installed copy, as the program works out its folder.
    const QString documents = rig.makeFolder(u"Documenti"_s, {u"Lettera.txt"_s});
    // The folder must be set before the window opens. "Documenti" holds a different story, so
    // falling back to it would show in the list.
    rig.texts = StartingStoryFolder(true, RememberedStoryFolder(rig.state.IniPath),
                                    QDir::currentPath(), documents, QDir::homePath());
    QVERIFY(rig.openWithStories());
    QCOMPARE(rig.window->textFolder(), chosen);
    QCOMPARE(rig.listed(), QStringList{u"Cenerentola.txt"_s});
}

// Each refused row has one reason: "canzone.mp3" exists but is of the wrong kind, "cartella.txt"
// has the right ending but is a folder, and "sparito.txt" is not created.
void TestMainWindowStories::aDroppedStoryIsReadAtOnce_data()
{
    QTest::addColumn<QStringList>("dropped"); // below the test's folder "altrove"
    QTest::addColumn<bool>("taken");
    QTest::newRow("a .txt file is read") << QStringList{u"Il gatto.txt"_s} << true;
    QTest::newRow("in any letter case") << QStringList{u"GRANDE.TXT"_s} << true;
    QTest::newRow("a kind of file no reader takes is refused")
        << QStringList{u"canzone.mp3"_s} << false;
    QTest::newRow("a page photo is read") << QStringList{u"pagina.png"_s} << true;
    QTest::newRow("several files are refused")
        << QStringList{u"Il gatto.txt"_s, u"GRANDE.TXT"_s} << false;
    QTest::newRow("a folder is refused") << QStringList{u"cartella.txt"_s} << false;
    QTest::newRow("a file that is not there is refused") << QStringList{u"sparito.txt"_s} << false;
}

void TestMainWindowStories::aDroppedStoryIsReadAtOnce()
{
    QFETCH(QStringList, dropped);
    QFETCH(bool, taken);

    StoriesRig rig;
    // The one story listed at the start; a refused drop must leave it there.
    rig.addText(u"Qui.txt"_s, u"Qui."_s);
    QVERIFY(rig.openWithStories());
    const QString elsewhere = rig.makeFolder(
        u"altrove"_s, {u"Il gatto.txt"_s, u"GRANDE.TXT"_s, u"pagina.png"_s, u"canzone.mp3"_s});
    // Made apart from the others because makeFolder() would write a file under this name.
    QDir(elsewhere).mkdir(u"cartella.txt"_s);
    QList<QUrl> urls;
    for (const QString& name : dropped)
        urls << QUrl::fromLocalFile(QDir(elsewhere).filePath(name));

    QCOMPARE(rig.drop(urls), taken);
    if (!taken) {
        // A refused drop must neither start a reading nor change the list.
        QVERIFY(!rig.reading().ReadingActive());
        QCOMPARE(rig.listed(), QStringList{u"Qui.txt"_s});
        return;
    }
    QVERIFY(rig.reading().ReadingActive());
    QCOMPARE(rig.shownSentence(), StoriesRig::firstSentenceOf(dropped.first()));
    // As if chosen: the list shows the story's folder with the story selected.
    QCOMPARE(QDir(rig.window->textFolder()), QDir(elsewhere));
    QCOMPARE(rig.controls().fileLista->currentItem()->text(), dropped.first());
    // A drop is no folder choice: nothing is remembered.
    QCOMPARE(RememberedStoryFolder(rig.state.IniPath), QString());
}

void TestMainWindowStories::aStoryFromOutsideReplacesTheReadingUnderWay()
{
    StoriesRig rig;
    // Three sentences, so that the reading is still under way when the second story arrives.
    rig.addText(u"Prima.txt"_s, u"Prima frase. Seconda frase. Terza frase."_s);
    QVERIFY(rig.openWithStories());
    rig.read(u"Prima.txt"_s);
    QVERIFY(rig.reading().ReadingActive());

    const QString other = rig.makeFolder(u"altre"_s, {u"Seconda.txt"_s});
    rig.opener->open(QDir(other).filePath(u"Seconda.txt"_s));
    QVERIFY(rig.reading().ReadingActive());
    QCOMPARE(rig.shownSentence(), u"Storia Seconda"_s);
    // The new story starts at its first sentence and does not take over the position of the old
    // one.
    QCOMPARE(rig.reading().CurrentSentence(), 0);
}

void TestMainWindowStories::aStoryFromOutsideWaitsForAModalWindow()
{
    StoriesRig rig;
    rig.addText(u"Prima.txt"_s, u"Prima."_s);
    QVERIFY(rig.openWithStories());
    const QString story = QDir(rig.makeFolder(u"altre"_s, {u"Dopo.txt"_s})).filePath(u"Dopo.txt"_s);
    QDialog modal(rig.window.get());
    modal.setModal(true);
    modal.show();
    // The opener is called once Qt reports the dialog as modal; before that there would be nothing
    // to wait for.
    QVERIFY(QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }));

    rig.opener->open(story);
    // Time enough for a reading to begin if the opener took no notice of the dialog.
    QTest::qWait(600);
    QVERIFY(!rig.reading().ReadingActive());
    modal.hide();
    // The opener is not called a second time: the story it was given earlier must start by itself
    // once the dialog is hidden.
    QVERIFY(QTest::qWaitFor([&] { return rig.reading().ReadingActive(); }));
    QCOMPARE(rig.shownSentence(), u"Storia Dopo"_s);
}

// Supplies main() with a QApplication. The moc file is included below because the Q_OBJECT class
// is declared in this source file.
QTEST_MAIN(TestMainWindowStories)
#include "tst_mainwindow_stories.moc"
