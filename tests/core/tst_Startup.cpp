// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/Startup.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Records every question start-up asks, in order.
class FakeStartupServices : public StartupServices
{
public:
    // With the defaults this is the sole copy running, and a copy asked to take a story refuses
    // it. Each test changes just the answers it needs.
    bool anotherInstance = false;
    bool runningCopyTakesStories = false;
    QStringList handedOver;
    QString folder;
    // Mutable because appFolder is const and still has to record that it was asked.
    mutable QStringList calls;
    QList<QPair<QString, MessageIcon>> messages;
    QMap<QString, QString> damaged; // character name -> why its file cannot be loaded

    bool isAnotherInstanceRunning() override
    {
        calls.append(u"isAnotherInstanceRunning"_s);
        return anotherInstance;
    }
    void showMessage(const QString& text, MessageIcon icon) override
    {
        calls.append(u"showMessage"_s);
        messages.append({text, icon});
    }
    QString appFolder() const override
    {
        calls.append(u"appFolder"_s);
        return folder;
    }
    // Records the question and then lets the base class answer, so the tests check the program's
    // own choice of path and not one made up here.
    QString settingsPath(const QString& appFolder) override
    {
        calls.append(u"settingsPath"_s);
        return StartupServices::settingsPath(appFolder);
    }
    // Not added to the calls, so the lists of calls expected by the tests do not depend on how
    // many characters are examined. A name without an entry gives an empty string, which means the
    // file has no problem.
    QString characterProblem(const QString& /*charactersFolder*/, const QString& name) override
    {
        return damaged.value(name);
    }
    // The path is recorded even when the answer is a refusal, so a test can tell an attempt that
    // failed from no attempt.
    bool handOverToRunningCopy(const QString& path) override
    {
        calls.append(u"handOverToRunningCopy"_s);
        handedOver.append(path);
        return runningCopyTakesStories;
    }
};

// A QVERIFY that fails returns from this helper and not from the test that called it; the failure
// is still recorded. The file is closed when it goes out of scope, before the program looks for
// it.
void createFile(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("C'era una volta un mago.\r\n");
}

} // namespace

// Runs the start-up function Main against a temporary folder and a fake set of services, and looks
// at three things: whether the program goes on, what it asked and in which order, and what it left
// in ProgramState. The fake answers whether another copy runs, where the program lives and which
// characters are damaged, while character and story files are real ones on disk. The init slot
// rebuilds both before each test, so no test sees the calls or files of another.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs initTestCase once before all tests, and init again before each test and each of
    // its data rows.
    void initTestCase();
    void init();
    void aSecondCopyShowsItsMessageAndReadsNothingElse();
    void aSecondCopyHandsItsStoryToTheRunningCopy_data();
    void aSecondCopyHandsItsStoryToTheRunningCopy();
    void withoutCharactersTheProgramEnds();
    void startsNormallyWithTheCharactersFound();
    void takesTheStoryFromTheCommandLine();
    void aStoryOpenedWithApriGoesToTheWindow_data();
    void aStoryOpenedWithApriGoesToTheWindow();
    void aStoryIsReadAtOnceOrInTheWindow_data();
    void aStoryIsReadAtOnceOrInTheWindow();
    void damagedCharactersAreNamedAndLeftOut_data();
    void damagedCharactersAreNamedAndLeftOut();
    void findsTheDataOfAnInstalledCopy();

private:
    // Held by pointer so that init can put a new folder in its place; replacing it deletes the old
    // one with its files.
    std::unique_ptr<QTemporaryDir> m_root;
    FakeStartupServices m_services;
};

void TestStartup::initTestCase()
{
    // In test mode QStandardPaths gives separate locations, so the tests do not touch the user's
    // own settings and data.
    QStandardPaths::setTestModeEnabled(true);
}

void TestStartup::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    // The program is taken to live in "bin", which leaves room beside it for the "share" folder of
    // an installed copy.
    QVERIFY(QDir(m_root->path()).mkpath(u"bin/characters"_s));
    m_services = FakeStartupServices();
    // The slash at the end is needed: the tests add names such as "characters/Merlin.fav" straight
    // to this path.
    m_services.folder = m_root->filePath(u"bin/"_s);
}

