// SPDX-License-Identifier: GPL-3.0-or-later
// The speakers' volume through the ALSA mixer of the test PulseAudio server: the control is
// found, its bounds make sense, and what is written is what the server then plays at.
#include "platform/alsa/AlsaSystemVolume.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The test sink's volume in percent as the server reports it, or -1.
int sinkVolumePercent(const QString& sink)
{
    QProcess pactl;
    pactl.start(u"pactl"_s, {u"get-sink-volume"_s, sink});
    if (!pactl.waitForFinished() || pactl.exitCode() != 0)
        return -1;
    static const QRegularExpression percent(uR"re((\d+)%)re"_s);
    const auto match = percent.match(QString::fromUtf8(pactl.readAllStandardOutput()));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

} // namespace

class AlsaVolumeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void theServersMasterControlIsFound();
    void writtenLevelsAreReadBackAndHeard_data();
    void writtenLevelsAreReadBackAndHeard();
    void levelsBeyondTheBoundsAreHeldToThem();
    void cleanupTestCase();

private:
    QString m_sink;
    qint32 m_levelBefore = 0;
};

void AlsaVolumeTest::initTestCase()
{
    m_sink = qEnvironmentVariable("FAVOLINO_TEST_SINK");
    if (m_sink.isEmpty())
        QSKIP("no test sound server (source scripts/test-services)");
    AlsaSystemVolume volume;
    QVERIFY(volume.isAvailable());
    m_levelBefore = volume.level();
}

void AlsaVolumeTest::theServersMasterControlIsFound()
{
    AlsaSystemVolume volume;
    QVERIFY(volume.isAvailable());
    QCOMPARE(volume.elementName(), u"Master"_s);
    QCOMPARE(volume.minimum(), 0);
    QVERIFY2(volume.maximum() >= 65535, qPrintable(QString::number(volume.maximum())));
}

void AlsaVolumeTest::writtenLevelsAreReadBackAndHeard_data()
{
    QTest::addColumn<int>("percent");
    QTest::newRow("silence") << 0;
    QTest::newRow("a quarter") << 25;
    QTest::newRow("half") << 50;
    QTest::newRow("full") << 100;
}

void AlsaVolumeTest::writtenLevelsAreReadBackAndHeard()
{
    QFETCH(int, percent);
    AlsaSystemVolume volume;
    const qint32 level = volume.minimum() + (volume.maximum() - volume.minimum()) * percent / 100;
    QVERIFY(volume.setLevel(level));
    QVERIFY2(std::abs(volume.level() - level) <= (volume.maximum() / 1000),
             qPrintable(u"wrote %1, read %2"_s.arg(level).arg(volume.level())));
    // A second mixer, opened afterwards, sees the same level: it is the server's.
    AlsaSystemVolume other;
    QVERIFY(std::abs(other.level() - level) <= volume.maximum() / 1000);
    QCOMPARE(sinkVolumePercent(m_sink), percent);
}

void AlsaVolumeTest::levelsBeyondTheBoundsAreHeldToThem()
{
    AlsaSystemVolume volume;
    QVERIFY(volume.setLevel(volume.maximum() + 5000));
    QCOMPARE(volume.level(), volume.maximum());
    QVERIFY(volume.setLevel(-20));
    QCOMPARE(volume.level(), volume.minimum());
}

void AlsaVolumeTest::cleanupTestCase()
{
    if (!m_sink.isEmpty())
        AlsaSystemVolume().setLevel(m_levelBefore);
}

QTEST_GUILESS_MAIN(AlsaVolumeTest)
#include "tst_alsa_volume_e2e.moc"
