// SPDX-License-Identifier: GPL-3.0-or-later
// IniManager as the program uses it: the settings file's name, reading a key with a default,
// writing keys, deleting, and what happens when the file cannot be written.
#include "core/settings/IniManager.h"
#include "core/startup/ProgramPaths.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives IniManager against a real file in a temporary folder: tests write, read or delete
// settings, then compare the return values and the raw bytes on disk. One folder serves the whole
// run, and init() removes the settings file before each test and each data row, so a test starts
// without one. iniFor() hands out managers that all point at that file, which is what they share.
// Leggi returns text; Scrivi and the two Cancella calls return 0 on failure and another number on
// success.
const QString programFolder = u"/opt/favolino/bin/"_s;

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Opening with WriteOnly empties an existing file first. The QFile closes when the function
// returns, so the bytes have left its buffer before a test reads the path.
bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestIniManager : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_iniPath;

    // The path is full and has a dot, so setNome() stores it unchanged. Each call builds a new
    // manager, so nothing rests on what an earlier object holds.
    IniManager iniFor(const QString& section)
    {
        IniManager ini(m_dir.path() + u'/');
        ini.setNome(m_iniPath);
        ini.setSezione(section);
        return ini;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The result of remove() is not checked, as there may be nothing to remove. It deletes files,
    // not folders: a test that puts a folder here must take it away itself.
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_iniPath = m_dir.filePath(u"Favolino.ini"_s);
        QFile::remove(m_iniPath);
    }

    // Two separate rules show in the rows: a text without a slash gets the program folder in
    // front, and a text without any dot gets .ini at the end.
    void nomeIsNormalised_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::newRow("a bare name gets the program folder and .ini")
            << u"Favolino"_s << programFolder + u"Favolino.ini"_s;
        QTest::newRow("a full path whose file name has no dot gets .ini")
            << u"/home/anna/Favolino"_s << u"/home/anna/Favolino.ini"_s;
        QTest::newRow("a name with a dot but no folder gets only the program folder")
            << u"Favolino.cfg"_s << programFolder + u"Favolino.cfg"_s;
        // The dot is looked for in the whole text, so the one in the folder name counts and no
        // .ini is added, although the file name has none.
        QTest::newRow("a full path with a dot in a folder name stays unchanged")
            << u"/home/anna.rossi/Favolino"_s << u"/home/anna.rossi/Favolino"_s;
        QTest::newRow("the program's own settings path stays unchanged")
            << programFolder + u"Favolino.ini"_s << programFolder + u"Favolino.ini"_s;
        QTest::newRow("an empty name becomes .ini in the program folder")
            << QString() << programFolder + u".ini"_s;
    }

    void nomeIsNormalised()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        IniManager ini(programFolder);
        ini.setNome(given);
        QCOMPARE(ini.nome(), stored);
    }

    void withoutAFolderGivenTheProgramFolderIsUsed()
    {
        IniManager ini;
        ini.setNome(u"Favolino"_s);
        QCOMPARE(ini.nome(), AppFolder() + u"Favolino.ini"_s);
    }

    void sezioneIsStoredUnchanged()
    {
        IniManager ini;
        QCOMPARE(ini.sezione(), QString());
        ini.setSezione(u" Opzioni "_s);
        QCOMPARE(ini.sezione(), u" Opzioni "_s);
    }

    void leggiReturnsTheValueOrTheDefault_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        const QByteArray file = "[Opzioni]\r\nBallon=1\r\nAgent=\r\nFontSize=  16  \r\n"_ba;
        QTest::newRow("a present key gives its value") << file << u"Ballon"_s << u"1"_s;
        QTest::newRow("an absent key gives the default unchanged")
            << file << u"Comment"_s << u" default "_s;
        QTest::newRow("a key with nothing after = gives an empty text, not the default")
            << file << u"Agent"_s << QString();
        QTest::newRow("blanks around the value are removed") << file << u"FontSize"_s << u"16"_s;
        QTest::newRow("a missing file gives the default")
            << QByteArray() << u"Ballon"_s << u" default "_s;
    }

    void leggiReturnsTheValueOrTheDefault()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // Only a null array means no file at all: the last row passes QByteArray(), nothing is
        // written, and init() has already removed any old file.
        if (!file.isNull())
            QVERIFY(writeBytes(m_iniPath, file));
        QCOMPARE(iniFor(u"Opzioni"_s).Leggi(key, u" default "_s), expected);
    }

    // The limit counts UTF-16 units, not bytes. Of the 300 written, 100 a, 100 è and 54 z remain;
    // a limit of 254 UTF-8 bytes, where è takes two, would stop after 100 a and 77 è.
    void leggiCutsLongValuesTo254Characters()
    {
        const QString value300 = QString(100, u'a') + QString(100, u'è') + QString(100, u'z');
        IniManager ini = iniFor(u"Opzioni"_s);
        QVERIFY(ini.Scrivi(u"Lungo"_s, value300) != 0);
        QCOMPARE(ini.Leggi(u"Lungo"_s, QString()), value300.first(254));
        // This key is absent: the default is cut by the same limit as a stored value.
        QCOMPARE(ini.Leggi(u"Assente"_s, value300), value300.first(254));
        // 255 and 254 test the edge of the limit: the first loses one character, the second comes
        // back whole.
        const QString value255 = QString(255, u'x');
        QVERIFY(ini.Scrivi(u"Lungo"_s, value255) != 0);
        QCOMPARE(ini.Leggi(u"Lungo"_s, QString()), value255.first(254));
        const QString value254 = QString(254, u'x');
        QVERIFY(ini.Scrivi(u"Lungo"_s, value254) != 0);
        QCOMPARE(ini.Leggi(u"Lungo"_s, QString()), value254);
    }

    void leggiNeverCutsACharacterInHalf()
    {
        // U+1F600 takes two UTF-16 units; at the cut it must go whole, not leave half of it.
        const QString value = QString(253, u'x') + QString::fromUcs4(U"\U0001F600x");
        IniManager ini = iniFor(u"Opzioni"_s);
        QVERIFY(ini.Scrivi(u"Chiave"_s, value) != 0);
        // The value has 253 + 2 + 1 = 256 units. A plain cut at 254 would fall between the two
        // halves of the pair, so the result steps back to 253.
        QCOMPARE(ini.Leggi(u"Chiave"_s, QString()), QString(253, u'x'));
    }

    void scriviCreatesAMissingFile()
    {
        QVERIFY(iniFor(u"Opzioni"_s).Scrivi(u"Ballon"_s, u"1"_s) != 0);
        QCOMPARE(readBytes(m_iniPath), "[Opzioni]\r\nBallon=1\r\n"_ba);
    }

    void scriviRewritesAKeyInPlace()
    {
        IniManager ini = iniFor(u"Opzioni"_s);
        ini.Scrivi(u"Ballon"_s, u"0"_s);
        ini.Scrivi(u"LineBallon"_s, u"2"_s);
        ini.Scrivi(u"Agent"_s, u"Merlin"_s);
        // The key is found in another letter case, but its line keeps the old spelling and place;
        // only the value changes.
        QVERIFY(ini.Scrivi(u"lineballon"_s, u"3"_s) != 0);
        QCOMPARE(readBytes(m_iniPath),
                 "[Opzioni]\r\nBallon=0\r\nLineBallon=3\r\nAgent=Merlin\r\n"_ba);
    }

    void oneInstanceSeesWhatAnotherWrote()
    {
        IniManager writer = iniFor(u"Opzioni"_s);
        IniManager reader = iniFor(u"Opzioni"_s);
        // Reading before the write matters: had the reader kept the file's contents from this
        // first call, the second would still give 14.
        QCOMPARE(reader.Leggi(u"FontSize"_s, u"14"_s), u"14"_s);
        writer.Scrivi(u"FontSize"_s, u"18"_s);
        QCOMPARE(reader.Leggi(u"FontSize"_s, u"14"_s), u"18"_s);
    }

    void accentedTextIsWrittenAsUtf8AndReadBack()
    {
        IniManager ini = iniFor(u"Sezione à"_s);
        QVERIFY(ini.Scrivi(u"Città"_s, u"Perché sì"_s) != 0);
        QCOMPARE(ini.Leggi(u"CITTÀ"_s, QString()), u"Perché sì"_s);
        QCOMPARE(readBytes(m_iniPath),
                 QStringLiteral("[Sezione à]\r\nCittà=Perché sì\r\n").toUtf8());
    }

    void cancellaSezioneRemovesTheSectionAndItsKeys()
    {
        iniFor(u"Prima"_s).Scrivi(u"a"_s, u"1"_s);
        iniFor(u"Opzioni"_s).Scrivi(u"Ballon"_s, u"1"_s);
        iniFor(u"Opzioni"_s).Scrivi(u"Comment"_s, u"1"_s);
        iniFor(u"Ultima"_s).Scrivi(u"z"_s, u"9"_s);
        QVERIFY(iniFor(u"Opzioni"_s).CancellaSezione() != 0);
        QCOMPARE(readBytes(m_iniPath), "[Prima]\r\na=1\r\n[Ultima]\r\nz=9\r\n"_ba);
        QCOMPARE(iniFor(u"Opzioni"_s).Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
    }

    void cancellaValoreRemovesOnlyThatLine()
    {
        IniManager ini = iniFor(u"Opzioni"_s);
        ini.Scrivi(u"Ballon"_s, u"1"_s);
        ini.Scrivi(u"Comment"_s, u"1"_s);
        QVERIFY(ini.CancellaValore(u"Ballon"_s) != 0);
        QCOMPARE(readBytes(m_iniPath), "[Opzioni]\r\nComment=1\r\n"_ba);
    }

    // Deleting counts as done when the thing is already absent, so the result is not 0. Without a
    // file, none may be created; with one, its bytes stay, whether the key or the whole section is
    // missing.
    void deletingWhatIsNotThereSucceedsAndChangesNothing()
    {
        IniManager ini = iniFor(u"Opzioni"_s);
        QVERIFY(ini.CancellaValore(u"Ballon"_s) != 0);
        QVERIFY(ini.CancellaSezione() != 0);
        QVERIFY(!QFile::exists(m_iniPath));
        ini.Scrivi(u"Comment"_s, u"1"_s);
        const QByteArray before = readBytes(m_iniPath);
        QVERIFY(ini.CancellaValore(u"Ballon"_s) != 0);
        QVERIFY(iniFor(u"Altro"_s).CancellaSezione() != 0);
        QCOMPARE(readBytes(m_iniPath), before);
    }

    void aWriteIntoAMissingFolderFails()
    {
        IniManager ini(m_dir.path() + u'/');
        ini.setNome(m_dir.filePath(u"non-esiste/Favolino.ini"_s));
        ini.setSezione(u"Opzioni"_s);
        QCOMPARE(ini.Scrivi(u"Ballon"_s, u"1"_s), 0);
        QVERIFY(!QDir(m_dir.filePath(u"non-esiste"_s)).exists());
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
    }

    void aReadOnlyFileIsLeftAsItWas_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("a file nobody may write") << 0444;
        QTest::newRow("a file without any permission") << 0;
    }

    // The folder stays writable, and replacing a file by rename needs rights on the folder, not on
    // the file. A refusal here therefore has to come from heeding the file's own permissions.
    void aReadOnlyFileIsLeftAsItWas()
    {
        QFETCH(int, mode);
        const QByteArray original = "; mia\r\n[Opzioni]\r\nBallon=1\r\n"_ba;
        QVERIFY(writeBytes(m_iniPath, original));
        QVERIFY(::chmod(QFile::encodeName(m_iniPath).constData(), static_cast<mode_t>(mode)) == 0);
        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Scrivi(u"Ballon"_s, u"0"_s), 0);
        QCOMPARE(ini.Scrivi(u"Comment"_s, u"1"_s), 0);
        QCOMPARE(ini.CancellaValore(u"Ballon"_s), 0);
        QCOMPARE(ini.CancellaSezione(), 0);
        ::chmod(QFile::encodeName(m_iniPath).constData(), 0644);
        // The mode has to be back at 0644 by now, or readBytes() could not open a file left with
        // mode 0. Hidden is in the listing below so that a temporary file with a leading dot would
        // show up.
        QCOMPARE(readBytes(m_iniPath), original);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Favolino.ini"_s});
    }

    void aFullDiskFailsTheWriteAndKeepsTheOldFile()
    {
        // The new file's bytes only reach the disk when they are flushed, at the end: a full
        // disk shows there, and an empty file must not take the old one's place.
        const QByteArray original = "; mia\r\n[Opzioni]\r\nBallon=1\r\nFontSize=20\r\n"_ba;
        QVERIFY(writeBytes(m_iniPath, original));
        IniManager ini = iniFor(u"Opzioni"_s);
        {
            // The limit belongs to this block only. The same manager writes again after it and
            // must succeed, so a failed write may not leave it stuck.
            const FileSizeLimit diskFull(0);
            QVERIFY(diskFull.isSet());
            QCOMPARE(ini.Scrivi(u"FullScreen"_s, u"1"_s), 0);
            QCOMPARE(ini.CancellaValore(u"Ballon"_s), 0);
        }
        QCOMPARE(readBytes(m_iniPath), original);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Favolino.ini"_s});
        QVERIFY(ini.Scrivi(u"FullScreen"_s, u"1"_s) != 0);
    }

    void aFolderInPlaceOfTheFileGivesDefaultsAndFailedWrites()
    {
        QVERIFY(QDir(m_dir.path()).mkdir(u"Favolino.ini"_s));
        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
        QCOMPARE(ini.Scrivi(u"Ballon"_s, u"1"_s), 0);
        QVERIFY(QFileInfo(m_iniPath).isDir());
        // init() cannot remove a folder, so it goes here. rmdir() works only on an empty one,
        // which also shows that the failed write put nothing inside.
        QVERIFY(QDir(m_dir.path()).rmdir(u"Favolino.ini"_s));
    }

    void aNamedPipeInPlaceOfTheFileIsNotWaitedOn()
    {
        // Opening a pipe for reading normally waits until someone opens it for writing. Nobody
        // does here, so a plain open would hang the test instead of failing it.
        QVERIFY(::mkfifo(QFile::encodeName(m_iniPath).constData(), 0644) == 0);
        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
        QCOMPARE(ini.Scrivi(u"Ballon"_s, u"1"_s), 0);
        QFile::remove(m_iniPath);
    }

    void writesLeaveNoTemporaryFilesBehind()
    {
        IniManager ini = iniFor(u"Opzioni"_s);
        for (int size = 10; size <= 20; ++size)
            QVERIFY(ini.Scrivi(u"FontSize"_s, QString::number(size)) != 0);
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"Favolino.ini"_s});
    }

    void aWriteReplacesTheFileRatherThanRewritingIt()
    {
        // A reader that opened the file before the write still sees a whole old file: the new
        // contents arrive by rename, never by overwriting the old bytes in place.
        IniManager ini = iniFor(u"Opzioni"_s);
        ini.Scrivi(u"Ballon"_s, u"1"_s);
        QFile openBefore(m_iniPath);
        QVERIFY(openBefore.open(QIODevice::ReadOnly));
        QVERIFY(ini.Scrivi(u"Ballon"_s, u"0"_s) != 0);
        // The open handle stays on the old file after the name has passed to the new one. With an
        // overwrite in place it would give Ballon=0, as the fresh open below does.
        QCOMPARE(openBefore.readAll(), "[Opzioni]\r\nBallon=1\r\n"_ba);
        QCOMPARE(readBytes(m_iniPath), "[Opzioni]\r\nBallon=0\r\n"_ba);
    }

    // Each row spoils one part only. Written out, the texts would mean something else: key A=B
    // with value 1 gives the line A=B=1, which reads as key A with value B=1.
    void namesAndValuesThatCouldNotBeReadBackAreRefused_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("a value with a line break")
            << u"Opzioni"_s << u"Agent"_s << u"Merlin\r\nBallon=1"_s;
        QTest::newRow("a key with a line break") << u"Opzioni"_s << u"A\nB"_s << u"1"_s;
        QTest::newRow("a section with a line break") << u"Opz\rioni"_s << u"A"_s << u"1"_s;
        QTest::newRow("a key with an equals sign") << u"Opzioni"_s << u"A=B"_s << u"1"_s;
        QTest::newRow("a key that reads as a comment") << u"Opzioni"_s << u";A"_s << u"1"_s;
        QTest::newRow("a key that reads as a section") << u"Opzioni"_s << u"[A]"_s << u"1"_s;
        QTest::newRow("an empty key") << u"Opzioni"_s << u" "_s << u"1"_s;
        // Text after the closing bracket is ignored on reading, so this header would open a
        // section named Op.
        QTest::newRow("a section with a closing bracket") << u"Op]zioni"_s << u"A"_s << u"1"_s;
    }

    void namesAndValuesThatCouldNotBeReadBackAreRefused()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        const QByteArray original = "[Opzioni]\r\nBallon=0\r\n"_ba;
        QVERIFY(writeBytes(m_iniPath, original));
        QCOMPARE(iniFor(section).Scrivi(key, value), 0);
        QCOMPARE(readBytes(m_iniPath), original);
    }
};

QTEST_GUILESS_MAIN(TestIniManager)
#include "tst_inimanager.moc"