void TestStartup::aSecondCopyShowsItsMessageAndReadsNothingElse()
{
    // With a character and a story in place, the other running copy is the one reason left for
    // start-up to end.
    createFile(m_services.folder + u"characters/Merlin.fav"_s);
    const QString story = m_root->filePath(u"La volpe.txt"_s);
    createFile(story);
    m_services.anotherInstance = true;

    ProgramState state;
    // An untouched state to compare with, since a second copy must not fill in anything.
    const ProgramState before;
    QVERIFY(!Main(m_services, {story}, state));
    // The running copy is offered the story first, and the message follows because the fake
    // refuses it. Neither appFolder nor settingsPath is in the list, which shows that nothing was
    // looked up.
    QCOMPARE(m_services.calls, (QStringList{u"isAnotherInstanceRunning"_s,
                                            u"handOverToRunningCopy"_s, u"showMessage"_s}));
    QCOMPARE(m_services.messages.size(), 1);
    QCOMPARE(m_services.messages.first().first, u"Il programma è già attivo."_s);
    QCOMPARE(m_services.messages.first().second, MessageIcon::Information);
    QCOMPARE(state.InstalledCharacters, before.InstalledCharacters);
    QCOMPARE(state.IniPath, before.IniPath);
    QCOMPARE(state.AutoStart, false);
    QCOMPARE(state.AutoStartFile, QString());
}

// The last column is the whole list of expected calls, so an extra question fails as much as a
// missing one.
void TestStartup::aSecondCopyHandsItsStoryToTheRunningCopy_data()
{
    QTest::addColumn<QString>("storyName"); // "" for no command line
    QTest::addColumn<bool>("runningCopyTakesIt");
    QTest::addColumn<bool>("handedOver");
    QTest::addColumn<QStringList>("calls");
    const QString running = u"isAnotherInstanceRunning"_s;
    const QString handOver = u"handOverToRunningCopy"_s;
    const QString message = u"showMessage"_s;
    QTest::newRow("a story taken by the running copy ends the second without a message")
        << u"La volpe.txt"_s << true << true << QStringList{running, handOver};
    QTest::newRow("a running copy that does not answer leaves the message")
        << u"La volpe.txt"_s << false << false << QStringList{running, handOver, message};
    QTest::newRow("without a story the running copy is not contacted")
        << QString() << true << false << QStringList{running, message};
    // The story is looked for on disk before the running copy is asked, so a wrong path is not
    // handed over and the user gets the message.
    QTest::newRow("a file that does not exist is no story")
        << u"Nessuna storia.txt"_s << true << false << QStringList{running, message};
}

void TestStartup::aSecondCopyHandsItsStoryToTheRunningCopy()
{
    QFETCH(QString, storyName);
    QFETCH(bool, runningCopyTakesIt);
    QFETCH(bool, handedOver);
    QFETCH(QStringList, calls);
    createFile(m_services.folder + u"characters/Merlin.fav"_s);
    // Made for each row, including those that name another file or none; "Nessuna storia.txt" is
    // left out on purpose.
    createFile(m_root->filePath(u"La volpe.txt"_s));
    m_services.anotherInstance = true;
    m_services.runningCopyTakesStories = runningCopyTakesIt;
    // An empty name must become an empty list, not a list with the temporary folder's path in it.
    const QStringList arguments =
        storyName.isEmpty() ? QStringList() : QStringList{m_root->filePath(storyName)};

    ProgramState state;
    QVERIFY(!Main(m_services, arguments, state));
    QCOMPARE(m_services.calls, calls);
    QCOMPARE(state.HandedOver, handedOver);
    // The paths can be compared only in the rows where the running copy was asked.
    if (calls.contains(u"handOverToRunningCopy"_s))
        QCOMPARE(m_services.handedOver, arguments);
    // Even after a successful handover the second copy keeps nothing for itself: it ends, and the
    // story is read by the other.
    QCOMPARE(state.AutoStart, false);
    QCOMPARE(state.IniPath, QString());
}

