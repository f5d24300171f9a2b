// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/MainWindowControls.h"

#include "ui/Twips.h"
#include "ui/mainwindow/CharacterBackdrop.h"
#include "ui/mainwindow/MainWindowAccessibility.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/SelectionKeeper.h"
#include "ui/mainwindow/TextProgressBar.h"
#include "ui/mainwindow/VolumeBar.h"
#include "ui/mainwindow/WindowBackdrop.h"

#include <QAction>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Sizes are fractional points, such as 11.25, hence setPointSizeF.
QFont arial(double points, bool bold = false)
{
    QFont font(u"Arial"_s);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Places a control by its design values in twips, counted from the inside of its container's
// border.
template <typename Control>
Control* place(Control* control, int left, int top, int width, int height)
{
    // The parent must already be set and have its final frame style, since the border is measured
    // now. A QLabel is a QFrame too, so children of a label are also counted from inside its
    // border; with any other parent the origin is (0, 0).
    const QPoint origin = [&] {
        if (const auto* frame = qobject_cast<QFrame*>(control->parentWidget()))
            return frame->contentsRect().topLeft();
        return QPoint();
    }();
    // At 15 twips to the pixel, picContainer's 150, 150, 9135, 6735 become 10, 10, 609, 449.
    control->setGeometry(origin.x() + left / TwipsPerPixel, origin.y() + top / TwipsPerPixel,
                         width / TwipsPerPixel, height / TwipsPerPixel);
    return control;
}

// Returns the control with its own type, so that creating, naming and placing can be nested in one
// expression.
template <typename Control> Control* named(Control* control, const QString& name)
{
    control->setObjectName(name);
    return control;
}

QLabel* picture(QWidget* parent, const QString& name, const QString& iconPath)
{
    auto* label = named(new QLabel(parent), name);
    // The 32-pixel picture matches the 480 twips its labels are given, so it is not cut off.
    label->setPixmap(QIcon(iconPath).pixmap(32, 32));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A one-pixel line drawn as a filled strip.
QWidget* line(QWidget* parent, const QString& name, const QColor& colour)
{
    auto* strip = named(new QWidget(parent), name);
    // A plain child widget does not paint its palette's background unless told to; without this
    // the line would be invisible.
    strip->setAutoFillBackground(true);
    QPalette palette = strip->palette();
    palette.setColor(QPalette::Window, colour);
    strip->setPalette(palette);
    return strip;
}

QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QFont& font,
                    const QString& toolTip = {})
{
    auto* push = named(new QPushButton(caption, parent), name);
    push->setFont(font);
    push->setToolTip(toolTip);
    // Inside a dialog a push button is auto-default and could answer Enter pressed elsewhere; this
    // turns that off.
    push->setAutoDefault(false);
    return push;
}

// Changes one role in a copy of the widget's palette, for the active, inactive and disabled states
// alike. Other roles stay, so calls for Base and Text can follow each other.
void setColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

} // namespace

