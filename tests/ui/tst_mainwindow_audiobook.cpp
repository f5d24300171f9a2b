// SPDX-License-Identifier: GPL-3.0-or-later
#include "fakes/MainWindowRig.h"
#include "ui/audiobook/AudiobookSaveDialog.h"
#include "ui/audiobook/StoryAudioSaver.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>

#include <sndfile.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the audiobook export from the main window's menu to the finished file, with the save
// dialog and the speech engine replaced by lambdas. Tests of the export open the rig, select a
// text, set the dialog's answer and trigger the saver's action; the fake synthesis then hands
// constant samples to the export's chunk handler. Results are read back from the entries spoken,
// the file written and the messages shown. Where an export starts, the test waits for exportEnded
// before it looks at them. The last test does without the rig and checks the save dialog itself.
constexpr qsizetype samplesPerEntry = 2205; // a tenth of a second of the voice's rate

// The main window with "Salva come audio…" as the program puts it together, a save dialog that
// answers with a file chosen by the test, and a synthesis that gives a tenth of a second of sound
// per entry of the script (or, when endless, sound until it is stopped).
struct AudiobookRig : MainWindowRig
{
    StoryAudioSaver* saver = nullptr;
    // Left empty it stands for a cancelled dialog. The dialog lambda reads it when called, so it
    // may be set after openWithSaver().
    std::optional<AudiobookTarget> dialogAnswer;
    QStringList suggested;
    // Filled on the export's thread: read only once the export has ended.
    std::shared_ptr<QStringList> spoken = std::make_shared<QStringList>();
    // Atomic because the cancel test polls it while the export's thread is still counting.
    std::shared_ptr<std::atomic_int> pieces = std::make_shared<std::atomic_int>(0);
    // Set it before openWithSaver(): synthesis() copies the flag into its lambda, so a later
    // change has no effect.
    bool endless = false;

    bool openWithSaver()
    {
        if (!open())
            return false;
        saver = new StoryAudioSaver(
            *window, [](QString*) { return std::optional<VoiceSettings>(VoiceSettings{}); },
            [this](QWidget*, const QString& path) {
                suggested << path;
                return dialogAnswer;
            },
            services().messageBox, synthesis());
        return true;
    }

    // The lambda holds its own shared pointers and a copy of the flag, so it never reaches back
    // into the rig from the export's thread.
    SpeechSynthesis synthesis()
    {
        return [spoken = spoken, pieces = pieces,
                endless = endless](const QString& text, const VoiceSettings&,
                                   const EspeakSynthesizer::ChunkHandler& handler) {
            spoken->append(text);
            const QList<qint16> piece(samplesPerEntry, 1000);
            // One pass per entry unless endless. A false from the handler is the only way out of
            // an endless run, and it is passed on as the synthesis's own result.
            do {
                ++*pieces;
                if (!handler(piece.constData(), piece.size(), {}, {}))
                    return false;
            } while (endless);
            return true;
        };
    }

    // The name must match a listed text exactly: first() needs a non-empty result.
    void select(const QString& name)
    {
        const auto items = controls().fileLista->findItems(name, Qt::MatchExactly);
        controls().fileLista->setCurrentItem(items.first());
        items.first()->setSelected(true);
    }

    // Hidden files are listed too, so a leftover under a hidden name also counts.
    QStringList filesIn(const QString& path) const
    {
        return QDir(path).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// Gives -1 both for a file that can't be opened and for one that isn't mono, so one comparison of
// the length checks all three.
qint64 framesOf(const QString& path)
{
    // libsndfile wants the format field at zero before it opens a file for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file)
        return -1;
    sf_close(file);
    return info.channels == 1 ? info.frames : -1;
}

} // namespace

class TestMainWindowAudiobook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theEntrySitsInTheListMenuAndCtrlSOpensTheDialog();
    void theStoryIsSavedWithoutTheRemarksAndTheUserIsTold();
    void annullaStopsTheExportAndLeavesNoFile();
    void aFailureNamesTheFile();
    void noExportDuringAReading();
    void theSaveDialogOffersTheFormatsAndTheChapterBox();
};

void TestMainWindowAudiobook::theEntrySitsInTheListMenuAndCtrlSOpensTheDialog()
{
    AudiobookRig rig;
    rig.addText(u"Uno.txt"_s, u"Uno. Due."_s);
    QVERIFY(rig.openWithSaver());
    QVERIFY(rig.controls().MainMenu->actions().contains(rig.saver->action()));
    QCOMPARE(rig.saver->action()->text(), u"Salva come audio…"_s);
    rig.select(u"Uno.txt"_s);
    // The shortcut only fires in an active window, so the key must wait for the activation.
    rig.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(rig.window.get()));
    QTest::keyClick(rig.window.get(), Qt::Key_S, Qt::ControlModifier);
    // Comparing the whole list also shows that the dialog was asked for just once.
    QCOMPARE(rig.suggested, QStringList{QDir(rig.texts).filePath(u"Uno.ogg"_s)});
    QVERIFY(!rig.saver->exporting()); // the dialog was cancelled
}

