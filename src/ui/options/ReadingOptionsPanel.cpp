// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/options/ReadingOptionsPanel.h"

#include "core/settings/SettingsKeys.h"
#include "ui/Twips.h"
#include "ui/options/DrawDropShadow.h"
#include "ui/options/PlaceControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>
#include <QScrollBar>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// The shadow reaches this far right of and below the frame.
constexpr int shadowWidth = 4;

// The bar's value is the index into this list, so its order must follow the bar from slowest to
// fastest: value 0 reads "molto lenta", value 4 "molto veloce".
const QString speedNames[5] = {u"molto lenta"_s, u"lenta"_s, u"normale"_s, u"veloce"_s,
                               u"molto veloce"_s};
// Entry i names the pause in ReadingOptions::pauseSteps[i]. The bar's value picks from both, so a
// step added, dropped or moved there needs the same change here and a new upper limit in
// showPause.
const QString pauseNames[6] = {u"\u00bc di secondo"_s,  u"\u00bd secondo"_s, u"1 secondo"_s,
                               u"1 secondo e \u00bd"_s, u"2 secondi"_s,      u"3 secondi"_s};

QLabel* caption(QWidget* parent, const QString& objectName, const QString& text, int top,
                int height = 255)
{
    QLabel* label = place<QLabel>(parent, objectName, text, twipsRect(120, top, 3735, height));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

// A box beside a bar that shows the bar's value in words, as the font size is shown.
QLabel* valueBox(QWidget* parent, const QString& objectName, int top)
{
    // Starts where the bar ends plus a small gap (120 + 2295 + 105 = 2520) and ends at 3855, level
    // with the right edge of the captions.
    QLabel* box = place<QLabel>(parent, objectName, QString(), twipsRect(2520, top, 1335, 255));
    box->setAlignment(Qt::AlignCenter);
    box->setFrameShape(QFrame::Box);
    box->setLineWidth(1);
    box->setAutoFillBackground(true);
    QPalette palette = box->palette();
    // A label that fills its background uses the Window colour, so that role is given the Base
    // colour to make the box look like an entry field.
    palette.setColor(QPalette::Window, palette.color(QPalette::Base));
    box->setPalette(palette);
    return box;
}

// A bar with one value per named step: 5 steps give the range 0 to 4, and arrow keys and page
// clicks both move by one step.
QScrollBar* stepBar(QWidget* parent, const QString& objectName, const QString& accessibleName,
                    int top, int steps)
{
    auto* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setObjectName(objectName);
    bar->setGeometry(twipsRect(120, top, 2295, 255));
    bar->setRange(0, steps - 1);
    bar->setSingleStep(1);
    bar->setPageStep(1);
    bar->setAccessibleName(accessibleName);
    // A QScrollBar takes no keyboard focus by default; without this, Tab would pass it by.
    bar->setFocusPolicy(Qt::StrongFocus);
    bar->setInvertedControls(false); // Right goes up the scale, as the bar grows
    return bar;
}

} // namespace

// Inside this class the name hides QWidget::frameGeometry(). The frame is as wide as the window's
// other frames and ends level with the lowest of them: 240 + 5055 = 5295 = 4680 + 615.
QRect ReadingOptionsPanel::frameGeometry()
{
    return twipsRect(4500, 240, 3975, 5055);
}

// The controls are made before showOptions() because it writes to all of them. Their signals are
// already connected by then, but no one outside can be listening to changed() yet. The default
// options shown here stand until the owner calls showOptions() with the saved ones.
ReadingOptionsPanel::ReadingOptionsPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(u"fraLettura"_s);
    // The widget is larger than its frame by the shadow's width, since a widget cannot paint
    // outside its own area.
    setGeometry(frameGeometry().adjusted(0, 0, shadowWidth, shadowWidth));
    caption(this, u"lblLettura"_s, u"Lettura ad alta voce"_s, 90);
    createParagraphChoice();
    createSpeedBar();
    createPauseBar();
    chkEvidenziaParola = place<QCheckBox>(this, u"chkEvidenziaParola"_s,
                                          u"Evidenzia nel testo la parola che viene letta"_s,
                                          twipsRect(300, 4320, 3555, 375));
    connect(chkEvidenziaParola, &QCheckBox::toggled, this, &ReadingOptionsPanel::changed);
    showOptions(ReadingOptions());
}

// The index of a button is the number of its ParagraphMode: showOptions() and options() cast
// between the two, so the buttons must keep the order of that enum.
void ReadingOptionsPanel::createParagraphChoice()
{
    caption(this, u"lblParagrafi"_s,
            u"Testi con le righe spezzate: leggi ogni paragrafo di seguito"_s, 480, 435);
    const QString captions[3] = {u"automatico"_s, u"sempre"_s, u"mai"_s};
    // The visible captions are single words that make sense under the title; these names repeat
    // the subject for a listener who hears the button alone.
    const QString names[3] = {u"Paragrafi di seguito: automatico"_s,
                              u"Paragrafi di seguito: sempre"_s,
                              u"Paragrafi di seguito: mai, come una volta"_s};
    const int lefts[3] = {240, 1680, 2880};
    const int widths[3] = {1335, 1095, 855};
    auto* group = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        optParagrafi[i] =
            place<QRadioButton>(this, u"optParagrafi_"_s + QString::number(i), captions[i],
                                twipsRect(lefts[i], 990, widths[i], 255));
        optParagrafi[i]->setAccessibleName(names[i]);
        optParagrafi[i]->setToolTip(
            i == 2 ? u"Ogni a capo chiude la frase, e i punti di numeri e abbreviazioni pure"_s
                   : u"Un a capo in mezzo a una frase si legge come uno spazio"_s);
        group->addButton(optParagrafi[i]);
        // Changing the choice toggles two buttons, the one switched off and the one switched on,
        // so changed() goes out twice for one click.
        connect(optParagrafi[i], &QRadioButton::toggled, this, [this] {
            tabToTheChosenParagraphButton();
            Q_EMIT changed();
        });
    }
}

