// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/reading/ParagraphJoiner.h"
#include "core/reading/ReadingScript.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextReadResult.h"

#include <QString>

#include <functional>
#include <optional>

// A text file made ready to be read aloud: its length and its speech script. Preparing a large
// file takes a while (reading, decoding, splitting), so the reading does it away from the
// window's thread; nothing here touches the controller or the character.
struct PreparedText
{
    bool readable = false;  // false: the file could not be read or decoded
    QString problem;        // when not readable: the reader's own message naming the file, if any
    bool cancelled = false; // when not readable: the user stopped the reading of the file
    qint32 textLength = 0;  // characters of the text as split (lines joined), at most 2^31 - 1
    ReadingScript script;   // empty for a text without a sentence
    QString text;           // the text the sentences were cut from (lines joined), for display
};

// The whole text of a story's file (a text file, or a document turned into text), or nothing
// with, when known, why.
using TextReader = std::function<TextReadResult(const QString& path)>;

// Reads the file at path with readText and builds its script with the given delimiters, after
// joining the wrapped lines of its paragraphs as paragraphs says. An empty text gives an empty
// script without being split.
PreparedText PrepareText(const TextReader& readText, const QString& path,
                         const QString& sentenceDelimiters,
                         SplittingRules rules = SplittingRules::Original,
                         ParagraphMode paragraphs = ParagraphMode::Never);
