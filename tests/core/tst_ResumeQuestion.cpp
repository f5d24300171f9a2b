// SPDX-License-Identifier: GPL-3.0-or-later
// The question before a story goes on from its kept place names the sentence it goes on from,
// shortened when it is long.
#include "core/reading/ResumeQuestion.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Compares whole questions, quotes and ellipsis included, so a change to the wording must be made
// here too. The table covers tidying of blanks, shortening to at most 60 characters and text that
// looks like a placeholder; the last test covers a cut that would fall inside a character.
class TestResumeQuestion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theQuestionNamesTheSentence_data()
    {
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("question");
        QTest::newRow("a short sentence whole")
            << u"C'era una volta un re"_s << u"Vuoi riprendere da «C'era una volta un re»?"_s;
        QTest::newRow("line breaks and runs of blanks as one space")
            << u"  Il lupo\r\n  disse:\t«Ciao»  "_s
            << u"Vuoi riprendere da «Il lupo disse: «Ciao»»?"_s;
        // Up to "dormiva" there are 58 characters, and the next word would pass 60.
        QTest::newRow("a long sentence cut after a whole word")
            << u"Quando la principessa arrivò al castello, il drago dormiva profondamente sotto "
               u"la torre più alta"_s
            << u"Vuoi riprendere da «Quando la principessa arrivò al castello, il drago dormiva…»?"_s;
        // The comma is the 60th character, so it would still fit, but it would stand right before
        // the ellipsis.
        QTest::newRow("a comma before the cut is left out")
            << u"Uno due tre quattro cinque sei sette otto nove dieci undici, dodici tredici "
               u"quattordici"_s
            << u"Vuoi riprendere da «Uno due tre quattro cinque sei sette otto nove dieci undici…»?"_s;
        QTest::newRow("one endless word cut inside it")
            << QString(500, u'a') << u"Vuoi riprendere da «%1…»?"_s.arg(QString(60, u'a'));
        // The sentence must be put in last or in one go: a further arg() would replace the %1 it
        // contains.
        QTest::newRow("a placeholder in the text stays as written")
            << u"Il %1 e il %2"_s << u"Vuoi riprendere da «Il %1 e il %2»?"_s;
    }
    void theQuestionNamesTheSentence()
    {
        QFETCH(QString, sentence);
        QFETCH(QString, question);
        QCOMPARE(ResumeQuestion(sentence), question);
    }

    void aCutNeverSplitsACharacter()
    {
        // 59 letters, then a character outside the basic plane across the 60th position.
        const QString sentence = QString(59, u'b') + u"😀😀😀"_s;
        const QString question = ResumeQuestion(sentence);
        // Each of these characters takes two UTF-16 units, so cutting at 60 would leave the first
        // half, 0xD83D, before the ellipsis. The cut moves back to 59.
        QVERIFY(!question.contains(QChar(0xD83D) + u'…'));
        QCOMPARE(question, u"Vuoi riprendere da «%1…»?"_s.arg(QString(59, u'b')));
    }
};

QTEST_GUILESS_MAIN(TestResumeQuestion)
#include "tst_ResumeQuestion.moc"
