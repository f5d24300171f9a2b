// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextDecoder.h"
#include "core/text/TextFileReader.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// The stories shipped for the first run: each must read as the children's story it is.
class TestSamples : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void storiesReadWell_data();
    void storiesReadWell();
};

void TestSamples::storiesReadWell_data()
{
    QTest::addColumn<QString>("path");
    const QDir samples(QStringLiteral(FAVOLINO_SOURCE_DIR) + u"/samples"_s);
    const QStringList files = samples.entryList({u"*.txt"_s}, QDir::Files, QDir::Name);
    QVERIFY(files.size() >= 3);
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << samples.filePath(file);
}

void TestSamples::storiesReadWell()
{
    QFETCH(QString, path);
    const std::optional<QString> text = ReadTextFile(path);
    QVERIFY(text.has_value());
    QVERIFY(!text->contains(QChar::ReplacementCharacter));
    QVERIFY(text->contains(u'«') && text->contains(u'»'));
    const bool accented = std::any_of(text->begin(), text->end(),
                                      [](QChar c) { return QStringView(u"àèéìòùÈ").contains(c); });
    QVERIFY(accented);

    StringTokenizer tokenizer;
    const ReadingScript script = BuildSpeechScript(tokenizer, *text, u".\r\n"_s);
    QVERIFY2(script.SpeechScript.size() >= 15 && script.SpeechScript.size() <= 40,
             qPrintable(QString::number(script.SpeechScript.size())));
    // Guillemets close their own sentence: no sentence is a lone closing mark.
    for (const QString& entry : script.SpeechScript)
        QVERIFY(SentenceOfEntry(entry).trimmed() != u"»"_s);

    // Stored the way a user's PC would store it: valid UTF-8, or Windows-1252 with CR LF.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    if (!IsStrictUtf8(bytes)) {
        QVERIFY(bytes.contains("\r\n"));
        QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    }
}

QTEST_GUILESS_MAIN(TestSamples)
#include "tst_Samples.moc"
