// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/FavolinoMessageBox.h"

#include <QAbstractButton>
#include <QPushButton>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

QMessageBox::StandardButton ShowFavolinoMessage(QWidget* parent, MessageIcon icon,
                                                const QString& text)
{
    // What went wrong is also written to the terminal, for whoever started the program from
    // one (or a desktop that logs it); questions are not reports.
    if (icon != MessageIcon::Question)
        std::fprintf(stderr, "favolino: %s\n", qPrintable(text));
    QMessageBox box(parent);
    SetUpFavolinoMessage(box, icon, text);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

void SetUpFavolinoMessage(QMessageBox& box, MessageIcon icon, const QString& text)
{
    box.setWindowTitle(u"Favolino"_s);
    box.setText(text);
    switch (icon) {
    case MessageIcon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case MessageIcon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case MessageIcon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case MessageIcon::Question:
        box.setIcon(QMessageBox::Question);
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    if (icon != MessageIcon::Question)
        box.setStandardButtons(QMessageBox::Ok);
    // The program speaks Italian whatever the system's language or installed translations.
    if (QAbstractButton* yes = box.button(QMessageBox::Yes))
        yes->setText(u"&Sì"_s);
    if (QAbstractButton* no = box.button(QMessageBox::No))
        no->setText(u"&No"_s);
    if (icon == MessageIcon::Question) {
        // Never shown: it only stands for a question closed without an answer.
        QAbstractButton* unanswered = box.addButton(QMessageBox::Cancel);
        unanswered->hide();
        box.setEscapeButton(unanswered);
    }
}
