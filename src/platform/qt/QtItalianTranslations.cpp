// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt/QtItalianTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

// Makes Italian the default locale, then loads each catalogue from Qt's own translations folder
// and installs those found. The result depends on qtbase alone: a missing qtmultimedia still gives
// true.
bool InstallQtItalianTranslations(QCoreApplication& application)
{
    const QLocale italian(QLocale::Italian, QLocale::Italy);
    QLocale::setDefault(italian);
    // qtbase covers the standard dialogs and buttons; qtmultimedia the few texts of the sound.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool loaded = false;
    for (const QString& catalogue : {u"qtbase"_s, u"qtmultimedia"_s}) {
        // Installing does not pass ownership, and a translator must live as long as it is in use,
        // so the application is its parent.
        auto* translator = new QTranslator(&application);
        if (translator->load(italian, catalogue, u"_"_s, folder)) {
            QCoreApplication::installTranslator(translator);
            loaded = loaded || catalogue == u"qtbase"_s;
        } else {
            delete translator;
        }
    }
    return loaded;
}
