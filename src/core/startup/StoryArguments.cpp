// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/StoryArguments.h"

// Recognises a leading "--apri" and takes it off; alone, with no story after it, it does not count
// and the arguments come back unchanged.
bool OpensInWindow(const QStringList& argumentsAfterProgramName)
{
    return argumentsAfterProgramName.size() > 1 &&
           argumentsAfterProgramName.first() == OpenInWindowOption;
}

QStringList StoryArgumentsOf(const QStringList& argumentsAfterProgramName)
{
    if (!OpensInWindow(argumentsAfterProgramName))
        return argumentsAfterProgramName;
    // At least two words are certain here, so sliced(1) is in range and leaves one or more.
    return argumentsAfterProgramName.sliced(1);
}
