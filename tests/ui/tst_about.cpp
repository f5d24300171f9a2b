// SPDX-License-Identifier: GPL-3.0-or-later
// The About window: the guide shown, hidden and printed, the version, the links and the help.
#include "fakes/FakePrintSurface.h"
#include "fakes/FakeShell.h"
#include "ui/about/GuideText.h"
#include "ui/about/frmAbout.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;

namespace {

// Lets the window own a surface while the test keeps what was printed on it.
class PrintSurfaceProxy : public PrintSurface
{
public:
    // The window destroys this proxy together with its services, but the page is only referred to
    // and must outlive it.
    explicit PrintSurfaceProxy(FakePrintSurface& page) : m_page(page) {}
    int setUp() override { return m_page.setUp(); }
    double scaleWidth() const override { return m_page.scaleWidth(); }
    double textWidth(const QString& text) const override { return m_page.textWidth(text); }
    void setCurrentX(double millimetres) override { m_page.setCurrentX(millimetres); }
    void print(const QString& text, bool endLine) override { m_page.print(text, endLine); }
    int endDoc() override { return m_page.endDoc(); }

private:
    // A reference and not a copy, so an error number set by the test is seen by the window, and
    // what the window prints is seen by the test.
    FakePrintSurface& m_page;
};

// A message the window asked to show, kept instead of opening a box that would wait for the user.
struct Shown
{
    MessageIcon icon;
    QString text;
};

} // namespace

class AboutWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void opensWithTheGuideHidden();
    void theGuideIconShowsAndHidesTheGuide();
    void reopeningShowsTheGuideHiddenAgain();
    void theVersionLabelShowsMajorMinorRevision_data();
    void theVersionLabelShowsMajorMinorRevision();
    void theMailSubjectFollowsTheVersion();
    void theTechnologyLinkOpensTheSpeechSynthesiserPage();
    void everyLinkLeadsSomewhere_data();
    void everyLinkLeadsSomewhere();
    void aMissingHelpFileIsReported();
    void anExistingHelpFileOpensAtTopic1010();
    void theShippedHelpFileHasTopic1010();
    void theGuideHasItsShape();
    void answeringNoPrintsNothing();
    void answeringYesPrintsTheGuide();
    void aFailingPrintReportsOnlyItsErrorNumber_data();
    void aFailingPrintReportsOnlyItsErrorNumber();
    void thePrinterLooksPressedWhileHeld();
    void closeEnterAndEscCloseTheWindow_data();
    void closeEnterAndEscCloseTheWindow();
    void linksShowTheHand();

private:
    std::unique_ptr<frmAbout> openWindow(const QVersionNumber& version = QVersionNumber(1, 0, 1));
    template <typename T> static T* child(QWidget& window, const QString& name);
    static void click(QWidget* widget);

    std::unique_ptr<QTemporaryDir> m_folder;
    // Only a path: the file is missing until a test creates it.
    QString m_helpFile;
    // The fake shell writes here through a pointer, so the list can still be read after the window
    // has handed over an address.
    QList<QUrl> m_opened;
    QList<Shown> m_messages;
    // Given as the reply to questions only; other messages are answered with OK.
    QMessageBox::StandardButton m_answer = QMessageBox::Yes;
    FakePrintSurface m_page;
    // Counts how often the window asked for the default printer, to show that a "No" does not even
    // open it.
    int m_printersOpened = 0;
};

void AboutWindowTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void AboutWindowTest::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
    // The folder "help" is not created here, so a missing help file is the starting point and
    // tests that need one must make the folder first.
    m_helpFile = m_folder->filePath(u"help/favolino.html"_s);
    m_opened.clear();
    m_messages.clear();
    m_answer = QMessageBox::Yes;
    // A new page also drops the error numbers that an earlier test or row may have set.
    m_page = FakePrintSurface();
    m_printersOpened = 0;
}

// The services keep pointers to this object's members, so the window must not outlive the test
// that opened it.
std::unique_ptr<frmAbout> AboutWindowTest::openWindow(const QVersionNumber& version)
{
    frmAbout::Services services;
    services.shell = std::make_unique<FakeShell>(&m_opened);
    // A new proxy for each print job, all of them writing on the same page.
    services.openDefaultPrinter = [this]() -> std::unique_ptr<PrintSurface> {
        ++m_printersOpened;
        return std::make_unique<PrintSurfaceProxy>(m_page);
    };
    services.showMessage = [this](MessageIcon icon, const QString& text) {
        m_messages.append(Shown{icon, text});
        return icon == MessageIcon::Question ? m_answer : QMessageBox::Ok;
    };
    auto window = std::make_unique<frmAbout>(version, m_helpFile, std::move(services));
    // The window has to be shown, because isVisible is false for the children of a window that is
    // not.
    window->show();
    return window;
}

