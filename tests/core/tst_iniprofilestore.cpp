// SPDX-License-Identifier: GPL-3.0-or-later
// The settings store with the files people really leave behind: comments, odd blanks, other
// line ends, other encodings, duplicates; and files that are no settings file at all (binary,
// huge, one endless line), which must neither crash the program nor lose their contents.
#include "core/settings/IniManager.h"

#include <QFile>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Gives IniManager files in untidy or foreign shapes and checks how they read and what a write
// leaves of them. The tests follow one path: put raw bytes at m_iniPath, go through a manager set
// to the section Opzioni, then compare the text from Leggi, the bytes of the whole file, or both.
// init() removes the file beforehand, because the tests share one folder. The rule behind the byte
// comparisons is that a write keeps the bytes of the other lines, or returns 0 and changes
// nothing.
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
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestIniProfileStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_iniPath;

    IniManager iniFor(const QString& section)
    {
        IniManager ini(m_dir.path() + u'/');
        ini.setNome(m_iniPath);
        ini.setSezione(section);
        return ini;
    }

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void init()
    {
        QVERIFY(m_dir.isValid());
        m_iniPath = m_dir.filePath(u"Favolino.ini"_s);
        QFile::remove(m_iniPath);
    }

    void handEditedFileReads_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        // Stands for the default in the expected column. It must stay the same text as the one
        // handEditedFileReads() passes to Leggi, or the rows that expect no key would fail.
        const QString none = u"<default>"_s;
        QTest::newRow("a line starting with ; is a comment")
            << "[Opzioni]\r\n;Ballon=1\r\n"_ba << u"Ballon"_s << none;
        QTest::newRow("an indented ; line is a comment too")
            << "[Opzioni]\r\n \t; Ballon=1\r\n"_ba << u"Ballon"_s << none;
        QTest::newRow("a ; after a value is part of the value")
            << "[Opzioni]\r\nAgent=Genie ; il mago\r\n"_ba << u"Agent"_s << u"Genie ; il mago"_s;
        QTest::newRow("blanks around section, key and value are ignored")
            << " [ Opzioni ] \r\n \t Ballon \t=\t 1 \t\r\n"_ba << u"Ballon"_s << u"1"_s;
        QTest::newRow("section names match in any letter case")
            << "[OPZIONI]\r\nBallon=1\r\n"_ba << u"Ballon"_s << u"1"_s;
        QTest::newRow("key names match in any letter case")
            << "[Opzioni]\r\nbAlLoN=1\r\n"_ba << u"Ballon"_s << u"1"_s;
        QTest::newRow("the first of duplicate keys wins")
            << "[Opzioni]\r\nBallon=1\r\nBallon=2\r\n"_ba << u"Ballon"_s << u"1"_s;
        QTest::newRow("the first of duplicate sections wins")
            << "[Opzioni]\r\nBallon=1\r\n[Opzioni]\r\nBallon=2\r\n"_ba << u"Ballon"_s << u"1"_s;
        // The search stays within the first matching section; later ones are not merged into it.
        // Agent is in the file, yet the default comes back.
        QTest::newRow("keys of a later duplicate section are not seen")
            << "[Opzioni]\r\nBallon=1\r\n[Opzioni]\r\nAgent=Genie\r\n"_ba << u"Agent"_s << none;
        QTest::newRow("a key of another section is not seen")
            << "[Altro]\r\nBallon=1\r\n[Opzioni]\r\n"_ba << u"Ballon"_s << none;
        QTest::newRow("a key above every section is not seen")
            << "Ballon=1\r\n[Opzioni]\r\n"_ba << u"Ballon"_s << none;
        QTest::newRow("text after the closing bracket is ignored")
            << "[Opzioni] ; le mie opzioni\r\nBallon=1\r\n"_ba << u"Ballon"_s << u"1"_s;
        QTest::newRow("a line without = is no key")
            << "[Opzioni]\r\nBallon\r\n"_ba << u"Ballon"_s << none;
        QTest::newRow("a header that lost its closing bracket still opens its section")
            << "[Opzioni\r\nBallon=1\r\n"_ba << u"Ballon"_s << u"1"_s;
        // One matching pair around the value is dropped, which leaves 16. Two rows down the marks
        // differ, so both stay as text.
        QTest::newRow("a quoted value reads without its quotes")
            << "[Opzioni]\r\nFontSize=\"16\"\r\n"_ba << u"FontSize"_s << u"16"_s;
        QTest::newRow("single quotes count too")
            << "[Opzioni]\r\nAgent='Genie'\r\n"_ba << u"Agent"_s << u"Genie"_s;
        QTest::newRow("quotes that do not match stay")
            << "[Opzioni]\r\nAgent=\"Genie'\r\n"_ba << u"Agent"_s << u"\"Genie'"_s;
        // Only the first = divides the line: Agent==Merlin= splits into Agent and =Merlin=.
        QTest::newRow("the value runs from the first =")
            << "[Opzioni]\r\nAgent==Merlin=\r\n"_ba << u"Agent"_s << u"=Merlin="_s;
        QTest::newRow("a present key with an empty value gives empty, not the default")
            << "[Opzioni]\r\nAgent=   \r\n"_ba << u"Agent"_s << QString();
        QTest::newRow("line feeds alone end lines")
            << "[Opzioni]\nBallon=1\nAgent=Genie\n"_ba << u"Agent"_s << u"Genie"_s;
        QTest::newRow("carriage returns alone end lines")
            << "[Opzioni]\rBallon=1\rAgent=Genie\r"_ba << u"Agent"_s << u"Genie"_s;
        QTest::newRow("mixed line ends all read")
            << "[Opzioni]\r\nBallon=1\rComment=1\nAgent=Genie"_ba << u"Agent"_s << u"Genie"_s;
        QTest::newRow("the last line needs no line break")
            << "[Opzioni]\r\nAgent=Genie"_ba << u"Agent"_s << u"Genie"_s;
        QTest::newRow("a UTF-8 byte-order mark does not hide the first section")
            << "\xEF\xBB\xBF[Opzioni]\r\nBallon=1\r\n"_ba << u"Ballon"_s << u"1"_s;
        QTest::newRow("UTF-8 text reads as UTF-8")
            << "[Opzioni]\r\nAgent=Perch\xC3\xA9\r\n"_ba << u"Agent"_s << u"Perché"_s;
        // In UTF-8 the byte E9 opens a longer sequence, and the blank after it breaks that
        // sequence, so the file is taken as Windows-1252. There 80 is the euro sign, which Latin-1
        // does not have, so the row tells those two apart.
        QTest::newRow("text that is not UTF-8 reads as Windows-1252")
            << "[Opzioni]\r\nAgent=Perch\xE9 5\x80\r\n"_ba << u"Agent"_s << u"Perché 5€"_s;
        QTest::newRow("a Windows-1252 key name matches in any letter case")
            << "[Opzioni]\r\nCitt\xC0=Roma\r\n"_ba << u"città"_s << u"Roma"_s;
        QTest::newRow("an empty file has nothing") << QByteArray("") << u"Ballon"_s << none;
    }

    void handEditedFileReads()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QVERIFY(writeBytes(m_iniPath, file));
        QCOMPARE(iniFor(u"Opzioni"_s).Leggi(key, u"<default>"_s), expected);
    }

    void writesPlaceLinesWhereTheyBelong_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("after");
        // The place is counted from the last key, not from the end of the section, so a note that
        // leads into the next section stays beside it.
        QTest::newRow("a new key goes after the last key, before blank lines and comments")
            << "[Opzioni]\r\nBallon=1\r\n\r\n; nota\r\n[Altro]\r\n"_ba << u"Agent"_s
            << "[Opzioni]\r\nBallon=1\r\nAgent=X\r\n\r\n; nota\r\n[Altro]\r\n"_ba;
        QTest::newRow("a new key in a section without keys goes right below its header")
            << "[Opzioni]\r\n; vuota\r\n\r\n[Altro]\r\n"_ba << u"Agent"_s
            << "[Opzioni]\r\nAgent=X\r\n; vuota\r\n\r\n[Altro]\r\n"_ba;
        QTest::newRow("a comment between keys stays where it is")
            << "[Opzioni]\r\nBallon=1\r\n; nota\r\nComment=0\r\n"_ba << u"Agent"_s
            << "[Opzioni]\r\nBallon=1\r\n; nota\r\nComment=0\r\nAgent=X\r\n"_ba;
        QTest::newRow("a new section goes at the end of the file")
            << "; solo un commento\r\n[Altro]\r\na=1\r\n\r\n"_ba << u"Agent"_s
            << "; solo un commento\r\n[Altro]\r\na=1\r\n\r\n[Opzioni]\r\nAgent=X\r\n"_ba;
        // Without the added break the header would run on behind a=1 and become part of that
        // value.
        QTest::newRow("a file without a final line break gets one before the new section")
            << "[Altro]\r\na=1"_ba << u"Agent"_s << "[Altro]\r\na=1\r\n[Opzioni]\r\nAgent=X\r\n"_ba;
        // The name stays agent, not the AGENT that was asked for, but the line is built anew: the
        // blanks around key, = and value are gone.
        QTest::newRow("an existing key is rewritten in place, keeping its spelling")
            << "[Opzioni]\r\n  agent = Genie \r\nBallon=1\r\n"_ba << u"AGENT"_s
            << "[Opzioni]\r\nagent=X\r\nBallon=1\r\n"_ba;
    }

    void writesPlaceLinesWhereTheyBelong()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, key);
        QFETCH(QByteArray, after);
        QVERIFY(writeBytes(m_iniPath, before));
        QVERIFY(iniFor(u"Opzioni"_s).Scrivi(key, u"X"_s) != 0);
        QCOMPARE(readBytes(m_iniPath), after);
    }

    void writingTheSameValueAgainChangesNoByte()
    {
        // The bare line feeds matter: a write that turned them into \r\n would keep the value and
        // still change the file.
        const QByteArray original = "[Opzioni]\nBallon=1\n"_ba;
        QVERIFY(writeBytes(m_iniPath, original));
        QVERIFY(iniFor(u"Opzioni"_s).Scrivi(u"Ballon"_s, u"1"_s) != 0);
        QCOMPARE(readBytes(m_iniPath), original);
    }

    void aBinaryFileReadsAsDefaultsAndKeepsItsLines()
    {
        // The fixed seed gives the same bytes on every run, so a failure can be repeated.
        QRandomGenerator random(20240611);
        QByteArray binary(64 * 1024, Qt::Uninitialized);
        for (char& byte : binary)
            byte = static_cast<char>(random.bounded(256));
        binary.prepend('\0'); // no accidental byte-order mark at the start
        QVERIFY(writeBytes(m_iniPath, binary));

        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
        QVERIFY(ini.Scrivi(u"Ballon"_s, u"1"_s) != 0);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"1"_s);
        // Every line keeps its bytes and its line break; the new ones take the file's first.
        const qsizetype firstBreak = binary.indexOf('\r') >= 0 && binary.indexOf('\n') >= 0
                                         ? std::min(binary.indexOf('\r'), binary.indexOf('\n'))
                                         : std::max(binary.indexOf('\r'), binary.indexOf('\n'));
        QVERIFY(firstBreak >= 0);
        // Two bytes are looked at so that \r\n is taken as one break and not as a lone \r.
        const QByteArray lineBreak =
            binary.mid(firstBreak, 2) == "\r\n"_ba ? "\r\n"_ba : binary.mid(firstBreak, 1);
        // A last line that is still open must be closed before the new header; one that already
        // ends in a break must not get a second.
        const bool endsInBreak = binary.endsWith('\r') || binary.endsWith('\n');
        QCOMPARE(readBytes(m_iniPath), binary + (endsInBreak ? QByteArray() : lineBreak) +
                                           "[Opzioni]"_ba + lineBreak + "Ballon=1"_ba + lineBreak);
    }

    void aTenMegabyteFileIsReadAndWritten()
    {
        QByteArray big;
        // The loop overshoots by less than one comment line, about 34 bytes, and the section adds
        // 21, so 100 spare bytes keep the array from growing again.
        big.reserve(10 * 1024 * 1024 + 100);
        for (int line = 0; big.size() < 10 * 1024 * 1024; ++line)
            big += "; riga di commento numero " + QByteArray::number(line) + "\r\n";
        big += "[Opzioni]\r\nBallon=1\r\n";
        QVERIFY(writeBytes(m_iniPath, big));

        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"1"_s);
        QVERIFY(ini.Scrivi(u"FontSize"_s, u"16"_s) != 0);
        // Ballon is the last key of the last section, so the new line lands at the very end and
        // the old content can be compared as one block.
        QCOMPARE(readBytes(m_iniPath), big + "FontSize=16\r\n"_ba);
    }

    void oneEndlessLineIsReadAndKept()
    {
        // There is no line break to copy from, so the new lines use \r\n, and the first one closes
        // the endless line.
        const QByteArray endless(10 * 1024 * 1024, 'x');
        QVERIFY(writeBytes(m_iniPath, endless));
        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
        QVERIFY(ini.Scrivi(u"Ballon"_s, u"1"_s) != 0);
        QCOMPARE(readBytes(m_iniPath), endless + "\r\n[Opzioni]\r\nBallon=1\r\n"_ba);
    }

    void anUtf16FileIsReadAndWrittenInUtf16()
    {
        // Saved as "Unicode" by an editor: read, and written back in UTF-16 as a whole.
        const QByteArray utf16 = "\xFF\xFE[\0O\0p\0z\0i\0o\0n\0i\0]\0\r\0\n\0"_ba;
        // The _ba literal above knows its length, so its zero bytes stay in; a conversion from a
        // plain char pointer would stop at the first one.
        QVERIFY(writeBytes(m_iniPath, utf16));
        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
        QVERIFY(ini.Scrivi(u"Ballon"_s, u"1"_s) != 0);
        // The digit 1 is spelled \x31 because \0 followed by 1 would be read as a single octal
        // escape. The added line has no second byte-order mark and puts the low byte first, like
        // the rest of the file.
        QCOMPARE(readBytes(m_iniPath), utf16 + "B\0a\0l\0l\0o\0n\0=\0\x31\0\r\0\n\0"_ba);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"1"_s);
    }

    // Bytes that do not decode (a lone surrogate in a comment, an odd byte at the end) would
    // be lost by a write: the file is read but never written, and a write says it failed.
    void anUtf16FileThatWouldLoseBytesIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("file");
        // Low byte first, 00 D8 is the unit D800, the first half of a pair; the \r after it is no
        // second half.
        QTest::newRow("lone high surrogate")
            << "\xFF\xFE;\0\x00\xD8\r\0\n\0[\0O\0p\0z\0i\0o\0n\0i\0]\0\r\0\n\0"_ba;
        // High byte first this time: DC 00 is the unit DC00, a second half with no first half
        // before it.
        QTest::newRow("lone low surrogate")
            << "\xFE\xFF\0;\xDC\x00\0\r\0\n\0[\0O\0p\0z\0i\0o\0n\0i\0]\0\r\0\n"_ba;
        // The X follows the last full unit and has no partner byte.
        QTest::newRow("odd last byte") << "\xFF\xFE[\0O\0p\0z\0i\0o\0n\0i\0]\0\r\0\n\0X"_ba;
    }

    void anUtf16FileThatWouldLoseBytesIsNeverWritten()
    {
        QFETCH(QByteArray, file);
        QVERIFY(writeBytes(m_iniPath, file));
        IniManager ini = iniFor(u"Opzioni"_s);
        QCOMPARE(ini.Leggi(u"Ballon"_s, u"0"_s), u"0"_s);
        QCOMPARE(ini.Scrivi(u"Ballon"_s, u"1"_s), 0);
        // The section is there, so deleting it would be a real change, and 0 means it was refused.
        // For an absent section the same call reports success.
        QCOMPARE(ini.CancellaSezione(), 0);
        QCOMPARE(readBytes(m_iniPath), file);
    }
};

QTEST_GUILESS_MAIN(TestIniProfileStore)
#include "tst_iniprofilestore.moc"
