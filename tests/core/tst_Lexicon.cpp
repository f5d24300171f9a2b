// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lexicon/Lexicon.h"
#include "core/lexicon/LexiconFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks how pronunciation entries replace parts of a text and how a list of them is kept in a
// file. The table-driven tests build a list, or parse raw bytes into one, and compare the result
// with the expected words or entries; the others change a list in place or save and load files in
// a temporary folder. Each test makes its own lists and files, so none depends on another having
// run. The declaration below lets a list of entries be a column of test data.
Q_DECLARE_METATYPE(QList<LexiconEntry>)

// The user's pronunciation list: where its entries apply to the spoken words, and its file.
class TestLexicon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void entriesApplyWhereTheySay_data();
    void entriesApplyWhereTheySay();
    void changesNameTheCharactersTheyReplace();
    void aListKeepsItsLimits();
    void aFileIsReadLineByLine_data();
    void aFileIsReadLineByLine();
    void whatIsSavedIsReadBack();
    void filesThatCannotBeAListReadAsNone();
};

namespace {

// Without the two flags the entry applies to whole words in any capitals, which is also how a file
// line without options is read.
LexiconEntry entry(const QString& written, const QString& spoken, bool wholeWord = true,
                   bool matchCase = false)
{
    return {written, spoken, wholeWord, matchCase};
}

} // namespace

void TestLexicon::entriesApplyWhereTheySay_data()
{
    QTest::addColumn<QList<LexiconEntry>>("entries");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("spoken");

    const QList<LexiconEntry> pope{entry(u"Paolo VI"_s, u"Paolo sesto"_s)};
    QTest::newRow("a name with its numeral")
        << pope << u"Il papa Paolo VI visitò Roma."_s << u"Il papa Paolo sesto visitò Roma."_s;
    // The first eight characters of "Paolo VII" equal the written form, but another letter follows
    // them, so only the second name is replaced.
    QTest::newRow("not inside a longer word")
        << pope << u"Paolo VII e Paolo VI"_s << u"Paolo VII e Paolo sesto"_s;
    const QList<LexiconEntry> onu{entry(u"ONU"_s, u"o enne u"_s)};
    // An apostrophe and a comma count as the edge of a word, though no blank stands on either side
    // of "ONU".
    QTest::newRow("after an apostrophe and before a comma")
        << onu << u"l'ONU, la NATO"_s << u"l'o enne u, la NATO"_s;
    QTest::newRow("any capitals by default") << onu << u"onu"_s << u"o enne u"_s;
    QTest::newRow("a longer word is left alone") << onu << u"ONUS"_s << u"ONUS"_s;
    QTest::newRow("the same capitals when asked")
        << QList<LexiconEntry>{entry(u"ONU"_s, u"o enne u"_s, true, true)} << u"Onu e ONU"_s
        << u"Onu e o enne u"_s;
    // With wholeWord off both "Ph" and "ph" are replaced. The spoken form goes in exactly as
    // written, so the capital of "Ph" is lost.
    QTest::newRow("anywhere, also inside words")
        << QList<LexiconEntry>{entry(u"ph"_s, u"f"_s, false)} << u"Philosophia"_s << u"filosofia"_s;
    // Both entries fit at the start of the text. The longer one must win although the shorter one
    // comes first in the list.
    QTest::newRow("the longest written form wins")
        << QList<LexiconEntry>{entry(u"S."_s, u"san"_s), entry(u"S. Pietro"_s, u"san Piero"_s)}
        << u"S. Pietro e S. Marco"_s << u"san Piero e san Marco"_s;
    // The "b" that replaces "a" must not become "c" in turn: replacements are looked up in the
    // original words only.
    QTest::newRow("a spoken form is not looked up again")
        << QList<LexiconEntry>{entry(u"a"_s, u"b"_s), entry(u"b"_s, u"c"_s)} << u"a b"_s
        << u"b c"_s;
    // The edge of a word cannot be defined by letters alone, since this form starts with a mark
    // and has a blank before it.
    QTest::newRow("a form beginning with a mark")
        << QList<LexiconEntry>{entry(u"#1"_s, u"numero uno"_s)} << u"il #1 della lista"_s
        << u"il numero uno della lista"_s;
    QTest::newRow("an accent mended") << QList<LexiconEntry>{entry(u"perchè"_s, u"perché"_s)}
                                      << u"Perchè no?"_s << u"perché no?"_s;
    // An empty spoken form is a valid entry, unlike an empty written one. The blanks on both sides
    // of the removed word stay, so two are left.
    QTest::newRow("a word made silent") << QList<LexiconEntry>{entry(u"[sic]"_s, QString())}
                                        << u"disse [sic] così"_s << u"disse  così"_s;
    QTest::newRow("no list, no change") << QList<LexiconEntry>{} << u"ONU"_s << u"ONU"_s;
}