template <typename T> T* AboutWindowTest::child(QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    // Ends the run with the missing control's name. QVERIFY cannot be used here, since it returns
    // without a value and this function must return a pointer.
    if (!found)
        qFatal("no control %s", qPrintable(name));
    return found;
}

void AboutWindowTest::click(QWidget* widget)
{
    // The centre of the control is used, so that the click lands inside it whatever its size.
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

void AboutWindowTest::opensWithTheGuideHidden()
{
    auto window = openWindow();
    QCOMPARE(window->windowTitle(), u"Informazioni su ..."_s);
    QVERIFY(!window->showingGuide());
    // isHidden looks at the control's own state, whether or not the window around it is on screen.
    QVERIFY(child<QPlainTextEdit>(*window, u"txtHelp"_s)->isHidden());
    QVERIFY(!child<QLabel>(*window, u"imgHelp_0"_s)->isHidden());
    QVERIFY(child<QLabel>(*window, u"imgHelp_1"_s)->isHidden());
    QVERIFY(child<QLabel>(*window, u"imgPrinter"_s)->isHidden());
    QCOMPARE(child<QLabel>(*window, u"imgPrinter"_s)->toolTip(), u"Stampa la guida"_s);
}

void AboutWindowTest::theGuideIconShowsAndHidesTheGuide()
{
    auto window = openWindow();
    auto* guide = child<QPlainTextEdit>(*window, u"txtHelp"_s);
    // Two icons share the task: imgHelp_0 shows the guide and imgHelp_1 hides it, and only one of
    // them is visible at a time.
    auto* open = child<QLabel>(*window, u"imgHelp_0"_s);
    auto* close = child<QLabel>(*window, u"imgHelp_1"_s);
    auto* printer = child<QLabel>(*window, u"imgPrinter"_s);

    click(open);
    QVERIFY(window->showingGuide());
    QVERIFY(guide->isVisible() && printer->isVisible() && close->isVisible());
    QVERIFY(open->isHidden());
    QVERIFY(guide->isReadOnly());
    QVERIFY(guide->toPlainText().startsWith(u"- Favolino -  Guida e suggerimenti"_s));

    click(close);
    QVERIFY(!window->showingGuide());
    QVERIFY(guide->isHidden() && printer->isHidden() && close->isHidden());
    QVERIFY(open->isVisible());
}

void AboutWindowTest::reopeningShowsTheGuideHiddenAgain()
{
    {
        auto window = openWindow();
        click(child<QLabel>(*window, u"imgHelp_0"_s));
        QVERIFY(window->showingGuide());
        // The block also destroys the window, so the second one is a new object and the test shows
        // that the open guide is not remembered between the two.
        window->close();
    }
    auto window = openWindow();
    QVERIFY(!window->showingGuide());
    click(child<QLabel>(*window, u"imgHelp_0"_s));
    QVERIFY(window->showingGuide());
}

void AboutWindowTest::theVersionLabelShowsMajorMinorRevision_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("caption");
    QTest::newRow("1.0.1") << u"1.0.1"_s << u"Versione 1.0.1"_s;
    QTest::newRow("two-digit parts are written whole") << u"2.13.10"_s << u"Versione 2.13.10"_s;
    // A version of two parts has no third one to read, and QVersionNumber then gives 0, hence
    // "1.2.0".
    QTest::newRow("a missing revision reads 0") << u"1.2"_s << u"Versione 1.2.0"_s;
}

void AboutWindowTest::theVersionLabelShowsMajorMinorRevision()
{
    QFETCH(QString, version);
    QFETCH(QString, caption);
    auto window = openWindow(QVersionNumber::fromString(version));
    QCOMPARE(child<QLabel>(*window, u"lblVersione"_s)->text(), caption);
}

void AboutWindowTest::theMailSubjectFollowsTheVersion()
{
    auto window = openWindow(QVersionNumber(1, 0, 1));
    click(child<QLabel>(*window, u"lblMiaEmail"_s));

    QCOMPARE(m_opened.size(), 1);
    const QUrl mail = m_opened.constFirst();
    QCOMPARE(mail.scheme(), u"mailto"_s);
    // The subject is read decoded here, to check the words, and in its encoded form below, to
    // check the blanks.
    QCOMPARE(QUrlQuery(mail).queryItemValue(u"Subject"_s, QUrl::FullyDecoded),
             u"Favolino - Versione 1.0.1"_s);
    // Blanks must be written as %20. A plus sign stands for a blank in web forms but not in a
    // mailto address, where a mail program may show it as it is.
    QVERIFY2(mail.toEncoded().contains("Subject=Favolino%20-%20Versione%201.0.1"),
             mail.toEncoded().constData());
    QVERIFY(m_messages.isEmpty());
}

