// SPDX-License-Identifier: GPL-3.0-or-later
// The Options window: what it shows for a settings file, what it writes back, and when.
#include "core/settings/IniManager.h"
#include "core/startup/ProgramState.h"
#include "ui/options/frmOpzioni.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Runs the real options dialog against a settings file in a temporary folder. A test prepares the
// program state and perhaps a file, opens the window, works its controls by object name, and then
// compares the controls or the keys read back from disk. State and file have to be ready before
// the window is opened, since its controls are filled from them. The tests tie down the defaults,
// the tolerant reading of odd values, the exact file written, and which buttons save, drop or keep
// the changes.
class OptionsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void withoutAFileTheDefaultsAreShown();
    void fileValuesAreShown_data();
    void fileValuesAreShown();
    void delimiterBoxesReadSemicolonColonDash();
    void onlyInstalledCharactersCanBeChosen();
    void aDamagedCharacterSaysWhy();
    void okWritesWhatEachControlShows();
    void okSavesEvenWithoutChanges();
    void aDashAloneIsSavedAsTwoAndShownAgain();
    void applyThenCancelKeepsWhatWasSaved();
    void theCloseBoxSavesNothing();
    void cancelSavesNothing();
    void aFailedSaveIsToldAndTheOldFileKept_data();
    void aFailedSaveIsToldAndTheOldFileKept();
    void enterAndEscDoNothing();
    void everyChangeEnablesApply_data();
    void everyChangeEnablesApply();
    void clickableControlsShowTheHand();
    void framesCastAShadowDarkestNextToThem();
    void readingOptionsShowTheFile_data();
    void readingOptionsShowTheFile();
    void readingOptionsAreSavedWithTheOthers();
    void cancelDropsTheReadingOptions();
    void tabGoesThroughTheReadingFrameBeforeTheButtons();
    void theOldFrameStaysWhereItWas();

private:
    std::unique_ptr<frmOpzioni> openWindow();
    void writeIni(const QString& options);
    QString saved(const QString& key) const;
    static QByteArray readAll(const QString& path);
    template <typename T> static T* child(QWidget& window, const QString& name);

    // Replaced by init(), which also deletes the previous folder with its files.
    std::unique_ptr<QTemporaryDir> m_folder;
    // Handed to each window that is opened; a test that needs other characters or another path
    // changes it first.
    ProgramState m_state;
};

// In test mode Qt's standard locations point to separate test folders, so the settings of the user
// running the tests are left alone.
void OptionsWindowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// Qt Test calls this before each test and before each row of a table, so neither files nor state
// carry over. The settings path is only a name at this point: no file exists until a test or the
// window writes one.
void OptionsWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    m_state = ProgramState();
    // Two of the four characters the window offers, so that enabled and disabled buttons can both
    // be checked.
    m_state.InstalledCharacters = {u"Merlin"_s, u"Genie"_s};
    m_state.CharacterName = u"Merlin"_s;
    m_state.IniPath = m_folder->filePath(u"Favolino.ini"_s);
}

// The window is shown because focus, visibility and closing are tested on it. The caller owns it,
// and it is destroyed when the pointer goes out of scope.
std::unique_ptr<frmOpzioni> OptionsWindowTest::openWindow()
{
    auto window = std::make_unique<frmOpzioni>(m_state);
    window->show();
    return window;
}

