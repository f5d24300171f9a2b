// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The addresses the About window links to, kept together so that whoever distributes the
// program sets them in one place. An empty address is one not set yet: its link opens nothing,
// except the e-mail link, which still starts a new message for the user to address.
namespace AboutLinks {

// Where messages about the program go.
inline const QString AuthorEmail;

// The two web sites of the program's authors, with the name the first one is shown by.
inline const QString SiteOneName = QStringLiteral("Favolino");
inline const QString SiteOne;
inline const QString SiteTwo;

// The home of the speech synthesiser the characters speak with.
inline const QString Technology = QStringLiteral("https://github.com/espeak-ng/espeak-ng");

} // namespace AboutLinks
