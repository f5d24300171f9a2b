// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/PlatformFactories.h"

#include "core/startup/ProgramPaths.h"
#include "core/volume/UniformVolumeRange.h"
#include "platform/alsa/AlsaSystemVolume.h"
#include "platform/freedesktop/DBusScreenSaverInhibitor.h"
#include "platform/freedesktop/FreedesktopDesktopLauncher.h"
#include "platform/null/NullScreenSaverInhibitor.h"
#include "platform/null/NullSystemVolume.h"
#include "platform/qt/QtPrintSurface.h"
#include "platform/qt/QtShell.h"
#include "ui/about/frmAbout.h"
#include "ui/options/LexiconButton.h"
#include "ui/options/UserLexicon.h"
#include "ui/options/frmOpzioni.h"
#include "ui/readingview/TextAppearanceButton.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QStandardPaths>
#include <QVersionNumber>

using namespace Qt::Literals::StringLiterals;

#ifndef FAVOLINO_VERSION
#error "FAVOLINO_VERSION must name the program's version, as the build defines it"
#endif

// Availability is asked while alsa still has its concrete type and owner; after the move it is
// empty. Callers get a working object either way and need no null check.
std::unique_ptr<SystemVolume> makeSystemVolume()
{
    auto alsa = std::make_unique<AlsaSystemVolume>();
    if (alsa->isAvailable())
        return std::make_unique<UniformVolumeRange>(std::move(alsa));
    return std::make_unique<NullSystemVolume>();
}

// The bus is tested once, when the object is made: a session bus that appears later is not picked
// up until the next start.
std::unique_ptr<ScreenSaverInhibitor> makeScreenSaverInhibitor()
{
    if (QDBusConnection::sessionBus().isConnected())
        return std::make_unique<DBusScreenSaverInhibitor>();
    return std::make_unique<NullScreenSaverInhibitor>();
}

std::unique_ptr<DesktopLauncher> makeDesktopLauncher()
{
    FreedesktopDesktopLauncher::Places places;
    places.desktopFolder = FreedesktopDesktopLauncher::userDesktopFolder();
    places.programPath = QCoreApplication::applicationFilePath();
    places.workingFolder = QCoreApplication::applicationDirPath();
    // A path inside the program's own Qt resources, which other programs cannot read. That is why
    // a real folder on disk is given as well, usually ~/.local/share/favolino.
    places.iconSource = u":/icons/101.svg"_s;
    places.iconFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/favolino"_s;
    return std::make_unique<FreedesktopDesktopLauncher>(std::move(places));
}

// The two buttons are added to the finished dialog from outside. They get their own paths: the
// lexicon has a separate file, while the text's appearance goes with the settings in
// state.IniPath.
std::unique_ptr<QDialog> makeOptionsWindow(const ProgramState& state, QWidget* parent)
{
    auto options = std::make_unique<frmOpzioni>(state, parent);
    new LexiconButton(*options, UserLexicon::path());
    new TextAppearanceButton(*options, state.IniPath);
    return options;
}

std::unique_ptr<QDialog> makeAboutWindow(const ProgramState& state, QWidget* parent)
{
    // The help file's path is made below by plain joining, so the folder must end with a slash:
    // "/opt/favolino/" gives "/opt/favolino/help/favolino.html". With no folder in the state, it
    // is worked out from the program's own.
    const QString dataFolder =
        state.DataFolder.isEmpty() ? DataFolder(AppFolder()) : WithTrailingSlash(state.DataFolder);
    frmAbout::Services services;
    services.shell = std::make_unique<QtShell>();
    // Passed as a function, so the printer is looked for when the window calls it and not each
    // time the window opens.
    services.openDefaultPrinter = [] { return QtPrintSurface::forDefaultPrinter(); };
    // The version text becomes numbers that can be compared: "1.4.2" gives the segments 1, 4 and
    // 2.
    return std::make_unique<frmAbout>(QVersionNumber::fromString(QStringLiteral(FAVOLINO_VERSION)),
                                      dataFolder + u"help/favolino.html"_s, std::move(services),
                                      parent);
}
