// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/SpeechScriptBuilder.h"
#include "core/settings/ReadingViewSettings.h"
#include "core/text/TextFileReader.h"
#include "fakes/MainWindowRig.h"
#include "ui/readingview/StoryTextLink.h"
#include "ui/readingview/StoryTextView.h"
#include "ui/readingview/StoryTextWindow.h"
#include "ui/readingview/TextAppearance.h"

#include <QAccessible>
#include <QAction>
#include <QScrollBar>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Drives the reading view through a rig with the main window, a fake character whose spoken
// entries can be read back, and an agent whose speech events the tests raise. A typical test calls
// start(), opens the view, then calls finishFilling() before relying on the whole text or on
// positions in it. From there a bookmark, a key or a click changes the current sentence, and the
// view's marks are compared with slices of the text. The sentences of this tale number from 0: the
// heading is 0 and "Il mago rise" is 5.
const QString Tale =
    u"CAPITOLO I\n\nC'era una volta un re. Aveva una figlia. La figlia cantava.\n\n"
    u"Un giorno arrivò un mago. Il mago rise.\n"_s;

// The sentence marked in the view and the word highlighted, as text.
QString marked(StoryTextView& view, int which)
{
    const QList<QTextEdit::ExtraSelection> marks = view.extraSelections();
    // Mark 0 is the sentence and mark 1 the word; when no word is highlighted the list is shorter,
    // and the empty string returned lets a test assert just that.
    if (which >= marks.size())
        return {};
    return marks.at(which).cursor.selectedText();
}

void clickAt(StoryTextView& view, qint32 place)
{
    QTextCursor cursor(view.document());
    cursor.setPosition(place);
    // cursorRect() is a thin bar at the left of the character, in viewport coordinates; one pixel
    // to the right puts the click on the character itself. The place must already be scrolled into
    // view, or the point falls outside the viewport.
    const QPoint point = view.cursorRect(cursor).center() + QPoint(1, 0);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, point);
}

} // namespace

// The reading view beside the main window: the story as read, the sentence and the word in step
// with the voice, a sentence chosen there read as a seek reads it, its keys and its settings.
class TestStoryTextView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void theButtonOpensTheWholeStory();
    void theSentenceAndTheWordFollowTheVoice();
    void aClickedSentenceIsTheSentenceRead_data();
    void aClickedSentenceIsTheSentenceRead();
    void theKeysOfTheReadingWorkInTheView();
    void passagesAreReadAsideAndThenStop();
    void itsSettingsAreKept();
    void everySchemeIsReadable();
    void theTextIsExposedAsText();

private:
    std::unique_ptr<MainWindowRig> m_rig;
    // Made by start() on the rig's window, so it is valid only while the rig lives; cleanup() sets
    // it to null.
    StoryTextLink* m_link = nullptr;

    // The setting and the story are put in place before the window opens, and the link is made
    // before the reading begins. The result is false when the window does not open, with m_link
    // left null, or when no reading is active afterwards.
    bool start(const QString& content, const QString& paragraphMode = u"2"_s)
    {
        m_rig->setting(SettingsKeys::ParagraphMode, paragraphMode);
        m_rig->addText(u"storia.txt"_s, content);
        if (!m_rig->open())
            return false;
        m_link = new StoryTextLink(*m_rig->window, m_rig->state.IniPath);
        m_rig->read(u"storia.txt"_s);
        return m_rig->reading().ReadingActive();
    }
    StoryTextView& view() { return m_link->textWindow()->view(); }
};

void TestStoryTextView::init()
{
    m_rig = std::make_unique<MainWindowRig>();
}

void TestStoryTextView::cleanup()
{
    m_rig.reset();
    m_link = nullptr;
}

void TestStoryTextView::theButtonOpensTheWholeStory()
{
    QVERIFY(start(Tale));
    QPushButton* button = m_link->button();
    QCOMPARE(button->text(), u"Testo"_s);
    QCOMPARE(button->accessibleName(), u"Testo"_s);
    QCOMPARE(button->toolTip(), u"Mostra tutto il testo del racconto"_s);
    // In the free place of the bottom row, clear of every control that was there.
    for (QWidget* other : m_rig->controls().picContainer->findChildren<QWidget*>()) {
        // geometry() is relative to the parent, so only visible siblings of the button can be
        // compared with it; Shape1 and the widgets whose names start with Line are left out.
        if (other != button && other->isVisible() && other->parent() == button->parent() &&
            other->objectName() != u"Shape1"_s && !other->objectName().startsWith(u"Line"_s))
            QVERIFY2(!other->geometry().intersects(button->geometry()),
                     qPrintable(other->objectName()));
    }
    button->click();
    QVERIFY(m_link->textWindow() && m_link->textWindow()->isVisible());
    view().finishFilling();
    QCOMPARE(view().toPlainText(), Tale);
    QCOMPARE(marked(view(), 0), u"CAPITOLO I"_s);
    // Ctrl+T closes it and opens it again.
    m_link->toggleAction()->trigger();
    QVERIFY(!m_link->textWindow()->isVisible());
    m_link->toggleAction()->trigger();
    QVERIFY(m_link->textWindow()->isVisible());
}

