// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/mainwindow/frmMain.h"

#include "core/ports/DesktopLauncher.h"
#include "core/ports/ScreenSaverInhibitor.h"
#include "core/settings/SettingsReader.h"
#include "core/startup/ProgramState.h"
#include "core/text/StoryFileTypes.h"
#include "core/volume/clsVolume.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/StoryFileIcons.h"
#include "ui/mainwindow/TextProgressBar.h"
#include "ui/mainwindow/VolumeBar.h"
#include "ui/mainwindow/WindowBackdrop.h"
#include "ui/options/HandCursor.h"
#include "ui/options/UserLexicon.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

// Ties the main window's parts together: the controls, the reading controller, the character, the
// layout and the settings. The constructor only builds and connects; Form_Load then fills the
// list, reads the settings and loads the character, and returns false when that fails. Minimising
// and the options and about windows follow one pattern: pause the reading, hide the character,
// then show it and resume. Form_Unload does its work once, on closing, and sets m_unloading, which
// the code after a modal window tests before it goes on.
frmMain::frmMain(ProgramState& state, MainWindowServices services, QWidget* parent)
    : QWidget(parent), m_state(state), m_services(std::move(services)), m_controls(this),
      m_view(*this, m_controls, m_services.messageBox),
      m_reading(m_view, m_services.readText, m_services.randomInRange),
      m_layout(*this, *m_controls.picContainer, *m_controls.backdrop),
      m_characterLife(*this, m_controls, m_reading, m_state, m_settings, m_iniFile, m_services)
{
    m_reading.setBackgroundRunner(m_services.runInBackground);
    setObjectName(u"frmMain"_s);
    setWindowTitle(u"Favolino"_s);
    setWindowIcon(QIcon(u":/icons/app.svg"_s));
    QFont font(u"Arial"_s);
    font.setPointSizeF(8.25);
    setFont(font);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(MainWindowLayout::NormalWindowSize);
    m_controls.backdrop->setGeometry(rect());
    m_controls.backdrop->lower();

    connect(m_controls.cmdLeggiFile, &QPushButton::clicked, this, &frmMain::cmdLeggiFile_Click);
    connect(m_controls.fileLista, &QListWidget::itemDoubleClicked, this,
            &frmMain::cmdLeggiFile_Click);
    // Mouse presses on a list go to its viewport, not to the list widget itself, so the filter has
    // to sit there.
    m_controls.fileLista->viewport()->installEventFilter(this);
    // The position of a button in cmdControl is cast straight to ReadingButton, so the two orders
    // have to agree.
    for (int index = 0; index < m_controls.cmdControl.size(); ++index)
        connect(m_controls.cmdControl[index], &QPushButton::clicked, this,
                [this, index] { m_reading.cmdControl_Click(ReadingButton(index)); });
    connect(m_controls.PicScrollString, &SeekBar::mousePressed, this,
            [this](double x) { m_reading.SeekMouseDown(x); });
    connect(m_controls.PicScrollString, &SeekBar::mouseMoved, this,
            [this](double x) { m_reading.SeekMouseMove(x); });
    connect(m_controls.PicScrollString, &SeekBar::mouseReleased, this,
            [this](double x) { m_reading.SeekMouseUp(x); });
    connect(m_controls.cmdOpzioni, &QPushButton::clicked, this, &frmMain::cmdOpzioni_Click);
    connect(m_controls.cmdAbout, &QPushButton::clicked, this, &frmMain::cmdAbout_Click);
    connect(m_controls.cmdEsci, &QPushButton::clicked, this, &frmMain::cmdEsci_Click);
    connect(m_controls.menulink, &QAction::triggered, this, &frmMain::menulink_Click);

    // "Opzioni" is the window's Cancel button: Esc presses it.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // click does nothing on a disabled button, so Esc has no effect once AutoStart has disabled
    // "Opzioni".
    connect(escape, &QShortcut::activated, m_controls.cmdOpzioni, &QPushButton::click);
}

