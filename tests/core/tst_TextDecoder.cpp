// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/BinaryFileDetector.h"
#include "core/text/TextDecoder.h"
#include "core/text/TextFileReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The text in UTF-16 without a byte-order mark.
QByteArray utf16(const QString& text, bool littleEndian)
{
    QByteArray bytes;
    // Goes through UTF-16 code units, so a character beyond the basic plane gives its two
    // surrogates in order. For "è", U+00E8, the low byte is E8 and the high byte 00: little-endian
    // writes E8 00, big-endian 00 E8.
    for (const QChar c : text) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

// A file that cannot be opened gives no bytes, just like an empty one. plainlyNotText() checks for
// this, so a missing sample fails its row.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Tests the way from bytes to text at three levels: the checks on raw bytes (IsStrictUtf8,
// Windows1252ToUnicode, IsPlainlyNotText), DecodeText, which turns bytes into a QString, and
// ReadTextFile, which does this for a path and gives std::nullopt when there is no text to be had.
class TestTextDecoder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decodes_data();
    void decodes();
    void strictUtf8_data();
    void strictUtf8();
    void windows1252Table_data();
    void windows1252Table();
    void controlCharactersBecomeBlanks();
    void anyByteSequenceDecodes();
    void readsAFileWhole();
    void readingFailsWithoutAReadableFile();
    void plainlyNotText_data();
    void plainlyNotText();
    void everyRealTextIsRead_data();
    void everyRealTextIsRead();
};

void TestTextDecoder::decodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain ASCII") << "Uno. Due.\r\n"_ba << u"Uno. Due.\r\n"_s;
    QTest::newRow("UTF-8 without a mark")
        << "Perch\xC3\xA9 \xC2\xABs\xC3\xAC\xC2\xBB"_ba << u"Perché «sì»"_s;
    QTest::newRow("UTF-8 with its mark, which is dropped")
        << "\xEF\xBB\xBF\xC3\x88 qui"_ba << u"È qui"_s;
    // The length is given because the bytes contain NULs; built from the pointer alone, the array
    // would end at the first one. Two bytes of mark and five characters of two bytes make 12.
    QTest::newRow("UTF-16 LE with its mark")
        << QByteArray("\xFF\xFE\xC8\x00 \x00q\x00u\x00i\x00", 12) << u"È qui"_s;
    QTest::newRow("UTF-16 BE with its mark")
        << QByteArray("\xFE\xFF\x00\xC8\x00 \x00q\x00u\x00i", 12) << u"È qui"_s;
    // The units are D83D and DC8A: 0x10000 + (0x3D << 10) + 0x8A = 0x1F48A.
    QTest::newRow("UTF-16 LE beyond the basic plane")
        << QByteArray("\xFF\xFE\x3D\xD8\x8A\xDC", 6) << u"\U0001F48A"_s;
    QTest::newRow("only a UTF-8 mark gives an empty text") << "\xEF\xBB\xBF"_ba << QString();
    QTest::newRow("only a UTF-16 mark gives an empty text") << "\xFF\xFE"_ba << QString();
    QTest::newRow("no bytes") << QByteArray() << QString();
    QTest::newRow("Windows-1252 accents when the bytes are not UTF-8")
        << "perch\xE9 citt\xE0 \xC8"_ba << u"perché città È"_s;
    QTest::newRow("Windows-1252 apostrophe and dash")
        << "l\x92orco \x97 disse"_ba << u"l’orco — disse"_s;
    // C3 A8 alone would be a valid "è", but the E8 at the end has no continuation bytes. The
    // encoding is chosen for the text as a whole, so the first pair is read as two letters, "Ã"
    // and "¨".
    QTest::newRow("one bad byte makes the whole text Windows-1252")
        << "\xC3\xA8 poi \xE8"_ba << u"Ã¨ poi è"_s;
    // The mark settles the encoding, so a bad byte no longer leads to Windows-1252, where FF would
    // be "ÿ". The literal is split because "a" and "b" are hex digits and would be taken into the
    // escape before them.
    QTest::newRow("malformed UTF-8 after a UTF-8 mark becomes replacement characters")
        << "\xEF\xBB\xBF"
           "a\xFF"
           "b"_ba
        << u"a\uFFFDb"_s;
    // After the mark come two whole units and a single byte. That byte is not dropped silently but
    // shows as U+FFFD.
    QTest::newRow("an odd last byte of UTF-16 becomes a replacement character")
        << QByteArray("\xFF\xFEO\x00K\x00!", 7) << u"OK\uFFFD"_s;
    // D800 needs a low surrogate after it, but "x" follows. Only the lone surrogate is replaced
    // and the "x" is kept.
    QTest::newRow("a lone UTF-16 surrogate becomes a replacement character")
        << QByteArray("\xFF\xFE\x00\xD8x\x00", 6) << u"\uFFFDx"_s;
    QTest::newRow("UTF-16 LE without a mark, as editors save it")
        << utf16(u"Ciao. Come stai?\r\nBene, città!"_s, true)
        << u"Ciao. Come stai?\r\nBene, città!"_s;
    QTest::newRow("UTF-16 BE without a mark")
        << utf16(u"Perché è così?\n"_s, false) << u"Perché è così?\n"_s;
    // The six NUL bytes are three more UTF-16 units, hence three blanks and not six.
    QTest::newRow("UTF-16 LE without a mark, with NUL padding after it")
        << utf16(u"Fine."_s, true) + QByteArray(6, '\0') << u"Fine.   "_s;
    // NUL bytes alone must not make a text UTF-16, even when they outnumber the letters. Each one
    // becomes a blank, so the stray NUL and the space after it give two blanks.
    QTest::newRow("a Windows-1252 tale with a stray NUL and NUL padding stays Windows-1252")
        << "C'era una volta\0 una donnina.\r\nFine citt\xE0.\r\n"_ba + QByteArray(512, '\0')
        << u"C'era una volta  una donnina.\r\nFine città.\r\n"_s + QString(512, u' ');
}

