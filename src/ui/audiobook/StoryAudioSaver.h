// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/speech/SpeechSynthesis.h"
#include "agent/speech/VoiceSettings.h"
#include "core/reading/PreparedText.h"
#include "core/text/TextFileReader.h"
#include "ui/about/FavolinoMessageBox.h"
#include "ui/audiobook/AudiobookExportTask.h"
#include "ui/audiobook/AudiobookProgressDialog.h"
#include "ui/audiobook/AudiobookTarget.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QAction;
class frmMain;
struct AudiobookResult;

// "Salva come audio…" (Ctrl+S): the story selected in the file list saved as an audiobook, with
// the voice of the character in use and the reading settings of the window. It asks for the file
// (AudiobookSaveDialog), runs the export on a worker thread (AudiobookExportTask) behind a
// progress window with "Annulla" (AudiobookProgressDialog), and tells the user how it ended. It
// refuses while a reading is under way, since the two would speak with one voice library: the
// user ends the reading first ("Termina").
class StoryAudioSaver : public QObject
{
    Q_OBJECT

public:
    // The voice of the character in use; nothing (with the reason) when it cannot be had.
    using VoiceSource = std::function<std::optional<VoiceSettings>(QString* problem)>;
    // Asks where to save; nothing when the user cancels.
    using SaveDialog =
        std::function<std::optional<AudiobookTarget>(QWidget* parent, const QString& suggested)>;

    StoryAudioSaver(frmMain& window, VoiceSource voice, SaveDialog dialog,
                    MessageBoxFunction messageBox, SpeechSynthesis synthesis);
    ~StoryAudioSaver() override;

    QAction* action() const { return m_action; }
    AudiobookProgressDialog* progressDialog() const { return m_progress; }
    bool exporting() const { return m_task != nullptr; }
    // How a story's text is read (documents too); ReadTextFile unless told otherwise.
    void setTextReader(TextReader readText) { m_readText = std::move(readText); }

    void save();

    // Where the dialog first proposes to save a story: "<story>.ogg" beside it when that
    // folder can be written to, else in the user's Music (or Documents) folder.
    static QString suggestedPath(const QString& storyPath);

Q_SIGNALS:
    // An export has ended, however it ended (for tests and for whoever waits on it).
    void exportEnded();

private:
    void finish(const AudiobookResult& result);

    frmMain& m_window;
    VoiceSource m_voice;
    SaveDialog m_dialog;
    MessageBoxFunction m_messageBox;
    SpeechSynthesis m_synthesis;
    QAction* m_action;
    QPointer<AudiobookExportTask> m_task;
    TextReader m_readText = ReadTextFile;
    QPointer<AudiobookProgressDialog> m_progress;
};
