// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads whole files from the test data with ReadTextFile, turns them into scripts with
// BuildSpeechScript, and compares the number of sentences with known counts. Two tables drive
// this: one of stories, also split by the smart rules, and one of damaged or odd files. The other
// two tests look at the characters themselves, after decoding and after NULs were added.
// ReadTextFile gives no value for a file it refuses and an empty text for one without content, so
// the tests check the optional before they use it.
const QString sentenceDelimiters = u".\r\n"_s;

// The folder comes from a macro that the build has to define as a string literal.
QString testData(const QString& relativePath)
{
    return QStringLiteral(FAVOLINO_TESTDATA_DIR) + u'/' + relativePath;
}

} // namespace

// Real stories and hostile files, read and scripted as the reading does it.
class TestRealTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storiesHaveTheirSentences_data();
    void storiesHaveTheirSentences();
    void windows1252StoriesKeepTheirPunctuation();
    void badFilesGiveSentencesOrNothing_data();
    void badFilesGiveSentencesOrNothing();
    void nulPaddingAddsNoSentence();
};

void TestRealTexts::storiesHaveTheirSentences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sentences");
    QTest::addColumn<QString>("firstSentence");
    // With the smart rules: only full stops in numbers, abbreviations and initials, suspensions,
    // dialogue tags and numbered steps, and lone closing marks, differ.
    QTest::addColumn<int>("smartSentences");

    QTest::newRow("a short Windows-1252 tale")
        << u"texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"_s << 20 << u"XXXVIII"_s
        << 20;
    QTest::newRow("a UTF-8 tale with a byte-order mark")
        << u"texts/fiaba_il_topo__novellaja_XLI.utf8bom-crlf.txt"_s << 41 << u"XLI"_s << 41;
    // The first row where the rules differ: one full stop or line break that ends a sentence by
    // the plain rules does not do so by the smart ones, giving 160 instead of 161.
    QTest::newRow("a UTF-8 tale with LF lines and no final newline")
        << u"texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s << 161 << u"NOVELLA I"_s << 160;
    QTest::newRow("a Windows-1252 story with curly apostrophes and dashes")
        << u"texts/racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt"_s << 339 << u"IX"_s
        << 333;
    QTest::newRow("a whole book of stories")
        << u"texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"_s << 5841 << u"[Copertina]"_s
        << 5732;
}

void TestRealTexts::storiesHaveTheirSentences()
{
    QFETCH(QString, file);
    QFETCH(int, sentences);
    QFETCH(QString, firstSentence);

    const std::optional<QString> text = ReadTextFile(testData(file));
    if (sentences < 0) {
        QVERIFY2(!text.has_value(), qPrintable(file));
        return;
    }
    QVERIFY2(text.has_value(), qPrintable(file));
    StringTokenizer tokenizer;
    const ReadingScript script = BuildSpeechScript(tokenizer, *text, sentenceDelimiters);
    QCOMPARE(script.SpeechScript.size(), sentences);
    // LastSentence is an index counted from 0, so 20 sentences give 19.
    QCOMPARE(script.LastSentence, sentences - 1);
    QCOMPARE(SentenceOfEntry(script.SpeechScript.first()), firstSentence);
    // Splitting alone and building the script must agree on the number of sentences, or an index
    // into one would not fit the other.
    QCOMPARE(SplitSentences(tokenizer, *text, sentenceDelimiters).size(), sentences);
    QFETCH(int, smartSentences);
    QCOMPARE(
        BuildSpeechScript(tokenizer, *text, sentenceDelimiters, SplittingRules::Smart).LastSentence,
        smartSentences - 1);

    // Every character of the text that is not a delimiter is counted once.
    qsizetype sentenceCharacters = 0;
    // Delimiters are left out of the count because splitting removes them from the sentences.
    for (const QChar c : *text)
        sentenceCharacters += sentenceDelimiters.contains(c) ? 0 : 1;
    // The script also counts the number each sentence carries as its bookmark, starting from 1.
    // For 20 sentences that is 9 numbers of one digit and 11 of two, so 9 + 22 = 31 characters on
    // top of the text.
    qsizetype bookmarkDigits = 0;
    for (int n = 1; n <= sentences; ++n)
        bookmarkDigits += QString::number(n).size();
    QCOMPARE(script.CumulativeLength.last(), sentenceCharacters + bookmarkDigits);
}

// Windows-1252 keeps the curly apostrophe and the long dash at bytes that Latin-1 uses for control
// characters, so decoding as Latin-1 would lose them. Decoding as UTF-8 would leave replacement
// characters instead.
void TestRealTexts::windows1252StoriesKeepTheirPunctuation()
{
    const std::optional<QString> text = ReadTextFile(
        testData(u"texts/racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt"_s));
    QVERIFY(text.has_value());
    QVERIFY(text->contains(u'’'));
    QVERIFY(text->contains(u'—'));
    QVERIFY(text->contains(u"è"_s));
    QVERIFY(!text->contains(QChar::ReplacementCharacter));
}

