// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SentenceBreakRules.h"
#include "core/reading/SpeechScriptBuilder.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A line break is a delimiter in its own right, just like the full stop, so a line without a stop
// still ends there. Delimiters in a row make no empty pieces: "Fine.\r\n* * *" gives "Fine" and "*
// * *".
const QString sentenceDelimiters = u".\r\n"_s;

} // namespace

// Where the smart splitter keeps a phrase whole that a full stop or a lone mark would cut, and
// where it still cuts; the original rules cut at every delimiter.
class TestSentenceBreakRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test ties a test to its rows by the _data suffix alone, and runs the test once for each
    // row. Rename the two slots of such a pair together, or the rows no longer reach the test.
    void splitsAsAReaderReads_data();
    void splitsAsAReaderReads();
    void originalRulesCutAtEveryDelimiter();
    void joinedSentencesCountEveryCharacter();
    void abbreviationsAreListedOnce_data();
    void abbreviationsAreListedOnce();
};

// Each row holds a text and the pieces expected from it. A piece loses the delimiter it was cut at
// but keeps the blank that followed the previous cut, which is why many expected sentences open
// with a space.
void TestSentenceBreakRules::splitsAsAReaderReads_data()
{
    // QFETCH looks the columns up by these names and types while the test runs, so a change here
    // must be repeated there.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("sentences");

    // The stop in "1.000" has a digit on both sides and is kept; the one after "lire" has a blank
    // and a capital after it and cuts.
    QTest::newRow("a thousand lire is one number")
        << u"Costava 1.000 lire. Poi calò."_s
        << QStringList{u"Costava 1.000 lire"_s, u" Poi calò"_s};
    QTest::newRow("a time of day is one number")
        << u"Partì alle 3.30 in punto."_s << QStringList{u"Partì alle 3.30 in punto"_s};
    // Here a blank stands between the stop and the next digit, so "12." is no longer the first
    // half of a number such as "3.30".
    QTest::newRow("a number at the end of a sentence still ends it")
        << u"Erano 12. 5 tornarono."_s << QStringList{u"Erano 12"_s, u" 5 tornarono"_s};
    QTest::newRow("a saint before his name")
        << u"La festa di S. Giovanni era vicina."_s
        << QStringList{u"La festa di S. Giovanni era vicina"_s};
    QTest::newRow("two saints before their names")
        << u"La chiesa dei SS. Pietro e Paolo."_s
        << QStringList{u"La chiesa dei SS. Pietro e Paolo"_s};
    // A title holds its sentence together even though a capital follows, where an ordinary word
    // before a capital would be cut.
    QTest::newRow("a title before a name")
        << u"Il Sig. Rossi salutò il dott. Bianchi."_s
        << QStringList{u"Il Sig. Rossi salutò il dott. Bianchi"_s};
    QTest::newRow("a lady's title with its full stop inside")
        << u"La sig.ra Rossi rise."_s << QStringList{u"La sig.ra Rossi rise"_s};
    // A single line break after a title does not cut either, and the "\r\n" stays inside the
    // sentence as written.
    QTest::newRow("a title and its name on the next line")
        << u"Arrivò il prof.\r\nMarini con i libri."_s
        << QStringList{u"Arrivò il prof.\r\nMarini con i libri"_s};
    // This row and the next differ in the letter after "ecc.": lower case joins, a capital cuts.
    // Unlike a title, this kind of abbreviation can end a sentence.
    QTest::newRow("an abbreviation that lower case goes on from")
        << u"Mele, pere ecc. e poi noci."_s << QStringList{u"Mele, pere ecc. e poi noci"_s};
    QTest::newRow("an abbreviation that ends the sentence")
        << u"Mele, pere ecc. Poi le noci."_s << QStringList{u"Mele, pere ecc"_s, u" Poi le noci"_s};
    // A digit after the abbreviation joins as lower case does, so both "pag. 5" and "cap. 2" stay
    // whole.
    QTest::newRow("a page and a chapter with their numbers")
        << u"Vedi pag. 5 e cap. 2 del libro."_s << QStringList{u"Vedi pag. 5 e cap. 2 del libro"_s};
    QTest::newRow("a numbered house") << u"Abitava in via Roma n. 3 da anni."_s
                                      << QStringList{u"Abitava in via Roma n. 3 da anni"_s};
    QTest::newRow("a price in lire")
        << u"Prezzo: L. 8.50 il volume."_s << QStringList{u"Prezzo: L. 8.50 il volume"_s};
    // The single capital "G" is taken as an initial and joined to "Verdi", while "Verdi" itself is
    // an ordinary word and is cut before "Fine".
    QTest::newRow("initials of a name")
        << u"Musica di G. Verdi. Fine."_s << QStringList{u"Musica di G. Verdi"_s, u" Fine"_s};
    QTest::newRow("a postscript's two initials")
        << u"Ciao. P. S. Ricordati il pane."_s
        << QStringList{u"Ciao"_s, u" P. S. Ricordati il pane"_s};
    // "I." looks like an initial, but a blank line follows it, so it has to be cut. Compare
    // "prof.\r\nMarini", where one line break after a title is bridged.
    QTest::newRow("a heading's numeral before the title on its own line")
        << u"NOVELLA I.\n\nL'ORCO[1].\n\n\nC'era una volta."_s
        << QStringList{u"NOVELLA I"_s, u"L'ORCO[1]"_s, u"C'era una volta"_s};
    // The stop stays in the piece here, because the cut moves behind the bracket to the line
    // break. Cutting at the stop would leave ")" to be spoken as a sentence of its own.
    QTest::newRow("a closing bracket stays with its sentence")
        << u"(Era stanco.)\r\nPoi dormì."_s << QStringList{u"(Era stanco.)"_s, u"Poi dormì"_s};
    QTest::newRow("closing quotes and a dash stay with their sentence")
        << u"«Dove vai.»—\r\nDice lui."_s << QStringList{u"«Dove vai.»—"_s, u"Dice lui"_s};
    // The same bracket with words after it on the line is cut at the stop, so the bracket opens
    // the second piece.
    QTest::newRow("a bracket before words is cut as before")
        << u"(Era stanco.) Poi dormì."_s << QStringList{u"(Era stanco"_s, u") Poi dormì"_s};
    QTest::newRow("a lone underscore after a full stop")
        << u"  _1° maggio._\r\n\r\nLa festa."_s << QStringList{u"  _1° maggio._"_s, u"La festa"_s};
    // The separator has no stop of its own; the line breaks around it make it a piece.
    QTest::newRow("a separator line is still a piece of its own")
        << u"Fine.\r\n* * *\r\nInizio."_s << QStringList{u"Fine"_s, u"* * *"_s, u"Inizio"_s};
    QTest::newRow("a sentence ending with an ordinary word is cut")
        << u"Era sera. Poi notte."_s << QStringList{u"Era sera"_s, u" Poi notte"_s};
    // Lower case after the three stops joins, and all three stay in the sentence. In the next row
    // a capital follows, so the three together make one cut and none of them is kept.
    QTest::newRow("a suspension that the sentence goes on from")
        << u"— E poi... e poi, ho commesso un errore."_s
        << QStringList{u"— E poi... e poi, ho commesso un errore"_s};
    QTest::newRow("a suspension before a capital ends the sentence")
        << u"Aspettò... Poi partì."_s << QStringList{u"Aspettò"_s, u" Poi partì"_s};
    QTest::newRow("a dialogue tag after closing quotes and a dash")
        << u"«Cimici e pidocchi.» — la gli dice."_s
        << QStringList{u"«Cimici e pidocchi.» — la gli dice"_s};
    QTest::newRow("a dialogue tag after a double hyphen")
        << u"È andato male. -- disse Carlo."_s << QStringList{u"È andato male. -- disse Carlo"_s};
    QTest::newRow("a dialogue tag right after the hyphens")
        << u"--Ne fece qualcuna.--chiese Maria."_s
        << QStringList{u"--Ne fece qualcuna.--chiese Maria"_s};
    QTest::newRow("a dialogue tag after closing quotes alone")
        << u"«Vieni qui.» disse il lupo."_s << QStringList{u"«Vieni qui.» disse il lupo"_s};
    // The dash joins when lower case follows it, as in a dialogue tag. Before the capital of
    // "Subito" the stop cuts, and the dash goes to the new sentence.
    QTest::newRow("a new line of dialogue after the dash is cut")
        << u"— Vieni. — Subito."_s << QStringList{u"— Vieni"_s, u" — Subito"_s};
    // The line break decides here: although lower case follows the dash, the stop and the dash are
    // on different lines.
    QTest::newRow("a dash on the next line opens a new sentence")
        << u"Era tardi.\n— disse lui."_s << QStringList{u"Era tardi"_s, u"— disse lui"_s};
    // A number of one or two digits at the start of a line is kept with its step, even before a
    // capital. The next two rows mark the limits: four digits are cut, and so is a number that
    // does not open its line.
    QTest::newRow("numbered steps keep their number")
        << u"1. Metti la farina.\n2. Aggiungi le uova.\n12. Inforna."_s
        << QStringList{u"1. Metti la farina"_s, u"2. Aggiungi le uova"_s, u"12. Inforna"_s};
    QTest::newRow("a year at the start of a line is no step")
        << u"1848. Era l'anno."_s << QStringList{u"1848"_s, u" Era l'anno"_s};
    QTest::newRow("a number inside a line ends its sentence")
        << u"Ne contò 3. Poi 4."_s << QStringList{u"Ne contò 3"_s, u" Poi 4"_s};
}

