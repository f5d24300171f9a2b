// SPDX-License-Identifier: GPL-3.0-or-later
// Any bytes as a character file: the reader either gives a character or refuses the file with a
// message; never a crash, never more than 200 MB of memory for one file. Hangs are watched by
// libFuzzer (-timeout=1), and so is the whole process's memory, with room for its caches.

#include "FuzzCheck.h"
#include "HeapPeak.h"

#include "agent/character/CharacterFileReader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QString>

#include <cstddef>
#include <cstdint>

using namespace Qt::Literals::StringLiterals;

namespace {
constexpr std::ptrdiff_t kMaxLoadBytes = 200 * 1024 * 1024;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The art is checked with Qt SVG, which needs a GUI application (fonts); no display needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    HeapPeak::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (qint64(size) > CharacterFileReader::kMaxFileBytes)
        return 0; // refused by size before the reader sees it
    HeapPeak::startInput();
    CharacterFileReader reader(u"fuzz.fav"_s);
    const auto character =
        reader.read(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    FUZZ_CHECK(HeapPeak::peakSinceStart() < kMaxLoadBytes);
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
