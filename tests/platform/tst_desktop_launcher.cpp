// SPDX-License-Identifier: GPL-3.0-or-later
// Desktop launchers: the file a story's launcher is made of, and that opening it starts the
// program on exactly that story, whatever its name holds.
#include "platform/freedesktop/FreedesktopDesktopLauncher.h"
#include "support/FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The value of a string key, with the desktop-entry escapes undone.
QString unescapeValue(const QString& value)
{
    QString result;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        // A backslash with nothing after it has no partner to form an escape with and is kept as
        // it is.
        if (c != u'\\' || i + 1 == value.size()) {
            result += c;
            continue;
        }
        // Taking the second character here consumes the pair, so two backslashes followed by s
        // give a backslash and an s, not a blank.
        const QChar next = value.at(++i);
        if (next == u's')
            result += u' ';
        else if (next == u'n')
            result += u'\n';
        else if (next == u't')
            result += u'\t';
        else if (next == u'r')
            result += u'\r';
        else if (next == u'\\')
            result += u'\\';
        else
            result += QString(u'\\') + next;
    }
    return result;
}

// The program and its arguments as a desktop reads an Exec value: the string escapes first,
// then the quoting (in double quotes a backslash escapes " ` $ and \), then the field codes,
// of which only %% (a percent sign) may appear here. An error gives an empty list.
QStringList parseExec(const QString& value)
{
    // The two layers must come off in this order. In the file a quote inside an argument stands as
    // \\"; this step leaves \", and the loop below turns that into a plain quote. The other way
    // round, the quoted text would end too early.
    const QString line = unescapeValue(value);
    QStringList arguments;
    QString current;
    // Kept apart from current being empty: a pair of quotes with nothing between them is an
    // argument, while a run of blanks between arguments adds none.
    bool inArgument = false;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            if (c == u'"') {
                quoted = false;
            } else if (c == u'\\') {
                if (i + 1 == line.size())
                    return {};
                const QChar next = line.at(++i);
                // Any other escaped character is an error rather than being passed through, so a
                // launcher that escapes too much fails the test as well.
                if (next != u'"' && next != u'`' && next != u'$' && next != u'\\')
                    return {};
                current += next;
            } else {
                current += c;
            }
        } else if (c == u' ') {
            if (inArgument)
                arguments.append(current);
            current.clear();
            inArgument = false;
        } else if (c == u'"') {
            quoted = true;
            inArgument = true;
        } else if (QStringView(u"\t\n'\\><~|&;$*?#()`").contains(c)) {
            return {}; // reserved outside quotes
        } else {
            current += c;
            inArgument = true;
        }
    }
    // A quote left open makes the whole line invalid.
    if (quoted)
        return {};
    if (inArgument)
        arguments.append(current);
    // Percent signs are resolved only after splitting, argument by argument: 100%% %%f.txt becomes
    // 100% %f.txt and is still one argument.
    for (QString& argument : arguments) {
        QString expanded;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            if (argument.at(i) != u'%') {
                expanded += argument.at(i);
                continue;
            }
            if (i + 1 == argument.size() || argument.at(i + 1) != u'%')
                return {}; // a field code the launcher must never contain
            expanded += u'%';
            ++i;
        }
        argument = expanded;
    }
    return arguments;
}

// Reads the file into one flat map without regard to groups. A line without a key and value, such
// as the group header, becomes a key with an empty value; a repeated key keeps its last value, and
// a file that cannot be opened gives an empty map.
QMap<QString, QString> readEntry(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& line : lines) {
        // Only the first equals sign divides the line, so Name=[Desktop Entry] Exec=x.txt keeps
        // everything after Name= as its value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0)
            keys.insert(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
        else
            keys.insert(line, QString());
    }
    return keys;
}

QStringList nulSeparated(const QByteArray& bytes)
{
    QStringList arguments;
    for (const QByteArray& part : bytes.split('\0'))
        arguments.append(QString::fromUtf8(part));
    // Each argument ends in a NUL, so splitting leaves one extra piece: empty when the output is
    // complete, or the unfinished tail when it is read halfway. Empty input gives an empty list.
    arguments.removeLast(); // after the last NUL
    return arguments;
}

} // namespace

