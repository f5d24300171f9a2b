// SPDX-License-Identifier: GPL-3.0-or-later
// favolino-agent-demo <character file> <text>
// Loads a character file (its folder serves as the characters folder), shows the character,
// has it speak the text (speech tags allowed: \Mrk=N\, \Pau=N\) and prints every event of the
// agent with the time it arrived, one line each, for example "Bookmark 2 at 1.381 s". Exits
// with status 0 once the speech has been heard, 1 when the file cannot be loaded.

#include "agent/AnimatedAgent.h"
#include "agent/AnimatedCharacter.h"
#include "core/ports/AgentCharacter.h"
#include "core/ports/AgentCharacters.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream out(stdout);
    QTextStream err(stderr);
    if (arguments.size() < 3) {
        err << "uso: favolino-agent-demo <file del personaggio> <testo>\n";
        return 2;
    }
    const QFileInfo file(arguments.at(1));
    const QString text = arguments.mid(2).join(u' ');

    AnimatedAgent agent(file.absolutePath());
    const QString id = u"demo"_s;
    QString error;
    if (!agent.Characters().Load(id, file.fileName(), &error)) {
        err << error << '\n';
        return 1;
    }
    AgentCharacter* character = agent.Characters().Character(id);
    character->Balloon().setFontName(u"Arial"_s);
    character->Balloon().setFontSize(14);

    QElapsedTimer clock;
    clock.start();
    const auto stamp = [&clock] { return QString::number(clock.elapsed() / 1000.0, 'f', 3); };
    const auto print = [&out, &stamp](const QString& line) {
        out << line << " at " << stamp() << " s" << Qt::endl;
    };

    AgentRequest speech;
    bool shown = false;
    QObject::connect(&agent, &Agent::Bookmark, &agent,
                     [&print](qint32 bookmark) { print(u"Bookmark %1"_s.arg(bookmark)); });
    QObject::connect(&agent, &Agent::Show, &agent, [&print, &shown](const QString& who, int cause) {
        shown = true;
        print(u"Show %1 %2"_s.arg(who).arg(cause));
    });
    QObject::connect(
        &agent, &Agent::DragComplete, &agent,
        [&print](const QString& who, int button, int shift, int x, int y) {
            print(u"DragComplete %1 %2 %3 %4,%5"_s.arg(who).arg(button).arg(shift).arg(x).arg(y));
        });
    // Done when the speech is over, or when the user hid the character from its menu (which
    // drops the speech).
    QObject::connect(&agent, &Agent::RequestComplete, &agent,
                     [&print, &speech, &shown, &agent, id](AgentRequest request) {
                         print(u"RequestComplete %1"_s.arg(request.id()));
                         const bool hidden = shown && !agent.animatedCharacter(id)->isShown();
                         if (request == speech || hidden)
                             QTimer::singleShot(0, qApp, &QCoreApplication::quit);
                     });

    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QSize size = agent.animatedCharacter(id)->definition().size;
    character->MoveTo(area.center().x() - size.width() / 2, area.bottom() - size.height() - 40, 0);
    character->Show();
    speech = character->Speak(text);
    // Where the window is, for scripts that look at a screenshot (on stderr, apart from events).
    const QRect window(agent.animatedCharacter(id)->position(), size);
    err << "window " << window.x() << ',' << window.y() << ' ' << window.width() << 'x'
        << window.height() << Qt::endl;
    return application.exec();
}
