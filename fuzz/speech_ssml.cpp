// SPDX-License-Identifier: GPL-3.0-or-later
// Any tagged speech text through the tag parser and into SSML: the SSML is well-formed, says the
// maps back into the plain text, and holds every bookmark in order.
// The first byte chooses how the rest is read: UTF-8, or raw UTF-16 (broken surrogates too).

#include "FuzzCheck.h"

#include "agent/speech/SpeechText.h"
#include "agent/speech/SsmlDocument.h"

#include <QList>
#include <QString>
#include <QXmlStreamReader>

#include <cstddef>
#include <cstdint>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace {

QString inputText(const uint8_t* data, size_t size)
{
    if ((data[0] & 1) == 0)
        return QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QString text((size - 1) / 2, Qt::Uninitialized);
    std::memcpy(text.data(), data + 1, size_t(text.size()) * 2);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const QString tagged = inputText(data, size);
    const QList<SpeechSegment> segments = SpeechText::parse(tagged);

    QString plain;
    QList<qint32> marks;
    for (const SpeechSegment& segment : segments) {
        switch (segment.kind) {
        case SpeechSegment::Kind::Text:
            FUZZ_CHECK(!segment.text.isEmpty());
            FUZZ_CHECK(segment.plainStart == plain.size());
            plain += segment.text;
            break;
        case SpeechSegment::Kind::Mark:
            marks.append(segment.bookmarkId);
            break;
        case SpeechSegment::Kind::Pause:
            FUZZ_CHECK(segment.pauseMs >= 0 && segment.pauseMs <= SpeechText::maxPauseMs);
            break;
        }
    }
    FUZZ_CHECK(SpeechText::plainText(tagged) == plain);
    FUZZ_CHECK(plain.size() <= tagged.size());

    const SsmlDocument document = SsmlDocument::fromSegments(segments);
    QXmlStreamReader xml(u"<speak>"_s + document.text() + u"</speak>"_s);
    QList<qint32> markedInSsml;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement && xml.name() == u"mark"_s) {
            bool ok = false;
            markedInSsml.append(xml.attributes().value(u"name"_s).toInt(&ok));
            FUZZ_CHECK(ok);
        } else if (token == QXmlStreamReader::StartElement) {
            FUZZ_CHECK(xml.name() == u"speak"_s || xml.name() == u"break"_s ||
                       xml.name() == u"s"_s);
        }
    }
    if (xml.hasError())
        std::fprintf(stderr, "%s\n", qPrintable(xml.errorString()));
    FUZZ_CHECK(!xml.hasError());
    FUZZ_CHECK(markedInSsml == marks);
    // (The words themselves may be reworded for the voice, so they are not compared.)

    // Positions map into the plain text and never go back.
    FUZZ_CHECK(document.plainLength() == plain.size());
    const qsizetype codePoints = document.text().toUcs4().size();
    int previous = 0;
    for (qsizetype i = -1; i <= codePoints + 1; ++i) {
        const int position = document.plainPosition(i);
        FUZZ_CHECK(position >= previous && position <= document.plainLength());
        previous = position;
    }
    for (int start = -1; start <= document.plainLength() + 1; ++start) {
        const int low = std::clamp(start, 0, document.plainLength());
        for (const int end :
             {document.wordEnd(start), document.blankAfter(start), document.nextWordStart(start)})
            FUZZ_CHECK(end >= low && end <= document.plainLength());
    }
    return 0;
}