// Puts the section header in front, so callers pass just "Key=value" lines ending in CR LF. An
// earlier file is overwritten whole.
void OptionsWindowTest::writeIni(const QString& options)
{
    QFile file(m_state.IniPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write((u"[Opzioni]\r\n"_s + options).toUtf8());
}

// Looks the key up in the settings file with a new IniManager. The fallback "(missing)" tells a
// key that is not there from one that holds a value.
QString OptionsWindowTest::saved(const QString& key) const
{
    IniManager ini(m_folder->path() + u'/');
    ini.setNome(m_state.IniPath);
    ini.setSezione(u"Opzioni"_s);
    return ini.Leggi(key, u"(missing)"_s);
}

// Bytes and not text, so that a comparison notices any change to the file. A file that cannot be
// opened gives an empty array.
QByteArray OptionsWindowTest::readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Finds a control by object name at any depth, provided it is of type T. A wrong name or type ends
// the whole run with a message that names the control, so callers can use the result without a
// null check.
template <typename T> T* OptionsWindowTest::child(QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void OptionsWindowTest::withoutAFileTheDefaultsAreShown()
{
    auto window = openWindow();
    QCOMPARE(window->windowTitle(), u"Opzioni"_s);
    QVERIFY(!child<QCheckBox>(*window, u"chkVisualizzaFumetto"_s)->isChecked());
    QVERIFY(child<QRadioButton>(*window, u"optLineBallon_1"_s)->isChecked());
    // The button index is one less than the number of lines: optLineBallon_1 stands for two.
    QCOMPARE(child<QRadioButton>(*window, u"optLineBallon_1"_s)->text(), u"2"_s);
    QVERIFY(!child<QCheckBox>(*window, u"chkSkipPresentazione"_s)->isChecked());
    QCOMPARE(child<QScrollBar>(*window, u"HDimFont"_s)->value(), 14);
    QCOMPARE(child<QLabel>(*window, u"lblFontSize"_s)->text(), u"14"_s);
    QVERIFY(!child<QCheckBox>(*window, u"chkFullScreen"_s)->isChecked());
    QCOMPARE(child<QCheckBox>(*window, u"chkFullScreen"_s)->text(),
             u"Visualizza finestra a schermo intero"_s);
    for (int i = 0; i < 3; ++i)
        QVERIFY(!child<QCheckBox>(*window, u"ChkToken_%1"_s.arg(i))->isChecked());
    QVERIFY(child<QRadioButton>(*window, u"optChar_0"_s)->isChecked());
    // Filling the controls does not count as a change, and opening the window does not create the
    // file.
    QVERIFY(!child<QPushButton>(*window, u"cmdApplica"_s)->isEnabled());
    QVERIFY(!QFile::exists(m_state.IniPath));
}

void OptionsWindowTest::fileValuesAreShown_data()
{
    // tokens: the boxes ChkToken(0), (1), (2) as "1" ticked, "0" cleared.
    QTest::addColumn<QString>("options");
    // The column lineButton holds the index of the ticked button, so three lines are written as 2.
    QTest::addColumn<bool>("balloon");
    QTest::addColumn<int>("lineButton");
    QTest::addColumn<bool>("skip");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("fullScreen");
    QTest::addColumn<QString>("tokens");

    QTest::newRow("a balloon value of 2 ticks the box, looser than the main window")
        << u"Ballon=2\r\n"_s << true << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("a comment value of 2 ticks the box")
        << u"Comment=2\r\n"_s << false << 1 << true << 14 << false << u"000"_s;
    QTest::newRow("a negative full-screen value ticks the box")
        << u"FullScreen=-1\r\n"_s << false << 1 << false << 14 << true << u"000"_s;
    // Halves go to the even neighbour: 0.4 and 0.5 both become 0, while the 1.5 of the next row
    // becomes 2 and ticks its box.
    QTest::newRow("a switch of 0.4 rounds to 0 and stays cleared")
        << u"Ballon=0.4\r\nComment=0.5\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("a switch of 1.5 rounds to 2 and ticks")
        << u"FullScreen=1.5\r\n"_s << false << 1 << false << 14 << true << u"000"_s;
    QTest::newRow("a switch that is not a number stays cleared")
        << u"Ballon=si\r\nComment=vero\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("three balloon lines select the third button")
        << u"LineBallon=3\r\n"_s << false << 2 << false << 14 << false << u"000"_s;
    QTest::newRow("one balloon line selects the first button")
        << u"LineBallon=1\r\n"_s << false << 0 << false << 14 << false << u"000"_s;
    // Line counts outside 1 to 3 give the default of two, not the nearest count: 4 does not select
    // the third button.
    QTest::newRow("zero balloon lines, hand-edited, select two")
        << u"LineBallon=0\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("four balloon lines, hand-edited, select two")
        << u"LineBallon=4\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("balloon lines that are not a number select two")
        << u"LineBallon=tre\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    // Sizes of 9 and 21 are out of range and give the default 14, not the nearest size allowed.
    QTest::newRow("a font size of 9 gives 14")
        << u"FontSize=9\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("a font size of 21 gives 14")
        << u"FontSize=21\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    QTest::newRow("a font size of 20 is kept")
        << u"FontSize=20\r\n"_s << false << 1 << false << 20 << false << u"000"_s;
    // A half again goes to the even side, so 12.5 becomes 12 and not 13.
    QTest::newRow("a font size of 12.5 rounds to the even 12")
        << u"FontSize=12.5\r\n"_s << false << 1 << false << 12 << false << u"000"_s;
    QTest::newRow("a font size that is not a number gives 14")
        << u"FontSize=grande\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    // The code is a sum of 1 for the semicolon, 2 for the dash and 4 for the colon. The expected
    // string follows the box numbers, not the order on the screen.
    QTest::newRow("delimiter code 1 ticks the semicolon")
        << u"AdditionalToken=1\r\n"_s << false << 1 << false << 14 << false << u"100"_s;
    QTest::newRow("delimiter code 2 ticks the dash")
        << u"AdditionalToken=2\r\n"_s << false << 1 << false << 14 << false << u"010"_s;
    QTest::newRow("delimiter code 4 ticks the colon")
        << u"AdditionalToken=4\r\n"_s << false << 1 << false << 14 << false << u"001"_s;
    QTest::newRow("delimiter code 7 ticks all three")
        << u"AdditionalToken=7\r\n"_s << false << 1 << false << 14 << false << u"111"_s;
    // 8 contains none of the values 1, 2 and 4.
    QTest::newRow("delimiter code 8 ticks nothing")
        << u"AdditionalToken=8\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    // 65537 is 65536 + 1: testing its lowest bit, or cutting it to 16 bits, would wrongly tick the
    // semicolon.
    QTest::newRow("a delimiter code beyond 16 bits ticks nothing")
        << u"AdditionalToken=65537\r\n"_s << false << 1 << false << 14 << false << u"000"_s;
    // 5 is 1 + 4, so semicolon and colon are ticked and the dash is not. The file names Genie, yet
    // the test still expects the button of Merlin, the character in use.
    QTest::newRow("a file written by the window reads back as written")
        << u"Ballon=1\r\nLineBallon=3\r\nAgent=Genie\r\nComment=1\r\nFontSize=18\r\n"
           u"FullScreen=1\r\nAdditionalToken=5\r\n"_s
        << true << 2 << true << 18 << true << u"101"_s;
}

void OptionsWindowTest::fileValuesAreShown()
{
    QFETCH(QString, options);
    QFETCH(bool, balloon);
    QFETCH(int, lineButton);
    QFETCH(bool, skip);
    QFETCH(int, fontSize);
    QFETCH(bool, fullScreen);
    QFETCH(QString, tokens);

    writeIni(options);
    auto window = openWindow();

    QCOMPARE(child<QCheckBox>(*window, u"chkVisualizzaFumetto"_s)->isChecked(), balloon);
    // Checks all three buttons, so that a second one ticked by mistake would be noticed too.
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(child<QRadioButton>(*window, u"optLineBallon_%1"_s.arg(i))->isChecked(),
                 i == lineButton);
    }
    QCOMPARE(child<QCheckBox>(*window, u"chkSkipPresentazione"_s)->isChecked(), skip);
    QCOMPARE(child<QScrollBar>(*window, u"HDimFont"_s)->value(), fontSize);
    QCOMPARE(child<QLabel>(*window, u"lblFontSize"_s)->text(), QString::number(fontSize));
    QCOMPARE(child<QCheckBox>(*window, u"chkFullScreen"_s)->isChecked(), fullScreen);
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(child<QCheckBox>(*window, u"ChkToken_%1"_s.arg(i))->isChecked(),
                 tokens.at(i) == u'1');
    }
    // The character in use is selected, whatever the file names.
    QVERIFY(child<QRadioButton>(*window, u"optChar_0"_s)->isChecked());
    // Holds even where a value was rounded or replaced by a default: a corrected value on display
    // is not yet a change made by the user.
    QVERIFY(!child<QPushButton>(*window, u"cmdApplica"_s)->isEnabled());
}

