// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QPushButton;

// "Aspetto del testo…" in the Options window, in the free corner right of "Applica": it opens the
// reading view's appearance (TextAppearanceDialog) and writes the choice to the settings file at
// once, where the reading view finds it when the main window is back in front. The Options
// window's own controls keep their places.
class TextAppearanceButton : public QObject
{
    Q_OBJECT

public:
    TextAppearanceButton(QDialog& options, QString iniPath);

    QPushButton* button() const { return m_button; }

private:
    void edit();

    QDialog& m_options;
    QString m_iniPath;
    QPushButton* m_button = nullptr;
};
