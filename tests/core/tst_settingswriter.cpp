// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the Options window's controls into Favolino.ini: the exact file on a first save,
// keys left alone when no button of theirs is selected, and hand-made lines kept.
#include "core/settings/IniManager.h"
#include "core/settings/SettingsReader.h"
#include "core/settings/SettingsWriter.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The position in this list is the meaning of optChar: 0 is Merlin, 1 Peedy, 2 Genie and 3 Robby.
// Reordering it changes the name written to the Agent line.
const QStringList knownCharacters{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};

// Opened without text mode, so line endings come back exactly as stored. A file that can't be
// opened gives an empty array, which then fails the comparison with the expected bytes.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // WriteOnly empties an existing file first. write() returns the number of bytes taken or -1,
    // so a partial write counts as a failure too.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The Options window as it shows the defaults with Merlin in use.
OptionsValues defaultControls()
{
    OptionsValues values;
    // The line buttons count from 0 while the file counts from 1, so button 1 is written as
    // LineBallon=2.
    values.optLineBallon = 1;
    values.optChar = 0;
    return values;
}

// The exact bytes of a first save with defaultControls(), including key order and CRLF endings.
// Tests that expect a small difference copy it and replace just that part, so a change here
// reaches them all.
const QByteArray freshFile = "[ATTENZIONE IMPORTANTE]\r\n"
                             ">=Non modificare manualmente questo file! =<\r\n"
                             "[Opzioni]\r\n"
                             "Ballon=0\r\n"
                             "LineBallon=2\r\n"
                             "Agent=Merlin\r\n"
                             "Comment=0\r\n"
                             "FontSize=14\r\n"
                             "FullScreen=0\r\n"
                             "AdditionalToken=0\r\n";

} // namespace

