// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/frmOpzioni.h"

#include "core/settings/OptionsReader.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsWriter.h"
#include "ui/Twips.h"
#include "ui/accessibility/AccessibleControls.h"
#include "ui/accessibility/FocusRing.h"
#include "ui/options/DrawDropShadow.h"
#include "ui/options/HandCursor.h"
#include "ui/options/PlaceControl.h"
#include "ui/options/ReadingOptionsPanel.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDir>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the Options dialog at fixed places, fills it from the settings file and writes it back on
// request. The constructor makes the controls, connects their changes and then loads the values,
// so loading switches "Applica" on and Form_Load switches it off again at its end. Saving collects
// the state through controlValues() and the reading panel's options() and gives both to
// SaveOptions, with the IniManager that Form_Load set up. Every way of closing passes through
// done(), which drops that manager.
QFont arial(double points)
{
    QFont font(u"Arial"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    return font;
}

// The style hint lets Qt fall back on another sans-serif face where this family is not installed.
QFont msSansSerif()
{
    QFont font(u"MS Sans Serif"_s);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    return font;
}

// Used for the titles and for the font-size box. Word wrap lets a long caption take two lines when
// its rectangle is high enough, as with Label4.
QLabel* centredLabel(QWidget* parent, const QString& objectName, const QString& caption,
                     const QRect& geometry)
{
    QLabel* label = place<QLabel>(parent, objectName, caption, geometry);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// Gives each member of a control array its object name: ("optChar", 2) becomes "optChar_2".
QString indexed(const QString& name, int index)
{
    return name + u'_' + QString::number(index);
}

// Entry i belongs to IconTops[i] and to frame i of frameGeometries(); the three lists must keep
// the same order.
const QString OptionsIcons[6] = {
    u":/icons/options_balloon.svg"_s,    u":/icons/options_skip.svg"_s,
    u":/icons/options_delimiters.svg"_s, u":/icons/options_font.svg"_s,
    u":/icons/options_fullscreen.svg"_s, u":/icons/options_character.svg"_s,
};
// In twips, unlike ReadingIconPlaces. Each icon starts a little above its frame: the first at 75
// for a frame at 240, the last at 4500 for one at 4680.
constexpr int IconTops[6] = {75, 1110, 1905, 2880, 3825, 4500};
// The reading frame's icons: the first astride its top-left corner, as the other frames have
// theirs; the others inside it, left of the speed and pause titles and above the highlight
// switch, where nothing else is (pixels from the frame's top-left corner).
const QString ReadingIcons[4] = {u":/icons/options_paragraphs.svg"_s,
                                 u":/icons/options_speed.svg"_s, u":/icons/options_pause.svg"_s,
                                 u":/icons/options_highlight.svg"_s};
constexpr QPoint ReadingIconPlaces[4] = {{-16, -10}, {8, 100}, {8, 176}, {8, 252}};

} // namespace

// Built at the first call and kept for the rest of the program, so the reference stays valid. The
// controls do not take their places from here: createControls() has its own numbers, and moving a
// frame means moving its controls and its icon too.
const std::array<QRect, 6>& frmOpzioni::frameGeometries()
{
    static const std::array<QRect, 6> frames{
        twipsRect(240, 240, 3975, 855),  twipsRect(240, 1320, 3975, 495),
        twipsRect(240, 2040, 3975, 735), twipsRect(240, 3000, 3975, 735),
        twipsRect(240, 3960, 3975, 495), twipsRect(240, 4680, 3975, 615),
    };
    return frames;
}

// The state is copied, so later changes in the caller's ProgramState do not reach an open window.
// The order of the calls matters: groupAndName() and connectChanges() use the pointers that
// createControls() fills, and Form_Load() relies on the connections.
frmOpzioni::frmOpzioni(const ProgramState& state, QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_state(state)
{
    setObjectName(u"frmOpzioni"_s);
    setWindowTitle(u"Opzioni"_s);
    setWindowIcon(QIcon(u":/icons/app.svg"_s));
    // Set before the children are made; they inherit it, except where a control is given a font of
    // its own.
    setFont(arial(8.25));
    // The width is the reading frame's right edge plus the margin used on the left: 4500 + 3975 +
    // 240 = 8715.
    setFixedSize(px(8715), px(5940)); // the reading frame stands right of the others
    AccessibleControls::install();
    createIcons();
    createControls();
    createReadingIcons();
    groupAndName();
    connectChanges();
    Form_Load();
    FocusRing::install(*this);
}

frmOpzioni::~frmOpzioni() = default;

// Made before the other controls, so where an icon and a later control overlap, the control lies
// on top.
void frmOpzioni::createIcons()
{
    for (int i = 0; i < 6; ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(u"Image"_s + QString::number(i + 1));
        image->setGeometry(0, px(IconTops[i]), 32, 32);
        image->setPixmap(QIcon(OptionsIcons[i]).pixmap(32, 32));
        // The picture adds nothing to the captions, so assistive technology is told to pass over
        // it.
        AccessibleControls::markDecorative(image);
    }
}

// Made after the reading frame, so that they lie over its edge.
void frmOpzioni::createReadingIcons()
{
    const QRect frame = ReadingOptionsPanel::frameGeometry();
    for (int i = 0; i < 4; ++i) {
        auto* image = new QLabel(this);
        image->setObjectName(u"ImageLettura"_s + QString::number(i + 1));
        // The places are offsets in pixels from the frame's corner, so these icons move with the
        // frame. The first, at (-16, -10), has half its 32 pixels of width outside the left edge.
        image->setGeometry(QRect(frame.topLeft() + ReadingIconPlaces[i], QSize(32, 32)));
        image->setPixmap(QIcon(ReadingIcons[i]).pixmap(32, 32));
        AccessibleControls::markDecorative(image);
    }
}

void frmOpzioni::groupAndName()
{
    // Each set of option buttons is a group of its own: arrows move only inside it.
    auto* lines = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        lines->addButton(optLineBallon[i]);
        // The visible caption is a bare number. Index 0 needs the singular "riga"; index 1 becomes
        // "2 righe nel fumetto".
        optLineBallon[i]->setAccessibleName(i == 0 ? u"1 riga nel fumetto"_s
                                                   : u"%1 righe nel fumetto"_s.arg(i + 1));
    }
    auto* characters = new QButtonGroup(this);
    for (QRadioButton* character : optChar)
        characters->addButton(character);
    // In the order of the indices, not of the screen: index 1 is the dash and index 2 the colon,
    // as in tokenCaptions.
    const QString separatorNames[3] = {u"punto e virgola"_s, u"trattino"_s, u"due punti"_s};
    for (int i = 0; i < 3; ++i)
        ChkToken[i]->setAccessibleName(separatorNames[i]);
    ChkTokenDefault[0]->setAccessibleName(u"a capo"_s);
    ChkTokenDefault[1]->setAccessibleName(u"punto"_s);
    HDimFont->setAccessibleName(u"Dimensioni del font"_s);
    // A QScrollBar has no keyboard focus by default, so Tab would skip the font size.
    HDimFont->setFocusPolicy(Qt::StrongFocus);
    HDimFont->setInvertedControls(false); // Right makes the font larger, as the bar grows
}

// Tab follows the order in which the controls are made unless told otherwise, so moving a block
// here also changes the keyboard's path through the window. Nothing is connected yet, and the
// starting values set here raise no change.
void frmOpzioni::createControls()
{
    chkVisualizzaFumetto = place<QCheckBox>(this, u"chkVisualizzaFumetto"_s,
                                            u"Visualizza il fumetto durante la lettura del testo"_s,
                                            twipsRect(420, 360, 3735, 225));
    chkVisualizzaFumetto->setToolTip(u"Visualizza o nasconde il fumetto"_s);
    centredLabel(this, u"Label4"_s, u"Numero di righe visualizzate nel fumetto"_s,
                 twipsRect(360, 600, 1935, 375));
    // The index counts from 0 and the caption from 1: button 0 reads "1" and stands at 2400,
    // button 2 reads "3" and stands at 2400 + 600 * 2 = 3600.
    for (int i = 0; i < 3; ++i) {
        optLineBallon[i] =
            place<QRadioButton>(this, indexed(u"optLineBallon"_s, i), QString::number(i + 1),
                                twipsRect(2400 + 600 * i, 600, 495, 375));
        optLineBallon[i]->setFont(msSansSerif());
    }

    chkSkipPresentazione = place<QCheckBox>(this, u"chkSkipPresentazione"_s,
                                            u"Salta presentazione e commenti finali "_s,
                                            twipsRect(420, 1440, 3135, 315));

    centredLabel(this, u"Label1"_s, u"Aggiungi altro separatore di stringa"_s,
                 twipsRect(360, 2085, 3735, 255));
    // Left to right the boxes read ";", ":", "-"; their indices are 0, 2, 1.
    const QString tokenCaptions[3] = {u";"_s, u"-"_s, u":"_s};
    // Indexed like the captions, so the dash at 1560 stands right of the colon at 960.
    const int tokenLefts[3] = {420, 1560, 960};
    // Made left to right, so that Tab goes from box to box as they stand.
    for (const int i : {0, 2, 1}) {
        ChkToken[i] = place<QCheckBox>(this, indexed(u"ChkToken"_s, i), tokenCaptions[i],
                                       twipsRect(tokenLefts[i], 2385, 495, 375));
        ChkToken[i]->setFont(arial(14.25));
    }
    // Index 1 is made before index 0 because "." stands to the left of "a capo".
    ChkTokenDefault[1] = place<QCheckBox>(this, indexed(u"ChkTokenDefault"_s, 1), u"."_s,
                                          twipsRect(2760, 2385, 495, 375));
    ChkTokenDefault[1]->setFont(arial(14.25));
    ChkTokenDefault[0] = place<QCheckBox>(this, indexed(u"ChkTokenDefault"_s, 0), u"a capo"_s,
                                          twipsRect(3240, 2385, 855, 375));
    // These two separators are shown as permanently on: ticked, disabled, and left out of
    // controlValues().
    for (QCheckBox* fixed : ChkTokenDefault) {
        fixed->setChecked(true);
        fixed->setEnabled(false);
    }

    centredLabel(this, u"Label5"_s, u"Dimensioni del font  ( 10 \u00f7 20)"_s,
                 twipsRect(360, 3030, 3735, 255));
    HDimFont = new QScrollBar(Qt::Horizontal, this);
    HDimFont->setObjectName(u"HDimFont"_s);
    HDimFont->setGeometry(twipsRect(1200, 3360, 1815, 255));
    // The same limits as in the caption. A saved size outside them is brought to the nearest end
    // by setValue().
    HDimFont->setRange(10, 20);
    HDimFont->setSingleStep(1);
    HDimFont->setPageStep(1);
    // A starting value for the time before Form_Load() shows the saved one.
    HDimFont->setValue(14);
    lblFontSize = centredLabel(this, u"lblFontSize"_s, QString(), twipsRect(3480, 3360, 495, 255));
    lblFontSize->setFrameShape(QFrame::Box);
    lblFontSize->setLineWidth(1);
    lblFontSize->setAutoFillBackground(true);
    QPalette fontSizePalette = lblFontSize->palette();
    // The label fills itself with its Window colour, so it gets the Base colour there to look like
    // a field.
    fontSizePalette.setColor(QPalette::Window, fontSizePalette.color(QPalette::Base));
    lblFontSize->setPalette(fontSizePalette);

    chkFullScreen =
        place<QCheckBox>(this, u"chkFullScreen"_s, u"Visualizza finestra a schermo intero"_s,
                         twipsRect(420, 4080, 3735, 255));

    centredLabel(this, u"Label2"_s, u"Scegli il personaggio da utilizzare per la lettura"_s,
                 twipsRect(360, 4725, 3750, 255));
    // A container for the four character buttons, whose places count from its corner: the button
    // at 960 stands at 360 + 960 = 1320 in the window.
    Picture1 = new QWidget(this);
    Picture1->setObjectName(u"Picture1"_s);
    Picture1->setGeometry(twipsRect(360, 4980, 3735, 255));
    const QString characterCaptions[4] = {u"Merlino"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};
    const int characterLefts[4] = {0, 960, 1920, 2880};
    const int characterWidths[4] = {855, 855, 735, 855};
    for (int i = 0; i < 4; ++i) {
        optChar[i] = place<QRadioButton>(Picture1, indexed(u"optChar"_s, i), characterCaptions[i],
                                         twipsRect(characterLefts[i], 0, characterWidths[i], 255));
    }

    m_readingOptions = new ReadingOptionsPanel(this); // before the buttons, in Tab order
    cmdOK = place<QPushButton>(this, u"cmdOK"_s, u"Ok"_s, twipsRect(240, 5520, 1215, 330));
    cmdOK->setToolTip(u"Applica le modifiche e chiude la finestra"_s);
    cmdAnnulla =
        place<QPushButton>(this, u"cmdAnnulla"_s, u"Annulla"_s, twipsRect(1620, 5520, 1215, 330));
    cmdAnnulla->setToolTip(u"Chiude la finestra e non applica eventuali modifiche"_s);
    cmdApplica =
        place<QPushButton>(this, u"cmdApplica"_s, u"Applica"_s, twipsRect(3000, 5520, 1215, 330));
    cmdApplica->setToolTip(u"Applica le modifiche e lascia aperta la finestra"_s);
    cmdApplica->setEnabled(false);
    // QDialog makes its push buttons automatic defaults, which Enter would press. With both
    // properties off, Enter on a focused button goes on to keyPressEvent(), which ignores it.
    for (QPushButton* button : {cmdOK, cmdAnnulla, cmdApplica}) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }
}