// Tab enters the group on its chosen button and the arrows move inside it, from the first Tab
// on (Qt does so itself only once a button of the group has had the focus).
void ReadingOptionsPanel::tabToTheChosenParagraphButton()
{
    for (QRadioButton* button : optParagrafi) {
        const Qt::FocusPolicy policy = button->focusPolicy();
        // Just the Tab bit is switched; the other bits of the policy stay, so an unchosen button
        // can still be clicked.
        button->setFocusPolicy(button->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                   : Qt::FocusPolicy(policy & ~Qt::TabFocus));
    }
}

void ReadingOptionsPanel::createSpeedBar()
{
    caption(this, u"lblTitoloVelocita"_s, u"Velocit\u00e0 della voce"_s, 1650);
    HVelocita = stepBar(this, u"HVelocita"_s, u"Velocit\u00e0 della voce"_s, 1980, 5);
    lblVelocita = valueBox(this, u"lblVelocita"_s, 1980);
    // Runs for the user's moves and for setValue() alike, but not when the value stays the same.
    connect(HVelocita, &QScrollBar::valueChanged, this, [this](int step) {
        showSpeed(step);
        Q_EMIT changed();
    });
}

void ReadingOptionsPanel::createPauseBar()
{
    caption(this, u"lblTitoloPausa"_s, u"Pausa tra una frase e l'altra"_s, 2790);
    // The range comes from the number of pauses in ReadingOptions, which keeps each value of the
    // bar a valid index for options().
    HPausa = stepBar(this, u"HPausa"_s, u"Pausa tra le frasi"_s, 3120,
                     static_cast<int>(ReadingOptions::pauseSteps.size()));
    lblPausa = valueBox(this, u"lblPausa"_s, 3120);
    connect(HPausa, &QScrollBar::valueChanged, this, [this](int step) {
        showPause(step);
        Q_EMIT changed();
    });
}

void ReadingOptionsPanel::showSpeed(int step)
{
    // The clamp keeps the index inside the five names whatever step is passed.
    lblVelocita->setText(speedNames[std::clamp(step, 0, 4)]);
}

void ReadingOptionsPanel::showPause(int step)
{
    lblPausa->setText(pauseNames[std::clamp(step, 0, 5)]);
}

// Puts the options into the controls, bringing values outside the scales back to the nearest end.
// Each control that really changes emits changed(), so an owner that tracks edits has to reset its
// own mark afterwards.
void ReadingOptionsPanel::showOptions(const ReadingOptions& options)
{
    const int paragraphs = std::clamp(static_cast<int>(options.paragraphs), 0, 2);
    optParagrafi[paragraphs]->setChecked(true);
    // The bar counts from 0 while the rate counts from SpeechRateMin: the lowest rate becomes 0,
    // the next one 1. options() adds the same number back.
    HVelocita->setValue(std::clamp(options.speechRate, SettingsLimits::SpeechRateMin,
                                   SettingsLimits::SpeechRateMax) -
                        SettingsLimits::SpeechRateMin);
    // A pause that is not one of the steps is not kept: options() later returns the pause of the
    // step chosen here.
    HPausa->setValue(ReadingOptions::nearestPauseStep(options.sentencePause));
    chkEvidenziaParola->setChecked(options.highlightWord);
    // Written out here as well because setValue() is silent when the bar already has that value,
    // as with step 0 on a new bar, and the boxes would stay empty.
    showSpeed(HVelocita->value());
    showPause(HPausa->value());
}

// The reverse of showOptions(), read straight from the controls. If no paragraph button were
// checked, the mode would keep the default of ReadingOptions.
ReadingOptions ReadingOptionsPanel::options() const
{
    ReadingOptions options;
    for (int i = 0; i < 3; ++i) {
        if (optParagrafi[i]->isChecked())
            options.paragraphs = static_cast<ParagraphMode>(i);
    }
    options.speechRate = HVelocita->value() + SettingsLimits::SpeechRateMin;
    options.sentencePause = ReadingOptions::pauseSteps.at(static_cast<size_t>(HPausa->value()));
    options.highlightWord = chkEvidenziaParola->isChecked();
    return options;
}

// The frame and its shadow, as the window paints its own frames.
void ReadingOptionsPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painting uses the panel's own coordinates, so the frame starts at (0, 0) and just its size
    // is taken from frameGeometry().
    const QRect frame(QPoint(0, 0), frameGeometry().size());
    DrawDropShadow(painter, frame);
    painter.fillRect(frame, palette().color(QPalette::Button));
    painter.setPen(QPen(palette().color(QPalette::WindowText), 0));
    // An outline is drawn one pixel beyond the given width and height, so the rectangle is made
    // one pixel smaller to keep it on the filled area.
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
}
