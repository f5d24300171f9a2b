// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/LockFileStartupServices.h"

#include "agent/AnimatedAgentCharacters.h"
#include "agent/character/CharacterFile.h"

#include "app/StoryHandoffServer.h"
#include "core/startup/ProgramPaths.h"
#include "platform/freedesktop/UserRuntimeFolder.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

bool LockFileStartupServices::isAnotherInstanceRunning()
{
    m_lock = std::make_unique<QLockFile>(QDir(runtimeFolder()).filePath(u"favolino.lock"_s));
    // A lock is stale only when the copy that took it is no longer running, however old it is.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // Stories opened while this copy runs come in here; without the socket they are refused.
        m_handoff = std::make_unique<StoryHandoffServer>();
        m_handoff->listen();
        return false;
    }
    // A folder where no lock can be written must not keep the program from starting.
    return m_lock->error() == QLockFile::LockFailedError;
}

void LockFileStartupServices::showMessage(const QString& text, MessageIcon icon)
{
    ShowFavolinoMessage(nullptr, icon, text);
}

QString LockFileStartupServices::characterProblem(const QString& charactersFolder,
                                                  const QString& name)
{
    const QString path = AnimatedAgentCharacters::findFile(charactersFolder, name + u".fav"_s);
    QString error;
    if (!path.isEmpty() && !loadCharacterFile(path, &error))
        return error;
    return {};
}

QString LockFileStartupServices::appFolder() const
{
    return AppFolder();
}

bool LockFileStartupServices::handOverToRunningCopy(const QString& path)
{
    return StoryHandoffServer::send(path);
}

QString LockFileStartupServices::runtimeFolder()
{
    return UserRuntimeFolder::path();
}