// Defined in this file because deleting the clsVolume held by m_volume needs its full type, which
// is included above.
frmMain::~frmMain() = default;

bool frmMain::Form_Load()
{
    fillFileList();
    LoadSettings();
    // A failure returns before the volume is opened and the screen saver is switched off, so
    // neither has been touched.
    if (!m_characterLife.load())
        return false;
    // The character has to be loaded first, as the highlighter follows its agent.
    m_wordHighlighter.follow(m_characterLife.agent());

    m_controls.picContainer->move(MainWindowLayout::NormalPanelPosition);
    m_controls.PicScrollString->resize(ReadingController::BarWidth,
                                       m_controls.PicScrollString->height());
    m_controls.PicScrollString->setStrip(0, -2);
    if (m_settings.FullScreen)
        m_layout.enterFullScreen();
    else if (const QScreen* display = screen())
        move(display->availableGeometry().center() - rect().center());

    m_reading.EnableReadingControls(false);
    m_controls.txtTestoLetto->hide();
    m_view.setSentenceCounter(0, 0);

    SetHandCursor(*this);
    // The list's and the sentence box's own scroll bars keep the ordinary pointer.
    for (QWidget* box : {static_cast<QWidget*>(m_controls.fileLista),
                         static_cast<QWidget*>(m_controls.txtTestoLetto)})
        for (QScrollBar* bar : box->findChildren<QScrollBar*>())
            bar->unsetCursor();
    m_controls.PicScrollString->setCursor(HandCursor());
    m_view.setProgressIcon(102);

    setUpVolume();
    m_reading.setAutoStart(m_state.AutoStart);
    if (m_state.AutoStart) {
        m_settings.SkipComments = true;
        m_reading.setSkipComments(true);
        m_controls.cmdOpzioni->setEnabled(false);
    }
    // Form_Unload switches it on again.
    m_services.screenSaver.setScreenSaverActive(false);
    return true;
}

// Adds items and clears nothing, so a refill has to start from an empty list. The items belong to
// the list, which deletes them.
void frmMain::fillFileList()
{
    // The folder as it is when the list is filled: at the load, and when another folder is
    // chosen or a story arrives from one.
    const QDir folder(m_services.textFolder);
    // QDir::Files leaves out a folder whose name looks like a story's. A folder that does not
    // exist gives no entries, and so an empty list.
    const QStringList texts = folder.entryList(StoryFileTypes::nameFilters(), QDir::Files,
                                               QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString& text : texts)
        new QListWidgetItem(StoryFileIcons::iconFor(text), text, m_controls.fileLista);
}

// Runs at the load and again after the options window, and hands the values to the view, the
// reading and the highlighter. Full screen and the character are not dealt with here but in
// Form_Load and ApplySettings. The leading :: on the call below picks the free function; without
// it the name would mean this method.
void frmMain::LoadSettings()
{
    m_iniFile.setDefaultsFile(m_state.SystemIniPath);
    ::LoadSettings(m_iniFile, m_state.IniPath, m_settings);
    // Set after the file has been read, so that automatic mode wins over the stored value.
    if (m_state.AutoStart)
        m_settings.SkipComments = true;
    m_view.setSentenceFontSize(m_settings.TextFontSize);
    m_reading.setSpeechPace({m_settings.SpeechRate, m_settings.SentencePause});
    m_reading.setLexicon(UserLexicon::load());
    m_wordHighlighter.setEnabled(m_settings.HighlightWord);
    m_reading.setSkipComments(m_settings.SkipComments);
    m_reading.setSentenceDelimiters(m_settings.SentenceDelimiters, m_settings.SmartSplitting,
                                    m_settings.Paragraphs);
}

void frmMain::setUpVolume()
{
    // The window owns the volume object and the bar holds only a plain pointer to it, which
    // decides the order of release in Form_Unload.
    m_volume = std::make_unique<clsVolume>(m_services.volume);
    m_controls.Hvolume->setUp(m_volume.get());
}

