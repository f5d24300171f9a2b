// SPDX-License-Identifier: GPL-3.0-or-later
// Any settings file, then one change through the store (write a key, delete a key or delete a
// section), then read back: a change the store accepts is in the file, the file still parses,
// and every line the change does not concern keeps its bytes.
// The input: one byte for the change, then section, key, value and two probe keys separated by
// 0x01 bytes, then 0x02 and the file's bytes.

#include "FuzzCheck.h"

#include "core/settings/PrivateProfileStore.h"
#include "core/settings/ProfileDocument.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {

QTemporaryDir* folder = nullptr;

// The file's lines as the store's format defines them: ended by CR LF, LF or CR; the last needs
// no line break; a UTF-8 byte-order mark at the start is not part of the first line.
QList<QByteArray> linesOf(QByteArray bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QList<QByteArray> lines;
    QByteArray line;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n') {
            line += c;
            continue;
        }
        lines.append(line);
        line.clear();
        if (c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
    }
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

struct Change
{
    enum Kind
    {
        Write,
        DeleteKey,
        DeleteSection
    } kind = Write;
    QString section;
    QString key;
    QString value;
};

// A value as the file gives it back: without surrounding blanks and one pair of quotes.
QString readBack(const QString& written)
{
    const QString value = written.trimmed();
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        return value.sliced(1, value.size() - 2);
    return value;
}

// The lines that differ between before and after, once common beginning and end are set aside.
struct LineDifference
{
    qsizetype removed = 0;
    qsizetype added = 0;
};

LineDifference difference(const QList<QByteArray>& before, const QList<QByteArray>& after)
{
    qsizetype head = 0;
    while (head < before.size() && head < after.size() && before.at(head) == after.at(head))
        ++head;
    qsizetype tail = 0;
    while (tail < before.size() - head && tail < after.size() - head &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    return {before.size() - head - tail, after.size() - head - tail};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = new QTemporaryDir(QDir::tempPath() + u"/favolino-fuzz-XXXXXX"_s);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray input(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const qsizetype fileStart = input.indexOf('\x02');
    const QByteArray fileBytes = fileStart < 0 ? QByteArray() : input.sliced(fileStart + 1);
    const QList<QByteArray> fields =
        input.first(fileStart < 0 ? input.size() : fileStart).split('\x01');
    const auto field = [&](qsizetype i) {
        return i < fields.size() ? QString::fromUtf8(fields.at(i)) : QString();
    };
    Change change;
    change.kind = Change::Kind(data[0] % 3);
    change.section = field(0);
    change.key = field(1);
    change.value = field(2);
    const QList<QString> probeKeys{field(3), field(4)};

    const QString path = folder->filePath(u"settings.ini"_s);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(fileBytes) == fileBytes.size());
    }

    PrivateProfileStore store(path);
    QList<std::optional<QString>> probesBefore;
    for (const QString& probe : probeKeys)
        probesBefore.append(store.readString(change.section, probe));

    // A UTF-16 file that would not come back byte for byte is never written.
    const bool writable = ProfileDocument::fromBytes(fileBytes).canBeWrittenBack();
    bool done = false;
    switch (change.kind) {
    case Change::Write:
        done = store.writeString(change.section, change.key, change.value);
        // Whatever the file held, a value it can hold is written.
        FUZZ_CHECK(!writable ||
                   done == ProfileDocument::canHold(change.section, change.key, change.value));
        break;
    case Change::DeleteKey:
        done = store.deleteKey(change.section, change.key);
        FUZZ_CHECK(!writable || done);
        break;
    case Change::DeleteSection:
        done = store.deleteSection(change.section);
        FUZZ_CHECK(!writable || done);
        break;
    }
    if (!writable) {
        FUZZ_CHECK(readFile(path) == fileBytes);
        return 0;
    }

    const QByteArray after = readFile(path);
    // A UTF-16 file is written back whole; its lines are not compared byte by byte.
    const bool utf16 = fileBytes.startsWith("\xFF\xFE") || fileBytes.startsWith("\xFE\xFF");
    const QList<QByteArray> linesBefore = linesOf(fileBytes);
    const QList<QByteArray> linesAfter = linesOf(after);
    // A byte-order mark stays where it was.
    FUZZ_CHECK(fileBytes.startsWith("\xEF\xBB\xBF") == after.startsWith("\xEF\xBB\xBF") ||
               (fileBytes.isEmpty() && after.isEmpty()));
    // A file the store wrote parses into the same bytes again.
    const QByteArray reparsed = ProfileDocument::fromBytes(after).toBytes();
    const bool written = after != fileBytes;
    if (written && reparsed != after)
        std::fprintf(stderr, "written: %s\nreparsed: %s\n", after.toHex(' ').constData(),
                     reparsed.toHex(' ').constData());
    FUZZ_CHECK(!written || reparsed == after);

    const LineDifference changed = utf16 ? LineDifference{} : difference(linesBefore, linesAfter);
    switch (change.kind) {
    case Change::Write:
        if (!done) {
            FUZZ_CHECK(after == fileBytes);
            break;
        }
        FUZZ_CHECK(changed.removed <= 1 && changed.added <= 2);
        FUZZ_CHECK(store.readString(change.section, change.key) == readBack(change.value));
        break;
    // A deletion removes the first of duplicates only (a later one may then be read).
    case Change::DeleteKey:
        FUZZ_CHECK(changed.removed <= 1 && changed.added == 0);
        break;
    case Change::DeleteSection:
        FUZZ_CHECK(changed.added == 0);
        break;
    }
    // Keys the change does not concern read as before.
    for (qsizetype i = 0; i < probeKeys.size(); ++i) {
        if (change.kind == Change::DeleteSection || sameName(probeKeys.at(i), change.key))
            continue;
        FUZZ_CHECK(store.readString(change.section, probeKeys.at(i)) == probesBefore.at(i));
    }
    return 0;
}
