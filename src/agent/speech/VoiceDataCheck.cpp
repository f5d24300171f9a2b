// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/VoiceDataCheck.h"

#include "agent/speech/EspeakSynthesizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// The phoneme tables every voice needs, and the Italian dictionary.
const QStringList neededFiles{u"phontab"_s, u"phonindex"_s, u"phondata"_s, u"intonations"_s,
                              u"it_dict"_s};

bool usable(const QString& path)
{
    QFile file(path);
    return QFileInfo(path).isFile() && file.size() > 0 && file.open(QIODevice::ReadOnly);
}

// A trial sentence takes a fraction of a second; voice data cut short can also make the library
// loop for ever instead of crashing, so the trial is given this long and then ended.
constexpr unsigned trialSeconds = 8;

// Runs in a process of its own, started afresh (never a fork of this one, which already runs
// threads), so that a crash inside the library ends only the trial.
bool trialSentenceSpoken()
{
    QProcess trial;
    trial.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    trial.start(QCoreApplication::applicationFilePath(), {VoiceDataCheck::trialArgument});
    if (!trial.waitForFinished(int(trialSeconds + 2) * 1000)) {
        trial.kill();
        trial.waitForFinished();
        return false;
    }
    return trial.exitStatus() == QProcess::NormalExit && trial.exitCode() == 0;
}

} // namespace

QStringList VoiceDataCheck::unusableFiles(const QString& folder)
{
    QStringList unusable;
    for (const QString& name : neededFiles) {
        if (!usable(QDir(folder).filePath(name)))
            unusable.append(name);
    }
    return unusable;
}

int VoiceDataCheck::speakTrialSentence()
{
    // Neither a library caught in a loop nor the end of the program that started the trial
    // may leave this process running.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() == 1)
        return 1;
    alarm(trialSeconds);
    EspeakSynthesizer synthesizer;
    if (!synthesizer.isAvailable())
        return 1;
    const SynthesizedSpeech speech = synthesizer.synthesize(
        u"C'era una volta un gatto che leggeva le favole."_s, VoiceSettings{});
    return speech.samples.size() > EspeakSynthesizer::sampleRate / 2 ? 0 : 1;
}

QString VoiceDataCheck::problem()
{
    const EspeakSynthesizer synthesizer;
    const bool initialised = synthesizer.isAvailable();
    const QString folder = EspeakSynthesizer::dataFolder();
    QStringList unusable = unusableFiles(folder);
    if (initialised && unusable.isEmpty() && trialSentenceSpoken())
        return {};
    // The files are all there but the library refused them or fell over them: they are cut
    // short, or belong to another version.
    if (unusable.isEmpty())
        unusable.append(u"phontab, phonindex o phondata (danneggiati o di un'altra versione)"_s);
    return u"Favolino non può leggere: i dati della voce italiana mancano o sono danneggiati.\n\n"
           u"Cartella: %1\nFile mancanti o illeggibili: %2\n\n"
           u"Reinstallare il pacchetto espeak-ng-data. Il programma ora si chiude."_s.arg(
               QDir::toNativeSeparators(folder), unusable.join(u", "_s));
}
