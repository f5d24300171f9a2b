// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/IniManager.h"

#include "core/settings/PrivateProfileStore.h"
#include "core/startup/ProgramPaths.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// Room of the reading buffer: 255 characters, one of them the terminating NUL.
constexpr qsizetype maximumValueLength = 254;

QString cutToBuffer(const QString& text)
{
    if (text.size() <= maximumValueLength)
        return text;
    QString cut = text.first(maximumValueLength);
    // A character outside the basic plane takes two units; when the cut falls between them the
    // result has 253 units instead of 254.
    if (cut.back().isHighSurrogate())
        cut.chop(1); // never leave half a character behind
    return cut;
}

} // namespace

IniManager::IniManager(QString appFolder) : m_appFolder(std::move(appFolder)) {}

QString IniManager::nome() const
{
    return m_nome;
}

// Both tests look at the whole text, folder names included, as the program has always done.
void IniManager::setNome(const QString& path)
{
    QString normalised = path;
    // Tested before the folder is added, since a dot in the folder's name would otherwise count as
    // an extension. "voci" becomes "voci.ini" and then gets the folder; "../voci" has both a dot
    // and a slash and stays as it is.
    if (!normalised.contains(u'.'))
        normalised += u".ini"_s;
    if (!normalised.contains(u'/'))
        normalised.prepend(m_appFolder.isEmpty() ? AppFolder() : m_appFolder);
    m_nome = normalised;
}

QString IniManager::sezione() const
{
    return m_sezione;
}

void IniManager::setSezione(const QString& name)
{
    m_sezione = name;
}

QString IniManager::defaultsFile() const
{
    return m_defaultsFile;
}

void IniManager::setDefaultsFile(const QString& path)
{
    m_defaultsFile = path;
}

qint32 IniManager::Scrivi(const QString& chiave, const QString& Valore)
{
    // Also 1 when the file already held this very line. Without a nome the store can load nothing,
    // so the result is 0.
    return PrivateProfileStore(m_nome).writeString(m_sezione, chiave, Valore) ? 1 : 0;
}

qint32 IniManager::writeAll(const ProfileChanges& changes)
{
    return PrivateProfileStore(m_nome).writeStrings(changes) ? 1 : 0;
}

QString IniManager::Leggi(const QString& chiave, const QString& defaultValue) const
{
    auto value = PrivateProfileStore(m_nome).readString(m_sezione, chiave);
    // A key that is present with an empty value counts as found, so it hides the one in the
    // defaults file.
    if (!value && !m_defaultsFile.isEmpty())
        value = PrivateProfileStore(m_defaultsFile).readString(m_sezione, chiave);
    return cutToBuffer(value.value_or(defaultValue));
}

qint32 IniManager::CancellaSezione()
{
    return PrivateProfileStore(m_nome).deleteSection(m_sezione) ? 1 : 0;
}

qint32 IniManager::CancellaValore(const QString& chiave)
{
    // Only nome loses the key: the next Leggi may still find a value for it in the defaults file.
    return PrivateProfileStore(m_nome).deleteKey(m_sezione, chiave) ? 1 : 0;
}