// The box numbers do not follow the screen: from left to right stand 0, 2 and 1, then the full
// stop and the line break.
void OptionsWindowTest::delimiterBoxesReadSemicolonColonDash()
{
    auto window = openWindow();
    auto* semicolon = child<QCheckBox>(*window, u"ChkToken_0"_s);
    auto* dash = child<QCheckBox>(*window, u"ChkToken_1"_s);
    auto* colon = child<QCheckBox>(*window, u"ChkToken_2"_s);
    QCOMPARE(semicolon->text(), u";"_s);
    QCOMPARE(dash->text(), u"-"_s);
    QCOMPARE(colon->text(), u":"_s);
    QVERIFY(semicolon->x() < colon->x());
    QVERIFY(colon->x() < dash->x());

    auto* fullStop = child<QCheckBox>(*window, u"ChkTokenDefault_1"_s);
    auto* lineBreak = child<QCheckBox>(*window, u"ChkTokenDefault_0"_s);
    // Full stop and line break end a sentence in any case, so their boxes are ticked and cannot be
    // changed.
    QVERIFY(fullStop->isChecked() && !fullStop->isEnabled());
    QVERIFY(lineBreak->isChecked() && !lineBreak->isEnabled());
    QVERIFY(dash->x() < fullStop->x());
    QVERIFY(fullStop->x() < lineBreak->x());

    // Tab goes from box to box as they stand on the screen.
    QApplication::setActiveWindow(window.get());
    semicolon->setFocus();
    // Focus arrives once the window is active, which may take a few rounds of the event loop.
    QVERIFY(QTest::qWaitFor([&] { return semicolon->hasFocus(); }));
    QTest::keyClick(semicolon, Qt::Key_Tab);
    // In order of box numbers, Tab would have gone to the dash first.
    QCOMPARE(QApplication::focusWidget(), colon);
    QTest::keyClick(colon, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), dash);
}

void OptionsWindowTest::onlyInstalledCharactersCanBeChosen()
{
    // Genie is the third button, so the selection is seen to follow the program state and not
    // simply the first button.
    m_state.CharacterName = u"Genie"_s;
    auto window = openWindow();
    const bool enabled[4] = {true, false, true, false};
    // The button text can differ from the name in the program state: Merlin is shown as "Merlino".
    const QString captions[4] = {u"Merlino"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};
    for (int i = 0; i < 4; ++i) {
        auto* button = child<QRadioButton>(*window, u"optChar_%1"_s.arg(i));
        QCOMPARE(button->isEnabled(), enabled[i]);
        QCOMPARE(button->text(), captions[i]);
        QCOMPARE(button->isChecked(), i == 2);
    }
}

