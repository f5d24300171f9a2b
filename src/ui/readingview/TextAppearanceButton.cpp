// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/TextAppearanceButton.h"

#include "core/settings/ReadingViewSettings.h"
#include "ui/Twips.h"
#include "ui/readingview/TextAppearanceDialog.h"

#include <QDialog>
#include <QPushButton>

using namespace Qt::Literals::StringLiterals;

// Puts a button into the Options window that edits the text's appearance in the settings file. The
// window is the parent of both this object and the button, so neither needs deleting by hand. A
// click runs edit(), which reads the file afresh, shows the dialog and writes back a changed look.
TextAppearanceButton::TextAppearanceButton(QDialog& options, QString iniPath)
    : QObject(&options), m_options(options), m_iniPath(std::move(iniPath))
{
    m_button = new QPushButton(u"Aspetto del testo…"_s, &options);
    m_button->setObjectName(u"cmdAspettoTesto"_s);
    m_button->setAccessibleName(u"Aspetto del testo"_s);
    m_button->setToolTip(u"Come si vede il testo nella finestra \"Testo\": maiuscole, sillabe, "
                         u"carattere, spazi e colori"_s);
    // Level with "Ok", "Annulla" and "Applica", at the right edge of the reading frame.
    m_button->setGeometry(6480 / TwipsPerPixel, 5520 / TwipsPerPixel, 1995 / TwipsPerPixel,
                          330 / TwipsPerPixel);
    // A child added to a window already on screen stays hidden until it is shown.
    m_button->show();
    connect(m_button, &QPushButton::clicked, this, &TextAppearanceButton::edit);
}

void TextAppearanceButton::edit()
{
    const ReadingViewSettings before = ReadingViewSettings::read(m_iniPath);
    // The empty braces mean no preview; a cancelled dialog hands back the settings it was given.
    const ReadingViewSettings chosen = TextAppearanceDialog::edit(before, {}, &m_options);
    if (!chosen.sameLook(before))
        chosen.write(m_iniPath);
}
