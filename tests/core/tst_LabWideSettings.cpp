// SPDX-License-Identifier: GPL-3.0-or-later
// The lab-wide settings file (/etc/xdg/Favolino/Favolino.ini) under each user's own: a key the
// user's file does not hold comes from it, a key the user set wins, and nothing is written there.
#include "core/settings/IniManager.h"
#include "core/settings/MainSettings.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsReader.h"
#include "core/startup/ProgramPaths.h"
#include "core/startup/StoryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that a setting is looked up in the user's file, then in the lab's file, then in the
// caller's default, and that writing changes only the user's file. The tests write both files byte
// by byte in one temporary folder and read them back through IniManager, the main window's loaders
// and the story folder functions. The last test covers how the lab's file itself is found. Since
// the folder lasts for the whole run, init deletes both files before each row.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so a vanished lab file would fail the comparison
// with its expected bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestLabWideSettings : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_userPath;
    QString m_labPath;

    // Builds a new manager on both files, set to the options section; init must have filled in the
    // paths first.
    IniManager options()
    {
        IniManager ini(m_dir.path() + u'/');
        ini.setNome(m_userPath);
        ini.setDefaultsFile(m_labPath);
        ini.setSezione(SettingsKeys::OptionsSection);
        return ini;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends Qt's standard user folders to test locations, away from the real settings of
        // whoever runs the tests.
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setApplicationName(u"Favolino"_s); // as the program names itself
    }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_userPath = m_dir.filePath(u"user.ini"_s);
        m_labPath = m_dir.filePath(u"lab.ini"_s);
        // Removing a file that is not there just returns false, so the result is not checked.
        QFile::remove(m_userPath);
        QFile::remove(m_labPath);
    }

    void aKeyComesFromTheUserThenTheLabThenTheDefault_data()
    {
        QTest::addColumn<QByteArray>("user");
        QTest::addColumn<QByteArray>("lab");
        QTest::addColumn<QString>("expected");
        // A null QByteArray means that the file is not created at all, so this row runs with both
        // files missing.
        QTest::newRow("neither file holds it: the caller's default")
            << QByteArray() << QByteArray() << u"14"_s;
        QTest::newRow("only the lab file holds it: the lab's value")
            << QByteArray() << QByteArray("[Opzioni]\r\nFontSize=18\r\n") << u"18"_s;
        QTest::newRow("the user set it too: the user's value")
            << QByteArray("[Opzioni]\r\nFontSize=11\r\n")
            << QByteArray("[Opzioni]\r\nFontSize=18\r\n") << u"11"_s;
        // The key is present with nothing after the equals sign, so the search stops there:
        // neither the lab's 18 nor the default 14 may appear.
        QTest::newRow("the user's empty value is a value")
            << QByteArray("[Opzioni]\r\nFontSize=\r\n")
            << QByteArray("[Opzioni]\r\nFontSize=18\r\n") << QString();
        QTest::newRow("a commented line of the lab file counts for nothing")
            << QByteArray() << QByteArray("[Opzioni]\r\n;FontSize=18\r\n") << u"14"_s;
        QTest::newRow("the lab's key in another section does not count")
            << QByteArray() << QByteArray("[Storie]\r\nFontSize=18\r\n") << u"14"_s;
    }

    void aKeyComesFromTheUserThenTheLabThenTheDefault()
    {
        QFETCH(QByteArray, user);
        QFETCH(QByteArray, lab);
        QFETCH(QString, expected);
        if (!user.isNull())
            QVERIFY(writeBytes(m_userPath, user));
        if (!lab.isNull())
            QVERIFY(writeBytes(m_labPath, lab));
        QCOMPARE(options().Leggi(SettingsKeys::FontSize, u"14"_s), expected);
    }

    void writingNeverTouchesTheLabFile()
    {
        const QByteArray lab = "[Opzioni]\r\nAgent=Peedy\r\n";
        QVERIFY(writeBytes(m_labPath, lab));
        IniManager ini = options();
        QVERIFY(ini.Scrivi(SettingsKeys::Agent, u"Robby"_s) != 0);
        QCOMPARE(readBytes(m_labPath), lab);
        QCOMPARE(ini.Leggi(SettingsKeys::Agent, u"Merlin"_s), u"Robby"_s);
        // Deleting the user's key uncovers the lab's value again: the answer goes from Robby back
        // to Peedy, not to the default Merlin.
        QVERIFY(ini.CancellaValore(SettingsKeys::Agent) != 0);
        QCOMPARE(ini.Leggi(SettingsKeys::Agent, u"Merlin"_s), u"Peedy"_s);
    }

    // The main window's readers see the lab's character and font size, still checked as the
    // user's own values are: a value out of range is the default.
    void theMainWindowReadsTheLabsChoices()
    {
        QVERIFY(writeBytes(m_labPath, "[Opzioni]\r\nAgent=Genie\r\nFontSize=19\r\n"
                                      "FullScreen=7\r\n"));
        // The user's file holds only FullScreen, so the font size of 19 has to come from the lab's
        // file while the user's 0 hides the lab's 7.
        QVERIFY(writeBytes(m_userPath, "[Opzioni]\r\nFullScreen=0\r\n"));
        IniManager ini = options();
        MainSettings settings;
        LoadSettings(ini, m_userPath, settings);
        QCOMPARE(settings.TextFontSize, 19);
        QCOMPARE(settings.FullScreen, false);
        // Genie is in the list of characters passed here, so the lab's choice can be accepted.
        QCOMPARE(LoadCharacterSetting(ini, m_userPath, {u"Merlin"_s, u"Genie"_s}, QString()),
                 u"Genie"_s);
    }

    void theLabsStoryFolderIsTheUsersUntilTheyChooseOne()
    {
        QVERIFY(writeBytes(m_labPath, "[Storie]\r\nCartella=/srv/storie\r\n"));
        QCOMPARE(RememberedStoryFolder(m_userPath, m_labPath), u"/srv/storie"_s);
        // Without the lab's path the same call finds nothing, which shows that the folder above
        // came from the lab's file.
        QCOMPARE(RememberedStoryFolder(m_userPath), QString());
        QVERIFY(RememberStoryFolder(m_userPath, u"/home/anna/Fiabe"_s));
        QCOMPARE(RememberedStoryFolder(m_userPath, m_labPath), u"/home/anna/Fiabe"_s);
    }

    // XDG_CONFIG_DIRS is searched in order; the user's own configuration folder never counts.
    void theLabFileIsFoundInTheSystemConfigurationFolders()
    {
        const QString first = m_dir.filePath(u"xdg1"_s);
        const QString second = m_dir.filePath(u"xdg2"_s);
        QVERIFY(QDir().mkpath(second + u"/Favolino"_s));
        QVERIFY(QDir().mkpath(first));
        QVERIFY(writeBytes(second + u"/Favolino/Favolino.ini"_s, "[Opzioni]\r\n"));
        // The variable belongs to the whole process, so its value is kept to be put back at the
        // end.
        const QByteArray before = qgetenv("XDG_CONFIG_DIRS");
        // The first folder exists but holds no settings, so the search has to go on to the second.
        qputenv("XDG_CONFIG_DIRS", (first + u':' + second).toUtf8());
        QCOMPARE(SystemSettingsPath(), second + u"/Favolino/Favolino.ini"_s);
        // A settings file directly in the first folder must not stop the search, although that
        // folder comes earlier.
        QVERIFY(writeBytes(first + u"/Favolino.ini"_s, "[Opzioni]\r\n")); // not in Favolino/
        QCOMPARE(SystemSettingsPath(), second + u"/Favolino/Favolino.ini"_s);
        // With only the first folder left to search, the misplaced file still does not count and
        // the path is empty.
        qputenv("XDG_CONFIG_DIRS", first.toUtf8());
        QCOMPARE(SystemSettingsPath(), QString());
        qputenv("XDG_CONFIG_DIRS", before);
    }
};

QTEST_GUILESS_MAIN(TestLabWideSettings)
#include "tst_LabWideSettings.moc"
