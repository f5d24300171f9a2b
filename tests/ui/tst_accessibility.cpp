// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader is told about each window: the name, role and value of every control
// a user can reach, and that decoration stays out of its way.
#include "fakes/MainWindowRig.h"
#include "ui/about/frmAbout.h"
#include "ui/options/frmOpzioni.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Finds the control by object name anywhere below the window. A wrong name ends the whole test
// program through qFatal, so a null result here means that Qt has no accessible interface for a
// widget that does exist. Qt keeps the interface, so callers must not delete it.
QAccessibleInterface* accessibleOf(QWidget& window, const QString& name)
{
    QWidget* widget = window.findChild<QWidget*>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return QAccessible::queryAccessibleInterface(widget);
}

// Every descendant interface of a window, depth first.
QList<QAccessibleInterface*> walk(QAccessibleInterface* root)
{
    // The list holds a child before that child's own descendants, and the root itself is left out.
    // Callers that want the window's own interface have to look at it separately.
    QList<QAccessibleInterface*> all;
    // child() may give null for an index within childCount(), so the pointer is tested before it
    // is stored or followed.
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* child = root->child(i)) {
            all << child;
            all << walk(child);
        }
    return all;
}

// Every control that takes the keyboard focus has a name, and every visible one that is not
// decoration says what it is.
void everyFocusableControlIsNamed(QWidget& window)
{
    // Walks the live accessibility tree, so controls added to a window later are covered without
    // being listed here. A failed QVERIFY2 returns from this helper alone: the test is marked as
    // failed, but the calling function carries on with its next line.
    for (QAccessibleInterface* control : walk(QAccessible::queryAccessibleInterface(&window))) {
        const QAccessible::State state = control->state();
        // Invisible controls are passed over before the name is read. This is what lets hidden
        // decoration, which has an empty name, share a window with this check.
        if (!state.focusable || state.invisible)
            continue;
        // The name is trimmed first, so one made of spaces counts as missing. The object name goes
        // into the message to show which control failed.
        QVERIFY2(!control->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->object()->objectName()));
    }
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one with
// the same name plus "_data". Every test builds its own window, so none depends on what another
// left behind.
class TestAccessibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mainWindowNamesAndRoles_data();
    void mainWindowNamesAndRoles();
    void theBarsTellTheirValues();
    void decorationIsHidden();
    void optionsSayWhatTheyChoose_data();
    void optionsSayWhatTheyChoose();
    void aboutLinksAreLinksThatCanBePressed();
};

// A row pairs an object name with the name and role expected for it. The role travels as an int,
// so the rows and the comparison in the test must both cast it.
void TestAccessibility::mainWindowNamesAndRoles_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("role");
    // The expected name has no trailing dots, while the instruction label shown above the list
    // ends in "...". The spoken name is therefore not a plain copy of the label's text.
    QTest::newRow("the list is named after its instruction")
        << u"fileLista"_s << u"Seleziona dalla lista il testo da leggere"_s
        << int(QAccessible::List);
    // The button's caption is a bare "?", which says nothing when read aloud, so the name expected
    // is the word in its tooltip.
    QTest::newRow("? is Informazioni")
        << u"cmdAbout"_s << u"Informazioni"_s << int(QAccessible::Button);
    QTest::newRow("Leggi") << u"cmdLeggiFile"_s << u"Leggi"_s << int(QAccessible::Button);
    QTest::newRow("Pausa") << u"cmdControl_0"_s << u"Pausa"_s << int(QAccessible::Button);
    QTest::newRow("the volume bar") << u"Hvolume"_s << u"Volume"_s << int(QAccessible::ScrollBar);
    QTest::newRow("the seek bar is a slider")
        << u"PicScrollString"_s << u"Posizione nel testo"_s << int(QAccessible::Slider);
    QTest::newRow("the text-amount bar is a progress bar")
        << u"picProgress"_s << u"Testo letto"_s << int(QAccessible::ProgressBar);
    QTest::newRow("the sentence box")
        << u"txtTestoLetto"_s << u"Frase letta"_s << int(QAccessible::EditableText);
}

// Opens a fresh window for every row, checks the one control the row names, then sweeps the whole
// window for focusable controls without a name.
void TestAccessibility::mainWindowNamesAndRoles()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(int, role);
    MainWindowRig rig;
    QVERIFY(rig.open());
    QAccessibleInterface* accessible = accessibleOf(*rig.window, control);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), name);
    QCOMPARE(int(accessible->role()), role);
    everyFocusableControlIsNamed(*rig.window);
}

// Puts a reading at a known sentence and checks that the counter, the seek bar and the progress
// bar report that same position through their accessible interfaces.
void TestAccessibility::theBarsTellTheirValues()
{
    MainWindowRig rig;
    QString text;
    // Twenty one-sentence lines. Sentences are numbered from 0, so the last is 19, which is why
    // the counter and the seek bar are expected to say 19 and not 20.
    for (int i = 1; i <= 20; ++i)
        text += u"Frase numero %1.\n"_s.arg(i);
    rig.addText(u"Storia.txt"_s, text);
    QVERIFY(rig.open());
    rig.read(u"Storia.txt"_s);
    rig.agent().raiseBookmark(3);

    QAccessibleInterface* counter = accessibleOf(*rig.window, u"lbCountFrasi"_s);
    QCOMPARE(counter->text(QAccessible::Name), u"frase 3 di 19"_s);

    QAccessibleInterface* seek = accessibleOf(*rig.window, u"PicScrollString"_s);
    // valueInterface() is null for a control that exposes no value, so it is checked before the
    // numbers are read through it.
    QAccessibleValueInterface* position = seek->valueInterface();
    QVERIFY(position);
    QCOMPARE(position->currentValue().toInt(), 3);
    QCOMPARE(position->maximumValue().toInt(), 19);
    QCOMPARE(seek->text(QAccessible::Value), u"frase 3 di 19"_s);

    QAccessibleInterface* progress = accessibleOf(*rig.window, u"picProgress"_s);
    QVERIFY(progress->valueInterface());
    // A band is accepted here, 6 to 19 percent, not an exact figure. Counted by sentences, 3 out
    // of 20 would be 15, well inside it.
    const int percent = progress->valueInterface()->currentValue().toInt();
    QVERIFY2(percent > 5 && percent < 20, qPrintable(QString::number(percent)));
    QCOMPARE(progress->valueInterface()->maximumValue().toInt(), 100);
}

