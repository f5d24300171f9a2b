// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/character/CharacterDefinition.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <optional>

// Reads and validates the text of one character file (see docs/character-format.md). It trusts
// nothing: the XML must be well formed and shallow, carry no DOCTYPE, and its art may refer to
// nothing outside itself. Every problem ends the reading with one message that names the file
// and, where there is one, the line. Reading the file from disk and its size check are
// loadCharacterFile's job.
class CharacterFileReader
{
public:
    static constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
    static constexpr int kMaxDepth = 64;
    static constexpr int kMaxParts = 256;
    static constexpr int kMaxAnimations = 64;
    static constexpr int kMaxKeysPerTrack = 64;
    static constexpr int kMaxDurationMs = 60000;
    static constexpr int kMaxUses = 512;
    static constexpr int kMaxDrawnElements = 200000;

    // fileLabel names the file in messages (normally its file name).
    explicit CharacterFileReader(QString fileLabel);

    std::optional<CharacterDefinition> read(const QByteArray& data);
    QString errorMessage() const { return m_error; }

    // The message for a problem found before or outside the XML (missing file, size…).
    static QString fileProblem(const QString& fileLabel, const QString& problem);

private:
    struct RawPart
    {
        QString id;
        QString parent;
        QString pivot;
        QString states;
        qint64 line = 0;
    };
    struct RawKey
    {
        QXmlStreamAttributes attributes;
        qint64 line = 0;
    };
    struct RawTrack
    {
        QString part;
        QList<RawKey> keys;
        qint64 line = 0;
    };
    struct RawAnimation
    {
        QString name;
        int durationMs = 0;
        bool holdsLastPose = false;
        QList<RawTrack> tracks;
        qint64 line = 0;
    };
    struct ArtElement
    {
        QString id;
        bool isUse = false;
        bool containsUse = false;
        int elementCount = 1; // itself and everything inside it
    };
    struct UseReference
    {
        QString targetId;
        qint64 line = 0;
    };

    // XML walking with the depth limit and the DOCTYPE refusal applied to every token.
    bool next();
    bool failHere(const QString& problem);
    bool failAt(qint64 line, const QString& problem);
    bool skipElement();

    bool readCharacter();
    bool readVoice();
    bool readBalloon();
    bool readArt();
    bool copySvgElement(QXmlStreamWriter& writer, QList<ArtElement>& open);
    bool checkArtReferences();
    bool readRig();
    bool readAnimations();
    bool readAnimation();
    bool readTrack(RawAnimation& animation);

    bool resolveArt(CharacterDefinition& character);
    bool resolveParts(CharacterDefinition& character);
    bool resolveAnimations(CharacterDefinition& character);
    bool resolveTrack(const CharacterDefinition& character, const RawTrack& raw,
                      AnimationTrack& track, int durationMs);
    bool checkRequiredParts(CharacterDefinition& character);

    // Attribute helpers: they fail with a message naming the element and the attribute.
    bool requiredText(const QXmlStreamAttributes& attributes, QStringView element, QStringView name,
                      QString& out, qint64 line);
    bool optionalNumber(const QXmlStreamAttributes& attributes, QStringView element,
                        QStringView name, double low, double high, double& out, qint64 line);
    bool colour(const QXmlStreamAttributes& attributes, QStringView name, QColor& out);

    QString m_fileLabel;
    QString m_error;
    QXmlStreamReader m_xml;
    int m_depth = 0;

    bool m_seenVoice = false;
    bool m_seenBalloon = false;
    bool m_seenArt = false;
    bool m_seenRig = false;
    bool m_seenAnimations = false;
    QString m_name;
    QSize m_size;
    CharacterVoice m_voice;
    BalloonColours m_balloon;
    QByteArray m_svg;
    QHash<QString, ArtElement> m_artIds;
    QList<UseReference> m_uses;
    int m_artElementCount = 0;
    QList<RawPart> m_parts;
    QList<RawAnimation> m_animations;
};
