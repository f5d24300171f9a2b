// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringView>

// The question asked before a story is read on from a kept place, naming the sentence it goes
// on from: "Vuoi riprendere da «C'era una volta un re»?". Runs of blanks and line breaks become
// one space; a sentence longer than MaxQuotedLength characters is cut after its last whole word
// that fits and ends in "…".
QString ResumeQuestion(QStringView sentence);

inline constexpr qsizetype MaxQuotedLength = 60;
