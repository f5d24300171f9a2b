// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/audiobook/AudiobookSaveDialog.h"

#include "audiobook/AudioFormat.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>

using namespace Qt::Literals::StringLiterals;

// Builds a save dialog with one extra check box and turns the user's answer into an
// AudiobookTarget. ask() is the whole round trip: it constructs the dialog, runs it modally and
// reads target() before the dialog is destroyed. The folder of the suggested path goes to the base
// class and its file name is selected afterwards.
AudiobookSaveDialog::AudiobookSaveDialog(QWidget* parent, const QString& suggestedPath)
    : QFileDialog(parent, u"Salva come audio"_s, QFileInfo(suggestedPath).absolutePath()),
      m_perChapter(new QCheckBox(u"Un file per capitolo"_s, this))
{
    setObjectName(u"dlgSalvaAudio"_s);
    // The check box is placed in the dialog's own layout further down, which a native dialog would
    // not offer.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(QFileDialog::AcceptSave);
    setFileMode(QFileDialog::AnyFile);
    setNameFilters(AudioFileFilters());
    // Holds until another filter is picked; the handler below then replaces it.
    setDefaultSuffix(u"ogg"_s);
    setLabelText(QFileDialog::Accept, u"Salva"_s);
    setLabelText(QFileDialog::Reject, u"Annulla"_s);
    setLabelText(QFileDialog::FileName, u"Nome del file:"_s);
    setLabelText(QFileDialog::FileType, u"Formato:"_s);
    setLabelText(QFileDialog::LookIn, u"Cartella:"_s);
    selectFile(QFileInfo(suggestedPath).fileName());
    m_perChapter->setObjectName(u"chkFilePerCapitolo"_s);
    m_perChapter->setToolTip(
        u"Ogni capitolo (una riga in maiuscolo o che comincia con «Capitolo») in un file suo"_s);
    // The box takes a new row after the last one, across all columns. If the layout is not a grid,
    // the box is not added to it.
    if (auto* grid = qobject_cast<QGridLayout*>(layout()))
        grid->addWidget(m_perChapter, grid->rowCount(), 0, 1, grid->columnCount());
    connect(this, &QFileDialog::filterSelected, this, [this](const QString& filter) {
        // For a filter ending in "(*.ogg)", the text after "*." is "ogg)" and chopped(1) drops the
        // bracket, leaving "ogg". This relies on one pattern per filter, with the bracket as the
        // last character.
        const qsizetype star = filter.indexOf(u"*."_s);
        if (star >= 0)
            setDefaultSuffix(filter.mid(star + 2).chopped(1));
    });
}

AudiobookTarget AudiobookSaveDialog::target() const
{
    const QStringList chosen = selectedFiles();
    return {chosen.isEmpty() ? QString() : chosen.first(), m_perChapter->isChecked()};
}

std::optional<AudiobookTarget> AudiobookSaveDialog::ask(QWidget* parent,
                                                        const QString& suggestedPath)
{
    AudiobookSaveDialog dialog(parent, suggestedPath);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    AudiobookTarget chosen = dialog.target();
    // An accepted dialog without a file name counts as cancelled, so callers never get an empty
    // path.
    if (chosen.path.isEmpty())
        return std::nullopt;
    return chosen;
}
