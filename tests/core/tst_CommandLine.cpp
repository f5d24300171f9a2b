// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Checks the two steps that turn command line arguments into a story to open: CommandLineText
// joins them into one text, and AutoStartFileFor returns that text if it names an existing file
// longer than eight characters, or an empty string if not. Qt Test runs init and cleanup around
// every row, so each row starts in an empty current folder of its own. The file rows rely on this,
// since they create and name files by relative path.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void joinsTheArguments_data();
    void joinsTheArguments();
    void takesAnExistingFileLongerThanEightCharacters_data();
    void takesAnExistingFileLongerThanEightCharacters();

private:
    // Each test runs in a fresh folder, so paths of eight characters can name real files.
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_previousFolder;
};

void TestCommandLine::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // Must be read before the folder changes, or cleanup would have no way back.
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_folder->path()));
}

void TestCommandLine::cleanup()
{
    // The process leaves the temporary folder before reset deletes it, so it is never left
    // standing in a removed folder, which some systems refuse to delete while in use.
    QDir::setCurrent(m_previousFolder);
    m_folder.reset();
}

void TestCommandLine::joinsTheArguments_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("text");
    QTest::newRow("no arguments give an empty text") << QStringList() << QString();
    QTest::newRow("one path stays as it is")
        << QStringList{u"/home/anna/Favole/Il lupo.txt"_s} << u"/home/anna/Favole/Il lupo.txt"_s;
    QTest::newRow("several arguments are joined by single spaces")
        << QStringList{u"/home/anna/Il"_s, u"lupo.txt"_s} << u"/home/anna/Il lupo.txt"_s;
    // The second argument adds only spaces at the end, which go with the others, while the two
    // spaces inside the name survive.
    QTest::newRow("spaces around are removed, spaces inside kept")
        << QStringList{u"  /tmp/due  spazi.txt "_s, u" "_s} << u"/tmp/due  spazi.txt"_s;
    QTest::newRow("quotation marks are kept")
        << QStringList{u"\"/tmp/storia.txt\""_s} << u"\"/tmp/storia.txt\""_s;
    QTest::newRow("only spaces give an empty text")
        << QStringList{u"   "_s, QString()} << QString();
}

void TestCommandLine::joinsTheArguments()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, text);
    QCOMPARE(CommandLineText(arguments), text);
}

void TestCommandLine::takesAnExistingFileLongerThanEightCharacters_data()
{
    QTest::addColumn<QString>("existingFile");  // created in the current folder, "" for none
    QTest::addColumn<QStringList>("arguments"); // %1 stands for the current folder
    QTest::addColumn<bool>("accepted");

    QTest::newRow("exactly eight characters are ignored even for an existing file")
        << u"abcd.txt"_s << QStringList{u"abcd.txt"_s} << false;
    // The length counts after trimming: 12 characters here, but 8 without the spaces.
    QTest::newRow("eight characters once the spaces around are removed are ignored")
        << u"abcd.txt"_s << QStringList{u"  abcd.txt  "_s} << false;
    QTest::newRow("nine characters naming an existing file are accepted")
        << u"abcde.txt"_s << QStringList{u"abcde.txt"_s} << true;
    QTest::newRow("a full path with spaces is accepted, without the spaces around")
        << u"La volpe e il corvo.txt"_s << QStringList{u" %1/La volpe e il corvo.txt "_s} << true;
    // Joining with single spaces restores the name because it has no doubled spaces itself.
    QTest::newRow("a path split into arguments at its spaces is put together again")
        << u"La volpe e il corvo.txt"_s
        << QStringList{u"%1/La"_s, u"volpe"_s, u"e"_s, u"il"_s, u"corvo.txt"_s} << true;
    // The file does exist, but the quotation marks stay in the text and so name another path.
    QTest::newRow("a path in quotation marks is not a file")
        << u"storia.txt"_s << QStringList{u"\"%1/storia.txt\""_s} << false;
    QTest::newRow("any extension is accepted")
        << u"appunti.md"_s << QStringList{u"%1/appunti.md"_s} << true;
    QTest::newRow("a file without extension is accepted")
        << u"LEGGIMI_PRIMA"_s << QStringList{u"LEGGIMI_PRIMA"_s} << true;
    QTest::newRow("a missing file is ignored")
        << QString() << QStringList{u"%1/manca.txt"_s} << false;
    QTest::newRow("a folder is ignored") << QString() << QStringList{u"%1/"_s} << false;
    QTest::newRow("an empty command line starts normally") << QString() << QStringList() << false;
}

void TestCommandLine::takesAnExistingFileLongerThanEightCharacters()
{
    QFETCH(QString, existingFile);
    QFETCH(QStringList, arguments);
    QFETCH(bool, accepted);

    // The file closes at the end of this block, before the path is looked up.
    if (!existingFile.isEmpty()) {
        QFile file(existingFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("C'era una volta.");
    }
    // The folder's name is known only at run time, so the rows carry %1 and it is filled in here,
    // in this run's own copy.
    for (QString& argument : arguments)
        argument.replace(u"%1"_s, QDir::currentPath());
    const QString text = CommandLineText(arguments);
    QCOMPARE(AutoStartFileFor(text), accepted ? text : QString());
    // Ties the accepted text to the file made above, so a wrongly joined path cannot pass.
    if (accepted)
        QVERIFY(text.endsWith(existingFile));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_CommandLine.moc"