// A character whose file is damaged cannot be chosen, and its button says why.
void OptionsWindowTest::aDamagedCharacterSaysWhy()
{
    const QString problem = u"Il personaggio \"Peedy.fav\" non si può caricare: il file è vuoto."_s;
    // Entered before the window is opened. Peedy is not in the list of installed characters
    // either, so what the entry adds is the explanation.
    m_state.DamagedCharacters.insert(u"Peedy"_s, problem);
    auto window = openWindow();
    auto* peedy = child<QRadioButton>(*window, u"optChar_1"_s);
    QVERIFY(!peedy->isEnabled());
    QCOMPARE(peedy->toolTip(), problem);
    // The same text for screen readers, which may not announce a tool tip.
    QCOMPARE(peedy->accessibleDescription(), problem);
    // Robby is just not installed: its button is disabled as well, but there is no fault to
    // explain.
    QVERIFY(child<QRadioButton>(*window, u"optChar_3"_s)->toolTip().isEmpty());
}

// Changes one control after another away from its default and compares the complete file, so a key
// that is missing, added or out of order makes the test fail.
void OptionsWindowTest::okWritesWhatEachControlShows()
{
    auto window = openWindow();
    child<QCheckBox>(*window, u"chkVisualizzaFumetto"_s)->click();
    child<QRadioButton>(*window, u"optLineBallon_2"_s)->click();
    child<QCheckBox>(*window, u"chkSkipPresentazione"_s)->click();
    // Goes to the end of the bar's range, which is the 20 expected in the file.
    child<QScrollBar>(*window, u"HDimFont"_s)->triggerAction(QAbstractSlider::SliderToMaximum);
    child<QCheckBox>(*window, u"chkFullScreen"_s)->click();
    child<QCheckBox>(*window, u"ChkToken_0"_s)->click();
    child<QCheckBox>(*window, u"ChkToken_2"_s)->click();
    child<QRadioButton>(*window, u"optChar_2"_s)->click();
    child<QPushButton>(*window, u"cmdOK"_s)->click();

    QCOMPARE(window->result(), int(QDialog::Accepted));
    QVERIFY(!window->isVisible());
    QFile file(m_state.IniPath);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Splitting at CR LF also checks the line ends: with bare line feeds the whole file would come
    // out as a single entry.
    const QStringList lines =
        QString::fromUtf8(file.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // LineBallon is the button index 2 plus one, and AdditionalToken is 1 for ChkToken_0 plus 4
    // for ChkToken_2.
    const QStringList expected{
        u"[ATTENZIONE IMPORTANTE]"_s,
        u">=Non modificare manualmente questo file! =<"_s,
        u"[Opzioni]"_s,
        u"Ballon=1"_s,
        u"LineBallon=3"_s,
        u"Agent=Genie"_s,
        u"Comment=1"_s,
        u"FontSize=20"_s,
        u"FullScreen=1"_s,
        u"AdditionalToken=5"_s,
        // The reading frame, untouched: its defaults.
        u"ParagraphMode=0"_s,
        u"SmartSplitting=1"_s,
        u"SpeechRate=0"_s,
        u"SentencePause=1000"_s,
        u"HighlightWord=1"_s,
    };
    QCOMPARE(lines, expected);
}

// Ok writes the complete set of values, not just the changed ones, so it also tidies a hand-edited
// file and fills in absent keys such as FontSize.
void OptionsWindowTest::okSavesEvenWithoutChanges()
{
    writeIni(u"Comment=2\r\nLineBallon=7\r\n"_s);
    auto window = openWindow();
    child<QPushButton>(*window, u"cmdOK"_s)->click();

    // What was shown is what is written: the loose reading of 2, and two lines.
    QCOMPARE(saved(u"Comment"_s), u"1"_s);
    QCOMPARE(saved(u"LineBallon"_s), u"2"_s);
    QCOMPARE(saved(u"Agent"_s), u"Merlin"_s);
    QCOMPARE(saved(u"FontSize"_s), u"14"_s);
    QCOMPARE(saved(u"AdditionalToken"_s), u"0"_s);
}

// The dash is the middle value of the delimiter code but stands last on the screen. Writing and
// reading back must both go by the box number.
void OptionsWindowTest::aDashAloneIsSavedAsTwoAndShownAgain()
{
    {
        auto window = openWindow();
        child<QCheckBox>(*window, u"ChkToken_1"_s)->click();
        child<QPushButton>(*window, u"cmdOK"_s)->click();
    }
    // ChkToken_1 stands for 2; a code built from the screen positions would have given 4.
    QCOMPARE(saved(u"AdditionalToken"_s), u"2"_s);

    auto reopened = openWindow();
    QVERIFY(!child<QCheckBox>(*reopened, u"ChkToken_0"_s)->isChecked());
    QVERIFY(child<QCheckBox>(*reopened, u"ChkToken_1"_s)->isChecked());
    QVERIFY(!child<QCheckBox>(*reopened, u"ChkToken_2"_s)->isChecked());
}

void OptionsWindowTest::applyThenCancelKeepsWhatWasSaved()
{
    auto window = openWindow();
    auto* fontBar = child<QScrollBar>(*window, u"HDimFont"_s);
    auto* apply = child<QPushButton>(*window, u"cmdApplica"_s);
    // Two single steps from the default of 14 lead to 16, and the label follows the bar.
    fontBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    fontBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(child<QLabel>(*window, u"lblFontSize"_s)->text(), u"16"_s);
    QVERIFY(apply->isEnabled());

    apply->click();
    QCOMPARE(saved(u"FontSize"_s), u"16"_s);
    // "Applica" goes grey again after a save, which shows that there is nothing left to write;
    // unlike Ok, it leaves the window open.
    QVERIFY(!apply->isEnabled());
    QVERIFY(window->isVisible());

    // A change after "Applica" is dropped by "Annulla"; what was applied stays.
    child<QCheckBox>(*window, u"chkFullScreen"_s)->click();
    QVERIFY(apply->isEnabled());
    child<QPushButton>(*window, u"cmdAnnulla"_s)->click();
    QCOMPARE(window->result(), int(QDialog::Rejected));
    QVERIFY(!window->isVisible());
    QCOMPARE(saved(u"FontSize"_s), u"16"_s);
    // The 0 was written by "Applica", before the box was ticked.
    QCOMPARE(saved(u"FullScreen"_s), u"0"_s);
}

// Closing by the title bar counts as "Annulla": the result is Rejected and, in spite of two
// changes, no file is created.
void OptionsWindowTest::theCloseBoxSavesNothing()
{
    auto window = openWindow();
    child<QCheckBox>(*window, u"chkVisualizzaFumetto"_s)->click();
    child<QScrollBar>(*window, u"HDimFont"_s)->setValue(11);
    QVERIFY(window->close());
    QCOMPARE(window->result(), int(QDialog::Rejected));
    QVERIFY(!QFile::exists(m_state.IniPath));
}

void OptionsWindowTest::cancelSavesNothing()
{
    writeIni(u"FontSize=12\r\n"_s);
    auto window = openWindow();
    child<QScrollBar>(*window, u"HDimFont"_s)->setValue(19);
    child<QPushButton>(*window, u"cmdAnnulla"_s)->click();
    QCOMPARE(saved(u"FontSize"_s), u"12"_s);
    // Cancel does not fill in absent keys either, as Ok would do.
    QCOMPARE(saved(u"Ballon"_s), u"(missing)"_s);
}

// The settings file cannot be replaced: the user is told where, the window stays open with
// "Applica" still offered, and the file is as it was. (Root may write anywhere, so each case
// is one that stops root as well.)
void OptionsWindowTest::aFailedSaveIsToldAndTheOldFileKept_data()
{
    // The fault is a keyword that the test turns into a state of the disk; the button is the
    // object name of the one to press.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("button");
    QTest::newRow("read-only file, Ok") << u"read-only"_s << u"cmdOK"_s;
    QTest::newRow("read-only file, Applica") << u"read-only"_s << u"cmdApplica"_s;
    QTest::newRow("a folder in its place") << u"folder"_s << u"cmdOK"_s;
    QTest::newRow("its folder is gone") << u"no-folder"_s << u"cmdApplica"_s;
}

// Creates the fault, tries to save, checks what the user is told and what is left on disk, then
// removes the fault and saves again from the same window.
void OptionsWindowTest::aFailedSaveIsToldAndTheOldFileKept()
{
    QFETCH(QString, fault);
    QFETCH(QString, button);
    writeIni(u"FontSize=20\r\n"_s);
    // Three ways to stop the save: the file is made read-only, a folder takes its name, or the
    // path leads into a folder that does not exist. This has to happen before the window is
    // opened, as it gets the path from the state.
    if (fault == u"read-only")
        QVERIFY(QFile::setPermissions(m_state.IniPath, QFile::ReadOwner | QFile::ReadGroup));
    else if (fault == u"folder")
        QVERIFY(QFile::remove(m_state.IniPath) && QDir().mkdir(m_state.IniPath));
    else
        m_state.IniPath = m_folder->filePath(u"gone/Favolino.ini"_s);
    // Only the read-only case has a file whose content can be compared later.
    const QByteArray before = fault == u"read-only" ? readAll(m_state.IniPath) : QByteArray();

    auto window = openWindow();
    QStringList messages;
    // Takes the place of the message box, which would wait for a click and hold up the test.
    // Warnings are collected, and the answer is that of a user who presses Ok.
    window->setMessageFunction([&](MessageIcon icon, const QString& text) {
        if (icon == MessageIcon::Warning)
            messages.append(text);
        return QMessageBox::Ok;
    });
    child<QCheckBox>(*window, u"chkFullScreen"_s)->click();
    child<QPushButton>(*window, button)->click();

    // Exactly one warning for one failed save.
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(u"Non è stato possibile salvare le impostazioni"_s),
             qPrintable(messages.first()));
    // The path appears as the platform writes it, with backslashes on Windows.
    QVERIFY(messages.first().contains(QDir::toNativeSeparators(m_state.IniPath)));
    // Holds for Ok as well: closing the window after a failed save would lose the changes.
    QVERIFY(window->isVisible());
    QVERIFY(child<QPushButton>(*window, u"cmdApplica"_s)->isEnabled());
    if (fault == u"read-only")
        QCOMPARE(readAll(m_state.IniPath), before);
    else if (fault == u"folder")
        QVERIFY(QFileInfo(m_state.IniPath).isDir());
    else
        QVERIFY(!QFileInfo::exists(m_state.IniPath));

    // Once the fault is mended, the same window saves without a word.
    QFile::setPermissions(m_state.IniPath, QFile::ReadOwner | QFile::WriteOwner);
    // rmdir() removes only an empty folder, so this also shows that the failed save left nothing
    // inside.
    if (fault == u"folder")
        QVERIFY(QDir().rmdir(m_state.IniPath));
    // Just the folder is made; the file itself has to come from the next save.
    if (fault == u"no-folder")
        QVERIFY(QDir().mkdir(m_folder->filePath(u"gone"_s)));
    child<QPushButton>(*window, button)->click();
    // Still the one message from before, so the second attempt raised no warning.
    QCOMPARE(messages.size(), 1);
    // The tick set before the failed save was kept and is written now.
    QCOMPARE(saved(u"FullScreen"_s), u"1"_s);
}

