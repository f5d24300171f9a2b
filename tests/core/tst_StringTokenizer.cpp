// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/StringTokenizer.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks how StringTokenizer cuts a text into tokens at a set of single delimiter characters. A
// test sets the delimiters and the text, in either order, then calls NextToken() until it returns
// an empty string, which marks the end. Since runs of delimiters are skipped, an empty token never
// appears in the middle, and allTokens() relies on that to know when to stop. The tokenizer keeps
// its position between calls: writing a new text resets it, changing the delimiters does not. This
// constant is the delimiter set most of the tests use.
const QString sentenceDelimiters = u".\r\n"_s;

// Reads on from the tokenizer's current position, not from the start of the text, and leaves it at
// the end. A second call on the same object would give an empty list.
QStringList allTokens(StringTokenizer& tokenizer)
{
    QStringList tokens;
    for (QString token = tokenizer.NextToken(); !token.isEmpty(); token = tokenizer.NextToken())
        tokens.append(token);
    return tokens;
}

} // namespace

// There is no shared fixture: each test builds its own tokenizers, because the position inside one
// would carry over to the next test.
class TestStringTokenizer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cutsAtSentenceDelimiters_data();
    void cutsAtSentenceDelimiters();
    void aNewObjectIsEmpty();
    void delimitersInAnyOrderAndRepeatedCutAlike();
    void writingUserStringRestartsFromTheBeginning();
    void changingDelimitersAffectsOnlyTheCallsThatFollow();
    void emptyDelimitersEndAtOnce();
    void theEndKeepsReturningEmpty();
    void charactersCompareExactly();
    void delimitersOutsideAsciiCutToo();
    void viewsMatchTheCopiedTokens();
};

void TestStringTokenizer::cutsAtSentenceDelimiters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("tokens");

    QTest::newRow("two sentences keep the space after the full stop")
        << u"Uno. Due."_s << QStringList{u"Uno"_s, u" Due"_s};
    QTest::newRow("leading full stops are skipped") << u"...Ciao"_s << QStringList{u"Ciao"_s};
    QTest::newRow("lines split at CR LF give no empty token")
        << u"Prima riga\r\nSeconda riga"_s << QStringList{u"Prima riga"_s, u"Seconda riga"_s};
    // Between the two words stand seven delimiter characters in a row, and the CR LF at the end
    // closes the text. Neither gives an empty token.
    QTest::newRow("several empty lines separate like one")
        << u"Prima\r\n\r\n\r\n\nSeconda\r\n"_s << QStringList{u"Prima"_s, u"Seconda"_s};
    QTest::newRow("only delimiters give nothing") << u"..\r\n.\n\r"_s << QStringList{};
    QTest::newRow("a text without delimiters is one token")
        << u"C'era una volta un re"_s << QStringList{u"C'era una volta un re"_s};
    // Blanks are not delimiters, so the one between the two full stops is a token with content.
    // Trimming tokens would make it empty, and allTokens() would stop after "A".
    QTest::newRow("spaces between full stops are a token of their own")
        << u"A. . B"_s << QStringList{u"A"_s, u" "_s, u" B"_s};
    QTest::newRow("tabs and trailing spaces are kept")
        << u"\tRientro  .fine"_s << QStringList{u"\tRientro  "_s, u"fine"_s};
    QTest::newRow("an empty text gives nothing") << QString() << QStringList{};
    QTest::newRow("accented letters and guillemets pass untouched")
        << u"«Perché?» chiese. È così"_s << QStringList{u"«Perché?» chiese"_s, u" È così"_s};
}

void TestStringTokenizer::cutsAtSentenceDelimiters()
{
    QFETCH(QString, text);
    QFETCH(QStringList, tokens);
    StringTokenizer tokenizer;
    tokenizer.setDelimiters(sentenceDelimiters);
    tokenizer.setUserString(text);
    QCOMPARE(allTokens(tokenizer), tokens);
    // Taking tokens uses up the position only; the text itself reads back whole.
    QCOMPARE(tokenizer.UserString(), text);
}

void TestStringTokenizer::aNewObjectIsEmpty()
{
    StringTokenizer tokenizer;
    QVERIFY(tokenizer.UserString().isEmpty());
    QVERIFY(tokenizer.Delimiters().isEmpty());
    QVERIFY(tokenizer.NextToken().isEmpty());
}

void TestStringTokenizer::delimitersInAnyOrderAndRepeatedCutAlike()
{
    const QString text = u"Uno.Due\nTre\r\nQuattro"_s;
    StringTokenizer a;
    a.setDelimiters(u".\r\n"_s);
    a.setUserString(text);
    StringTokenizer b;
    // Here the text is set before the delimiters, the reverse of the first tokenizer, so the order
    // of the two setters must not matter either.
    b.setUserString(text);
    b.setDelimiters(u"\n\n.\r.\r"_s);
    QCOMPARE(allTokens(a), allTokens(b));
    // The delimiters come back as they were written, with their order and repeats, although they
    // cut like the shorter set.
    QCOMPARE(b.Delimiters(), u"\n\n.\r.\r"_s);
}

