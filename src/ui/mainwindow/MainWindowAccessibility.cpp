// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainWindowAccessibility.h"

#include "ui/accessibility/AccessibleControls.h"
#include "ui/accessibility/FocusRing.h"
#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/MainWindowControls.h"
#include "ui/mainwindow/MainWindowKeyboard.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/TextProgressBar.h"
#include "ui/mainwindow/VolumeBar.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Prepares the main window for screen readers and keyboard use. PrepareMainWindowAccessibility()
// runs the steps: it names the controls, marks pictures and lines as decoration, gives the file
// list a stronger selection colour, then adds keyboard handling and the focus ring. The helpers
// work directly on the controls passed in, so these must all have been created by then.
void nameControls(MainWindowControls& c)
{
    c.fileLista->setAccessibleName(u"Seleziona dalla lista il testo da leggere"_s);
    c.txtTestoLetto->setAccessibleName(u"Frase letta"_s);
    c.cmdAbout->setAccessibleName(u"Informazioni"_s);
    // Only a starting value: MainReadingView::setSentenceCounter() rewrites this name whenever the
    // counter changes.
    c.lbCountFrasi->setAccessibleName(u"frase 0 di 0"_s);
    c.PicScrollString->setAccessibleName(u"Posizione nel testo"_s);
    c.picProgress->setAccessibleName(u"Testo letto"_s);
    c.Hvolume->setAccessibleName(u"Volume"_s);
    c.picAgent->setAccessibleName(u"Personaggio"_s);
}

void hideDecoration(MainWindowControls& c)
{
    // The casts give the list a single element type, which a braced list in a range-for needs;
    // Shape1 and Line2 already have it.
    for (QWidget* picture :
         {static_cast<QWidget*>(c.Image1), static_cast<QWidget*>(c.Image3),
          static_cast<QWidget*>(c.Image4), static_cast<QWidget*>(c.Image6),
          static_cast<QWidget*>(c.imgProgressBar), static_cast<QWidget*>(c.picTopPergamena),
          static_cast<QWidget*>(c.picBottomPergamena), static_cast<QWidget*>(c.lblSfondoPergamena),
          c.Shape1, c.Line2})
        AccessibleControls::markDecorative(picture);
    for (QLabel* speaker : c.Image2)
        AccessibleControls::markDecorative(speaker);
    for (QWidget* line : c.Line1)
        AccessibleControls::markDecorative(line);
}

// White on a deep blue (7.6:1), in place of the style's lighter highlight.
void readableSelection(QListWidget* list)
{
    QPalette palette = list->palette();
    // Both groups are set so that the selection looks the same when the window loses the focus.
    // The disabled colours stay as the style has them.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Highlight, QColor(0x1A, 0x4F, 0x8B));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
    }
    // palette is a copy, so nothing changes on screen until it is handed back.
    list->setPalette(palette);
}

} // namespace

// Meant to be called once per window, as each call creates another MainWindowKeyboard.
void PrepareMainWindowAccessibility(QWidget& window, MainWindowControls& controls)
{
    AccessibleControls::install();
    nameControls(controls);
    hideDecoration(controls);
    readableSelection(controls.fileLista);
    new MainWindowKeyboard(window, controls);
    FocusRing::install(window);
}
