// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CompositionRoot.h"

#include <QApplication>
#include <QIcon>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(u"Favolino"_s);
    QApplication::setApplicationVersion(QStringLiteral(FAVOLINO_VERSION));
    QApplication::setDesktopFileName(u"favolino"_s);
    QApplication::setWindowIcon(QIcon(u":/icons/app.svg"_s));
    return CompositionRoot().run(application);
}
