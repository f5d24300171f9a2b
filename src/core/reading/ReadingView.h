// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// The five reading buttons, numbered as the cmdControl array numbers them.
enum class ReadingButton
{
    Pausa = 0,
    Riprendi = 1,
    Indietro = 2,
    Termina = 3,
    Avanti = 4,
};

// What the reading controller shows and switches on the main window. The window implements it
// over its controls; tests implement it with a recorder. Nothing here decides anything: every
// rule about when and what to show stays in ReadingController.
class ReadingView
{
public:
    virtual ~ReadingView() = default;

    // lbCountFrasi: the current sentence over the last one, one number per line.
    virtual void setSentenceCounter(qint32 current, qint32 last) = 0;
    // txtTestoLetto.
    virtual void setSentenceText(const QString& text) = 0;
    virtual void setSentenceBoxVisible(bool visible) = 0;
    // imgProgressBar shows icon resourceId (102 at rest, 103 to 106 while reading). Returns false
    // when there is no such icon; the picture then stays as it was.
    virtual bool setProgressIcon(int resourceId) = 0;
    // The text-amount bar picProgress with amount pixels filled (0 shows the background only).
    virtual void drawTextProgress(qint32 amount) = 0;
    // The seek bar's strip shpScrollString and its cursor imgCursore, in pixels of the bar.
    virtual void setSeekStrip(qint32 stripWidth, qint32 cursorLeft) = 0;
    virtual void setSeekBarEnabled(bool enabled) = 0;
    // lblProgressString while the seek bar is dragged: left in pixels, caption "vai a: N".
    virtual void showSeekTarget(qint32 left, const QString& caption) = 0;
    virtual void hideSeekTarget() = 0;

    virtual void setReadingButtonEnabled(ReadingButton button, bool enabled) = 0;
    virtual void setReadButtonEnabled(bool enabled) = 0;  // cmdLeggiFile, "Leggi"
    virtual void setFileListVisible(bool visible) = 0;    // fileLista
    virtual void setInstructionVisible(bool visible) = 0; // lblistruzioni

    // A chosen text is being read and split (a large one takes a moment): the window says it is
    // busy. Called with true once, then with false once.
    virtual void setBusy(bool busy) = 0;

    // Message boxes titled "Favolino": exclamation icon, stop icon.
    virtual void showWarning(const QString& text) = 0;
    virtual void showError(const QString& text) = 0;

    // The automatic-mode farewell has been waved: unload the main window, which ends the program.
    // Called from inside a character event, so the window must close after the event returns.
    virtual void closeProgram() = 0;
};
