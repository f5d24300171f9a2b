// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ReadingViewSettings.h"

#include "core/settings/IniManager.h"
#include "core/settings/ProfileChanges.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace {

// Loads and stores the state of a reading view as whole numbers in one ini section. Both
// directions open the file through fileAt, so they address the same section. Reading checks each
// number against its limits, while writing stores the fields as they are, with switches as 1 or 0.
const QString Section = u"Testo"_s;

IniManager fileAt(const QString& iniPath)
{
    IniManager ini(QFileInfo(iniPath).absolutePath() + u'/');
    ini.setNome(iniPath);
    ini.setSezione(Section);
    return ini;
}

int number(const IniManager& ini, const QString& key, int fallback, int low, int high)
{
    bool ok = false;
    const int value = ini.Leggi(key, QString::number(fallback)).toInt(&ok);
    // toInt gives 0 on failure, which may lie within the limits, so ok has to be tested too. A
    // fraction such as "2.5" fails here and gives the fallback.
    return ok && value >= low && value <= high ? value : fallback;
}

bool flag(const IniManager& ini, const QString& key)
{
    return number(ini, key, 0, 0, 1) == 1;
}

} // namespace

ReadingViewSettings ReadingViewSettings::read(const QString& iniPath)
{
    const IniManager ini = fileAt(iniPath);
    ReadingViewSettings settings;
    settings.open = flag(ini, u"Open"_s);
    constexpr int farAway = 100000;
    // A value outside its limits is replaced, not clamped: a stored width of 300 reads as 720, not
    // as 320.
    settings.place = QRect(
        number(ini, u"Left"_s, -1, -farAway, farAway), number(ini, u"Top"_s, -1, -farAway, farAway),
        number(ini, u"Width"_s, 720, 320, farAway), number(ini, u"Height"_s, 540, 240, farAway));
    settings.fullScreen = flag(ini, u"FullScreen"_s);
    settings.capitals = flag(ini, u"Capitals"_s);
    settings.syllables = flag(ini, u"Syllables"_s);
    settings.dyslexiaFont = flag(ini, u"DyslexiaFont"_s);
    settings.letterSpacing = number(ini, u"LetterSpacing"_s, 0, 0, 2);
    settings.lineSpacing = number(ini, u"LineSpacing"_s, 1, 0, 2);
    settings.textSize = number(ini, u"TextSize"_s, 18, TextSizeMin, TextSizeMax);
    // The schemes count from 0, so four of them allow 0 to 3.
    settings.colours = number(ini, u"Colours"_s, 0, 0, ColourSchemes - 1);
    return settings;
}

bool ReadingViewSettings::write(const QString& iniPath) const
{
    ProfileChanges changes;
    changes.setSection(Section);
    // No limit is checked on this side: a textSize of 60 is stored as 60 and comes back as 18 at
    // the next read.
    const auto put = [&changes](const QString& key, int value) {
        changes.write(key, QString::number(value));
    };
    put(u"Open"_s, open ? 1 : 0);
    put(u"Left"_s, place.x());
    put(u"Top"_s, place.y());
    put(u"Width"_s, place.width());
    put(u"Height"_s, place.height());
    put(u"FullScreen"_s, fullScreen ? 1 : 0);
    put(u"Capitals"_s, capitals ? 1 : 0);
    put(u"Syllables"_s, syllables ? 1 : 0);
    put(u"DyslexiaFont"_s, dyslexiaFont ? 1 : 0);
    put(u"LetterSpacing"_s, letterSpacing);
    put(u"LineSpacing"_s, lineSpacing);
    put(u"TextSize"_s, textSize);
    put(u"Colours"_s, colours);
    IniManager ini = fileAt(iniPath);
    return ini.writeAll(changes) != 0;
}