// A QDialog normally closes on Esc and presses a button on Enter. Here neither may happen, so that
// a stray key cannot save or drop the settings.
void OptionsWindowTest::enterAndEscDoNothing()
{
    auto window = openWindow();
    window->activateWindow();
    // An unsaved change, so that a save set off by a key would leave a file behind.
    child<QCheckBox>(*window, u"chkFullScreen"_s)->click();
    auto* ok = child<QPushButton>(*window, u"cmdOK"_s);
    // With the focus on Ok, Return is most likely to press it.
    ok->setFocus();
    QTest::keyClick(ok, Qt::Key_Return);
    QTest::keyClick(ok, Qt::Key_Enter);
    QTest::keyClick(window.get(), Qt::Key_Escape);
    QVERIFY(window->isVisible());
    QVERIFY(!QFile::exists(m_state.IniPath));
}

// The radio buttons listed are ones not selected at the start, because clicking the selected one
// would change nothing.
void OptionsWindowTest::everyChangeEnablesApply_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("the balloon box") << u"chkVisualizzaFumetto"_s;
    QTest::newRow("a balloon line button") << u"optLineBallon_0"_s;
    QTest::newRow("the comments box") << u"chkSkipPresentazione"_s;
    QTest::newRow("a delimiter box") << u"ChkToken_2"_s;
    QTest::newRow("the full-screen box") << u"chkFullScreen"_s;
    QTest::newRow("a character button") << u"optChar_2"_s;
    QTest::newRow("a paragraph button") << u"optParagrafi_2"_s;
    QTest::newRow("the word highlight box") << u"chkEvidenziaParola"_s;
}

