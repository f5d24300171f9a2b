// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

class ProfileChanges;

// Reads and writes one section of one settings file, key by key. It keeps nothing of the
// file between calls: every call goes to the file through PrivateProfileStore, so what one
// instance writes the next read of any instance sees. Failures never surface as errors: a
// write that cannot be done returns 0, a read that cannot be done returns the default.
// A defaults file (the lab-wide settings of every user of the computer) may stand under the
// file: a key the file does not hold is read from there before the caller's default is used.
// Nothing is ever written to the defaults file.
class IniManager
{
public:
    // appFolder is the folder (ending in "/") put in front of a nome without a folder;
    // empty means the program's own folder, AppFolder().
    explicit IniManager(QString appFolder = {});

    // The settings file's path. A path without any "." gets ".ini" appended; a path that then
    // still has no "/" gets the program's folder in front.
    QString nome() const;
    void setNome(const QString& path);

    // The section that every read, write and delete addresses, stored unchanged.
    QString sezione() const;
    void setSezione(const QString& name);

    // The file read for a key that nome does not hold; empty (the default) for none. Used as is.
    QString defaultsFile() const;
    void setDefaultsFile(const QString& path);

    // Writes chiave=Valore into the section; nonzero on success, 0 when the file could not
    // be written (it is then left as it was).
    qint32 Scrivi(const QString& chiave, const QString& Valore);

    // Every write of changes in one rewrite of the file (the sections are the changes' own, not
    // sezione): nonzero when all of them are in the file, 0 when none is.
    qint32 writeAll(const ProfileChanges& changes);

    // The key's value with surrounding blanks removed; when the file, the section or the key is
    // missing, the defaults file's value, else defaultValue; each is cut to its first 254
    // characters.
    QString Leggi(const QString& chiave, const QString& defaultValue) const;

    // Deletes the whole section, or one key of it. Deleting what is not there succeeds.
    qint32 CancellaSezione();
    qint32 CancellaValore(const QString& chiave);

private:
    QString m_appFolder;
    QString m_nome;
    QString m_defaultsFile;
    QString m_sezione;
};