QListWidgetItem* frmMain::selectedText() const
{
    const QList<QListWidgetItem*> selected = m_controls.fileLista->selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

void frmMain::cmdLeggiFile_Click()
{
    if (!m_controls.cmdLeggiFile->isEnabled())
        return; // a double click on the list while "Leggi" is not offered
    const QListWidgetItem* item = selectedText();
    const QString name = item ? item->text() : QString();
    m_reading.StartReading(QDir(m_services.textFolder).filePath(name));
}

void frmMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
}

void frmMain::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The backdrop takes the new size first, because the frame drawn below goes into a surface of
    // that size.
    m_controls.backdrop->setGeometry(rect());
    // The window manager may give a maximised window its size after the change of state.
    if (m_layout.isFullScreen() && !isMinimized()) {
        m_layout.centrePanel();
        BoxGradient();
    }
}

// Runs at any change of window state, and from there handles minimising and restoring.
// m_wasMinimised makes one pause and one return out of repeated notices, and m_minimisedUnderModal
// leaves both to the handler that opened the modal window.
void frmMain::Form_Resize()
{
    if (isMinimized()) {
        if (m_wasMinimised)
            return;
        m_wasMinimised = true;
        // A modal window's own end resumes the reading it paused; restoring must not.
        m_minimisedUnderModal = QApplication::activeModalWidget() != nullptr;
        if (m_minimisedUnderModal)
            return;
        m_reading.CancelPreparation();
        if (m_reading.ReadingActive())
            m_reading.cmdControl_Click(ReadingButton::Pausa);
        m_characterLife.hide();
        return;
    }
    // Each exchange reads a flag and clears it. The second runs only when the first flag was set,
    // which is enough, since m_minimisedUnderModal is set only after m_wasMinimised.
    if (std::exchange(m_wasMinimised, false) && !std::exchange(m_minimisedUnderModal, false)) {
        m_characterLife.show();
        if (m_reading.ReadingActive())
            m_reading.cmdControl_Click(ReadingButton::Riprendi);
        m_reading.WindowReturned();
    }
    if (m_layout.isFullScreen()) {
        m_layout.centrePanel();
        BoxGradient();
    }
}

void frmMain::BoxGradient()
{
    // Everything drawn before belongs to an older size or colour of the same frame.
    m_controls.backdrop->clear();
    m_controls.backdrop->BoxGradient(m_characterLife.colourScheme(),
                                     m_controls.picContainer->geometry(), frameGeometry().width());
}

void frmMain::cmdOpzioni_Click()
{
    m_reading.CancelPreparation();
    if (m_reading.ReadingActive())
        m_reading.cmdControl_Click(ReadingButton::Pausa);
    m_characterLife.hide();
    // If there is no factory, or it returns null, the steps below run as if the window had been
    // closed at once.
    if (m_services.makeOptionsWindow) {
        if (std::unique_ptr<QDialog> options = m_services.makeOptionsWindow(m_state, this))
            options->exec();
    }
    // exec runs its own event loop, so the main window may have been closed meanwhile: Form_Unload
    // rejects the dialog, exec returns, and control arrives here with the volume and the reading
    // script already released.
    if (m_unloading)
        return;
    m_characterLife.show();
    LoadSettings();
    ApplySettings();
    // ApplySettings closes the window when the character fails, and a reading must not resume
    // after that.
    if (m_unloading)
        return;
    if (m_reading.ReadingActive())
        m_reading.cmdControl_Click(ReadingButton::Riprendi);
}