void OptionsWindowTest::everyChangeEnablesApply()
{
    QFETCH(QString, control);
    auto window = openWindow();
    auto* apply = child<QPushButton>(*window, u"cmdApplica"_s);
    QVERIFY(!apply->isEnabled());
    // QAbstractButton is the common base of check boxes and radio buttons, so one line serves all
    // rows.
    child<QAbstractButton>(*window, control)->click();
    QVERIFY(apply->isEnabled());
    apply->click();
    QVERIFY(!apply->isEnabled());
}

void OptionsWindowTest::clickableControlsShowTheHand()
{
    auto window = openWindow();
    for (const QString& name :
         {u"chkVisualizzaFumetto"_s, u"optLineBallon_0"_s, u"ChkToken_1"_s, u"HDimFont"_s,
          u"optChar_3"_s, u"cmdOK"_s, u"cmdAnnulla"_s, u"cmdApplica"_s}) {
        QWidget* control = child<QWidget>(*window, name);
        // BitmapCursor means a cursor made from a picture and not one of the system shapes. It is
        // expected on optChar_3 too, although that character is not installed.
        QCOMPARE(control->cursor().shape(), Qt::BitmapCursor);
        QCOMPARE(control->cursor().hotSpot(), QPoint(13, 6));
    }
    // cursor() would report one inherited from the parent, so the attribute is checked: it is set
    // only when a widget has been given a cursor of its own.
    for (const QString& name : {u"Label4"_s, u"lblFontSize"_s, u"Image1"_s})
        QVERIFY(!child<QWidget>(*window, name)->testAttribute(Qt::WA_SetCursor));
}

void OptionsWindowTest::framesCastAShadowDarkestNextToThem()
{
    auto window = openWindow();
    // Paints the window into a picture, so that single pixels can be read.
    const QImage picture = window->grab().toImage();
    const QRect frame = frmOpzioni::frameGeometries().at(1); // no control covers its right edge
    const int y = frame.center().y();
    const int greys[4] = {180, 205, 230, 230};
    for (int step = 0; step < 4; ++step) {
        // QRect::right() is the last column inside the frame, so the shadow starts one further on.
        // Its four columns are 180, 205, 230 and 230.
        const QColor shadow = picture.pixelColor(frame.right() + 1 + step, y);
        QCOMPARE(shadow, QColor(greys[step], greys[step], greys[step]));
    }
    const QColor below = picture.pixelColor(frame.center().x(), frame.bottom() + 1);
    QCOMPARE(below, QColor(180, 180, 180));
    // The fifth column is plain window colour again: the shadow is four pixels wide.
    QCOMPARE(picture.pixelColor(frame.right() + 5, y), window->palette().color(QPalette::Window));
    // The frame's own last column is its border line, drawn in the text colour.
    QCOMPARE(picture.pixelColor(frame.right(), y), window->palette().color(QPalette::WindowText));
}

