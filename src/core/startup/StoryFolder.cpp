// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/StoryFolder.h"

#include "core/settings/IniManager.h"
#include "core/text/StoryFileTypes.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// A section of its own, so that nothing the Options window writes can disturb it.
const QString storiesSection = u"Storie"_s;
const QString folderKey = u"Cartella"_s;

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Each call sets up a fresh IniManager for the stories section. Reading passes the system file for
// defaults; writing leaves it empty.
IniManager settingsFile(const QString& iniPath, const QString& systemIniPath = {})
{
    IniManager ini;
    ini.setNome(iniPath);
    ini.setDefaultsFile(systemIniPath);
    ini.setSezione(storiesSection);
    return ini;
}

} // namespace

QString StartingStoryFolder(bool installedCopy, const QString& rememberedFolder,
                            const QString& startFolder, const QString& documentsFolder,
                            const QString& homeFolder)
{
    // A copy that is not installed takes startFolder unchecked and ignores the remembered folder.
    if (!installedCopy)
        return startFolder;
    // The order is the preference. A remembered folder that has since been deleted is passed over
    // for the documents folder, and homeFolder is the unchecked last resort.
    for (const QString& folder : {rememberedFolder, documentsFolder})
        if (isFolder(folder))
            return folder;
    return homeFolder;
}

namespace {

bool holdsStories(const QString& folder)
{
    // The empty test is needed because QDir reads an empty path as the current folder. Only files
    // directly in the folder count, not those in subfolders.
    return !folder.isEmpty() &&
           !QDir(folder)
                .entryList(StoryFileTypes::bookNameFilters(), QDir::Files | QDir::Readable)
                .isEmpty();
}

} // namespace

QString FolderOrSamples(const QString& folder, const QString& samplesFolder)
{
    // The samples are offered only when they would help: if neither folder holds a story, the
    // original one is kept.
    if (holdsStories(folder) || !holdsStories(samplesFolder))
        return folder;
    return samplesFolder;
}

QString RememberedStoryFolder(const QString& iniPath, const QString& systemIniPath)
{
    // Gives an empty text when no folder is remembered, which isFolder turns down later.
    return settingsFile(iniPath, systemIniPath).Leggi(folderKey, QString());
}

bool RememberStoryFolder(const QString& iniPath, const QString& folder)
{
    return settingsFile(iniPath).Scrivi(folderKey, folder) != 0;
}