void TestTextDecoder::decodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(DecodeText(bytes), text);
}

// These verdicts matter to DecodeText: without a mark, bytes that fail here are read as
// Windows-1252, as the rows of decodes_data() show.
void TestTextDecoder::strictUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");
    QTest::newRow("ASCII is UTF-8") << "abc"_ba << true;
    QTest::newRow("two, three and four byte forms")
        << "\xC3\xA8\xE2\x80\x94\xF0\x9F\x92\x8A"_ba << true;
    QTest::newRow("the last character, U+10FFFF") << "\xF4\x8F\xBF\xBF"_ba << true;
    // C0 AF would decode to U+002F, which has a one-byte form. Strict UTF-8 accepts only the
    // shortest form, and the three-byte E0 80 AF below fails for the same reason.
    QTest::newRow("an overlong slash") << "\xC0\xAF"_ba << false;
    QTest::newRow("an overlong three-byte form") << "\xE0\x80\xAF"_ba << false;
    // ED A0 80 would give U+D800, a value reserved for UTF-16 surrogates.
    QTest::newRow("an encoded surrogate") << "\xED\xA0\x80"_ba << false;
    // This would be U+110000, one past the last character in the row above.
    QTest::newRow("beyond U+10FFFF") << "\xF4\x90\x80\x80"_ba << false;
    QTest::newRow("a lone continuation byte") << "a\x80"_ba << false;
    QTest::newRow("a sequence cut short at the end") << "ok\xE2\x80"_ba << false;
    // E0 opens a three-byte sequence, but the text ends there. An accented last letter is enough
    // to show that the text is not UTF-8.
    QTest::newRow("a Windows-1252 accent") << "citt\xE0"_ba << false;
}

void TestTextDecoder::strictUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);
    QCOMPARE(IsStrictUtf8(bytes), valid);
}

void TestTextDecoder::windows1252Table_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<int>("codePoint");
    QTest::newRow("0x80 is the euro sign") << 0x80 << 0x20AC;
    QTest::newRow("0x85 is the ellipsis") << 0x85 << 0x2026;
    QTest::newRow("0x92 is the right single quote") << 0x92 << 0x2019;
    QTest::newRow("0x93 and 0x94 are curly double quotes") << 0x93 << 0x201C;
    QTest::newRow("0x94 closes them") << 0x94 << 0x201D;
    QTest::newRow("0x96 is the en dash") << 0x96 << 0x2013;
    QTest::newRow("0x97 is the em dash") << 0x97 << 0x2014;
    QTest::newRow("0x9F is Y with diaeresis") << 0x9F << 0x0178;
    // The table gives the five undefined bytes their own number, so every byte has a result.
    // DecodeText later turns these control codes into blanks, as controlCharactersBecomeBlanks()
    // checks.
    QTest::newRow("undefined 0x81 keeps its number") << 0x81 << 0x81;
    QTest::newRow("undefined 0x8D keeps its number") << 0x8D << 0x8D;
    QTest::newRow("undefined 0x8F keeps its number") << 0x8F << 0x8F;
    QTest::newRow("undefined 0x90 keeps its number") << 0x90 << 0x90;
    QTest::newRow("undefined 0x9D keeps its number") << 0x9D << 0x9D;
    QTest::newRow("0xAB is the opening guillemet") << 0xAB << 0xAB;
    QTest::newRow("0xE8 is e grave") << 0xE8 << 0xE8;
    QTest::newRow("0xFF is y with diaeresis") << 0xFF << 0xFF;
}

