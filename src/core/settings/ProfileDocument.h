// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <optional>

// The lines of a settings (INI) file in memory, as a hand-edited file may hold them: sections
// in square brackets (a header that lost its "]" still opens its section), "key=value" lines,
// comments starting with ";", blank lines and anything else. Section and key names match
// without regard to letter case and the first of duplicates wins. Changes touch only the lines
// they concern: every other line keeps its bytes and its line break, and a UTF-8 byte-order
// mark at the start survives. A file in UTF-16 with a byte-order mark is read, and written back
// whole in UTF-16, so that no file ever mixes two encodings. Reading and writing the file itself
// is left to PrivateProfileStore.
class ProfileDocument
{
public:
    // Lines may end in CR LF, LF or CR; the last one needs no line break.
    static ProfileDocument fromBytes(const QByteArray& bytes);
    // Lines written here end like the first line break of the file (CR LF in a new file).
    QByteArray toBytes() const;

    // The text after the first "=" of the key's line, without surrounding blanks and without
    // one pair of matching quotes (" or ') around it.
    std::optional<QString> value(const QString& section, const QString& key) const;

    // Whether a line "key=value" in that section would read back as written: no line breaks,
    // no "]" in the section name, a key that is not empty, holds no "=" and does not start
    // like a comment or a section. setValue needs this.
    static bool canHold(const QString& section, const QString& key, const QString& value);

    // False for a UTF-16 file that would not come back byte for byte once written (a lone
    // surrogate, an odd last byte): writing it would lose what cannot be decoded.
    bool canBeWrittenBack() const { return m_canBeWrittenBack; }

    // Each returns whether the document changed. A new key goes after the last key of its
    // section, a new section (header and key) at the end.
    bool setValue(const QString& section, const QString& key, const QString& value);
    bool removeSection(const QString& section);
    bool removeKey(const QString& section, const QString& key);

private:
    enum class LineKind
    {
        Other, // blank lines, comments and anything that is neither a section nor a key
        Section,
        Key,
    };

    // A line of the file is a span of m_source; a line written here is one of m_ownLines.
    // Names are decoded only when a lookup needs them, so a huge file costs one byte scan.
    enum class Encoding
    {
        Utf8OrWindows1252, // decided line by line (ProfileText)
        Utf16LittleEndian,
        Utf16BigEndian,
    };

    struct Line
    {
        qsizetype start = 0;
        qsizetype length = 0;
        qsizetype ownLine = -1; // index into m_ownLines, or -1 for a span of m_source
        LineKind kind = LineKind::Other;
        QByteArrayView lineBreak; // "\r\n", "\n", "\r", or empty after the file's last line
    };

    struct SectionRange
    {
        qsizetype header = -1; // index of the section's header line
        qsizetype end = -1;    // index of the next header, or the number of lines
    };

    static LineKind kindOf(QByteArrayView bytes);
    bool joinsCarriageReturn(const Line& line) const;
    QByteArrayView bytesOf(const Line& line) const;
    QString nameOf(const Line& line) const;
    Line ownLine(QByteArray bytes, LineKind kind, QByteArrayView lineBreak);
    QByteArray toUtf8Bytes() const;

    std::optional<SectionRange> findSection(const QString& section) const;
    qsizetype findKey(SectionRange range, const QString& key) const;

    QByteArray m_source; // in UTF-8 when the file was UTF-16
    bool m_hasByteOrderMark = false;
    bool m_canBeWrittenBack = true;
    Encoding m_encoding = Encoding::Utf8OrWindows1252;
    QByteArrayView m_lineBreak = "\r\n"; // the file's own, for the lines written here
    QList<Line> m_lines;
    QList<QByteArray> m_ownLines;
};
