// SPDX-License-Identifier: GPL-3.0-or-later
// How long the main window stops answering while a reading of a 20 MB text starts: the window
// (with a scripted character, mixer and dialogs) runs its event loop with a 1 ms timer, "Leggi"
// is pressed, and the longest gap between two ticks of the timer is the stall. The window reads
// and splits the text on the thread pool, as the program does. Then the parts of the start are
// timed one by one: reading and decoding the file, building the speech script, and StartReading
// until the reading has begun (the rest being the hand-over, the first batch and the controls).
// Prints its figures; asserts nothing.

#include "core/reading/SpeechScriptBuilder.h"
#include "core/reading/StringTokenizer.h"
#include "core/text/TextDecoder.h"
#include "core/text/TextFileReader.h"
#include "fakes/MainWindowRig.h"
#include "platform/qt/ThreadPoolRunner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Runs = 3;
constexpr qint64 TextBytes = 20LL * 1024 * 1024;

// About TextBytes of Italian sentences, one to a line, as UTF-8; returns its characters.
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
        const QString line = sentences.at(i % sentences.size()) + u", disse la storia numero "_s +
                             QString::number(i + 1) + u".\n"_s;
        text += line;
        bytes += line.toUtf8().size();
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) != bytes)
        return -1;
    return text.size();
}

// Runs the event loop for span while a 1 ms timer ticks; action runs from the loop at start.
// Returns the longest gap between ticks, in milliseconds.
double longestGapMs(std::chrono::milliseconds start, std::chrono::milliseconds span,
                    const std::function<void()>& action)
{
    QElapsedTimer clock;
    qint64 last = -1;
    qint64 longest = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0)
            longest = std::max(longest, now - last);
        last = now;
    });
    QEventLoop loop;
    QTimer::singleShot(start, action);
    QTimer::singleShot(start + span, &loop, &QEventLoop::quit);
    clock.start();
    ticker.start();
    loop.exec();
    return static_cast<double>(longest) / 1.0e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    MainWindowRig rig;
    rig.runInBackground = RunOnThreadPool;
    const QString name = u"grande.txt"_s;
    const QString path = QDir(rig.texts).filePath(name);
    const qint64 characters = writeLargeText(path);
    if (characters < 0 || !rig.open()) {
        std::fprintf(stderr, "could not set up the window\n");
        return 1;
    }
    std::printf("text: %lld bytes, %lld characters (%lld kB as UTF-16)\n",
                static_cast<long long>(QFileInfo(path).size()), static_cast<long long>(characters),
                static_cast<long long>(characters * 2 / 1024));

    using std::chrono::milliseconds;
    std::vector<double> idle, stalls, ends;
    for (int run = 0; run < Runs; ++run) {
        idle.push_back(longestGapMs(milliseconds(0), milliseconds(300), [] {}));
        double clickMs = 0;
        stalls.push_back(longestGapMs(milliseconds(50), milliseconds(1500), [&] {
            QElapsedTimer click;
            click.start();
            rig.read(name);
            clickMs = static_cast<double>(click.nsecsElapsed()) / 1.0e6;
        }));
        ends.push_back(longestGapMs(milliseconds(50), milliseconds(500),
                                    [&] { rig.button(ReadingButton::Termina)->click(); }));
        std::printf("run %d: longest gap idle %.1f ms, pressing \"Leggi\" %.1f ms, pressing "
                    "\"Termina\" %.1f ms; the click itself took %.1f ms (%d sentences)\n",
                    run + 1, idle.back(), stalls.back(), ends.back(), clickMs,
                    rig.reading().script().LastSentence + 1);
        if (rig.reading().Preparing())
            std::printf("  the text was still being prepared after 1.5 s\n");
    }
    std::printf("event loop stall while a 20 MB text is loaded: median %.1f ms (goal: under "
                "100 ms); idle %.1f ms\n",
                median(stalls), median(idle));

    // The parts, each on its own.
    std::vector<double> loads, checks, conversions, decodes, reads, builds, starts;
    auto msSince = [](QElapsedTimer& clock) {
        const double ms = static_cast<double>(clock.nsecsElapsed()) / 1.0e6;
        clock.restart();
        return ms;
    };
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer clock;
        clock.start();
        QFile file(path);
        const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        loads.push_back(msSince(clock));
        const bool utf8 = IsStrictUtf8(bytes);
        checks.push_back(msSince(clock));
        const QString converted = QString::fromUtf8(bytes);
        conversions.push_back(msSince(clock));
        const QString decoded = DecodeText(bytes);
        decodes.push_back(msSince(clock));
        const std::optional<QString> text = ReadTextFile(path);
        reads.push_back(msSince(clock));
        StringTokenizer tokenizer;
        ReadingScript script = BuildSpeechScript(tokenizer, text.value_or(QString()),
                                                 rig.window->settings().SentenceDelimiters);
        builds.push_back(msSince(clock));
        rig.reading().StartReading(path);
        if (!QTest::qWaitFor([&] { return !rig.reading().Preparing(); }, 10000))
            std::printf("the text was still being prepared after 10 s\n");
        starts.push_back(msSince(clock));
        rig.reading().EndReading();
        if (!utf8 || decoded.size() != characters || converted.size() != characters)
            std::printf("unexpected decoding\n");
    }
    std::printf("parts (median of %d runs):\n"
                "  reading the file (QFile::readAll) %.1f ms\n"
                "  checking it is UTF-8 (IsStrictUtf8) %.1f ms\n"
                "  converting it alone (QString::fromUtf8) %.1f ms\n"
                "  decoding it (DecodeText, the check included) %.1f ms\n"
                "  ReadTextFile, all of the above %.1f ms\n"
                "  BuildSpeechScript %.1f ms\n"
                "  StartReading until the reading begins %.1f ms (the rest, the hand-over, the "
                "first batch and the controls: %.1f ms)\n",
                Runs, median(loads), median(checks), median(conversions), median(decodes),
                median(reads), median(builds), median(starts),
                median(starts) - median(reads) - median(builds));
    return 0;
}
