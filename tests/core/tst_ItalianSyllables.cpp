// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/ItalianSyllables.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Words divided as a first-year reader learns to divide them.
class TestItalianSyllables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void wordsAreDividedAsAtSchool_data();
    void wordsAreDividedAsAtSchool();
    void aTextGivesTheSyllablesOfItsWords();
};

void TestItalianSyllables::wordsAreDividedAsAtSchool_data()
{
    QTest::addColumn<QString>("divided");
    const QStringList table{
        // one consonant between vowels goes with the next vowel
        u"ca-sa"_s,
        u"al-be-ro"_s,
        u"pa-ne"_s,
        u"to-po"_s,
        // diphthongs stay together, two strong vowels split
        u"scuo-la"_s,
        u"in-sie-me"_s,
        u"pau-ra"_s,
        u"a-e-re-o"_s,
        u"ma-e-stra"_s,
        u"po-e-ta"_s,
        u"le-o-ne"_s,
        u"buoi"_s,
        u"a-iuo-la"_s,
        u"no-ia"_s,
        u"gio-ia"_s,
        u"pie-de"_s,
        u"Eu-ro-pa"_s,
        u"pa-ù-ra"_s,
        u"più"_s,
        u"per-ché"_s,
        // ci, gi, sci, gli before a vowel
        u"pa-gliac-cio"_s,
        u"ca-mi-cia"_s,
        u"cia-o"_s,
        u"a-scia"_s,
        u"pe-sce"_s,
        // doubled consonants and cq split
        u"gat-to"_s,
        u"pal-la"_s,
        u"ac-qua"_s,
        u"mac-chi-na"_s,
        u"pez-zo"_s,
        u"sas-so"_s,
        // s with the consonants after it
        u"pa-sta"_s,
        u"ca-stel-lo"_s,
        u"in-stra-da-re"_s,
        u"spor-co"_s,
        u"squa-dra"_s,
        // consonant and l or r
        u"li-bro"_s,
        u"a-tle-ta"_s,
        u"a-pri-le"_s,
        u"so-pra"_s,
        u"in-gle-se"_s,
        u"a-fri-ca"_s,
        // digraphs
        u"gno-mo"_s,
        u"ba-gno"_s,
        u"an-che"_s,
        u"la-ghi"_s,
        u"fun-ghi"_s,
        // other groups split after their first consonant
        u"cam-po"_s,
        u"par-to"_s,
        u"cor-sa"_s,
        u"con-tro"_s,
        u"at-mo-sfe-ra"_s,
        u"cap-su-la"_s,
        // consonants at the edges of the word
        u"psi-co-lo-go"_s,
        u"pneu-ma-ti-co"_s,
        u"sport"_s,
        u"film"_s,
        u"tram"_s,
        // capitals and words of one letter
        u"CA-SA"_s,
        u"SCUO-LA"_s,
        u"e"_s,
        u"a"_s,
    };
    for (const QString& row : table)
        QTest::newRow(qPrintable(row)) << row;
}

void TestItalianSyllables::wordsAreDividedAsAtSchool()
{
    QFETCH(QString, divided);
    QString word = divided;
    word.remove(u'-');
    QCOMPARE(ItalianSyllables::divided(word), divided);
    QCOMPARE(ItalianSyllables::syllablesOf(word).join(u'-'), divided);
}

void TestItalianSyllables::aTextGivesTheSyllablesOfItsWords()
{
    const QString text = u"L'albero, 3 gatti!"_s;
    QStringList pieces;
    for (const ItalianSyllables::Span& span : ItalianSyllables::syllables(text))
        pieces.append(text.mid(span.start, span.length));
    QCOMPARE(pieces, (QStringList{u"L"_s, u"al"_s, u"be"_s, u"ro"_s, u"gat"_s, u"ti"_s}));
    QVERIFY(ItalianSyllables::syllables(u"123 ... !"_s).isEmpty());
}

QTEST_GUILESS_MAIN(TestItalianSyllables)
#include "tst_ItalianSyllables.moc"
