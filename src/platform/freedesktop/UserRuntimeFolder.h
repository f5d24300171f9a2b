// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// Where the single-instance lock and the hand-over socket live: a folder that only this user can
// enter, so that no other user of the computer can take the lock or the socket and keep a
// pupil's Favolino from starting. The user's runtime folder (XDG_RUNTIME_DIR, as Qt checks it)
// when there is one; else a folder of the user's own under the temporary folder,
// favolino-<uid>, created with mode 0700; else, when that name is taken by someone else or
// cannot be made private, one of the same kind in the user's cache folder. Never a path that
// every user shares. Taking the lock and the socket is left to their owners.
class UserRuntimeFolder
{
public:
    // The folder, with the real locations; "" only when no private folder can be made at all.
    static QString path();

    // The choice itself: runtimeLocation is Qt's runtime folder ("" when it has none).
    static QString choose(const QString& runtimeLocation, const QString& tempFolder,
                          const QString& cacheFolder);

    // folder, created with mode 0700 when missing; "" unless it is then a real folder (not a
    // symbolic link) owned by this user that nobody else may enter.
    static QString madePrivate(const QString& folder);
};
