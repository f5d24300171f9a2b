// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/settings/ReadingOptions.h"

#include "core/settings/IniManager.h"
#include "core/settings/ProfileChanges.h"
#include "core/settings/SettingsKeys.h"
#include "core/settings/SettingsNumbers.h"

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;

namespace {

// Moves the reading settings between an ini file's current section and a ReadingOptions value.
// Reading parses each key and replaces text or an out-of-range number with the default. Writing
// gathers the lines in a ProfileChanges through addTo, then hands them to the ini manager
// together. Neither direction chooses file or section, so the caller must set both on iniFile
// first.
qint32 readInRange(const IniManager& iniFile, const QString& key, const QString& defaultValue,
                   qint32 minimum, qint32 maximum)
{
    const qint32 fallback = SettingsNumbers::parseNumber(defaultValue).value_or(0);
    const auto number = SettingsNumbers::parseNumber(iniFile.Leggi(key, defaultValue));
    // The range is tested before rounding: with limits -2 and 2, "1.5" becomes 2, but "2.4" gives
    // the fallback although it would round to 2.
    if (!number || *number < minimum || *number > maximum)
        return fallback;
    return SettingsNumbers::toInt32(*number).value_or(fallback);
}

} // namespace

ReadingOptions ReadingOptions::read(const IniManager& iniFile)
{
    using namespace SettingsLimits;
    ReadingOptions options;
    options.paragraphs = static_cast<ParagraphMode>(
        readInRange(iniFile, SettingsKeys::ParagraphMode, SettingsDefaults::ParagraphMode,
                    ParagraphModeAutomatic, ParagraphModeNever));
    options.speechRate = readInRange(iniFile, SettingsKeys::SpeechRate,
                                     SettingsDefaults::SpeechRate, SpeechRateMin, SpeechRateMax);
    options.sentencePause =
        readInRange(iniFile, SettingsKeys::SentencePause, SettingsDefaults::SentencePause,
                    SentencePauseMin, SentencePauseMax);
    const auto highlight = SettingsNumbers::parseNumber(
        iniFile.Leggi(SettingsKeys::HighlightWord, SettingsDefaults::HighlightWord));
    // Text that is no number keeps the highlight on, while a number such as 0 or 2 turns it off.
    options.highlightWord = highlight ? *highlight == 1.0 : true;
    return options;
}

bool ReadingOptions::write(IniManager& iniFile) const
{
    ProfileChanges changes;
    changes.setSection(iniFile.sezione());
    addTo(changes);
    return iniFile.writeAll(changes) != 0;
}

void ReadingOptions::addTo(ProfileChanges& changes) const
{
    changes.write(SettingsKeys::ParagraphMode, QString::number(static_cast<int>(paragraphs)));
    // Derived from the paragraph mode and not looked at by read, so it must be written along with
    // that mode to stay in step.
    changes.write(SettingsKeys::SmartSplitting,
                  paragraphs == ParagraphMode::Never ? u"0"_s : u"1"_s);
    changes.write(SettingsKeys::SpeechRate, QString::number(speechRate));
    changes.write(SettingsKeys::SentencePause, QString::number(sentencePause));
    changes.write(SettingsKeys::HighlightWord, highlightWord ? u"1"_s : u"0"_s);
}

int ReadingOptions::nearestPauseStep(qint32 milliseconds)
{
    int nearest = 0;
    for (int i = 1; i < static_cast<int>(pauseSteps.size()); ++i) {
        // The strict comparison keeps the earlier step on a tie: 750 is 250 away from both 500 and
        // 1000, and index 1 stays.
        if (std::abs(pauseSteps.at(i) - milliseconds) <
            std::abs(pauseSteps.at(nearest) - milliseconds))
            nearest = i;
    }
    return nearest;
}
