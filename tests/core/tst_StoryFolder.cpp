// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/IniManager.h"
#include "core/settings/SettingsKeys.h"
#include "core/startup/ProgramPaths.h"
#include "core/startup/StoryFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks how the program picks the folder whose stories it lists, how it keeps that choice in an
// ini file, and how it tells an installed copy from a portable one. Before each test row init()
// makes a new temporary folder with four named subfolders, and the tests turn the short names in
// their rows into full paths below it. The data functions hold the cases and the function of the
// same name without _data runs them. A folder that init() does not make stands for one that is
// missing. No test touches the user's own folders or settings.
class TestStoryFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void choosesTheStartingFolder_data();
    void choosesTheStartingFolder();
    void remembersTheFolderBesideTheOptions();
    void tellsAnInstalledCopyFromAPortableOne_data();
    void tellsAnInstalledCopyFromAPortableOne();
    void showsTheSamplesWhileTheFolderHoldsNoStory_data();
    void showsTheSamplesWhileTheFolderHoldsNoStory();

private:
    // Replaced by init() before each row. Destroying the old QTemporaryDir removes its files, so a
    // row starts without the stories, ini file or bin folder of the row before.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestStoryFolder::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // Only these four exist at the start of a row. Names such as "gone", "no Documents" and
    // "manca" must stay out of this list, because the tests use them as missing folders.
    for (const QString& folder : {u"start"_s, u"chosen"_s, u"Documenti"_s, u"home"_s})
        QVERIFY(QDir(m_root->path()).mkpath(folder));
}

void TestStoryFolder::choosesTheStartingFolder_data()
{
    QTest::addColumn<bool>("installed");
    QTest::addColumn<QString>("remembered"); // below the test's folder, "" for none
    QTest::addColumn<QString>("documents");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a portable copy shows the folder it was started in")
        << false << u"chosen"_s << u"Documenti"_s << u"start"_s;
    QTest::newRow("an installed copy shows the folder chosen last")
        << true << u"chosen"_s << u"Documenti"_s << u"chosen"_s;
    QTest::newRow("an installed copy without a choice shows Documents")
        << true << QString() << u"Documenti"_s << u"Documenti"_s;
    // The remembered path is not empty here, but init() makes no such folder, so the choice has to
    // fall through to Documents just as it does without a memory.
    QTest::newRow("a remembered folder that has gone away gives Documents")
        << true << u"gone"_s << u"Documenti"_s << u"Documenti"_s;
    QTest::newRow("without a Documents folder the home folder")
        << true << QString() << u"no Documents"_s << u"home"_s;
}

void TestStoryFolder::choosesTheStartingFolder()
{
    QFETCH(bool, installed);
    QFETCH(QString, remembered);
    QFETCH(QString, documents);
    QFETCH(QString, expected);
    // An empty name must stay an empty path. Joined to the root it would give the temporary folder
    // itself, which exists, and "nothing remembered" would turn into a valid choice.
    const auto below = [this](const QString& name) {
        return name.isEmpty() ? QString() : m_root->filePath(name);
    };
    QCOMPARE(StartingStoryFolder(installed, below(remembered), below(u"start"_s), below(documents),
                                 below(u"home"_s)),
             below(expected));
}

void TestStoryFolder::remembersTheFolderBesideTheOptions()
{
    const QString ini = m_root->filePath(u"Favolino.ini"_s);
    // The ini file does not exist yet, and reading from it gives an empty string rather than a
    // failure.
    QCOMPARE(RememberedStoryFolder(ini), QString());
    IniManager options;
    options.setNome(ini);
    options.setSezione(SettingsKeys::OptionsSection);
    // Puts an option into the same file first, so that the later check can tell whether
    // remembering a folder keeps what was already there.
    QVERIFY(options.Scrivi(SettingsKeys::Agent, u"Peedy"_s) != 0);

    // This folder is never created: remembering and reading back work on the path alone. Whether
    // it still exists matters only in StartingStoryFolder, as the row with "gone" shows.
    const QString folder = m_root->filePath(u"Le mie storie/con spazi"_s);
    QVERIFY(RememberStoryFolder(ini, folder));
    QCOMPARE(RememberedStoryFolder(ini), folder);
    // The options are untouched, and a later choice replaces the earlier one.
    QCOMPARE(options.Leggi(SettingsKeys::Agent, QString()), u"Peedy"_s);
    QVERIFY(RememberStoryFolder(ini, m_root->filePath(u"chosen"_s)));
    QCOMPARE(RememberedStoryFolder(ini), m_root->filePath(u"chosen"_s));
}

