// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/about/frmAbout.h"

#include "core/text/JustifiedPrint.h"
#include "ui/Twips.h"
#include "ui/about/AboutLinks.h"
#include "ui/about/ClickableLabel.h"
#include "ui/about/GuideText.h"
#include "ui/accessibility/AccessibleControls.h"
#include "ui/accessibility/FocusRing.h"
#include "ui/options/HandCursor.h"

#include <QFileInfo>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrlQuery>

#include <type_traits>

using namespace Qt::Literals::StringLiterals;

namespace {

// Builds the fixed-size About dialog from child widgets at fixed places and answers their clicks.
// The constructor creates the widgets, then connects them, sets their Tab order and fills in the
// version, so the later steps rely on pointers set by the earlier ones. Web pages and mail go to
// the shell service, which may be absent; printing goes to a surface made by a factory; questions
// and reports all pass through message(). Clicks change one piece of state, ShowingGuide, which
// decides whether the guide text, the printer icon and which of the two help icons are visible.
QFont makeFont(const QString& family, double points, bool bold = false, bool italic = false,
               bool underline = false)
{
    QFont result(family);
    // If the family is not installed, the hint makes Qt choose a sans-serif substitute.
    result.setStyleHint(QFont::SansSerif);
    result.setPointSizeF(points);
    result.setBold(bold);
    result.setItalic(italic);
    result.setUnderline(underline);
    return result;
}

QFont arial(double points, bool bold = false, bool italic = false, bool underline = false)
{
    return makeFont(u"Arial"_s, points, bold, italic, underline);
}

const QColor Blue(0, 0, 255);
const QColor DarkBlue(0, 0, 192);

// Label may be any class that has QLabel's setters and a constructor taking a caption and a
// parent. The parent owns the new widget, so callers may drop the returned pointer. Word wrap is
// on for every caption made here; a caller that needs one line turns it off afterwards.
template <typename Label = QLabel>
Label* label(QWidget* parent, const QString& objectName, const QString& caption,
             const QRect& geometry, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop)
{
    auto* control = new Label(caption, parent);
    control->setObjectName(objectName);
    control->setGeometry(geometry);
    control->setAlignment(alignment);
    control->setWordWrap(true);
    return control;
}

// The palette is copied, changed in one role and set back, so the widget keeps its other colours.
void setTextColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    widget->setPalette(palette);
}

// With the default type the result is a plain picture, marked decorative. With ClickableLabel the
// mark is left out, because a decorative widget would no longer be announced as a link.
template <typename Picture = QLabel>
Picture* picture(QWidget* parent, const QString& objectName, const QString& file,
                 const QRect& geometry)
{
    auto* image = new Picture(parent);
    image->setObjectName(objectName);
    image->setGeometry(geometry);
    image->setAlignment(Qt::AlignCenter);
    // An SVG is rendered through QIcon at 32 by 32 and centred in its geometry; other files are
    // shown at their own size.
    if (file.endsWith(u".svg"_s))
        image->setPixmap(QIcon(file).pixmap(32, 32));
    else
        image->setPixmap(QPixmap(file));
    // A picture that does nothing is decoration, which a screen reader passes over.
    if constexpr (std::is_same_v<Picture, QLabel>)
        AccessibleControls::markDecorative(image);
    return image;
}

// The three rounded frames: the author area, the web links and the guide area.
const QRect AuthorFrame = twipsRect(180, 1560, 4920, 1335);
const QRect LinksFrame = twipsRect(180, 3720, 4920, 1080);
const QRect GuideFrame = twipsRect(240, 6030, 4695, 855);
constexpr qreal FrameCornerRadius = 8.0;

} // namespace

