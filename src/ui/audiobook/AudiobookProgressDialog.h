// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "audiobook/AudiobookProgress.h"

#include <QElapsedTimer>
#include <QProgressDialog>

// The window shown while a story is saved as audio: which story goes into which file, a bar in
// per mille of the script, the sound already written and the time still needed (from the pace so
// far), and "Annulla". It is modal to the main window, so no reading can begin meanwhile.
class AudiobookProgressDialog : public QProgressDialog
{
    Q_OBJECT

public:
    AudiobookProgressDialog(QWidget* parent, const QString& storyName, const QString& fileName);

    void showProgress(const AudiobookProgress& progress);

    // "1 min 05 s", "12 s".
    static QString durationText(qint64 seconds);

private:
    QString m_heading;
    QElapsedTimer m_clock;
};