void AboutWindowTest::theTechnologyLinkOpensTheSpeechSynthesiserPage()
{
    auto window = openWindow();
    auto* link = child<QLabel>(*window, u"lblSintesiVocale"_s);
    QCOMPARE(link->text(), u"https://github.com/espeak-ng/espeak-ng"_s);
    QVERIFY(!link->toolTip().isEmpty());
    click(link);
    // The copy of the page installed with espeak-ng when there is one, else the page itself.
    const QString local = u"/usr/share/doc/espeak-ng/README.html"_s;
    const QUrl expected = QFileInfo(local).isFile()
                              ? QUrl::fromLocalFile(local)
                              : QUrl(u"https://github.com/espeak-ng/espeak-ng"_s);
    // Comparing the whole list also proves that the click opened one address and not two.
    QCOMPARE(m_opened, QList<QUrl>{expected});
}

void AboutWindowTest::everyLinkLeadsSomewhere_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("fragment");
    // No fragment means that the page opens at its top.
    QTest::newRow("the first site is the guide") << u"lblSitoUno"_s << QString();
    QTest::newRow("the second site is the guide's part on texts") << u"imgSitoDue"_s << u"testi"_s;
    QTest::newRow("the check opens the topic of what the program needs")
        << u"lblVerifica"_s << u"1010"_s;
}

void AboutWindowTest::everyLinkLeadsSomewhere()
{
    QFETCH(QString, link);
    QFETCH(QString, fragment);
    QVERIFY(QDir().mkpath(QFileInfo(m_helpFile).path()));
    // The shipped page is used, so the anchors are checked against what users get. QFile::copy
    // does not overwrite, which is no obstacle because init gives each row an empty folder.
    QVERIFY(QFile::copy(QStringLiteral(FAVOLINO_SOURCE_DIR "/help/favolino.html"), m_helpFile));

    auto window = openWindow();
    auto* label = child<QLabel>(*window, link);
    QVERIFY(!label->toolTip().isEmpty());
    click(label);
    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_opened.size(), 1);
    const QUrl page = m_opened.constFirst();
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link, which would make equal files look different.
    QCOMPARE(QFileInfo(page.toLocalFile()).canonicalFilePath(),
             QFileInfo(m_helpFile).canonicalFilePath());
    QCOMPARE(page.fragment(), fragment);
    // The anchor is one the page has.
    if (!fragment.isEmpty()) {
        QFile help(m_helpFile);
        QVERIFY(help.open(QIODevice::ReadOnly));
        // A fragment the page lacks would still open it, but at the top and without any error, so
        // the id is looked for in the file itself.
        QVERIFY(help.readAll().contains(QByteArray("id=\"" + fragment.toUtf8() + "\"")));
    }
}

void AboutWindowTest::aMissingHelpFileIsReported()
{
    auto window = openWindow();
    // The help file was not created, so this click must end in a warning.
    click(child<QLabel>(*window, u"lblVerifica"_s));

    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.constFirst().icon, MessageIcon::Warning);
    QCOMPARE(m_messages.constFirst().text, u"Impossibile trovare il file della guida."_s);
    // The missing file's address must not be passed to the shell as well.
    QVERIFY(m_opened.isEmpty());
}

void AboutWindowTest::anExistingHelpFileOpensAtTopic1010()
{
    QVERIFY(QDir().mkpath(QFileInfo(m_helpFile).path()));
    QFile help(m_helpFile);
    QVERIFY(help.open(QIODevice::WriteOnly));
    // A small page will do here; that the shipped one has this topic is checked in the next test.
    help.write("<html><body><h2 id=\"1010\">Componenti</h2></body></html>");
    help.close();

    auto window = openWindow();
    click(child<QLabel>(*window, u"lblVerifica"_s));

    QVERIFY(m_messages.isEmpty());
    QCOMPARE(m_opened.size(), 1);
    const QUrl topic = m_opened.constFirst();
    QVERIFY(topic.isLocalFile());
    QCOMPARE(QFileInfo(topic.toLocalFile()).canonicalFilePath(),
             QFileInfo(m_helpFile).canonicalFilePath());
    // The topic travels as the address's fragment and not as part of the file name, which is why
    // the path above compares equal.
    QCOMPARE(topic.fragment(), u"1010"_s);
}

