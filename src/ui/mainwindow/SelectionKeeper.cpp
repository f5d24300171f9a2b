// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/SelectionKeeper.h"

#include <QListWidget>

SelectionKeeper::SelectionKeeper(QListWidget* list) : QObject(list), m_list(list)
{
    connect(list, &QListWidget::itemSelectionChanged, this, &SelectionKeeper::reselectIfEmpty);
}

void SelectionKeeper::reselectIfEmpty()
{
    if (m_list->count() == 0 || !m_list->selectedItems().isEmpty())
        return;
    // Before the first selection nothing is chosen yet, and the list stays as it is.
    QListWidgetItem* current = m_list->currentItem();
    if (current)
        current->setSelected(true);
}