void OptionsWindowTest::readingOptionsShowTheFile_data()
{
    QTest::addColumn<QString>("options");
    QTest::addColumn<int>("paragraphButton");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<QString>("pause");
    QTest::addColumn<bool>("highlight");

    const QString second = u"1 secondo"_s;
    // A null string means that no file is written at all, unlike a file in which these keys are
    // absent.
    QTest::newRow("no file: the defaults") << QString() << 0 << u"normale"_s << second << true;
    QTest::newRow("a file of before, without the reading keys: the defaults")
        << u"FontSize=12\r\nComment=1\r\nAdditionalToken=5\r\n"_s << 0 << u"normale"_s << second
        << true;
    QTest::newRow("never, very slow, the shortest pause, no highlight")
        << u"ParagraphMode=2\r\nSpeechRate=-2\r\nSentencePause=250\r\nHighlightWord=0\r\n"_s << 2
        << u"molto lenta"_s << u"\u00bc di secondo"_s << false;
    // HighlightWord is left out here, so the box shows its default, ticked.
    QTest::newRow("always, very fast, the longest pause")
        << u"ParagraphMode=1\r\nSpeechRate=2\r\nSentencePause=3000\r\n"_s << 1 << u"molto veloce"_s
        << u"3 secondi"_s << true;
    // 1800 is not one of the steps and goes to the nearest, 2000. A speed of 0.6 is rounded to 1,
    // "veloce".
    QTest::newRow("a pause between the steps shows the nearest")
        << u"SentencePause=1800\r\nSpeechRate=0.6\r\n"_s << 0 << u"veloce"_s << u"2 secondi"_s
        << true;
    // Values out of range are not moved to the nearest limit: 4000 gives the default of one
    // second, not three, and -3 gives the normal speed.
    QTest::newRow("values out of range or not numbers: the defaults")
        << u"ParagraphMode=3\r\nSpeechRate=-3\r\nSentencePause=4000\r\nHighlightWord=sì\r\n"_s << 0
        << u"normale"_s << second << true;
}

void OptionsWindowTest::readingOptionsShowTheFile()
{
    QFETCH(QString, options);
    QFETCH(int, paragraphButton);
    QFETCH(QString, speed);
    QFETCH(QString, pause);
    QFETCH(bool, highlight);
    // isNull() and not isEmpty(), because it is the null string that stands for having no file.
    if (!options.isNull())
        writeIni(options);
    auto window = openWindow();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(child<QRadioButton>(*window, u"optParagrafi_%1"_s.arg(i))->isChecked(),
                 i == paragraphButton);
    }
    QCOMPARE(child<QLabel>(*window, u"lblVelocita"_s)->text(), speed);
    QCOMPARE(child<QLabel>(*window, u"lblPausa"_s)->text(), pause);
    QCOMPARE(child<QCheckBox>(*window, u"chkEvidenziaParola"_s)->isChecked(), highlight);
    QVERIFY(!child<QPushButton>(*window, u"cmdApplica"_s)->isEnabled());
}

void OptionsWindowTest::readingOptionsAreSavedWithTheOthers()
{
    // Settings from outside the reading frame; they must come through the save unchanged.
    writeIni(u"FontSize=12\r\nComment=1\r\nAdditionalToken=5\r\nBallon=1\r\n"_s);
    auto window = openWindow();
    child<QRadioButton>(*window, u"optParagrafi_2"_s)->click();
    // One step from 0 to 1. The pause below goes up two steps, from 1000 to 2000.
    child<QScrollBar>(*window, u"HVelocita"_s)->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    auto* pause = child<QScrollBar>(*window, u"HPausa"_s);
    pause->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    pause->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    child<QCheckBox>(*window, u"chkEvidenziaParola"_s)->click();
    QCOMPARE(child<QLabel>(*window, u"lblVelocita"_s)->text(), u"veloce"_s);
    QCOMPARE(child<QLabel>(*window, u"lblPausa"_s)->text(), u"2 secondi"_s);
    child<QPushButton>(*window, u"cmdApplica"_s)->click();

    // "Mai" reads as the original splitter did: no smart rules either.
    QCOMPARE(saved(u"ParagraphMode"_s), u"2"_s);
    QCOMPARE(saved(u"SmartSplitting"_s), u"0"_s);
    QCOMPARE(saved(u"SpeechRate"_s), u"1"_s);
    QCOMPARE(saved(u"SentencePause"_s), u"2000"_s);
    QCOMPARE(saved(u"HighlightWord"_s), u"0"_s);
    QCOMPARE(saved(u"FontSize"_s), u"12"_s);
    QCOMPARE(saved(u"Comment"_s), u"1"_s);
    QCOMPARE(saved(u"AdditionalToken"_s), u"5"_s);
    QCOMPARE(saved(u"Ballon"_s), u"1"_s);

    // SmartSplitting is not set by a control of its own here but follows the paragraph choice:
    // leaving "Mai" turns it from 0 back to 1.
    child<QRadioButton>(*window, u"optParagrafi_1"_s)->click();
    child<QPushButton>(*window, u"cmdOK"_s)->click();
    QCOMPARE(saved(u"ParagraphMode"_s), u"1"_s);
    QCOMPARE(saved(u"SmartSplitting"_s), u"1"_s);
    QCOMPARE(saved(u"SentencePause"_s), u"2000"_s);

    // A second window on the same file must show what the first one saved.
    auto reopened = openWindow();
    QVERIFY(child<QRadioButton>(*reopened, u"optParagrafi_1"_s)->isChecked());
    QCOMPARE(child<QLabel>(*reopened, u"lblVelocita"_s)->text(), u"veloce"_s);
    QVERIFY(!child<QCheckBox>(*reopened, u"chkEvidenziaParola"_s)->isChecked());
}

