// SPDX-License-Identifier: GPL-3.0-or-later
// How the Options window fills its controls from Favolino.ini: its looser switches, the line
// and font controls, the delimiter boxes, and the character buttons.
#include "core/settings/IniManager.h"
#include "core/settings/OptionsReader.h"
#include "core/settings/SettingsWriter.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how settings text turns into the state of the Options controls, and that saved controls
// load back unchanged. Most tests write a file with a single key, load it through a new IniManager
// and compare one control. The file path is shared by all the tests, so it is set and the file
// removed before each of them. The order of this list gives the character button numbers: Merlin
// 0, Peedy 1, Genie 2, Robby 3.
const QStringList knownCharacters{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};
// The order differs from the known list on purpose to the numbers: Genie is first here but has
// button 2, so a position taken from the wrong list shows up as a failure.
const QStringList allInstalled{u"Genie"_s, u"Merlin"_s, u"Peedy"_s, u"Robby"_s};

} // namespace

class TestSettingsOptions : public QObject
{
    Q_OBJECT

private:
    // One folder serves the whole test object and is deleted with it.
    QTemporaryDir m_dir;
    QString m_iniPath;

    // The file holds just this one key in "Opzioni"; a null value means no file at all.
    void writeOptionsKey(const QString& key, const QString& value)
    {
        // Null and empty differ here: an empty text would still write the key with nothing after
        // the equals sign. Rows for a missing key therefore pass QString(), and the load then
        // finds no file.
        if (value.isNull())
            return;
        QFile file(m_iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text goes out as UTF-8, which matters for values such as "sì". The file is closed
        // when it goes out of scope, so the data is on disk before a test loads it.
        file.write((u"[Opzioni]\r\n"_s + key + u'=' + value + u"\r\n"_s).toUtf8());
    }

    OptionsValues load(const QStringList& installed = allInstalled,
                       const QString& characterName = u"Merlin"_s)
    {
        IniManager optionsIniFile(m_dir.path() + u'/');
        return LoadOptionsValues(optionsIniFile, m_iniPath, installed, knownCharacters,
                                 characterName);
    }

private Q_SLOTS:
    // Test mode points the standard writable folders at test locations, away from the user's own
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls this before every test function and again before every data row, so a key
    // written by one row cannot reach the next.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_iniPath = m_dir.filePath(u"Favolino.ini"_s);
        QFile::remove(m_iniPath);
    }

    void withoutAFileTheControlsShowTheDefaults()
    {
        // Genie is passed as the character in use, so button 2 is expected even without a file.
        // The other values are defaults; optLineBallon counts from 0, so 1 is the button for two
        // lines.
        const OptionsValues values = load(allInstalled, u"Genie"_s);
        QCOMPARE(values.chkVisualizzaFumetto, false);
        QCOMPARE(values.optLineBallon, 1);
        QCOMPARE(values.chkSkipPresentazione, false);
        QCOMPARE(values.HDimFont, 14);
        QCOMPARE(values.chkFullScreen, false);
        QCOMPARE(values.optChar, 2);
        QCOMPARE(values.ChkToken, (std::array<bool, 3>{false, false, false}));
    }

    void loadingAddressesTheGivenFileAndTheOptionsSection()
    {
        IniManager optionsIniFile(m_dir.path() + u'/');
        // Starting in another section makes the last check meaningful: "Opzioni" can only come
        // from the load itself.
        optionsIniFile.setSezione(u"Altro"_s);
        LoadOptionsValues(optionsIniFile, m_iniPath, allInstalled, knownCharacters, u"Merlin"_s);
        QCOMPARE(optionsIniFile.nome(), m_iniPath);
        QCOMPARE(optionsIniFile.sezione(), u"Opzioni"_s);
    }

