// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The documents made by make_test_documents.sh in a temporary folder, and the words of a text
// (letters and digits, apostrophes kept inside a word) for comparing what two readers give.
namespace TestDocuments {

inline bool make(const QTemporaryDir& dir, QString* output)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("bash"),
                  {QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/documents/make_test_documents.sh"),
                   QStringLiteral(FAVOLINO_TESTDATA_DIR), dir.path()});
    const bool finished = process.waitForFinished(120000);
    *output = QString::fromUtf8(process.readAll());
    return finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

inline QStringList wordsOf(const QString& text)
{
    static const QRegularExpression notWord(QStringLiteral("[^\\p{L}\\p{N}’']+"));
    return text.split(notWord, Qt::SkipEmptyParts);
}

} // namespace TestDocuments
