// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/CommandLineOptions.h"

#include "core/startup/CommandLine.h"
#include "core/startup/ProgramPaths.h"

using namespace Qt::Literals::StringLiterals;

// Sorts the command line into one CommandLineRequest and builds the texts that answer it.
// RequestOf tries its tests in a fixed order and the first match wins: an existing file, then help
// and version, then export, then any other leading dash. OpensInWindow decides when "--apri"
// counts as an option, and both RequestOf and StoryArguments rely on it, so they agree on where
// the story begins. The text functions only return strings; printing them is left to the caller.
CommandLineRequest RequestOf(const QStringList& argumentsAfterProgramName)
{
    const QString text = CommandLineText(argumentsAfterProgramName);
    if (FileExists(text))
        return CommandLineRequest::Run;
    // Compared with the whole joined line, not the first word: "-h" alone asks for help, while "-h
    // story" falls through to UnknownOption.
    if (text == u"--help"_s || text == u"-h"_s)
        return CommandLineRequest::Help;
    if (text == u"--version"_s)
        return CommandLineRequest::Version;
    // Only the first word is looked at, so "--esporta" without its two paths is an Export request
    // too, and the caller has to check what follows. The isEmpty test must come first because
    // first() needs an element.
    if (!argumentsAfterProgramName.isEmpty() && argumentsAfterProgramName.first() == ExportOption)
        return CommandLineRequest::Export;
    // "--apri" with a story that does not exist still gives Run, so that start-up can report the
    // missing file; "--apri" alone is an unknown option.
    if (text.startsWith(u'-') && !OpensInWindow(argumentsAfterProgramName))
        return CommandLineRequest::UnknownOption;
    return CommandLineRequest::Run;
}

bool OpensInWindow(const QStringList& argumentsAfterProgramName)
{
    // The size test also guards first(). The last test looks at the joined text with "--apri"
    // still in it, so a file really called "--apri story.txt" is read as a story under its full
    // name.
    return argumentsAfterProgramName.size() >= 2 &&
           argumentsAfterProgramName.first() == OpenInWindowOption &&
           !FileExists(CommandLineText(argumentsAfterProgramName));
}

QStringList StoryArguments(const QStringList& argumentsAfterProgramName)
{
    // Drops only the option; a path with spaces is still spread over several elements until
    // CommandLineText joins them.
    return OpensInWindow(argumentsAfterProgramName) ? argumentsAfterProgramName.mid(1)
                                                    : argumentsAfterProgramName;
}

QString HelpText()
{
    return u"Uso: favolino [--apri] [STORIA]\n"
           u"     favolino --esporta STORIA FILE_AUDIO\n"
           u"Legge ad alta voce le storie con un personaggio animato.\n"
           u"\n"
           u"Senza argomenti apre la finestra con l'elenco delle storie (testi .txt,\n"
           u"PDF, EPUB, Word, LibreOffice, pagine web, foto o scansioni di pagine).\n"
           u"Con il percorso completo di una storia la legge subito e si chiude\n"
           u"alla fine della lettura; se Favolino è già aperto, la storia viene letta\n"
           u"dalla finestra già aperta. Con --apri la storia si legge nella finestra,\n"
           u"che resta aperta alla fine (è il modo di \"Apri con Favolino\").\n"
           u"\n"
           u"Con --esporta salva la STORIA come audiolibro nel FILE_AUDIO, con la voce\n"
           u"del personaggio e le impostazioni di lettura scelte, senza aprire finestre;\n"
           u"il formato segue l'estensione: .ogg (se manca), .opus, .mp3 o .wav.\n"
           u"\n"
           u"Opzioni:\n"
           u"      --apri     apre la storia nella finestra, come se fosse stata scelta\n"
           u"                 nell'elenco, e chiede se riprendere da dove si era arrivati\n"
           u"  -h, --help     mostra questo aiuto ed esce\n"
           u"      --version  mostra la versione ed esce\n"
           u"      --esporta  salva una storia come file audio ed esce\n"_s;
}

QString UnknownOptionText(const QStringList& argumentsAfterProgramName)
{
    // Names the whole line, not just its first word: "-x a.txt" is reported as "-x a.txt".
    return u"favolino: opzione sconosciuta: "_s + CommandLineText(argumentsAfterProgramName) +
           u'\n';
}

QString VersionText(const QString& version)
{
    return u"Favolino "_s + version + u'\n';
}
