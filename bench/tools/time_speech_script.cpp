// SPDX-License-Identifier: GPL-3.0-or-later
// time-speech-script [--paragraphs=automatic|always|never] [--original-splitting] [--sentences]
// FILE [DELIMITERS]: reads a text file as the program does and times the building of its speech
// script, with the program's default settings unless told otherwise: wrapped lines of a
// paragraph joined when the text is found to be hard-wrapped, then the smart splitting rules.
// DELIMITERS are added to the full stop, CR and LF (e.g. ";:-"). --sentences prints the
// sentences, one a line, instead of the figures.

#include "core/reading/ParagraphJoiner.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    ParagraphMode paragraphs = ParagraphMode::Automatic;
    SplittingRules rules = SplittingRules::Smart;
    bool listSentences = false;
    while (arguments.size() > 1 && arguments.at(1).startsWith(u"--"_s)) {
        const QString option = arguments.takeAt(1);
        if (option == u"--paragraphs=automatic"_s)
            paragraphs = ParagraphMode::Automatic;
        else if (option == u"--paragraphs=always"_s)
            paragraphs = ParagraphMode::Always;
        else if (option == u"--paragraphs=never"_s)
            paragraphs = ParagraphMode::Never;
        else if (option == u"--original-splitting"_s)
            rules = SplittingRules::Original;
        else if (option == u"--sentences"_s)
            listSentences = true;
        else
            arguments.clear();
    }
    if (arguments.size() < 2 || arguments.size() > 3) {
        err << "usage: time-speech-script [--paragraphs=automatic|always|never] "
               "[--original-splitting] [--sentences] FILE [EXTRA-DELIMITERS]\n";
        return 2;
    }
    const QString delimiters = u".\r\n"_s + (arguments.size() == 3 ? arguments.at(2) : QString());

    QElapsedTimer timer;
    timer.start();
    const std::optional<QString> text = ReadTextFile(arguments.at(1));
    const qint64 readNs = timer.nsecsElapsed();
    if (!text) {
        err << "cannot read " << arguments.at(1) << '\n';
        return 1;
    }

    StringTokenizer tokenizer;
    qint64 bestNs = std::numeric_limits<qint64>::max();
    qint64 firstNs = 0;
    ReadingScript script;
    const int rounds = 5;
    for (int round = 0; round < rounds; ++round) {
        script = ReadingScript();
        timer.restart();
        const QString joined = ParagraphJoiner::textToSplit(*text, paragraphs);
        script = BuildSpeechScript(tokenizer, joined, delimiters, rules);
        const qint64 ns = timer.nsecsElapsed();
        bestNs = std::min(bestNs, ns);
        if (round == 0)
            firstNs = ns;
    }

    if (listSentences) {
        // One sentence a line as it is spoken, line breaks inside shown as "|", for comparing
        // two builds' splitting with diff.
        for (const QString& entry : script.SpeechScript)
            out << SentenceOfEntry(entry)
                       .replace(u"\r\n"_s, u"|"_s)
                       .replace(u'\n', u'|')
                       .replace(u'\r', u'|')
                << '\n';
        return 0;
    }
    const double megaCharacters = double(text->size()) / 1e6;
    out << "file:        " << arguments.at(1) << '\n'
        << "characters:  " << text->size() << '\n'
        << "paragraphs:  "
        << (paragraphs == ParagraphMode::Never            ? "never joined"
            : paragraphs == ParagraphMode::Always         ? "always joined"
            : ParagraphJoiner::measure(*text).hardWrapped ? "automatic: hard-wrapped, joined"
                                                          : "automatic: not wrapped, as written")
        << '\n'
        << "splitting:   " << (rules == SplittingRules::Smart ? "smart" : "original") << '\n'
        << "sentences:   " << script.SpeechScript.size()
        << (script.isEmpty() ? " (empty document)" : "") << '\n'
        << "read+decode: " << double(readNs) / 1e6 << " ms\n"
        << "script:      " << double(firstNs) / 1e6 << " ms the first time, "
        << double(bestNs) / 1e6 << " ms at best of " << rounds << "\n"
        << "speed:       " << megaCharacters / (double(bestNs) / 1e9) << " M characters/s\n";
    if (!script.isEmpty())
        out << "per sentence: " << double(bestNs) / double(script.SpeechScript.size()) << " ns\n";
    return 0;
}
