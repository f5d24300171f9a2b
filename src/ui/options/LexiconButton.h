// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QPushButton;

// "Lessico…" in the Options window, under the reading frame left of "Aspetto del testo…": it
// opens the user's pronunciation list (LexiconDialog) and saves it at once when it changed; the
// main window takes it up with the other settings once the Options window has closed.
class LexiconButton : public QObject
{
    Q_OBJECT

public:
    LexiconButton(QDialog& options, QString listPath);

    QPushButton* button() const { return m_button; }

private:
    void edit();

    QDialog& m_options;
    QString m_listPath;
    QPushButton* m_button = nullptr;
};
