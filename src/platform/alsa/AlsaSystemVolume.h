// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/SystemVolume.h"

#include <QString>
#include <QStringList>

struct _snd_mixer;
struct _snd_mixer_elem;

// The speakers' volume through the ALSA simple mixer of one card ("default" is the sound
// server's mixer under PulseAudio or PipeWire). The first of the elements "Master", "PCM" and
// "Speaker" with a playback volume is the control. The mixer stays open for the object's life;
// when it cannot be opened or has no such element the volume is unavailable, silently.
class AlsaSystemVolume : public SystemVolume
{
public:
    explicit AlsaSystemVolume(const QString& card = QStringLiteral("default"));
    ~AlsaSystemVolume() override;

    AlsaSystemVolume(const AlsaSystemVolume&) = delete;
    AlsaSystemVolume& operator=(const AlsaSystemVolume&) = delete;

    bool isAvailable() const override;
    qint32 minimum() const override;
    qint32 maximum() const override;
    qint32 level() const override;
    bool setLevel(qint32 level) override;

    // The name of the element in use, empty when unavailable.
    QString elementName() const;

    static const QStringList& elementNames();

private:
    bool open(const QString& card);
    _snd_mixer_elem* findVolumeElement();

    _snd_mixer* m_mixer = nullptr;
    _snd_mixer_elem* m_element = nullptr;
    long m_minimum = 0;
    long m_maximum = 0;
    QString m_elementName;
};
