// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/volume/VolumeScale.h"
#include "core/volume/clsVolume.h"

#include "fakes/FakeSystemVolume.h"

#include <QTest>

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
};

void TestVolume::barSetup_data()
{
    QTest::addColumn<qint32>("volumeMin");
    QTest::addColumn<qint32>("volumeMax");
    QTest::addColumn<qint32>("level");
    QTest::addColumn<qint32>("min");
    QTest::addColumn<qint32>("max");
    QTest::addColumn<qint32>("largeChange");
    QTest::addColumn<qint32>("smallChange");
    QTest::addColumn<qint32>("value");

    QTest::newRow("bounds 0 to 65535 at full volume: 6553.5 rounds to the even 0")
        << 0 << 65535 << 65535 << 6554 << 0 << 655 << 327 << 0;
    QTest::newRow("bounds 0 to 65535 in silence: the thumb at the left end")
        << 0 << 65535 << 0 << 6554 << 0 << 655 << 327 << 6554;
    QTest::newRow("bounds 0 to 65535 half way")
        << 0 << 65535 << 32768 << 6554 << 0 << 655 << 327 << 3277;
    QTest::newRow("bounds 0 to 65536 of the sound server's mixer")
        << 0 << 65536 << 65536 << 6554 << 0 << 655 << 327 << 0;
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

    QTest::newRow("the first change lowers the left end to 6553 and keeps the thumb within it")
        << 6554 << 6554 << 6553 << 0;
    QTest::newRow("the right end gives 65530") << 6553 << 0 << 6553 << 65530;
    QTest::newRow("a small step from the left end gives ten times the step")
        << 6553 << 6553 - 327 << 6553 << 3270;
    QTest::newRow("a large step from the left end") << 6553 << 6553 - 655 << 6553 << 6550;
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
    QCOMPARE(mixer.writes, QList<qint32>{65530});
    QCOMPARE(volume.VolumeLevel(), 65530);
}

QTEST_GUILESS_MAIN(TestVolume)
#include "tst_volume.moc"
