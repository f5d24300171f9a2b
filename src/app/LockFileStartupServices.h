// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/startup/StartupServices.h"

#include "app/StoryHandoffServer.h"

#include <QLockFile>

#include <memory>

// Start-up's services for the real program: one running copy per user, found by a lock file in
// the user's runtime folder (a lock left behind by a copy that died is taken over), a story
// handed to that copy when a second one is started with it, message boxes titled "Favolino",
// and the folder of the executable. The copy that takes the lock opens the hand-over socket at
// once, in the same step, so that a copy started a moment later always finds someone to hand its
// story to; stories that come before the window is ready wait in the server.
class LockFileStartupServices : public StartupServices
{
public:
    // The lock is held for as long as this object lives.
    bool isAnotherInstanceRunning() override;
    void showMessage(const QString& text, MessageIcon icon) override;
    // Loads the file as the character will be loaded, so that what fails here fails there too.
    QString characterProblem(const QString& charactersFolder, const QString& name) override;
    QString appFolder() const override;
    bool handOverToRunningCopy(const QString& path) override;

    // A folder of this user's own (UserRuntimeFolder), never one that every user shares.
    static QString runtimeFolder();

    // The hand-over socket opened with the lock (none before, or when another copy runs).
    StoryHandoffServer* handoffServer() const { return m_handoff.get(); }

private:
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<StoryHandoffServer> m_handoff;
};
