// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/lexicon/LexiconFile.h"
#include "fakes/MainWindowRig.h"
#include "ui/mainwindow/SeekBar.h"
#include "ui/mainwindow/SpokenWordHighlighter.h"
#include "ui/options/UserLexicon.h"

#include <QMouseEvent>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTest>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;

namespace {

// Six short sentences, one per line.
const QString SixSentences = u"Uno.\nDue.\nTre.\nQuattro.\nCinque.\nSei.\n"_s;

// The box's highlighted word as "start:word", or "" when none is.
QString highlighted(MainWindowRig& rig)
{
    // The highlight is looked for among the box's extra selections, where QTextEdit keeps marks
    // drawn over the text, so formatting in the document itself would not be found here.
    const QList<QTextEdit::ExtraSelection> selections =
        rig.controls().txtTestoLetto->extraSelections();
    if (selections.isEmpty())
        return {};
    // Only the first selection is reported; theHighlightIsCalmAndReadable checks that there is
    // exactly one.
    const QTextEdit::ExtraSelection& selection = selections.constFirst();
    return u"%1:%2"_s.arg(selection.cursor.selectionStart()).arg(selection.cursor.selectedText());
}

// "start:word" is heard.
void hear(MainWindowRig& rig, const QString& event)
{
    // The split is at the first colon, so a word may hold colons of its own: "2:C'era" becomes
    // raiseWord(2, "C'era"), and "2:" becomes place 2 with an empty word.
    const qsizetype colon = event.indexOf(u':');
    rig.agent().raiseWord(event.left(colon).toInt(), event.mid(colon + 1));
}

// Delivers a left-button event straight to the widget, at height 8 and the given x, and returns
// once it has been handled. A click takes two calls, the press first and then the release.
void sendMouse(QWidget* widget, QEvent::Type type, int x)
{
    const QPointF local(x, 8);
    // Qt reports the buttons still down after the event, so a release carries none while a press
    // carries the left one.
    const Qt::MouseButtons held =
        type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, widget->mapToGlobal(local), Qt::LeftButton, held, {});
    QApplication::sendEvent(widget, &event);
}

} // namespace

// The word being spoken, highlighted in the sentence box, and the pace handed to the character.
class TestMainWindowHighlight : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls a slot ending in _data first, then runs the slot of the same name once for each
    // row it added.
    void theWordHeardIsHighlighted_data();
    void theWordHeardIsHighlighted();
    void whatKeepsAndWhatClearsTheHighlight_data();
    void whatKeepsAndWhatClearsTheHighlight();
    void theHighlightIsCalmAndReadable();
    void aLongSentenceScrollsToTheWord();
    void theOptionsSwitchTurnsItOffAndOn();
    void theWordsOfANewCharacterAreFollowed();
    void thePaceReachesTheCharacter_data();
    void thePaceReachesTheCharacter();
    void theUsersLexiconReachesTheCharacter();
};

// The heard places count from the start of the sentence as spoken, blanks included, while the
// expected ones count in the box, which drops them. With two leading blanks, "una" is heard at 8
// and expected at 8 - 2 = 6, and "un" at 18 is expected at 16.
void TestMainWindowHighlight::theWordHeardIsHighlighted_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("heard"); // "start:word" in the spoken sentence
    QTest::addColumn<QString>("expected");  // "start:word" in the box, "" for none

    const QString king = u"  C'era una volta un re.  Fine."_s;
    QTest::newRow("the first word, after the blanks the box leaves out")
        << king << QStringList{u"2:C'era"_s} << u"0:C'era"_s;
    QTest::newRow("a later word") << king << QStringList{u"2:C'era"_s, u"8:una"_s} << u"6:una"_s;
    QTest::newRow("a later word heard first") << king << QStringList{u"18:un"_s} << u"16:un"_s;
    // "re" stands at 3 and at 11. The last event names 11, so a search that stopped at the first
    // "re" would fail this row.
    QTest::newRow("a word said twice, at its second place")
        << u"Il re e il re."_s << QStringList{u"0:Il"_s, u"3:re"_s, u"6:e"_s, u"8:il"_s, u"11:re"_s}
        << u"11:re"_s;
    // Places count characters, not encoded bytes: "più" is at 8 even though the accented "È" comes
    // before it.
    QTest::newRow("apostrophes and accents")
        << u"È l'ora più bella."_s << QStringList{u"2:l'ora"_s, u"8:più"_s} << u"8:più"_s;
    // A word that cannot be matched gives no highlight, rather than one on whatever text stands at
    // that place.
    QTest::newRow("a word that is not in the box") << king << QStringList{u"0:Ciao"_s} << QString();
    QTest::newRow("an empty word") << king << QStringList{u"2:"_s} << QString();
}

