// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/audiobook/AudiobookProgressDialog.h"

#include <QPushButton>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Shows how far an export has come, as a bar and a label. The constructor starts the clock, and
// showProgress() turns each report into a bar value, the length of sound written and an estimate
// drawn from the time elapsed since then. The heading is kept apart because the label is rebuilt
// from it at every report.
AudiobookProgressDialog::AudiobookProgressDialog(QWidget* parent, const QString& storyName,
                                                 const QString& fileName)
    : QProgressDialog(parent), m_heading(u"Salvataggio di «%1» in «%2»"_s.arg(storyName, fileName))
{
    setObjectName(u"dlgAvanzamentoAudio"_s);
    setWindowTitle(u"Salva come audio"_s);
    setWindowModality(Qt::WindowModal);
    setMinimumDuration(0);
    // Reaching 1000 would otherwise reset and hide the window by itself; it stays until its owner
    // hides it.
    setAutoClose(false);
    setAutoReset(false);
    setRange(0, 1000);
    setValue(0);
    auto* cancel = new QPushButton(u"Annulla"_s, this);
    cancel->setObjectName(u"cmdAnnullaAudio"_s);
    setCancelButton(cancel);
    setLabelText(m_heading + u"\n\nPreparazione…"_s);
    setMinimumWidth(460);
    m_clock.start();
}

QString AudiobookProgressDialog::durationText(qint64 seconds)
{
    if (seconds < 60)
        return u"%1 s"_s.arg(seconds);
    if (seconds < 3600)
        return u"%1 min %2 s"_s.arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Seconds are left out from one hour on: 3725 gives 3725 / 60 = 62 and 62 % 60 = 2, so "1 h 02
    // min".
    return u"%1 h %2 min"_s.arg(seconds / 3600).arg((seconds / 60) % 60, 2, 10, QLatin1Char('0'));
}

void AudiobookProgressDialog::showProgress(const AudiobookProgress& progress)
{
    const double fraction = progress.fraction();
    // The window is modal, so setValue() may process pending events before it returns.
    setValue(int(fraction * 1000.0));
    // The divisor is kept at 1 or more, so a report with no sample rate does not divide by zero.
    const qint64 audio = progress.samplesWritten / std::max(progress.sampleRate, 1);
    QString left = u"calcolo del tempo rimasto…"_s;
    const qint64 elapsedMs = m_clock.elapsed();
    // Too early an estimate would jump about, and a fraction of zero could not be divided by.
    if (fraction > 0.01 && elapsedMs > 500) {
        // Time spent, times the share left over the share done: 30000 ms at 0.25 gives 30000 *
        // 0.75 / 0.25 / 1000 = 90 s, shown as 91, "1 min 31 s".
        const auto remaining = qint64(double(elapsedMs) * (1.0 - fraction) / fraction / 1000.0);
        left = u"tempo rimasto: circa "_s + durationText(remaining + 1);
    }
    setLabelText(m_heading + u"\n\nAudio scritto: "_s + durationText(audio) + u" — "_s + left);
}