// Of the three settings touched, one was in the file and two were not: the first must keep its old
// value and the others must stay absent.
void OptionsWindowTest::cancelDropsTheReadingOptions()
{
    writeIni(u"ParagraphMode=1\r\n"_s);
    auto window = openWindow();
    child<QRadioButton>(*window, u"optParagrafi_0"_s)->click();
    child<QScrollBar>(*window, u"HVelocita"_s)->setValue(0);
    child<QCheckBox>(*window, u"chkEvidenziaParola"_s)->click();
    QVERIFY(child<QPushButton>(*window, u"cmdApplica"_s)->isEnabled());
    child<QPushButton>(*window, u"cmdAnnulla"_s)->click();
    QCOMPARE(saved(u"ParagraphMode"_s), u"1"_s);
    QCOMPARE(saved(u"SpeechRate"_s), u"(missing)"_s);
    QCOMPARE(saved(u"HighlightWord"_s), u"(missing)"_s);
}

void OptionsWindowTest::tabGoesThroughTheReadingFrameBeforeTheButtons()
{
    auto window = openWindow();
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    // Key presses move the focus only in an active window, so the test waits for that first.
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
    // Tab enters a group of radio buttons at the one that is checked, which is why optParagrafi_2
    // is expected first below.
    child<QRadioButton>(*window, u"optParagrafi_2"_s)->click();
    child<QWidget>(*window, u"optChar_0"_s)->setFocus(Qt::TabFocusReason);
    QStringList order;
    for (int i = 0; i < 5; ++i) {
        // Each key goes to the widget that has the focus at that moment, as with a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, (QStringList{u"optParagrafi_2"_s, u"HVelocita"_s, u"HPausa"_s,
                                 u"chkEvidenziaParola"_s, u"cmdOK"_s}));
    // The bars move by one step with the arrows, right going faster or longer.
    auto* speed = child<QScrollBar>(*window, u"HVelocita"_s);
    speed->setFocus(Qt::TabFocusReason);
    QTest::keyClick(speed, Qt::Key_Right);
    QCOMPARE(child<QLabel>(*window, u"lblVelocita"_s)->text(), u"veloce"_s);
    // Two steps back from "veloce" pass over "normale" and end at "lenta".
    QTest::keyClick(speed, Qt::Key_Left);
    QTest::keyClick(speed, Qt::Key_Left);
    QCOMPARE(child<QLabel>(*window, u"lblVelocita"_s)->text(), u"lenta"_s);
}

// Ties down the geometry: the reading frame lies to the right of the older frames, which keep
// their places.
void OptionsWindowTest::theOldFrameStaysWhereItWas()
{
    auto window = openWindow();
    const QRect reading = child<QWidget>(*window, u"fraLettura"_s)->geometry();
    // The 4 is the width of the shadow at a frame's right edge, which must not reach the reading
    // frame either.
    for (const QRect& frame : frmOpzioni::frameGeometries())
        QVERIFY(frame.right() + 4 < reading.left());
    QVERIFY(window->rect().contains(reading));
    // Fixed positions, so a change of layout that moves these controls has to change the numbers
    // here as well.
    QCOMPARE(child<QWidget>(*window, u"cmdOK"_s)->geometry().topLeft(), QPoint(16, 368));
    QCOMPARE(child<QWidget>(*window, u"chkFullScreen"_s)->geometry().topLeft(), QPoint(28, 272));
    // With this variable set, a picture of the window is saved to the path it holds, for looking
    // at by eye. No check depends on it.
    if (qEnvironmentVariableIsSet("FAVOLINO_OPTIONS_PICTURE"))
        window->grab().save(qEnvironmentVariable("FAVOLINO_OPTIONS_PICTURE"));
}

QTEST_MAIN(OptionsWindowTest)
#include "tst_options.moc"
