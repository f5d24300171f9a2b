// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/settings/IniManager.h"
#include "core/settings/OptionsValues.h"
#include "core/startup/ProgramState.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QDialog>
#include <QList>
#include <QRect>

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWidget;
class ReadingOptionsPanel;

// The Options window: the seven settings of Favolino.ini as check boxes, option buttons and a
// scroll bar, and to their right the frame of the reading settings (ReadingOptionsPanel). It fills
// them from the file when it opens and writes them back through its own IniManager on "Ok" or
// "Applica"; "Annulla" and the close box save nothing. It changes nothing in the running program:
// the main window re-reads the file once this window has closed. Enter and Esc do nothing here.
class frmOpzioni : public QDialog
{
    Q_OBJECT

public:
    frmOpzioni(const ProgramState& state, QWidget* parent = nullptr);
    ~frmOpzioni() override;

    // How the window tells the user that the settings could not be saved; by default a real
    // message box over it. Tests answer in its place.
    void setMessageFunction(MessageBoxFunction showMessage);

    // What the controls show, as SaveSettings writes it.
    OptionsValues controlValues() const;

    // The six frames shpBordoOpzioni(0) to (5), in pixels.
    static const std::array<QRect, 6>& frameGeometries();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void done(int result) override;

private:
    void createControls();
    // Option-button groups, names for assistive technology, and keys for the font-size bar.
    void groupAndName();
    void createIcons();
    void createReadingIcons();
    void connectChanges();
    void Form_Load();
    void showValues(const OptionsValues& values);
    // False, after telling the user, when the file could not be written.
    bool SaveSettings();
    void cmdOK_Click();
    void cmdApplica_Click();
    void enableApplica();
    void DrawFrameShadows(QPainter& painter) const;

    const ProgramState m_state;
    std::unique_ptr<IniManager> OptionsIniFile;
    MessageBoxFunction m_showMessage;

    QCheckBox* chkVisualizzaFumetto = nullptr;
    std::array<QRadioButton*, 3> optLineBallon{};
    QCheckBox* chkSkipPresentazione = nullptr;
    std::array<QCheckBox*, 3> ChkToken{};
    std::array<QCheckBox*, 2> ChkTokenDefault{};
    QScrollBar* HDimFont = nullptr;
    QLabel* lblFontSize = nullptr;
    QCheckBox* chkFullScreen = nullptr;
    QWidget* Picture1 = nullptr;
    std::array<QRadioButton*, 4> optChar{};
    ReadingOptionsPanel* m_readingOptions = nullptr; // how stories are read aloud
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAnnulla = nullptr;
    QPushButton* cmdApplica = nullptr;
};