void TestTextDecoder::windows1252Table()
{
    QFETCH(int, byte);
    QFETCH(int, codePoint);
    // Both sides are compared as int, so a failed row prints numbers. The cast to unsigned char
    // keeps values from 0x80 up positive.
    QCOMPARE(int(Windows1252ToUnicode(static_cast<unsigned char>(byte))), codePoint);
}

void TestTextDecoder::controlCharactersBecomeBlanks()
{
    // Tab, CR and LF stay. NUL, 0B, 0C, 1B and 7F each become one blank, so the text keeps its
    // length of 12.
    QCOMPARE(DecodeText(QByteArray("a\0b\tc\r\nd\x0B\x0C\x1B\x7F", 12)), u"a b\tc\r\nd    "_s);
    // Undefined Windows-1252 bytes are C1 control codes: blanks as well.
    QCOMPARE(DecodeText("x\x81y\xE8"_ba), u"x yè"_s);
    // The rule also holds for UTF-16: the unit 0000 after the mark becomes one blank, not two.
    QCOMPARE(DecodeText(QByteArray("\xFF\xFE\x00\x00Z\x00", 6)), u" Z"_s);
    const QByteArray padded = "Fine.\r\n"_ba + QByteArray(512, '\0');
    QCOMPARE(DecodeText(padded), u"Fine.\r\n"_s + QString(512, u' '));
}

void TestTextDecoder::anyByteSequenceDecodes()
{
    // Every single byte, every pair of bytes after each mark: no crash, and nothing but tab, CR
    // and LF below the blank.
    const QList<QByteArray> marks{QByteArray(), "\xEF\xBB\xBF"_ba, "\xFF\xFE"_ba, "\xFE\xFF"_ba};
    for (const QByteArray& mark : marks) {
        for (int first = 0; first < 256; ++first) {
            // The second byte goes up in steps of 7, which gives 37 values from 0 to 252. With 256
            // first bytes and four marks that makes 37,888 short texts.
            for (int second = 0; second < 256; second += 7) {
                const QByteArray bytes =
                    mark + QByteArray(1, char(first)) + QByteArray(1, char(second));
                const QString text = DecodeText(bytes);
                for (const QChar c : text) {
                    const bool allowedControl = c == u'\t' || c == u'\r' || c == u'\n';
                    // On failure the message shows the input bytes in hex, mark included, since
                    // the decoded text would not tell which bytes led to it.
                    QVERIFY2(allowedControl || c.unicode() >= 0x20, bytes.toHex().constData());
                }
            }
        }
    }
}

void TestTextDecoder::readsAFileWhole()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath(u"La volpe.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The literal is split after BF and AB because the "C" that follows is a hex digit and would
    // become part of the escape.
    file.write("\xEF\xBB\xBF"
               "C'era una volta.\r\n\xC2\xAB"
               "Ciao!\xC2\xBB"_ba);
    // Closing writes out what QFile has buffered. ReadTextFile opens the path on its own and might
    // otherwise find less than the whole text.
    file.close();
    QCOMPARE(ReadTextFile(path), std::optional<QString>(u"C'era una volta.\r\n«Ciao!»"_s));

    const QString emptyPath = folder.filePath(u"vuoto.txt"_s);
    QFile empty(emptyPath);
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    // An empty file is a success with an empty text. Callers can tell it from a failure, which is
    // std::nullopt.
    QCOMPARE(ReadTextFile(emptyPath), std::optional<QString>(QString()));
}

void TestTextDecoder::readingFailsWithoutAReadableFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QCOMPARE(ReadTextFile(QString()), std::nullopt);
    QCOMPARE(ReadTextFile(folder.filePath(u"manca.txt"_s)), std::nullopt);
    // A folder has a valid path and exists, yet it must give no text.
    QCOMPARE(ReadTextFile(folder.path()), std::nullopt);

    const QString pipe = folder.filePath(u"tubo.txt"_s);
    // Opening a named pipe for reading normally blocks until someone opens it for writing. Nobody
    // does here, so a reader that simply opened the path would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QCOMPARE(ReadTextFile(pipe), std::nullopt); // and it does not wait for a writer

    const QString locked = folder.filePath(u"chiuso.txt"_s);
    QFile file(locked);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("segreto");
    file.close();
    QVERIFY(file.setPermissions(QFileDevice::Permissions()));
    // An administrator can open the file in spite of its permissions, so the last check would fail
    // for no fault of the reader. The checks above have already run by then.
    if (QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");
    QCOMPARE(ReadTextFile(locked), std::nullopt);
}