void TestLexicon::entriesApplyWhereTheySay()
{
    QFETCH(QList<LexiconEntry>, entries);
    QFETCH(QString, words);
    QFETCH(QString, spoken);
    QCOMPARE(Lexicon(entries).spoken(words), spoken);
}

void TestLexicon::changesNameTheCharactersTheyReplace()
{
    const Lexicon lexicon({entry(u"ONU"_s, u"o enne u"_s), entry(u"Lee"_s, u"Li"_s)});
    // Each change holds a start, a length and the spoken form. Positions count in the original
    // text: "Lee" is at 8 even though "o enne u" is five characters longer than the "ONU" before
    // it.
    const QList<Lexicon::Change> expected{{2, 3, u"o enne u"_s}, {8, 3, u"Li"_s}};
    QCOMPARE(lexicon.changes(u"l'ONU e Lee."_s), expected);
}

void TestLexicon::aListKeepsItsLimits()
{
    Lexicon lexicon;
    // The blanks are dropped before the check, so this written form is empty and is refused.
    QVERIFY(!lexicon.add(entry(u"  "_s, u"niente"_s)));
    // One character over the limit is enough for a refusal, for the written form here and for the
    // spoken form below.
    QVERIFY(!lexicon.add(entry(QString(Lexicon::maxWrittenLength + 1, u'a'), u"a"_s)));
    QVERIFY(!lexicon.add(entry(u"a"_s, QString(Lexicon::maxSpokenLength + 1, u'a'))));
    QVERIFY(lexicon.add(entry(u" ONU "_s, u"onu"_s)));
    QCOMPARE(lexicon.entries().constFirst().written, u"ONU"_s); // blanks around are dropped
    // The same written form (any capitals) takes the earlier one's place.
    QVERIFY(lexicon.add(entry(u"onu"_s, u"o enne u"_s)));
    QCOMPARE(lexicon.entries().size(), 1);
    QCOMPARE(lexicon.spoken(u"ONU"_s), u"o enne u"_s);
    // An imported list merges the same way, and is searchable at once.
    QCOMPARE(lexicon.addAll(
                 {entry(u"Onu"_s, u"onu"_s), entry(u""_s, u"x"_s), entry(u"FAO"_s, u"fao"_s)}),
             1);
    QCOMPARE(lexicon.spoken(u"l'ONU e la FAO"_s), u"l'onu e la fao"_s);

    QList<LexiconEntry> many;
    // The loop runs up to and including maxEntries, so it offers one entry more than a list holds
    // and the last one is left out.
    for (int i = 0; i <= Lexicon::maxEntries; ++i)
        many.append(entry(u"parola%1"_s.arg(i), u"p"_s));
    Lexicon full(many);
    QCOMPARE(full.entries().size(), Lexicon::maxEntries);
    QVERIFY(!full.add(entry(u"ancora"_s, u"a"_s)));
    QVERIFY(full.add(entry(u"parola0"_s, u"zero"_s))); // a change still fits
    // "parola5000" was the entry too many, so it is unchanged. It also begins with the listed
    // "parola500", which must not apply inside the longer word.
    QCOMPARE(full.spoken(u"parola0 parola4999 parola5000"_s), u"zero p parola5000"_s);
}

