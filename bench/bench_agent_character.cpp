// SPDX-License-Identifier: GPL-3.0-or-later
// Costs of the speaking character: drawing a frame, evaluating a pose, loading a character file
// (good and hostile ones), memory per loaded character, and the processor time of a character
// idling and speaking in real time. Run under Xvfb (DISPLAY set) for real window figures; with
// no display it falls back to the offscreen platform. Also the processor time that highlighting
// the word being heard in a sentence box adds while the character speaks. Prints its figures;
// asserts nothing.

#include "agent/AnimatedAgent.h"
#include "agent/AnimatedCharacter.h"
#include "agent/character/AnimationEvaluator.h"
#include "agent/character/CharacterFile.h"
#include "agent/character/CharacterRenderer.h"
#include "core/ports/AgentCharacter.h"
#include "core/ports/AgentCharacters.h"
#include "ui/mainwindow/SpokenWordHighlighter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// Two kinds of measurement run one after the other. The registered benchmarks time loading,
// refusing, posing and painting in tight loops; then main directly calls the long measurements,
// which show live characters and read memory or processor time of the process before and after a
// stretch of event loop. Those readings cover the whole process, so other work done meanwhile
// would be charged to the character. Memory is measured before processor time, because a character
// shown earlier would already have loaded the shared parts that the first memory figure includes.
QString testina()
{
    return QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/data/characters/Testina.fav");
}

QStringList characterFiles()
{
    QStringList files{testina()};
    const QDir folder(QStringLiteral(FAVOLINO_SOURCE_DIR "/characters"));
    for (const QString& name : folder.entryList({u"*.fav"_s}, QDir::Files))
        files << folder.filePath(name);
    return files;
}

// Prints the loader's message and ends the process with status 1 on failure, so callers use the
// result without checking it.
CharacterDefinition load(const QString& path)
{
    QString error;
    auto character = loadCharacterFile(path, &error);
    if (!character) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        std::exit(1);
    }
    return *character;
}

// Times evaluation and painting together. The character must define Wave with a duration above
// zero, since the duration divides the clock below.
void renderFrame(benchmark::State& state, const QString& path)
{
    const CharacterDefinition character = load(path);
    CharacterRenderer renderer(character);
    const CharacterAnimation* wave = character.animation(u"Wave"_s);
    QImage target(character.size, QImage::Format_ARGB32_Premultiplied);
    int ms = 0;
    for (auto _ : state) {
        const CharacterPose pose = AnimationEvaluator::evaluate(character, *wave, ms);
        // Moves about one frame at 30 frames a second and wraps, so the average covers many poses.
        // With a duration of 1000 ms the clock runs 0, 33, up to 990, then 1023 % 1000 = 23, and
        // the next pass meets other moments.
        ms = (ms + 33) % wave->durationMs;
        // Without this, each frame would be painted over the one before.
        target.fill(Qt::transparent);
        QPainter painter(&target);
        renderer.paint(painter, pose);
    }
    state.SetLabel(qPrintable(QFileInfo(path).fileName()));
}

void evaluatePose(benchmark::State& state)
{
    const CharacterDefinition character = load(testina());
    const CharacterAnimation* read = character.animation(u"Read"_s);
    int ms = 0;
    for (auto _ : state) {
        // The pose is not used, so without this the compiler could drop the evaluation being
        // timed.
        benchmark::DoNotOptimize(AnimationEvaluator::evaluate(character, *read, ms));
        ms = (ms + 33) % read->durationMs;
    }
}

void loadFile(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QString error;
        benchmark::DoNotOptimize(loadCharacterFile(path, &error));
    }
    state.SetLabel(qPrintable(QFileInfo(path).fileName()));
}

QByteArray hostile(const QString& kind)
{
    if (kind == u"deep") {
        QByteArray text = "<character format=\"1\" width=\"50\" height=\"50\">";
        // Opening tags with no closing ones: 600000 bytes that nest 200000 levels deep.
        for (int i = 0; i < 200000; ++i)
            text += "<x>";
        return text;
    }
    if (kind == u"binary") {
        QByteArray text(3 * 1024 * 1024, '\0');
        // Content that looks random but is the same in every run. With a 64-bit index the product
        // stays below about 8.4e15 and does not overflow.
        for (qsizetype i = 0; i < text.size(); ++i)
            text[i] = char((i * 2654435761u) >> 24);
        return text;
    }
    // Nested <use>: each group repeats the one before ten times.
    QByteArray art = "<g id=\"g0\"><circle r=\"1\"/></g>";
    // g1 stands for 10 circles, g2 for 100 and the last, g11, for 10 to the 11th, all from a few
    // kilobytes of text.
    for (int level = 1; level < 12; ++level) {
        art += "<g id=\"g" + QByteArray::number(level) + "\">";
        for (int i = 0; i < 10; ++i)
            art += "<use href=\"#g" + QByteArray::number(level - 1) + "\"/>";
        art += "</g>";
    }
    QFile file(testina());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // The groups go into a copy of Testina, which loads by itself, so a refusal is owed to them.
    return file.readAll().replace("<defs>", QByteArray(art + "<defs>"));
}

