// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpokenSpelling.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// What the character is given to say for the syllable and the letter-by-letter readings.
class TestSpokenSpelling : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void syllablesArePausedWithinWordsOnly();
    void lettersHaveTheirItalianNames_data();
    void lettersHaveTheirItalianNames();
    void aWordIsSpelledLetterByLetter();
};

void TestSpokenSpelling::syllablesArePausedWithinWordsOnly()
{
    // A pause goes between two syllables of one word and not between words. Blanks and punctuation
    // pass through, and the elided article stays with the syllable after it: "l'al", "be", "ro".
    QCOMPARE(SpokenSpelling::bySyllables(u"La casa, l'albero."_s, 300),
             u"La ca\\Pau=300\\sa, l'al\\Pau=300\\be\\Pau=300\\ro."_s);
    // A backslash of the text cannot open a tag.
    QCOMPARE(SpokenSpelling::bySyllables(u"\\Mrk=9\\casa"_s, 300),
             u"\\\\Mrk=9\\\\ca\\Pau=300\\sa"_s);
}

// The names are compared as one line, separated by blanks. A name that has a blank of its own is
// therefore written with an underscore, as in "i_lunga".
void TestSpokenSpelling::lettersHaveTheirItalianNames_data()
{
    QTest::addColumn<QString>("letters");
    QTest::addColumn<QString>("names");
    QTest::newRow("the alphabet")
        << u"abcdefghilmnopqrstuvz"_s
        << u"a bi ci di e effe gi acca i elle emme enne o pi cu erre esse ti u vu zeta"_s;
    QTest::newRow("the foreign letters") << u"jkwxy"_s << u"i_lunga cappa doppia_vu ics ipsilon"_s;
    // A capital has the name of its small letter, while an accented letter is told apart from the
    // plain one.
    QTest::newRow("capitals and accents") << u"BÈ"_s << u"bi e_accentata"_s;
}

void TestSpokenSpelling::lettersHaveTheirItalianNames()
{
    QFETCH(QString, letters);
    QFETCH(QString, names);
    QStringList said;
    // Without the underscore, "i lunga" would look like the names of two letters once the list is
    // joined.
    for (const QChar letter : letters)
        said.append(SpokenSpelling::letterName(letter).replace(u' ', u'_'));
    QCOMPARE(said.join(u' '), names);
}

void TestSpokenSpelling::aWordIsSpelledLetterByLetter()
{
    // The apostrophe has no name and adds no pause, so the four letters give four names and three
    // pauses, with none at the end.
    QCOMPARE(SpokenSpelling::byLetters(u"l'Oca"_s, 400),
             u"elle\\Pau=400\\o\\Pau=400\\ci\\Pau=400\\a"_s);
    // An empty name marks a character that is not a letter to spell, such as a digit.
    QVERIFY(SpokenSpelling::letterName(u'3').isEmpty());
}

QTEST_GUILESS_MAIN(TestSpokenSpelling)
#include "tst_SpokenSpelling.moc"
