// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/volume/UniformVolumeRange.h"
#include "core/volume/VolumeScale.h"
#include "core/volume/clsVolume.h"

#include "fakes/FakeSystemVolume.h"

#include <QSet>
#include <QTest>

// Checks the arithmetic between a mixer's level and a scroll bar that runs backwards, silence at
// its larger value and full volume at 0, and then the classes that carry levels to a mixer. Qt
// Test pairs a slot whose name ends in _data with the slot of the same name without it, and runs
// the latter once per row. The two bar pairs call the conversion functions directly; the other
// tests put a FakeSystemVolume beneath clsVolume or UniformVolumeRange and look at what it holds
// or has recorded. Each test builds its own mixer, so none depends on the order of the slots.
class TestVolume : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void barSetup_data();
    void barSetup();
    void barChange_data();
    void barChange();
    void withoutMixerNothingIsReadOrWritten();
    void theControlIsReadAndWrittenThroughThePort();
    void everyMixerGetsTheSameBar_data();
    void everyMixerGetsTheSameBar();
    void theSoundServersRangePassesThroughUnchanged();
};

void TestVolume::barSetup_data()
{
    QTest::addColumn<qint32>("volumeMin");
    QTest::addColumn<qint32>("volumeMax");
    QTest::addColumn<qint32>("level");
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");
    // The expected steps fit a tenth and a twentieth of the bar's length with the fraction cut
    // off: 6554 gives 655 and 327.
    QTest::addColumn<qint32>("largeChange");
    QTest::addColumn<qint32>("smallChange");
    QTest::addColumn<qint32>("value");

    QTest::newRow("bounds 0 to 65535 at full volume: 6553.5 rounds to the even 0")
        << 0 << 65535 << 65535 << 6554 << 0 << 655 << 327 << 0;
    QTest::newRow("bounds 0 to 65535 in silence: the thumb at the left end")
        << 0 << 65535 << 0 << 6554 << 0 << 655 << 327 << 6554;
    // The thumb is the left end less a tenth of the level, rounded: 32768 gives 3276.8, then 3277,
    // and 6554 - 3277 is 3277.
    QTest::newRow("bounds 0 to 65535 half way")
        << 0 << 65535 << 32768 << 6554 << 0 << 655 << 327 << 3277;
    QTest::newRow("bounds 0 to 65536 of the sound server's mixer")
        << 0 << 65536 << 65536 << 6554 << 0 << 655 << 327 << 0;
    // Rounding halves upwards would give 3 and put the thumb at 6551, so this row pins down the
    // rounding rule.
    QTest::newRow("a level of 25 rounds 2.5 to the even 2 below the left end")
        << 0 << 65535 << 25 << 6554 << 0 << 655 << 327 << 6552;
}

void TestVolume::barSetup()
{
    QFETCH(qint32, volumeMin);
    QFETCH(qint32, volumeMax);
    QFETCH(qint32, level);

    const VolumeBarSetup bar = VolumeBarSetupFor(volumeMin, volumeMax, level);
    QTEST(bar.Min, "min");
    QTEST(bar.Max, "max");
    QTEST(bar.LargeChange, "largeChange");
    QTEST(bar.SmallChange, "smallChange");
    QTEST(bar.Value, "value");
}

void TestVolume::barChange_data()
{
    QTest::addColumn<qint32>("barMin");
    QTest::addColumn<qint32>("value");
    QTest::addColumn<qint32>("newMin");
    QTest::addColumn<qint32>("level");

    // The thumb at 6554 would lie outside the lowered end. Held to 6553 it gives (6553 - 6553) *
    // 10 = 0; left alone it would give a level of -10.
    QTest::newRow("the first change lowers the left end to 6553 and keeps the thumb within it")
        << 6554 << 6554 << 6553 << 0;
    QTest::newRow("the right end gives 65530") << 6553 << 0 << 6553 << 65530;
    QTest::newRow("a small step from the left end gives ten times the step")
        << 6553 << 6553 - 327 << 6553 << 3270;
    QTest::newRow("a large step from the left end") << 6553 << 6553 - 655 << 6553 << 6550;
    // The limit lowers a left end but does not raise one: 100 stays, and (100 - 40) * 10 is 600.
    QTest::newRow("a left end below the limit stays") << 100 << 40 << 100 << 600;
}

void TestVolume::barChange()
{
    QFETCH(qint32, barMin);
    QFETCH(qint32, value);

    const VolumeBarChange change = VolumeBarChangeFor(barMin, value);
    QTEST(change.Min, "newMin");
    QTEST(change.Level, "level");
}

void TestVolume::withoutMixerNothingIsReadOrWritten()
{
    FakeSystemVolume mixer;
    // A level that a mistaken read would return, so that the 0 expected below cannot come from the
    // mixer.
    mixer.current = 1234;
    clsVolume volume(mixer);
    QVERIFY(!volume.EnableControlVolume());
    QCOMPARE(volume.VolumeLevel(), 0);
    volume.setVolumeLevel(500);
    QVERIFY(mixer.writes.isEmpty());
}