void TestStartup::withoutCharactersTheProgramEnds()
{
    // A character file with a name the program does not know does not count as an installed
    // character.
    createFile(m_services.folder + u"characters/Fantasmino.fav"_s);
    const QString story = m_root->filePath(u"La volpe.txt"_s);
    createFile(story);

    ProgramState state;
    QVERIFY(!Main(m_services, {story}, state));
    // The characters are checked before the settings, so settingsPath is not asked when there are
    // none, and the story on the command line does not change that.
    QCOMPARE(m_services.calls,
             (QStringList{u"isAnotherInstanceRunning"_s, u"appFolder"_s, u"showMessage"_s}));
    QCOMPARE(m_services.messages.first().first, u"Nessun personaggio installato."_s);
    QCOMPARE(m_services.messages.first().second, MessageIcon::Critical);
    QVERIFY(state.InstalledCharacters.isEmpty());
    QVERIFY(state.IniPath.isEmpty());
    QVERIFY(!state.AutoStart);
}

void TestStartup::startsNormallyWithTheCharactersFound()
{
    // The file is found whatever the case of its name and is reported with the program's own
    // spelling, "Robby". This matters on file systems that tell the two apart.
    createFile(m_services.folder + u"characters/ROBBY.FAV"_s);
    createFile(m_services.folder + u"characters/Genie.fav"_s);

    ProgramState state;
    QVERIFY(Main(m_services, {}, state));
    QCOMPARE(m_services.calls,
             (QStringList{u"isAnotherInstanceRunning"_s, u"appFolder"_s, u"settingsPath"_s}));
    QVERIFY(m_services.messages.isEmpty());
    QCOMPARE(state.KnownCharacters, (QStringList{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s}));
    // The order is that of KnownCharacters, not the order in which the files were made.
    QCOMPARE(state.InstalledCharacters, (QStringList{u"Genie"_s, u"Robby"_s}));
    // Without an installed data folder, the settings, the data and the characters are all expected
    // under the program's own folder.
    QCOMPARE(state.IniPath, m_services.folder + u"Favolino.ini"_s);
    QCOMPARE(state.DataFolder, m_services.folder);
    QCOMPARE(state.CharactersFolder, m_services.folder + u"characters/"_s);
    QVERIFY(!state.AutoStart);
    QVERIFY(state.AutoStartFile.isEmpty());
}

void TestStartup::damagedCharactersAreNamedAndLeftOut_data()
{
    QTest::addColumn<QStringList>("damaged");
    QTest::addColumn<bool>("starts");
    QTest::addColumn<QStringList>("installed");
    QTest::newRow("one of three") << QStringList{u"Merlin"_s} << true
                                  << QStringList{u"Genie"_s, u"Robby"_s};
    QTest::newRow("two of three") << QStringList{u"Genie"_s, u"Robby"_s} << true
                                  << QStringList{u"Merlin"_s};
    QTest::newRow("all of them") << QStringList{u"Merlin"_s, u"Genie"_s, u"Robby"_s} << false
                                 << QStringList{};
}

