// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/Lexicon.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTableWidget;

// "Lessico": the user's own list of how words, names and abbreviations are read aloud ("Paolo
// VI" as "Paolo sesto", "ONU" as "o enne u"). One row an entry: how it is written, how it is
// read, whether only whole words count and whether the capitals must be the same. Rows are added,
// changed and removed in place; "Importa…" adds the entries of a list file (a class's list from
// the teacher), "Esporta…" writes the list to a file. What happens is told in a line under the
// table, never in a box of its own.
class LexiconDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LexiconDialog(const Lexicon& lexicon, QWidget* parent = nullptr);

    // The list as the rows show it (rows without a written form are left out).
    Lexicon lexicon() const;
    QTableWidget* table() const { return m_table; }
    QString status() const;
    void showStatus(const QString& text);

    // What "Importa…" and "Esporta…" do once a file is chosen; false when nothing was done.
    bool importFrom(const QString& path);
    bool exportTo(const QString& path);
    void addRow(const LexiconEntry& entry = {});

    // Runs the dialog on the list; the list chosen, or the one given when it was cancelled.
    static Lexicon edit(const Lexicon& lexicon, const QString& problem, QWidget* parent);

protected:
    void accept() override;

private:
    void createButtons();
    void removeSelectedRows();
    void chooseImport();
    void chooseExport();
    // The first row the list refuses (too long), or -1.
    int refusedRow() const;
    LexiconEntry entryOfRow(int row) const;

    QTableWidget* m_table = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_remove = nullptr;
};