void TestStoryFolder::tellsAnInstalledCopyFromAPortableOne_data()
{
    QTest::addColumn<QString>("dataFolder"); // made below the test's folder, "" for none
    QTest::addColumn<bool>("installed");
    // Seen from bin, the made folder is ../share/favolino/characters, so the answer depends on
    // where the data lies relative to the program's folder.
    QTest::newRow("data in ../share/favolino: installed") << u"share/favolino/characters"_s << true;
    QTest::newRow("characters beside the program: portable") << u"bin/characters"_s << false;
    QTest::newRow("no data at all: portable") << QString() << false;
}

void TestStoryFolder::tellsAnInstalledCopyFromAPortableOne()
{
    QFETCH(QString, dataFolder);
    QFETCH(bool, installed);
    QVERIFY(QDir(m_root->path()).mkpath(u"bin"_s));
    // QDir::mkpath returns false for an empty name, so the row without data has to skip this step.
    if (!dataFolder.isEmpty())
        QVERIFY(QDir(m_root->path()).mkpath(dataFolder));
    QCOMPARE(IsInstalledCopy(m_root->filePath(u"bin"_s)), installed);
}

// A new account's Documents folder is missing or empty: the list shows our sample stories.
void TestStoryFolder::showsTheSamplesWhileTheFolderHoldsNoStory_data()
{
    QTest::addColumn<QStringList>("files"); // in the user's folder ("" for none there)
    QTest::addColumn<bool>("samplesThere"); // the package's sample stories are installed
    QTest::addColumn<bool>("showsSamples");
    QTest::newRow("an empty folder shows the samples") << QStringList() << true << true;
    // None of these three endings counts as a story, not even the .htm page, so the folder is
    // treated like an empty one.
    QTest::newRow("a folder with other files only shows the samples")
        << QStringList{u"foto.jpg"_s, u"pagina.htm"_s, u"conti.ods"_s} << true << true;
    QTest::newRow("a folder with a book shows it")
        << QStringList{u"foto.jpg"_s, u"Le avventure.pdf"_s} << true << false;
    QTest::newRow("a folder with a story shows it")
        << QStringList{u"Pinocchio.txt"_s} << true << false;
    QTest::newRow("without samples the empty folder stays") << QStringList() << false << false;
}

void TestStoryFolder::showsTheSamplesWhileTheFolderHoldsNoStory()
{
    QFETCH(QStringList, files);
    QFETCH(bool, samplesThere);
    QFETCH(bool, showsSamples);
    const QString folder = m_root->filePath(u"Documenti"_s);
    const QString samples = m_root->filePath(u"storie"_s);
    // The samples folder is made in every row, even without samples. The last row therefore shows
    // that an existing but empty samples folder is not chosen.
    QVERIFY(QDir().mkpath(samples));
    // The QFile is closed when the lambda returns, so the text is on disk before FolderOrSamples
    // looks at the folder.
    auto create = [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("C'era una volta.\n") > 0;
    };
    for (const QString& name : std::as_const(files))
        QVERIFY(create(folder + u'/' + name));
    if (samplesThere)
        QVERIFY(create(samples + u"/La volpe.txt"_s));
    QCOMPARE(FolderOrSamples(folder, samples), showsSamples ? samples : folder);
    // A missing folder acts like an empty one, whatever files the row lists. With no samples
    // either, its own path comes back although nothing is there.
    QCOMPARE(FolderOrSamples(m_root->filePath(u"manca"_s), samples),
             samplesThere ? samples : m_root->filePath(u"manca"_s));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestStoryFolder)
#include "tst_StoryFolder.moc"
