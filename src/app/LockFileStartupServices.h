// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/startup/StartupServices.h"

#include <QLockFile>

#include <memory>

// Start-up's services for the real program: one running copy per user, found by a lock file in
// the user's runtime folder (a lock left behind by a copy that died is taken over), message
// boxes titled "Favolino", and the folder of the executable.
class LockFileStartupServices : public StartupServices
{
public:
    // The lock is held for as long as this object lives.
    bool isAnotherInstanceRunning() override;
    void showMessage(const QString& text, MessageIcon icon) override;
    QString appFolder() const override;

private:
    std::unique_ptr<QLockFile> m_lock;
};