void TestVolume::theControlIsReadAndWrittenThroughThePort()
{
    FakeSystemVolume mixer(0, 65535, 40000);
    clsVolume volume(mixer);
    QVERIFY(volume.EnableControlVolume());
    QCOMPARE(volume.VolumeMin(), 0);
    QCOMPARE(volume.VolumeMax(), 65535);
    QCOMPARE(volume.VolumeLevel(), 40000);
    volume.setVolumeLevel(65530);
    // Comparing the whole list shows that the level was written once and without scaling.
    QCOMPARE(mixer.writes, QList<qint32>{65530});
    QCOMPARE(volume.VolumeLevel(), 65530);
}

void TestVolume::everyMixerGetsTheSameBar_data()
{
    QTest::addColumn<qint32>("low");
    QTest::addColumn<qint32>("high");
    QTest::newRow("a plain ALSA Master of 0 to 87") << 0 << 87;
    QTest::newRow("a control whose lower bound is not 0") << 40 << 255;
    QTest::newRow("a control below zero") << -30 << 10;
    QTest::newRow("a control of only four steps") << 0 << 3;
}

// The bar behaves as on the sound server's 0 to 65536: same ends and steps, every page step
// moves the real control, and the two ends are its silence and its full volume.
void TestVolume::everyMixerGetsTheSameBar()
{
    QFETCH(qint32, low);
    QFETCH(qint32, high);
    // The unique_ptr inside uniform owns the mixer; this plain pointer is for looking at it and is
    // valid only while uniform lives.
    auto* mixer = new FakeSystemVolume(low, high, high);
    UniformVolumeRange uniform{std::unique_ptr<SystemVolume>(mixer)};
    clsVolume volume(uniform);
    QVERIFY(volume.EnableControlVolume());

    const VolumeBarSetup bar =
        VolumeBarSetupFor(volume.VolumeMin(), volume.VolumeMax(), volume.VolumeLevel());
    QCOMPARE(bar.Min, 6554);
    QCOMPARE(bar.Max, 0);
    QCOMPARE(bar.LargeChange, 655);
    QCOMPARE(bar.SmallChange, 327);
    QCOMPARE(bar.Value, 0); // full volume: the thumb at the right end

    // From the left end to the right end, a page at a time.
    QList<qint32> levels;
    // With the limit at 6553, as in the barChange rows, the values are 6553, 5898 and so on down
    // to 3. Eleven pages do not land on 0, so the right end is set separately after the loop.
    for (qint32 value = VolumeBarLeftEndLimit; value >= 0; value -= bar.LargeChange) {
        volume.setVolumeLevel(VolumeBarChangeFor(bar.Min, value).Level);
        levels << mixer->current;
    }
    volume.setVolumeLevel(VolumeBarChangeFor(bar.Min, 0).Level);
    levels << mixer->current;
    QCOMPARE(levels.first(), low);
    // The right end gives 65530, six short of the uniform maximum of 65536. On a control of 0 to
    // 87 that is about 86.99, so the scaling must round rather than cut off to reach the top.
    QCOMPARE(levels.last(), high);
    for (qsizetype i = 1; i < levels.size(); ++i)
        QVERIFY2(levels.at(i) >= levels.at(i - 1) && levels.at(i) >= low && levels.at(i) <= high,
                 qPrintable(
                     QStringLiteral("level %1 after %2").arg(levels.at(i)).arg(levels.at(i - 1))));
    // A control with room for it moves at every page.
    if (high - low >= 10)
        QVERIFY(QSet<qint32>(levels.begin(), levels.end()).size() >= 10);

    // What the control holds reads back on the same scale.
    mixer->current = low;
    // The control's own lower bound reads as 0, whether it is 0, 40 or -30.
    QCOMPARE(volume.VolumeLevel(), 0);
    mixer->current = high;
    QCOMPARE(volume.VolumeLevel(), UniformVolumeRange::UniformMaximum);
}

void TestVolume::theSoundServersRangePassesThroughUnchanged()
{
    auto* mixer = new FakeSystemVolume(0, 65536, 12345);
    UniformVolumeRange uniform{std::unique_ptr<SystemVolume>(mixer)};
    QCOMPARE(uniform.level(), 12345);
    // Equal ranges must convert without loss, so neighbours such as 0 and 1 have to stay distinct.
    for (qint32 level : {0, 1, 3270, 32768, 65530, 65536}) {
        QVERIFY(uniform.setLevel(level));
        QCOMPARE(mixer->current, level);
    }
    // No mixer, or a control without a range: nothing to set.
    QVERIFY(!UniformVolumeRange(std::make_unique<FakeSystemVolume>()).isAvailable());
    QVERIFY(!UniformVolumeRange(std::make_unique<FakeSystemVolume>(5, 5, 5)).isAvailable());
}

// Supplies main() with a QCoreApplication, so no display is needed. The moc file is included
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestVolume)
#include "tst_volume.moc"
