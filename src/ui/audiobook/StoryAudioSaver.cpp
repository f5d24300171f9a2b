// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/audiobook/StoryAudioSaver.h"

#include "audiobook/AudioFormat.h"
#include "audiobook/SndfileAudioWriter.h"
#include "core/text/TextFileReader.h"
#include "ui/audiobook/AudiobookExportTask.h"
#include "ui/audiobook/AudiobookProgressDialog.h"
#include "ui/mainwindow/frmMain.h"
#include "ui/options/UserLexicon.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

// Exports the story selected in the file list, one export at a time. The action triggers save(),
// which checks that an export may begin, asks for the target, obtains the voice, fills in a
// request and starts a task behind a progress window. The task reports to that window and, at its
// end, to finish(), which disposes of both and tells the user. A non-null m_task marks an export
// under way: save() sets it and finish() clears it.
StoryAudioSaver::StoryAudioSaver(frmMain& window, VoiceSource voice, SaveDialog dialog,
                                 MessageBoxFunction messageBox, SpeechSynthesis synthesis)
    : QObject(&window), m_window(window), m_voice(std::move(voice)), m_dialog(std::move(dialog)),
      m_messageBox(std::move(messageBox)), m_synthesis(std::move(synthesis))
{
    MainWindowControls& controls = window.controls();
    m_action = new QAction(u"Salva come audio…"_s, &window);
    m_action->setObjectName(u"menuSalvaAudio"_s);
    m_action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    m_action->setShortcutContext(Qt::WindowShortcut);
    // In the list's menu, and on the window so that its shortcut works with the menu closed.
    controls.MainMenu->addAction(m_action);
    window.addAction(m_action);
    connect(m_action, &QAction::triggered, this, &StoryAudioSaver::save);
}

StoryAudioSaver::~StoryAudioSaver() = default;

QString StoryAudioSaver::suggestedPath(const QString& storyPath)
{
    const QFileInfo story(storyPath);
    // Only the last extension is replaced: "fiaba.v2.txt" becomes "fiaba.v2.ogg".
    const QString name = story.completeBaseName() + u".ogg"_s;
    if (QFileInfo(story.absolutePath()).isWritable())
        return QDir(story.absolutePath()).filePath(name);
    // Music is tried before Documents, and a folder counts only if it exists. The home folder is
    // the last resort and is not checked.
    for (const auto location : {QStandardPaths::MusicLocation, QStandardPaths::DocumentsLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return QDir(folder).filePath(name);
    }
    return QDir(QDir::homePath()).filePath(name);
}

void StoryAudioSaver::save()
{
    const QList<QListWidgetItem*> selected = m_window.controls().fileLista->selectedItems();
    // These cases end without a message: an export is already running, no story is selected, or no
    // dialog function was given.
    if (m_task || selected.isEmpty() || !m_dialog)
        return;
    const auto tell = [this](MessageIcon icon, const QString& text) {
        if (m_messageBox)
            m_messageBox(icon, text);
    };
    // Preparing a text already counts as reading, so an export cannot slip in before the first
    // sentence is spoken.
    if (m_window.reading().ReadingActive() || m_window.reading().Preparing()) {
        tell(MessageIcon::Information,
             u"Durante la lettura non si può salvare una storia come audio: ferma prima la "
             u"lettura con «Termina»."_s);
        return;
    }
    const QString story = QDir(m_window.textFolder()).filePath(selected.first()->text());
    // Cancelling leaves nothing to undo, since neither the task nor the progress window exists
    // yet.
    const std::optional<AudiobookTarget> target = m_dialog(&m_window, suggestedPath(story));
    if (!target)
        return;
    QString problem;
    // A missing voice source is treated like a failed one; problem then stays empty and the
    // message carries no reason.
    const std::optional<VoiceSettings> voice = m_voice ? m_voice(&problem) : std::nullopt;
    if (!voice) {
        tell(MessageIcon::Critical, u"La voce del personaggio non si può usare: "_s + problem);
        return;
    }

    const MainSettings& settings = m_window.settings();
    AudiobookRequest request;
    request.storyPath = story;
    request.targetPath = AudioPathWithExtension(target->path);
    request.filePerChapter = target->filePerChapter;
    request.voice = *voice;
    request.voice.lexicon = UserLexicon::load();
    request.pace = {settings.SpeechRate, settings.SentencePause};
    request.sentenceDelimiters = settings.SentenceDelimiters;
    request.rules = settings.SmartSplitting ? SplittingRules::Smart : SplittingRules::Original;
    request.paragraphs = settings.Paragraphs;

    // The exporter receives a factory, not a writer: each call makes a fresh SndfileAudioWriter.
    AudiobookExporter exporter(m_readText, m_synthesis,
                               [] { return std::make_unique<SndfileAudioWriter>(); });
    // The request is copied, not moved, because its targetPath is read again for the progress
    // window.
    m_task = new AudiobookExportTask(std::move(exporter), request, this);
    m_progress = new AudiobookProgressDialog(&m_window, QFileInfo(story).completeBaseName(),
                                             QFileInfo(request.targetPath).fileName());
    connect(m_task, &AudiobookExportTask::progressed, m_progress,
            &AudiobookProgressDialog::showProgress);
    connect(m_task, &AudiobookExportTask::ended, this, &StoryAudioSaver::finish);
    // "Annulla" only raises the task's flag. The task lives on until its ended signal reaches
    // finish(), so a cancelled export is cleared away by the same route as a completed one.
    connect(m_progress, &QProgressDialog::canceled, m_task, &AudiobookExportTask::cancel);
    m_progress->show();
    m_task->start();
}

void StoryAudioSaver::finish(const AudiobookResult& result)
{
    if (m_progress) {
        m_progress->hide(); // before any message, which would otherwise show over it
        m_progress->deleteLater();
    }
    m_progress = nullptr;
    // The task is still emitting ended while this runs, so it must not be deleted on the spot. The
    // pointer is cleared at once all the same, so exporting() is false before the deferred
    // deletion takes place.
    if (m_task)
        m_task->deleteLater();
    m_task = nullptr;
    if (m_messageBox) {
        // An outcome that is neither Failed nor finished() passes without a message.
        if (result.outcome == AudiobookResult::Outcome::Failed) {
            m_messageBox(MessageIcon::Critical, result.message);
        } else if (result.finished()) {
            QStringList names;
            for (const QString& file : result.files)
                names.append(QDir::toNativeSeparators(file));
            m_messageBox(MessageIcon::Information,
                         (names.size() == 1 ? u"La storia è stata salvata in:\n"_s
                                            : u"La storia è stata salvata nei file:\n"_s) +
                             names.join(u'\n'));
        }
    }
    // Comes last, when m_task is already cleared and any message box call has returned.
    Q_EMIT exportEnded();
}
