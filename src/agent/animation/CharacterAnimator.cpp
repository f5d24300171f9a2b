// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/animation/CharacterAnimator.h"

#include "agent/animation/AnimationClock.h"
#include "agent/character/AnimationEvaluator.h"
#include "agent/character/CharacterDefinition.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns clock time into a pose and a window position. The calls that start or stop a movement set
// shared state and then run update(), as the timer does at each alarm. One pass of update() takes
// the base pose, lays the blink and then the mouth over it, sets the next alarm, stores the pose
// and only then emits signals. Animations and the character definition are held by pointer and
// reference, so both must outlive the animator.
constexpr int kBlinkLowMs = 3000;
constexpr int kBlinkHighMs = 7000;
// The wait for a fidget counts from the moment the character comes to rest: a movement, speech or
// hiding starts it over, a blink does not.
constexpr int kIdleLowMs = 15000;
constexpr int kIdleHighMs = 30000;

// Hide ends invisible and keeps its last frame until the window has gone; an animation marked
// to hold keeps it until the next movement.
bool keepsLastPose(const CharacterAnimation& animation)
{
    return animation.holdsLastPose || animation.name.compare(u"Hide"_s, Qt::CaseInsensitive) == 0;
}

} // namespace

// Starts at rest, invisible and with no alarm set; the first call that reaches update() sets one
// if it is needed. The seed fixes the sequence of blink and fidget delays.
CharacterAnimator::CharacterAnimator(const CharacterDefinition& character, AnimationClock& clock,
                                     quint32 seed, QObject* parent)
    : QObject(parent), m_character(character), m_clock(clock), m_timer(clock.createTimer()),
      m_random(seed), m_pose(CharacterPose::atRest(character)),
      m_restingPose(CharacterPose::atRest(character)), m_blendFrom(CharacterPose::atRest(character))
{
    connect(m_timer.get(), &AnimationTimer::timeout, this, &CharacterAnimator::update);
    if (character.mouthPart >= 0) {
        const CharacterPart& mouth = character.parts.at(character.mouthPart);
        // A negative index means the mouth lacks that state. Rest and open then fall back to state
        // 0, while small stays negative so that mouthStateFor() can skip it.
        m_mouthRest = std::max(0, mouth.stateIndex(u"rest"_s));
        m_mouthSmall = mouth.stateIndex(u"small"_s);
        m_mouthOpen = std::max(0, mouth.stateIndex(u"open"_s));
    }
    if (character.eyesPart >= 0)
        m_eyesOpen = character.parts.at(character.eyesPart).stateIndex(u"open"_s);
}

CharacterAnimator::~CharacterAnimator() = default;

void CharacterAnimator::play(const CharacterAnimation& animation, bool blendIn)
{
    start(animation, false, false, blendIn);
}

void CharacterAnimator::start(const CharacterAnimation& animation, bool loop, bool idleFidget,
                              bool blendIn)
{
    // Taken before update() replaces m_pose, so a movement that interrupts another one blends from
    // what was on screen.
    m_blendFrom = m_pose;
    m_playing = {&animation, m_clock.nowMs(), loop, idleFidget, blendIn};
    // Drops a pose held by an earlier animation.
    m_restingPose = CharacterPose::atRest(m_character);
    m_restBlendStartMs = -1;
    m_nextIdleMs = -1;
    // Runs at once, so an animation of zero length signals animationFinished() before play()
    // returns.
    update();
}

void CharacterAnimator::returnToRest()
{
    m_blendFrom = m_pose;
    m_playing = {};
    m_restingPose = CharacterPose::atRest(m_character);
    // This start time makes basePose() blend from m_blendFrom: 100 ms later the character is
    // halfway back to rest.
    m_restBlendStartMs = m_clock.nowMs();
    update();
}

void CharacterAnimator::resetToRest()
{
    m_playing = {};
    m_restingPose = CharacterPose::atRest(m_character);
    m_blendFrom = m_restingPose;
    // A negative start time means no blend, so the update below goes straight to the rest pose. A
    // journey and the mouth source carry on.
    m_restBlendStartMs = -1;
    update();
}

bool CharacterAnimator::isPlaying() const
{
    // True only for what play() started; the Move loop and fidgets end without
    // animationFinished().
    return m_playing.animation && !m_playing.loop && !m_playing.idleFidget;
}

void CharacterAnimator::travel(QPoint from, QPoint to, int durationMs)
{
    // At least 1 ms, because journeyPosition() divides by the duration. Set before start(), whose
    // update() already reports the first position. Without a Move animation, whatever plays goes
    // on during the glide.
    m_journey = {true, from, to, m_clock.nowMs(), std::max(1, durationMs)};
    if (const CharacterAnimation* move = m_character.animation(u"Move"_s))
        start(*move, true, false, true);
    else
        update();
}

void CharacterAnimator::finishTravel()
{
    if (!m_journey.active)
        return;
    // No position is emitted for the destination, so the caller has to place the window there.
    m_journey.active = false;
    // An animation that play() started during the glide has replaced the loop and is left to run
    // to its end.
    if (m_playing.loop)
        returnToRest();
}

