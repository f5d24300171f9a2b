// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechScriptBuilder.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Any run of these characters separates sentences, so the "\r\n" after a full stop adds no empty
// entry.
const QString sentenceDelimiters = u".\r\n"_s;

// Writes out the expected entry by hand instead of calling SpeechEntry, so that a change of format
// is noticed. Bookmarks count from one: entry 0 of a script carries Mrk=1. Backslashes in the
// sentence must already be doubled by the caller.
QString entry(const QString& sentenceAsInEntry, int bookmark)
{
    return sentenceAsInEntry + u"\\Mrk="_s + QString::number(bookmark) + u"\\\\Pau=1000\\"_s;
}

// "Frase 1." "Frase 2." ... one per line.
QString numberedSentences(int count)
{
    // Sentence i lands at index i - 1 and carries bookmark i, so its number can be checked against
    // both.
    QString text;
    for (int i = 1; i <= count; ++i)
        text += u"Frase "_s + QString::number(i) + u".\r\n"_s;
    return text;
}

// Passes no splitting rules and therefore gets the original ones, with a new tokenizer for each
// call.
ReadingScript build(const QString& text)
{
    StringTokenizer tokenizer;
    return BuildSpeechScript(tokenizer, text, sentenceDelimiters);
}

} // namespace

// Checks the script handed to the speech engine: one tagged entry per sentence, with a running
// length beside it that measures progress. Most tests build a script from a short text and compare
// the entries, the lengths and the last index, which have to agree with one another. Others cover
// texts with nothing to say, very long texts, backslashes in a story that must not become tags,
// and the longer pause after a paragraph.
class TestSpeechScriptBuilder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tagsEachSentenceWithItsBookmarkAndAPause();
    void countsTheDigitsOfEachBookmarkNumber();
    void sentenceCounts_data();
    void sentenceCounts();
    void aLineWithoutDelimiterIsOneSentence();
    void aSentenceOfSpacesInsideTheTextIsAnEntry();
    void textsWithoutAnySentenceAreEmpty_data();
    void textsWithoutAnySentenceAreEmpty();
    void blanksAfterTheLastSentenceMakeNoSentence();
    void readsMoreThan32767SentencesWhole();
    void storiesCannotActAsSpeechTags_data();
    void storiesCannotActAsSpeechTags();
    void sentenceOfEntryFindsTheEntrysOwnTag();
    void aSecondScriptReplacesTheFirst();
    void splitSentencesGivesTheSentencesOfTheScript();
    void aParagraphsEndPausesLonger_data();
    void aParagraphsEndPausesLonger();
};

// The running length counts the characters of each sentence and the digits of its bookmark, but
// not the rest of the tags: "Uno" gives 3 + 1 = 4, " Due" adds 4 + 1 for 9, and " Tre" adds 5 more
// for 14.
void TestSpeechScriptBuilder::tagsEachSentenceWithItsBookmarkAndAPause()
{
    const ReadingScript script = build(u"Uno. Due. Tre."_s);
    QCOMPARE(script.LastSentence, 2);
    QCOMPARE(script.SpeechScript,
             (QStringList{u"Uno\\Mrk=1\\\\Pau=1000\\"_s, u" Due\\Mrk=2\\\\Pau=1000\\"_s,
                          u" Tre\\Mrk=3\\\\Pau=1000\\"_s}));
    QCOMPARE(script.CumulativeLength, (QList<qint32>{4, 9, 14}));
    QVERIFY(!script.isEmpty());
}

void TestSpeechScriptBuilder::countsTheDigitsOfEachBookmarkNumber()
{
    const ReadingScript script = build(numberedSentences(120));
    // "Frase 10" is 8 characters, bookmark 10 has 2 digits; "Frase 100", bookmark 100, 3 digits.
    QCOMPARE(script.CumulativeLength.at(9) - script.CumulativeLength.at(8), 8 + 2);
    // Index 99 is sentence 100, the first with three digits: 9 characters and 3 digits make a step
    // of 12.
    QCOMPARE(script.CumulativeLength.at(99) - script.CumulativeLength.at(98), 9 + 3);
    QCOMPARE(script.SpeechScript.at(99), entry(u"Frase 100"_s, 100));
    // Starts at 1 because each step needs the entry before it.
    for (qsizetype i = 1; i < script.SpeechScript.size(); ++i) {
        const qsizetype entryLength = script.SpeechScript.at(i).size();
        // The 16 characters left out are the tags without the bookmark's digits: 5 for "\Mrk=", 1
        // for the backslash that closes it and 10 for "\Pau=1000\". This holds while the pause has
        // four digits and the sentence has no backslash to double.
        QCOMPARE(script.CumulativeLength.at(i) - script.CumulativeLength.at(i - 1),
                 entryLength - 16);
    }
}

