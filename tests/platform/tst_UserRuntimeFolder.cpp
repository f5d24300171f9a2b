// SPDX-License-Identifier: GPL-3.0-or-later
// The folder of the single-instance lock and socket is always this user's own: the runtime
// folder, else favolino-<uid> made private under the temporary folder, else in the cache
// folder; a name someone else could enter or has replaced by a link is never used.
#include "platform/freedesktop/UserRuntimeFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

// Checks which folder UserRuntimeFolder::choose settles on, and that the result really is a
// private directory of the current user. A data row names the runtime folder handed in, what
// already stands under the user's name in the temporary folder, and the expected winner. The test
// builds that state inside a throwaway tree, calls choose once, compares the path and then
// examines the folder on disk. The candidates have different paths, so the path alone tells which
// one won.
class TestUserRuntimeFolder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void choosesAPrivateFolder_data()
    {
        QTest::addColumn<QString>("runtime");   // "" none, "private"
        QTest::addColumn<QString>("tempEntry"); // what stands at temp/favolino-<uid> before
        QTest::addColumn<QString>("expected");  // "runtime", "temp" or "cache"
        QTest::newRow("the runtime folder when there is one")
            << u"private"_s << u""_s << u"runtime"_s;
        QTest::newRow("without one, a new private folder in the temporary folder")
            << u""_s << u""_s << u"temp"_s;
        QTest::newRow("the user's own private folder left from before")
            << u""_s << u"private"_s << u"temp"_s;
        QTest::newRow("a folder every user may enter is not used")
            << u""_s << u"open"_s << u"cache"_s;
        QTest::newRow("a link in its place is not followed") << u""_s << u"link"_s << u"cache"_s;
        QTest::newRow("a file in its place is not used") << u""_s << u"file"_s << u"cache"_s;
    }

    void choosesAPrivateFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(QString, tempEntry);
        QFETCH(QString, expected);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString runtimeFolder = root.filePath(u"run"_s);
        const QString temp = root.filePath(u"tmp"_s);
        const QString cache = root.filePath(u"cache"_s);
        QVERIFY(QDir().mkpath(temp));
        if (runtime == u"private"_s) {
            QVERIFY(QDir().mkpath(runtimeFolder));
            // Set explicitly because mkpath leaves a mode that depends on the umask, while the
            // closing check wants exactly 0700.
            QVERIFY(QFile::setPermissions(runtimeFolder,
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        const QString ownName = u"favolino-"_s + QString::number(::getuid());
        const QString inTemp = temp + u'/' + ownName;
        const QString elsewhere = root.filePath(u"elsewhere"_s);
        if (tempEntry == u"private"_s || tempEntry == u"open"_s) {
            QVERIFY(QDir().mkpath(inTemp));
            // chmod is not subject to the umask, so 0777 really opens the folder to everyone.
            QVERIFY(::chmod(QFile::encodeName(inTemp).constData(),
                            tempEntry == u"open"_s ? 0777 : 0700) == 0);
        } else if (tempEntry == u"link"_s) {
            // The link leads to a folder that would pass on its own, owned by the user with mode
            // 0700, so only the link itself can be the reason for turning it down.
            QVERIFY(QDir().mkpath(elsewhere));
            QVERIFY(::chmod(QFile::encodeName(elsewhere).constData(), 0700) == 0);
            QVERIFY(QFile::link(elsewhere, inTemp));
        } else if (tempEntry == u"file"_s) {
            QFile file(inTemp);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        // The cache folder is not created here, so in the cache rows choose has to make it along
        // with the user's own folder inside.
        const QString chosen =
            UserRuntimeFolder::choose(runtime.isEmpty() ? QString() : runtimeFolder, temp, cache);
        const QString wanted = expected == u"runtime"_s ? runtimeFolder
                               : expected == u"temp"_s  ? inTemp
                                                        : cache + u'/' + ownName;
        QCOMPARE(chosen, wanted);
        struct stat status = {};
        // lstat looks at the entry itself: a link to a good folder would show up as a link and
        // fail the directory check.
        QVERIFY(::lstat(QFile::encodeName(chosen).constData(), &status) == 0);
        QVERIFY(S_ISDIR(status.st_mode));
        QCOMPARE(status.st_mode & 0777, 0700u);
        QCOMPARE(status.st_uid, ::getuid());
    }
};

QTEST_GUILESS_MAIN(TestUserRuntimeFolder)
#include "tst_UserRuntimeFolder.moc"