// Most tests follow one path: init builds a fresh tree with a small program in it, places() points
// the launcher maker there, and the written file is read back with readEntry and parseExec or
// started for real. The program reports the arguments it received, which shows whether the story's
// path came through unchanged. Tests that need other conditions alter the places or the tree
// before making the launcher.
class DesktopLauncherTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void launcherTextEscapesEveryValue_data();
    void launcherTextEscapesEveryValue();
    void theLauncherStartsTheProgramOnExactlyThatText_data();
    void theLauncherStartsTheProgramOnExactlyThatText();
    void trickyNamesThroughGio_data();
    void trickyNamesThroughGio();
    void aPercentSignInTheProgramsFolder();
    void aStoryAtTheRootGivesItsOwnLauncher();
    void makingItTwiceLeavesOneFile();
    void theIconIsCopiedBesideTheUsersData();
    void withoutAnIconFileTheThemeNameIsUsed();
    void namesWithASlashAreRefused();
    void aDesktopThatCannotBeMadeFails();
    void aFullDiskFailsAndLeavesNoEmptyLauncher();

private:
    FreedesktopDesktopLauncher::Places places() const;
    QString makeStory(const QString& name) const;

    // Held by pointer so that init can put a new folder in place of the old one, which removes the
    // previous test's files.
    std::unique_ptr<QTemporaryDir> m_root;
    QString m_program;
    QString m_desktop;
    QString m_stories;
};

void DesktopLauncherTest::initTestCase()
{
    // Keeps the writable standard locations away from the real user's data and settings.
    QStandardPaths::setTestModeEnabled(true);
}

// The program, its folder and the stories sit in folders whose names need quoting too.
void DesktopLauncherTest::init()
{
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
    const QString programFolder = m_root->filePath(u"Programmi $HOME \"Favolino\" `x`"_s);
    m_stories = m_root->filePath(u"Le mie storie; è così"_s);
    // Only the path is set; the folder is not created. Making it is left to the launcher code, and
    // aDesktopThatCannotBeMadeFails puts a file there instead.
    m_desktop = m_root->filePath(u"Scrivania"_s);
    QVERIFY(QDir().mkpath(programFolder) && QDir().mkpath(m_stories));
    // A stand-in for the program: it writes each argument it gets, NUL-terminated, to a file
    // beside itself and to its output.
    m_program = programFolder + u"/favolino"_s;
    QFile program(m_program);
    QVERIFY(program.open(QIODevice::WriteOnly));
    // NUL is the one character an argument cannot contain, so names with line breaks still come
    // back whole. The copy in the .args file serves the runs through gio, whose output is thrown
    // away.
    program.write(
        "#!/bin/sh\nfor a do printf '%s\\0' \"$a\"; done >\"$0.args\"\ncat \"$0.args\"\n");
    // Closed before anything starts it: the text must be on disk, and Linux can refuse to execute
    // a file that is still open for writing.
    program.close();
    QVERIFY(program.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                   QFileDevice::ExeOwner));
}

// Built anew from the members at each call, so a test that changes m_program first gets places for
// the changed program.
FreedesktopDesktopLauncher::Places DesktopLauncherTest::places() const
{
    FreedesktopDesktopLauncher::Places result;
    result.desktopFolder = m_desktop;
    result.programPath = m_program;
    result.workingFolder = QFileInfo(m_program).path();
    result.iconSource = QStringLiteral(FAVOLINO_SOURCE_DIR "/resources/icons/101.svg");
    result.iconFolder = m_root->filePath(u"dati/favolino"_s);
    return result;
}

// The tests compare the returned path; the text inside is only filler.
QString DesktopLauncherTest::makeStory(const QString& name) const
{
    const QString path = m_stories + u'/' + name;
    QFile story(path);
    if (story.open(QIODevice::WriteOnly))
        story.write("C'era una volta.\n");
    return path;
}