frmAbout::frmAbout(const QVersionNumber& version, QString helpFile, Services services,
                   QWidget* parent)
    : QDialog(parent,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_helpFile(std::move(helpFile)), m_services(std::move(services))
{
    setObjectName(u"frmAbout"_s);
    setWindowTitle(u"Informazioni su ..."_s);
    setWindowIcon(QIcon(u":/icons/app.svg"_s));
    // Set before the children exist and inherited by them: labels given no font of their own, the
    // button and the guide text all use these 8.25 points.
    setFont(arial(8.25));
    setFixedSize(px(5265), px(7440));
    // Comes before any child is created, because Qt keeps the accessible interface it first makes
    // for a widget and would not replace it later.
    AccessibleControls::install();
    createPictures();
    createControls();
    connectClicks();
    setTabOrder();
    // Must follow the creation steps: it dereferences the clickable controls, the guide box and
    // the version label.
    Form_Load(version);
    FocusRing::install(*this);
}

frmAbout::~frmAbout() = default;

// No pointer is kept to these pictures: they are never changed or clicked, and the dialog deletes
// them as its children.
void frmAbout::createPictures()
{
    picture(this, u"Image5"_s, u":/icons/about_left.svg"_s, twipsRect(240, 150, 480, 480));
    picture(this, u"Image4"_s, u":/icons/about_right.svg"_s, twipsRect(4320, 120, 480, 480));
    picture(this, u"Image3"_s, u":/icons/about_author.svg"_s, twipsRect(360, 1680, 480, 480));
    picture(this, u"Image1"_s, u":/icons/about_link.svg"_s, twipsRect(360, 5400, 480, 480));
    picture(this, u"Image2"_s, u":/pictures/mail.png"_s, twipsRect(1440, 1980, 210, 165));
}

// Creation order matters, since a later sibling is stacked above an earlier one: the title must
// follow its shadow, and the guide box comes last so that it covers the labels beneath it. Only
// widgets needed after this method are kept in members.
void frmAbout::createControls()
{
    // The title and its light shadow, up and to the left of it.
    QLabel* titleShadow =
        label(this, u"Label1_1"_s, u"Favolino"_s, twipsRect(0, 120, 5010, 540), Qt::AlignCenter);
    titleShadow->setFont(arial(20.25, true, true));
    setTextColour(titleShadow, palette().color(QPalette::Light));
    // Made after the shadow so that it is painted over it, 30 units further right and down: (30,
    // 150) against (0, 120).
    QLabel* title =
        label(this, u"Label1_0"_s, u"Favolino"_s, twipsRect(30, 150, 5010, 540), Qt::AlignCenter);
    title->setFont(arial(20.25, true, true));
    setTextColour(title, DarkBlue);

    // The caption is a placeholder until Form_Load writes the real version number.
    lblVersione = label(this, u"lblVersione"_s, u"Versione"_s, twipsRect(1200, 720, 2655, 300),
                        Qt::AlignCenter);
    lblVersione->setFont(arial(11.25, true));
    // Without this the label would stay transparent and the blue Window colour set below would not
    // be painted.
    lblVersione->setAutoFillBackground(true);
    QPalette versionColours = lblVersione->palette();
    versionColours.setColor(QPalette::Window, Blue);
    versionColours.setColor(QPalette::WindowText, palette().color(QPalette::HighlightedText));
    lblVersione->setPalette(versionColours);

    label(this, u"Label2"_s, u"Applicazione, per la lettura di testi, ad uso ludico e didattico"_s,
          twipsRect(840, 1080, 3420, 465), Qt::AlignCenter)
        ->setFont(arial(9));

    label(this, u"Label3"_s, u"Un programma del progetto Favolino"_s,
          twipsRect(960, 1740, 3795, 225), Qt::AlignCenter);
    // With no author address the link shows a general caption instead, and mailUrl then gives a
    // mailto URL without a recipient.
    lblMiaEmail = label<ClickableLabel>(this, u"lblMiaEmail"_s,
                                        AboutLinks::AuthorEmail.isEmpty() ? u"Scrivi un'e-mail"_s
                                                                          : AboutLinks::AuthorEmail,
                                        twipsRect(1785, 1950, 2040, 225), Qt::AlignCenter);
    lblMiaEmail->setFont(arial(9, true, false, true));
    lblMiaEmail->setToolTip(u"e-mail"_s);
    setTextColour(lblMiaEmail, Blue);
    label(this, u"Label5"_s, u"Applicazione per sistemi GNU/Linux "_s,
          twipsRect(1020, 2370, 3165, 225), Qt::AlignCenter);

    label(this, u"Label6"_s,
          u"Realizzato dal progetto Favolino e dai suoi collaboratori, con personaggi, "
          u"disegni e testi originali."_s,
          twipsRect(360, 3000, 4575, 615), Qt::AlignCenter)
        ->setFont(arial(8.25, false, true));

    // Three lines of the window font fit the label's height only a little closer together.
    QLabel* visitSites = label(this, u"Label8"_s, QString(), twipsRect(300, 3750, 4695, 495),
                               Qt::AlignHCenter | Qt::AlignTop);
    // QLabel has no setting for line spacing, so the text goes in as markup. It is escaped first,
    // so that no character of it can be read as a tag.
    visitSites->setTextFormat(Qt::RichText);
    visitSites->setText(u"<div style=\"line-height:82%\">%1</div>"_s.arg(
        u"Per ulteriori informazioni sull'utilizzo del programma e su come preparare i testi "
        u"da leggere, consultate la guida:"_s.toHtmlEscaped()));
    lblSitoUno = label<ClickableLabel>(this, u"lblSitoUno"_s, AboutLinks::SiteOneName,
                                       twipsRect(285, 4260, 2325, 435), Qt::AlignCenter);
    lblSitoUno->setFont(makeFont(u"Verdana"_s, 15.75, true, true));
    // Undoes the wrapping that label() turns on, keeping the name on a single line.
    lblSitoUno->setWordWrap(false);
    lblSitoUno->setToolTip(u"La guida di Favolino"_s);
    lblSitoUno->setFrameShape(QFrame::Box);
    lblSitoUno->setAutoFillBackground(true);
    QPalette siteColours = lblSitoUno->palette();
    siteColours.setColor(QPalette::Window, QColor(0xC0, 0xFF, 0xFF));
    siteColours.setColor(QPalette::WindowText, Blue);
    lblSitoUno->setPalette(siteColours);
    imgSitoDue = picture<ClickableLabel>(this, u"imgSitoDue"_s, u":/pictures/site2.png"_s,
                                         twipsRect(2670, 4260, 2325, 435));
    imgSitoDue->setFrameShape(QFrame::Box);
    imgSitoDue->setToolTip(u"La guida di Favolino: come preparare i testi"_s);

    label(this, u"Label7"_s,
          u" Il programma utilizza la tecnologia: personaggi animati di Favolino e sintesi "
          u"vocale eSpeak NG, software libero."_s,
          twipsRect(360, 4920, 4575, 495), Qt::AlignCenter);
    lblSintesiVocale = label<ClickableLabel>(this, u"lblSintesiVocale"_s, AboutLinks::Technology,
                                             twipsRect(1080, 5520, 3495, 255));
    lblSintesiVocale->setFont(arial(8.25, false, false, true));
    lblSintesiVocale->setToolTip(u"La pagina di eSpeak NG"_s);
    setTextColour(lblSintesiVocale, Blue);

    QLabel* guideLabel = label(this, u"Label9"_s, u"Guida all'utilizzo del programma  >"_s,
                               twipsRect(720, 6150, 3135, 255));
    guideLabel->setFont(arial(9.75));
    setTextColour(guideLabel, Blue);
    // The opening and closing icons share one rectangle, so exactly one of them may be visible at
    // a time. Index 0 opens the guide and index 1 closes it; imgHelp_Click relies on these
    // positions.
    imgHelp[0] = picture<ClickableLabel>(this, u"imgHelp_0"_s, u":/icons/help_open.svg"_s,
                                         twipsRect(3840, 6030, 480, 480));
    imgHelp[0]->setToolTip(u"Istruzioni sull'uso del programma"_s);
    imgHelp[1] = picture<ClickableLabel>(this, u"imgHelp_1"_s, u":/icons/help_close.svg"_s,
                                         twipsRect(3840, 6030, 480, 480));
    imgHelp[1]->setToolTip(u"Chiude le istruzioni sull'uso del programma"_s);
    // The closing icon, the printer and the guide box all start hidden, in agreement with
    // ShowingGuide being false.
    imgHelp[1]->hide();
    imgPrinter = picture<ClickableLabel>(this, u"imgPrinter"_s, u":/icons/printer.svg"_s,
                                         twipsRect(4380, 6030, 480, 480));
    imgPrinter->setToolTip(u"Stampa la guida"_s);
    imgPrinter->hide();
    lblVerifica =
        label<ClickableLabel>(this, u"lblVerifica"_s, u"Verifica la voce, l'audio e i personaggi"_s,
                              twipsRect(300, 6525, 4335, 255), Qt::AlignCenter);
    lblVerifica->setFont(arial(8.25, false, false, true));
    lblVerifica->setToolTip(u"Che cosa serve a Favolino per funzionare"_s);
    setTextColour(lblVerifica, Blue);

    Command1 = new QPushButton(u"&Chiudi"_s, this);
    Command1->setObjectName(u"Command1"_s);
    Command1->setGeometry(twipsRect(1980, 6960, 1290, 330));
    Command1->setToolTip(u"Chiude la finestra e ritorna al programma"_s);
    // Return presses this button when the focused control does not use the key itself.
    Command1->setDefault(true);

    // The guide lies over the middle of the window while it is shown.
    txtHelp = new QPlainTextEdit(this);
    txtHelp->setObjectName(u"txtHelp"_s);
    txtHelp->setGeometry(twipsRect(120, 720, 5010, 5175));
    txtHelp->setReadOnly(true);
    txtHelp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtHelp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The guide's CR LF line ends become LF for the text box; imgPrinter_Click turns them back
    // before printing.
    txtHelp->setPlainText(QString(GuideText()).replace(u"\r\n"_s, u"\n"_s));
    // A child made before its window is shown would otherwise appear together with it.
    txtHelp->hide();
}

// Every connection has this dialog as its context, so none of the lambdas can run after it is
// destroyed.
void frmAbout::connectClicks()
{
    // Both icons can share one handler because it flips the state instead of being told which icon
    // was clicked.
    for (ClickableLabel* help : imgHelp)
        connect(help, &ClickableLabel::clicked, this, &frmAbout::imgHelp_Click);
    // Closing through the button gives the same dialog result as Esc, Rejected.
    connect(Command1, &QPushButton::clicked, this, &frmAbout::reject);
    connect(lblMiaEmail, &ClickableLabel::clicked, this, &frmAbout::lblMiaEmail_Click);
    // An empty topic opens the guide at its start.
    connect(lblSitoUno, &ClickableLabel::clicked, this, [this] { showGuidePage({}); });
    connect(imgSitoDue, &ClickableLabel::clicked, this,
            [this] { showGuidePage(AboutLinks::GuideTextsTopic); });
    connect(lblSintesiVocale, &ClickableLabel::clicked, this, [this] {
        // Looked up at each click: a page present on this computer is preferred, as a file URL,
        // and the web address is used only when there is none.
        const QFileInfo local(AboutLinks::TechnologyLocalPage);
        openAddress(local.isFile() ? QUrl::fromLocalFile(local.filePath()).toString()
                                   : AboutLinks::Technology);
    });
    connect(lblVerifica, &ClickableLabel::clicked, this, &frmAbout::lblVerifica_Click);
    connect(imgPrinter, &ClickableLabel::clicked, this, &frmAbout::imgPrinter_Click);
    // The printer looks pressed while the mouse button is held on it.
    connect(imgPrinter, &ClickableLabel::pressed, this,
            [this] { imgPrinter->setFrameShape(QFrame::Box); });
    connect(imgPrinter, &ClickableLabel::released, this,
            [this] { imgPrinter->setFrameShape(QFrame::NoFrame); });
}

// Fills in what depends on the version and on finished controls. The constructor calls it once.
void frmAbout::Form_Load(const QVersionNumber& version)
{
    const QCursor hand = HandCursor();
    for (QWidget* clickable :
         std::initializer_list<QWidget*>{lblMiaEmail, Command1, imgHelp[0], imgHelp[1], imgPrinter,
                                         lblSitoUno, lblSintesiVocale, lblVerifica, imgSitoDue})
        clickable->setCursor(hand);
    // The guide keeps 5 pixels from each edge of its box.
    txtHelp->document()->setDocumentMargin(5);
    // QVersionNumber gives 0 for a part that is not there, so version 2.1 reads "Versione 2.1.0".
    // mailUrl reuses this text in the subject.
    lblVersione->setText(u"Versione %1.%2.%3"_s.arg(version.majorVersion())
                             .arg(version.minorVersion())
                             .arg(version.microVersion()));
    ShowingGuide = false;
}

void frmAbout::setTabOrder()
{
    // As the window reads when the guide is shown: the guide, the links, the icons, "Chiudi".
    const QList<QWidget*> chain{txtHelp,    lblMiaEmail, lblSitoUno, imgSitoDue,  lblSintesiVocale,
                                imgHelp[0], imgHelp[1],  imgPrinter, lblVerifica, Command1};
    // Links neighbours in pairs: ten controls make nine links, the last from lblVerifica to
    // Command1. The QWidget qualifier is required, because this class's own setTabOrder without
    // parameters hides the static function. Hidden controls keep their place in the chain, and Tab
    // skips them.
    for (qsizetype i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain.at(i - 1), chain.at(i));
}

void frmAbout::imgHelp_Click()
{
    // The icon that was pressed gives way to the other one, and so does the keyboard focus.
    const bool hadFocus = imgHelp[0]->hasFocus() || imgHelp[1]->hasFocus();
    // The focus had to be read before this point: hiding the focused icon makes Qt move the focus
    // elsewhere, and hasFocus would then be false for both.
    ShowingGuide = !ShowingGuide;
    imgHelp[0]->setVisible(!ShowingGuide);
    imgHelp[1]->setVisible(ShowingGuide);
    txtHelp->setVisible(ShowingGuide);
    imgPrinter->setVisible(ShowingGuide);
    // Done last, when the new icon is already visible. On opening, ShowingGuide is now true, so
    // index 1 gets the focus. If neither icon had it, the focus is left where it was.
    if (hadFocus)
        imgHelp[ShowingGuide ? 1 : 0]->setFocus(Qt::TabFocusReason);
}

// Built from parts so that QUrl does the encoding. The subject is taken from the label, so it
// agrees with the version on screen, for example "Favolino - Versione 2.1.0".
QUrl frmAbout::mailUrl() const
{
    QUrl url;
    url.setScheme(u"mailto"_s);
    url.setPath(AboutLinks::AuthorEmail);
    QUrlQuery query;
    query.addQueryItem(u"Subject"_s, u"Favolino - "_s + lblVersione->text());
    url.setQuery(query);
    return url;
}

// Without a shell service the click does nothing.
void frmAbout::lblMiaEmail_Click()
{
    if (m_services.shell)
        m_services.shell->openUrl(mailUrl());
}

// An empty address or an absent shell is ignored without a message.
void frmAbout::openAddress(const QString& address)
{
    if (address.isEmpty() || !m_services.shell)
        return;
    m_services.shell->openUrl(QUrl(address));
}

// Opens the help file at the anchor "1010", the value of ComponentsTopic.
void frmAbout::lblVerifica_Click()
{
    showGuidePage(QString::number(ComponentsTopic));
}

void frmAbout::ShowHelpTopic(int topic)
{
    showGuidePage(QString::number(topic));
}

// The file is checked before the shell, so a missing guide is reported even when nothing could
// open it. A directory at that path counts as missing too.
void frmAbout::showGuidePage(const QString& topic)
{
    if (!QFileInfo(m_helpFile).isFile()) {
        message(MessageIcon::Warning, u"Impossibile trovare il file della guida."_s);
        return;
    }
    if (!m_services.shell)
        return;
    // The path is made absolute because a relative one would give a URL that the desktop cannot
    // resolve.
    QUrl page = QUrl::fromLocalFile(QFileInfo(m_helpFile).absoluteFilePath());
    // The topic becomes the part after "#"; when it is empty, no fragment is added.
    if (!topic.isEmpty())
        page.setFragment(topic);
    m_services.shell->openUrl(page);
}

// A failure ends the printing with its error number; only a print that went through is
// reported as sent.
void frmAbout::imgPrinter_Click()
{
    // Compared with Yes and not with No, so that closing the question, which gives Cancel, also
    // stops here.
    if (message(MessageIcon::Question, u"Vuoi stampare la guida del programma?"_s) !=
        QMessageBox::Yes)
        return;
    std::unique_ptr<PrintSurface> printer;
    if (m_services.openDefaultPrinter)
        printer = m_services.openDefaultPrinter();
    // Reached with null when there is no factory or when the factory returns nothing; the printing
    // then ends silently.
    if (!printer)
        return;
    // Setup has to succeed before any text is sent. On each early return the unique_ptr destroys
    // the surface.
    if (const int error = printer->setUp(); error != 0) {
        message(MessageIcon::Critical, QString::number(error));
        return;
    }
    // The text box gives LF line ends, so the CR LF ends of GuideText are restored for the
    // printing function.
    StampaABlocchetto(txtHelp->toPlainText().replace(u"\n"_s, u"\r\n"_s), *printer);
    if (const int error = printer->endDoc(); error != 0) {
        message(MessageIcon::Critical, QString::number(error));
        return;
    }
    message(MessageIcon::Information, u"Stampa inviata alla stampante"_s);
}

// The injected function comes first. An empty one must not be called, since std::function would
// throw, so a real modal box over this window takes its place.
QMessageBox::StandardButton frmAbout::message(MessageIcon icon, const QString& text)
{
    if (m_services.showMessage)
        return m_services.showMessage(icon, text);
    return ShowFavolinoMessage(this, icon, text);
}

// The frames are drawn on the window itself, beneath its labels and pictures.
void frmAbout::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen one pixel wide is centred on its path, so the half-pixel inset keeps the whole stroke
    // inside the frame: a width of 100 is traced from 0.5 to 99.5 and covers 0 to 100.
    auto rounded = [&](const QRect& frame, const QColor& edge, const QBrush& fill) {
        painter.setPen(QPen(edge, 1));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(frame).adjusted(0.5, 0.5, -0.5, -0.5), FrameCornerRadius,
                                FrameCornerRadius);
    };
    rounded(AuthorFrame, palette().color(QPalette::Highlight), Qt::NoBrush);
    rounded(LinksFrame, palette().color(QPalette::WindowText), Qt::NoBrush);
    // The guide frame is the only one with a filled background.
    rounded(GuideFrame, palette().color(QPalette::WindowText),
            palette().color(QPalette::ToolTipBase));

    // Smoothing is turned off so that the two straight lines stay sharp. The grey line with a
    // lighter one just below it looks like a groove across the author frame.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(px(480), px(2265), px(4920), px(2265));
    painter.setPen(QColor(0xE0, 0xE0, 0xE0));
    painter.drawLine(px(480), px(2280), px(4920), px(2280));
}
