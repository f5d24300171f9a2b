// SPDX-License-Identifier: GPL-3.0-or-later
#include "audiobook/ChapterSplitter.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Cuts a story into chapters at its heading lines and builds the file name of each. The split
// walks the text once, line by line, asks isHeading about each line, and starts a new chapter only
// when the current one holds enough body text. Headings and blank lines are copied too but do not
// count towards that length.
bool isBlank(QStringView text)
{
    return text.trimmed().isEmpty();
}

// Letters and digits of a line that are not blanks, the heading's own worth of text.
qsizetype bodyLength(QStringView line)
{
    // Punctuation counts as well: "Ah, sì." has a length of 6.
    qsizetype length = 0;
    for (const QChar c : line) {
        if (!c.isSpace())
            ++length;
    }
    return length;
}

// Forbidden characters become spaces, which are then collapsed, and final dots are dropped: "Chi
// è?: parte 1." gives "Chi è parte 1". The result may be empty, and chapterPath then leaves the
// title out.
QString fileNameSafe(const QString& title)
{
    QString safe;
    for (const QChar c : title) {
        if (c.category() == QChar::Other_Control || QStringView(u"/\\:*?\"<>|").contains(c))
            safe += u' ';
        else
            safe += c;
    }
    safe = safe.simplified();
    while (safe.endsWith(u'.') || safe.endsWith(u' '))
        safe.chop(1);
    if (safe.size() > 60)
        safe = safe.first(60).trimmed();
    return safe;
}

} // namespace

bool ChapterSplitter::isHeading(QStringView line)
{
    const QStringView text = line.trimmed();
    if (text.isEmpty() || text.size() > longestHeading)
        return false;
    // 8 is the length of "capitolo". "Capitolo 3" and "Capitolo3" are headings, "Capitoloni" is
    // not.
    if (text.startsWith(u"capitolo", Qt::CaseInsensitive)) {
        return text.size() == 8 || !text.at(8).isLetter();
    }
    qsizetype letters = 0;
    for (const QChar c : text) {
        if (c.isLower())
            return false;
        if (c.isLetter())
            ++letters;
    }
    // Three letters at least, so "1234", "***" or a lone "II" do not pass for a heading.
    return letters >= 3;
}

QList<StoryChapter> ChapterSplitter::split(const QString& story, qsizetype minimumLength)
{
    QList<StoryChapter> chapters;
    StoryChapter current;
    qsizetype currentBody = 0;
    bool titleOpen = false; // no text since the last heading: another one adds to the title
    qsizetype start = 0;
    while (start < story.size()) {
        qsizetype end = story.indexOf(u'\n', start);
        // The line keeps its newline, so the pieces join up to the original text; a last line
        // without one ends at the story's end.
        end = end < 0 ? story.size() : end + 1;
        const QStringView line = QStringView(story).sliced(start, end - start);
        if (isHeading(line)) {
            if (currentBody >= minimumLength) {
                chapters.append(std::move(current));
                current = {};
                currentBody = 0;
            }
            const QString heading = line.trimmed().toString();
            // A heading right after another extends the title. One that follows a little text, too
            // short for a new chapter, leaves an existing title alone.
            if (titleOpen && !current.title.isEmpty())
                current.title += u" - "_s + heading;
            else if (current.title.isEmpty())
                current.title = heading;
            titleOpen = true;
        } else if (!isBlank(line)) {
            currentBody += bodyLength(line);
            titleOpen = false;
        }
        current.text += line;
        start = end;
    }
    // A last heading with nothing after it belongs to the chapter before.
    if (!chapters.isEmpty() && currentBody == 0) {
        chapters.last().text += current.text;
    } else if (!chapters.isEmpty() || !isBlank(current.text)) {
        // A story of nothing but blanks reaches neither branch and gives an empty list.
        chapters.append(std::move(current));
    }
    if (chapters.size() == 1)
        chapters.first().title.clear();
    return chapters;
}

QString ChapterSplitter::chapterPath(const QString& basePath, qsizetype index, qsizetype count,
                                     const QString& title)
{
    const QFileInfo base(basePath);
    // At least two digits: chapter 3 of 12 is "03", chapter 3 of 120 is "003".
    const int width = std::max<int>(2, int(QString::number(count).size()));
    QString name =
        base.completeBaseName() + u" - "_s + u"%1"_s.arg(index + 1, width, 10, QLatin1Char('0'));
    const QString safeTitle = fileNameSafe(title);
    if (!safeTitle.isEmpty())
        name += u" - "_s + safeTitle;
    return base.dir().filePath(name + u'.' + base.suffix());
}
