// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a pronunciation list file, then the SSML of a sentence spoken with it. The list
// keeps its limits; what it writes reads back as the same list; its changes stay inside the
// words and never overlap; and the SSML of the sentence is still well-formed markup, every
// position of it mapping back into the sentence.
// The input: the sentence's bytes, 0x01, then the file's bytes.

#include "FuzzCheck.h"

#include "agent/speech/SpeechText.h"
#include "agent/speech/SsmlDocument.h"
#include "core/lexicon/LexiconFile.h"
#include "core/text/TextDecoder.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\x01');
    const QString sentence = DecodeText(split < 0 ? QByteArray() : input.left(split));
    const LexiconFile::ReadResult read =
        LexiconFile::parse(split < 0 ? input : input.mid(split + 1));
    const Lexicon& lexicon = read.lexicon;
    FUZZ_CHECK(lexicon.entries().size() <= Lexicon::maxEntries);
    for (const LexiconEntry& entry : lexicon.entries()) {
        FUZZ_CHECK(!entry.written.isEmpty() && entry.written.size() <= Lexicon::maxWrittenLength);
        FUZZ_CHECK(entry.spoken.size() <= Lexicon::maxSpokenLength);
    }
    const LexiconFile::ReadResult again = LexiconFile::parse(LexiconFile::format(lexicon));
    FUZZ_CHECK(again.skippedLines == 0);
    FUZZ_CHECK(again.lexicon.entries().size() == lexicon.entries().size());

    qsizetype end = 0;
    for (const Lexicon::Change& change : lexicon.changes(sentence)) {
        FUZZ_CHECK(change.start >= end && change.length > 0);
        end = change.start + change.length;
        FUZZ_CHECK(end <= sentence.size());
    }

    const SsmlDocument document =
        SsmlDocument::fromSegments(SpeechText::parse(sentence), 165, false, 1000, lexicon);
    QXmlStreamReader xml(u"<speak>"_s + document.text() + u"</speak>"_s);
    while (!xml.atEnd()) {
        // A spoken form is story text to the synthesizer: it can add no markup of its own.
        if (xml.readNext() == QXmlStreamReader::StartElement)
            FUZZ_CHECK(xml.name() == u"speak"_s || xml.name() == u"break"_s ||
                       xml.name() == u"s"_s || xml.name() == u"prosody"_s ||
                       xml.name() == u"mark"_s);
    }
    FUZZ_CHECK(!xml.hasError());
    for (qsizetype i = 0; i < document.text().size(); ++i)
        FUZZ_CHECK(document.plainPosition(i) <= document.plainLength());
    return 0;
}