// The order of creation is also the stacking order: a later sibling lies over an earlier one, so
// moving a block can hide a control. The widgets belong to their Qt parents; the members are plain
// pointers, valid only while the window's children live.
MainWindowControls::MainWindowControls(QWidget* window)
{
    // Taken once from the window's palette; a later change of palette does not reach the colours
    // set from these.
    const QColor windowBackground = window->palette().color(QPalette::Base);
    const QColor buttonShadow = window->palette().color(QPalette::Dark);
    const QColor buttonHighlight = window->palette().color(QPalette::Light);

    backdrop = new WindowBackdrop(window);

    picContainer = named(new QFrame(window), u"picContainer"_s);
    place(picContainer, 150, 150, 9135, 6735);

    // Pictures, shapes and lines lie under the controls that have windows of their own.
    Shape1 = named(new QWidget(picContainer), u"Shape1"_s);
    Shape1->setAutoFillBackground(true);
    setColour(Shape1, QPalette::Window, QColor(128, 128, 128));
    // Same size as picAgent but 6 pixels further right and down (14 against 8). Being made earlier
    // it lies beneath, and shows as a grey shadow along two edges.
    place(Shape1, 210, 210, 2655, 3135);

    lblSfondoPergamena = named(new QLabel(picContainer), u"lblSfondoPergamena"_s);
    lblSfondoPergamena->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblSfondoPergamena->setAutoFillBackground(true);
    setColour(lblSfondoPergamena, QPalette::Window, windowBackground);
    place(lblSfondoPergamena, 3600, 510, 5085, 3000);

    Line1 = {line(picContainer, u"Line1_0"_s, buttonShadow),
             line(picContainer, u"Line1_1"_s, buttonHighlight)};
    // A dark line at y 400 and a light one at 401, both 590 pixels wide, read together as an
    // engraved groove above the bottom row.
    Line1[0]->setGeometry(120 / TwipsPerPixel, 6000 / TwipsPerPixel, (8970 - 120) / TwipsPerPixel,
                          1);
    Line1[1]->setGeometry(120 / TwipsPerPixel, 6015 / TwipsPerPixel, (8970 - 120) / TwipsPerPixel,
                          1);

    Image4 =
        place(picture(picContainer, u"Image4"_s, u":/icons/tools.svg"_s), 3750, 6120, 480, 480);
    Image3 = place(picture(picContainer, u"Image3"_s, u":/icons/exit.svg"_s), 7425, 6120, 480, 480);
    Image1 = place(picture(picContainer, u"Image1"_s, u":/icons/info.svg"_s), 5640, 6120, 480, 480);
    Image2 = {place(picture(picContainer, u"Image2_0"_s, u":/icons/speaker_small.svg"_s), 0, 6120,
                    480, 480),
              place(picture(picContainer, u"Image2_1"_s, u":/icons/speaker_large.svg"_s), 2160,
                    6120, 480, 480)};

    Hvolume = named(new VolumeBar(picContainer), u"Hvolume"_s);
    // Fits between the loudspeakers: the small one ends at x 32, where the bar begins; the bar
    // ends at 137 and the large one starts at 144.
    place(Hvolume, 480, 6120, 1575, 450);

    picBottomPergamena = named(new QLabel(picContainer), u"picBottomPergamena"_s);
    picBottomPergamena->setPixmap(QPixmap(u":/pictures/pergamena_bottom.png"_s));
    picBottomPergamena->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(picBottomPergamena, 3195, 3495, 5655, 495);

    // It sizes itself to its picture.
    picTopPergamena = named(new QLabel(picContainer), u"picTopPergamena"_s);
    picTopPergamena->setPixmap(QPixmap(u":/pictures/pergamena_top.png"_s));
    place(picTopPergamena, 3585, 120, 5310, 405);
    // If the picture did not load, the design size of 354 by 27 stays; resizing to an empty
    // picture would hide the label along with the instructions inside it.
    if (!picTopPergamena->pixmap().isNull())
        picTopPergamena->resize(picTopPergamena->pixmap().size());

    // A child of the top parchment, so it moves with it and its place is counted from there.
    lblistruzioni =
        named(new QLabel(u"Seleziona dalla lista il testo da leggere..."_s, picTopPergamena),
              u"lblistruzioni"_s);
    lblistruzioni->setFont(arial(11.25));
    lblistruzioni->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setColour(lblistruzioni, QPalette::WindowText, QColor(128, 0, 0));
    place(lblistruzioni, 600, 60, 4455, 375);

    txtTestoLetto = named(new QTextEdit(picContainer), u"txtTestoLetto"_s);
    txtTestoLetto->setReadOnly(true);
    txtTestoLetto->setFrameStyle(QFrame::NoFrame);
    // Permanently shown, so the width for the text does not change, and the lines do not wrap
    // anew, when the text grows past the box.
    txtTestoLetto->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtTestoLetto->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtTestoLetto->setLineWrapMode(QTextEdit::WidgetWidth);
    txtTestoLetto->setFont(arial(14.25));
    setColour(txtTestoLetto, QPalette::Base, Qt::white);
    setColour(txtTestoLetto, QPalette::Text, Qt::black);
    {
        // Centring is set on the document, so paragraphs without an alignment of their own follow
        // it. As there is no horizontal scroll bar, a word longer than the line must be allowed to
        // break anywhere.
        QTextOption centred(Qt::AlignHCenter);
        centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        txtTestoLetto->document()->setDefaultTextOption(centred);
    }
    place(txtTestoLetto, 4440, 600, 4845, 3000);

    picAgent = named(new CharacterBackdrop(picContainer), u"picAgent"_s);
    place(picAgent, 120, 120, 2655, 3135);

    cmdLeggiFile = button(picContainer, u"cmdLeggiFile"_s, u"Leggi"_s, arial(9.75));
    // Nothing is selected yet; MainWindowCharacter::selectFirstFile() enables it once the list has
    // a row.
    cmdLeggiFile->setEnabled(false);
    place(cmdLeggiFile, 120, 3480, 2670, 495);

    fileLista = named(new QListWidget(picContainer), u"fileLista"_s);
    fileLista->setFont(arial(12));
    fileLista->setSelectionMode(QAbstractItemView::SingleSelection);
    new SelectionKeeper(fileLista);
    place(fileLista, 4200, 510, 5085, 3000);

    picCommand = named(new QFrame(picContainer), u"picCommand"_s);
    // Must come before the children are placed: place() measures this border, and a style set
    // later would leave them shifted by its width.
    picCommand->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    place(picCommand, 120, 4200, 8850, 1695);

    Image6 = place(picture(picCommand, u"Image6"_s, u":/icons/books.svg"_s), 8220, 1080, 480, 480);
    Line2 = line(picCommand, u"Line2"_s, Qt::black);
    // Adds the border by hand as place() does. The line shares the left edge (8160) and the width
    // (600) of the sentence count.
    Line2->setGeometry(picCommand->contentsRect().left() + 8160 / TwipsPerPixel,
                       picCommand->contentsRect().top() + 360 / TwipsPerPixel,
                       (8760 - 8160) / TwipsPerPixel, 1);

    lbCountFrasi = named(new QLabel(u"0"_s, picCommand), u"lbCountFrasi"_s);
    lbCountFrasi->setFont(arial(8.25, true));
    lbCountFrasi->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setColour(lbCountFrasi, QPalette::WindowText, Qt::black);
    place(lbCountFrasi, 8160, 150, 600, 375);

    imgProgressBar = named(new QLabel(picCommand), u"imgProgressBar"_s);
    imgProgressBar->setPixmap(QIcon(u":/icons/103.svg"_s).pixmap(32, 32));
    place(imgProgressBar, 8280, 600, 480, 480);

    picProgress = named(new TextProgressBar(picCommand), u"picProgress"_s);
    place(picProgress, 180, 600, 7950, 405);

    PicScrollString = named(new SeekBar(picCommand), u"PicScrollString"_s);
    // Same left edge and width as picProgress, so the two bars line up, with 5 pixels between
    // them.
    place(PicScrollString, 180, 270, 7950, 255);

    const QFont buttonFont = arial(9.75, true);
    // The position in this list is the button's number: MainWindowKeyboard uses ReadingButton
    // values as indexes into it, so the order must not change. Where a button stands is set by
    // buttonLefts instead.
    cmdControl = {
        button(picCommand, u"cmdControl_0"_s, u"Pausa"_s, buttonFont, u"sospende la lettura"_s),
        button(picCommand, u"cmdControl_1"_s, u"Riprendi"_s, buttonFont, u"riprende la lettura"_s),
        button(picCommand, u"cmdControl_2"_s, u"Indietro"_s, buttonFont, u"frase precedente"_s),
        button(picCommand, u"cmdControl_3"_s, u"Termina"_s, buttonFont, u"termina la lettura"_s),
        button(picCommand, u"cmdControl_4"_s, u"Avanti"_s, buttonFont, u"frase successiva"_s),
    };
    // Indexed like cmdControl, not from left to right. Avanti (3510) stands between Riprendi
    // (1860) and Indietro (5160); the tab order follows the same sequence. Lefts are 1650 twips
    // apart, 110 pixels, for buttons 89 wide.
    const int buttonLefts[5] = {210, 1860, 5160, 6810, 3510};
    for (int i = 0; i < 5; ++i) {
        place(cmdControl[i], buttonLefts[i], 1095, 1335, 495);
        cmdControl[i]->setEnabled(i == 4); // as designed; the load disables all five
    }

    lblProgressString = named(new QLabel(picCommand), u"lblProgressString"_s);
    lblProgressString->setFrameStyle(QFrame::Box | QFrame::Plain);
    lblProgressString->setAlignment(Qt::AlignCenter);
    lblProgressString->setAutoFillBackground(true);
    setColour(lblProgressString, QPalette::Window, window->palette().color(QPalette::ToolTipBase));
    setColour(lblProgressString, QPalette::WindowText,
              window->palette().color(QPalette::ToolTipText));
    place(lblProgressString, 240, 0, 855, 240);
    // Hidden explicitly, since a child made before its window is shown would otherwise appear with
    // it.
    lblProgressString->hide();

    cmdOpzioni = button(picContainer, u"cmdOpzioni"_s, u"Opzioni"_s, arial(9),
                        u"Apre la finestra delle opzioni"_s);
    place(cmdOpzioni, 4320, 6120, 900, 450);
    cmdAbout = button(picContainer, u"cmdAbout"_s, u"?"_s, arial(14.25), u"Informazioni"_s);
    place(cmdAbout, 6120, 6120, 900, 450);
    cmdEsci = button(picContainer, u"cmdEsci"_s, u"Esci"_s, arial(9.75), u"Chiude il programma"_s);
    place(cmdEsci, 7920, 6120, 900, 450);

    // Having the window as parent only settles ownership; the menu is in no menu bar and opens as
    // a popup, as MainWindowKeyboard does over the file list.
    MainMenu = named(new QMenu(u"Link"_s, window), u"MainMenu"_s);
    menulink = MainMenu->addAction(u"Crea un link sul desktop"_s);
    menulink->setObjectName(u"menulink"_s);

    // Last, because it is handed this object and needs the controls to exist.
    PrepareMainWindowAccessibility(*window, *this);
}

// These numbers are pixels inside picContainer, not twips, and are absolute, so calling it again
// changes nothing. The list and the sentence box leave their design places here: the list moves
// from x 280 to 240, the box from 296 to 248.
void MainWindowControls::ArrangeParchment()
{
    picTopPergamena->move(239, 8);
    picBottomPergamena->move(213, 233);
    fileLista->setGeometry(240, 34, 339, 200);
    // Both share top and height, as they take turns in one place; the box is 8 pixels narrower on
    // each side (248 to 571 inside 240 to 579).
    txtTestoLetto->setGeometry(248, 34, 323, 200);
    lblSfondoPergamena->setGeometry(240, 34, lblSfondoPergamena->width(), 200);
}
