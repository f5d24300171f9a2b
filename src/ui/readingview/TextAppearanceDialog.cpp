// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/readingview/TextAppearanceDialog.h"

#include "ui/readingview/TextAppearance.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>

using namespace Qt::Literals::StringLiterals;

// Shows the reading view's settings as a form and hands back the edited copy. The constructor
// fills the controls from the settings and then connects them to changed(), which passes the
// form's current state to the preview. settings() goes the other way, from controls to a settings
// object. edit() wraps it all in a modal run and, after a cancel, sends the first settings through
// the preview again.
TextAppearanceDialog::TextAppearanceDialog(const ReadingViewSettings& settings, Preview preview,
                                           QWidget* parent)
    : QDialog(parent), m_settings(settings), m_preview(std::move(preview))
{
    setObjectName(u"frmAspettoTesto"_s);
    setWindowTitle(u"Aspetto del testo"_s);
    auto* form = new QFormLayout(this);

    m_capitals = new QCheckBox(u"STAMPATO &MAIUSCOLO"_s, this);
    m_capitals->setObjectName(u"chkMaiuscolo"_s);
    m_capitals->setToolTip(u"Il testo si vede in stampato maiuscolo; la voce non cambia"_s);
    m_capitals->setChecked(settings.capitals);
    form->addRow(m_capitals);

    m_syllables = new QCheckBox(u"Parole divise in &sillabe (due colori)"_s, this);
    m_syllables->setObjectName(u"chkSillabe"_s);
    m_syllables->setChecked(settings.syllables);
    form->addRow(m_syllables);

    m_dyslexia = new QCheckBox(u"Carattere per la &dislessia (OpenDyslexic)"_s, this);
    m_dyslexia->setObjectName(u"chkDislessia"_s);
    m_dyslexia->setChecked(settings.dyslexiaFont);
    // Greyed out but still ticked if the setting was on, so settings() returns the stored choice
    // unchanged on a machine without the font.
    if (!TextAppearance::dyslexiaFontInstalled()) {
        m_dyslexia->setEnabled(false);
        m_dyslexia->setToolTip(u"Il carattere OpenDyslexic non è installato "
                               u"(pacchetto fonts-opendyslexic)"_s);
    }
    form->addRow(m_dyslexia);

    m_letters = new QComboBox(this);
    m_letters->setObjectName(u"cboSpazioLettere"_s);
    m_letters->addItems({u"Normale"_s, u"Largo"_s, u"Più largo"_s});
    // The item's index is the stored value, so the order of the items must follow the table in
    // TextAppearance::font(): 0, 1, 2 for 100, 112, 125 percent.
    m_letters->setCurrentIndex(settings.letterSpacing);
    form->addRow(u"Spazio tra le &lettere:"_s, m_letters);

    m_lines = new QComboBox(this);
    m_lines->setObjectName(u"cboSpazioRighe"_s);
    m_lines->addItems({u"Singolo"_s, u"Uno e mezzo"_s, u"Doppio"_s});
    // Same rule as above, with the heights of TextAppearance::lineHeightPercent().
    m_lines->setCurrentIndex(settings.lineSpacing);
    form->addRow(u"Spazio tra le &righe:"_s, m_lines);

    m_size = new QSpinBox(this);
    m_size->setObjectName(u"spnGrandezza"_s);
    // Set before the value, because a spin box cuts a value to the range it has at that moment.
    m_size->setRange(ReadingViewSettings::TextSizeMin, ReadingViewSettings::TextSizeMax);
    m_size->setSuffix(u" punti"_s);
    m_size->setValue(settings.textSize);
    form->addRow(u"&Grandezza del testo:"_s, m_size);

    m_colours = new QComboBox(this);
    m_colours->setObjectName(u"cboColori"_s);
    m_colours->addItems({u"Bianco"_s, u"Crema"_s, u"Azzurro"_s, u"Scuro, testo chiaro"_s});
    // The items stand in the order of TextAppearance::scheme(), whose index this is.
    m_colours->setCurrentIndex(settings.colours);
    form->addRow(u"&Colori:"_s, m_colours);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(u"Annulla"_s);
    form->addRow(buttons);
    // These two slots end exec() in edit() with Accepted or Rejected.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // Connected last, so filling in the controls above doesn't set off a preview for each value.
    for (QCheckBox* box : {m_capitals, m_syllables, m_dyslexia})
        connect(box, &QCheckBox::toggled, this, &TextAppearanceDialog::changed);
    for (QComboBox* box : {m_letters, m_lines, m_colours})
        connect(box, &QComboBox::currentIndexChanged, this, &TextAppearanceDialog::changed);
    connect(m_size, &QSpinBox::valueChanged, this, &TextAppearanceDialog::changed);
}

ReadingViewSettings TextAppearanceDialog::settings() const
{
    // Starts from the settings given, so a field that has no control here keeps its value.
    ReadingViewSettings settings = m_settings;
    settings.capitals = m_capitals->isChecked();
    settings.syllables = m_syllables->isChecked();
    settings.dyslexiaFont = m_dyslexia->isChecked();
    settings.letterSpacing = m_letters->currentIndex();
    settings.lineSpacing = m_lines->currentIndex();
    settings.textSize = m_size->value();
    settings.colours = m_colours->currentIndex();
    return settings;
}

void TextAppearanceDialog::changed()
{
    // The preview may be empty, and calling an empty std::function throws.
    if (m_preview)
        m_preview(settings());
}

ReadingViewSettings TextAppearanceDialog::edit(const ReadingViewSettings& settings,
                                               const Preview& preview, QWidget* parent)
{
    // The dialog takes its own copy of the preview, so the one passed in can still be called after
    // the dialog has closed.
    TextAppearanceDialog dialog(settings, preview, parent);
    if (dialog.exec() == QDialog::Accepted)
        return dialog.settings();
    // Cancelling comes too late for the previews already shown, so one more call with the old
    // settings undoes them.
    if (preview)
        preview(settings);
    return settings;
}