// These signals fire for changes made by code as well as by the user, so anything that sets the
// controls later switches "Applica" on.
void frmOpzioni::connectChanges()
{
    for (QCheckBox* box : {chkVisualizzaFumetto, chkSkipPresentazione, chkFullScreen})
        connect(box, &QCheckBox::toggled, this, &frmOpzioni::enableApplica);
    for (QCheckBox* box : ChkToken)
        connect(box, &QCheckBox::toggled, this, &frmOpzioni::enableApplica);
    for (QRadioButton* button : optLineBallon)
        connect(button, &QRadioButton::toggled, this, &frmOpzioni::enableApplica);
    for (QRadioButton* button : optChar)
        connect(button, &QRadioButton::toggled, this, &frmOpzioni::enableApplica);
    // The box beside the bar follows it while it moves; enableApplica() takes no value, hence the
    // lambda.
    connect(HDimFont, &QScrollBar::valueChanged, this, [this](int value) {
        enableApplica();
        lblFontSize->setText(QString::number(value));
    });
    connect(m_readingOptions, &ReadingOptionsPanel::changed, this, &frmOpzioni::enableApplica);
    connect(cmdOK, &QPushButton::clicked, this, &frmOpzioni::cmdOK_Click);
    connect(cmdApplica, &QPushButton::clicked, this, &frmOpzioni::cmdApplica_Click);
    // Goes straight to QDialog's reject(), which ends in done() without a call to SaveSettings().
    connect(cmdAnnulla, &QPushButton::clicked, this, &frmOpzioni::reject);
}