// The file is made once, before the timed loop, so the loop measures the loader's refusal and not
// the writing.
void loadHostile(benchmark::State& state, const QString& kind)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(u"Ostile.fav"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write a temporary file");
        return;
    }
    // Growing the file by resize gives it 52428800 bytes that read as zeros, with no buffer of
    // that size in memory.
    if (kind == u"huge")
        file.resize(50LL * 1024 * 1024);
    else
        file.write(hostile(kind));
    file.close();
    for (auto _ : state) {
        QString error;
        if (loadCharacterFile(path, &error))
            state.SkipWithError("a hostile file was accepted");
    }
    state.SetLabel(qPrintable(kind));
}

// Gives the present resident set, which can also shrink, where getrusage would give its peak.
// Returns 0 if the figure cannot be read.
long residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLong();
    }
    return 0;
}

// User plus system time of the process with all its threads, so work done off the main thread
// counts too. Callers take the difference of two calls.
double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Timers, painting and signals of the main thread go on meanwhile, where a sleep would freeze the
// character. The wait can overrun a little, so the processor shares are divided by measured wall
// time and not by ms.
void runEventLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

void measureMemory()
{
    std::printf("\nMemory per loaded and shown character (growth of the resident set; all kept "
                "loaded, so nothing is reused):\n");
    std::vector<std::unique_ptr<AnimatedAgent>> agents;
    for (const QString& path : characterFiles()) {
        // Read before the agent exists, so the growth includes the agent as well as its character.
        const long before = residentKilobytes();
        auto agent = std::make_unique<AnimatedAgent>(QFileInfo(path).absolutePath());
        QString error;
        agent->Characters().Load(u"c"_s, QFileInfo(path).fileName(), &error);
        AgentCharacter* character = agent->Characters().Character(u"c"_s);
        character->MoveTo(100 + 150 * int(agents.size()), 100, 0);
        character->Show();
        character->Play(u"Wave"_s);
        character->Speak(u"Ciao."_s);
        // Gives the character time to draw frames and speak, so that what is built on first use is
        // in the second reading.
        runEventLoopFor(3000);
        const long after = residentKilobytes();
        std::printf("  %-14s %6.1f MB%s\n", qPrintable(QFileInfo(path).fileName()),
                    (after - before) / 1024.0,
                    agents.empty() ? "  (the first also loads espeak-ng, fonts and the audio stack)"
                                   : "");
        // Stored after the printing, because an empty list is what marks the first row.
        agents.push_back(std::move(agent));
    }
}

const QString fableOfTheFox =
    u"C'era una volta, in un bosco lontano lontano, una piccola volpe che voleva imparare a "
    u"leggere. Ogni sera si sedeva sotto la grande quercia e ascoltava il gufo che raccontava "
    u"le storie delle stelle, dei fiumi e delle montagne. Un giorno il gufo le regalò un libro "
    u"tutto suo, e la volpe fu così felice che corse a mostrarlo a tutti gli amici del bosco."_s;

