// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/LexiconDialog.h"

#include "core/lexicon/LexiconFile.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <set>

using namespace Qt::Literals::StringLiterals;

namespace {

// Edits a pronunciation list in a table whose cells are the working copy: the constructor turns
// entries into rows, and lexicon() builds a list back from them whenever one is needed. Import
// merges a file into that list and refills the table, export writes the list out, and both tell
// their outcome in the status line. The static edit() is the modal way in; its caller gets the
// edited list only after accept() has passed the length and row limits. These column numbers tie
// the header labels, the cells written and the cells read together, so their order must match the
// labels.
enum Column
{
    Written,
    Spoken,
    WholeWord,
    MatchCase,
    ColumnCount
};

// The flags leave out editing, so the cell can be ticked but no text typed into it; the accessible
// text gives the otherwise textless cell a name.
QTableWidgetItem* checkItem(bool checked, const QString& name)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    item->setData(Qt::AccessibleTextRole, name);
    return item;
}

// A cell without an item counts as not ticked.
bool isChecked(const QTableWidgetItem* item)
{
    return item && item->checkState() == Qt::Checked;
}

QString entriesText(qsizetype count)
{
    return count == 1 ? u"1 voce"_s : u"%1 voci"_s.arg(count);
}

const QString listFilter = u"Lessico (*.txt);;Tutti i file (*)"_s;

} // namespace

LexiconDialog::LexiconDialog(const Lexicon& lexicon, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"Lessico"_s);
    setObjectName(u"frmLessico"_s);
    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(u"Come Favolino deve leggere certe parole, nomi e sigle. Vale per la "
                             u"lettura ad alta voce e per gli audiolibri: il testo mostrato e "
                             u"stampato non cambia."_s,
                             this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    m_table = new QTableWidget(0, ColumnCount, this);
    m_table->setObjectName(u"tblLessico"_s);
    m_table->setAccessibleName(u"Voci del lessico"_s);
    m_table->setHorizontalHeaderLabels(
        {u"Scritto"_s, u"Si legge"_s, u"Solo parola intera"_s, u"Maiuscole uguali"_s});
    m_table->horizontalHeader()->setSectionResizeMode(Written, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(Spoken, QHeaderView::Stretch);
    m_table->horizontalHeader()->setSectionResizeMode(WholeWord, QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(MatchCase, QHeaderView::ResizeToContents);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setTabKeyNavigation(false); // Tab leaves the table, arrows move in it
    layout->addWidget(m_table, 1);
    for (const LexiconEntry& entry : lexicon.entries())
        addRow(entry);

    // Each call adds to the bottom of the layout, so this has to stand between the table and the
    // status line for the buttons to appear there.
    createButtons();
    m_status = new QLabel(this);
    m_status->setObjectName(u"lblStatoLessico"_s);
    m_status->setWordWrap(true);
    layout->addWidget(m_status);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &LexiconDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &LexiconDialog::reject);
    layout->addWidget(buttons);
    resize(620, 420);
}

void LexiconDialog::createButtons()
{
    auto* row = new QHBoxLayout;
    auto* add = new QPushButton(u"&Aggiungi"_s, this);
    add->setToolTip(u"Aggiunge una riga: scrivi la parola com'è scritta e come si legge"_s);
    m_remove = new QPushButton(u"&Rimuovi"_s, this);
    m_remove->setToolTip(u"Toglie dal lessico le righe scelte"_s);
    auto* import = new QPushButton(u"&Importa…"_s, this);
    import->setToolTip(
        u"Aggiunge le voci di un file di lessico, per esempio quello della classe"_s);
    auto* save = new QPushButton(u"&Esporta…"_s, this);
    save->setToolTip(u"Scrive il lessico in un file da dare ad altri"_s);
    for (QPushButton* button : {add, m_remove, import, save}) {
        // Push buttons in a QDialog are auto-default at first, and Enter could then press one of
        // these; switched off, Enter is left to the dialog's own buttons.
        button->setAutoDefault(false);
        row->addWidget(button);
    }
    row->addStretch();
    // The cast holds because the constructor has already installed a QVBoxLayout; this method must
    // not run before that.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(add, &QPushButton::clicked, this, [this] {
        addRow();
        // The new row is the last one; opening its first cell for editing lets the user type at
        // once.
        m_table->setCurrentCell(m_table->rowCount() - 1, Written);
        m_table->editItem(m_table->item(m_table->rowCount() - 1, Written));
    });
    connect(m_remove, &QPushButton::clicked, this, &LexiconDialog::removeSelectedRows);
    connect(import, &QPushButton::clicked, this, &LexiconDialog::chooseImport);
    connect(save, &QPushButton::clicked, this, &LexiconDialog::chooseExport);
}

