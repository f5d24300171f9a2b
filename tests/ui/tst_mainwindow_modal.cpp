// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window goes through while a modal window (Options, About) is open: minimised,
// restored, full screen. No reading goes on behind a modal window, and closing it goes on once.
#include "fakes/MainWindowRig.h"

#include <QApplication>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString Long =
    u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\nSette.\nOtto.\nNove.\nDieci.\nUndici.\nDodici.\n"_s;

void minimiseAndRestore(QWidget& window)
{
    window.setWindowState(window.windowState() | Qt::WindowMinimized);
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
}

void goFullScreenAndBack(QWidget& window)
{
    window.setWindowState(window.windowState() | Qt::WindowMaximized);
    window.setWindowState(window.windowState() & ~Qt::WindowMaximized);
}

// How many times the character was given sentence 3 ("Tre") since its calls were cleared.
int speakCount(FakeCharacter& character)
{
    int count = 0;
    for (const QString& text : character.spoken())
        count += text.startsWith(u"Tre\\Mrk=3\\"_s) ? 1 : 0;
    return count;
}

} // namespace

class TestMainWindowModal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noReadingGoesOnBehindAModalWindow_data();
    void noReadingGoesOnBehindAModalWindow();
};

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
    rig.agent().raiseBookmark(1);
    rig.agent().raiseBookmark(2);

    bool pausedInside = false;
    int spokenInside = -1;
    const auto whileOpen = [&] {
        // A real modal window, as the Options and About windows are.
        QDialog modal(rig.window.get());
        modal.setModal(true);
        modal.show();
        QVERIFY(QApplication::activeModalWidget() == &modal);
        rig.character().clearCalls();
        if (meanwhile == u"full screen and back"_s) {
            goFullScreenAndBack(*rig.window);
        } else {
            minimiseAndRestore(*rig.window);
            if (meanwhile == u"minimised twice"_s)
                minimiseAndRestore(*rig.window);
        }
        spokenInside = speakCount(rig.character());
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
    QCOMPARE(rig.controls().lbCountFrasi->text(), u"2\n11"_s);
}

QTEST_MAIN(TestMainWindowModal)
#include "tst_mainwindow_modal.moc"
