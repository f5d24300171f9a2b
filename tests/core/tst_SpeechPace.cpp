// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechPace.h"

#include <QTest>

// The five speeds of the Options window for the four characters' own rates: the slowest is a
// beginning reader's hundred words a minute for every one of them.
class TestSpeechPace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stepsInWordsPerMinute_data();
    void stepsInWordsPerMinute();
};

void TestSpeechPace::stepsInWordsPerMinute_data()
{
    QTest::addColumn<int>("ownRate");
    QTest::addColumn<QList<int>>("rates"); // molto lenta, lenta, normale, veloce, molto veloce

    QTest::newRow("Genie") << 160 << QList<int>{100, 130, 160, 192, 224};
    QTest::newRow("Merlin") << 140 << QList<int>{100, 120, 140, 168, 196};
    QTest::newRow("Peedy") << 190 << QList<int>{100, 145, 190, 228, 266};
    QTest::newRow("Robby") << 150 << QList<int>{100, 125, 150, 180, 210};
    QTest::newRow("a voice slower than a hundred words") << 90 << QList<int>{90, 90, 90, 108, 126};
}

void TestSpeechPace::stepsInWordsPerMinute()
{
    QFETCH(int, ownRate);
    QFETCH(QList<int>, rates);
    QList<int> scaled;
    for (qint32 step = SpeechPace::slowestStep; step <= SpeechPace::fastestStep; ++step)
        scaled.append(SpeechPace{.rateStep = step}.scaledRate(ownRate));
    QCOMPARE(scaled, rates);
    // Out of range steps stay at the ends.
    QCOMPARE(SpeechPace{.rateStep = -9}.scaledRate(ownRate), rates.first());
    QCOMPARE(SpeechPace{.rateStep = 9}.scaledRate(ownRate), rates.last());
}

QTEST_GUILESS_MAIN(TestSpeechPace)
#include "tst_SpeechPace.moc"