void TestMainWindowAudiobook::theStoryIsSavedWithoutTheRemarksAndTheUserIsTold()
{
    AudiobookRig rig;
    rig.addText(u"Uno.txt"_s, u"Il lupo dorme. La volpe canta. Il corvo vola."_s);
    QVERIFY(rig.openWithSaver());
    rig.select(u"Uno.txt"_s);
    const QString target = rig.folder.filePath(u"uno.wav"_s);
    rig.dialogAnswer = AudiobookTarget{target, false};
    // Drops whatever opening the window may have reported, so the count below covers the export
    // alone.
    rig.messages.clear();
    // Connected before the trigger, so the signal can't be missed.
    QSignalSpy ended(rig.saver, &StoryAudioSaver::exportEnded);
    rig.saver->action()->trigger();
    QVERIFY(rig.saver->exporting());
    QVERIFY(rig.saver->progressDialog() && rig.saver->progressDialog()->isVisible());
    QVERIFY(ended.wait());
    // Only the story's sentences, each with its bookmark: no greeting, no closing phrase.
    QCOMPARE(rig.spoken->size(), 3);
    for (const QString& entry : std::as_const(*rig.spoken))
        QVERIFY2(entry.contains(u"\\Mrk="_s), qPrintable(entry));
    // Three entries of 2205 samples make 6615 frames; one extra phrase would add another 2205.
    QCOMPARE(framesOf(target), 3 * samplesPerEntry);
    QCOMPARE(rig.messages.size(), 1);
    QCOMPARE(rig.messages.first().first, MessageIcon::Information);
    QVERIFY(rig.messages.first().second.contains(target));
    QVERIFY(!rig.saver->progressDialog());
}

void TestMainWindowAudiobook::annullaStopsTheExportAndLeavesNoFile()
{
    AudiobookRig rig;
    rig.endless = true;
    rig.addText(u"Uno.txt"_s, u"Il lupo dorme. La volpe canta."_s);
    QVERIFY(rig.openWithSaver());
    rig.select(u"Uno.txt"_s);
    // A folder of its own, so that anything found in it afterwards comes from the export.
    QTemporaryDir out;
    rig.dialogAnswer = AudiobookTarget{out.filePath(u"uno.ogg"_s), false};
    rig.messages.clear();
    QSignalSpy ended(rig.saver, &StoryAudioSaver::exportEnded);
    rig.saver->action()->trigger();
    // More than ten pieces prove that the synthesis is well under way, so the click interrupts a
    // running export.
    QVERIFY(QTest::qWaitFor([&] { return rig.pieces->load() > 10; }));
    auto* annulla = rig.saver->progressDialog()->findChild<QPushButton*>(u"cmdAnnullaAudio"_s);
    QVERIFY(annulla);
    QCOMPARE(annulla->text(), u"Annulla"_s);
    annulla->click();
    QVERIFY(ended.wait());
    QCOMPARE(rig.filesIn(out.path()), QStringList());
    // Cancelling is the user's own choice and brings up no message.
    QCOMPARE(rig.messages.size(), 0);
}

void TestMainWindowAudiobook::aFailureNamesTheFile()
{
    AudiobookRig rig;
    rig.addText(u"Uno.txt"_s, u"Il lupo dorme."_s);
    QVERIFY(rig.openWithSaver());
    rig.select(u"Uno.txt"_s);
    // Nothing creates the folder "manca", so the file can't be opened for writing.
    const QString target = rig.folder.filePath(u"manca/uno.ogg"_s);
    rig.dialogAnswer = AudiobookTarget{target, false};
    rig.messages.clear();
    QSignalSpy ended(rig.saver, &StoryAudioSaver::exportEnded);
    rig.saver->action()->trigger();
    QVERIFY(ended.wait());
    QCOMPARE(rig.messages.size(), 1);
    QCOMPARE(rig.messages.first().first, MessageIcon::Critical);
    QVERIFY(rig.messages.first().second.startsWith(u"Impossibile salvare \""_s + target));
}

void TestMainWindowAudiobook::noExportDuringAReading()
{
    AudiobookRig rig;
    rig.addText(u"Uno.txt"_s, u"Il lupo dorme. La volpe canta."_s);
    QVERIFY(rig.openWithSaver());
    rig.read(u"Uno.txt"_s);
    QVERIFY(rig.reading().ReadingActive());
    rig.messages.clear();
    // The dialog would answer with a file if it were asked, so an export let through by mistake
    // would show up below.
    rig.dialogAnswer = AudiobookTarget{rig.folder.filePath(u"uno.ogg"_s), false};
    rig.select(u"Uno.txt"_s);
    rig.saver->action()->trigger();
    // The refusal comes before the dialog: its lambda was never called.
    QVERIFY(rig.suggested.isEmpty());
    QVERIFY(!rig.saver->exporting());
    QCOMPARE(rig.messages.size(), 1);
    QVERIFY(rig.messages.first().second.contains(u"ferma prima la lettura con «Termina»"_s));
}

void TestMainWindowAudiobook::theSaveDialogOffersTheFormatsAndTheChapterBox()
{
    QTemporaryDir folder;
    AudiobookSaveDialog dialog(nullptr, folder.filePath(u"Pinocchio.ogg"_s));
    QCOMPARE(dialog.nameFilters().size(), 4);
    QVERIFY(dialog.nameFilters().first().contains(u"*.ogg"_s));
    // Qt's own dialog is made of widgets and can take the extra check box; a native one can't.
    QVERIFY(dialog.testOption(QFileDialog::DontUseNativeDialog));
    QCOMPARE(dialog.perChapterBox()->text(), u"Un file per capitolo"_s);
    // A child widget counts as visible only once its window is shown.
    dialog.show();
    QVERIFY(dialog.perChapterBox()->isVisible());
    dialog.perChapterBox()->setChecked(true);
    const AudiobookTarget target = dialog.target();
    QCOMPARE(target.path, folder.filePath(u"Pinocchio.ogg"_s));
    QVERIFY(target.filePerChapter);
}

QTEST_MAIN(TestMainWindowAudiobook)
#include "tst_mainwindow_audiobook.moc"
