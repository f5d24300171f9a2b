// SPDX-License-Identifier: GPL-3.0-or-later
// The composition root's choices on a machine without a sound server or a session bus (the
// test's environment points both at addresses that do not exist).
#include "app/PlatformFactories.h"
#include "platform/alsa/AlsaSystemVolume.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Asks the factory functions for their platform objects and checks how these behave when no sound
// server or session bus answers. The factories hand back an object even then, and its calls report
// the failure, so the tests check for null first and for refusal afterwards. initTestCase has to
// pass before the rest means anything, because it confirms the environment. The two window tests
// need only a ProgramState and check that the factory carries its values, or the program's
// version, into the window.
class PlatformFactoriesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void withoutASoundServerTheVolumeIsUnavailable();
    void aCardThatDoesNotExistGivesNoVolume();
    void withoutASessionBusTheScreenSaverIsLeftAlone();
    void launchersStartThisProgramWithItsIcon();
    void theOptionsWindowIsMadeForTheProgram();
    void theAboutWindowShowsTheProgramsVersion();
};

void PlatformFactoriesTest::initTestCase()
{
    // Test mode moves the writable standard locations to separate folders, so the icon read back
    // in the launcher test is not looked for in the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // A failure here stops the whole run: with a real server or bus within reach, the tests below
    // would touch the user's volume and screen saver.
    QVERIFY(qEnvironmentVariable("PULSE_SERVER").contains(u"nonexistent"_s));
    QVERIFY(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS").contains(u"nonexistent"_s));
}

void PlatformFactoriesTest::withoutASoundServerTheVolumeIsUnavailable()
{
    // Under PulseAudio or PipeWire the default mixer is the server's; a machine with its own
    // hardware mixer as default has a volume even without a server.
    const bool hardwareDefault = AlsaSystemVolume().isAvailable();
    const auto volume = makeSystemVolume();
    QVERIFY(volume);
    // Comparing with the default mixer, rather than with false, lets the check hold on both kinds
    // of machine.
    QCOMPARE(volume->isAvailable(), hardwareDefault);
    if (hardwareDefault)
        QSKIP("the default ALSA mixer here is a sound card's own");
    QCOMPARE(volume->level(), 0);
    QVERIFY(!volume->setLevel(1000));
}

void PlatformFactoriesTest::aCardThatDoesNotExistGivesNoVolume()
{
    // A card number, a device that needs the unreachable server, and a plain unknown name fail at
    // different points but must end in the same state.
    for (const QString& card : {u"hw:99"_s, u"pulse"_s, u"nessuna-scheda"_s}) {
        AlsaSystemVolume volume(card);
        QVERIFY2(!volume.isAvailable(), qPrintable(card));
        QCOMPARE(volume.elementName(), QString());
        QCOMPARE(volume.level(), 0);
        QVERIFY(!volume.setLevel(100));
    }
}

void PlatformFactoriesTest::withoutASessionBusTheScreenSaverIsLeftAlone()
{
    const auto screenSaver = makeScreenSaverInhibitor();
    QVERIFY(screenSaver);
    // Both directions must report failure, as neither request can reach a bus.
    QVERIFY(!screenSaver->setScreenSaverActive(false));
    QVERIFY(!screenSaver->setScreenSaverActive(true));
}

void PlatformFactoriesTest::launchersStartThisProgramWithItsIcon()
{
    QTemporaryDir desktop;
    QVERIFY(desktop.isValid());
    // The variable is set only while the launcher is made. The shortcut still lands in the
    // temporary folder afterwards, so the folder is settled at that moment and not when the
    // shortcut is written.
    qputenv("XDG_DESKTOP_DIR", QFile::encodeName(desktop.path()));
    const auto launcher = makeDesktopLauncher();
    qunsetenv("XDG_DESKTOP_DIR");
    QVERIFY(launcher);
    QVERIFY(launcher->CreateDesktopShortcut(u"Fiaba.txt"_s, u"/storie/Fiaba.txt"_s));

    QFile file(desktop.filePath(u"Fiaba.txt.desktop"_s));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    const QString program = QCoreApplication::applicationFilePath();
    // The lines were split so that this matches a whole line. Program and argument have their own
    // quotes, which keeps a path with blanks in one piece.
    QVERIFY(lines.contains(u"Exec=\""_s + program + u"\" \"/storie/Fiaba.txt\""_s));
    QVERIFY(lines.contains(u"Path="_s + QCoreApplication::applicationDirPath()));
    const QString icon = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         u"/favolino/favolino-storia.svg"_s;
    QVERIFY(lines.contains(u"Icon="_s + icon));
    // The icon must exist as a file with SVG content, since the launcher only refers to it by
    // path.
    QFile picture(icon);
    QVERIFY(picture.open(QIODevice::ReadOnly));
    QVERIFY(picture.readAll().contains("<svg"));
}

void PlatformFactoriesTest::theOptionsWindowIsMadeForTheProgram()
{
    QTemporaryDir folder;
    ProgramState state;
    state.InstalledCharacters = {u"Robby"_s};
    state.CharacterName = u"Robby"_s;
    state.IniPath = folder.filePath(u"Favolino.ini"_s);
    const auto window = makeOptionsWindow(state, nullptr);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Opzioni"_s);
    // Making the window must not write the settings file.
    QVERIFY(!QFile::exists(state.IniPath));
}

void PlatformFactoriesTest::theAboutWindowShowsTheProgramsVersion()
{
    ProgramState state;
    state.DataFolder = QDir::tempPath();
    const auto window = makeAboutWindow(state, nullptr);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), u"Informazioni su ..."_s);
    auto* version = window->findChild<QLabel*>(u"lblVersione"_s);
    QVERIFY(version);
    QCOMPARE(version->text(), u"Versione "_s + QStringLiteral(FAVOLINO_VERSION));
}

QTEST_MAIN(PlatformFactoriesTest)
#include "tst_platform_factories.moc"
