// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's reading of Favolino.ini: every key's default, range, rounding and
// not-a-number rule, the sentence delimiters, and the choice of the reading character.
#include "core/settings/IniManager.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsReader.h"

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString CR = u"\r"_s;
const QString LF = u"\n"_s;

} // namespace

// The tests share one temporary folder and one file path. Before each test or data row, init()
// deletes the ini file; the test then writes what it needs and reads it through a new IniManager.
// The table-driven tests start from a MainSettings that already holds some other value, because
// most of the rules concern whether a bad or missing key resets a field or leaves it alone, and a
// fresh object could not show the difference.
class TestSettingsReader : public QObject
{
    Q_OBJECT

private:
    // Created once with the test object and deleted with its contents when that object is
    // destroyed, so files outlive a single test unless init() removes them.
    QTemporaryDir m_dir;
    QString m_iniPath;

    // The file holds just this one key in "Opzioni"; a null value means no file at all.
    void writeOptionsKey(const QString& key, const QString& value)
    {
        // Null and empty are different cases here. QString() writes nothing and leaves the file
        // missing, while an empty but non-null value still writes the line "key=". Data rows rely
        // on this to tell a missing key from an empty one.
        if (value.isNull())
            return;
        // The file object closes, and so flushes, when this function returns. That has to happen
        // before loadWith() opens the same path for reading.
        QFile file(m_iniPath);
        // A failed QVERIFY records the failure but returns only from this helper, so the calling
        // test still runs on.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write((u"[Opzioni]\r\n"_s + key + u'=' + value + u"\r\n"_s).toUtf8());
    }