void LexiconDialog::addRow(const LexiconEntry& entry)
{
    // Rows count from 0, so the present count is the index of the new last row: with 3 rows the
    // new one is row 3. The table owns the items set below.
    const int row = m_table->rowCount();
    m_table->insertRow(row);
    m_table->setItem(row, Written, new QTableWidgetItem(entry.written));
    m_table->setItem(row, Spoken, new QTableWidgetItem(entry.spoken));
    m_table->setItem(row, WholeWord, checkItem(entry.wholeWord, u"Solo parola intera"_s));
    m_table->setItem(row, MatchCase, checkItem(entry.matchCase, u"Maiuscole uguali"_s));
}

// Reads one row back as an entry. Outer spaces are dropped, so " ONU " becomes "ONU", and a
// missing text item leaves its field as a new entry has it.
LexiconEntry LexiconDialog::entryOfRow(int row) const
{
    LexiconEntry entry;
    if (const QTableWidgetItem* written = m_table->item(row, Written))
        entry.written = written->text().trimmed();
    if (const QTableWidgetItem* spoken = m_table->item(row, Spoken))
        entry.spoken = spoken->text().trimmed();
    entry.wholeWord = isChecked(m_table->item(row, WholeWord));
    entry.matchCase = isChecked(m_table->item(row, MatchCase));
    return entry;
}

Lexicon LexiconDialog::lexicon() const
{
    QList<LexiconEntry> entries;
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const LexiconEntry entry = entryOfRow(row);
        // A row left blank, or holding only spaces, is passed over, so a position in this list may
        // differ from the table's row number.
        if (!entry.written.isEmpty())
            entries.append(entry);
    }
    return Lexicon(entries);
}

// Measures the trimmed texts, as lexicon() would take them; a text of exactly the maximum length
// still passes. Blank rows are not skipped, so the result is a true table row that accept() can
// select.
int LexiconDialog::refusedRow() const
{
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const LexiconEntry entry = entryOfRow(row);
        if (entry.written.size() > Lexicon::maxWrittenLength ||
            entry.spoken.size() > Lexicon::maxSpokenLength)
            return row;
    }
    return -1;
}

QString LexiconDialog::status() const
{
    return m_status->text();
}

void LexiconDialog::showStatus(const QString& text)
{
    m_status->setText(text);
    // The accessible name follows the text, so that assistive tools get the current message.
    m_status->setAccessibleName(text);
}

