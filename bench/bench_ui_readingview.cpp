// SPDX-License-Identifier: GPL-3.0-or-later
// The reading view on a 20 MB text: a reading of it is under way (scripted character, the text
// prepared on the thread pool as the program does), then the view is opened while a 1 ms timer
// ticks; the longest gap between two ticks is the stall, and the process's resident memory is
// taken before opening and once the view holds the whole text. Then the cost of following the
// voice: words and sentences arrive at the pace of speech (three words a second, a sentence every
// ten words) for 10 s with the view open and 10 s with it closed, and the CPU time the process
// used is printed as a share of one core. Prints its figures; asserts nothing.

#include "fakes/MainWindowRig.h"
#include "platform/qt/ThreadPoolRunner.h"
#include "ui/readingview/StoryTextLink.h"
#include "ui/readingview/StoryTextView.h"
#include "ui/readingview/StoryTextWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr qint64 TextBytes = 20LL * 1024 * 1024;

// About TextBytes of Italian sentences in paragraphs, as UTF-8; returns its characters.
qint64 writeLargeText(const QString& path)
{
    const QStringList sentences{
        u"C'era una volta un topolino che abitava in una tazza sbeccata"_s,
        u"Ogni mattina saliva sul davanzale e guardava le nuvole passare"_s,
        u"Un giorno arrivò una gazza con un bottone dorato nel becco"_s,
        u"Il topolino le chiese dove avesse trovato quella meraviglia"_s,
        u"La gazza rispose che al mercato ce n'erano più di cento"_s,
        u"Allora il topolino partì con un fagottino e tre briciole di pane"_s,
    };
    QString text;
    qint64 bytes = 0;
    for (qint64 i = 0; bytes < TextBytes; ++i) {
        QString line = sentences.at(i % sentences.size()) + u", disse la storia numero "_s +
                       QString::number(i + 1) + u". "_s;
        if (i % 5 == 4)
            line += u"\n\n"_s;
        text += line;
        bytes += line.toUtf8().size();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != bytes)
        return -1;
    return text.size();
}

qint64 residentKiB()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1.0e9;
}

// Runs the event loop until done() or limit, a 1 ms timer ticking; the longest gap in ms.
double longestGapUntil(const std::function<bool()>& done, int limitMs)
{
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QEventLoop loop;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
        if (done() || clock.elapsed() > limitMs)
            loop.quit();
    });
    clock.start();
    ticker.start();
    loop.exec();
    return static_cast<double>(longest) / 1.0e6;
}

// Words at the pace of speech for seconds; the share of a core the process used, in percent.
double followCost(MainWindowRig& rig, int seconds)
{
    const QStringList words{u"C'era"_s, u"una"_s, u"volta"_s, u"un"_s, u"topolino"_s};
    int heard = 0;
    qint32 sentence = rig.reading().CurrentSentence();
    QTimer voice;
    voice.setInterval(333);
    QObject::connect(&voice, &QTimer::timeout, [&] {
        if (heard % 10 == 9)
            rig.agent().raiseBookmark(++sentence + 1);
        const QString& word = words.at(heard % words.size());
        rig.agent().raiseWord(qint32((heard % 5) * 6), word);
        ++heard;
    });
    QEventLoop loop;
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    const double before = cpuSeconds();
    voice.start();
    loop.exec();
    return (cpuSeconds() - before) / seconds * 100.0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    MainWindowRig rig;
    rig.runInBackground = RunOnThreadPool;
    const QString path = QDir(rig.texts).filePath(u"grande.txt"_s);
    const qint64 characters = writeLargeText(path);
    if (characters < 0 || !rig.open()) {
        std::fprintf(stderr, "could not set up the window\n");
        return 1;
    }
    auto* link = new StoryTextLink(*rig.window, rig.state.IniPath);
    rig.read(u"grande.txt"_s);
    longestGapUntil([&] { return rig.reading().ReadingActive(); }, 60000);
    std::printf("text: %lld bytes, %lld characters, %d sentences\n",
                static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(characters),
                rig.reading().LastSentence() + 1);

    const qint64 before = residentKiB();
    QElapsedTimer filling;
    filling.start();
    double openMs = 0;
    const double stall = longestGapUntil(
        [&] {
            if (!link->textWindow()) {
                QElapsedTimer click;
                click.start();
                link->button()->click();
                openMs = double(click.nsecsElapsed()) / 1.0e6;
                return false;
            }
            return !link->textWindow()->view().filling();
        },
        600000);
    const double fillSeconds = double(filling.elapsed()) / 1000.0;
    const qint64 after = residentKiB();
    std::printf("opening the view: the click %.1f ms; the whole text in after %.1f s; longest "
                "event-loop stall %.1f ms (goal: none over 100 ms)\n",
                openMs, fillSeconds, stall);
    std::printf("memory: %lld MiB before, %lld MiB after, grown by %.1f MiB = %.2f times the "
                "file's size (goal: at most 2)\n",
                static_cast<long long>(before / 1024), static_cast<long long>(after / 1024),
                double(after - before) / 1024.0,
                double(after - before) * 1024.0 / double(QFileInfo(path).size()));

    const double open = followCost(rig, 10);
    link->textWindow()->hide();
    const double closed = followCost(rig, 10);
    std::printf("following the voice (3 words/s): %.2f %% of a core with the view open, %.2f %% "
                "with it closed: the view costs %.2f points (goal: at most 1)\n",
                open, closed, open - closed);
    return 0;
}