void TestSpeechScriptBuilder::sentenceCounts_data()
{
    QTest::addColumn<int>("sentences");
    // The rows lie on either side of one hundred, where the bookmark gains its third digit and an
    // index could slip by one.
    QTest::newRow("exactly one hundred sentences end at index 99") << 100;
    QTest::newRow("one hundred and one sentences end at index 100") << 101;
    QTest::newRow("ninety-nine sentences end at index 98") << 99;
}

void TestSpeechScriptBuilder::sentenceCounts()
{
    QFETCH(int, sentences);
    const ReadingScript script = build(numberedSentences(sentences));
    QCOMPARE(script.LastSentence, sentences - 1);
    QCOMPARE(script.SpeechScript.size(), sentences);
    QCOMPARE(script.CumulativeLength.size(), sentences);
    QCOMPARE(script.SpeechScript.last(),
             entry(u"Frase "_s + QString::number(sentences), sentences));
}

void TestSpeechScriptBuilder::aLineWithoutDelimiterIsOneSentence()
{
    // The end of the text closes a sentence as a delimiter would, and the apostrophe does not cut.
    // The length is that of the line plus one digit for bookmark 1.
    const QString line = u"C'era una volta un piccolo drago che non sapeva sputare fuoco"_s;
    const ReadingScript script = build(line);
    QCOMPARE(script.LastSentence, 0);
    QCOMPARE(script.SpeechScript, QStringList{entry(line, 1)});
    QCOMPARE(script.CumulativeLength, QList<qint32>{qint32(line.size() + 1)});
}

void TestSpeechScriptBuilder::aSentenceOfSpacesInsideTheTextIsAnEntry()
{
    // The two spaces between the stops become an entry because a real sentence follows them. The
    // lengths are 5 + 1 = 6, then 2 + 1 more for 9, then 7 + 1 more for 17.
    const ReadingScript script = build(u"Prima.\r\n\r\n...  .\r\nSeconda."_s);
    QCOMPARE(script.SpeechScript,
             (QStringList{entry(u"Prima"_s, 1), entry(u"  "_s, 2), entry(u"Seconda"_s, 3)}));
    QCOMPARE(script.CumulativeLength, (QList<qint32>{6, 9, 17}));
}

// In these rows nothing but delimiters and blanks reaches the end of the text, so even the blanks
// between two stops make no entry.
void TestSpeechScriptBuilder::textsWithoutAnySentenceAreEmpty_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("an empty text") << QString();
    QTest::newRow("only full stops and line breaks") << u"....\r\n\r\n...\n"_s;
    QTest::newRow("only blanks and delimiters") << u". . .\r\n\t\r\n  ..."_s;
    QTest::newRow("only spaces") << u"     "_s;
    QTest::newRow("only tabs between lines") << u"\t\r\n\t\t\r\n"_s;
    // U+FEFF is a format character and not white space for QChar::isSpace, so a plain check for
    // spaces would let it through as a sentence.
    QTest::newRow("a byte-order mark left in the text") << u"\uFEFF"_s;
}

void TestSpeechScriptBuilder::textsWithoutAnySentenceAreEmpty()
{
    QFETCH(QString, text);
    const ReadingScript script = build(text);
    QVERIFY(script.isEmpty());
    // With -1 a loop that runs from 0 to LastSentence does nothing, and LastSentence + 1 still
    // gives the number of sentences.
    QCOMPARE(script.LastSentence, -1);
    QVERIFY(script.SpeechScript.isEmpty());
    QVERIFY(script.CumulativeLength.isEmpty());
    StringTokenizer tokenizer;
    // The splitter must agree with the script builder that there is nothing here.
    QVERIFY(SplitSentences(tokenizer, text, sentenceDelimiters).isEmpty());
}

void TestSpeechScriptBuilder::blanksAfterTheLastSentenceMakeNoSentence()
{
    // Long padding at the end would otherwise become a silent last entry, and the story would seem
    // to have one more sentence to read.
    const QString padding(512, u' ');
    const ReadingScript script = build(u"Fine della storia.\r\n"_s + padding);
    QCOMPARE(script.SpeechScript, QStringList{entry(u"Fine della storia"_s, 1)});
    QCOMPARE(script.LastSentence, 0);

    // The single space after the last stop is dropped too, while the one before "Due" is kept in
    // its sentence.
    const ReadingScript spaceAfterStop = build(u"Uno. Due. "_s);
    QCOMPARE(spaceAfterStop.LastSentence, 1);
}