// Each test fills an OptionsValues, passes it to save() and compares the whole file byte by byte,
// so a change of order, spacing or line ending fails as surely as a wrong value. Where a test
// saves twice, the file is the only link between the two saves.
class TestSettingsWriter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_iniPath;

    void save(const OptionsValues& values)
    {
        // A new manager for each save keeps nothing in memory from the last one, so old lines can
        // survive only by being read from the file.
        IniManager optionsIniFile(m_dir.path() + u'/');
        optionsIniFile.setNome(m_iniPath);
        SaveSettings(optionsIniFile, values, knownCharacters);
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        // The path alone would not show that the folder could not be created, so this is checked
        // before each test uses it.
        QVERIFY(m_dir.isValid());
        m_iniPath = m_dir.filePath(u"Favolino.ini"_s);
        QFile::remove(m_iniPath);
    }

    void aFirstSaveWritesTheTenLineFile()
    {
        save(defaultControls());
        QCOMPARE(readBytes(m_iniPath), freshFile);
    }

    void savingAgainRewritesValuesInPlace()
    {
        save(defaultControls());
        // Every value differs from the one saved just before, so each line must be rewritten,
        // while the lines themselves keep their number and order.
        OptionsValues values;
        values.chkVisualizzaFumetto = true;
        values.optLineBallon = 2;
        values.optChar = 3;
        values.chkSkipPresentazione = true;
        values.HDimFont = 20;
        values.chkFullScreen = true;
        // The boxes stand in the order semicolon, dash, colon and count 1, 2 and 4, so all three
        // ticked give 7.
        values.ChkToken = {true, true, true};
        save(values);
        QCOMPARE(readBytes(m_iniPath), "[ATTENZIONE IMPORTANTE]\r\n"
                                       ">=Non modificare manualmente questo file! =<\r\n"
                                       "[Opzioni]\r\n"
                                       "Ballon=1\r\n"
                                       "LineBallon=3\r\n"
                                       "Agent=Robby\r\n"
                                       "Comment=1\r\n"
                                       "FontSize=20\r\n"
                                       "FullScreen=1\r\n"
                                       "AdditionalToken=7\r\n"_ba);
    }

    void additionalTokenAddsTheTickedBoxes_data()
    {
        QTest::addColumn<bool>("semicolon");
        QTest::addColumn<bool>("dash");
        QTest::addColumn<bool>("colon");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none ticked writes 0") << false << false << false << u"0"_s;
        QTest::newRow("; alone writes 1") << true << false << false << u"1"_s;
        QTest::newRow("- alone writes 2") << false << true << false << u"2"_s;
        QTest::newRow(": alone writes 4") << false << false << true << u"4"_s;
        QTest::newRow("; and : write 5") << true << false << true << u"5"_s;
        QTest::newRow("- and : write 6") << false << true << true << u"6"_s;
    }

    void additionalTokenAddsTheTickedBoxes()
    {
        QFETCH(bool, semicolon);
        QFETCH(bool, dash);
        QFETCH(bool, colon);
        QFETCH(QString, expected);
        OptionsValues values = defaultControls();
        values.ChkToken = {semicolon, dash, colon};
        save(values);
        // The key is read back through a separate manager and compared as text, so the test sees
        // what was stored and not how the main window would interpret it.
        IniManager ini(m_dir.path() + u'/');
        ini.setNome(m_iniPath);
        ini.setSezione(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"AdditionalToken"_s, QString()), expected);
    }

    void noSelectedCharacterKeepsTheOldAgentLine()
    {
        OptionsValues values = defaultControls();
        // Genie is saved first because Merlin is what the default controls write: a save that fell
        // back to Merlin would otherwise look like one that kept the old line.
        values.optChar = 2;
        save(values);
        values.optChar = -1;
        // The changed font size proves that the second save did write the file, and that just the
        // Agent line was passed over.
        values.HDimFont = 16;
        save(values);
        QByteArray expected = freshFile;
        expected.replace("Agent=Merlin", "Agent=Genie").replace("FontSize=14", "FontSize=16");
        QCOMPARE(readBytes(m_iniPath), expected);
    }

    void noSelectedLineButtonKeepsTheOldLineBallonLine()
    {
        OptionsValues values = defaultControls();
        values.optLineBallon = 0;
        save(values);
        // -1 means that no button is selected. The line must stay at 1, from button 0 above, and
        // not become 0, which adding one to -1 would give.
        values.optLineBallon = -1;
        save(values);
        QByteArray expected = freshFile;
        expected.replace("LineBallon=2", "LineBallon=1");
        QCOMPARE(readBytes(m_iniPath), expected);
    }

    void aFirstSaveWithoutSelectionsLeavesThoseKeysOut()
    {
        OptionsValues values = defaultControls();
        values.optLineBallon = -1;
        values.optChar = -1;
        save(values);
        QByteArray expected = freshFile;
        // The whole lines go, line endings included: with nothing selected and no old line, the
        // key is left out and not written with an empty value.
        expected.replace("LineBallon=2\r\n", "").replace("Agent=Merlin\r\n", "");
        QCOMPARE(readBytes(m_iniPath), expected);
    }

    void savingIntoAHandEditedFileKeepsItsOwnLines()
    {
        // FontSize is rewritten as a whole, losing its spaces and trailing remark. Voce and the
        // Registro section are unknown to the saving code and stay. Missing keys go after the last
        // key of Opzioni, before the blank line, and the missing warning section goes at the end
        // of the file.
        const QByteArray before = "; Favolino della classe 3A\n"
                                  "[Opzioni]\n"
                                  "FontSize = 18 ; più grande per la LIM\n"
                                  "Voce=lenta\n"
                                  "\n"
                                  "[Registro]\n"
                                  "Ultima storia=Pinocchio.txt\n"_ba;
        QVERIFY(writeBytes(m_iniPath, before));
        save(defaultControls());
        // The file was written with line feeds alone: the lines written here take them too.
        QCOMPARE(readBytes(m_iniPath), "; Favolino della classe 3A\n"
                                       "[Opzioni]\n"
                                       "FontSize=14\n"
                                       "Voce=lenta\n"
                                       "Ballon=0\n"
                                       "LineBallon=2\n"
                                       "Agent=Merlin\n"
                                       "Comment=0\n"
                                       "FullScreen=0\n"
                                       "AdditionalToken=0\n"
                                       "\n"
                                       "[Registro]\n"
                                       "Ultima storia=Pinocchio.txt\n"
                                       "[ATTENZIONE IMPORTANTE]\n"
                                       ">=Non modificare manualmente questo file! =<\n"_ba);
    }

    void whatIsSavedIsWhatTheMainWindowReads()
    {
        OptionsValues values;
        values.chkVisualizzaFumetto = true;
        values.optLineBallon = 0;
        values.optChar = 1;
        values.chkSkipPresentazione = true;
        values.HDimFont = 11;
        values.chkFullScreen = true;
        // Dash and colon are saved as 2 + 4 = 6, which the reader turns into the colon followed by
        // the dash.
        values.ChkToken = {false, true, true};
        save(values);

        IniManager iniFile(m_dir.path() + u'/');
        MainSettings settings;
        LoadSettings(iniFile, m_iniPath, settings);
        QCOMPARE(settings.BalloonOn, 1);
        QCOMPARE(settings.BalloonLines, 1);
        QCOMPARE(settings.SkipComments, true);
        QCOMPARE(settings.TextFontSize, 11);
        QCOMPARE(settings.FullScreen, true);
        QCOMPARE(settings.SentenceDelimiters, u".:-\r\n"_s);
        const QStringList installed{u"Merlin"_s, u"Peedy"_s};
        // Merlin is passed as the character in use, so a name that failed to match would give
        // Merlin and not the saved Peedy.
        QCOMPARE(LoadCharacterSetting(iniFile, m_iniPath, installed, u"Merlin"_s), u"Peedy"_s);
    }

    void aFailedSaveLeavesTheFileAsItWas()
    {
        save(defaultControls());
        // With the write permission taken away, the next save cannot change the file; its 19 must
        // not appear, not even in part.
        QFile::setPermissions(m_iniPath, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        OptionsValues values = defaultControls();
        values.HDimFont = 19;
        save(values);
        // Write access is given back before the comparison, because a failing QCOMPARE returns at
        // once and would leave a read-only file behind for the clean-up.
        QFile::setPermissions(m_iniPath, QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(readBytes(m_iniPath), freshFile);
    }
};

// Saving needs only the plain OptionsValues structure and no real controls, so the test runs
// without a GUI application.
QTEST_GUILESS_MAIN(TestSettingsWriter)
#include "tst_settingswriter.moc"