// Checks each row twice, through the splitter and through the script built from the same text, so
// the sentences shown and the sentences spoken cannot drift apart.
void TestSentenceBreakRules::splitsAsAReaderReads()
{
    QFETCH(QString, text);
    QFETCH(QStringList, sentences);
    // One tokenizer serves both calls, so the second must not depend on what the first left in it.
    StringTokenizer tokenizer;
    QCOMPARE(SplitSentences(tokenizer, text, sentenceDelimiters, SplittingRules::Smart), sentences);
    const ReadingScript script =
        BuildSpeechScript(tokenizer, text, sentenceDelimiters, SplittingRules::Smart);
    // LastSentence is an index, not a count: two sentences give 1.
    QCOMPARE(script.LastSentence, sentences.size() - 1);
    // Entries carry speech tags, so SentenceOfEntry has to take them off before the comparison.
    for (qsizetype i = 0; i < sentences.size(); ++i)
        QCOMPARE(SentenceOfEntry(script.SpeechScript.at(i)), sentences.at(i));
}

void TestSentenceBreakRules::originalRulesCutAtEveryDelimiter()
{
    // The text packs in a number, a title, an abbreviation and a closing bracket, each of which
    // the smart rules treat specially. Its four stops give five pieces here, down to the lone ")".
    const QString text = u"Costava 1.000 lire al Sig. Rossi ecc. e poi.)"_s;
    StringTokenizer tokenizer;
    const QStringList original{u"Costava 1"_s, u"000 lire al Sig"_s, u" Rossi ecc"_s, u" e poi"_s,
                               u")"_s};
    // Leaving the rules out must mean the original ones, both here and in BuildSpeechScript below;
    // callers that pass no rules rely on it.
    QCOMPARE(SplitSentences(tokenizer, text, sentenceDelimiters), original);
    QCOMPARE(SplitSentences(tokenizer, text, sentenceDelimiters, SplittingRules::Original),
             original);
    QCOMPARE(BuildSpeechScript(tokenizer, text, sentenceDelimiters).LastSentence, 4);
}

