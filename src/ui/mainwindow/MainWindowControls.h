// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class CharacterBackdrop;
class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QMenu;
class QPushButton;
class QTextEdit;
class QWidget;
class SeekBar;
class TextProgressBar;
class VolumeBar;
class WindowBackdrop;

// Every control of the main window, made with the design's names, places, sizes, fonts, colours,
// captions, tooltips and first states. Design places are in twips, 15 to the pixel; inside a
// container with a border they count from the inside of the border. It lays the controls out
// and nothing more: what they do is wired by frmMain.
class MainWindowControls
{
public:
    explicit MainWindowControls(QWidget* window);

    // Puts the parchment pieces, the file list and the sentence box in their places over the
    // paper background.
    void ArrangeParchment();

    WindowBackdrop* backdrop; // the window's own drawing surface
    QFrame* picContainer;     // holds every other control
    VolumeBar* Hvolume;
    QLabel* picBottomPergamena;
    QLabel* picTopPergamena;
    QLabel* lblistruzioni;
    QTextEdit* txtTestoLetto;
    CharacterBackdrop* picAgent;
    QPushButton* cmdLeggiFile;
    QListWidget* fileLista;
    QFrame* picCommand;
    SeekBar* PicScrollString;
    QList<QPushButton*> cmdControl; // 0 Pausa, 1 Riprendi, 2 Indietro, 3 Termina, 4 Avanti
    TextProgressBar* picProgress;
    QLabel* Image6;
    QWidget* Line2;
    QLabel* lblProgressString;
    QLabel* lbCountFrasi;
    QLabel* imgProgressBar;
    QPushButton* cmdOpzioni;
    QPushButton* cmdAbout;
    QPushButton* cmdEsci;
    QWidget* Shape1;
    QLabel* lblSfondoPergamena;
    QList<QWidget*> Line1;
    QLabel* Image4;
    QLabel* Image3;
    QLabel* Image1;
    QList<QLabel*> Image2; // 0 small loudspeaker (left), 1 large (right)
    QMenu* MainMenu;
    QAction* menulink;
};