void TestStartup::damagedCharactersAreNamedAndLeftOut()
{
    QFETCH(QStringList, damaged);
    QFETCH(bool, starts);
    QFETCH(QStringList, installed);
    // The files exist in all rows, so a character can be left out only because of the problem the
    // fake reports. Peedy has no file and must not be named as damaged.
    for (const QString& name : {u"Merlin"_s, u"Genie"_s, u"Robby"_s})
        createFile(m_services.folder + u"characters/"_s + name + u".fav"_s);
    for (const QString& name : damaged)
        m_services.damaged.insert(name, u"Il personaggio \"%1.fav\" è incompleto."_s.arg(name));

    ProgramState state;
    QCOMPARE(Main(m_services, {}, state), starts);
    QCOMPARE(state.InstalledCharacters, installed);
    // DamagedCharacters gives its keys in sorted order, while the rows list the names as they
    // please.
    damaged.sort();
    QCOMPARE(state.DamagedCharacters.keys(), damaged);
    // One warning names every damaged file; with none left, the program ends as without any.
    QVERIFY(!m_services.messages.isEmpty());
    // These are references into the first message, which is the warning even when a second message
    // follows it.
    const auto& [text, icon] = m_services.messages.first();
    QCOMPARE(icon, MessageIcon::Warning);
    QVERIFY(text.startsWith(DamagedCharactersMessage));
    for (const QString& name : damaged)
        QVERIFY2(text.contains(u"\"%1.fav\""_s.arg(name)), qPrintable(text));
    // The closing words about going on with the others would be untrue when no character is left,
    // so they must be missing then.
    QCOMPARE(text.endsWith(GoingOnWithOthersMessage), starts);
    // With all characters damaged the warning comes first and the message that there is no
    // character second.
    QCOMPARE(m_services.messages.size(), starts ? 1 : 2);
    if (!starts)
        QCOMPARE(m_services.messages.last().first, NoCharacterMessage.toString());
}

void TestStartup::takesTheStoryFromTheCommandLine()
{
    createFile(m_services.folder + u"characters/Peedy.fav"_s);
    const QString story = m_root->filePath(u"Il drago che non sapeva sputare fuoco.txt"_s);
    createFile(story);

    ProgramState state;
    // The blanks around the path are trimmed, while those inside the file name stay, as the
    // comparison with the full path shows.
    QVERIFY(Main(m_services, {u"  "_s + story + u" "_s}, state));
    QVERIFY(state.AutoStart);
    QCOMPARE(state.AutoStartFile, story);

    // A story that is not there does not stop the program: it starts as if none had been given,
    // without automatic mode.
    ProgramState missing;
    QVERIFY(Main(m_services, {m_root->filePath(u"manca.txt"_s)}, missing));
    QVERIFY(!missing.AutoStart);
    QVERIFY(missing.AutoStartFile.isEmpty());
}

// "Apri con" gives "--apri" and the story: the window opens with it, as if chosen there, and
// automatic mode (which neither asks nor keeps a place) is left to the program's own shortcuts.
void TestStartup::aStoryOpenedWithApriGoesToTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments"); // "STORY" stands for the story's full path
    QTest::addColumn<bool>("inWindow");
    QTest::addColumn<bool>("automatic");
    QTest::newRow("--apri and the story") << QStringList{u"--apri"_s, u"STORY"_s} << true << false;
    QTest::newRow("the story alone, as a desktop shortcut gives it")
        << QStringList{u"STORY"_s} << false << true;
    QTest::newRow("--apri alone opens the window without a story")
        << QStringList{u"--apri"_s} << false << false;
    // The option does not make a missing file acceptable; the window opens without a story, as
    // with "--apri" alone.
    QTest::newRow("--apri and a file that is not there")
        << QStringList{u"--apri"_s, u"MISSING"_s} << false << false;
}

void TestStartup::aStoryOpenedWithApriGoesToTheWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, inWindow);
    QFETCH(bool, automatic);
    createFile(m_services.folder + u"characters/Peedy.fav"_s);
    const QString story = m_root->filePath(u"Il lupo e la gru.txt"_s);
    createFile(story);
    // The real path is known only once the temporary folder exists, so the rows use placeholders
    // that are filled in here. The option contains neither of them and stays as it is.
    arguments.replaceInStrings(u"STORY"_s, story);
    arguments.replaceInStrings(u"MISSING"_s, m_root->filePath(u"manca.txt"_s));

    ProgramState state;
    QVERIFY(Main(m_services, arguments, state));
    // OpenFile and AutoStartFile exclude each other: a story goes to the window or to automatic
    // mode, and the other field stays empty.
    QCOMPARE(state.OpenFile, inWindow ? story : QString());
    QCOMPARE(state.AutoStart, automatic);
    QCOMPARE(state.AutoStartFile, automatic ? story : QString());

    // A second copy hands the story over without the option.
    m_services.anotherInstance = true;
    m_services.runningCopyTakesStories = true;
    ProgramState second;
    // Rows without an existing story have nothing to hand over and skip this part.
    if (inWindow || automatic) {
        QVERIFY(!Main(m_services, arguments, second));
        QVERIFY(second.HandedOver);
        // Just the path is expected, without "--apri", and once: the first start, with no other
        // copy running, must not have offered it.
        QCOMPARE(m_services.handedOver, QStringList{story});
    }
}

