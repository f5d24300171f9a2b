// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/RandomInRange.h"

#include <QTest>

#include <array>
#include <limits>

// Checks how RandomInRange turns a fraction r into an integer from low to high, both ends
// included. The table rows and the count of shares pass r themselves, so their results are exact.
// The calls without r draw from the generator, so they can check only the bounds, a range of one
// value, and that each value turns up.
class TestRandomInRange : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundsHalvesToTheEvenNeighbour_data();
    void roundsHalvesToTheEvenNeighbour();
    void staysInsideTheRange();
    void theMiddleValueComesAboutTwiceAsOften();
};

void TestRandomInRange::roundsHalvesToTheEvenNeighbour_data()
{
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    QTest::addColumn<double>("r");
    QTest::addColumn<int>("result");

    QTest::newRow("the start of the range gives low") << 0 << 2 << 0.0 << 0;
    QTest::newRow("just below a quarter rounds down to 0") << 0 << 2 << 0.2499 << 0;
    // r times the width is 0.25 * 2 = 0.5, a tie, so 0 and 1 are equally near and evenness
    // decides.
    QTest::newRow("exactly 0.5 goes to the even 0") << 0 << 2 << 0.25 << 0;
    QTest::newRow("just above 0.5 gives 1") << 0 << 2 << 0.2501 << 1;
    QTest::newRow("the middle gives 1") << 0 << 2 << 0.5 << 1;
    QTest::newRow("exactly 1.5 goes to the even 2") << 0 << 2 << 0.75 << 2;
    QTest::newRow("just below 1.5 gives 1") << 0 << 2 << 0.7499 << 1;
    QTest::newRow("the top of the range gives high") << 0 << 2 << 0.9999999 << 2;
    QTest::newRow("low equal to high gives that value") << 7 << 7 << 0.6 << 7;
    QTest::newRow("a negative range, 2.5 below zero goes to -2") << -5 << 0 << 0.5 << -2;
    // The tie is judged after low is added: 1 + 0.5 * 5 = 3.5 gives 4, while rounding the 2.5
    // first would give 1 + 2 = 3.
    QTest::newRow("3.5 goes to the even 4") << 1 << 6 << 0.5 << 4;
    // The width is 4294967295 here, more than a qint32 holds, so high - low has to be taken in a
    // wider type.
    QTest::newRow("the widest range does not overflow")
        << std::numeric_limits<qint32>::min() << std::numeric_limits<qint32>::max() << 0.9999999999
        << std::numeric_limits<qint32>::max();
}

void TestRandomInRange::roundsHalvesToTheEvenNeighbour()
{
    QFETCH(int, low);
    QFETCH(int, high);
    QFETCH(double, r);
    QFETCH(int, result);
    QCOMPARE(RandomInRange(low, high, r), result);
}

void TestRandomInRange::staysInsideTheRange()
{
    for (int i = 0; i < 200; ++i) {
        const qint32 value = RandomInRange(-3, 9);
        QVERIFY(value >= -3 && value <= 9);
    }
    QCOMPARE(RandomInRange(4, 4), 4);
}

void TestRandomInRange::theMiddleValueComesAboutTwiceAsOften()
{
    // Evenly spread r over [0, 1): the shares follow from the rounding alone.
    std::array<int, 3> counts{};
    const int steps = 40000;
    // No step lands on a tie, as r = 0.25 would need i = 9999.5. So 10000 steps fall below 0.25,
    // 20000 between 0.25 and 0.75, and 10000 above.
    for (int i = 0; i < steps; ++i)
        ++counts.at(RandomInRange(0, 2, (i + 0.5) / steps));
    QCOMPARE(counts[0], steps / 4);
    QCOMPARE(counts[1], steps / 2);
    QCOMPARE(counts[2], steps / 4);

    // The real generator yields all three values.
    std::array<int, 3> seen{};
    for (int i = 0; i < 3000; ++i)
        ++seen.at(RandomInRange(0, 2));
    QVERIFY(seen[0] > 0 && seen[1] > 0 && seen[2] > 0);
}

QTEST_GUILESS_MAIN(TestRandomInRange)
#include "tst_RandomInRange.moc"
