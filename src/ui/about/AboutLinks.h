// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// What the About window links to, kept together so that whoever distributes the program sets
// it in one place. Every link leads somewhere that exists: the guide shipped with the program,
// and the speech synthesiser's own page. The e-mail link starts a new message for the user to
// address while no address is set.
namespace AboutLinks {

// Where messages about the program go.
inline const QString AuthorEmail;

// The caption of the first link; both lead into the guide shipped with the program: its start,
// and its part on preparing texts to read.
inline const QString SiteOneName = QStringLiteral("Favolino");
inline const QString GuideTextsTopic = QStringLiteral("testi");

// The home of the speech synthesiser the characters speak with, and the copy of its page that
// Debian's espeak-ng package installs, opened instead when it is there (no network needed).
inline const QString Technology = QStringLiteral("https://github.com/espeak-ng/espeak-ng");
inline const QString TechnologyLocalPage = QStringLiteral("/usr/share/doc/espeak-ng/README.html");

} // namespace AboutLinks
