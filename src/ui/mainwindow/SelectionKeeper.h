// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

class QListWidget;

// Keeps one row of a list selected for as long as the list has rows: a Ctrl+click on the
// selected row would otherwise leave "Leggi" with nothing to read. The row that had the
// selection (the current row) takes it back.
class SelectionKeeper : public QObject
{
    Q_OBJECT

public:
    explicit SelectionKeeper(QListWidget* list);

private:
    void reselectIfEmpty();

    QListWidget* m_list;
};
