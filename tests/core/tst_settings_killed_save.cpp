// SPDX-License-Identifier: GPL-3.0-or-later
// A settings save killed at any moment (power cut, the program killed): a process that saves
// in a loop is killed with SIGKILL at random points, hundreds of times. The file must always be
// the old one or the new one: never torn, never empty, never gone.
#include "core/settings/PrivateProfileStore.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Long values make each save take long enough to be cut in the middle.
QString valueOf(int version)
{
    return QString(4000, QChar(u'a' + version));
}

// Says on startedPipe when its first save is done, so that every kill lands among saves.
[[noreturn]] void saveForever(const QString& path, int startedPipe)
{
    PrivateProfileStore store(path);
    for (int i = 0;; ++i) {
        if (!store.writeString(u"Opzioni"_s, u"Note"_s, valueOf(i % 2)))
            _exit(1);
        if (i == 0 && write(startedPipe, "s", 1) != 1)
            _exit(1);
    }
}

void sleepMicroseconds(long microseconds)
{
    const timespec pause{0, microseconds * 1000};
    nanosleep(&pause, nullptr);
}

} // namespace

class TestSettingsKilledSave : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killedSaveLeavesOldOrNewFile();
};

void TestSettingsKilledSave::killedSaveLeavesOldOrNewFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Favolino.ini"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; impostazioni di Favolino\r\n[Opzioni]\r\nAgent=Merlin\r\nNote=\r\n"
                   "[Altro]\r\nx=1\r\n");
    }
    // The two files the loop alternates between.
    QList<QByteArray> versions;
    for (int version = 0; version < 2; ++version) {
        PrivateProfileStore store(path);
        QVERIFY(store.writeString(u"Opzioni"_s, u"Note"_s, valueOf(version)));
        versions.append(readBytes(path));
    }

    int changedFile = 0;
    for (int round = 0; round < 300; ++round) {
        const QByteArray before = readBytes(path);
        int started[2];
        QCOMPARE(pipe(started), 0);
        const pid_t saver = fork();
        QVERIFY(saver >= 0);
        if (saver == 0)
            saveForever(path, started[1]);
        char signal = 0;
        const bool firstSaveDone = read(started[0], &signal, 1) == 1;
        close(started[0]);
        close(started[1]);
        sleepMicroseconds(long(QRandomGenerator::global()->bounded(2000)));
        QCOMPARE(kill(saver, SIGKILL), 0);
        int status = 0;
        QCOMPARE(waitpid(saver, &status, 0), saver);
        QVERIFY2(firstSaveDone && WIFSIGNALED(status),
                 "the saving process stopped by itself: a save failed");

        const QByteArray after = readBytes(path);
        QVERIFY2(
            versions.contains(after),
            qPrintable(u"round %1: the file is torn (%2 bytes)"_s.arg(round).arg(after.size())));
        PrivateProfileStore store(path);
        QVERIFY(store.readString(u"Opzioni"_s, u"Agent"_s) == u"Merlin"_s);
        if (after != before)
            ++changedFile;
    }
    const QStringList leftovers =
        QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).filter(u"Favolino.ini."_s);
    qInfo("300 saving processes killed among their saves; the file changed %d times; %lld "
          "unfinished temporary files left beside it",
          changedFile, static_cast<long long>(leftovers.size()));
}

QTEST_GUILESS_MAIN(TestSettingsKilledSave)
#include "tst_settings_killed_save.moc"