// The expected lines are C++ literals, where each doubled backslash stands for one in the file.
// Name passes through the string escapes alone, Exec first through the argument quoting and then
// through the string escapes. A double quote thus becomes \" and then \\" in Exec, but stays bare
// in Name.
void DesktopLauncherTest::launcherTextEscapesEveryValue_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("nameLine");
    QTest::addColumn<QString>("execLine");

    QTest::newRow("a plain name is written as it is")
        << u"Fiaba.txt"_s << u"Name=Fiaba.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/Fiaba.txt\""_s;
    QTest::newRow("double quotes are escaped in Exec only")
        << u"Il \"lupo\".txt"_s << u"Name=Il \"lupo\".txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/Il \\\\\"lupo\\\\\".txt\""_s;
    QTest::newRow("a dollar and a backquote cannot expand")
        << u"$HOME `id`.txt"_s << u"Name=$HOME `id`.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/\\\\$HOME \\\\`id\\\\`.txt\""_s;
    // Quoting turns the one backslash into two, and the string escapes double those to four.
    QTest::newRow("a backslash becomes four in Exec and two in Name")
        << u"a\\b.txt"_s << u"Name=a\\\\b.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/a\\\\\\\\b.txt\""_s;
    QTest::newRow("a percent sign is doubled in Exec only")
        << u"100% %f.txt"_s << u"Name=100% %f.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/100%% %%f.txt\""_s;
    QTest::newRow("line breaks and tabs are escaped everywhere")
        << u"riga\nuno\tdue\r.txt"_s << u"Name=riga\\nuno\\tdue\\r.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/riga\\nuno\\tdue\\r.txt\""_s;
    // In Exec the blank lies inside the quoted path rather than at the start of the value, so it
    // needs no escape there.
    QTest::newRow("a leading blank is kept as \\s")
        << u" inizio.txt"_s << u"Name=\\sinizio.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/ inizio.txt\""_s;
    QTest::newRow("accented letters are written as they are")
        << u"Perché è così.txt"_s << u"Name=Perché è così.txt"_s
        << u"Exec=\"/opt/favolino\" \"/home/anna/Perché è così.txt\""_s;
}

void DesktopLauncherTest::launcherTextEscapesEveryValue()
{
    QFETCH(QString, name);
    QFETCH(QString, nameLine);
    QFETCH(QString, execLine);

    const QString text = FreedesktopDesktopLauncher::launcherText(
        name, u"/home/anna/"_s + name, u"/opt/favolino"_s, u"/opt"_s, u"favolino-storia"_s);
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.at(0), u"[Desktop Entry]"_s);
    QVERIFY(lines.contains(u"Type=Application"_s));
    QVERIFY(lines.contains(nameLine));
    // Dropping the five characters of Name= leaves the escaped value, which Comment must repeat
    // exactly.
    QVERIFY(lines.contains(u"Comment="_s + nameLine.mid(5)));
    QVERIFY2(lines.contains(execLine), qPrintable(text));
    QVERIFY(lines.contains(u"Path=/opt"_s));
    QVERIFY(lines.contains(u"Icon=favolino-storia"_s));
    // Every value stays on its own line.
    QCOMPARE(lines.size(), 10);
}

void DesktopLauncherTest::theLauncherStartsTheProgramOnExactlyThatText_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("a plain name") << u"Fiaba.txt"_s;
    QTest::newRow("blanks") << u"La bella addormentata nel bosco.txt"_s;
    QTest::newRow("double and single quotes") << u"Il \"lupo\" e l'agnello.txt"_s;
    // If a shell ever expanded this name, touch would create a file called preso, which the tests
    // look for afterwards.
    QTest::newRow("a command substitution") << u"$(touch preso) `touch preso` $HOME.txt"_s;
    QTest::newRow("backslashes") << u"a\\b\\\\c\\.txt"_s;
    QTest::newRow("percent signs and field codes") << u"100% %f %U %%.txt"_s;
    QTest::newRow("accented letters and other scripts") << u"Perché è così – ▶ 物語.txt"_s;
    QTest::newRow("shell punctuation") << u"a;b&c|d>e<f*?[x]{y}!#~.txt"_s;
    QTest::newRow("a leading and a trailing blank") << u" inizio fine .txt"_s;
    QTest::newRow("a tab and a line break") << u"riga\tuno\nriga due.txt"_s;
    QTest::newRow("a name that looks like an option") << u"--help.txt"_s;
    QTest::newRow("equals signs and brackets") << u"[Desktop Entry] Exec=x.txt"_s;
}

void DesktopLauncherTest::theLauncherStartsTheProgramOnExactlyThatText()
{
    QFETCH(QString, name);
    const QString story = makeStory(name);
    FreedesktopDesktopLauncher launcher(places());
    QVERIFY(launcher.CreateDesktopShortcut(name, story));

    const QString file = m_desktop + u'/' + name + u".desktop"_s;
    QVERIFY(QFileInfo::exists(file));
    // Qt's permission flags use one hexadecimal digit each for owner, user, group and other, hence
    // a hexadecimal mask. The expected value is 0x7755, which is mode 0755 with the user digit
    // repeating the owner's.
    QCOMPARE(QFileInfo(file).permissions() & 0x7777,
             QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                 QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser |
                 QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther |
                 QFileDevice::ExeOther);
    const auto entry = readEntry(file);
    QCOMPARE(unescapeValue(entry.value(u"Name"_s)), name);
    QCOMPARE(unescapeValue(entry.value(u"Comment"_s)), name);
    QCOMPARE(unescapeValue(entry.value(u"Path"_s)), QFileInfo(m_program).path());
    QCOMPARE(entry.value(u"Type"_s), u"Application"_s);

    const QStringList command = parseExec(entry.value(u"Exec"_s));
    // Exactly two elements: a name split at a blank would give more, and one with a wrongly
    // treated character would differ.
    QCOMPARE(command, (QStringList{m_program, story}));
    QProcess run;
    // A touch run from here with a relative name would leave its file in the root folder, where
    // the last check looks.
    run.setWorkingDirectory(m_root->path());
    // QProcess hands over the list without a shell, so nothing but the launcher's own quoting, as
    // parseExec undoes it, has shaped the arguments.
    run.start(command.first(), command.mid(1));
    QVERIFY(run.waitForFinished());
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(nulSeparated(run.readAllStandardOutput()), QStringList{story});
    QVERIFY(!QFileInfo::exists(m_root->filePath(u"preso"_s)));
}