void TestSpeechScriptBuilder::readsMoreThan32767SentencesWhole()
{
    // 32767 is the largest signed 16-bit number, so indexes and bookmarks have to be held in
    // something wider.
    const int sentences = 40000;
    const ReadingScript script = build(numberedSentences(sentences));
    QCOMPARE(script.LastSentence, sentences - 1);
    // Index 32767 holds bookmark 32768, the first that no longer fits in 16 bits.
    QCOMPARE(script.SpeechScript.at(32767), entry(u"Frase 32768"_s, 32768));
    QCOMPARE(script.SpeechScript.last(), entry(u"Frase 40000"_s, 40000));

    // Sum of "Frase N" lengths (6 + digits of N) and digits of the bookmark N.
    qint64 expected = 0;
    // The digits of n count twice, once in the sentence and once in the bookmark: "Frase 7" adds 6
    // + 2 = 8, "Frase 40000" adds 6 + 10 = 16. All 40000 together come to 617788.
    for (int n = 1; n <= sentences; ++n)
        expected += 6 + 2 * QString::number(n).size();
    QCOMPARE(script.CumulativeLength.last(), expected);
}

// The speech tags are set off by backslashes, so a backslash of the story is written twice in the
// entry. No sentence here may contain a delimiter, since the test expects it to stay one entry.
void TestSpeechScriptBuilder::storiesCannotActAsSpeechTags_data()
{
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("inEntry");
    QTest::newRow("a bookmark tag in a story is doubled")
        << u"Scrivi \\Mrk=5\\ sulla lavagna"_s << u"Scrivi \\\\Mrk=5\\\\ sulla lavagna"_s;
    QTest::newRow("a long pause in a story is doubled")
        << u"Aspetta \\Pau=99999\\ ancora"_s << u"Aspetta \\\\Pau=99999\\\\ ancora"_s;
    // In the entry the two closing backslashes stand right before the one that opens the Mrk tag,
    // three in a row. Read in pairs from the left, the third is still the tag's own.
    QTest::newRow("a backslash at the end of a sentence stays apart from the tag")
        << u"C:\\favole\\"_s << u"C:\\\\favole\\\\"_s;
    QTest::newRow("a doubled backslash becomes four") << u"a\\\\b"_s << u"a\\\\\\\\b"_s;
}

void TestSpeechScriptBuilder::storiesCannotActAsSpeechTags()
{
    QFETCH(QString, sentence);
    QFETCH(QString, inEntry);
    // A sentence on either side puts the tested one at index 1 with bookmark 2, and makes the
    // entry after it available for the length check.
    const ReadingScript script = build(u"Prima"_s + u'\n' + sentence + u"\nUltima"_s);
    QCOMPARE(script.LastSentence, 2);
    QCOMPARE(script.SpeechScript.at(1), entry(inEntry, 2));
    // Doubling has to be undone exactly, or the sentence shown would differ from the one in the
    // story.
    QCOMPARE(SentenceOfEntry(script.SpeechScript.at(1)), sentence);
    // The progress counts the sentence as written.
    QCOMPARE(script.CumulativeLength.at(1) - script.CumulativeLength.at(0), sentence.size() + 1);
    // "Ultima" is 6 characters and bookmark 3 has one digit, so the doubled backslashes before it
    // have not shifted the count.
    QCOMPARE(script.CumulativeLength.at(2) - script.CumulativeLength.at(1), 6 + 1);
}

void TestSpeechScriptBuilder::sentenceOfEntryFindsTheEntrysOwnTag()
{
    QCOMPARE(SentenceOfEntry(entry(u" Due"_s, 2)), u" Due"_s);
    // The story's own Mrk text comes first in this entry. Cutting at the first "Mrk=" would lose
    // it; the tag that counts is the one whose backslash is not doubled.
    QCOMPARE(SentenceOfEntry(entry(u"Il mago disse \\\\Mrk=1\\\\"_s, 12)),
             u"Il mago disse \\Mrk=1\\"_s);
    // SpeechEntry doubles the backslash itself, unlike the entry helper above, so the sentence is
    // passed here as written.
    QCOMPARE(SentenceOfEntry(SpeechEntry(u"\\"_s, 7)), u"\\"_s);
    // Text without a tag comes back unchanged.
    QCOMPARE(SentenceOfEntry(u"senza etichetta"_s), u"senza etichetta"_s);
}

