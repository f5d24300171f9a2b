// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/character/CharacterFile.h"

#include "agent/character/AnimationEvaluator.h"
#include "agent/character/CharacterFileReader.h"
#include "agent/character/CharacterRenderer.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads a character file from disk and draws single frames of its animations. loadCharacterFile
// checks the path and the size, reads the bytes and hands them to a CharacterFileReader, then
// fills in what only the path can tell. Problems with the file itself are worded through failWith,
// problems in its content by the reader. renderCharacterFrame joins the evaluator, which computes
// the pose, to a renderer made for that one call.
std::optional<CharacterDefinition> failWith(QString* error, const QString& label,
                                            const QString& problem)
{
    if (error)
        *error = CharacterFileReader::fileProblem(label, problem);
    return std::nullopt;
}

} // namespace

std::optional<CharacterDefinition> loadCharacterFile(const QString& path, QString* error)
{
    const QFileInfo info(path);
    // A path that ends in a slash has no file name, so the message shows the path instead.
    const QString label = info.fileName().isEmpty() ? path : info.fileName();
    if (!info.exists())
        return failWith(error, label, u"il file non esiste"_s);
    if (!info.isFile())
        return failWith(error, label, u"non è un file"_s);
    if (info.size() > CharacterFileReader::kMaxFileBytes) {
        const QString megabytes =
            QLocale(QLocale::Italian).toString(info.size() / 1048576.0, 'f', 1);
        return failWith(error, label,
                        u"il file è troppo grande (%1 MB; al massimo 4 MB)"_s.arg(megabytes));
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, label, u"il file non si può aprire (%1)"_s.arg(file.errorString()));
    // One byte more than the limit is asked for, so a file that grew after the size check is
    // noticed here instead of being cut off silently.
    const QByteArray data = file.read(CharacterFileReader::kMaxFileBytes + 1);
    if (data.size() > CharacterFileReader::kMaxFileBytes)
        return failWith(error, label, u"il file è troppo grande (al massimo 4 MB)"_s);

    CharacterFileReader reader(label);
    std::optional<CharacterDefinition> character = reader.read(data);
    if (!character) {
        // The reader's message is already a full sentence with the label in it; failWith would
        // wrap it a second time.
        if (error)
            *error = reader.errorMessage();
        return std::nullopt;
    }
    character->filePath = info.absoluteFilePath();
    // Without a name in the XML the file name serves, up to its last dot: "nonno.v2.xml" gives
    // "nonno.v2".
    if (character->name.isEmpty())
        character->name = info.completeBaseName();
    return character;
}

QImage renderCharacterFrame(const CharacterDefinition& character, const QString& animation, int ms)
{
    const CharacterAnimation* found = character.animation(animation);
    if (!found)
        return {};
    CharacterRenderer renderer(character);
    return renderer.renderFrame(AnimationEvaluator::evaluate(character, *found, ms));
}