// Points the manager at the user's file, the defaults file and the section before anything is read
// through it. The same manager is kept for SaveSettings(), so what is saved goes to the file that
// was read.
void frmOpzioni::Form_Load()
{
    SetHandCursor(*this);
    if (!OptionsIniFile)
        OptionsIniFile = std::make_unique<IniManager>();
    OptionsIniFile->setNome(m_state.IniPath);
    OptionsIniFile->setDefaultsFile(m_state.SystemIniPath);
    OptionsIniFile->setSezione(SettingsKeys::OptionsSection);
    showValues(LoadOptionsValues(*OptionsIniFile, m_state.IniPath, m_state.InstalledCharacters,
                                 m_state.KnownCharacters, m_state.CharacterName));
    m_readingOptions->showOptions(ReadingOptions::read(*OptionsIniFile));
    // If the saved size is 14, the bar already has it, valueChanged stays silent and the box would
    // remain empty without this line.
    lblFontSize->setText(QString::number(HDimFont->value()));
    // Must stay last: filling the controls above has triggered enableApplica(), though the user
    // has changed nothing.
    cmdApplica->setEnabled(false);
}

// Writes the values into the controls and marks which characters can be chosen. Indices outside
// the button arrays are skipped, which leaves that group as it was.
void frmOpzioni::showValues(const OptionsValues& values)
{
    chkVisualizzaFumetto->setChecked(values.chkVisualizzaFumetto);
    if (values.optLineBallon >= 0 && values.optLineBallon < 3)
        optLineBallon[values.optLineBallon]->setChecked(true);
    chkSkipPresentazione->setChecked(values.chkSkipPresentazione);
    HDimFont->setValue(values.HDimFont);
    chkFullScreen->setChecked(values.chkFullScreen);
    const std::array<bool, 4> installed =
        EnabledCharacterButtons(m_state.InstalledCharacters, m_state.KnownCharacters);
    for (int i = 0; i < 4; ++i) {
        // Entry i answers for button i, so the buttons, KnownCharacters and this array share one
        // order.
        optChar[i]->setEnabled(installed[i]);
        // A damaged character's button says why it cannot be chosen.
        const QString problem = m_state.DamagedCharacters.value(m_state.KnownCharacters.value(i));
        // The reason is given twice, as a tooltip for the mouse and as a description for assistive
        // technology.
        if (!problem.isEmpty()) {
            optChar[i]->setToolTip(problem);
            optChar[i]->setAccessibleDescription(problem);
        }
    }
    if (values.optChar >= 0 && values.optChar < 4)
        optChar[values.optChar]->setChecked(true);
    for (int i = 0; i < 3; ++i)
        ChkToken[i]->setChecked(values.ChkToken[i]);
}