void TestStoryTextView::theSentenceAndTheWordFollowTheVoice()
{
    QVERIFY(start(Tale));
    m_link->open();
    view().finishFilling();
    m_rig->agent().raiseBookmark(1); // the heading was said
    QCOMPARE(m_rig->reading().CurrentSentence(), 1);
    QCOMPARE(marked(view(), 0), u"C'era una volta un re"_s);
    // The offset counts from the start of the sentence, which begins at 12 in the tale, after the
    // heading's 10 characters and two line breaks; offset 10 therefore gives 22, where volta
    // stands.
    m_rig->agent().raiseWord(10, u"volta"_s);
    QCOMPARE(marked(view(), 1), u"volta"_s);
    QCOMPARE(view().wordStart(), Tale.indexOf(u"volta"_s));
    m_rig->agent().raiseBookmark(2);
    // The space after the previous full stop belongs to this sentence, and the full stop itself is
    // not marked. The new sentence also drops the old word mark.
    QCOMPARE(marked(view(), 0), u" Aveva una figlia"_s);
    QCOMPARE(marked(view(), 1), QString());
    // The leading space counts, so una is at offset 7. The search text is longer because una alone
    // would first be found in the sentence before.
    m_rig->agent().raiseWord(7, u"una"_s);
    QCOMPARE(view().wordStart(), Tale.indexOf(u"una figlia"_s));
    // "Termina" leaves the text but marks nothing.
    m_rig->button(ReadingButton::Termina)->click();
    QVERIFY(view().extraSelections().isEmpty());
    QCOMPARE(view().toPlainText(), Tale);
}

void TestStoryTextView::aClickedSentenceIsTheSentenceRead_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("paragraphs");
    QTest::newRow("a tale line by line")
        << u"fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"_s << u"2"_s;
    QTest::newRow("a wrapped story, lines joined")
        << u"racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt"_s << u"1"_s;
    QTest::newRow("a tale, joined when found wrapped")
        << u"fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s << u"0"_s;
}

void TestStoryTextView::aClickedSentenceIsTheSentenceRead()
{
    QFETCH(QString, file);
    QFETCH(QString, paragraphs);
    const std::optional<QString> story =
        ReadTextFile(QStringLiteral(FAVOLINO_TESTDATA_DIR) + u"/texts/"_s + file);
    QVERIFY(story);
    QVERIFY(start(*story, paragraphs));
    m_link->open();
    m_link->textWindow()->resize(700, 500);
    view().finishFilling();
    const ReadingScript& script = m_rig->reading().script();
    // Chosen from the script's own length so that one test fits each file: a last sentence of 30
    // gives 10, 16 and then 5, which also covers going back.
    for (const qint32 sentence : {script.LastSentence / 3, script.LastSentence / 2 + 1, 5}) {
        const qint32 start = view().sentenceStart(sentence);
        QVERIFY(start >= 0);
        // Somewhere inside the sentence, on a letter.
        qint32 place = start;
        // A sentence can begin with a space, so step on to its first letter.
        while (!view().storyText().at(place).isLetter())
            ++place;
        // Scroll to the top first, then move the caret and let ensureCursorVisible() bring the
        // place into view, because clickAt() needs it on screen.
        view().verticalScrollBar()->setValue(0);
        QTextCursor cursor(view().document());
        cursor.setPosition(place);
        view().setTextCursor(cursor);
        view().ensureCursorVisible();
        m_rig->character().clearCalls();
        clickAt(view(), place);
        QCOMPARE(m_rig->reading().CurrentSentence(), sentence);
        const QStringList spoken = m_rig->character().spoken();
        QVERIFY(!spoken.isEmpty());
        QCOMPARE(SentenceOfEntry(spoken.first()),
                 SentenceOfEntry(script.SpeechScript.at(sentence)));
        // selectedText() gives U+2029 for a line break, and a carriage return is expected as
        // U+200B, so CR LF in the script becomes U+200B followed by U+2029. The replacements are
        // one for one, which keeps the length equal.
        QCOMPARE(marked(view(), 0), SentenceOfEntry(script.SpeechScript.at(sentence))
                                        .replace(u'\r', QChar(0x200B))
                                        .replace(u'\n', QChar::ParagraphSeparator));
    }
}

