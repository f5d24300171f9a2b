// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/VoiceDataCheck.h"

#include "agent/speech/EspeakSynthesizer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

QString VoiceDataCheck::problem()
{
    const EspeakSynthesizer synthesizer;
    const bool initialised = synthesizer.isAvailable();
    const QString folder = EspeakSynthesizer::dataFolder();
    QStringList unusable = unusableFiles(folder);
    if (initialised && unusable.isEmpty())
        return {};
    // The files are all there but the library refused them: they belong to another version.
    if (unusable.isEmpty())
        unusable.append(u"phondata (versione diversa da quella della libreria)"_s);
    return u"Favolino non può leggere: i dati della voce italiana mancano o sono danneggiati.\n\n"
           u"Cartella: %1\nFile mancanti o illeggibili: %2\n\n"
           u"Reinstallare il pacchetto espeak-ng-data. Il programma ora si chiude."_s.arg(
               QDir::toNativeSeparators(folder), unusable.join(u", "_s));
}
