// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/ProgramPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks where the program looks for its own folder, its data and its settings, and which paths
// count as readable files. The tests lay out small folder trees in temporary folders, as a build
// tree or as an installed copy, and pass the program folder to the functions under test. Standard
// paths are switched to test locations before the first test, and the settings tests rely on this.
// The helper below creates the files and returns false when opening fails or not every byte is
// written; an empty array makes an empty file.
bool writeFile(const QString& path, const QByteArray& bytes = "x"_ba)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestProgramPaths : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void appFolderIsTheExecutablesFolderWithOneSlash();
    void trailingSlash_data();
    void trailingSlash();
    void fileExists();
    void fileExistsIsFalseForAnUnreadableFile();
    void dataFolderOfABuildTreeIsTheProgramFolder();
    void dataFolderOfAnInstalledCopyIsShareFavolino();
    void settingsBesideAWritableProgram();
    void settingsInTheConfigurationFolderOtherwise();
};

void TestProgramPaths::initTestCase()
{
    // Must come before the other tests: one of them deletes the whole configuration folder, which
    // would otherwise be the user's real one.
    QStandardPaths::setTestModeEnabled(true);
}

void TestProgramPaths::appFolderIsTheExecutablesFolderWithOneSlash()
{
    const QString folder = AppFolder();
    QVERIFY(folder.endsWith(u'/'));
    QVERIFY(!folder.endsWith(u"//"_s));
    QCOMPARE(folder, QCoreApplication::applicationDirPath() + u'/');
    // Shows that the folder is really the one that holds the running program, not just a
    // well-formed path.
    QVERIFY(
        QFileInfo::exists(folder + QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
}

void TestProgramPaths::trailingSlash_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a folder gets one slash") << u"/opt/favolino"_s << u"/opt/favolino/"_s;
    QTest::newRow("a folder with its slash keeps it") << u"/opt/favolino/"_s << u"/opt/favolino/"_s;
    QTest::newRow("extra slashes are dropped") << u"/opt/favolino///"_s << u"/opt/favolino/"_s;
    // Dropping the slashes of the root must not leave an empty path, and adding one must not give
    // "//".
    QTest::newRow("the root stays the root") << u"/"_s << u"/"_s;
    QTest::newRow("a folder with spaces")
        << u"/home/anna/Le mie favole"_s << u"/home/anna/Le mie favole/"_s;
}

void TestProgramPaths::trailingSlash()
{
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(WithTrailingSlash(folder), expected);
}

void TestProgramPaths::fileExists()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString story = folder.filePath(u"La volpe e il corvo.txt"_s);
    QVERIFY(writeFile(story));
    const QString empty = folder.filePath(u"vuoto.txt"_s);
    QVERIFY(writeFile(empty, QByteArray()));
    const QString pipe = folder.filePath(u"tubo.txt"_s);
    // The name is passed in the encoding of the file system. The mode lets the owner read and
    // write, so it is the kind of file, not its permissions, that rules the pipe out.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    QVERIFY(FileExists(story));
    QVERIFY(FileExists(empty));
    QVERIFY(!FileExists(QString()));
    QVERIFY(!FileExists(folder.path()));
    QVERIFY(!FileExists(folder.path() + u'/'));
    QVERIFY(!FileExists(folder.filePath(u"manca.txt"_s)));
    // Quotes around a path are taken as part of the name, not stripped.
    QVERIFY(!FileExists(u'"' + story + u'"'));
    QVERIFY(!FileExists(pipe)); // would wait for a writer if it were opened
}

void TestProgramPaths::fileExistsIsFalseForAnUnreadableFile()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString locked = folder.filePath(u"chiuso.txt"_s);
    QVERIFY(writeFile(locked));
    QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
    // Some users, such as root, can open a file whatever its permissions say. Then the case cannot
    // be set up, and the test is skipped.
    if (QFile(locked).open(QIODevice::ReadOnly))
        QSKIP("running with rights that read any file");
    QVERIFY(!FileExists(locked));
}

void TestProgramPaths::dataFolderOfABuildTreeIsTheProgramFolder()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    // Characters beside the program mark a build tree, so the data folder is the program folder
    // itself.
    QVERIFY(QDir(root.path()).mkpath(u"bin/characters"_s));
    const QString appFolder = root.filePath(u"bin/"_s);
    QCOMPARE(DataFolder(appFolder), appFolder);
    QCOMPARE(CharactersFolder(appFolder), appFolder + u"characters/"_s);
    // A share folder without characters is not an installed copy.
    QVERIFY(QDir(root.path()).mkpath(u"share/favolino/help"_s));
    QCOMPARE(DataFolder(appFolder), appFolder);
}

void TestProgramPaths::dataFolderOfAnInstalledCopyIsShareFavolino()
{
    QTemporaryDir root;
    QVERIFY(root.isValid());
    QVERIFY(QDir(root.path()).mkpath(u"bin"_s));
    QVERIFY(QDir(root.path()).mkpath(u"share/favolino/characters"_s));
    const QString appFolder = root.filePath(u"bin/"_s);
    // The expected folder is given in its clean form, without "..", and since cleanPath drops a
    // final slash, one is added.
    const QString share = QDir::cleanPath(root.filePath(u"share/favolino"_s)) + u'/';
    QCOMPARE(DataFolder(appFolder), share);
    QCOMPARE(CharactersFolder(appFolder), share + u"characters/"_s);
    // An installed program never writes its settings into its own (system) folder.
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // The bin folder is writable here, so the installed layout decides, not the permissions.
    QCOMPARE(SettingsPath(appFolder), configFolder + u"/Favolino.ini"_s);
}

void TestProgramPaths::settingsBesideAWritableProgram()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString appFolder = folder.path() + u'/';
    QCOMPARE(SettingsPath(appFolder), appFolder + u"Favolino.ini"_s);
    // Hidden entries are listed too, so a hidden leftover would be found. Asking for the path must
    // not create the settings file either.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList()); // the writability probe leaves nothing behind
}

void TestProgramPaths::settingsInTheConfigurationFolderOtherwise()
{
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    // Removed first, so that the check further down proves that SettingsPath creates the folder.
    QDir(configFolder).removeRecursively();

    // A folder where no file can be created: here one below a plain file.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(writeFile(folder.filePath(u"programma"_s)));
    // Nothing can be created below a plain file, whatever the user's rights, so this case needs no
    // skip.
    const QString impossible = folder.filePath(u"programma/bin/"_s);
    QCOMPARE(SettingsPath(impossible), configFolder + u"/Favolino.ini"_s);
    QVERIFY(QFileInfo(configFolder).isDir());

    // A folder without write permission.
    const QString readOnly = folder.filePath(u"sola-lettura/"_s);
    QVERIFY(QDir(folder.path()).mkpath(u"sola-lettura"_s));
    QVERIFY(QFile::setPermissions(readOnly, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // Permissions do not stop every user, so a real attempt to create a file tells whether the
    // folder is locked.
    const bool writableAnyway = QFile(readOnly + u"prova"_s).open(QIODevice::WriteOnly);
    const QString path = SettingsPath(readOnly);
    // The rights are restored before the skip or the comparison can leave the test; otherwise the
    // temporary folder might not be removable. The path was already asked for while the folder was
    // locked.
    QFile::setPermissions(readOnly,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (writableAnyway)
        QSKIP("running with rights that write into any folder");
    QCOMPARE(path, configFolder + u"/Favolino.ini"_s);
}

// This main creates a QCoreApplication without a GUI, which the application paths used above need.
QTEST_GUILESS_MAIN(TestProgramPaths)
#include "tst_ProgramPaths.moc"
