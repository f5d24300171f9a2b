// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/Startup.h"

#include "core/settings/SaveLeftovers.h"
#include "core/startup/CommandLine.h"
#include "core/startup/CommandLineOptions.h"
#include "core/startup/InstalledCharacters.h"
#include "core/startup/ProgramPaths.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A file damaged after installation (truncated, emptied, unreadable) is named once here, and its
// character is then treated as not installed. False when no character is left.
bool leaveOutDamagedCharacters(StartupServices& services, const QString& charactersFolder,
                               ProgramState& state)
{
    QStringList lines;
    // The names are only collected here and removed after the loop, because removing them now
    // would upset the iteration over the same list.
    for (const QString& name : std::as_const(state.InstalledCharacters)) {
        const QString problem = services.characterProblem(charactersFolder, name);
        if (problem.isEmpty())
            continue;
        state.DamagedCharacters.insert(name, problem);
        lines.append(u"- "_s + problem);
    }
    if (lines.isEmpty())
        return true;
    state.InstalledCharacters.removeIf(
        [&](const QString& name) { return state.DamagedCharacters.contains(name); });
    // Has to be worked out after the removal. With Merlin damaged and Peedy sound it is true: the
    // message lists Merlin, adds that the program goes on, and start-up continues.
    const bool othersLeft = !state.InstalledCharacters.isEmpty();
    QString text = DamagedCharactersMessage + u"\n\n"_s + lines.join(u'\n');
    if (othersLeft)
        text += u"\n\n"_s + GoingOnWithOthersMessage;
    services.showMessage(text, MessageIcon::Warning);
    return othersLeft;
}

} // namespace

bool Main(StartupServices& services, const QStringList& argumentsAfterProgramName,
          ProgramState& state)
{
    // Must stay ahead of the rest: further down the leftovers of unfinished saves are removed, and
    // a copy still running could be in the middle of a save.
    if (services.isAnotherInstanceRunning()) {
        // A story opened while the program runs is read by the copy already on screen.
        const QString story =
            AutoStartFileFor(CommandLineText(StoryArguments(argumentsAfterProgramName)));
        // Without a usable story nothing is handed over. If the running copy does not take the
        // story, HandedOver stays false and the user gets the message below.
        state.HandedOver = !story.isEmpty() && services.handOverToRunningCopy(story);
        if (state.HandedOver)
            return false;
        services.showMessage(AlreadyRunningMessage.toString(), MessageIcon::Information);
        return false;
    }

    state.KnownCharacters = {u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};

    const QString appFolder = services.appFolder();
    const QString charactersFolder = CharactersFolder(appFolder);
    if (!FindInstalledCharacters(charactersFolder, state.KnownCharacters,
                                 state.InstalledCharacters)) {
        services.showMessage(NoCharacterMessage.toString(), MessageIcon::Critical);
        return false;
    }

    // When every character is damaged the user sees two messages: the warning that names each
    // problem, then this one.
    if (!leaveOutDamagedCharacters(services, charactersFolder, state)) {
        services.showMessage(NoCharacterMessage.toString(), MessageIcon::Critical);
        return false;
    }

    state.IniPath = services.settingsPath(appFolder);
    // Needs IniPath, and comes before the caller can read or save any settings.
    RemoveSaveLeftovers(state.IniPath); // of saves killed while this copy was not running
    state.SystemIniPath = SystemSettingsPath();
    state.CharactersFolder = charactersFolder;
    state.DataFolder = DataFolder(appFolder);

    // The text is kept beside the checked story so that a path that fails can be named in the
    // message.
    const QString storyText = CommandLineText(StoryArguments(argumentsAfterProgramName));
    // Empty for a missing file, but also for an existing one whose path has 8 characters or fewer;
    // that second case gives no message, since the test below asks only whether the file exists.
    const QString story = AutoStartFileFor(storyText);
    if (!storyText.isEmpty() && !FileExists(storyText))
        services.showMessage(MissingStoryMessage.arg(storyText), MessageIcon::Warning);
    // Returning here leaves AutoStart and AutoStartFile untouched, so the story is not read in
    // automatic mode. OpenFile may be empty when the story was missing, and the window still
    // opens.
    if (OpensInWindow(argumentsAfterProgramName)) {
        state.OpenFile = story;
        return true;
    }
    state.AutoStartFile = story;
    // Derived from the path, so automatic mode is on exactly when there is a file to read.
    state.AutoStart = !state.AutoStartFile.isEmpty();
    return true;
}