// Decoration must satisfy two conditions: it is reported as invisible although the window is open,
// and its name is empty. The first condition is also what keeps these pictures out of the check on
// focusable controls.
void TestAccessibility::decorationIsHidden()
{
    MainWindowRig rig;
    QVERIFY(rig.open());
    for (const QString& picture : {u"Image1"_s, u"Image3"_s, u"Image4"_s, u"Image6"_s,
                                   u"Image2_0"_s, u"picTopPergamena"_s, u"lblSfondoPergamena"_s}) {
        QAccessibleInterface* accessible = accessibleOf(*rig.window, picture);
        QVERIFY2(accessible->state().invisible, qPrintable(picture));
        QVERIFY(accessible->text(QAccessible::Name).isEmpty());
    }
}

// The number at the end of an object name counts from 0, so optLineBallon_0 is the choice of one
// line. It need not follow the order of the rows: the colon is ChkToken_2 and the dash is
// ChkToken_1.
void TestAccessibility::optionsSayWhatTheyChoose_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    QTest::newRow("one line") << u"optLineBallon_0"_s << u"1 riga nel fumetto"_s;
    QTest::newRow("two lines") << u"optLineBallon_1"_s << u"2 righe nel fumetto"_s;
    QTest::newRow("three lines") << u"optLineBallon_2"_s << u"3 righe nel fumetto"_s;
    QTest::newRow("semicolon") << u"ChkToken_0"_s << u"punto e virgola"_s;
    QTest::newRow("colon") << u"ChkToken_2"_s << u"due punti"_s;
    QTest::newRow("dash") << u"ChkToken_1"_s << u"trattino"_s;
    QTest::newRow("the font size") << u"HDimFont"_s << u"Dimensioni del font"_s;
    QTest::newRow("paragraphs never joined")
        << u"optParagrafi_2"_s << u"Paragrafi di seguito: mai, come una volta"_s;
    QTest::newRow("the voice's speed") << u"HVelocita"_s << u"Velocit\u00e0 della voce"_s;
    QTest::newRow("the pause between sentences") << u"HPausa"_s << u"Pausa tra le frasi"_s;
    QTest::newRow("the word highlight")
        << u"chkEvidenziaParola"_s << u"Evidenzia nel testo la parola che viene letta"_s;
    QTest::newRow("a character") << u"optChar_3"_s << u"Robby"_s;
}

void TestAccessibility::optionsSayWhatTheyChoose()
{
    QFETCH(QString, control);
    QFETCH(QString, name);
    ProgramState state;
    // Marking every known character as installed keeps the row for "Robby" independent of what the
    // machine running the test has.
    state.InstalledCharacters = state.KnownCharacters;
    state.CharacterName = u"Merlin"_s;
    QTemporaryDir folder;
    // The settings path points into a temporary folder, away from the user's own file. The window
    // is declared after the state and the folder, so it is destroyed first, while both still
    // exist.
    state.IniPath = folder.filePath(u"Favolino.ini"_s);
    frmOpzioni options(state);
    options.show();
    QCOMPARE(accessibleOf(options, control)->text(QAccessible::Name), name);
    everyFocusableControlIsNamed(options);
    QVERIFY(accessibleOf(options, u"Image1"_s)->state().invisible);
}

// Presses every listed link through its accessibility action, with no mouse or key event, and
// counts the calls that reach the shell.
void TestAccessibility::aboutLinksAreLinksThatCanBePressed()
{
    frmAbout::Services services;
    int opened = 0;
    struct CountingShell : Shell
    {
        // Points at a counter owned by the test, because the shell itself is moved into the
        // window. It has no initial value, so it must be set before a link is pressed, and the
        // counter must outlive the window.
        int* count;
        // Counts first and compares afterwards, so the very first call, 0 to 1, already reports
        // success.
        bool openUrl(const QUrl&) override { return ++*count > 0; }
    };
    auto shell = std::make_unique<CountingShell>();
    shell->count = &opened;
    services.shell = std::move(shell);
    QTemporaryDir folder;
    const QString help = folder.filePath(u"favolino.html"_s);
    // QFile::copy does not overwrite an existing file, and the new temporary folder guarantees
    // that there is none. The source folder is a string literal joined to the rest of the path at
    // compile time.
    QVERIFY(QFile::copy(QStringLiteral(FAVOLINO_SOURCE_DIR "/help/favolino.html"), help));
    frmAbout about(QVersionNumber(1, 0, 0), help, std::move(services));
    about.show();
    for (const QString& link : {u"lblMiaEmail"_s, u"lblSitoUno"_s, u"imgSitoDue"_s,
                                u"lblSintesiVocale"_s, u"lblVerifica"_s}) {
        QAccessibleInterface* accessible = accessibleOf(about, link);
        QCOMPARE(accessible->role(), QAccessible::Link);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(link));
        QVERIFY(accessible->actionInterface());
        // Comparing with the count just before the press catches both a link that opens nothing
        // and one that opens twice, and names the step where it happens.
        const int before = opened;
        accessible->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(opened, before + 1);
    }
    everyFocusableControlIsNamed(about);
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