void AboutWindowTest::theShippedHelpFileHasTopic1010()
{
    // Read from the source tree, with no window involved: this guards the text of the page itself.
    QFile help(QStringLiteral(FAVOLINO_SOURCE_DIR "/help/favolino.html"));
    QVERIFY(help.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(help.readAll());
    QVERIFY(page.contains(u"lang=\"it\""_s));
    QVERIFY(page.contains(u"id=\"1010\""_s));
    // The page must name the things the program needs, since the check link leads there.
    for (const QString& need : {u"espeak-ng-data"_s, u"characters"_s, u"PulseAudio"_s})
        QVERIFY2(page.contains(need), qPrintable(need));
}

void AboutWindowTest::theGuideHasItsShape()
{
    const QString guide = GuideText();
    QVERIFY(guide.endsWith(u"\r\n"_s));
    // The final CR LF is cut off first; otherwise the split would add an empty line and give 148
    // instead of 147.
    const QStringList lines = guide.chopped(2).split(u"\r\n"_s);
    QCOMPARE(lines.size(), 147);
    for (const QString& line : lines) {
        QVERIFY2(line.size() <= 70, qPrintable(line));
        // After splitting at CR LF, a leftover of either character would mean a line break of
        // another kind within the text.
        QVERIFY2(!line.contains(u'\n') && !line.contains(u'\r'), qPrintable(line));
    }
    QCOMPARE(guide.count(u"Favolino"_s), 7);
    QCOMPARE(lines.at(0), u"- Favolino -  Guida e suggerimenti per l'utilizzo del "_s);
    QCOMPARE(lines.at(1), u"programma"_s);
    const QStringList headings{u"1. A cosa serve Favolino"_s, u"2. Come funziona Favolino"_s,
                               u"3. Leggere un file"_s, u"4. Personalizzare Favolino"_s,
                               u"5. Avvio con lettura automatica di testi"_s};
    // Carries the position of the heading before. A missing heading gives -1 and one out of order
    // a smaller number, so a single comparison catches both; starting at 0 also keeps the first
    // heading off the title line.
    qsizetype previous = 0;
    for (const QString& heading : headings) {
        const qsizetype at = lines.indexOf(heading);
        QVERIFY2(at > previous, qPrintable(heading));
        QVERIFY(lines.at(at + 1).isEmpty());
        previous = at;
    }
    // Accented letters show that the text came through with the right encoding.
    QVERIFY(guide.contains(u"è"_s) && guide.contains(u"può"_s));
}

void AboutWindowTest::answeringNoPrintsNothing()
{
    m_answer = QMessageBox::No;
    auto window = openWindow();
    // The printer icon is hidden until the guide is shown, so the guide must be opened before the
    // icon can be clicked.
    click(child<QLabel>(*window, u"imgHelp_0"_s));
    click(child<QLabel>(*window, u"imgPrinter"_s));

    QCOMPARE(m_messages.size(), 1);
    QCOMPARE(m_messages.constFirst().icon, MessageIcon::Question);
    QCOMPARE(m_messages.constFirst().text, u"Vuoi stampare la guida del programma?"_s);
    // The question comes before the printer is opened, so a "No" leaves it untouched.
    QCOMPARE(m_printersOpened, 0);
    QVERIFY(m_page.pieces.isEmpty());
}

void AboutWindowTest::answeringYesPrintsTheGuide()
{
    auto window = openWindow();
    click(child<QLabel>(*window, u"imgHelp_0"_s));
    click(child<QLabel>(*window, u"imgPrinter"_s));

    // One job from start to end: set up once and ended once.
    QCOMPARE(m_page.setUpCalls, 1);
    QCOMPARE(m_page.endDocCalls, 1);
    const QStringList printed = m_page.printedLines();
    // Not shortened this time, so the list has 148 elements, the last one empty.
    const QStringList guide = GuideText().split(u"\r\n"_s);
    // Each guide line is a printed line of its own, left-aligned at the margin, its words
    // joined by single blanks; the guide's final line break adds one empty line.
    QCOMPARE(printed.size(), guide.size());
    for (int i = 0; i < guide.size(); ++i) {
        // Printing goes word by word and joins with one blank, so "- Favolino -  Guida" comes out
        // as "- Favolino - Guida".
        QCOMPARE(printed.at(i), QString(guide.at(i)).replace(u"  "_s, u" "_s));
        const auto pieces = m_page.piecesOnLine(i);
        // An empty line has no pieces, and so no position to check.
        if (!pieces.isEmpty())
            QCOMPARE(pieces.constFirst().x, 13.0);
    }
    // The question and then the confirmation, in that order.
    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.at(1).icon, MessageIcon::Information);
    QCOMPARE(m_messages.at(1).text, u"Stampa inviata alla stampante"_s);
}

