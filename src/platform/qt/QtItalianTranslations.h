// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Favolino speaks Italian whatever the desktop's language, and so must Qt's own dialogs and
// buttons ("Annulla", "Apri", the folder chooser, the print dialog). Loads Qt's Italian
// translations (Debian's qt6-translations-l10n) into application and makes Italian the default
// locale for numbers and dates. Returns false when the translations are not installed; the
// program then goes on with Qt's English texts.
bool InstallQtItalianTranslations(QCoreApplication& application);
