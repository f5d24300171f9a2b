// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/CommandLine.h"

#include "core/startup/ProgramPaths.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Only the space character: a tab or a line break at either end belongs to the path.
QString withoutOuterSpaces(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && text.at(start) == u' ')
        ++start;
    while (end > start && text.at(end - 1) == u' ')
        --end;
    return text.sliced(start, end - start);
}

constexpr qsizetype shortestAcceptedPath = 9;

} // namespace

QString CommandLineText(const QStringList& argumentsAfterProgramName)
{
    return withoutOuterSpaces(argumentsAfterProgramName.join(u' '));
}

QString AutoStartFileFor(const QString& commandLineText)
{
    if (commandLineText.size() < shortestAcceptedPath || !FileExists(commandLineText))
        return {};
    return commandLineText;
}