void TestTextDecoder::plainlyNotText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("notText");

    // A linear congruential generator with a fixed seed, so every run gets the same 4000 bytes.
    // The unsigned arithmetic wraps at 32 bits, and the top byte is taken because the low bits of
    // such a generator repeat after short periods.
    const QByteArray noise = [] {
        QByteArray bytes;
        quint32 state = 12345;
        for (int i = 0; i < 4000; ++i) {
            state = state * 1103515245U + 12345U;
            bytes += char(state >> 24);
        }
        return bytes;
    }();
    QTest::newRow("a PNG picture")
        << fileBytes(QStringLiteral(FAVOLINO_TESTDATA_DIR "/bad/afl_not_kitty.png.renamed.txt"))
        << true;
    QTest::newRow("a JPEG picture") << "\xFF\xD8\xFF\xE0\x00\x10JFIF"_ba + noise << true;
    QTest::newRow("a ZIP archive") << "PK\x03\x04\x14\x00"_ba + noise << true;
    QTest::newRow("a gzip archive") << "\x1F\x8B\x08\x00"_ba + noise << true;
    QTest::newRow("a program") << fileBytes(u"/bin/true"_s) << true;
    // This row and the RTF one hold no control bytes apart from line feeds, so they cannot be
    // refused for those. What marks them is how they begin.
    QTest::newRow("a PDF document") << "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n"_ba << true;
    QTest::newRow("an RTF document") << "{\\rtf1\\ansi C'era una volta.}"_ba << true;
    QTest::newRow("data of no known kind, full of control bytes") << noise << true;

    QTest::newRow("a plain text") << "C'era una volta un re.\r\n"_ba << false;
    QTest::newRow("a text with form feeds between its pages")
        << "Pagina uno.\f\r\nPagina due.\f"_ba << false;
    // 8 control bytes in 2008 are about 0.4 percent: a few of them must not cost the user the
    // whole text.
    QTest::newRow("a few stray control characters in a long text")
        << QByteArray(2000, 'a') + QByteArray(8, '\x01') << false;
    QTest::newRow("UTF-16 without a mark") << utf16(u"Ciao. Come stai?\r\n"_s, true) << false;
    // 512 of the 519 bytes are NUL, so NULs cannot be counted like other control bytes, or this
    // tale would be refused together with the noise.
    QTest::newRow("a tale padded with NUL bytes")
        << "Fine.\r\n"_ba + QByteArray(512, '\0') << false;
    QTest::newRow("nothing at all") << QByteArray() << false;
}

void TestTextDecoder::plainlyNotText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, notText);
    // Only the row that expects text may have no bytes. If the picture or the program could not be
    // read, the row stops here with a clear cause.
    QVERIFY(!bytes.isEmpty() || !notText);
    QCOMPARE(IsPlainlyNotText(bytes), notText);

    // The file reader refuses what is not a text, and reads the rest.
    QTemporaryDir folder;
    const QString path = folder.filePath(u"storia.txt"_s);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // The same bytes must get the same verdict through a file with a .txt name, so the name does
    // not make a picture readable. The empty row also counts as read.
    QCOMPARE(ReadTextFile(path).has_value(), !notText);
}

void TestTextDecoder::everyRealTextIsRead_data()
{
    QTest::addColumn<QString>("path");
    for (const QString& folder : {u"texts"_s, u"bad"_s}) {
        const QDir dir(QStringLiteral(FAVOLINO_TESTDATA_DIR) + u'/' + folder);
        // Each text file gets a row of its own, named after the file, so a new sample is covered
        // by putting it in the folder. The picture renamed to .txt is left out here because
        // plainlyNotText() expects it to be refused.
        for (const QString& name : dir.entryList({u"*.txt"_s}, QDir::Files))
            if (!name.contains(u".png."_s))
                QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
}

// Beyond being read at all, a text of more than 100 characters must have fewer than two thirds
// blanks: one of 300 characters fails from 200 blanks on. Shorter texts are not judged this way,
// since a few blanks would weigh too much in them.
void TestTextDecoder::everyRealTextIsRead()
{
    QFETCH(QString, path);
    const std::optional<QString> text = ReadTextFile(path);
    // QVERIFY leaves the function when the file was refused, so the optional is not dereferenced
    // without a value below.
    QVERIFY(text.has_value());
    // Read as letters, not one letter and a blank after another as a wrong UTF-16 guess gives.
    if (text->size() > 100)
        QVERIFY(!text->contains(u"C i a"_s) && text->count(u' ') * 3 < text->size() * 2);
}

QTEST_GUILESS_MAIN(TestTextDecoder)
#include "tst_TextDecoder.moc"
