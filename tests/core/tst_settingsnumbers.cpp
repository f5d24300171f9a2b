// SPDX-License-Identifier: GPL-3.0-or-later
// Which settings values count as numbers, and how they round to whole numbers.
#include "core/settings/SettingsNumbers.h"

#include <QTest>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

// Pins down the number rules for settings: which texts parse, how halves round, and when a value
// no longer fits 16 or 32 bits. Parsing yields an optional double, and the conversions yield an
// optional integer that is empty when the rounded value is out of range. Each slot with a data
// twin runs once per row, and the other slots hold their cases inline.
class TestSettingsNumbers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textIsANumberOrNot_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<double>("value");
        QTest::newRow("a plain integer") << u"14"_s << true << 14.0;
        QTest::newRow("zero") << u"0"_s << true << 0.0;
        QTest::newRow("leading zeros") << u"007"_s << true << 7.0;
        QTest::newRow("a decimal with a point") << u"12.5"_s << true << 12.5;
        QTest::newRow("blanks around") << u"  3 \t"_s << true << 3.0;
        QTest::newRow("a minus sign") << u"-1"_s << true << -1.0;
        QTest::newRow("a plus sign") << u"+2"_s << true << 2.0;
        QTest::newRow("nothing before the point") << u".5"_s << true << 0.5;
        QTest::newRow("nothing after the point") << u"4."_s << true << 4.0;
        QTest::newRow("empty text") << QString() << false << 0.0;
        QTest::newRow("blanks only") << u"   "_s << false << 0.0;
        QTest::newRow("a word") << u"due"_s << false << 0.0;
        QTest::newRow("a comma as decimal separator") << u"1,5"_s << false << 0.0;
        QTest::newRow("an exponent") << u"1e3"_s << false << 0.0;
        QTest::newRow("hexadecimal") << u"0x10"_s << false << 0.0;
        QTest::newRow("a trailing letter") << u"12a"_s << false << 0.0;
        QTest::newRow("a blank inside") << u"1 2"_s << false << 0.0;
        QTest::newRow("two points") << u"1.2.3"_s << false << 0.0;
        QTest::newRow("a point alone") << u"."_s << false << 0.0;
        QTest::newRow("a sign alone") << u"-"_s << false << 0.0;
        QTest::newRow("two signs") << u"--1"_s << false << 0.0;
        QTest::newRow("digits of another script") << u"١٢"_s << false << 0.0;
    }

    void textIsANumberOrNot()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(double, value);
        const auto number = SettingsNumbers::parseNumber(text);
        QCOMPARE(number.has_value(), isNumber);
        // The value column is only a filler in the rejected rows. The check above ends the test on
        // a mismatch, so the optional is known to hold a value when it is read here.
        if (isNumber)
            QCOMPARE(*number, value);
    }

    void hugeNumbersStayNumbersOutOfEveryRange()
    {
        // A 1 with 400 zeros is past the largest double, about 1.8e308, so it parses to infinity.
        // It still counts as a number, and it is the integer conversions that must turn it away.
        const auto huge = SettingsNumbers::parseNumber(u"1"_s + QString(400, u'0'));
        QVERIFY(huge.has_value());
        QVERIFY(std::isinf(*huge));
        QVERIFY(!SettingsNumbers::toInt16(*huge).has_value());
        QVERIFY(!SettingsNumbers::toInt32(*huge).has_value());
        // This is 10 to the power -401, too small for a double, so it becomes zero and is not
        // rejected.
        const auto tiny = SettingsNumbers::parseNumber(u"0."_s + QString(400, u'0') + u'1');
        QVERIFY(tiny.has_value());
        QCOMPARE(*tiny, 0.0);
    }

    void halvesRoundToTheEvenNeighbour_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("2.5 gives 2") << 2.5 << 2.0;
        QTest::newRow("3.5 gives 4") << 3.5 << 4.0;
        QTest::newRow("12.5 gives 12") << 12.5 << 12.0;
        QTest::newRow("0.5 gives 0") << 0.5 << 0.0;
        QTest::newRow("-2.5 gives -2") << -2.5 << -2.0;
        QTest::newRow("-3.5 gives -4") << -3.5 << -4.0;
        QTest::newRow("2.4 gives 2") << 2.4 << 2.0;
        QTest::newRow("2.6 gives 3") << 2.6 << 3.0;
        // Rounding may give a negative zero here. It compares equal to 0.0, so the sign is not
        // checked.
        QTest::newRow("-0.4 gives 0") << -0.4 << 0.0;
    }

    void halvesRoundToTheEvenNeighbour()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        QCOMPARE(SettingsNumbers::roundHalfToEven(value), rounded);
    }

    void sixteenBitConversionStopsAtItsRange()
    {
        QCOMPARE(SettingsNumbers::toInt16(32767.0), std::optional<qint16>(32767));
        // Rounding comes before the range check: 32767.5 goes to the even 32768, which is too big,
        // while -32768.5 goes to the even -32768, which just fits.
        QCOMPARE(SettingsNumbers::toInt16(32767.5), std::optional<qint16>());
        QCOMPARE(SettingsNumbers::toInt16(-32768.5), std::optional<qint16>(-32768));
        QCOMPARE(SettingsNumbers::toInt16(-32769.0), std::optional<qint16>());
        // Cutting 65537 down to 16 bits would give 1, so this case shows that the value is refused
        // and not wrapped.
        QCOMPARE(SettingsNumbers::toInt16(65537.0), std::optional<qint16>());
        QCOMPARE(SettingsNumbers::toInt32(2147483647.4), std::optional<qint32>(2147483647));
        QCOMPARE(SettingsNumbers::toInt32(2147483647.5), std::optional<qint32>());
    }
};

QTEST_GUILESS_MAIN(TestSettingsNumbers)
#include "tst_settingsnumbers.moc"
