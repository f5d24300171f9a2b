// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/LexiconButton.h"

#include "core/lexicon/LexiconFile.h"
#include "ui/Twips.h"
#include "ui/about/FavolinoMessageBox.h"
#include "ui/options/LexiconDialog.h"

#include <QDialog>
#include <QDir>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// Puts a button on the Options window and, at each click, runs one round on the list file: load
// it, let the user edit it in a modal dialog, save the outcome. Both this object and the button
// are children of the Options window, so they end with it. The list is not kept here between
// clicks; only its path is, and a save that fails is told in a message box.
LexiconButton::LexiconButton(QDialog& options, QString listPath)
    : QObject(&options), m_options(options), m_listPath(std::move(listPath))
{
    m_button = new QPushButton(u"Lessico…"_s, &options);
    m_button->setObjectName(u"cmdLessico"_s);
    m_button->setAccessibleName(u"Lessico"_s);
    m_button->setToolTip(u"Come si leggono parole, nomi e sigle: per esempio «Paolo VI» si legge "
                         u"«Paolo sesto»"_s);
    // Level with "Ok", "Annulla" and "Applica", at the left edge of the reading frame.
    m_button->setGeometry(4500 / TwipsPerPixel, 5520 / TwipsPerPixel, 1815 / TwipsPerPixel,
                          330 / TwipsPerPixel);
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &LexiconButton::edit);
}

void LexiconButton::edit()
{
    // Read again at each click, so a second click starts from what the first one saved.
    const LexiconFile::ReadResult saved = LexiconFile::load(m_listPath);
    QString problem;
    // Failure of the whole file comes before skipped lines, as the dialog has a single status line
    // for one problem.
    if (saved.tooLarge || saved.unreadable)
        problem =
            u"Il lessico salvato in «%1» non si può leggere: se lo salvi, sarà sostituito."_s.arg(
                QDir::toNativeSeparators(m_listPath));
    else if (saved.skippedLines > 0)
        problem = u"%1 righe del lessico salvato non erano voci valide e sono state saltate."_s.arg(
            saved.skippedLines);
    const Lexicon chosen = LexiconDialog::edit(saved.lexicon, problem, &m_options);
    if (chosen == saved.lexicon && problem.isEmpty())
        return;
    if (!LexiconFile::save(m_listPath, chosen)) {
        ShowFavolinoMessage(
            &m_options, MessageIcon::Critical,
            u"Il lessico non si può salvare in «%1»."_s.arg(QDir::toNativeSeparators(m_listPath)));
    }
}