// Each row gets its own window and hears its words in order. Only the state after the last one is
// compared, so an earlier highlight must have given way by then.
void TestMainWindowHighlight::theWordHeardIsHighlighted()
{
    QFETCH(QString, text);
    QFETCH(QStringList, heard);
    QFETCH(QString, expected);

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, text);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    for (const QString& event : std::as_const(heard))
        hear(rig, event);
    QCOMPARE(highlighted(rig), expected);
}

// Each row is one thing done while "Tre" is highlighted. The rows that stay on the same sentence
// keep the mark; those that move the reading or end it must clear it.
void TestMainWindowHighlight::whatKeepsAndWhatClearsTheHighlight_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("kept");

    QTest::newRow("Pausa") << u"Pausa"_s << true;
    QTest::newRow("Pausa, then Riprendi") << u"Riprendi"_s << true;
    QTest::newRow("the Options window") << u"Opzioni"_s << true;
    QTest::newRow("the next sentence") << u"bookmark"_s << false;
    QTest::newRow("Avanti") << u"Avanti"_s << false;
    QTest::newRow("Indietro") << u"Indietro"_s << false;
    QTest::newRow("the seek bar") << u"seek"_s << false;
    QTest::newRow("Termina") << u"Termina"_s << false;
    QTest::newRow("the reading's end") << u"end"_s << false;
}

void TestMainWindowHighlight::whatKeepsAndWhatClearsTheHighlight()
{
    QFETCH(QString, action);
    QFETCH(bool, kept);

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    // Bookmarks count sentences from zero, so mark 2 puts "Tre", the third sentence, in the box.
    rig.agent().raiseBookmark(2);
    hear(rig, u"0:Tre"_s);
    QCOMPARE(highlighted(rig), u"0:Tre"_s);

    // Riprendi only has a meaning after a pause, so this row presses both buttons; the highlight
    // has to outlast the two steps.
    if (action == u"Riprendi"_s) {
        rig.button(ReadingButton::Pausa)->click();
        rig.button(ReadingButton::Riprendi)->click();
    } else if (action == u"Opzioni"_s) {
        rig.controls().cmdOpzioni->click();
    } else if (action == u"bookmark"_s) {
        rig.agent().raiseBookmark(3);
    } else if (action == u"seek"_s) {
        // For six sentences the last index is 5, and on a strip 530 pixels wide sentence 3 falls
        // at 3 / 5 * 530 = 318. The press and release there leave "Tre", which is sentence 2.
        sendMouse(rig.controls().PicScrollString, QEvent::MouseButtonPress, 318);
        sendMouse(rig.controls().PicScrollString, QEvent::MouseButtonRelease, 318);
    } else if (action == u"end"_s) {
        // A mark one past the last sentence ends the reading: with six sentences the last index is
        // 5, so this raises 6.
        rig.agent().raiseBookmark(rig.reading().LastSentence() + 1);
    } else {
        // The position of the name in this list is cast to ReadingButton, so the list must keep
        // the order of the enum. "Riprendi" is handled above but still holds its place; without it
        // "Indietro" and those after it would press the wrong button. A name not in the list would
        // give -1.
        rig.button(ReadingButton(QStringList{u"Pausa"_s, u"Riprendi"_s, u"Indietro"_s, u"Termina"_s,
                                             u"Avanti"_s}
                                     .indexOf(action)))
            ->click();
    }
    QCOMPARE(highlighted(rig), kept ? u"0:Tre"_s : QString());

    // The closing remarks and anything else said with the box hidden highlight nothing; a
    // reading going on highlights its words again.
    hear(rig, u"3:La"_s);
    hear(rig, u"0:Tre"_s);
    // Which outcome is right depends on the row, so the test asks the reading itself instead of
    // adding another data column.
    const bool reading = rig.reading().ReadingActive();
    if (reading) {
        // The sentence now in the box differs from row to row. Taking its whole text as the word
        // heard at 0 gives something that must match whichever sentence it is.
        const QString shown = rig.controls().txtTestoLetto->toPlainText();
        hear(rig, u"0:"_s + shown);
        QCOMPARE(highlighted(rig), u"0:"_s + shown);
    } else {
        QCOMPARE(highlighted(rig), QString());
    }
}