    void switchesTickForAnyNonzeroRoundedNumber_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("ticked");
        // The three switches follow the same rules, so the nine rows are repeated for each key, 27
        // in all. The UTF-8 copy has a name of its own so that its characters stay valid while the
        // row titles are formatted.
        for (const QString& key : {u"Ballon"_s, u"Comment"_s, u"FullScreen"_s}) {
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s of 1 ticks", k.constData()) << key << u"1"_s << true;
            QTest::addRow("%s of 2 ticks", k.constData()) << key << u"2"_s << true;
            QTest::addRow("%s of -1 ticks", k.constData()) << key << u"-1"_s << true;
            QTest::addRow("%s of 0.6 rounds to 1 and ticks", k.constData())
                << key << u"0.6"_s << true;
            // Halves go to the even neighbour, so 0.5 becomes 0 while 0.6 becomes 1.
            QTest::addRow("%s of 0.5 rounds to 0 and stays clear", k.constData())
                << key << u"0.5"_s << false;
            QTest::addRow("%s of 0 stays clear", k.constData()) << key << u"0"_s << false;
            QTest::addRow("%s of a text stays clear", k.constData()) << key << u"sì"_s << false;
            // 40000 is above 32767, the 16-bit limit, and is then treated like a text, not like a
            // nonzero number.
            QTest::addRow("%s beyond 16 bits stays clear", k.constData())
                << key << u"40000"_s << false;
            QTest::addRow("%s missing stays clear", k.constData()) << key << QString() << false;
        }
    }

    void switchesTickForAnyNonzeroRoundedNumber()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, ticked);
        writeOptionsKey(key, value);
        const OptionsValues values = load();
        // Any key other than the two named here falls through to the full screen box, so a new key
        // in the table needs its own branch.
        const bool box = key == u"Ballon"_s    ? values.chkVisualizzaFumetto
                         : key == u"Comment"_s ? values.chkSkipPresentazione
                                               : values.chkFullScreen;
        QCOMPARE(box, ticked);
    }

    void lineBallonSelectsTheButtonWithItsCaption_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("button");
        QTest::newRow("1 selects the first button") << u"1"_s << 0;
        QTest::newRow("2 selects the second button") << u"2"_s << 1;
        QTest::newRow("3 selects the third button") << u"3"_s << 2;
        // The subtraction comes before the rounding, and the order matters. 2.5 less 1 is 1.5,
        // which rounds to 2; rounding first would give 2 less 1, button 1. In the next row 1.5
        // less 1 is 0.5, which rounds to 0, where rounding first would again give button 1.
        QTest::newRow("2.5 less 1 rounds to 2, the third button") << u"2.5"_s << 2;
        QTest::newRow("1.5 less 1 rounds to 0, the first button") << u"1.5"_s << 0;
        QTest::newRow("0 names no button and selects 2") << u"0"_s << 1;
        QTest::newRow("4 names no button and selects 2") << u"4"_s << 1;
        QTest::newRow("a text selects 2") << u"tre"_s << 1;
        QTest::newRow("a number beyond 16 bits selects 2") << u"99999"_s << 1;
        QTest::newRow("a missing key selects 2") << QString() << 1;
    }

    void lineBallonSelectsTheButtonWithItsCaption()
    {
        QFETCH(QString, value);
        QFETCH(int, button);
        writeOptionsKey(u"LineBallon"_s, value);
        QCOMPARE(load().optLineBallon, button);
    }

    void fontSizeSetsTheScrollBar_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("16 gives 16") << u"16"_s << 16;
        QTest::newRow("10 gives 10") << u"10"_s << 10;
        QTest::newRow("20 gives 20") << u"20"_s << 20;
        // A size outside 10 to 20 goes back to the default 14 and is not moved to the nearest end:
        // 9 does not become 10, nor 21 become 20.
        QTest::newRow("9 gives 14") << u"9"_s << 14;
        QTest::newRow("21 gives 14") << u"21"_s << 14;
        QTest::newRow("12.5 rounds to 12") << u"12.5"_s << 12;
        QTest::newRow("a text gives 14") << u"enorme"_s << 14;
    }

    void fontSizeSetsTheScrollBar()
    {
        QFETCH(QString, value);
        QFETCH(int, expected);
        writeOptionsKey(u"FontSize"_s, value);
        QCOMPARE(load().HDimFont, expected);
    }

    // The number is a sum of 1 for the semicolon, 2 for the dash and 4 for the colon, so 5 ticks
    // the first and the third.
    void additionalTokenTicksTheDelimiterBoxes_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("semicolon");
        QTest::addColumn<bool>("dash");
        QTest::addColumn<bool>("colon");
        QTest::newRow("0 ticks nothing") << u"0"_s << false << false << false;
        QTest::newRow("1 ticks ;") << u"1"_s << true << false << false;
        QTest::newRow("2 ticks -") << u"2"_s << false << true << false;
        QTest::newRow("4 ticks :") << u"4"_s << false << false << true;
        QTest::newRow("5 ticks ; and :") << u"5"_s << true << false << true;
        QTest::newRow("7 ticks all three") << u"7"_s << true << true << true;
        QTest::newRow("8 ticks nothing") << u"8"_s << false << false << false;
        // The low three bits of -1 are all set, so masking alone would tick every box. The value
        // has to be checked against its range as well.
        QTest::newRow("-1 ticks nothing") << u"-1"_s << false << false << false;
        QTest::newRow("2.5 rounds to 2 and ticks -") << u"2.5"_s << false << true << false;
        // Wrapped to 16 bits this would be 1 and would tick the semicolon.
        QTest::newRow("65537 beyond 16 bits ticks nothing")
            << u"65537"_s << false << false << false;
        QTest::newRow("a text ticks nothing") << u"tutti"_s << false << false << false;
    }

    void additionalTokenTicksTheDelimiterBoxes()
    {
        QFETCH(QString, value);
        QFETCH(bool, semicolon);
        QFETCH(bool, dash);
        QFETCH(bool, colon);
        writeOptionsKey(u"AdditionalToken"_s, value);
        QCOMPARE(load().ChkToken, (std::array<bool, 3>{semicolon, dash, colon}));
    }

    void theSelectedCharacterIsTheOneInUse_data()
    {
        QTest::addColumn<QString>("agent");
        QTest::addColumn<QStringList>("installed");
        QTest::addColumn<QString>("characterName");
        QTest::addColumn<int>("button");
        // The file names Robby, button 3, but Peedy is in use, so button 1 is expected: the key in
        // the file does not decide.
        QTest::newRow("the character in use is selected, not the file's")
            << u"Robby"_s << allInstalled << u"Peedy"_s << 1;
        // Genie is second among the installed characters but third among the known ones, and the
        // button follows the known list.
        QTest::newRow("Genie in use selects the third button")
            << QString() << QStringList{u"Merlin"_s, u"Genie"_s} << u"Genie"_s << 2;
        QTest::newRow("a character name that is not known selects nothing")
            << QString() << allInstalled << u"Gandalf"_s << -1;
        QTest::newRow("no character in use selects nothing")
            << QString() << allInstalled << QString() << -1;
        // Merlin is a known name, yet it gets no button because it is not installed.
        QTest::newRow("nothing installed selects nothing")
            << QString() << QStringList() << u"Merlin"_s << -1;
    }

    void theSelectedCharacterIsTheOneInUse()
    {
        QFETCH(QString, agent);
        QFETCH(QStringList, installed);
        QFETCH(QString, characterName);
        QFETCH(int, button);
        writeOptionsKey(u"Agent"_s, agent);
        QCOMPARE(load(installed, characterName).optChar, button);
    }

    void onlyInstalledCharactersCanBeChosen()
    {
        // The flags follow the order of the known characters, so Merlin and Genie switch on
        // positions 0 and 2.
        QCOMPARE(EnabledCharacterButtons({u"Merlin"_s, u"Genie"_s}, knownCharacters),
                 (std::array<bool, 4>{true, false, true, false}));
        QCOMPARE(EnabledCharacterButtons({u"Robby"_s}, knownCharacters),
                 (std::array<bool, 4>{false, false, false, true}));
        QCOMPARE(EnabledCharacterButtons(allInstalled, knownCharacters),
                 (std::array<bool, 4>{true, true, true, true}));
    }

    void aCommentOfTwoShowsTickedAndIsSavedAsOne()
    {
        writeOptionsKey(u"Comment"_s, u"2"_s);
        IniManager optionsIniFile(m_dir.path() + u'/');
        const OptionsValues values = LoadOptionsValues(optionsIniFile, m_iniPath, allInstalled,
                                                       knownCharacters, u"Merlin"_s);
        QVERIFY(values.chkSkipPresentazione);
        // The load has already pointed this manager at the test's file, so the save needs no
        // setNome. The control holds only true or false, so the original 2 is lost and 1 is
        // written.
        SaveSettings(optionsIniFile, values, knownCharacters);
        // The section is set again so that the read does not depend on where the save left the
        // manager.
        optionsIniFile.setSezione(u"Opzioni"_s);
        QCOMPARE(optionsIniFile.Leggi(u"Comment"_s, QString()), u"1"_s);
    }

    void savedControlsComeBackTheSame()
    {
        // Each value differs from what a load without a file gives, such as 17 against 14 for the
        // font, so a key that was not saved or not read back makes a comparison fail.
        OptionsValues saved;
        saved.chkVisualizzaFumetto = true;
        saved.optLineBallon = 2;
        saved.optChar = 3;
        saved.chkSkipPresentazione = true;
        saved.HDimFont = 17;
        saved.chkFullScreen = true;
        saved.ChkToken = {false, true, false};
        IniManager optionsIniFile(m_dir.path() + u'/');
        // Nothing has been loaded through this manager, so it must be given the file's path before
        // saving.
        optionsIniFile.setNome(m_iniPath);
        SaveSettings(optionsIniFile, saved, knownCharacters);
        // The character button comes from the name passed in, not from the saved file, so Robby
        // must be passed to match the saved 3.
        const OptionsValues loaded = load(allInstalled, u"Robby"_s);
        QCOMPARE(loaded.chkVisualizzaFumetto, saved.chkVisualizzaFumetto);
        QCOMPARE(loaded.optLineBallon, saved.optLineBallon);
        QCOMPARE(loaded.optChar, saved.optChar);
        QCOMPARE(loaded.chkSkipPresentazione, saved.chkSkipPresentazione);
        QCOMPARE(loaded.HDimFont, saved.HDimFont);
        QCOMPARE(loaded.chkFullScreen, saved.chkFullScreen);
        QCOMPARE(loaded.ChkToken, saved.ChkToken);
    }
};

QTEST_GUILESS_MAIN(TestSettingsOptions)
#include "tst_settingsoptions.moc"