void frmMain::ApplySettings()
{
    // The layout in force, not the window's state: a window manager may refuse to maximise.
    if (!m_layout.isFullScreen() && !isMinimized() && m_settings.FullScreen) {
        m_layout.enterFullScreen();
        BoxGradient();
    } else if (m_layout.isFullScreen() && !isMinimized() && !m_settings.FullScreen) {
        m_layout.leaveFullScreen();
    }

    const MainWindowCharacter::Change change = m_characterLife.applySettings();
    // The character may have been replaced, so the highlighter is pointed at the present agent.
    m_wordHighlighter.follow(m_characterLife.agent());
    // close leads to Form_Unload through closeEvent. The next test then returns as well, since
    // Failed is not Replaced.
    if (change == MainWindowCharacter::Change::Failed)
        close();
    if (change != MainWindowCharacter::Change::Replaced)
        return;
    // The frame takes its colour from the character, so one drawn before the replacement, also by
    // the change of layout above, may have the old colour.
    if (isMaximized())
        BoxGradient();
    m_reading.ShowSeekPosition(-1);
    if (m_reading.CurrentSentence() > 0 && m_reading.ReadingActive())
        m_reading.ShowSeekPosition(m_reading.CurrentSentence());
}

void frmMain::cmdAbout_Click()
{
    m_reading.CancelPreparation();
    // Noted before the window opens and used again after it, so that only a reading paused here is
    // resumed.
    const bool reading = m_controls.cmdControl[int(ReadingButton::Pausa)]->isEnabled();
    if (reading)
        m_reading.cmdControl_Click(ReadingButton::Pausa);
    else
        m_reading.StopCharacter();
    m_characterLife.hide();
    if (m_services.makeAboutWindow) {
        if (std::unique_ptr<QDialog> about = m_services.makeAboutWindow(m_state, this))
            about->exec();
    }
    if (m_unloading)
        return;
    m_characterLife.show();
    if (reading)
        m_reading.cmdControl_Click(ReadingButton::Riprendi);
    m_reading.WindowReturned();
}

void frmMain::cmdEsci_Click()
{
    close();
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_controls.fileLista->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            fileLista_MouseDown(press->button(), press->globalPosition().toPoint());
            // The menu acts on the selected file: the press does not change the selection.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void frmMain::fileLista_MouseDown(Qt::MouseButton button, const QPoint& globalPosition)
{
    // An empty list has no file for the menu to act on; StoryFolderChooser opens its own menu in
    // that case.
    if (m_controls.fileLista->count() > 0 && button == Qt::RightButton)
        m_controls.MainMenu->popup(globalPosition);
}

void frmMain::menulink_Click()
{
    const QListWidgetItem* item = selectedText();
    // The message box is needed for the question as well as for the result, so without one no link
    // is made.
    if (!item || !m_services.messageBox)
        return;
    const QString name = item->text();
    if (m_services.messageBox(MessageIcon::Question, u"Vuoi creare un link al file "_s + name +
                                                         u" sul desktop?"_s) != QMessageBox::Yes)
        return;
    const bool ok = m_services.desktopLauncher.CreateDesktopShortcut(
        name, QDir(m_services.textFolder).filePath(name));
    if (ok)
        m_services.messageBox(MessageIcon::Information, u"Il link è stato creato."_s);
    else
        m_services.messageBox(MessageIcon::Critical, u"Errore nella creazione del link."_s);
}

void frmMain::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void frmMain::Form_Unload()
{
    if (m_unloading)
        return;
    // Set before the releases, so that a further close event stops at the test above and a handler
    // waiting in exec sees it on its return.
    m_unloading = true;
    m_characterLife.leave();
    // The bar must drop its pointer before the object is destroyed; in the other order a change of
    // the bar's value in between would use a deleted object.
    m_controls.Hvolume->release();
    m_volume.reset();
    m_services.screenSaver.setScreenSaverActive(true);
    m_reading.releaseScript();
    // The Options and About windows go with the main window.
    for (QDialog* dialog : findChildren<QDialog*>())
        dialog->reject();
    // Sent last, when the volume, the character and the reading script have been dealt with and
    // the dialogs told to close.
    Q_EMIT unloaded();
}
