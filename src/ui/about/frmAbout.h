// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/PrintSurface.h"
#include "core/ports/Shell.h"
#include "ui/about/FavolinoMessageBox.h"

#include <QDialog>
#include <QString>
#include <QVersionNumber>

#include <array>
#include <functional>
#include <memory>

class ClickableLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The About window: the program's name and version, credits, links to web pages and to a new
// e-mail message, the built-in guide (shown and hidden with the book icons, printed with the
// printer icon) and the help file's topic on what the program needs to run. Links are handed
// to the desktop through the Shell port; the guide goes to the default printer through a print
// surface. Everything it asks or reports goes through one message-box function.
class frmAbout : public QDialog
{
    Q_OBJECT

public:
    struct Services
    {
        std::unique_ptr<Shell> shell;
        // Opens the default printer; a surface whose setUp fails stands for no printer.
        std::function<std::unique_ptr<PrintSurface>()> openDefaultPrinter;
        // Empty: real message boxes over this window.
        MessageBoxFunction showMessage;
    };

    // helpFile: full path of the HTML help file.
    frmAbout(const QVersionNumber& version, QString helpFile, Services services,
             QWidget* parent = nullptr);
    ~frmAbout() override;

    bool showingGuide() const { return ShowingGuide; }

    // The help topic that lists what the program needs.
    static constexpr int ComponentsTopic = 1010;

    // The address the e-mail link opens: a new message with the subject "Favolino - " and the
    // version label.
    QUrl mailUrl() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void createControls();
    void createPictures();
    void connectClicks();
    void setTabOrder();
    void Form_Load(const QVersionNumber& version);
    void imgHelp_Click();
    void lblMiaEmail_Click();
    void openAddress(const QString& address);
    void lblVerifica_Click();
    void ShowHelpTopic(int topic);
    // The guide shipped with the program, at a topic (its anchor) or at its start; a warning
    // when the file is missing.
    void showGuidePage(const QString& topic);
    void imgPrinter_Click();
    QMessageBox::StandardButton message(MessageIcon icon, const QString& text);

    QString m_helpFile;
    Services m_services;
    bool ShowingGuide = false;

    QPlainTextEdit* txtHelp = nullptr;
    QPushButton* Command1 = nullptr;
    ClickableLabel* lblVerifica = nullptr;
    ClickableLabel* lblSintesiVocale = nullptr;
    ClickableLabel* lblSitoUno = nullptr;
    ClickableLabel* imgSitoDue = nullptr;
    ClickableLabel* imgPrinter = nullptr;
    std::array<ClickableLabel*, 2> imgHelp{};
    ClickableLabel* lblMiaEmail = nullptr;
    QLabel* lblVersione = nullptr;
};