void TestStringTokenizer::writingUserStringRestartsFromTheBeginning()
{
    StringTokenizer tokenizer;
    tokenizer.setDelimiters(sentenceDelimiters);
    tokenizer.setUserString(u"Uno. Due. Tre."_s);
    QCOMPARE(tokenizer.NextToken(), u"Uno"_s);
    QCOMPARE(tokenizer.UserString(), u"Uno. Due. Tre."_s);

    // The tokenizer still has " Due" and " Tre" to give. The new text drops them and starts again
    // at its first character.
    tokenizer.setUserString(u"Alfa. Beta"_s);
    QCOMPARE(tokenizer.NextToken(), u"Alfa"_s);
    QCOMPARE(tokenizer.NextToken(), u" Beta"_s);
    QCOMPARE(tokenizer.NextToken(), QString());
    QCOMPARE(tokenizer.UserString(), u"Alfa. Beta"_s);
}

void TestStringTokenizer::changingDelimitersAffectsOnlyTheCallsThatFollow()
{
    StringTokenizer tokenizer;
    tokenizer.setDelimiters(u"."_s);
    tokenizer.setUserString(u"a;b.c;d.e"_s);
    QCOMPARE(tokenizer.NextToken(), u"a;b"_s);
    tokenizer.setDelimiters(u";"_s);
    // The full stop that ended "a;b" was consumed with it. Otherwise this token would be ".c",
    // because the full stop no longer cuts. For the same reason "d.e" then stays in one piece.
    QCOMPARE(tokenizer.NextToken(), u"c"_s);
    QCOMPARE(tokenizer.NextToken(), u"d.e"_s);
    QCOMPARE(tokenizer.NextToken(), QString());
}

void TestStringTokenizer::emptyDelimitersEndAtOnce()
{
    StringTokenizer tokenizer;
    tokenizer.setUserString(u"Un testo qualunque."_s);
    // Without delimiters the result is empty rather than the whole text, so an empty token here
    // does not mean that the text has been read.
    QCOMPARE(tokenizer.NextToken(), QString());
    // Nothing was consumed: with delimiters the whole text is still there.
    tokenizer.setDelimiters(sentenceDelimiters);
    QCOMPARE(tokenizer.NextToken(), u"Un testo qualunque"_s);
}

void TestStringTokenizer::theEndKeepsReturningEmpty()
{
    StringTokenizer tokenizer;
    tokenizer.setDelimiters(sentenceDelimiters);
    tokenizer.setUserString(u"Solo questa."_s);
    QCOMPARE(tokenizer.NextToken(), u"Solo questa"_s);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(tokenizer.NextToken(), QString());
}

void TestStringTokenizer::charactersCompareExactly()
{
    StringTokenizer tokenizer;
    tokenizer.setDelimiters(u"e"_s);
    tokenizer.setUserString(u"EeÈéE"_s);
    // Only the plain small "e" at the second place cuts: capitals and accented forms are other
    // characters. The parentheses keep the commas of the list from splitting the macro's
    // arguments.
    QCOMPARE(allTokens(tokenizer), (QStringList{u"E"_s, u"ÈéE"_s}));
}

void TestStringTokenizer::delimitersOutsideAsciiCutToo()
{
    StringTokenizer tokenizer;
    tokenizer.setDelimiters(u"…—"_s);
    tokenizer.setUserString(u"Aspetta… Poi—via"_s);
    QCOMPARE(allTokens(tokenizer), (QStringList{u"Aspetta"_s, u" Poi"_s, u"via"_s}));
}

void TestStringTokenizer::viewsMatchTheCopiedTokens()
{
    const QString text = u"..Uno. . Due\r\n\r\nTre"_s;
    StringTokenizer copies;
    copies.setDelimiters(sentenceDelimiters);
    copies.setUserString(text);
    StringTokenizer views;
    views.setDelimiters(sentenceDelimiters);
    views.setUserString(text);
    QStringList fromViews;
    // The tokens should be "Uno", " ", " Due" and "Tre". Each view is copied with toString() while
    // the tokenizer and its text are still unchanged, so the list does not depend on them
    // afterwards.
    for (QStringView token = views.nextTokenView(); !token.isEmpty(); token = views.nextTokenView())
        fromViews.append(token.toString());
    QCOMPARE(fromViews, allTokens(copies));
}

QTEST_GUILESS_MAIN(TestStringTokenizer)
#include "tst_StringTokenizer.moc"