void TestLexicon::aFileIsReadLineByLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QList<LexiconEntry>>("entries");
    QTest::addColumn<int>("skipped");

    // The third field holds the options: "maiuscole" sets matchCase and "ovunque" clears
    // wholeWord. Comments and blank lines do not count as skipped.
    QTest::newRow("tabs, options, comments and blank lines")
        << "# Lessico\n\nPaolo VI\tPaolo sesto\nONU\to enne u\tmaiuscole\nph\tf\tovunque maiuscole\n"_ba
        << QList<LexiconEntry>{entry(u"Paolo VI"_s, u"Paolo sesto"_s),
                               entry(u"ONU"_s, u"o enne u"_s, true, true),
                               entry(u"ph"_s, u"f"_s, false, true)}
        << 0;
    QTest::newRow("typed by hand with an equals sign, Windows line ends")
        << "gnocchi = gnòcchi\r\nLee = Li\r\n"_ba
        << QList<LexiconEntry>{entry(u"gnocchi"_s, u"gnòcchi"_s), entry(u"Lee"_s, u"Li"_s)} << 0;
    // The byte E8 followed by a tab is not valid UTF-8, so the text has to be decoded as
    // Windows-1252 for the accents to come out right.
    QTest::newRow("saved by an old Windows editor (Windows-1252)")
        << "perch\xe8\tperch\xe9\n"_ba << QList<LexiconEntry>{entry(u"perchè"_s, u"perché"_s)} << 0;
    QTest::newRow("a byte-order mark") << "\xef\xbb\xbf"
                                          "ONU\tonu\n"_ba
                                       << QList<LexiconEntry>{entry(u"ONU"_s, u"onu"_s)} << 0;
    // The three skipped lines have no separator, nothing before the tab, and a written form of 200
    // characters. The good line among them is still read.
    QTest::newRow("lines that are no entry are counted and skipped")
        << "solo una parola\n\tsenza scritto\nONU\tonu\n"_ba + QByteArray(200, 'x') + "\ty\n"_ba
        << QList<LexiconEntry>{entry(u"ONU"_s, u"onu"_s)} << 3;
    QTest::newRow("binary rubbish")
        << "\x00\x01\x02\xff\xfe\n\x7f"_ba << QList<LexiconEntry>{} << 1;
}

void TestLexicon::aFileIsReadLineByLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QList<LexiconEntry>, entries);
    QFETCH(int, skipped);
    const LexiconFile::ReadResult read = LexiconFile::parse(bytes);
    QCOMPARE(read.lexicon.entries(), entries);
    QCOMPARE(read.skippedLines, skipped);
    QVERIFY(!read.tooLarge);
}

void TestLexicon::whatIsSavedIsReadBack()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A tab or a line break typed into a field cannot break the file's lines.
    const Lexicon lexicon({entry(u"Paolo VI"_s, u"Paolo sesto"_s),
                           entry(u"ONU"_s, u"o enne u"_s, true, true),
                           entry(u"ph"_s, u"f"_s, false, false), entry(u"a = b"_s, u"a\tb\nc"_s)});
    // The subfolder does not exist yet, so saving has to create it.
    const QString path = folder.filePath(u"nuova cartella/lessico.txt"_s);
    QVERIFY(LexiconFile::save(path, lexicon));
    const LexiconFile::ReadResult read = LexiconFile::load(path);
    QCOMPARE(read.skippedLines, 0);
    QCOMPARE(read.lexicon.entries().size(), 4);
    QCOMPARE(read.lexicon.entries().mid(0, 3), lexicon.entries().mid(0, 3));
    // The written form contains an equals sign, which can also separate fields, yet it must come
    // back whole. The tab and the line break in the spoken form come back as blanks.
    QCOMPARE(read.lexicon.entries().at(3), entry(u"a = b"_s, u"a b c"_s));
    QVERIFY(LexiconFile::format(read.lexicon).startsWith("# Lessico di Favolino"));
}

void TestLexicon::filesThatCannotBeAListReadAsNone()
{
    QTemporaryDir folder;
    QVERIFY(LexiconFile::load(folder.filePath(u"mancante.txt"_s)).lexicon.isEmpty());
    // A missing file is simply an empty list, while a path that exists but cannot be read as a
    // file is reported as unreadable.
    QVERIFY(!LexiconFile::load(folder.filePath(u"mancante.txt"_s)).unreadable);

    const QString large = folder.filePath(u"grande.txt"_s);
    QFile file(large);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Resizing makes the file one byte too long without writing any content.
    QVERIFY(file.resize(LexiconFile::maxFileBytes + 1));
    file.close();
    const LexiconFile::ReadResult read = LexiconFile::load(large);
    QVERIFY(read.tooLarge);
    QVERIFY(read.lexicon.isEmpty());
    QVERIFY(LexiconFile::parse(QByteArray(LexiconFile::maxFileBytes + 1, 'a')).tooLarge);

    // A folder in the place of the file.
    QVERIFY(LexiconFile::load(folder.path()).unreadable);
    QVERIFY(!LexiconFile::save(folder.path(), Lexicon({entry(u"a"_s, u"b"_s)})));
}

QTEST_GUILESS_MAIN(TestLexicon)
#include "tst_Lexicon.moc"
