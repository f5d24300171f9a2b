// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lexicon/LexiconFile.h"

#include "core/text/TextDecoder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringList>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the pronunciation list into text and back. load() checks that the file exists, its size
// and that it opens, then hands the bytes to parse(), which decodes them and passes each line
// through entryOfLine() to Lexicon::add(). save() writes what format() produces. The two option
// words below are shared by both directions, so changing one makes files already written lose that
// option when read.
constexpr QStringView anywhereWord = u"ovunque";
constexpr QStringView matchCaseWord = u"maiuscole";

// A tab or a line break inside a field would break the file's lines.
QString fieldText(const QString& text)
{
    QString field = text;
    for (QChar& c : field) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return field.trimmed();
}

std::optional<LexiconEntry> entryOfLine(QStringView line)
{
    QList<QStringView> fields = line.split(u'\t');
    if (fields.size() < 2) {
        // The line is cut at the first " = " only: "a = b = c" gives "a" and "b = c". The 3 below
        // is the length of that separator.
        const qsizetype equals = line.indexOf(u" = ");
        if (equals < 0)
            return std::nullopt;
        fields = {line.left(equals), line.mid(equals + 3)};
    }
    LexiconEntry entry;
    entry.written = fields.at(0).trimmed().toString();
    entry.spoken = fields.at(1).trimmed().toString();
    if (fields.size() > 2) {
        const QString options = fields.at(2).toString().toLower();
        // The options may come in any order or capitals, and unknown words are ignored. Without a
        // third field the defaults of LexiconEntry stand.
        entry.wholeWord = !options.contains(anywhereWord);
        entry.matchCase = options.contains(matchCaseWord);
    }
    return entry;
}

} // namespace

LexiconFile::ReadResult LexiconFile::parse(const QByteArray& bytes)
{
    ReadResult result;
    if (bytes.size() > maxFileBytes) {
        result.tooLarge = true;
        return result;
    }
    const QString text = DecodeText(bytes);
    QList<LexiconEntry> entries;
    for (QStringView line : QStringView(text).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QStringView trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        // The untrimmed line goes in, so that a leading tab still makes an empty first field,
        // which add() refuses. Trimmed, a line of tab, "ciao", tab, "ovunque" would become an
        // entry for "ciao" spoken as "ovunque".
        const std::optional<LexiconEntry> entry = entryOfLine(line);
        // A repeated written form is not counted as skipped: add() puts it in the place of the
        // earlier one.
        if (!entry || !result.lexicon.add(*entry))
            ++result.skippedLines;
    }
    return result;
}

QByteArray LexiconFile::format(const Lexicon& lexicon)
{
    QString text = u"# Lessico di Favolino: come si leggono parole, nomi e sigle.\n"
                   u"# Ogni riga: come è scritto, un tabulatore, come si legge; poi, se serve, un "
                   u"altro tabulatore e\n"
                   u"# \"ovunque\" (anche dentro parole più lunghe), \"maiuscole\" (solo con le "
                   u"stesse maiuscole).\n"_s;
    for (const LexiconEntry& entry : lexicon.entries()) {
        text += fieldText(entry.written) + u'\t' + fieldText(entry.spoken);
        QStringList options;
        if (!entry.wholeWord)
            options << anywhereWord.toString();
        if (entry.matchCase)
            options << matchCaseWord.toString();
        // An entry with default options gets only two fields, which entryOfLine() reads back as
        // those same defaults.
        if (!options.isEmpty())
            text += u'\t' + options.join(u' ');
        text += u'\n';
    }
    return text.toUtf8();
}

LexiconFile::ReadResult LexiconFile::load(const QString& path)
{
    ReadResult result;
    QFile file(path);
    // All flags stay false here, so a missing file can be told from one that could not be opened.
    if (path.isEmpty() || !file.exists())
        return result;
    if (QFileInfo(file).size() > maxFileBytes) {
        result.tooLarge = true;
        return result;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        result.unreadable = true;
        return result;
    }
    // Read no more than the limit, whatever the file has grown to since.
    return parse(file.read(maxFileBytes + 1));
}

bool LexiconFile::save(const QString& path, const Lexicon& lexicon)
{
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = format(lexicon);
    // After a short write commit() is not called, and QSaveFile then discards its temporary file
    // and leaves the old list as it was.
    return file.write(bytes) == bytes.size() && file.commit();
}
