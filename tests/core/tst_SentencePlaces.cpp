// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/PreparedText.h"
#include "core/reading/SentencePlaces.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The sentence found at a place of the text is the sentence the reading speaks there, in real
// stories with and without the lines of their paragraphs joined.
class TestSentencePlaces : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows pass the splitting rules and the paragraph mode as plain int values, which the test
    // casts back to their enums.
    void eachSentenceIsFoundWhereItWasCut_data();
    void eachSentenceIsFoundWhereItWasCut();
    void placesBetweenSentencesBelongToTheOneBefore();
};

void TestSentencePlaces::eachSentenceIsFoundWhereItWasCut_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rules");
    QTest::addColumn<int>("paragraphs");
    const QStringList files{
        u"fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"_s,
        u"fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s,
        u"racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt"_s,
        u"piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"_s,
    };
    // Four files with three settings each make twelve rows. Smart rules go with joined or
    // automatic paragraphs, the original rules with lines left alone.
    for (const QString& file : files) {
        QTest::newRow(qPrintable(file + u" joined, smart"_s))
            << file << int(SplittingRules::Smart) << int(ParagraphMode::Always);
        QTest::newRow(qPrintable(file + u" automatic, smart"_s))
            << file << int(SplittingRules::Smart) << int(ParagraphMode::Automatic);
        QTest::newRow(qPrintable(file + u" line by line"_s))
            << file << int(SplittingRules::Original) << int(ParagraphMode::Never);
    }
}

// Locates the sentences in two steps, first a few and then the rest, and then checks each place
// against the script.
void TestSentencePlaces::eachSentenceIsFoundWhereItWasCut()
{
    QFETCH(QString, file);
    QFETCH(int, rules);
    QFETCH(int, paragraphs);
    // FAVOLINO_TESTDATA_DIR comes from the build and must be a string literal, because
    // QStringLiteral works on nothing else.
    const PreparedText prepared =
        PrepareText(ReadTextFile, QStringLiteral(FAVOLINO_TESTDATA_DIR) + u"/texts/"_s + file,
                    u".\r\n"_s, SplittingRules(rules), ParagraphMode(paragraphs));
    QVERIFY(prepared.readable);
    // More than three as the last index means at least five sentences, so locateMore(3) below
    // stops with work still to do.
    QVERIFY(prepared.script.LastSentence > 3);
    SentencePlaces places(prepared.text, prepared.script);
    QVERIFY(places.locateMore(3));
    QCOMPARE(places.located(), 3);
    // Goes on from the three already located; the total is LastSentence + 1 because LastSentence
    // is an index.
    places.locateAll();
    QCOMPARE(places.located(), prepared.script.LastSentence + 1);
    for (qint32 i = 0; i <= prepared.script.LastSentence; ++i) {
        const QString sentence = SentenceOfEntry(prepared.script.SpeechScript.at(i));
        // Places count characters of prepared.text, the text the script was built from, and not of
        // the file as it is on disk.
        QCOMPARE(prepared.text.mid(places.start(i), places.length(i)), sentence);
        QCOMPARE(places.sentenceAt(places.start(i)), i);
        // The last character of a sentence must still belong to it, which catches a range that is
        // one too short.
        QCOMPARE(places.sentenceAt(places.start(i) + places.length(i) - 1), i);
        // Sentences may not overlap, but a gap is allowed: the delimiters that were cut away lie
        // between them.
        if (i > 0)
            QVERIFY(places.start(i) >= places.start(i - 1) + places.length(i - 1));
    }
}

void TestSentencePlaces::placesBetweenSentencesBelongToTheOneBefore()
{
    // By offset: "Uno" is at 0 to 2, its stop at 3, " Uno" at 4 to 7, its stop at 8, the line
    // breaks at 9 and 10, and "Due" at 11 to 13. Offsets 3 and 9 fall in gaps and go to the
    // sentence before.
    const QString text = u"Uno. Uno.\n\nDue"_s;
    StringTokenizer tokenizer;
    const ReadingScript script = BuildSpeechScript(tokenizer, text, u".\r\n"_s);
    SentencePlaces places(text, script);
    places.locateAll();
    QCOMPARE(places.located(), 3);
    QCOMPARE(places.start(0), 0);
    QCOMPARE(places.start(1), 4); // " Uno", the second one, not the first again
    QCOMPARE(places.start(2), 11);
    QCOMPARE(places.sentenceAt(3), 0);
    QCOMPARE(places.sentenceAt(9), 1);
    QCOMPARE(places.sentenceAt(12), 2);
    // There is no fourth sentence, and asking for its start gives -1.
    QCOMPARE(places.start(3), -1);
}

QTEST_GUILESS_MAIN(TestSentencePlaces)
#include "tst_SentencePlaces.moc"
