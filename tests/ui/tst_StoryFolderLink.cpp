// SPDX-License-Identifier: GPL-3.0-or-later
// The line under the parchment names the folder the list shows, or says that the sample stories
// are shown, and always offers the link to choose another folder.
#include "ui/mainwindow/StoryFolderLink.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks the text that StoryFolderLink builds from two paths, the folder in use and the samples'
// folder, without showing a window. Equal paths give the wording for the samples, other paths are
// named, and the link's target "cartella" is the same in both cases. The table of rows feeds one
// comparison.
class TestStoryFolderLink : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void namesTheFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("expected");
        const QString samples = u"/usr/share/favolino/storie"_s;
        QTest::newRow("the samples are called so")
            << samples
            << u"Storie di esempio di Favolino — <a href=\"cartella\">Scegli la cartella delle "
               u"tue storie…</a>"_s;
        // A slash at the end must not turn the samples into an ordinary folder.
        QTest::newRow("the samples with a trailing slash too")
            << samples + u'/'
            << u"Storie di esempio di Favolino — <a href=\"cartella\">Scegli la cartella delle "
               u"tue storie…</a>"_s;
        QTest::newRow("another folder is named")
            << u"/home/anna/Documenti"_s
            << u"Cartella: /home/anna/Documenti — <a href=\"cartella\">Cambia cartella…</a>"_s;
        // The path has 47 characters. The first 8, "/tmp/fav", give way to an ellipsis, and the
        // remaining 39 make 40 with it.
        QTest::newRow("a long folder keeps its end, so that the link stays in sight")
            << u"/tmp/favolino-e2e-package.VujPMG/home/Documenti"_s
            << u"Cartella: …olino-e2e-package.VujPMG/home/Documenti — <a href=\"cartella\">Cambia "
               u"cartella…</a>"_s;
        // The line is markup because of its link, so the folder's own special characters must be
        // escaped or they would be read as tags.
        QTest::newRow("a folder's name is text, not markup")
            << u"/home/anna/<b>&Storie"_s
            << u"Cartella: /home/anna/&lt;b&gt;&amp;Storie — <a href=\"cartella\">Cambia "
               u"cartella…</a>"_s;
    }

    void namesTheFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, expected);
        QCOMPARE(StoryFolderLink::textFor(folder, u"/usr/share/favolino/storie"_s), expected);
    }

    void theSamplesLieInTheDataFolder()
    {
        // The slash already at the end is not doubled.
        QCOMPARE(StoryFolderLink::samplesFolder(u"/usr/share/favolino/"_s),
                 u"/usr/share/favolino/storie"_s);
    }
};

QTEST_MAIN(TestStoryFolderLink)
#include "tst_StoryFolderLink.moc"