void TestSentenceBreakRules::joinedSentencesCountEveryCharacter()
{
    // A joined sentence holds the full stop it kept: the progress counts it like a letter.
    const QString text = u"Costò 1.000 lire. Poi."_s;
    StringTokenizer tokenizer;
    const ReadingScript script =
        BuildSpeechScript(tokenizer, text, sentenceDelimiters, SplittingRules::Smart);
    // "Costò 1.000 lire" is 16 characters with its inner stop, plus one digit for bookmark 1,
    // which makes 17. " Poi" adds 4 and the digit of bookmark 2, which makes 22.
    QCOMPARE(script.CumulativeLength, (QList<qint32>{16 + 1, 16 + 1 + 4 + 1}));
}

// The words are given without their closing stop, though "sig.ra" keeps the inner one. No row is
// both a title and an abbreviation, since the two kinds join sentences under different conditions.
void TestSentenceBreakRules::abbreviationsAreListedOnce_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<bool>("title");
    QTest::addColumn<bool>("abbreviation");

    // Case matters for some of these words: "Sig" and "sig" are both titles, but "S" is one and
    // the "s" below is an ordinary word. Folding all words to lower case before the lookup would
    // break that.
    for (const QString& title : {u"sig"_s, u"Sig"_s, u"sigg"_s, u"sig.ra"_s, u"dott"_s, u"Prof"_s,
                                 u"avv"_s, u"ing"_s, u"on"_s, u"S"_s, u"SS"_s})
        QTest::addRow("%s is a title", qPrintable(title)) << title << true << false;
    for (const QString& word : {u"ecc"_s, u"pag"_s, u"pagg"_s, u"cap"_s, u"n"_s, u"L"_s})
        QTest::addRow("%s is an abbreviation", qPrintable(word)) << word << false << true;
    for (const QString& word : {u"s"_s, u"sera"_s, u"casa"_s, u"e"_s})
        QTest::addRow("%s is an ordinary word", qPrintable(word)) << word << false << false;
}

void TestSentenceBreakRules::abbreviationsAreListedOnce()
{
    QFETCH(QString, word);
    QFETCH(bool, title);
    QFETCH(bool, abbreviation);
    // Both questions are asked of each word, so a word that slipped into the second list as well
    // would fail here.
    QCOMPARE(SentenceBreakRules::isTitle(word), title);
    QCOMPARE(SentenceBreakRules::isAbbreviation(word), abbreviation);
}

// The guiless main creates no GUI application, so the test runs without a display. The moc include
// below is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestSentenceBreakRules)
#include "tst_SentenceBreakRules.moc"