    // The settings come in by value, so the caller's object stays as it was and the result is the
    // returned copy. Whatever the caller put in it plays the part of the settings held before
    // reading.
    MainSettings loadWith(const QString& key, const QString& value, MainSettings settings = {})
    {
        // The file must be on disk before LoadSettings runs, since the key under test reaches the
        // reader only through it.
        writeOptionsKey(key, value);
        IniManager iniFile(m_dir.path() + u'/');
        LoadSettings(iniFile, m_iniPath, settings);
        return settings;
    }

private Q_SLOTS:
    // Runs once before the first test. Test mode points the QStandardPaths writable locations at
    // separate test folders, which keeps the user's own settings out of reach.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Qt Test calls this before every test function and again before every data row, so no row
    // sees the file of the row before. The result of remove() is ignored because the file is often
    // not there yet.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_iniPath = m_dir.filePath(u"Favolino.ini"_s);
        QFile::remove(m_iniPath);
    }

    void withoutAFileEverySettingHasItsDefault()
    {
        // These fields start away from their defaults, so the test passes only if LoadSettings
        // writes them even with nothing to read. BalloonOn starts untouched; its reset from 1 is a
        // row of the Ballon table.
        MainSettings settings;
        settings.BalloonLines = 3;
        settings.SkipComments = true;
        settings.TextFontSize = 20;
        settings.FullScreen = true;
        settings.SentenceDelimiters = u"x"_s;
        IniManager iniFile(m_dir.path() + u'/');
        LoadSettings(iniFile, m_iniPath, settings);
        QCOMPARE(settings.BalloonOn, 0);
        QCOMPARE(settings.BalloonLines, 2);
        QCOMPARE(settings.SkipComments, false);
        QCOMPARE(settings.TextFontSize, 14);
        QCOMPARE(settings.FullScreen, false);
        QCOMPARE(settings.SentenceDelimiters, u"."_s + CR + LF);
    }

    void readingAddressesTheGivenFileAndTheOptionsSection()
    {
        IniManager iniFile(m_dir.path() + u'/');
        // A wrong file and a wrong section are set first, to prove that LoadSettings sets both
        // itself and does not depend on what the caller left in the manager.
        iniFile.setNome(u"altro.ini"_s);
        iniFile.setSezione(u"Altro"_s);
        MainSettings settings;
        LoadSettings(iniFile, m_iniPath, settings);
        QCOMPARE(iniFile.nome(), m_iniPath);
        QCOMPARE(iniFile.sezione(), u"Opzioni"_s);
        // The section is moved away again, because LoadSettings has just left it on "Opzioni" and
        // the next check would otherwise pass without LoadCharacterSetting doing anything.
        iniFile.setSezione(u"Altro"_s);
        LoadCharacterSetting(iniFile, m_iniPath, {u"Merlin"_s}, QString());
        QCOMPARE(iniFile.sezione(), u"Opzioni"_s);
    }

    void ballonGivesTheBalloonSwitch_data()
    {
        QTest::addColumn<QString>("value");
        // The value held before reading is a column here because the outcome can depend on it: a
        // missing key resets the switch to 0, but a value that is present and unusable leaves it
        // unchanged.
        QTest::addColumn<qint32>("before");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("1 switches the balloon on") << u"1"_s << 0 << 1;
        QTest::newRow("0 switches it off") << u"0"_s << 1 << 0;
        // The number is not reduced to 0 or 1: 2 and -1 come through as they are, so code using
        // BalloonOn must not treat it as a plain true or false.
        QTest::newRow("2 is kept as 2, which hides the balloon") << u"2"_s << 0 << 2;
        QTest::newRow("a missing key gives 0") << QString() << 1 << 0;
        // A half goes to the even neighbour: 1.5 becomes 2 and 0.5 becomes 0. Rounding halves
        // upwards would give 1 for the second.
        QTest::newRow("1.5 rounds to 2") << u"1.5"_s << 0 << 2;
        QTest::newRow("0.5 rounds to 0") << u"0.5"_s << 1 << 0;
        QTest::newRow("-1 is kept as -1") << u"-1"_s << 0 << -1;
        QTest::newRow("a text keeps the value it had") << u"sì"_s << 1 << 1;
        QTest::newRow("an empty value keeps the value it had") << u""_s << 1 << 1;
        // 99999999999 is larger than 2147483647, the highest qint32. It is treated like a text and
        // neither wraps nor is clamped.
        QTest::newRow("a number beyond 32 bits keeps the value it had")
            << u"99999999999"_s << 1 << 1;
    }

    void ballonGivesTheBalloonSwitch()
    {
        QFETCH(QString, value);
        QFETCH(qint32, before);
        QFETCH(qint32, expected);
        MainSettings settings;
        settings.BalloonOn = before;
        QCOMPARE(loadWith(u"Ballon"_s, value, settings).BalloonOn, expected);
    }

    void lineBallonGivesOneToThreeLines_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("1 gives 1") << u"1"_s << 1;
        QTest::newRow("3 gives 3") << u"3"_s << 3;
        QTest::newRow("0 gives 2") << u"0"_s << 2;
        QTest::newRow("4 gives 2") << u"4"_s << 2;
        QTest::newRow("a text gives 2") << u"tre"_s << 2;
        QTest::newRow("2.5 rounds to 2") << u"2.5"_s << 2;
        QTest::newRow("1.5 rounds to 2") << u"1.5"_s << 2;
        // The range is checked before rounding. 3.4 would round to 3 and 0.9 to 1, both allowed,
        // yet each falls outside 1 to 3 as written and so gives the default of 2. Rounding first
        // would break both rows.
        QTest::newRow("3.4 lies beyond 3 and gives 2") << u"3.4"_s << 2;
        QTest::newRow("0.9 lies below 1 and gives 2") << u"0.9"_s << 2;
        QTest::newRow("a missing key gives 2") << QString() << 2;
    }

    void lineBallonGivesOneToThreeLines()
    {
        QFETCH(QString, value);
        QFETCH(qint32, expected);
        MainSettings settings;
        // Starting from 3 shows that a bad value gives 2 and does not keep the old number, unlike
        // Ballon.
        settings.BalloonLines = 3;
        QCOMPARE(loadWith(u"LineBallon"_s, value, settings).BalloonLines, expected);
    }

    void fontSizeGivesTenToTwentyPoints_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<qint32>("expected");
        QTest::newRow("10 gives 10") << u"10"_s << 10;
        QTest::newRow("20 gives 20") << u"20"_s << 20;
        QTest::newRow("9 gives 14") << u"9"_s << 14;
        QTest::newRow("21 gives 14") << u"21"_s << 14;
        QTest::newRow("a text gives 14") << u"grande"_s << 14;
        // Halves go to the even number here too, so 12.5 gives 12 and not 13. 19.6 may round up to
        // 20 because it lies inside the range before rounding.
        QTest::newRow("12.5 rounds to 12") << u"12.5"_s << 12;
        QTest::newRow("13.5 rounds to 14") << u"13.5"_s << 14;
        QTest::newRow("19.6 rounds to 20") << u"19.6"_s << 20;
        QTest::newRow("a missing key gives 14") << QString() << 14;
    }

    void fontSizeGivesTenToTwentyPoints()
    {
        QFETCH(QString, value);
        QFETCH(qint32, expected);
        MainSettings settings;
        // 18 is the expected result of no row, so a reader that left the field untouched would
        // fail all of them.
        settings.TextFontSize = 18;
        QCOMPARE(loadWith(u"FontSize"_s, value, settings).TextFontSize, expected);
    }

    void switchesAreOnOnlyForOne_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        // Both keys follow the same rule, so the loop builds the same eight rows for each, with
        // the key in the row name to tell them apart in the output.
        for (const QString& key : {u"Comment"_s, u"FullScreen"_s}) {
            // addRow formats its name in the manner of printf and takes a char pointer, so the
            // bytes need an owner that lives through the calls below.
            const QByteArray k = key.toUtf8();
            QTest::addRow("%s of 1 switches on", k.constData()) << key << u"1"_s << true;
            QTest::addRow("%s of 1.0 switches on", k.constData()) << key << u"1.0"_s << true;
            QTest::addRow("%s of 0 stays off", k.constData()) << key << u"0"_s << false;
            QTest::addRow("%s of 2 stays off", k.constData()) << key << u"2"_s << false;
            QTest::addRow("%s of -1 stays off", k.constData()) << key << u"-1"_s << false;
            // The number is compared with 1 as it stands, without rounding: 1.0 equals 1 and
            // switches on, while 1.2 stays off although it would round to 1.
            QTest::addRow("%s of 1.2 stays off", k.constData()) << key << u"1.2"_s << false;
            QTest::addRow("%s of a text stays off", k.constData()) << key << u"vero"_s << false;
            QTest::addRow("%s missing stays off", k.constData()) << key << QString() << false;
        }
    }

    void switchesAreOnOnlyForOne()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, expected);
        MainSettings before;
        // Both switches start opposite to the expected result, so a value left over from before
        // can never pass for one that was read.
        before.SkipComments = !expected;
        before.FullScreen = !expected;
        const MainSettings settings = loadWith(key, value, before);
        QCOMPARE(key == u"Comment"_s ? settings.SkipComments : settings.FullScreen, expected);
    }

    void smartSplittingIsOnUnlessTheFileSwitchesItOff_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("expected");
        // Only the missing key differs from Comment and FullScreen: it means on. Once the key is
        // present, just a value of 1 keeps it on, so a text switches it off.
        QTest::newRow("missing: the smart rules") << QString() << true;
        QTest::newRow("1: the smart rules") << u"1"_s << true;
        QTest::newRow("0: every delimiter cuts, as originally") << u"0"_s << false;
        QTest::newRow("2: off, like the other switches") << u"2"_s << false;
        QTest::newRow("a text: off, like the other switches") << u"vero"_s << false;
    }

    void smartSplittingIsOnUnlessTheFileSwitchesItOff()
    {
        QFETCH(QString, value);
        QFETCH(bool, expected);
        MainSettings before;
        before.SmartSplitting = !expected;
        QCOMPARE(loadWith(SettingsKeys::SmartSplitting, value, before).SmartSplitting, expected);
    }

    // The reading settings: a number in range is rounded; text, an empty value or a number out of
    // range gives the default, whatever the settings held before.
    void readingSettingsKeepToTheirRanges_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("expected");
        const QString paragraphs = SettingsKeys::ParagraphMode;
        QTest::newRow("paragraphs missing: automatic") << paragraphs << QString() << 0;
        QTest::newRow("paragraphs 1: always") << paragraphs << u"1"_s << 1;
        QTest::newRow("paragraphs 2: never") << paragraphs << u"2"_s << 2;
        // 1.6 lies within 0 to 2 and is then rounded to 2, whereas 3 and -1 are out of range and
        // fall back to 0, not to the nearest limit.
        QTest::newRow("paragraphs 1.6 rounds to 2") << paragraphs << u"1.6"_s << 2;
        QTest::newRow("paragraphs 3: automatic") << paragraphs << u"3"_s << 0;
        QTest::newRow("paragraphs -1: automatic") << paragraphs << u"-1"_s << 0;
        QTest::newRow("paragraphs text: automatic") << paragraphs << u"mai"_s << 0;
        const QString rate = SettingsKeys::SpeechRate;
        QTest::newRow("rate missing: normal") << rate << QString() << 0;
        QTest::newRow("rate -2: very slow") << rate << u"-2"_s << -2;
        QTest::newRow("rate 2: very fast") << rate << u"2"_s << 2;
        QTest::newRow("rate 0.5 rounds to 0") << rate << u"0.5"_s << 0;
        QTest::newRow("rate 1.5 rounds to 2") << rate << u"1.5"_s << 2;
        QTest::newRow("rate 3: normal") << rate << u"3"_s << 0;
        QTest::newRow("rate text: normal") << rate << u"veloce"_s << 0;
        const QString pause = SettingsKeys::SentencePause;
        QTest::newRow("pause missing: 1000") << pause << QString() << 1000;
        QTest::newRow("pause 250") << pause << u"250"_s << 250;
        QTest::newRow("pause 3000") << pause << u"3000"_s << 3000;
        // The limits, 250 and 3000, are both included, and a number between them is kept as
        // written and not moved to a step.
        QTest::newRow("pause 1200 between the steps is kept") << pause << u"1200"_s << 1200;
        QTest::newRow("pause 249: 1000") << pause << u"249"_s << 1000;
        QTest::newRow("pause 3001: 1000") << pause << u"3001"_s << 1000;
        QTest::newRow("pause empty: 1000") << pause << u""_s << 1000;
        const QString highlight = SettingsKeys::HighlightWord;
        QTest::newRow("highlight missing: on") << highlight << QString() << 1;
        QTest::newRow("highlight 0: off") << highlight << u"0"_s << 0;
        QTest::newRow("highlight 1: on") << highlight << u"1"_s << 1;
        // A number other than 1 means off here, but a text gives the default, which is on.
        // SmartSplitting differs on this point: a text switches it off.
        QTest::newRow("highlight 2: off, like the other switches") << highlight << u"2"_s << 0;
        QTest::newRow("highlight text: on") << highlight << u"no"_s << 1;
    }

    void readingSettingsKeepToTheirRanges()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(int, expected);
        MainSettings before;
        before.Paragraphs = ParagraphMode::Always;
        before.SpeechRate = 1;
        before.SentencePause = 500;
        before.HighlightWord = false;
        const MainSettings after = loadWith(key, value, before);
        // The keys lead to an enum, integers and a bool, all brought to int so that one column can
        // serve them. The last branch takes whatever key is left as HighlightWord, so a further
        // key in the table needs its own branch before it.
        const int read = key == SettingsKeys::ParagraphMode   ? static_cast<int>(after.Paragraphs)
                         : key == SettingsKeys::SpeechRate    ? after.SpeechRate
                         : key == SettingsKeys::SentencePause ? after.SentencePause
                                                              : int(after.HighlightWord);
        QCOMPARE(read, expected);
    }

    void additionalTokenAddsSentenceDelimiters_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("0 adds nothing") << u"0"_s << u"."_s + CR + LF;
        // The number is a sum of 1 for the semicolon, 2 for the dash and 4 for the colon. The
        // result has a fixed order of its own: full stop, semicolon, colon, dash, CR, LF. So 6,
        // which is 2 + 4, gives the colon before the dash.
        QTest::newRow("1 adds ;") << u"1"_s << u".;"_s + CR + LF;
        QTest::newRow("2 adds -") << u"2"_s << u".-"_s + CR + LF;
        QTest::newRow("3 adds ; and -") << u"3"_s << u".;-"_s + CR + LF;
        QTest::newRow("4 adds :") << u"4"_s << u".:"_s + CR + LF;
        QTest::newRow("5 adds ; and :") << u"5"_s << u".;:"_s + CR + LF;
        QTest::newRow("6 adds : and -") << u"6"_s << u".:-"_s + CR + LF;
        QTest::newRow("7 adds ; : -") << u"7"_s << u".;:-"_s + CR + LF;
        QTest::newRow("8 adds nothing") << u"8"_s << u"."_s + CR + LF;
        // Values outside 0 to 7 add nothing at all. Testing the bits of -1 without a range check
        // would find all three set and add every delimiter.
        QTest::newRow("-1 adds nothing") << u"-1"_s << u"."_s + CR + LF;
        QTest::newRow("2.5 rounds to 2") << u"2.5"_s << u".-"_s + CR + LF;
        QTest::newRow("6.5 rounds to 6") << u"6.5"_s << u".:-"_s + CR + LF;
        // The half goes to the even 8, which is past the last sum of 7, so nothing is added; 6.5
        // goes to the even 6 and adds two.
        QTest::newRow("7.5 rounds to 8 and adds nothing") << u"7.5"_s << u"."_s + CR + LF;
        // Cut down to 16 bits, 65537 would become 1 (65537 - 65536) and wrongly add the semicolon.
        QTest::newRow("65537 lies beyond 16 bits and adds nothing")
            << u"65537"_s << u"."_s + CR + LF;
        QTest::newRow("a text adds nothing") << u"tutti"_s << u"."_s + CR + LF;
        QTest::newRow("a missing key adds nothing") << QString() << u"."_s + CR + LF;
    }

    void additionalTokenAddsSentenceDelimiters()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        MainSettings before;
        // The old string already holds all the extra delimiters, so the reader must build it anew;
        // appending to it or leaving it alone would show.
        before.SentenceDelimiters = u".;:-\r\n"_s;
        QCOMPARE(loadWith(u"AdditionalToken"_s, value, before).SentenceDelimiters, expected);
    }

    void theWholeSavedFileIsRead()
    {
        QFile file(m_iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("[ATTENZIONE IMPORTANTE]\r\n>=Non modificare manualmente questo file! =<\r\n"
                   "[Opzioni]\r\nBallon=1\r\nLineBallon=3\r\nAgent=Genie\r\nComment=1\r\n"
                   "FontSize=18\r\nFullScreen=1\r\nAdditionalToken=5\r\n");
        // The file object stays in scope for the rest of the test, so it must be closed by hand to
        // flush its buffer before LoadSettings reads the path.
        file.close();
        IniManager iniFile(m_dir.path() + u'/');
        MainSettings settings;
        LoadSettings(iniFile, m_iniPath, settings);
        QCOMPARE(settings.BalloonOn, 1);
        QCOMPARE(settings.BalloonLines, 3);
        QCOMPARE(settings.SkipComments, true);
        QCOMPARE(settings.TextFontSize, 18);
        QCOMPARE(settings.FullScreen, true);
        // 5 is 1 + 4, the semicolon and the colon. As with the other values in this file, it
        // differs from the default, so a key that was skipped would be noticed.
        QCOMPARE(settings.SentenceDelimiters, u".;:"_s + CR + LF);
    }

    void agentChoosesTheReadingCharacter_data()
    {
        QTest::addColumn<QString>("agent"); // null: no "Agent" key
        QTest::addColumn<QStringList>("installed");
        // An empty current character stands for start-up; a name stands for a reading after the
        // Options window, when a character is already in use.
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("expected");
        // The choice falls in this order: the file's name if it is installed, then the character
        // in use, then Merlin if installed, then the first of the installed list.
        const QStringList all{u"Genie"_s, u"Merlin"_s, u"Peedy"_s, u"Robby"_s};
        QTest::newRow("an installed character named in the file is chosen")
            << u"Genie"_s << all << QString() << u"Genie"_s;
        QTest::newRow("the file's character replaces the one in use")
            << u"Robby"_s << all << u"Peedy"_s << u"Robby"_s;
        // Names are matched with their case, so "genie" does not find "Genie" and the choice moves
        // on to the fallbacks.
        QTest::newRow("genie in lower case matches nothing; at start-up Merlin is chosen")
            << u"genie"_s << all << QString() << u"Merlin"_s;
        QTest::newRow("no key at start-up gives Merlin")
            << QString() << all << QString() << u"Merlin"_s;
        QTest::newRow("an unknown name at start-up gives Merlin when installed")
            << u"Gandalf"_s << all << QString() << u"Merlin"_s;
        // Robby stands before Peedy in this list, which shows that the first entry in list order
        // is taken and not the first by alphabet.
        QTest::newRow("at start-up without Merlin the first installed character is chosen")
            << u"Gandalf"_s << QStringList{u"Robby"_s, u"Peedy"_s} << QString() << u"Robby"_s;
        QTest::newRow("no key and no Merlin gives the first installed character")
            << QString() << QStringList{u"Peedy"_s} << QString() << u"Peedy"_s;
        QTest::newRow("a character not installed at start-up gives Merlin")
            << u"Peedy"_s << QStringList{u"Genie"_s, u"Merlin"_s} << QString() << u"Merlin"_s;
        QTest::newRow("after the Options window a name matching nothing keeps the one in use")
            << u"genie"_s << all << u"Peedy"_s << u"Peedy"_s;
        QTest::newRow("after the Options window a character not installed keeps the one in use")
            << u"Robby"_s << QStringList{u"Genie"_s, u"Merlin"_s} << u"Genie"_s << u"Genie"_s;
        QTest::newRow("blanks around the name in the file do not matter")
            << u"  Peedy "_s << all << QString() << u"Peedy"_s;
    }

    void agentChoosesTheReadingCharacter()
    {
        QFETCH(QString, agent);
        QFETCH(QStringList, installed);
        QFETCH(QString, current);
        QFETCH(QString, expected);
        writeOptionsKey(u"Agent"_s, agent);
        IniManager iniFile(m_dir.path() + u'/');
        QCOMPARE(LoadCharacterSetting(iniFile, m_iniPath, installed, current), expected);
    }
};

// No window is shown, so a QCoreApplication without a GUI is enough. The .moc include below
// supplies the meta-object code, which a Q_OBJECT class defined in a .cpp file needs there.
QTEST_GUILESS_MAIN(TestSettingsReader)
#include "tst_settingsreader.moc"