void LexiconDialog::removeSelectedRows()
{
    // The selection has one index per cell; the set reduces them to one number per row and sorts
    // them downwards. Removing rows 1 and 3 must start with 3, because taking out 1 first would
    // move the old row 3 to 2.
    std::set<int, std::greater<>> rows;
    for (const QModelIndex& index : m_table->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    // With nothing selected, the row holding the current cell is the one removed.
    if (rows.empty() && m_table->currentRow() >= 0)
        rows.insert(m_table->currentRow());
    for (const int row : rows)
        m_table->removeRow(row);
    if (!rows.empty())
        showStatus(u"Tolte %1."_s.arg(entriesText(qsizetype(rows.size()))));
}

bool LexiconDialog::importFrom(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const LexiconFile::ReadResult read = LexiconFile::load(path);
    // On this and the next refusal the table stays as it was; only the status line changes. The
    // isFile() test also turns down folders and paths that don't exist.
    if (read.tooLarge || read.unreadable || !QFileInfo(path).isFile()) {
        showStatus(read.tooLarge ? u"«%1» è troppo grande per essere un lessico."_s.arg(name)
                                 : u"Non riesco a leggere «%1»."_s.arg(name));
        return false;
    }
    if (read.lexicon.isEmpty()) {
        showStatus(u"In «%1» non c'è nessuna voce di lessico (una per riga: com'è scritta, "
                   u"un tabulatore, come si legge)."_s.arg(name));
        return false;
    }
    // An imported entry takes the place of one with the same written form.
    Lexicon merged = lexicon();
    // Adds the lines the reader skipped to the number addAll() returns: 2 and 1 are told as 3.
    const qsizetype refused = read.skippedLines + merged.addAll(read.lexicon.entries());
    // The rows are built anew from the merged list, since an import can change existing entries as
    // well as add some. The merge began from lexicon(), so blank rows disappear here.
    m_table->setRowCount(0);
    for (const LexiconEntry& entry : merged.entries())
        addRow(entry);
    QString text = u"Importate %1 da «%2»."_s.arg(entriesText(read.lexicon.entries().size()), name);
    if (refused > 0)
        text += u" %1 righe non erano voci valide e sono state saltate."_s.arg(refused);
    showStatus(text);
    return true;
}

bool LexiconDialog::exportTo(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    // Taken from the table as it stands, so changes not yet confirmed with Ok are exported too.
    const Lexicon list = lexicon();
    if (!LexiconFile::save(path, list)) {
        showStatus(u"Non riesco a scrivere «%1»."_s.arg(name));
        return false;
    }
    showStatus(u"Esportate %1 in «%2»."_s.arg(entriesText(list.entries().size()), name));
    return true;
}

void LexiconDialog::chooseImport()
{
    const QString path =
        QFileDialog::getOpenFileName(this, u"Importa un lessico"_s, QDir::homePath(), listFilter);
    // The path is empty when the file dialog was cancelled; the status line then keeps its last
    // message.
    if (!path.isEmpty())
        importFrom(path);
}

void LexiconDialog::chooseExport()
{
    const QString path = QFileDialog::getSaveFileName(
        this, u"Esporta il lessico"_s, QDir::home().filePath(u"lessico.txt"_s), listFilter);
    if (!path.isEmpty())
        exportTo(path);
}

// Ok ends here. Returning before the base class's accept() keeps the dialog open, with the reason
// in the status line and the rows untouched.
void LexiconDialog::accept()
{
    if (const int refused = refusedRow(); refused >= 0) {
        // The user counts rows from 1, so row 0 is told as "La riga 1".
        showStatus(u"La riga %1 è troppo lunga (al massimo %2 caratteri per com'è scritta e %3 "
                   u"per come si legge)."_s.arg(refused + 1)
                       .arg(Lexicon::maxWrittenLength)
                       .arg(Lexicon::maxSpokenLength));
        m_table->setCurrentCell(refused, Written);
        return;
    }
    if (m_table->rowCount() > Lexicon::maxEntries) {
        showStatus(u"Il lessico può avere al massimo %1 voci: togline qualcuna."_s.arg(
            Lexicon::maxEntries));
        return;
    }
    QDialog::accept();
}

Lexicon LexiconDialog::edit(const Lexicon& lexicon, const QString& problem, QWidget* parent)
{
    // The dialog lives only for this call. The problem is shown before exec() blocks, so it is
    // there when the window opens, and the rows are read while the table still exists.
    LexiconDialog dialog(lexicon, parent);
    if (!problem.isEmpty())
        dialog.showStatus(problem);
    return dialog.exec() == QDialog::Accepted ? dialog.lexicon() : lexicon;
}