// Reads the controls and not the file, so it includes changes that have not been applied. It
// leaves out the reading panel, which SaveSettings() asks separately.
OptionsValues frmOpzioni::controlValues() const
{
    OptionsValues values;
    values.chkVisualizzaFumetto = chkVisualizzaFumetto->isChecked();
    // Counting down would let the lowest checked index win; in an exclusive group there is one at
    // most. With none checked, the default of OptionsValues stays.
    for (int i = 2; i >= 0; --i) {
        if (optLineBallon[i]->isChecked())
            values.optLineBallon = i;
    }
    for (int i = 3; i >= 0; --i) {
        if (optChar[i]->isChecked())
            values.optChar = i;
    }
    values.chkSkipPresentazione = chkSkipPresentazione->isChecked();
    values.HDimFont = HDimFont->value();
    values.chkFullScreen = chkFullScreen->isChecked();
    for (int i = 0; i < 3; ++i)
        values.ChkToken[i] = ChkToken[i]->isChecked();
    return values;
}

// An empty function brings back the window's own message box, since SaveSettings() tests it before
// each use.
void frmOpzioni::setMessageFunction(MessageBoxFunction showMessage)
{
    m_showMessage = std::move(showMessage);
}

// The window stays open after a failed save, so the user can try again or give up with
// "Annulla"; nothing they chose is lost silently.
bool frmOpzioni::SaveSettings()
{
    // Without a manager, which is the case once done() has run, there is nothing to write and the
    // call counts as a success. Otherwise the result of SaveOptions decides.
    if (!OptionsIniFile || SaveOptions(*OptionsIniFile, controlValues(),
                                       m_readingOptions->options(), m_state.KnownCharacters))
        return true;
    // Names the file in the platform's own path style, so the user can find the folder to check.
    const QString text =
        u"Non è stato possibile salvare le impostazioni nel file\n%1\n\n"
        u"La cartella potrebbe essere protetta dalla scrittura, oppure il disco è pieno. "
        u"Le impostazioni salvate in precedenza restano come erano."_s.arg(
            QDir::toNativeSeparators(OptionsIniFile->nome()));
    if (m_showMessage)
        m_showMessage(MessageIcon::Warning, text);
    else
        ShowFavolinoMessage(this, MessageIcon::Warning, text);
    return false;
}