void TestMainWindowHighlight::theHighlightIsCalmAndReadable()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, u"C'era una volta."_s);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    hear(rig, u"6:una"_s);
    const QList<QTextEdit::ExtraSelection> selections =
        rig.controls().txtTestoLetto->extraSelections();
    // One word is spoken at a time, so a second selection would be an old highlight left behind.
    QCOMPARE(selections.size(), 1);
    const QColor back = selections.first().format.background().color();
    const QColor text = selections.first().format.foreground().color();
    // The background is compared with the highlighter's own constant; the lightness limits that
    // follow, on a scale of 0 to 255, also hold that constant to a readable contrast.
    QCOMPARE(back, SpokenWordHighlighter::background());
    // Pale behind, dark in front: far apart in lightness.
    QVERIFY2(back.lightness() > 180, qPrintable(back.name()));
    QVERIFY2(text.lightness() < 60, qPrintable(text.name()));
    // The text itself is not touched: the box still holds the sentence as written, unformatted.
    QCOMPARE(rig.controls().txtTestoLetto->toPlainText(), u"C'era una volta"_s);
    // Extra selections are painted over the text without editing the document, so its modified
    // flag must stay down.
    QVERIFY(!rig.controls().txtTestoLetto->document()->isModified());
}

void TestMainWindowHighlight::aLongSentenceScrollsToTheWord()
{
    // Eighty numbered words, "parola0" to "parola79", with a single full stop at the end: one
    // sentence too long for the box, in which the last word can be found by its number.
    QStringList words;
    for (int i = 0; i < 80; ++i)
        words << u"parola%1"_s.arg(i);
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, words.join(u' ') + u'.');
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    QTextEdit* box = rig.controls().txtTestoLetto;
    QScrollBar* bar = box->verticalScrollBar();
    // Without something to scroll, the checks below would prove nothing.
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);

    // True when the whole word lies between the top and bottom of the visible area. cursorRect
    // answers in viewport coordinates, so the result changes with the scroll position although the
    // word's place in the text does not.
    const auto wordInSight = [&](int start, int length) {
        QTextCursor cursor(box->document());
        // A separate cursor does the measuring; moving the box's own could scroll it and spoil the
        // result.
        cursor.setPosition(start);
        const QRect first = box->cursorRect(cursor);
        cursor.setPosition(start + length);
        const QRect last = box->cursorRect(cursor);
        return first.top() >= 0 && last.bottom() < box->viewport()->height();
    };
    const QString text = box->toPlainText();
    const QString lastWord = words.constLast();
    const int lastStart = int(text.lastIndexOf(lastWord));
    // The last word has to start out of sight, so that seeing it later can only come from the
    // scrolling.
    QVERIFY(!wordInSight(lastStart, int(lastWord.size())));
    hear(rig, u"%1:%2"_s.arg(lastStart).arg(lastWord));
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    QVERIFY(wordInSight(lastStart, int(lastWord.size())));

    // Back at the start (the sentence heard again after "Riprendi"), the box scrolls back.
    hear(rig, u"0:parola0"_s);
    QVERIFY(bar->value() < scrolled);
    // 7 is the length of "parola0", the word just heard.
    QVERIFY(wordInSight(0, 7));
}

void TestMainWindowHighlight::theOptionsSwitchTurnsItOffAndOn()
{
    MainWindowRig rig;
    // Written before the window opens, so this covers the setting as found at start; the two
    // visits to Options below cover a change while running.
    rig.setting(SettingsKeys::HighlightWord, u"0"_s);
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    hear(rig, u"0:Uno"_s);
    QCOMPARE(highlighted(rig), QString());

    // The function runs while the Options window is open, inside the click on the next line, so
    // the new value is in place when that window closes.
    rig.whileOptionsOpen = [&rig] { rig.setting(SettingsKeys::HighlightWord, u"1"_s); };
    rig.controls().cmdOpzioni->click();
    hear(rig, u"0:Uno"_s);
    QCOMPARE(highlighted(rig), u"0:Uno"_s);

    // Switched off in the middle of a word: the highlight goes at once.
    rig.whileOptionsOpen = [&rig] { rig.setting(SettingsKeys::HighlightWord, u"0"_s); };
    rig.controls().cmdOpzioni->click();
    QCOMPARE(highlighted(rig), QString());
    hear(rig, u"0:Uno"_s);
    QCOMPARE(highlighted(rig), QString());
}

void TestMainWindowHighlight::theWordsOfANewCharacterAreFollowed()
{
    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    // Needs at least two installed characters; the check below makes sure the second is not the
    // one already loaded, or nothing would be replaced.
    const QString other = rig.state.InstalledCharacters.at(1);
    QVERIFY(other != rig.state.CharacterName);
    rig.whileOptionsOpen = [&rig, other] { rig.setting(SettingsKeys::Agent, other); };
    rig.controls().cmdOpzioni->click();
    QCOMPARE(rig.agents.size(), 2);
    QCOMPARE(rig.state.CharacterName, other);
    QVERIFY(rig.reading().ReadingActive());

    // hear() goes through rig.agent(), which is now the second agent. The highlight appears only
    // if the window has connected itself to that one too.
    hear(rig, u"0:Uno"_s);
    QCOMPARE(highlighted(rig), u"0:Uno"_s);
}

