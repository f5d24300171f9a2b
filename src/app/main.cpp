// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/VoiceDataCheck.h"
#include "app/AudiobookCommand.h"
#include "app/CompositionRoot.h"
#include "core/startup/CommandLineOptions.h"
#include "platform/qt/QtItalianTranslations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>

#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// An unknown option ends the program with this status, as other command-line programs do.
constexpr int usageErrorStatus = 2;

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// "--help", "--version" and an unknown option are answered before any window system is touched,
// so they also work without a display. The exit status when the command line was answered here.
std::optional<int> answeredOnTheTerminal(const QStringList& arguments)
{
    QString text;
    switch (RequestOf(arguments)) {
    case CommandLineRequest::Help:
        text = HelpText();
        break;
    case CommandLineRequest::Version:
        text = VersionText(QStringLiteral(FAVOLINO_VERSION));
        break;
    case CommandLineRequest::UnknownOption:
        text = UnknownOptionText(arguments) + HelpText();
        std::fputs(text.toLocal8Bit().constData(), stderr);
        return usageErrorStatus;
    case CommandLineRequest::Run:
    case CommandLineRequest::Export:
        return std::nullopt;
    }
    std::fputs(text.toLocal8Bit().constData(), stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    // Start-up's trial of the voice data, in a process of its own.
    if (argc == 2 && QString::fromLocal8Bit(argv[1]) == VoiceDataCheck::trialArgument)
        return VoiceDataCheck::speakTrialSentence();
    const QStringList arguments = argumentsOf(argc, argv);
    if (const auto status = answeredOnTheTerminal(arguments))
        return *status;
    // Saving a story as audio needs no display, no sound server and no running copy.
    if (RequestOf(arguments) == CommandLineRequest::Export) {
        QCoreApplication application(argc, argv);
        QCoreApplication::setApplicationName(u"Favolino"_s);
        return AudiobookCommand::run(arguments.mid(1));
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Favolino"_s);
    QApplication::setApplicationVersion(QStringLiteral(FAVOLINO_VERSION));
    QApplication::setDesktopFileName(u"favolino"_s);
    QApplication::setWindowIcon(QIcon(u":/icons/app.svg"_s));
    InstallQtItalianTranslations(application);
    return CompositionRoot().run(application);
}