void DesktopLauncherTest::trickyNamesThroughGio_data()
{
    // Uses the same names, so GLib's reading of the file is held to the same cases as parseExec's.
    theLauncherStartsTheProgramOnExactlyThatText_data();
}

// GLib's own launcher, as GNOME, Xfce and others start desktop files.
void DesktopLauncherTest::trickyNamesThroughGio()
{
    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    QFETCH(QString, name);
    const QString story = makeStory(name);
    FreedesktopDesktopLauncher launcher(places());
    QVERIFY(launcher.CreateDesktopShortcut(name, story));

    QProcess run;
    run.setWorkingDirectory(m_root->path());
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(gio, {u"launch"_s, m_desktop + u'/' + name + u".desktop"_s});
    QVERIFY(run.waitForFinished());
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    // gio does not wait for the program it starts.
    const auto received = [this] {
        // Until the program has written its file this gives an empty list, which simply counts as
        // not yet equal.
        QFile arguments(m_program + u".args"_s);
        return arguments.open(QIODevice::ReadOnly) ? nulSeparated(arguments.readAll())
                                                   : QStringList();
    };
    // Compares again and again until the lists match or the time runs out; a file read halfway
    // through only costs another round.
    QTRY_COMPARE(received(), QStringList{story});
    QVERIFY(!QFileInfo::exists(m_root->filePath(u"preso"_s)));
}

// A "%" in the program's own folder: the launcher still starts it, through GLib too.
void DesktopLauncherTest::aPercentSignInTheProgramsFolder()
{
    const QString folder = m_root->filePath(u"Favolino 100% %f"_s);
    QVERIFY(QDir().mkpath(folder));
    const QString program = folder + u"/favolino"_s;
    // The copy keeps the execute permission of the original, without which it could not be
    // started.
    QVERIFY(QFile::copy(m_program, program));
    // places() reads this member, so the launcher below is made for the copy.
    m_program = program;
    const QString story = makeStory(u"Il 50% di $HOME.txt"_s);
    FreedesktopDesktopLauncher launcher(places());
    QVERIFY(launcher.CreateDesktopShortcut(u"Storia.txt"_s, story));
    const QString file = m_desktop + u"/Storia.txt.desktop"_s;

    const QStringList command = parseExec(readEntry(file).value(u"Exec"_s));
    // With a percent sign in the program's path, three words come before the program. The test
    // leaves open what they are and asks only that the program and the story follow unchanged, and
    // that the command as a whole starts the program.
    QCOMPARE(command.mid(3), (QStringList{program, story}));
    QProcess run;
    run.start(command.first(), command.mid(1));
    QVERIFY(run.waitForFinished());
    QCOMPARE(nulSeparated(run.readAllStandardOutput()), QStringList{story});
    // The direct run has left its arguments here. Without removing them, the check after gio would
    // pass on the old file even if gio started nothing.
    QVERIFY(QFile::remove(program + u".args"_s));

    const QString gio = QStandardPaths::findExecutable(u"gio"_s);
    if (gio.isEmpty())
        QSKIP("gio is not installed");
    QProcess viaGio;
    viaGio.setStandardOutputFile(QProcess::nullDevice());
    viaGio.start(gio, {u"launch"_s, file});
    QVERIFY(viaGio.waitForFinished());
    QVERIFY2(viaGio.exitCode() == 0, viaGio.readAllStandardError().constData());
    const auto received = [&program] {
        QFile arguments(program + u".args"_s);
        return arguments.open(QIODevice::ReadOnly) ? nulSeparated(arguments.readAll())
                                                   : QStringList();
    };
    QTRY_COMPARE(received(), QStringList{story});
}