void TestStoryTextView::theKeysOfTheReadingWorkInTheView()
{
    QVERIFY(start(Tale));
    m_link->open();
    view().finishFilling();
    StoryTextWindow* window = m_link->textWindow();
    QApplication::setActiveWindow(window);
    // setFocus() gives the view the keyboard only once its window is active, so wait for that
    // first.
    QVERIFY(QTest::qWaitForWindowActive(window));
    view().setFocus();
    QTest::keyClick(&view(), Qt::Key_Space);
    QVERIFY(m_rig->button(ReadingButton::Riprendi)->isEnabled());
    QVERIFY(window->findChild<QPushButton*>(u"cmdTestoRiprendi"_s)->isEnabled());
    QTest::keyClick(&view(), Qt::Key_Space);
    QVERIFY(m_rig->button(ReadingButton::Pausa)->isEnabled());
    QTest::keyClick(&view(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(m_rig->reading().CurrentSentence(), 1);
    QTest::keyClick(&view(), Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(&view(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(m_rig->reading().CurrentSentence(), 1);
    // Enter at the caret reads from the sentence there.
    QTextCursor cursor(view().document());
    cursor.setPosition(int(Tale.indexOf(u"mago rise"_s)));
    view().setTextCursor(cursor);
    QTest::keyClick(&view(), Qt::Key_Return);
    QCOMPARE(m_rig->reading().CurrentSentence(), 5);
    QCOMPARE(marked(view(), 0), u" Il mago rise"_s);
    // The view's own button ends the reading.
    window->findChild<QPushButton*>(u"cmdTestoTermina"_s)->click();
    QVERIFY(!m_rig->reading().ReadingActive());
    // The story stays in the view: a sentence chosen there reads it again from that sentence.
    m_rig->character().clearCalls();
    QTest::keyClick(&view(), Qt::Key_Return);
    QVERIFY(m_rig->reading().ReadingActive());
    QCOMPARE(m_rig->reading().CurrentSentence(), 5);
    const QStringList spoken = m_rig->character().spoken();
    QVERIFY(!spoken.isEmpty());
    QCOMPARE(SentenceOfEntry(spoken.first()),
             SentenceOfEntry(m_rig->reading().script().SpeechScript.at(5)));
    QCOMPARE(marked(view(), 0), u" Il mago rise"_s);
}

void TestStoryTextView::passagesAreReadAsideAndThenStop()
{
    QVERIFY(start(Tale));
    m_link->open();
    view().finishFilling();
    StoryTextWindow* window = m_link->textWindow();
    FakeCharacter& character = m_rig->character();

    QTextCursor cursor(view().document());
    const int figlia = int(Tale.indexOf(u"figlia cantava"_s));
    cursor.setPosition(figlia);
    cursor.setPosition(figlia + 14, QTextCursor::KeepAnchor);
    view().setTextCursor(cursor);
    character.clearCalls();
    window->readSelectionAction()->trigger();
    QCOMPARE(character.spoken(), QStringList{u"figlia cantava"_s});
    QVERIFY(m_rig->button(ReadingButton::Riprendi)->isEnabled()); // the story waits
    // While a passage is read aside, the offset counts from the start of the passage: 7 steps over
    // figlia and a space.
    m_rig->agent().raiseWord(7, u"cantava"_s);
    QCOMPARE(view().wordStart(), figlia + 7);

    // No selection now: a caret inside the word, between vo and lta, is enough to choose it.
    cursor.setPosition(int(Tale.indexOf(u"volta"_s)) + 2);
    view().setTextCursor(cursor);
    character.clearCalls();
    window->wordSyllablesAction()->trigger();
    QCOMPARE(character.spoken(), QStringList{u"vol\\Pau=350\\ta"_s});
    // Offsets leave out the pause tags: ta is at 3, straight after vol, though the spoken string
    // has a tag between them.
    m_rig->agent().raiseWord(3, u"ta"_s);
    QCOMPARE(view().wordStart(), int(Tale.indexOf(u"volta"_s)) + 3);
    QCOMPARE(view().wordLength(), 2);

    character.clearCalls();
    window->spellAction()->trigger();
    QCOMPARE(character.spoken(),
             QStringList{u"vu\\Pau=400\\o\\Pau=400\\elle\\Pau=400\\ti\\Pau=400\\a"_s});

    character.clearCalls();
    // The sentence around the caret is read, this time with its full stop; a word of one syllable,
    // such as un or re, gets no pause.
    window->sentenceSyllablesAction()->trigger();
    QCOMPARE(character.spoken(), QStringList{u"C'e\\Pau=350\\ra u\\Pau=350\\na vol\\Pau=350\\ta "
                                             u"un re."_s});
    // "Riprendi" goes on with the story from its sentence.
    character.clearCalls();
    m_rig->button(ReadingButton::Riprendi)->click();
    // No bookmark was raised, so the story's own place is still the heading, whatever was read
    // aside.
    QVERIFY(character.spoken().value(0).startsWith(u"CAPITOLO I"_s));
}

void TestStoryTextView::itsSettingsAreKept()
{
    QVERIFY(start(Tale));
    QVERIFY(!m_link->settings().open);
    m_link->open();
    m_link->textWindow()->setGeometry(40, 50, 600, 420);
    ReadingViewSettings look = m_link->settings();
    look.capitals = true;
    look.syllables = true;
    look.textSize = 40;
    look.colours = 3;
    m_link->setAppearance(look);
    QCOMPARE(view().font().capitalization(), QFont::AllUppercase);
    look.dyslexiaFont = true;
    m_link->setAppearance(look);
    // The family is compared only where the font is installed; the setting itself must be kept
    // either way.
    if (TextAppearance::dyslexiaFontInstalled())
        QCOMPARE(QFontInfo(view().font()).family(), TextAppearance::dyslexiaFontFamily());
    QCOMPARE(view().font().pointSize(), 40);
    // The order matters: the main window closes while the view is open, so open must be kept as
    // true, and the view's own close afterwards must not turn it to false.
    m_rig->window->close();        // the program ends with the view open
    m_link->textWindow()->close(); // as the application's quit closes every window after it
    const ReadingViewSettings kept = ReadingViewSettings::read(m_rig->state.IniPath);
    QVERIFY(kept.open);
    QCOMPARE(kept.place.size(), QSize(600, 420));
    QVERIFY(kept.capitals && kept.syllables && kept.dyslexiaFont);
    QCOMPARE(kept.textSize, 40);
    QCOMPARE(kept.colours, 3);
    // Missing or damaged keys fall back to their defaults.
    const ReadingViewSettings none = ReadingViewSettings::read(m_rig->folder.filePath(u"x.ini"_s));
    QVERIFY(!none.open && !none.capitals);
    QCOMPARE(none.place, QRect(-1, -1, 720, 540));
    QCOMPARE(none.textSize, 18);
    QCOMPARE(none.lineSpacing, 1);
}

void TestStoryTextView::everySchemeIsReadable()
{
    // Every page colour with its text, its syllable colour, the sentence tint and the word fill.
    for (int i = 0; i < TextAppearance::schemeCount(); ++i) {
        const TextAppearance::Scheme s = TextAppearance::scheme(i);
        // A failure returns from this lambda only, so the pairs after it are still measured; the
        // ratio is logged before the check, so a failing one shows too. The limit itself passes:
        // exactly 4.5 is enough where 4.5 is asked.
        const auto check = [&](const char* what, const QColor& a, const QColor& b, double least) {
            const double ratio = TextAppearance::contrast(a, b);
            qInfo("%-8s %-28s %5.2f:1", qPrintable(s.name), what, ratio);
            QVERIFY2(ratio >= least, qPrintable(s.name + u' ' + QString::fromLatin1(what)));
        };
        check("text on page", s.text, s.page, 4.5);
        check("syllable colour on page", s.syllable, s.page, 4.5);
        check("heading on page", s.heading, s.page, 4.5);
        check("text on sentence tint", s.text, s.sentence, 4.5);
        check("syllable on sentence tint", s.syllable, s.sentence, 4.5);
        check("heading on sentence tint", s.heading, s.sentence, 4.5);
        check("word text on word fill", s.wordText, s.word, 4.5);
        check("word fill against page", s.word, s.page, 3.0);
        check("word fill against tint", s.word, s.sentence, 3.0);
    }
}

void TestStoryTextView::theTextIsExposedAsText()
{
    QVERIFY(start(Tale));
    m_link->open();
    view().finishFilling();
    QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&view());
    QVERIFY(text);
    QCOMPARE(text->text(QAccessible::Name), u"Testo del racconto"_s);
    QVERIFY(text->textInterface());
    // Each line break counts as one character, so the count equals the tale's length, empty lines
    // included.
    QCOMPARE(text->textInterface()->characterCount(), int(Tale.size()));
    QVERIFY(text->state().readOnly);
    QCOMPARE(m_link->textWindow()->findChild<QPushButton*>(u"cmdAspettoTesto"_s)->accessibleName(),
             u"Aspetto del testo"_s);
}

QTEST_MAIN(TestStoryTextView)
#include "tst_storytextview.moc"
