// SPDX-License-Identifier: GPL-3.0-or-later
// "Lessico…" in the Options window and its dialog: rows added, changed and removed in place, a
// class's list imported into the user's, the list exported, a row too long refused with its
// reason, and the list saved only when "OK" closes the dialog.

#include "core/lexicon/LexiconFile.h"
#include "ui/options/LexiconButton.h"
#include "ui/options/LexiconDialog.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Tries the lexicon dialog in two ways: built directly, with its table and its import and export
// called by the test, and opened through LexiconButton as the user does. In the second way the
// click returns only after the dialog has closed, so whenTheDialogOpens must queue its actions
// before the click. What the dialog holds is read back as entries, and what was saved is read back
// from the file with LexiconFile. An entry made here matches whole words and ignores case unless
// told otherwise.
LexiconEntry entry(const QString& written, const QString& spoken, bool wholeWord = true,
                   bool matchCase = false)
{
    return {written, spoken, wholeWord, matchCase};
}

// Does what the user does once the dialog opened by the button is up, then presses a button.
void whenTheDialogOpens(const std::function<void(LexiconDialog&)>& act,
                        QDialogButtonBox::StandardButton press)
{
    // The zero timer fires once the dialog's own event loop runs, by which time this function has
    // returned; that is why the action and the button are captured by copy.
    QTimer::singleShot(0, [act, press] {
        auto* dialog = qobject_cast<LexiconDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        act(*dialog);
        dialog->findChild<QDialogButtonBox*>()->button(press)->click();
    });
}

} // namespace

class TestLexiconDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rowsAreTheList()
    {
        // Both options are on, so that columns 2 and 3, whole word and match case, must both show
        // a tick.
        LexiconDialog dialog(Lexicon({entry(u"ONU"_s, u"o enne u"_s, true, true)}));
        QTableWidget* table = dialog.table();
        QCOMPARE(table->rowCount(), 1);
        QCOMPARE(table->item(0, 2)->checkState(), Qt::Checked);
        QCOMPARE(table->item(0, 3)->checkState(), Qt::Checked);

        dialog.addRow();
        // The blanks around the text are dropped when the table is read back as entries.
        table->item(1, 0)->setText(u" Paolo VI "_s);
        table->item(1, 1)->setText(u"Paolo sesto"_s);
        dialog.addRow(); // left empty: not an entry
        table->item(0, 3)->setCheckState(Qt::Unchecked);
        // Three rows give two entries: the empty one is left out, and ONU has lost its match-case
        // tick.
        QCOMPARE(dialog.lexicon().entries(),
                 (QList<LexiconEntry>{entry(u"ONU"_s, u"o enne u"_s),
                                      entry(u"Paolo VI"_s, u"Paolo sesto"_s)}));

        // The button removes the selected row, so the selection has to come first.
        table->selectRow(0);
        const auto buttons = dialog.findChildren<QPushButton*>();
        // The button is found by its label, which includes the ampersand of its keyboard shortcut.
        const auto remove = std::find_if(buttons.begin(), buttons.end(),
                                         [](QPushButton* b) { return b->text() == u"&Rimuovi"_s; });
        QVERIFY(remove != buttons.end());
        (*remove)->click();
        QCOMPARE(dialog.lexicon().entries(),
                 QList<LexiconEntry>{entry(u"Paolo VI"_s, u"Paolo sesto"_s)});
        QCOMPARE(dialog.status(), u"Tolte 1 voce."_s);
    }

    void aClassListIsImportedAndTheListExported()
    {
        QTemporaryDir folder;
        const QString classList = folder.filePath(u"classe 3B.txt"_s);
        QFile file(classList);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // A comment, an entry split by a tab, one split by an equals sign, and a line that is
        // neither. The comment is not counted as invalid, which gives the 2 imported and 1 skipped
        // reported below.
        file.write(
            "# della maestra\nonu\tOrganizzazione delle Nazioni Unite\nLee = Li\nriga rotta\n");
        file.close();

        LexiconDialog dialog(
            Lexicon({entry(u"ONU"_s, u"o enne u"_s), entry(u"gnocchi"_s, u"gnòcchi"_s)}));
        // A bad line does not make the import fail. "onu" matches "ONU" without regard to case and
        // takes over its place at the top, while "Lee" is new and goes to the end.
        QVERIFY(dialog.importFrom(classList));
        // The class's entry takes the place of the user's with the same written form.
        QCOMPARE(
            dialog.lexicon().entries(),
            (QList<LexiconEntry>{entry(u"onu"_s, u"Organizzazione delle Nazioni Unite"_s),
                                 entry(u"gnocchi"_s, u"gnòcchi"_s), entry(u"Lee"_s, u"Li"_s)}));
        QCOMPARE(dialog.status(), u"Importate 2 voci da «classe 3B.txt». 1 righe non erano voci "
                                  u"valide e sono state saltate."_s);

        const QString exported = folder.filePath(u"per i colleghi.txt"_s);
        QVERIFY(dialog.exportTo(exported));
        QCOMPARE(dialog.status(), u"Esportate 3 voci in «per i colleghi.txt»."_s);
        // Reading the exported file back must give the same list, accents included.
        QCOMPARE(LexiconFile::load(exported).lexicon, dialog.lexicon());

        QVERIFY(!dialog.importFrom(folder.filePath(u"mancante.txt"_s)));
        QCOMPARE(dialog.status(), u"Non riesco a leggere «mancante.txt»."_s);
        // A folder cannot be opened for writing as a file, so the export has to fail.
        QVERIFY(!dialog.exportTo(folder.path()));
        // Neither failure has changed the list.
        QCOMPARE(dialog.lexicon().entries().size(), 3);
    }

    void theButtonSavesOnlyWhatOkKeeps()
    {
        QTemporaryDir folder;
        // The folder "dati" does not exist yet, so saving has to create it.
        const QString path = folder.filePath(u"dati/lessico.txt"_s);
        QDialog options;
        LexiconButton button(options, path);
        QCOMPARE(button.button()->text(), u"Lessico…"_s);

        // Cancelled: nothing is written.
        whenTheDialogOpens([](LexiconDialog& d) { d.addRow(entry(u"ONU"_s, u"onu"_s)); },
                           QDialogButtonBox::Cancel);
        button.button()->click();
        QVERIFY(!QFile::exists(path));

        whenTheDialogOpens(
            [](LexiconDialog& d) { d.addRow(entry(u"Paolo VI"_s, u"Paolo sesto"_s)); },
            QDialogButtonBox::Ok);
        button.button()->click();
        // Only the second row is there: the one added before "Cancel" did not survive into this
        // opening.
        QCOMPARE(LexiconFile::load(path).lexicon.entries(),
                 QList<LexiconEntry>{entry(u"Paolo VI"_s, u"Paolo sesto"_s)});

        // A row too long keeps the dialog open with the reason; once mended, it is saved.
        whenTheDialogOpens(
            [](LexiconDialog& d) {
                // One character over the limit. The dialog starts with the saved entry, so this is
                // row index 1 in the table and "riga 2" in the message, which counts from 1.
                d.addRow(entry(QString(Lexicon::maxWrittenLength + 1, u'x'), u"x"_s));
                // This first "OK" is refused. The second, pressed by whenTheDialogOpens after the
                // row has been mended, closes the dialog.
                d.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
                QVERIFY(d.isVisible());
                QVERIFY(d.status().startsWith(u"La riga 2 è troppo lunga"_s));
                d.table()->item(1, 0)->setText(u"ONU"_s);
            },
            QDialogButtonBox::Ok);
        button.button()->click();
        // The entry saved earlier and the mended one.
        QCOMPARE(LexiconFile::load(path).lexicon.entries().size(), 2);
    }
};

QTEST_MAIN(TestLexiconDialog)
#include "tst_LexiconDialog.moc"