void DesktopLauncherTest::aStoryAtTheRootGivesItsOwnLauncher()
{
    FreedesktopDesktopLauncher launcher(places());
    // The story lies directly in the root folder and is not created by the test; the launcher must
    // be made from its path alone.
    QVERIFY(launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, u"/Fiaba.txt"_s));
    const auto entry = readEntry(m_desktop + u"/Fiaba.txt.desktop"_s);
    QCOMPARE(parseExec(entry.value(u"Exec"_s)), (QStringList{m_program, u"/Fiaba.txt"_s}));
    QCOMPARE(entry.value(u"Comment"_s), u"Fiaba.txt"_s);
}

void DesktopLauncherTest::makingItTwiceLeavesOneFile()
{
    FreedesktopDesktopLauncher launcher(places());
    const QString story = makeStory(u"Fiaba.txt"_s);
    QVERIFY(launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, story));
    QVERIFY(launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, story));
    // Hidden files are listed too, so a leftover temporary file would fail the test just like a
    // second launcher.
    QCOMPARE(QDir(m_desktop).entryList(QDir::Files | QDir::Hidden),
             QStringList{u"Fiaba.txt.desktop"_s});
}

void DesktopLauncherTest::theIconIsCopiedBesideTheUsersData()
{
    FreedesktopDesktopLauncher launcher(places());
    QVERIFY(launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, makeStory(u"Fiaba.txt"_s)));
    const QString icon = readEntry(m_desktop + u"/Fiaba.txt.desktop"_s).value(u"Icon"_s);
    // init does not create this folder, so making the launcher has to create it before the icon
    // can be copied there.
    QCOMPARE(icon, m_root->filePath(u"dati/favolino/favolino-storia.svg"_s));
    QFile copy(icon);
    QFile original(places().iconSource);
    QVERIFY(copy.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), original.readAll());
}

void DesktopLauncherTest::withoutAnIconFileTheThemeNameIsUsed()
{
    auto without = places();
    // A missing icon must not stop the launcher from being made; Icon then holds a bare name for
    // the desktop to look up in its theme instead of a path.
    without.iconSource = m_root->filePath(u"manca.svg"_s);
    FreedesktopDesktopLauncher launcher(without);
    QVERIFY(launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, makeStory(u"Fiaba.txt"_s)));
    QCOMPARE(readEntry(m_desktop + u"/Fiaba.txt.desktop"_s).value(u"Icon"_s), u"favolino-storia"_s);
}

void DesktopLauncherTest::namesWithASlashAreRefused()
{
    FreedesktopDesktopLauncher launcher(places());
    // Taken literally, this name would put the launcher one level above the desktop folder, in the
    // root folder, which is where the last check looks.
    QVERIFY(!launcher.CreateDesktopShortcut(u"../fuori.txt"_s, makeStory(u"x.txt"_s)));
    // An empty name is turned down as well, though it holds no slash.
    QVERIFY(!launcher.CreateDesktopShortcut(QString(), makeStory(u"x.txt"_s)));
    QVERIFY(!QFileInfo::exists(m_root->filePath(u"fuori.txt.desktop"_s)));
}

void DesktopLauncherTest::aDesktopThatCannotBeMadeFails()
{
    // A file in the way stops the folder from being made even for a user whom permissions would
    // not hold back.
    QFile blocker(m_desktop);
    QVERIFY(blocker.open(QIODevice::WriteOnly)); // a file where the folder should be
    blocker.close();
    FreedesktopDesktopLauncher launcher(places());
    QVERIFY(!launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, makeStory(u"Fiaba.txt"_s)));
}

void DesktopLauncherTest::aFullDiskFailsAndLeavesNoEmptyLauncher()
{
    FreedesktopDesktopLauncher launcher(places());
    // Written before the limit is set, so that the limit meets the launcher's writing and not the
    // story's.
    const QString story = makeStory(u"Fiaba.txt"_s);
    {
        const FileSizeLimit diskFull(0);
        QVERIFY(diskFull.isSet());
        QVERIFY(!launcher.CreateDesktopShortcut(u"Fiaba.txt"_s, story));
    }
    // Reporting failure is not enough: a launcher file already begun must be gone too, or the user
    // would find a dead icon on the desktop.
    QVERIFY(!QFileInfo::exists(m_desktop + u"/Fiaba.txt.desktop"_s));
}

QTEST_MAIN(DesktopLauncherTest)
#include "tst_desktop_launcher.moc"