// The window closes after a successful save alone; accept() then leads to done().
void frmOpzioni::cmdOK_Click()
{
    if (SaveSettings())
        accept();
}

// After a failed save the button stays enabled, so the same changes can be applied again.
void frmOpzioni::cmdApplica_Click()
{
    if (SaveSettings())
        cmdApplica->setEnabled(false);
}

void frmOpzioni::enableApplica()
{
    cmdApplica->setEnabled(true);
}

// accept(), reject() and the close box all arrive here. The manager goes before the base class
// hides the window and sends its signals, so whoever reacts to the closing finds it already
// released.
void frmOpzioni::done(int result)
{
    OptionsIniFile.reset();
    QDialog::done(result);
}

// QDialog would close on Esc and press a default button on Enter. Accepting the event here also
// stops it from travelling on to a parent widget.
void frmOpzioni::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Enter:
    case Qt::Key_Return:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// Draws all the shadows in one pass before any frame is filled, so the shadow of one frame cannot
// darken its neighbour.
void frmOpzioni::DrawFrameShadows(QPainter& painter) const
{
    for (const QRect& frame : frameGeometries())
        DrawDropShadow(painter, frame);
}

// The shadows lie beneath the frames, the frames beneath the controls that stand on them.
void frmOpzioni::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    DrawFrameShadows(painter);
    const QColor face = palette().color(QPalette::Button);
    const QColor edge = palette().color(QPalette::WindowText);
    painter.setPen(QPen(edge, 0));
    // The reading frame is not among these; its panel paints itself.
    for (const QRect& frame : frameGeometries()) {
        painter.fillRect(frame, face);
        // Made one pixel smaller because an outline reaches one pixel past the given size.
        painter.drawRect(frame.adjusted(0, 0, -1, -1));
    }
    // A dividing line between the lowest frame, which ends at 4680 + 615 = 5295, and the buttons
    // at 5520.
    painter.drawLine(px(240), px(5400), px(4200), px(5400));
}
