// SPDX-License-Identifier: GPL-3.0-or-later
// Hand-edited settings files, read and written back through IniManager: every case folder in
// tests/data/ini holds the file as a user left it, the steps done to it and the exact bytes
// expected afterwards.
#include "core/settings/IniManager.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Replays recorded edits: for each case folder one IniManager changes a copy of input.ini step by
// step, and the result is compared with expected.ini byte for byte. The data function makes one
// row per folder, so a new case needs no new code. The steps come from steps.txt, one to a line,
// with fields divided by bars; blank lines and lines starting with # are passed over.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString casesFolder()
{
    return QStringLiteral(FAVOLINO_SOURCE_DIR) + u"/tests/data/ini"_s;
}

} // namespace

class TestIniWriteBack : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void handEditedFileIsWrittenBackAsExpected_data()
    {
        QTest::addColumn<QString>("caseFolder");
        const QDir cases(casesFolder());
        const QStringList names = cases.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
        // A wrong path gives an empty list, which is reported here rather than passing as a run
        // without cases.
        QVERIFY2(!names.isEmpty(), "no cases found in tests/data/ini");
        for (const QString& name : names)
            QTest::newRow(name.toUtf8().constData()) << cases.filePath(name);
    }

    void handEditedFileIsWrittenBackAsExpected()
    {
        QFETCH(QString, caseFolder);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString iniPath = dir.filePath(u"Favolino.ini"_s);
        // The steps work on a copy, so the files in the source tree stay as they are.
        QVERIFY(writeBytes(iniPath, readBytes(caseFolder + u"/input.ini"_s)));

        IniManager ini(dir.path() + u'/');
        ini.setNome(iniPath);
        const QString steps = QString::fromUtf8(readBytes(caseFolder + u"/steps.txt"_s));
        // readBytes() gives nothing for a missing file, so a case without steps stops here.
        QVERIFY(!steps.isEmpty());
        for (const QString& step : steps.split(u'\n', Qt::SkipEmptyParts)) {
            if (step.startsWith(u'#'))
                continue;
            // The step write|Opzioni|Ballon|1 splits into action, section, key and value. An empty
            // value still needs its last bar, since at(3) must exist.
            const QStringList field = step.split(u'|');
            const QString& action = field.at(0);
            // Kept in a variable so that the pointer handed to the checks below stays valid.
            const QByteArray where = step.toUtf8();
            ini.setSezione(field.at(1));
            if (action == u"read"_s) {
                QCOMPARE(ini.Leggi(field.at(2), u"<default>"_s), field.at(3));
            } else if (action == u"missing"_s) {
                QCOMPARE(ini.Leggi(field.at(2), u"<default>"_s), u"<default>"_s);
            } else if (action == u"write"_s) {
                QVERIFY2(ini.Scrivi(field.at(2), field.at(3)) != 0, where.constData());
            } else if (action == u"delete-section"_s) {
                QVERIFY2(ini.CancellaSezione() != 0, where.constData());
            } else if (action == u"delete-key"_s) {
                QVERIFY2(ini.CancellaValore(field.at(2)) != 0, where.constData());
            } else {
                // A misspelt action fails the case instead of being skipped.
                QFAIL(where.constData());
            }
        }
        QCOMPARE(readBytes(iniPath), readBytes(caseFolder + u"/expected.ini"_s));
    }
};

QTEST_GUILESS_MAIN(TestIniWriteBack)
#include "tst_iniwriteback.moc"
