// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/UserLexicon.h"

#include "core/lexicon/LexiconFile.h"

#include <QDir>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

// Finds the user's word list and loads it; when Qt knows no data folder, path() is empty and
// load() passes that on unchanged.
QString UserLexicon::path()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return folder.isEmpty() ? QString() : QDir(folder).filePath(u"lessico.txt"_s);
}

Lexicon UserLexicon::load()
{
    return LexiconFile::load(path()).lexicon;
}
