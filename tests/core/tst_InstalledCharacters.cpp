// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/startup/InstalledCharacters.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks which of the supported characters FindInstalledCharacters finds as .fav files in a
// folder, and how ProperCase writes a name. Each row fills a temporary folder with empty files and
// subfolders, then compares the list found and the returned bool, which must be true only when the
// list is not empty. This list is the supported set for every search; it is not in alphabetical
// order, so the sorted results cannot simply have been copied from it.
const QStringList knownCharacters{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};

} // namespace

class TestInstalledCharacters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void findsTheSupportedCharacters_data();
    void findsTheSupportedCharacters();
    void aMissingFolderHoldsNoCharacter();
    void properCase_data();
    void properCase();
};

void TestInstalledCharacters::findsTheSupportedCharacters_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("folders");
    QTest::addColumn<QStringList>("installed");

    QTest::newRow("all four, in order of their file names")
        << QStringList{u"Robby.fav"_s, u"Merlin.fav"_s, u"Peedy.fav"_s, u"Genie.fav"_s}
        << QStringList() << QStringList{u"Genie"_s, u"Merlin"_s, u"Peedy"_s, u"Robby"_s};
    QTest::newRow("an upper-case MERLIN.FAV is Merlin")
        << QStringList{u"MERLIN.FAV"_s} << QStringList() << QStringList{u"Merlin"_s};
    QTest::newRow("names and extensions in mixed case")
        << QStringList{u"pEEDY.Fav"_s, u"genie.fAV"_s} << QStringList()
        << QStringList{u"Genie"_s, u"Peedy"_s};
    QTest::newRow("only Robby installed gives only Robby")
        << QStringList{u"Robby.fav"_s} << QStringList() << QStringList{u"Robby"_s};
    // The whole base name has to match: Merlin2 and "Merlin old" only begin like a character, and
    // Genie.fav.bak ends in another extension.
    QTest::newRow("unknown characters and names with a suffix are ignored")
        << QStringList{u"Fantasmino.fav"_s, u"Merlin2.fav"_s, u"Merlin old.fav"_s,
                       u"Genie.fav.bak"_s,  u"Robby.txt"_s,   u"Peedy.fav"_s}
        << QStringList() << QStringList{u"Peedy"_s};
    // Where file names ignore case these are one file and elsewhere three; the result is one Genie
    // either way.
    QTest::newRow("a character found twice in different case counts once")
        << QStringList{u"genie.fav"_s, u"GENIE.FAV"_s, u"Genie.fav"_s} << QStringList()
        << QStringList{u"Genie"_s};
    QTest::newRow("folders named like characters are ignored")
        << QStringList{u"Peedy.fav"_s} << QStringList{u"Merlin.fav"_s, u"Robby.FAV"_s}
        << QStringList{u"Peedy"_s};
    // The name .fav has nothing before its extension, so it could not name a character even if it
    // were not hidden.
    QTest::newRow("hidden files are ignored")
        << QStringList{u".Merlin.fav"_s, u".fav"_s, u"Genie.fav"_s} << QStringList()
        << QStringList{u"Genie"_s};
    QTest::newRow("no character file means none installed")
        << QStringList{u"leggimi.txt"_s} << QStringList{u"vecchi"_s} << QStringList();
}

void TestInstalledCharacters::findsTheSupportedCharacters()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, folders);
    QFETCH(QStringList, installed);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Opening for writing is enough to create each file; it stays empty, since only its name
    // matters here.
    for (const QString& name : files) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    for (const QString& name : folders)
        QVERIFY(QDir(folder.path()).mkdir(name));

    // The list starts with a leftover entry, so a search that added to it instead of replacing it
    // would fail.
    QStringList found{u"avanzo di prima"_s};
    QCOMPARE(FindInstalledCharacters(folder.path() + u'/', knownCharacters, found),
             !installed.isEmpty());
    QCOMPARE(found, installed);
}

void TestInstalledCharacters::aMissingFolderHoldsNoCharacter()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QStringList found{u"Merlin"_s};
    // The subfolder is never created. The list must be emptied even then, or Merlin would still
    // look installed.
    QVERIFY(!FindInstalledCharacters(folder.filePath(u"characters/"_s), knownCharacters, found));
    QVERIFY(found.isEmpty());
    // The list is already empty by now, so only the returned value tells anything for an empty
    // path.
    QVERIFY(!FindInstalledCharacters(QString(), knownCharacters, found));
}

void TestInstalledCharacters::properCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("upper case") << u"MERLIN"_s << u"Merlin"_s;
    QTest::newRow("lower case") << u"robby"_s << u"Robby"_s;
    QTest::newRow("every word") << u"il MAGO merlino"_s << u"Il Mago Merlino"_s;
    // The first letter is raised even outside plain ASCII, and the rest is lowered.
    QTest::newRow("accented letters") << u"èLLE"_s << u"Èlle"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestInstalledCharacters::properCase()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ProperCase(text), expected);
}

QTEST_GUILESS_MAIN(TestInstalledCharacters)
#include "tst_InstalledCharacters.moc"
