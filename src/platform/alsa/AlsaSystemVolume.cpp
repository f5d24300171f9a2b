// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/alsa/AlsaSystemVolume.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace {

// ALSA reports every failure on standard error; a missing sound server is normal here.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Silences ALSA's messages for as long as it lives. The handler is global to the library, and the
// destructor puts back ALSA's default one, not whichever was set before; copying is forbidden
// because a copy's end would restore it early.
class QuietAlsaErrors
{
public:
    QuietAlsaErrors() { snd_lib_error_set_handler(&ignoreAlsaError); }
    ~QuietAlsaErrors() { snd_lib_error_set_handler(nullptr); }
    QuietAlsaErrors(const QuietAlsaErrors&) = delete;
    QuietAlsaErrors& operator=(const QuietAlsaErrors&) = delete;
};

// ALSA works in long, which is 64 bits wide on many systems, so values are clamped and not cut
// off.
qint32 toQint32(long value)
{
    return static_cast<qint32>(std::clamp<long>(value, std::numeric_limits<qint32>::min(),
                                                std::numeric_limits<qint32>::max()));
}

} // namespace

// A failure does not throw: the object stays usable but reports itself unavailable. Errors are
// silenced only while this constructor runs.
AlsaSystemVolume::AlsaSystemVolume(const QString& card)
{
    const QuietAlsaErrors quiet;
    if (!open(card) && m_mixer != nullptr) {
        snd_mixer_close(m_mixer);
        m_mixer = nullptr;
        // Elements belong to the mixer, so this pointer dangles once it is closed. It may be set
        // even on failure, when only the range query failed.
        m_element = nullptr;
    }
}

AlsaSystemVolume::~AlsaSystemVolume()
{
    if (m_mixer != nullptr)
        snd_mixer_close(m_mixer);
}

// In order of preference: findVolumeElement() takes the first that fits.
const QStringList& AlsaSystemVolume::elementNames()
{
    static const QStringList names{u"Master"_s, u"PCM"_s, u"Speaker"_s};
    return names;
}

// The order is fixed by ALSA: the mixer has no elements to find until a card is attached, the
// simple element class is registered and the elements are loaded. On failure the mixer may be left
// open, and the constructor closes it.
bool AlsaSystemVolume::open(const QString& card)
{
    if (snd_mixer_open(&m_mixer, 0) < 0)
        return false;
    const QByteArray cardName = card.toLocal8Bit();
    if (snd_mixer_attach(m_mixer, cardName.constData()) < 0)
        return false;
    if (snd_mixer_selem_register(m_mixer, nullptr, nullptr) < 0)
        return false;
    if (snd_mixer_load(m_mixer) < 0)
        return false;
    m_element = findVolumeElement();
    if (m_element == nullptr)
        return false;
    return snd_mixer_selem_get_playback_volume_range(m_element, &m_minimum, &m_maximum) >= 0;
}

snd_mixer_elem_t* AlsaSystemVolume::findVolumeElement()
{
    snd_mixer_selem_id_t* id = nullptr;
    if (snd_mixer_selem_id_malloc(&id) < 0)
        return nullptr;
    snd_mixer_elem_t* found = nullptr;
    for (const QString& name : elementNames()) {
        const QByteArray latin = name.toLatin1();
        snd_mixer_selem_id_set_index(id, 0);
        snd_mixer_selem_id_set_name(id, latin.constData());
        snd_mixer_elem_t* element = snd_mixer_find_selem(m_mixer, id);
        // The name alone is not enough: if "Master" has only a mute switch and "PCM" has a volume,
        // "PCM" is chosen.
        if (element != nullptr && snd_mixer_selem_has_playback_volume(element) != 0) {
            found = element;
            m_elementName = name;
            break;
        }
    }
    // The loop leaves by break and not by return, so the identifier is freed on both outcomes.
    snd_mixer_selem_id_free(id);
    return found;
}

bool AlsaSystemVolume::isAvailable() const
{
    return m_element != nullptr;
}

// In the element's own raw units, as maximum() and level() are, not in percent.
qint32 AlsaSystemVolume::minimum() const
{
    return toQint32(m_minimum);
}

qint32 AlsaSystemVolume::maximum() const
{
    return toQint32(m_maximum);
}

// One channel stands for all of them: the mono one, or the front left. The result is also 0 when
// there is no element or the reading fails, so 0 alone does not prove silence.
qint32 AlsaSystemVolume::level() const
{
    if (m_element == nullptr)
        return 0;
    // Take in what other programs changed since the last look.
    snd_mixer_handle_events(m_mixer);
    const snd_mixer_selem_channel_id_t channel = snd_mixer_selem_is_playback_mono(m_element) != 0
                                                     ? SND_MIXER_SCHN_MONO
                                                     : SND_MIXER_SCHN_FRONT_LEFT;
    long value = 0;
    if (snd_mixer_selem_get_playback_volume(m_element, channel, &value) < 0)
        return 0;
    return toQint32(value);
}

bool AlsaSystemVolume::setLevel(qint32 level)
{
    if (m_element == nullptr)
        return false;
    // With a range of 0 to 87, a request for 100 sets 87. The value goes to every channel, so a
    // difference between left and right is evened out.
    const long value = std::clamp<long>(level, m_minimum, m_maximum);
    return snd_mixer_selem_set_playback_volume_all(m_element, value) >= 0;
}

QString AlsaSystemVolume::elementName() const
{
    return m_elementName;
}