void TestRealTexts::badFilesGiveSentencesOrNothing_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("sentences");

    // 0 means the file is accepted as a text without sentences, which is not the same as being
    // refused.
    QTest::newRow("an empty file is empty") << u"bad/empty.txt"_s << 0;
    QTest::newRow("only full stops, line breaks, blanks and a tab is empty")
        << u"bad/only-separators-no-sentence.txt"_s << 0;
    QTest::newRow("only a UTF-8 byte-order mark is empty") << u"bad/utf8-bom-only.txt"_s << 0;
    // The same count as the UTF-8 file of this tale in the table of stories, so the encoding must
    // not change the splitting.
    QTest::newRow("a UTF-16 tale has the sentences of its UTF-8 twin")
        << u"bad/il_topo.utf16le-bom-crlf.txt"_s << 41;
    QTest::newRow("one sentence of 100,000 characters is one sentence")
        << u"bad/one-sentence-100000-chars.utf8.txt"_s << 1;
    QTest::newRow("a tale with NULs has the sentences of its clean twin")
        << u"bad/frittatina.nul-inside-and-padding.cp1252-crlf.txt"_s << 20;
    // The file holds invalid UTF-8 on purpose. It must still be read, through the fallback to
    // Windows-1252, and not be refused.
    QTest::newRow("the UTF-8 decoder stress test is read as Windows-1252")
        << u"bad/kuhn_UTF-8-test.txt"_s << 470;
    // -1: the file is refused as not a text.
    QTest::newRow("a picture named .txt is refused")
        << u"bad/afl_not_kitty.png.renamed.txt"_s << -1;
}

void TestRealTexts::badFilesGiveSentencesOrNothing()
{
    QFETCH(QString, file);
    QFETCH(int, sentences);

    const std::optional<QString> text = ReadTextFile(testData(file));
    if (sentences < 0) {
        QVERIFY2(!text.has_value(), qPrintable(file));
        return;
    }
    QVERIFY2(text.has_value(), qPrintable(file));
    StringTokenizer tokenizer;
    const ReadingScript script = BuildSpeechScript(tokenizer, *text, sentenceDelimiters);
    QCOMPARE(script.SpeechScript.size(), sentences);
    QCOMPARE(script.isEmpty(), sentences == 0);
    // An empty script has -1 here, which the same formula gives for 0 sentences.
    QCOMPARE(script.LastSentence, sentences - 1);
    for (const QString& entry : script.SpeechScript) {
        // No control character but the tab may reach an entry. This covers NULs, and also CR and
        // LF, which are delimiters and so must not remain inside a sentence.
        for (const QChar c : entry)
            QVERIFY2(c.unicode() >= 0x20 || c == u'\t', qPrintable(file));
    }
}

void TestRealTexts::nulPaddingAddsNoSentence()
{
    const std::optional<QString> clean =
        ReadTextFile(testData(u"texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"_s));
    const std::optional<QString> padded =
        ReadTextFile(testData(u"bad/frittatina.nul-inside-and-padding.cp1252-crlf.txt"_s));
    QVERIFY(clean && padded);
    StringTokenizer tokenizer;
    const ReadingScript cleanScript = BuildSpeechScript(tokenizer, *clean, sentenceDelimiters);
    const ReadingScript paddedScript = BuildSpeechScript(tokenizer, *padded, sentenceDelimiters);
    // NULs used as padding must not become entries of their own. Equal sizes also let one index
    // serve both scripts below.
    QCOMPARE(paddedScript.SpeechScript.size(), cleanScript.SpeechScript.size());
    // The NUL inside a sentence is read as a blank: only that entry differs, by that blank.
    int differentEntries = 0;
    for (qsizetype i = 0; i < cleanScript.SpeechScript.size(); ++i) {
        const QString& a = cleanScript.SpeechScript.at(i);
        const QString& b = paddedScript.SpeechScript.at(i);
        if (a == b)
            continue;
        ++differentEntries;
        // The two blanks are the one already there and the one the NUL became.
        QVERIFY(b.contains(u"e ci  aveva"_s));
        // Works on a copy, since replace() changes the string it is called on and b is const.
        QCOMPARE(QString(b).replace(u"e ci  aveva"_s, u"e ci aveva"_s), a);
    }
    QCOMPARE(differentEntries, 1);
}

QTEST_GUILESS_MAIN(TestRealTexts)
#include "tst_RealTexts.moc"
