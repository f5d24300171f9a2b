// SPDX-License-Identifier: GPL-3.0-or-later
// How fast the speech script of a long text is built, and how much memory it takes next to the
// decoded text. Texts of 5, 10 and 20 MB of Italian-like prose with CRLF lines; the figures:
//   MB/s          millions of text characters scripted per second
//   ns/sentence   time per sentence
//   script/text   memory of the built script divided by the memory of the decoded text
// Goals: 2x the text takes at most 2.2x the time; 100 MB/s or more at 20 MB; script/text <= 3.
//
// Times are the thread's CPU time, page faults included, so that other work on a shared machine
// does not blur them; wall_ms is the wall-clock time. BM_BuildSpeechScript hands all freed memory
// back to the system after each build, so every build writes into fresh pages, as the program's
// first reading does; on a virtual machine first touching a page can cost more than building the
// script, so the cost of that on this machine is printed at the end. BM_BuildSpeechScriptWarmHeap
// keeps freed memory in the process: it shows the cost of the building alone.
//
// BM_ParagraphMode builds the 20 MB text (wrapped at 70 columns, so paragraph mode joins its
// lines) with the smart rules, as the program does: paragraph mode never (/2) and automatic (/0,
// the default: detection, joining, then splitting). Goal: automatic takes at most 20% more.

#include "core/reading/ParagraphJoiner.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextDecoder.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <sys/mman.h>
#include <time.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <limits>
#include <map>
#include <random>

using namespace Qt::Literals::StringLiterals;