bool CharacterAnimator::isTravelling() const
{
    return m_journey.active;
}

void CharacterAnimator::setMouthSource(std::function<double()> source)
{
    // An empty function ends the following, and the mouth is again as the animation or resting
    // pose has it.
    m_mouthSource = std::move(source);
    if (m_mouthSource && m_playing.idleFidget)
        returnToRest(); // a fidget does not go on while the character speaks
    else
        update();
}

void CharacterAnimator::setVisible(bool visible)
{
    // A repeated call must not restart the wait for the next blink.
    if (m_visible == visible)
        return;
    m_visible = visible;
    m_blinkStartMs = -1;
    m_nextBlinkMs = visible ? m_clock.nowMs() + randomBetween(kBlinkLowMs, kBlinkHighMs) : -1;
    m_nextIdleMs = -1;
    update();
}

int CharacterAnimator::mouthStateFor(double opening) const
{
    // With a small state, 0.15 and 0.25 both give small. Without one, 0.15 counts as rest and 0.25
    // as open.
    if (opening < 0.08)
        return m_mouthRest;
    if (m_mouthSmall >= 0 && opening < 0.35)
        return m_mouthSmall;
    if (m_mouthSmall < 0 && opening < 0.2)
        return m_mouthRest;
    return m_mouthOpen;
}

int CharacterAnimator::randomBetween(int low, int high)
{
    // bounded() excludes its upper limit; the extra one lets high itself come up.
    return int(m_random.bounded(low, high + 1));
}

// Gives the pose before blink and mouth are added, and also clears an animation or blend that has
// ended. moving asks for the next frame, finished for animationFinished().
CharacterPose CharacterAnimator::basePose(qint64 now, bool& moving, bool& finished)
{
    if (m_playing.animation) {
        const CharacterAnimation& animation = *m_playing.animation;
        const qint64 elapsed = now - m_playing.startMs;
        CharacterPose pose;
        if (m_playing.loop) {
            // Wraps the time: 2500 ms into a 1000 ms loop shows its pose at 500 ms. A zero
            // duration stays at 0, as the remainder would divide by zero.
            const qint64 at = animation.durationMs > 0 ? elapsed % animation.durationMs : 0;
            pose = AnimationEvaluator::evaluate(m_character, animation, int(at));
            moving = true;
        } else if (elapsed >= animation.durationMs) {
            // Read before m_playing is cleared below.
            finished = !m_playing.idleFidget;
            // Later updates keep returning this pose until another movement begins. The change to
            // it is immediate, with no blend.
            m_restingPose =
                keepsLastPose(animation)
                    ? AnimationEvaluator::evaluate(m_character, animation, animation.durationMs)
                    : CharacterPose::atRest(m_character);
            m_playing = {};
            return m_restingPose;
        } else {
            pose = AnimationEvaluator::evaluate(m_character, animation, int(elapsed));
            moving = true;
        }
        // Uses the unwrapped time, so a loop blends in only on its first pass. After 30 of the 120
        // ms the new pose has a weight of 0.25.
        if (m_playing.blendIn && elapsed < kBlendInMs)
            pose = CharacterPose::blended(m_blendFrom, pose, double(elapsed) / kBlendInMs);
        return pose;
    }
    if (m_restBlendStartMs >= 0) {
        const qint64 elapsed = now - m_restBlendStartMs;
        if (elapsed < kReturnToRestMs) {
            moving = true;
            return CharacterPose::blended(m_blendFrom, m_restingPose,
                                          double(elapsed) / kReturnToRestMs);
        }
        // The blend is over; clearing it lets scheduleIdleMoments() count the character as
        // resting.
        m_restBlendStartMs = -1;
    }
    return m_restingPose;
}

QPoint CharacterAnimator::journeyPosition(qint64 now, bool& arrived) const
{
    // Clamped so that a late alarm cannot carry the window past its destination.
    const double progress =
        std::clamp(double(now - m_journey.startMs) / m_journey.durationMs, 0.0, 1.0);
    arrived = progress >= 1.0;
    const double eased = AnimationEvaluator::ease(AnimationEasing::InOut, progress);
    const QPointF delta = QPointF(m_journey.to - m_journey.from) * eased;
    return m_journey.from + QPoint(int(std::lround(delta.x())), int(std::lround(delta.y())));
}

// A blink only closes the eyes: where it has them open they stay as they were, so eyes that look
// down at a book blink and look down again.
void CharacterAnimator::overlayBlink(CharacterPose& pose, const CharacterAnimation& blink,
                                     int ms) const
{
    const int eyes = m_character.eyesPart;
    // With no eyes part or no open state there is nothing to compare, so the blink is laid over as
    // it is.
    if (eyes < 0 || m_eyesOpen < 0) {
        AnimationEvaluator::overlay(pose, blink, ms);
        return;
    }
    const PartPose before = pose.part(eyes);
    AnimationEvaluator::overlay(pose, blink, ms);
    // Puts back only the eyes; whatever else the blink changes stays in the pose.
    if (pose.part(eyes).state == m_eyesOpen)
        pose.part(eyes) = before;
}

