// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/animation/AnimationTimer.h"
#include "agent/character/CharacterPose.h"

#include <QObject>
#include <QPoint>
#include <QRandomGenerator>

#include <functional>
#include <memory>

class AnimationClock;
struct CharacterAnimation;
struct CharacterDefinition;

// Moves a character over time: the animation a request plays, the loop of its Move animation
// while it travels across the screen, a blink every few seconds, an Idle fidget now and then
// when nothing else happens, and the mouth following the voice while it speaks. It keeps one
// alarm on the clock: every frame while something moves, otherwise only the next blink or
// fidget, so a resting character costs nothing. It computes poses and window positions; the
// window draws them and the character decides what to play.
class CharacterAnimator : public QObject
{
    Q_OBJECT

public:
    static constexpr int kFrameIntervalMs = 33;
    static constexpr int kBlendInMs = 120;
    static constexpr int kReturnToRestMs = 200;

    CharacterAnimator(const CharacterDefinition& character, AnimationClock& clock, quint32 seed,
                      QObject* parent = nullptr);
    ~CharacterAnimator() override;

    // Plays the animation once and then signals animationFinished(). blendIn eases from the
    // pose on screen into the animation's first frames (not wanted when appearing from nothing).
    // An animation that ends invisible (Hide) keeps its last pose; any other ends at rest.
    void play(const CharacterAnimation& animation, bool blendIn);
    // Ends whatever plays (without animationFinished()) and eases back to rest.
    void returnToRest();
    // Shows the rest pose at once, for a character that appears or disappears without ceremony.
    void resetToRest();
    bool isPlaying() const;

    // Glides the window from one top-left corner to another over durationMs, looping the Move
    // animation, then signals travelFinished(). positionChanged() reports each step.
    void travel(QPoint from, QPoint to, int durationMs);
    // Ends a journey at once at its destination (without travelFinished()).
    void finishTravel();
    bool isTravelling() const;

    // While a source is set the mouth follows it (0 closed .. 1 wide open), read every frame.
    void setMouthSource(std::function<double()> source);
    // A hidden character neither blinks nor fidgets nor repaints; its animations still keep time.
    void setVisible(bool visible);

    const CharacterPose& pose() const { return m_pose; }
    // The mouth state for a loudness, by the states the character has.
    int mouthStateFor(double opening) const;

Q_SIGNALS:
    void poseChanged();
    void positionChanged(QPoint topLeft);
    void animationFinished();
    void travelFinished();

private:
    struct Playing
    {
        const CharacterAnimation* animation = nullptr;
        qint64 startMs = 0;
        bool loop = false;
        bool idleFidget = false;
        bool blendIn = false;
    };
    struct Journey
    {
        bool active = false;
        QPoint from;
        QPoint to;
        qint64 startMs = 0;
        int durationMs = 0;
    };

    void start(const CharacterAnimation& animation, bool loop, bool idleFidget, bool blendIn);
    void update();
    CharacterPose basePose(qint64 now, bool& moving, bool& finished);
    QPoint journeyPosition(qint64 now, bool& arrived) const;
    void scheduleIdleMoments(qint64 now);
    void overlayBlink(CharacterPose& pose, const CharacterAnimation& blink, int ms) const;
    int randomBetween(int low, int high);

    const CharacterDefinition& m_character;
    AnimationClock& m_clock;
    std::unique_ptr<AnimationTimer> m_timer;
    QRandomGenerator m_random;

    Playing m_playing;
    CharacterPose m_pose;
    CharacterPose m_restingPose; // where the character stays when nothing plays
    CharacterPose m_blendFrom;   // the pose on screen when the current movement began
    qint64 m_restBlendStartMs = -1;
    Journey m_journey;
    std::function<double()> m_mouthSource;
    bool m_visible = false;
    qint64 m_blinkStartMs = -1;
    qint64 m_nextBlinkMs = -1;
    qint64 m_nextIdleMs = -1;
    int m_mouthRest = 0;
    int m_mouthSmall = -1;
    int m_mouthOpen = 0;
    int m_eyesOpen = -1;
};
