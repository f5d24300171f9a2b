// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AudiobookCommand.h"

#include "agent/speech/SpeechOutput.h"
#include "agent/speech/VoiceDataCheck.h"
#include "audiobook/AudiobookExporter.h"
#include "audiobook/CharacterFileVoice.h"
#include "audiobook/SndfileAudioWriter.h"
#include "core/settings/IniManager.h"
#include "core/settings/SettingsReader.h"
#include "core/startup/InstalledCharacters.h"
#include "core/startup/ProgramPaths.h"
#include "core/startup/ProgramState.h"
#include "documents/DocumentLibrary.h"
#include "ui/options/UserLexicon.h"

#include <QDir>
#include <QFileInfo>

#include <atomic>
#include <csignal>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

// Set by the signal handler and watched by both the story reader and the exporter, so one signal
// stops whichever is at work. Nothing sets it back to false: it serves a single run of the
// process.
std::atomic_bool interrupted{false};

// The handler does nothing but store into an atomic: printing or allocating here could deadlock
// with the code it interrupted. The clean-up happens later, on the normal path.
extern "C" void stopExport(int)
{
    interrupted.store(true);
}

void say(const QString& text)
{
    std::fputs((text + u'\n').toLocal8Bit().constData(), stderr);
}

// Rounds to the nearest second, then splits into minutes and two-digit seconds: 59.6 becomes 60
// and shows as "1:00". Minutes are not carried into hours, so 3725 seconds show as "62:05".
QString duration(double seconds)
{
    const qint64 whole = qint64(seconds + 0.5);
    return u"%1:%2"_s.arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

int AudiobookCommand::run(const QStringList& arguments)
{
    if (arguments.size() != 2) {
        say(u"Uso: favolino --esporta STORIA FILE_AUDIO"_s);
        return Usage;
    }
    // Both paths are resolved against the current folder here, so whatever is done later works
    // with full paths.
    const QString story = QFileInfo(arguments.at(0)).absoluteFilePath();
    const QString target = QFileInfo(arguments.at(1)).absoluteFilePath();
    if (const QString problem = VoiceDataCheck::problem(); !problem.isEmpty()) {
        say(problem);
        return Failed;
    }

    // The character and the reading settings, as the window would read them.
    const QString appFolder = AppFolder();
    const QString charactersFolder = CharactersFolder(appFolder);
    ProgramState state;
    if (!FindInstalledCharacters(charactersFolder, state.KnownCharacters,
                                 state.InstalledCharacters)) {
        say(u"Nessun personaggio installato."_s);
        return Failed;
    }
    IniManager iniFile;
    const QString iniPath = SettingsPath(appFolder);
    MainSettings settings;
    LoadSettings(iniFile, iniPath, settings);
    const QString character =
        LoadCharacterSetting(iniFile, iniPath, state.InstalledCharacters, QString());
    QString problem;
    // An empty result means the voice could not be had, and problem then holds the text to print.
    const std::optional<VoiceSettings> voice =
        CharacterFileVoice(charactersFolder, character, &problem);
    if (!voice) {
        say(problem);
        return Failed;
    }

    AudiobookRequest request;
    request.storyPath = story;
    request.targetPath = target;
    request.voice = *voice;
    // The voice comes from the character's file but the lexicon from the user's own, so it is put
    // in after the voice is copied.
    request.voice.lexicon = UserLexicon::load();
    request.pace = {settings.SpeechRate, settings.SentencePause};
    request.sentenceDelimiters = settings.SentenceDelimiters;
    request.rules = settings.SmartSplitting ? SplittingRules::Smart : SplittingRules::Original;
    request.paragraphs = settings.Paragraphs;

    // Until this point Ctrl+C ends the process in the usual way, which is enough because nothing
    // has been exported yet. From here on a signal only sets the flag, and the run ends through
    // the Cancelled outcome.
    std::signal(SIGINT, stopExport);
    std::signal(SIGTERM, stopExport);
    // A story of any kind the program reads; Ctrl+C stops a long OCR as it stops the export.
    const auto readStoryText = [](const QString& path) {
        DocumentProgress progress;
        progress.cancelled = &interrupted;
        return DocumentLibrary::readText(path, DocumentLimits{}, progress);
    };
    const AudiobookExporter exporter(readStoryText, SpeechOutput::espeakSynthesis(),
                                     [] { return std::make_unique<SndfileAudioWriter>(); });
    // No percentage is -1, so the first report is printed even at 0%. After the export the same
    // value tells whether a progress line was ever begun.
    int shownPercent = -1;
    const AudiobookResult result =
        exporter.run(request, interrupted, [&shownPercent](const AudiobookProgress& progress) {
            const int percent = int(progress.fraction() * 100.0);
            // Reports may come far more often than the number changes: 0.426 and 0.429 both give
            // 42, and only the first is printed.
            if (percent == shownPercent)
                return;
            shownPercent = percent;
            // The carriage return without a line feed makes each report overwrite the one before.
            // The time is that of the audio made so far, not the time spent: 2205000 samples at
            // 44100 a second show as "0:50".
            std::fprintf(stderr, "\r%3d%%  %s", percent,
                         duration(double(progress.samplesWritten) / progress.sampleRate)
                             .toLocal8Bit()
                             .constData());
            std::fflush(stderr);
        });
    // Closes the progress line, so that the final message does not run on from it; nothing is
    // needed when no progress was shown.
    if (shownPercent >= 0)
        std::fputs("\n", stderr);
    switch (result.outcome) {
    case AudiobookResult::Outcome::Finished:
        say(u"Salvato: %1 (%2 di audio)."_s.arg(
            QDir::toNativeSeparators(result.files.join(u", "_s)), duration(result.audioSeconds())));
        return Done;
    case AudiobookResult::Outcome::Cancelled:
        say(u"Salvataggio interrotto: nessun file è stato scritto."_s);
        return Interrupted;
    case AudiobookResult::Outcome::Failed:
        say(result.message);
        return Failed;
    }
    // Each outcome named above has already returned; any other value counts as a failure.
    return Failed;
}