void CharacterAnimator::scheduleIdleMoments(qint64 now)
{
    const bool resting =
        !m_playing.animation && !m_journey.active && !m_mouthSource && m_restBlendStartMs < 0;
    if (!m_visible || !resting) {
        m_nextIdleMs = -1;
        return;
    }
    // A time already set is kept, since drawing a new one at each update would keep pushing the
    // fidget back.
    if (m_nextIdleMs < 0)
        m_nextIdleMs = now + randomBetween(kIdleLowMs, kIdleHighMs);
}

void CharacterAnimator::update()
{
    // Read once, so that everything in this pass agrees on the time.
    const qint64 now = m_clock.nowMs();
    if (m_nextIdleMs >= 0 && now >= m_nextIdleMs && m_visible && !m_playing.animation &&
        !m_journey.active && !m_mouthSource) {
        // Cleared even when there is no Idle animation, so that a new wait is drawn below.
        m_nextIdleMs = -1;
        if (const CharacterAnimation* idle = m_character.animation(u"Idle"_s)) {
            m_blendFrom = m_pose;
            // Set directly, because start() would call update() again from inside this pass.
            m_playing = {idle, now, false, true, true};
        }
    }

    bool moving = false;
    bool finished = false;
    CharacterPose pose = basePose(now, moving, finished);

    bool journeyStep = false;
    bool arrived = false;
    QPoint position;
    if (m_journey.active) {
        position = journeyPosition(now, arrived);
        journeyStep = true;
        if (arrived) {
            m_journey.active = false;
            if (m_playing.loop) {
                // Taken from this pass's pose, as m_pose still holds the previous one. The loop's
                // pose is shown once more and the return to rest follows from the next frame.
                m_blendFrom = pose;
                m_playing = {};
                m_restBlendStartMs = now;
            }
        } else {
            moving = true;
        }
    }

    if (m_visible) {
        // While the character is visible, either the next blink time or the start of a running
        // blink is set, and the other is -1.
        if (m_blinkStartMs < 0 && m_nextBlinkMs >= 0 && now >= m_nextBlinkMs) {
            m_blinkStartMs = now;
            m_nextBlinkMs = -1;
        }
        if (m_blinkStartMs >= 0) {
            const CharacterAnimation* blink = m_character.animation(u"Blink"_s);
            const qint64 elapsed = now - m_blinkStartMs;
            if (blink && elapsed < blink->durationMs) {
                overlayBlink(pose, *blink, int(elapsed));
                moving = true;
            } else {
                // Also reached straight away when there is no Blink animation; the wait then
                // simply starts over.
                m_blinkStartMs = -1;
                m_nextBlinkMs = now + randomBetween(kBlinkLowMs, kBlinkHighMs);
            }
        }
    }

    // Comes last so that the voice overrides the mouth of the animation and the blink. Setting
    // moving gets the source read again at the next frame.
    if (m_mouthSource && m_character.mouthPart >= 0) {
        pose.part(m_character.mouthPart).state = mouthStateFor(m_mouthSource());
        moving = true;
    }
    // Runs after ended movements have been cleared and before the alarm is chosen, so a new fidget
    // time counts in this pass.
    scheduleIdleMoments(now);

    qint64 next = -1;
    // Keeps the earliest time and ignores negative ones, which mean not set.
    const auto consider = [&next](qint64 due) {
        if (due >= 0 && (next < 0 || due < next))
            next = due;
    };
    if (m_visible && moving) {
        consider(now + kFrameIntervalMs);
    } else {
        // Without frames to draw, one alarm at the end is enough: a hidden 800 ms animation begun
        // at 1000 wakes at 1800 and still signals. A loop has no end of its own.
        if (m_playing.animation && !m_playing.loop)
            consider(m_playing.startMs + m_playing.animation->durationMs);
        if (m_journey.active)
            consider(m_journey.startMs + m_journey.durationMs);
        if (m_restBlendStartMs >= 0)
            consider(m_restBlendStartMs + kReturnToRestMs);
        if (m_visible) {
            consider(m_nextBlinkMs);
            consider(m_nextIdleMs);
        }
    }
    if (next < 0)
        m_timer->stop();
    else
        m_timer->startAt(next);

    // Compared before m_pose is replaced. A hidden character stores its pose silently, so becoming
    // visible emits poseChanged() only if the pose differs again.
    const bool changed = !(pose == m_pose);
    m_pose = pose;
    // Signals last: a receiver may start something new, which updates again.
    if (changed && m_visible)
        Q_EMIT poseChanged();
    // Goes out before travelFinished(), so receivers get the final position first. The flags are
    // locals, which a nested update() cannot change.
    if (journeyStep)
        Q_EMIT positionChanged(position);
    if (arrived)
        Q_EMIT travelFinished();
    if (finished)
        Q_EMIT animationFinished();
}
