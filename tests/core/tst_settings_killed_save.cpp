// SPDX-License-Identifier: GPL-3.0-or-later
// A settings save killed at any moment (power cut, the program killed): a process that saves
// in a loop is killed with SIGKILL at random points, hundreds of times. The file must always be
// the old one or the new one: never torn, never empty, never gone. A whole save of the Options
// window, every key of it, is one such save: never some keys old and some new. The temporary
// files that killed saves leave are cleared away at the next start.
#include "core/settings/IniManager.h"
#include "core/settings/PrivateProfileStore.h"
#include "core/settings/ReadingOptions.h"
#include "core/settings/SaveLeftovers.h"
#include "core/settings/SettingsWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <csignal>
#include <functional>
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

const QStringList knownCharacters{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};

// Two states of the Options window that differ in every key they save.
struct OptionsVersion
{
    OptionsValues values;
    ReadingOptions reading;
};

OptionsVersion optionsVersion(int version)
{
    OptionsVersion options;
    const bool second = version == 1;
    options.values.chkVisualizzaFumetto = second;
    options.values.optLineBallon = second ? 2 : 0;
    options.values.optChar = second ? 3 : 1;
    options.values.chkSkipPresentazione = second;
    options.values.HDimFont = second ? 20 : 10;
    options.values.chkFullScreen = second;
    options.values.ChkToken = {second, second, second};
    options.reading.paragraphs = second ? ParagraphMode::Never : ParagraphMode::Always;
    options.reading.speechRate = second ? 2 : -2;
    options.reading.sentencePause = second ? 3000 : 250;
    options.reading.highlightWord = !second;
    return options;
}

bool saveOptions(const QString& path, int version)
{
    IniManager optionsIniFile;
    optionsIniFile.setNome(path);
    const OptionsVersion options = optionsVersion(version);
    return SaveOptions(optionsIniFile, options.values, options.reading, knownCharacters);
}

// As saveForever, with the Options window's whole save ("Ok" or "Applica").
[[noreturn]] void saveOptionsForever(const QString& path, int startedPipe)
{
    for (int i = 0;; ++i) {
        if (!saveOptions(path, i % 2))
            _exit(1);
        if (i == 0 && write(startedPipe, "s", 1) != 1)
            _exit(1);
    }
}

// Runs saver in a child process and kills it at a random moment after its first save.
bool killAmongSaves(const std::function<void(int)>& saver)
{
    int started[2];
    if (pipe(started) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0)
        saver(started[1]);
    char signal = 0;
    const bool firstSaveDone = read(started[0], &signal, 1) == 1;
    close(started[0]);
    close(started[1]);
    const timespec pause{0, long(QRandomGenerator::global()->bounded(2000)) * 1000};
    nanosleep(&pause, nullptr);
    kill(child, SIGKILL);
    int status = 0;
    return waitpid(child, &status, 0) == child && firstSaveDone && WIFSIGNALED(status);
}

QStringList leftoversIn(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden).filter(u"Favolino.ini."_s);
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
    void killedOptionsSaveLeavesOldOrNewSettings();
    void leftoversOfKilledSavesAreRemovedAtStart();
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

void TestSettingsKilledSave::killedOptionsSaveLeavesOldOrNewSettings()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Favolino.ini"_s);
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("; impostazioni di Favolino\r\n[Opzioni]\r\nNote=a mano\r\n");
    }
    QList<QByteArray> versions;
    for (int version = 0; version < 2; ++version) {
        QVERIFY(saveOptions(path, version));
        versions.append(readBytes(path));
    }

    constexpr int rounds = 200;
    int old = 0;
    int fresh = 0;
    int mixed = 0;
    for (int round = 0; round < rounds; ++round) {
        const QByteArray before = readBytes(path);
        QVERIFY2(killAmongSaves([&](int startedPipe) { saveOptionsForever(path, startedPipe); }),
                 "the saving process stopped by itself: a save failed");
        const QByteArray after = readBytes(path);
        if (!versions.contains(after))
            ++mixed;
        else if (after == before)
            ++old;
        else
            ++fresh;
        // The file is made whole again for the next round.
        if (!versions.contains(after))
            QVERIFY(saveOptions(path, round % 2));
    }
    qInfo("%d Options saves killed: %d left the old settings, %d the new ones, %d a mix", rounds,
          old, fresh, mixed);
    QCOMPARE(mixed, 0);
}

void TestSettingsKilledSave::leftoversOfKilledSavesAreRemovedAtStart()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"Favolino.ini"_s);
    QVERIFY(saveOptions(path, 0));
    // Kill saves until some have left their temporary file behind.
    for (int round = 0; round < 500 && leftoversIn(dir.path()).size() < 3; ++round)
        QVERIFY(killAmongSaves([&](int startedPipe) { saveOptionsForever(path, startedPipe); }));
    // A kill leaves one only in the instant a save has named its file and not yet put it in
    // place, so under load there may be none: two more, named as a save names them, make sure.
    qInfo("%lld temporary files left by killed saves",
          static_cast<long long>(leftoversIn(dir.path()).size()));
    for (const QString& name : {u"Favolino.ini.Qx7Lmz"_s, u"Favolino.ini.a1B2c3"_s}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write("[Opzioni]\r\nCarattere=Mer") > 0);
    }
    // Files of the user's that only look alike are not touched.
    const QStringList others{u"Favolino.ini.bak"_s, u"Favolino.ini.backup"_s,
                             u"Favolino.ini.1234567"_s, u"Favolino.txt"_s};
    for (const QString& name : others) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    const QByteArray settings = readBytes(path);
    // A temporary name of six small letters looks like the user's own "Favolino.ini.backup" and
    // is left alone on purpose (one save in 180 draws one).
    QStringList kept{u"Favolino.ini.1234567"_s, u"Favolino.ini.backup"_s, u"Favolino.ini.bak"_s};
    for (const QString& name : leftoversIn(dir.path())) {
        const QString suffix = name.sliced(QStringLiteral("Favolino.ini.").size());
        if (suffix.size() == 6 && suffix == suffix.toLower() && !others.contains(name) &&
            std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return c.isLetter(); }))
            kept.append(name);
    }
    kept.sort();

    RemoveSaveLeftovers(path);

    QCOMPARE(leftoversIn(dir.path()), kept);
    for (const QString& name : others)
        QVERIFY2(QFile::exists(dir.filePath(name)), qPrintable(name));
    QCOMPARE(readBytes(path), settings);
}

QTEST_GUILESS_MAIN(TestSettingsKilledSave)
#include "tst_settings_killed_save.moc"
