// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ReadingController.h"
#include "core/settings/IniManager.h"
#include "core/settings/MainSettings.h"
#include "ui/mainwindow/MainReadingView.h"
#include "ui/mainwindow/MainWindowCharacter.h"
#include "ui/mainwindow/MainWindowControls.h"
#include "ui/mainwindow/MainWindowLayout.h"
#include "ui/mainwindow/MainWindowServices.h"
#include "ui/mainwindow/SpokenWordHighlighter.h"

#include <QListWidget>
#include <QPoint>
#include <QWidget>

#include <memory>

class clsVolume;
class QListWidgetItem;
struct ProgramState;

// The main window: it owns the speaking character, the reading, the settings it reads and the
// volume control for as long as it is open, and wires the controls to them. Its life: the load
// reads the settings, loads the character and sets up the controls; closing it (by "Esci" or the
// close box) stops and releases everything, switches the screen saver back on and ends the
// program. The reading itself is ReadingController's, the character's life beside the window
// MainWindowCharacter's; the bars, the backdrops and the volume bar are widgets of their own.
class frmMain : public QWidget
{
    Q_OBJECT

public:
    frmMain(ProgramState& state, MainWindowServices services, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load: false when the character could not be loaded; the user has been told why and
    // the window must not be shown.
    bool Form_Load();

    // The window's own drawing: the gradient frame around the panel in the full-screen layout.
    void BoxGradient();

    // Pixels from the window's top-left corner on the screen to where the character stands.
    QPoint characterHome() const { return m_characterLife.home(); }

    MainWindowControls& controls() { return m_controls; }
    ReadingController& reading() { return m_reading; }
    const MainSettings& settings() const { return m_settings; }
    Agent* agent() const { return m_characterLife.agent(); }
    AgentCharacter* character() const { return m_characterLife.character(); }
    int colourScheme() const { return m_characterLife.colourScheme(); }
    // The folder whose texts the list shows and from which a chosen one is read.
    const QString& textFolder() const { return m_services.textFolder; }
    void setTextFolder(const QString& folder)
    {
        m_services.textFolder = folder;
        m_controls.fileLista->clear();
        fillFileList();
        Q_EMIT textFolderChanged(folder);
    }
    bool greeted() const { return m_characterLife.greeted(); }

Q_SIGNALS:
    // The list now shows the texts of another folder.
    void textFolderChanged(const QString& folder);
    // The window has unloaded: the program ends.
    void unloaded();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Resize();
    void Form_Unload();

    void LoadSettings();

    void fillFileList();
    QListWidgetItem* selectedText() const;
    void setUpVolume();

    void cmdLeggiFile_Click();
    void cmdOpzioni_Click();
    void ApplySettings();
    void cmdAbout_Click();
    void cmdEsci_Click();
    void fileLista_MouseDown(Qt::MouseButton button, const QPoint& globalPosition);
    void menulink_Click();

    ProgramState& m_state;
    MainWindowServices m_services;
    MainWindowControls m_controls;
    MainReadingView m_view;
    ReadingController m_reading;
    MainWindowLayout m_layout;
    IniManager m_iniFile;
    MainSettings m_settings;
    std::unique_ptr<clsVolume> m_volume;
    MainWindowCharacter m_characterLife;
    SpokenWordHighlighter m_wordHighlighter{*m_controls.txtTestoLetto};

    bool m_wasMinimised = false;
    bool m_minimisedUnderModal = false; // minimised while a modal window was open
    bool m_unloading = false;
};