// "favolino STORIA" (a desktop shortcut) reads in automatic mode; "favolino --apri STORIA" (the
// file manager's "Apri con") in the normal window; a story that is not there is named in a
// warning and the window opens without it.
void TestStartup::aStoryIsReadAtOnceOrInTheWindow_data()
{
    QTest::addColumn<bool>("openInWindow");
    QTest::addColumn<bool>("storyExists");
    QTest::addColumn<bool>("autoStart");
    QTest::addColumn<bool>("opened");
    QTest::newRow("a shortcut's story is read at once") << false << true << true << false;
    QTest::newRow("Apri con reads the story in the window") << true << true << false << true;
    QTest::newRow("a shortcut whose story was moved warns") << false << false << false << false;
    QTest::newRow("Apri con a story that is gone warns") << true << false << false << false;
}

void TestStartup::aStoryIsReadAtOnceOrInTheWindow()
{
    QFETCH(bool, openInWindow);
    QFETCH(bool, storyExists);
    QFETCH(bool, autoStart);
    QFETCH(bool, opened);
    createFile(m_services.folder + u"characters/Peedy.fav"_s);
    const QString story = m_root->filePath(u"Storie/La volpe.txt"_s);
    // When the story is missing its folder is missing too, so the path leads nowhere from "Storie"
    // on.
    if (storyExists) {
        QVERIFY(QDir(m_root->path()).mkpath(u"Storie"_s));
        createFile(story);
    }
    // Splits the path at its blanks, as happens when it is given without quotes: "La volpe.txt"
    // arrives as "…/La" and "volpe.txt". Start-up has to put the pieces together again to find the
    // file.
    QStringList arguments = story.split(u' ');
    // Added after the split, so the option is an argument of its own and does not become part of
    // the path.
    if (openInWindow)
        arguments.prepend(u"--apri"_s);

    ProgramState state;
    QVERIFY(Main(m_services, arguments, state));
    QCOMPARE(state.AutoStart, autoStart);
    QCOMPARE(state.AutoStartFile, autoStart ? story : QString());
    QCOMPARE(state.OpenFile, opened ? story : QString());
    if (storyExists) {
        QVERIFY(m_services.messages.isEmpty());
    } else {
        QCOMPARE(m_services.messages.size(), 1);
        // The warning must show the whole path put back together, not just the first piece.
        QCOMPARE(m_services.messages.first().first, MissingStoryMessage.arg(story));
        QCOMPARE(m_services.messages.first().second, MessageIcon::Warning);
    }
}

void TestStartup::findsTheDataOfAnInstalledCopy()
{
    // The data folder of an installed copy lies beside "bin", under "share/favolino", and is
    // preferred when it is there.
    QVERIFY(QDir(m_root->path()).mkpath(u"share/favolino/characters"_s));
    createFile(m_root->filePath(u"share/favolino/characters/Merlin.fav"_s));
    // Character files beside the executable are not looked at in an installed copy.
    createFile(m_services.folder + u"characters/Robby.fav"_s);

    ProgramState state;
    QVERIFY(Main(m_services, {}, state));
    // The expected path is cleaned and ends in a slash, the same form as the program's folder in
    // the other tests.
    const QString share = QDir::cleanPath(m_root->filePath(u"share/favolino"_s)) + u'/';
    // Robby is not reported although his file is there, so the two folders are not merged: the
    // installed one replaces the other.
    QCOMPARE(state.InstalledCharacters, QStringList{u"Merlin"_s});
    QCOMPARE(state.DataFolder, share);
    QCOMPARE(state.CharactersFolder, share + u"characters/"_s);
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_Startup.moc"