// Speaking the fable for a stretch with the highlight off, then on, a few times over (the
// character's own cost wavers more than the highlight's): the share of a core of each.
void measureHighlightCpu(const QString& path)
{
    AnimatedAgent agent(QFileInfo(path).absolutePath());
    QString error;
    if (!agent.Characters().Load(u"c"_s, QFileInfo(path).fileName(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    AgentCharacter* character = agent.Characters().Character(u"c"_s);
    character->MoveTo(300, 300, 0);
    character->Show();
    // The sentence box as the main window has it: 323 x 200 pixels, 14 points, scrolling.
    QTextEdit box;
    box.setReadOnly(true);
    box.resize(323, 200);
    QFont font(u"Arial"_s);
    font.setPointSize(14);
    box.setFont(font);
    box.setPlainText(fableOfTheFox);
    box.show();
    SpokenWordHighlighter highlighter(box);
    highlighter.follow(&agent);
    int words = 0;
    // Counts in both kinds of stretch and shows that speech was really running: 0 words would mean
    // that the two shares compare silence.
    QObject::connect(&agent, &Agent::Word, &agent, [&words] { ++words; });
    runEventLoopFor(1500);

    const int rounds = 3;
    const int speakingMs = 8000;
    double share[2] = {0.0, 0.0};
    // Even rounds have the highlight off, odd ones on. Taking turns spreads a slow drift of the
    // machine over both averages.
    for (int round = 0; round < 2 * rounds; ++round) {
        const bool on = round % 2 == 1;
        highlighter.setEnabled(on);
        character->Speak(fableOfTheFox);
        const double cpu = cpuSeconds();
        QElapsedTimer wall;
        wall.start();
        runEventLoopFor(speakingMs);
        // Each stretch adds a third of its share, so the sums end as averages: 0.4 s of processor
        // time in 8 s is 5 %, which adds 1.67.
        share[on ? 1 : 0] += (cpuSeconds() - cpu) / (wall.elapsed() / 1000.0) * 100.0 / rounds;
        // The pause lets the cut speech die down, so its end is not charged to the next stretch.
        character->StopAll();
        runEventLoopFor(300);
    }
    std::printf("  %-14s highlight off %5.2f %%   on %5.2f %%   added %+5.2f points of a core "
                "(%d words heard)\n",
                qPrintable(QFileInfo(path).fileName()), share[0], share[1], share[1] - share[0],
                words);
}

void measureCpu(const QString& path)
{
    AnimatedAgent agent(QFileInfo(path).absolutePath());
    QString error;
    if (!agent.Characters().Load(u"c"_s, QFileInfo(path).fileName(), &error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return;
    }
    AgentCharacter* character = agent.Characters().Character(u"c"_s);
    character->MoveTo(300, 300, 0);
    character->Show();
    runEventLoopFor(1500);

    const int idleMs = 10000;
    double cpu = cpuSeconds();
    QElapsedTimer wall;
    wall.start();
    runEventLoopFor(idleMs);
    const double idleShare = (cpuSeconds() - cpu) / (wall.elapsed() / 1000.0) * 100.0;

    character->Play(u"Read"_s);
    character->Speak(
        u"C'era una volta, in un bosco lontano lontano, una piccola volpe che voleva imparare a "
        u"leggere. Ogni sera si sedeva sotto la grande quercia e ascoltava il gufo che raccontava "
        u"le storie delle stelle, dei fiumi e delle montagne. \\Mrk=1\\\\Pau=1000\\Un giorno il "
        u"gufo le regalò un libro tutto suo, e la volpe fu così felice che corse a mostrarlo a "
        u"tutti gli amici del bosco.\\Mrk=2\\"_s);
    const int speakingMs = 10000;
    // Both readings start afresh after Play and Speak have returned, which keeps the idle stretch
    // out of the speaking share.
    cpu = cpuSeconds();
    wall.restart();
    runEventLoopFor(speakingMs);
    const double speakingShare = (cpuSeconds() - cpu) / (wall.elapsed() / 1000.0) * 100.0;
    character->StopAll();

    std::printf("  %-14s idle %5.2f %% of a core   speaking %5.2f %% of a core\n",
                qPrintable(QFileInfo(path).fileName()), idleShare, speakingShare);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to come before the QApplication, which chooses its platform when constructed. A platform
    // set by the user is kept.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);

    for (const QString& path : characterFiles()) {
        // The path is captured by value because the benchmark runs later, when this loop's list is
        // gone.
        benchmark::RegisterBenchmark(
            ("RenderFrame/" + QFileInfo(path).baseName().toStdString()).c_str(),
            [path](benchmark::State& state) { renderFrame(state, path); })
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(
            ("LoadCharacterFile/" + QFileInfo(path).baseName().toStdString()).c_str(),
            [path](benchmark::State& state) { loadFile(state, path); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("EvaluatePose", evaluatePose);
    for (const char* kind : {"huge", "deep", "binary", "usebomb"}) {
        const QString name = QString::fromLatin1(kind);
        benchmark::RegisterBenchmark((std::string("RefuseHostileFile/") + kind).c_str(),
                                     [name](benchmark::State& state) { loadHostile(state, name); })
            ->Unit(benchmark::kMillisecond);
    }
    // A filter given on the command line limits the registered benchmarks, not the measurements
    // after Shutdown, which run regardless.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    std::printf("\nPlatform: %s\n", qPrintable(QGuiApplication::platformName()));
    measureMemory();
    std::printf("\nProcessor time of a shown character (10 s idle, then 10 s speaking with the "
                "Read animation):\n");
    for (const QString& path : characterFiles())
        measureCpu(path);
    std::printf(
        "\nProcessor time of a character speaking with the word being heard highlighted in a "
        "sentence box, against none (%s, averages of three stretches of 8 s each):\n",
        "Merlin");
    measureHighlightCpu(QStringLiteral(FAVOLINO_SOURCE_DIR "/characters/Merlin.fav"));
    return 0;
}
