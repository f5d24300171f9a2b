// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/CommandLineOptions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks how RequestOf sorts the command line into running, help, version, export or a mistake,
// and what the help and version texts say. The first table needs no files, as it looks at the
// words alone. A separate test creates real files named like options, because an existing file
// wins over the option of the same name. That test changes the current folder of the whole process
// and has to put it back itself.
class TestCommandLineOptions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recognisesTheOptions_data();
    void recognisesTheOptions();
    void aFileNamedLikeAnOptionIsAStory_data();
    void aFileNamedLikeAnOptionIsAStory();
    void helpAndVersionAreItalian();
};

void TestCommandLineOptions::recognisesTheOptions_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<CommandLineRequest>("request");
    QTest::newRow("no arguments start the program") << QStringList() << CommandLineRequest::Run;
    QTest::newRow("--help asks for the help")
        << QStringList{u"--help"_s} << CommandLineRequest::Help;
    QTest::newRow("-h asks for the help") << QStringList{u"-h"_s} << CommandLineRequest::Help;
    QTest::newRow("--version asks for the version")
        << QStringList{u"--version"_s} << CommandLineRequest::Version;
    QTest::newRow("spaces around an option are ignored, as around a path")
        << QStringList{u" --version "_s} << CommandLineRequest::Version;
    // The option counts only when it stands alone, so --help with another word after it is not a
    // request for help.
    QTest::newRow("an option followed by more words is a mistake")
        << QStringList{u"--help"_s, u"me"_s} << CommandLineRequest::UnknownOption;
    QTest::newRow("an unknown option is a mistake")
        << QStringList{u"--aiuto"_s} << CommandLineRequest::UnknownOption;
    QTest::newRow("a single dash is a mistake")
        << QStringList{u"-x"_s, u"storia.txt"_s} << CommandLineRequest::UnknownOption;
    // No story is created for this row: a word after --apri is enough here, whether or not the
    // file exists.
    QTest::newRow("--apri with a story starts the program")
        << QStringList{u"--apri"_s, u"/tmp/Il lupo.txt"_s} << CommandLineRequest::Run;
    QTest::newRow("--apri alone is a mistake")
        << QStringList{u"--apri"_s} << CommandLineRequest::UnknownOption;
    QTest::newRow("a story's path starts the program")
        << QStringList{u"/tmp/Il lupo.txt"_s} << CommandLineRequest::Run;
    QTest::newRow("letter case counts")
        << QStringList{u"--HELP"_s} << CommandLineRequest::UnknownOption;
    QTest::newRow("--esporta with a story and a file saves the story as audio")
        << QStringList{u"--esporta"_s, u"Il lupo.txt"_s, u"lupo.ogg"_s}
        << CommandLineRequest::Export;
    QTest::newRow("--esporta alone is still an export, refused later for its arguments")
        << QStringList{u"--esporta"_s} << CommandLineRequest::Export;
    // Only the first argument can ask for an export, so a path split at its spaces may hold this
    // word further on.
    QTest::newRow("--esporta later on the line is part of a path")
        << QStringList{u"Il"_s, u"--esporta"_s} << CommandLineRequest::Run;
}

void TestCommandLineOptions::recognisesTheOptions()
{
    QFETCH(QStringList, arguments);
    QFETCH(CommandLineRequest, request);
    QCOMPARE(RequestOf(arguments), request);
}

void TestCommandLineOptions::aFileNamedLikeAnOptionIsAStory_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a file named --version") << u"--version"_s;
    QTest::newRow("a file named --help") << u"--help"_s;
    QTest::newRow("a file named -h") << u"-h"_s;
}

void TestCommandLineOptions::aFileNamedLikeAnOptionIsAStory()
{
    QFETCH(QString, name);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(folder.path()));
    // The relative name makes the file's path the same text as the option, which is the clash
    // under test.
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("C'era una volta.\n");
    file.close();
    // The answer is kept rather than compared at once, because a failing QCOMPARE returns
    // immediately and would skip the return to the previous folder, leaving later tests in a
    // deleted one.
    const CommandLineRequest request = RequestOf({name});
    QDir::setCurrent(previous);
    QCOMPARE(request, CommandLineRequest::Run);
}

void TestCommandLineOptions::helpAndVersionAreItalian()
{
    const QString help = HelpText();
    QVERIFY(help.startsWith(u"Uso: favolino"_s));
    QVERIFY(help.contains(u"--version"_s));
    // The accented letters show that the Italian text comes through unharmed.
    QVERIFY(help.contains(u"è già aperto"_s));
    QVERIFY(help.endsWith(u'\n'));
    // The whole text is compared, so the version must be followed by exactly one newline.
    QCOMPARE(VersionText(u"1.2.3"_s), u"Favolino 1.2.3\n"_s);
}

QTEST_GUILESS_MAIN(TestCommandLineOptions)
#include "tst_CommandLineOptions.moc"
