// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a character file: the reader either gives a character or refuses the file with a
// message; never a crash. Hangs and memory are watched by libFuzzer (-timeout=1 -rss_limit_mb=200).

#include "FuzzCheck.h"

#include "agent/character/CharacterFileReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The art is checked with Qt SVG, which needs a GUI application (fonts); no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (qint64(size) > CharacterFileReader::kMaxFileBytes)
        return 0; // refused by size before the reader sees it
    CharacterFileReader reader(u"fuzz.fav"_s);
    const auto character =
        reader.read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!character) {
        FUZZ_CHECK(!reader.errorMessage().isEmpty());
        FUZZ_CHECK(reader.errorMessage().contains(u"fuzz.fav"_s));
        return 0;
    }
    FUZZ_CHECK(!character->svg.isEmpty());
    FUZZ_CHECK(!character->parts.isEmpty());
    FUZZ_CHECK(character->size.isValid());
    return 0;
}