void TestSpeechScriptBuilder::aSecondScriptReplacesTheFirst()
{
    StringTokenizer tokenizer;
    // The result is dropped on purpose: the call leaves the tokenizer at the end of a long text,
    // and the next script must start afresh from it.
    BuildSpeechScript(tokenizer, numberedSentences(150), sentenceDelimiters);
    const ReadingScript second = BuildSpeechScript(tokenizer, u"Solo. Due."_s, sentenceDelimiters);
    QCOMPARE(second.SpeechScript, (QStringList{entry(u"Solo"_s, 1), entry(u" Due"_s, 2)}));
    QCOMPARE(second.CumulativeLength, (QList<qint32>{5, 10}));
    // The tokenizer holds the text it was last given, with nothing left of the 150 sentences.
    QCOMPARE(tokenizer.UserString(), u"Solo. Due."_s);
}

void TestSpeechScriptBuilder::splitSentencesGivesTheSentencesOfTheScript()
{
    // The single space between the two stops after "\o/" is a sentence, since " Ciao" follows it;
    // the line break and three spaces at the end are not. The question mark does not cut, as it is
    // not among the delimiters.
    const QString text = u"«Chi sei?» chiese il gatto.\r\n\r\nSono io \\o/. . Ciao.\r\n   "_s;
    StringTokenizer tokenizer;
    const QStringList sentences = SplitSentences(tokenizer, text, sentenceDelimiters);
    QCOMPARE(sentences,
             (QStringList{u"«Chi sei?» chiese il gatto"_s, u"Sono io \\o/"_s, u" "_s, u" Ciao"_s}));
    const ReadingScript script = BuildSpeechScript(tokenizer, text, sentenceDelimiters);
    QStringList fromScript;
    for (const QString& e : script.SpeechScript)
        fromScript.append(SentenceOfEntry(e));
    // SplitSentences works without tags, so equality also shows that doubling the backslash in
    // "\o/" was undone.
    QCOMPARE(fromScript, sentences);
}

// Each row lists one pause per entry, in the order of the sentences. The longer pause belongs to
// the sentence before the blank line, since the tag comes after the words.
void TestSpeechScriptBuilder::aParagraphsEndPausesLonger_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rules");
    QTest::addColumn<QList<int>>("pauses");

    const auto smart = int(SplittingRules::Smart);
    const auto original = int(SplittingRules::Original);
    // "Due" is followed by an empty line and gets 1600; "Tre" has one line break after it and
    // "Quattro" the end of the text, and both keep 1000.
    QTest::newRow("a blank line ends a paragraph (CR LF)")
        << u"Uno. Due.\r\n\r\nTre.\r\nQuattro."_s << smart << QList<int>{1000, 1600, 1000, 1000};
    QTest::newRow("a blank line ends a paragraph (LF)")
        << u"Uno.\n\nDue."_s << smart << QList<int>{1600, 1000};
    QTest::newRow("a single line break is no paragraph's end")
        << u"Uno.\nDue."_s << smart << QList<int>{1000, 1000};
    QTest::newRow("the original rules pause the same everywhere")
        << u"Uno.\r\n\r\nDue."_s << original << QList<int>{1000, 1000};
}

void TestSpeechScriptBuilder::aParagraphsEndPausesLonger()
{
    QFETCH(QString, text);
    QFETCH(int, rules);
    QFETCH(QList<int>, pauses);
    StringTokenizer tokenizer;
    const ReadingScript script =
        BuildSpeechScript(tokenizer, text, sentenceDelimiters, SplittingRules(rules));
    // Checked before the loop because at(i) must not go past the end of a shorter script.
    QCOMPARE(script.SpeechScript.size(), pauses.size());
    // The pause is the last thing in an entry, so its end is enough to tell, whatever the sentence
    // and bookmark are.
    for (qsizetype i = 0; i < pauses.size(); ++i)
        QVERIFY2(script.SpeechScript.at(i).endsWith(u"\\Pau=%1\\"_s.arg(pauses.at(i))),
                 qPrintable(script.SpeechScript.at(i)));
}

QTEST_GUILESS_MAIN(TestSpeechScriptBuilder)
#include "tst_SpeechScriptBuilder.moc"