void AboutWindowTest::aFailingPrintReportsOnlyItsErrorNumber_data()
{
    QTest::addColumn<int>("setUpError");
    QTest::addColumn<int>("endDocError");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("printed");
    // setUp fails first, so the page must stay empty.
    QTest::newRow("no default printer stops before printing") << 484 << 0 << u"484"_s << false;
    // Here the text has been printed before the error appears at endDoc, so the page is not empty
    // and only the job is refused.
    QTest::newRow("a job the printer refuses at its end") << 0 << 482 << u"482"_s << true;
}

void AboutWindowTest::aFailingPrintReportsOnlyItsErrorNumber()
{
    QFETCH(int, setUpError);
    QFETCH(int, endDocError);
    QFETCH(QString, message);
    QFETCH(bool, printed);
    // Both numbers are set on the shared page before the click; a 0 means that the step succeeds.
    m_page.setUpError = setUpError;
    m_page.endDocError = endDocError;

    auto window = openWindow();
    click(child<QLabel>(*window, u"imgHelp_0"_s));
    click(child<QLabel>(*window, u"imgPrinter"_s));

    QCOMPARE(m_messages.size(), 2);
    QCOMPARE(m_messages.at(1).icon, MessageIcon::Critical);
    // The text is the bare number, without any explanation around it.
    QCOMPARE(m_messages.at(1).text, message);
    QCOMPARE(!m_page.pieces.isEmpty(), printed);
}

void AboutWindowTest::thePrinterLooksPressedWhileHeld()
{
    // Letting go of the button counts as a click and brings up the question; answering "No" keeps
    // printing out of this test.
    m_answer = QMessageBox::No;
    auto window = openWindow();
    click(child<QLabel>(*window, u"imgHelp_0"_s));
    auto* printer = child<QLabel>(*window, u"imgPrinter"_s);
    // Press and release are sent separately, because a full click would leave no moment to look at
    // the frame in between.
    QTest::mousePress(printer, Qt::LeftButton, {}, printer->rect().center());
    QCOMPARE(printer->frameShape(), QFrame::Box);
    QTest::mouseRelease(printer, Qt::LeftButton, {}, printer->rect().center());
    // The frame must be gone once the release and the question it raised have been dealt with.
    QCOMPARE(printer->frameShape(), QFrame::NoFrame);
}

void AboutWindowTest::closeEnterAndEscCloseTheWindow_data()
{
    QTest::addColumn<int>("key");
    // 0 is not a key in Qt, so it can stand for a click on the button.
    QTest::newRow("the Chiudi button") << 0;
    QTest::newRow("the Enter key") << int(Qt::Key_Return);
    QTest::newRow("the Esc key") << int(Qt::Key_Escape);
}

void AboutWindowTest::closeEnterAndEscCloseTheWindow()
{
    QFETCH(int, key);
    auto window = openWindow();
    auto* close = child<QPushButton>(*window, u"Command1"_s);
    // The ampersand marks the letter of the keyboard shortcut and is not shown.
    QCOMPARE(close->text(), u"&Chiudi"_s);
    if (key == 0)
        click(close);
    else
        QTest::keyClick(window.get(), Qt::Key(key));
    QVERIFY(!window->isVisible());
    // Closing has no side effects: no address is opened and no message shown.
    QVERIFY(m_opened.isEmpty() && m_messages.isEmpty());
}

void AboutWindowTest::linksShowTheHand()
{
    auto window = openWindow();
    for (const QString& name :
         {u"lblMiaEmail"_s, u"Command1"_s, u"imgHelp_0"_s, u"imgHelp_1"_s, u"imgPrinter"_s,
          u"lblSitoUno"_s, u"lblSintesiVocale"_s, u"lblVerifica"_s, u"imgSitoDue"_s}) {
        // Looked up as plain widgets, because the list mixes labels with a button.
        QWidget* control = child<QWidget>(*window, name);
        // BitmapCursor is the shape Qt reports for a cursor made from a picture, so this tells the
        // program's own hand from the system's pointing hand.
        QCOMPARE(control->cursor().shape(), Qt::BitmapCursor);
        // The point of the picture that does the clicking, 13 pixels from its left and 6 from its
        // top.
        QCOMPARE(control->cursor().hotSpot(), QPoint(13, 6));
    }
    // The counter-example: a plain label has no cursor of its own, so the hand was not simply set
    // on every control.
    QVERIFY(!child<QWidget>(*window, u"Label2"_s)->testAttribute(Qt::WA_SetCursor));
}

QTEST_MAIN(AboutWindowTest)
#include "tst_about.moc"