namespace {

const QString sentenceDelimiters = u".\r\n"_s;

double threadCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Bytes in use on the heap (small blocks and mmap'd large ones).
size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Deterministic prose: sentences of 3 to 40 words, some dialogue in guillemets, lines wrapped
// at about 70 columns with CR LF, a blank line between paragraphs.
QByteArray italianLikeText(qsizetype bytes)
{
    static const std::array<const char*, 48> words = {
        "c'era",   "una",      "volta",   "il",        "piccolo", "drago",   "che",     "non",
        "sapeva",  "sputare",  "fuoco",   "bosco",     "città",   "perché",  "così",    "però",
        "gentile", "volpe",    "corvo",   "formaggio", "disse",   "rispose", "la",      "mamma",
        "bambina", "scuola",   "maestra", "lavagna",   "più",     "già",     "è",       "sorrise",
        "sotto",   "luna",     "stelle",  "e",         "poi",     "tutti",   "insieme", "giocare",
        "cantava", "felicità", "nel",     "giardino",  "di",      "nonno",   "Pietro",  "Lucia"};
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> sentenceWords(3, 40);
    std::uniform_int_distribution<int> word(0, int(words.size()) - 1);
    std::uniform_int_distribution<int> percent(0, 99);

    QByteArray text;
    text.reserve(bytes + 200);
    qsizetype column = 0;
    auto put = [&](const QByteArray& piece) {
        if (column + piece.size() > 70) {
            text += "\r\n";
            column = 0;
        } else if (column > 0) {
            text += ' ';
            ++column;
        }
        text += piece;
        column += piece.size();
    };
    while (text.size() < bytes) {
        const int count = sentenceWords(random);
        const bool dialogue = percent(random) < 20;
        for (int i = 0; i < count; ++i) {
            QByteArray piece(words[word(random)]);
            if (i == 0)
                piece[0] =
                    QChar::toUpper(piece[0]) <= 0x7F ? char(QChar::toUpper(piece[0])) : piece[0];
            if (dialogue && i == 0)
                piece.prepend("\xC2\xAB");
            if (i + 1 == count)
                piece += dialogue ? "!\xC2\xBB." : ".";
            else if (percent(random) < 8)
                piece += ',';
            put(piece);
        }
        if (percent(random) < 12) {
            text += "\r\n\r\n";
            column = 0;
        }
    }
    text += "\r\n";
    return text;
}

const QString& decodedText(int megabytes)
{
    static std::map<int, QString> texts;
    auto found = texts.find(megabytes);
    if (found == texts.end()) {
        const QByteArray bytes = italianLikeText(qsizetype(megabytes) * 1000 * 1000);
        found = texts.emplace(megabytes, DecodeText(bytes)).first;
    }
    return found->second;
}

// Memory of a decoded text as the reading holds it: the exact size DecodeText gives.
size_t textMemory(const QString& text)
{
    const size_t before = heapInUse();
    const QString copy(text.constData(), text.size());
    return heapInUse() - before;
}

struct Figures
{
    double seconds = 0;
    qsizetype sentences = 0;
};
std::map<int, Figures> coldFigures;
std::map<int, Figures> warmFigures;

void buildSpeechScripts(benchmark::State& state, bool warmHeap,
                        std::map<int, Figures>& figuresBySize)
{
    if (warmHeap) {
        mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    } else {
        // Fixed at the usual values, without the allocator's own adjustments, which would keep
        // the memory of one build for the next.
        mallopt(M_TRIM_THRESHOLD, 128 * 1024);
        mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    }
    malloc_trim(0);

    const int megabytes = int(state.range(0));
    const QString& text = decodedText(megabytes);
    const size_t decodedMemory = textMemory(text);

    StringTokenizer tokenizer;
    double totalSeconds = 0;
    double totalWallSeconds = 0;
    size_t scriptMemory = 0;
    qsizetype sentences = 0;
    for (auto _ : state) {
        const size_t heapBeforeScript = heapInUse();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuSeconds();
        ReadingScript script = BuildSpeechScript(tokenizer, text, sentenceDelimiters);
        const double cpuStop = threadCpuSeconds();
        const auto stop = std::chrono::steady_clock::now();
        scriptMemory = heapInUse() - heapBeforeScript;
        sentences = script.SpeechScript.size();
        benchmark::DoNotOptimize(script);
        const double seconds = cpuStop - cpuStart;
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        totalWallSeconds += std::chrono::duration<double>(stop - start).count();
        script = ReadingScript(); // freed outside the timed part
        if (!warmHeap)
            malloc_trim(0);
    }
    const double perIteration = totalSeconds / double(state.iterations());
    state.counters["MB/s"] = double(text.size()) / 1e6 / perIteration;
    state.counters["ns/sentence"] = perIteration * 1e9 / double(sentences);
    state.counters["wall_ms"] = totalWallSeconds * 1e3 / double(state.iterations());
    state.counters["sentences"] = double(sentences);
    state.counters["text_MiB"] = double(decodedMemory) / (1024.0 * 1024.0);
    state.counters["script_MiB"] = double(scriptMemory) / (1024.0 * 1024.0);
    state.counters["script/text"] = double(scriptMemory) / double(decodedMemory);

    Figures& figures = figuresBySize[megabytes];
    if (figures.seconds == 0 || perIteration < figures.seconds)
        figures = {perIteration, sentences};
}

void BM_BuildSpeechScript(benchmark::State& state)
{
    buildSpeechScripts(state, false, coldFigures);
}

void BM_BuildSpeechScriptWarmHeap(benchmark::State& state)
{
    buildSpeechScripts(state, true, warmFigures);
}

std::map<int, Figures> paragraphFigures;

void BM_ParagraphMode(benchmark::State& state)
{
    mallopt(M_TRIM_THRESHOLD, 128 * 1024);
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    malloc_trim(0);
    const QString& text = decodedText(int(state.range(0)));
    const auto mode = static_cast<ParagraphMode>(state.range(1));
    StringTokenizer tokenizer;
    double totalSeconds = 0;
    qsizetype sentences = 0;
    for (auto _ : state) {
        const double cpuStart = threadCpuSeconds();
        ReadingScript script =
            BuildSpeechScript(tokenizer, ParagraphJoiner::textToSplit(text, mode),
                              sentenceDelimiters, SplittingRules::Smart);
        const double seconds = threadCpuSeconds() - cpuStart;
        sentences = script.SpeechScript.size();
        benchmark::DoNotOptimize(script);
        state.SetIterationTime(seconds);
        totalSeconds += seconds;
        script = ReadingScript();
        malloc_trim(0);
    }
    const double perIteration = totalSeconds / double(state.iterations());
    state.counters["MB/s"] = double(text.size()) / 1e6 / perIteration;
    state.counters["sentences"] = double(sentences);
    Figures& figures = paragraphFigures[int(state.range(1))];
    if (figures.seconds == 0 || perIteration < figures.seconds)
        figures = {perIteration, sentences};
}

// CPU milliseconds to first touch one MB of memory just taken from the system.
double freshMemoryMsPerMB()
{
    const size_t bytes = size_t(64) << 20;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED)
        return 0;
    const double start = threadCpuSeconds();
    auto* bytesOfBlock = static_cast<volatile char*>(block);
    for (size_t i = 0; i < bytes; i += 4096)
        bytesOfBlock[i] = 1;
    const double seconds = threadCpuSeconds() - start;
    munmap(block, bytes);
    return seconds * 1e3 / double(bytes >> 20);
}

void printLinearity(const char* title, std::map<int, Figures>& figures)
{
    if (figures.count(5) && figures.count(10) && figures.count(20))
        std::printf("%s: time 10 MB / 5 MB = %.2f, 20 MB / 10 MB = %.2f (goal: at most 2.2)\n",
                    title, figures[10].seconds / figures[5].seconds,
                    figures[20].seconds / figures[10].seconds);
}

void printParagraphCost()
{
    const auto never = paragraphFigures.find(int(ParagraphMode::Never));
    const auto automatic = paragraphFigures.find(int(ParagraphMode::Automatic));
    if (never == paragraphFigures.end() || automatic == paragraphFigures.end())
        return;
    std::printf("paragraph mode at 20 MB: never %.1f ms (%lld sentences), automatic %.1f ms "
                "(%lld sentences): %+.1f%% (goal: at most +20%%)\n",
                never->second.seconds * 1e3, static_cast<long long>(never->second.sentences),
                automatic->second.seconds * 1e3,
                static_cast<long long>(automatic->second.sentences),
                (automatic->second.seconds / never->second.seconds - 1.0) * 100.0);
}

} // namespace

BENCHMARK(BM_ParagraphMode)
    ->Args({20, int(ParagraphMode::Never)})
    ->Args({20, int(ParagraphMode::Automatic)})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

BENCHMARK(BM_BuildSpeechScript)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);
BENCHMARK(BM_BuildSpeechScriptWarmHeap)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    printLinearity("fresh pages", coldFigures);
    printLinearity("warm heap", warmFigures);
    printParagraphCost();
    std::printf("first touch of fresh memory on this machine: %.2f ms CPU per MB\n",
                freshMemoryMsPerMB());
    return 0;
}