void TestMainWindowHighlight::thePaceReachesTheCharacter_data()
{
    QTest::addColumn<QString>("rate");  // as written in the settings file; "" not written
    QTest::addColumn<QString>("pause"); // ditto
    QTest::addColumn<int>("rateStep");
    QTest::addColumn<int>("pauseMs");

    QTest::newRow("defaults: the character's own rate, one second")
        << QString() << QString() << 0 << 1000;
    QTest::newRow("slowest, longest") << u"-2"_s << u"3000"_s << -2 << 3000;
    QTest::newRow("fast, short") << u"1"_s << u"250"_s << 1 << 250;
    // A value outside the range falls back to the default, not to the nearest limit: rate 3 gives
    // 0 rather than 2, and pause 100 gives 1000.
    QTest::newRow("out of range: the defaults") << u"3"_s << u"100"_s << 0 << 1000;
}

void TestMainWindowHighlight::thePaceReachesTheCharacter()
{
    QFETCH(QString, rate);
    QFETCH(QString, pause);
    QFETCH(int, rateStep);
    QFETCH(int, pauseMs);

    MainWindowRig rig;
    // An empty column leaves the setting unwritten, which tests a missing entry and not an empty
    // one.
    if (!rate.isEmpty())
        rig.setting(SettingsKeys::SpeechRate, rate);
    if (!pause.isEmpty())
        rig.setting(SettingsKeys::SentencePause, pause);
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    QCOMPARE(rig.character().pace, (SpeechPace{rateStep, pauseMs}));

    // Changed in Options during a reading: the character has it when the reading goes on, and
    // the reading goes on from the same sentence with the same script.
    rig.read(u"Storia.txt"_s);
    rig.agent().raiseBookmark(2);
    rig.whileOptionsOpen = [&rig] {
        rig.setting(SettingsKeys::SpeechRate, u"-1"_s);
        rig.setting(SettingsKeys::SentencePause, u"2000"_s);
    };
    // Cleared just before Options opens, so that the first text in spoken() is what the character
    // is given when the reading goes on.
    rig.character().clearCalls();
    rig.controls().cmdOpzioni->click();
    QCOMPARE(rig.character().pace, (SpeechPace{-1, 2000}));
    QCOMPARE(rig.reading().CurrentSentence(), 2);
    // The script still says Pau=1000 although the pause is now 2000: the pace goes to the
    // character apart from the text. Mrk=3 is the mark of the sentence after "Tre", which is 2.
    QCOMPARE(rig.character().spoken().first(), u"Tre\\Mrk=3\\\\Pau=1000\\"_s);

    // Another character chosen meanwhile speaks at the same pace.
    const QString other = rig.state.InstalledCharacters.at(1);
    rig.whileOptionsOpen = [&rig, other] { rig.setting(SettingsKeys::Agent, other); };
    rig.controls().cmdOpzioni->click();
    QCOMPARE(rig.agents.size(), 2);
    QCOMPARE(rig.character().pace, (SpeechPace{-1, 2000}));
}

void TestMainWindowHighlight::theUsersLexiconReachesTheCharacter()
{
    // Test mode points QStandardPaths at directories of its own, so it has to be on before the
    // path is asked for.
    QStandardPaths::setTestModeEnabled(true);
    const QString path = UserLexicon::path();
    // A file left by an earlier run would be in the way; there may be none, so the result is not
    // checked.
    QFile::remove(path);
    const Lexicon first({{u"ONU"_s, u"o enne u"_s, true, false}});
    QVERIFY(LexiconFile::save(path, first));

    MainWindowRig rig;
    rig.addText(u"Storia.txt"_s, SixSentences);
    QVERIFY(rig.open());
    // The lexicon is saved before the window opens and is already with the character here, with no
    // visit to Options.
    QCOMPARE(rig.character().lexicon, first);

    // Changed in Options ("Lessico…" saves it at once): taken up when the window closes, by
    // this character and by another chosen meanwhile.
    const Lexicon second({{u"Paolo VI"_s, u"Paolo sesto"_s, true, false}});
    const QString other = rig.state.InstalledCharacters.at(1);
    // The lexicon file and the character change in the same visit, so the character created
    // afterwards must receive the new entries and not those read at start.
    rig.whileOptionsOpen = [&] {
        QVERIFY(LexiconFile::save(path, second));
        rig.setting(SettingsKeys::Agent, other);
    };
    rig.controls().cmdOpzioni->click();
    QCOMPARE(rig.agents.size(), 2);
    QCOMPARE(rig.character().lexicon, second);
    // A failed check above returns before this line; the removal at the top of the test then
    // clears what stayed behind.
    QVERIFY(QFile::remove(path));
}

QTEST_MAIN(TestMainWindowHighlight)
#include "tst_mainwindow_highlight.moc"
