// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/AnimatedCharacter.h"

#include "agent/AgentEnvironment.h"
#include "agent/AgentEventSink.h"
#include "agent/animation/AnimationClock.h"
#include "agent/animation/CharacterAnimator.h"
#include "agent/character/CharacterRenderer.h"
#include "agent/speech/SilentAudioOutput.h"
#include "agent/speech/SpeechOutput.h"
#include "agent/speech/SpeechText.h"
#include "agent/speech/VoiceSettings.h"
#include "agent/window/BalloonWindow.h"
#include "agent/window/CharacterWindow.h"
#include "agent/window/CompositorWatcher.h"
#include "agent/window/DesktopCompositor.h"
#include "agent/window/StageFollower.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMenu>
#include <QPointer>
#include <QRandomGenerator>
#include <QScreen>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

// The balloon stays this long after the last word, so the end of a sentence can be read.
constexpr int kBalloonLingerMs = 1000;
// Moves shorter than this are jumps, not journeys.
constexpr double kShortestGlide = 3.0;

// Without a custom output the default SpeechOutput is used and audioFallback is ignored. With one,
// a missing fallback becomes silent output, so SpeechOutput is given two usable factories.
std::unique_ptr<SpeechOutput> makeSpeechOutput(const AgentEnvironment& environment)
{
    if (!environment.audioOutput)
        return std::make_unique<SpeechOutput>();
    AudioOutputFactory fallback = environment.audioFallback;
    if (!fallback)
        fallback = [] { return std::make_unique<SilentAudioOutput>(); };
    return std::make_unique<SpeechOutput>(environment.audioOutput, fallback);
}

// Centres a window of this size on the primary screen's free area. With no screen the area is 1024
// by 768, whose centre is (511, 383), so a 128 by 128 character goes to (447, 319).
QPoint defaultPosition(QSize size)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    return area.center() - QPoint(size.width() / 2, size.height() / 2);
}

} // namespace

// Builds the parts in dependency order: the renderer before the window that draws with it, then
// the balloon, speech and timer. Signals are connected last, once every object the handlers use
// exists.
AnimatedCharacter::AnimatedCharacter(QString id, CharacterDefinition definition,
                                     AgentEventSink& sink, const AgentEnvironment& environment,
                                     AnimationClock& clock, QObject* parent)
    : QObject(parent), m_id(std::move(id)), m_definition(std::move(definition)), m_sink(sink),
      m_clock(clock), m_balloonSettings([this] { applyBalloonSettings(); })
{
    // Told by the environment, translucency stays as told; asked of the desktop, it follows the
    // compositor for as long as the character lives.
    if (!environment.translucentWindows)
        m_compositor = std::make_unique<CompositorWatcher>();
    const bool translucent =
        environment.translucentWindows ? *environment.translucentWindows : m_compositor->isActive();
    const quint32 seed = environment.randomSeed.value_or(QRandomGenerator::global()->generate());
    m_renderer = std::make_unique<CharacterRenderer>(m_definition);
    // The balloon is anchored to the visible part of the resting pose rather than to the whole
    // window; a pose with nothing visible falls back to the full character size.
    m_figure = m_renderer->visibleBounds(CharacterPose::atRest(m_definition));
    if (m_figure.isEmpty())
        m_figure = QRect(QPoint(0, 0), m_definition.size);
    m_animator = std::make_unique<CharacterAnimator>(m_definition, clock, seed);
    m_window = std::make_unique<CharacterWindow>(*m_renderer, translucent);
    m_balloon = std::make_unique<BalloonWindow>(m_definition.balloon, translucent);
    m_speech = makeSpeechOutput(environment);
    m_balloonHideTimer = clock.createTimer();
    m_window->move(defaultPosition(m_definition.size));
    // May call hideBalloon, so both the balloon and its timer must exist by now.
    applyBalloonSettings();

    connect(m_animator.get(), &CharacterAnimator::poseChanged, this,
            [this] { m_window->showPose(m_animator->pose()); });
    connect(m_animator.get(), &CharacterAnimator::positionChanged, this,
            &AnimatedCharacter::placeAt);
    connect(m_animator.get(), &CharacterAnimator::animationFinished, this,
            &AnimatedCharacter::onAnimationFinished);
    connect(m_animator.get(), &CharacterAnimator::travelFinished, this,
            &AnimatedCharacter::onTravelFinished);
    connect(m_speech.get(), &SpeechOutput::finished, this, &AnimatedCharacter::onSpeechFinished);
    connect(m_speech.get(), &SpeechOutput::bookmarkReached, this, &AnimatedCharacter::onBookmark);
    connect(m_speech.get(), &SpeechOutput::wordReached, this, &AnimatedCharacter::onWord);
    connect(m_window.get(), &CharacterWindow::dragStarted, this, &AnimatedCharacter::onDragStarted);
    connect(m_window.get(), &CharacterWindow::dragMoved, this,
            [this](QPoint) { followWithBalloon(); });
    connect(m_window.get(), &CharacterWindow::dragFinished, this,
            &AnimatedCharacter::onDragFinished);
    connect(m_window.get(), &CharacterWindow::menuRequested, this,
            &AnimatedCharacter::onMenuRequested);
    connect(m_balloonHideTimer.get(), &AnimationTimer::timeout, this,
            &AnimatedCharacter::hideBalloon);
    if (m_compositor) {
        connect(m_compositor.get(), &CompositorWatcher::activeChanged, this,
                &AnimatedCharacter::setComposited);
    }
}

AnimatedCharacter::~AnimatedCharacter()
{
    // Silence first, then take the windows away; no event of this character is delivered now.
    m_speech->disconnect(this);
    // With the signals already disconnected, stopping can't reach onSpeechFinished and start the
    // next queued request.
    m_speech->stopAll();
    m_animator->disconnect(this);
}

// Makes the stage's top-level window the owner of both windows and follows its moves. A null stage
// clears the owner and stops the following. The areas to keep clear are given as a callback, so
// they are measured when the balloon asks rather than fixed here.
void AnimatedCharacter::standOn(QWidget* stage, const QList<QPointer<QWidget>>& keepClear)
{
    m_keepClear = keepClear;
    QWidget* owner = stage ? stage->window() : nullptr;
    m_window->setOwner(owner);
    m_balloon->setOwner(owner);
    m_balloon->setKeepClear([this] { return balloonKeepClear(); });
    m_stage.reset();
    if (!stage)
        return;
    m_stage = std::make_unique<StageFollower>(stage);
    connect(m_stage.get(), &StageFollower::stageMoved, this, &AnimatedCharacter::onStageMoved);
}

QList<QRect> AnimatedCharacter::balloonKeepClear() const
{
    QList<QRect> areas;
    if (QWidget* stage = m_stage ? m_stage->stage() : nullptr) {
        const QWidget* window = stage->window();
        const QRect frame = window->frameGeometry();
        // The frame includes the title bar and the geometry doesn't, so their tops differ by its
        // height: a frame at 100 with contents at 130 gives a strip 30 pixels high. Without
        // decorations the difference is 0 and no strip is added.
        const int titleBar = window->geometry().top() - frame.top();
        if (titleBar > 0)
            areas.append(QRect(frame.left(), frame.top(), frame.width(), titleBar));
    }
    for (const QPointer<QWidget>& widget : m_keepClear) {
        // The pointer becomes null once its widget is destroyed, so such entries drop out here.
        if (widget)
            areas.append(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
    }
    return areas;
}

// Shifts the character, and every move target still pending, by the distance the stage moved. A
// character the user has dragged stays put until the next move request begins.
void AnimatedCharacter::onStageMoved(QPoint delta)
{
    if (m_placedByUser || m_window->isDragging())
        return;
    // Every place the program asked for was meant on the stage: it moves with it.
    for (Request& request : m_queue) {
        if (request.kind == Kind::Move)
            request.target += delta;
    }
    if (m_current && m_current->kind == Kind::Move) {
        m_current->target += delta;
        // A glide under way isn't redirected: it ends at once at the shifted target, so a target
        // of (200, 100) and a delta of (30, 0) leave it at (230, 100). Returning here keeps the
        // delta from being added a second time below.
        if (m_animator->isTravelling()) {
            m_animator->finishTravel();
            placeAt(m_current->target);
            finishCurrent();
            return;
        }
    }
    placeAt(m_window->pos() + delta);
}

void AnimatedCharacter::setComposited(bool composited)
{
    m_window->setComposited(composited);
    m_balloon->setComposited(composited);
}

AgentRequest AnimatedCharacter::Show()
{
    return enqueue(
        {m_sink.newRequestId(), Kind::Show, m_definition.animation(u"Show"_s), {}, false, {}});
}

AgentRequest AnimatedCharacter::Hide()
{
    return enqueue(
        {m_sink.newRequestId(), Kind::Hide, m_definition.animation(u"Hide"_s), {}, false, {}});
}

AgentRequest AnimatedCharacter::MoveTo(int x, int y)
{
    return enqueue({m_sink.newRequestId(), Kind::Move, nullptr, QPoint(x, y), false, {}});
}

AgentRequest AnimatedCharacter::MoveTo(int x, int y, int speed)
{
    // Only a speed of 0 matters, making the move a jump; for other values the duration comes from
    // the distance alone.
    return enqueue({m_sink.newRequestId(), Kind::Move, nullptr, QPoint(x, y), speed == 0, {}});
}

// An unknown name queues nothing: it sets the last error and returns an empty request, and no
// completion event follows.
AgentRequest AnimatedCharacter::Play(const QString& animation)
{
    const CharacterAnimation* found = m_definition.animation(animation.trimmed());
    if (!found) {
        m_lastError =
            u"Il personaggio %1 non ha l'animazione \"%2\"."_s.arg(m_definition.name, animation);
        return {};
    }
    return enqueue({m_sink.newRequestId(), Kind::Play, found, {}, false, {}});
}

AgentRequest AnimatedCharacter::Speak(const QString& text)
{
    Request request{m_sink.newRequestId(),      Kind::Speak, nullptr, {}, false,
                    SpeechText::plainText(text)};
    // Language and lexicon are read at this moment, so changing them later affects only later
    // sentences, not those already queued.
    VoiceSettings voice;
    voice.variant = m_definition.voice.variant;
    voice.rate = m_definition.voice.rate;
    voice.pitch = m_definition.voice.pitch;
    voice.range = m_definition.voice.range;
    voice.languageId = m_languageId;
    voice.lexicon = m_lexicon;
    // Synthesis starts now, so the voice is ready when the request's turn comes.
    m_speech->enqueue(request.id, text, voice);
    return enqueue(std::move(request));
}

void AnimatedCharacter::setSpeechPace(const SpeechPace& pace)
{
    m_speech->setPace(pace);
}

void AnimatedCharacter::setLexicon(const Lexicon& lexicon)
{
    m_lexicon = lexicon;
}

// The handle is taken first because the request is moved into the queue, and startNext may
// complete it before returning.
AgentRequest AnimatedCharacter::enqueue(Request request)
{
    const AgentRequest handle(request.id);
    m_queue.append(std::move(request));
    startNext();
    return handle;
}

// Drops the current request and all queued ones, and leaves the character in a settled state: an
// interrupted move ends at its target, an interrupted hide ends hidden.
void AnimatedCharacter::StopAll()
{
    QSet<quint64> dropped;
    for (const Request& request : std::as_const(m_queue))
        dropped.insert(request.id);
    m_queue.clear();
    m_speech->stopAll();
    m_animator->setMouthSource({});
    hideBalloon();
    if (m_current) {
        dropped.insert(m_current->id);
        // Emptying m_current first makes the finish handlers ignore anything signalled by the
        // calls below, so no completion is posted for the stopped request.
        const Request current = *std::exchange(m_current, std::nullopt);
        if (current.kind == Kind::Move) {
            m_animator->finishTravel();
            placeAt(current.target); // where the caller asked it to be
        } else if (current.kind == Kind::Hide) {
            disappear(); // it was on its way out: leave it hidden
        }
    }
    if (m_shown)
        m_animator->returnToRest();
    else
        m_animator->resetToRest();
    // Takes back events still waiting for the dropped requests. A request that had already
    // finished isn't in the set, so its completion is still delivered.
    m_sink.dropEventsOf(dropped);
}

// Runs queued requests until one needs time. With a jump followed by an animation, the jump
// completes inside the loop, then the animation becomes current and the loop ends. The m_starting
// flag turns nested calls into no-ops, since the outer loop picks up whatever they left in the
// queue.
void AnimatedCharacter::startNext()
{
    if (m_starting)
        return;
    m_starting = true;
    while (!m_current && !m_queue.isEmpty()) {
        m_current = m_queue.takeFirst();
        if (begin(*m_current)) {
            const quint64 done = m_current->id;
            m_current.reset();
            m_sink.postRequestComplete(done);
        }
    }
    m_starting = false;
    announceFollowingSpeech();
}

// Two sentences spoken one right after the other share the voice's stream: the second is
// written out behind the first, so the pause heard between them is the one synthesized.
void AnimatedCharacter::announceFollowingSpeech()
{
    const bool speaking = m_current && m_current->kind == Kind::Speak;
    const bool speechNext = !m_queue.isEmpty() && m_queue.first().kind == Kind::Speak;
    // Real ids start at 1, so 0 tells the speech output that no sentence follows directly.
    m_speech->setFollowing(speaking && speechNext ? m_queue.first().id : 0);
}

// True means the request is already complete and startNext posts its completion. False leaves it
// current until a finish handler calls finishCurrent.
bool AnimatedCharacter::begin(const Request& request)
{
    switch (request.kind) {
    case Kind::Show:
        return beginShow(request);
    case Kind::Hide:
        return beginHide(request);
    case Kind::Move:
        return beginMove(request);
    case Kind::Play:
        return beginPlay(request);
    case Kind::Speak:
        return beginSpeak(request);
    }
    return true;
}

// A character already on screen completes at once and raises no Show event. Otherwise the
// animation starts before the pose is handed to the window, so the window opens on the animation's
// pose and not on an earlier one.
bool AnimatedCharacter::beginShow(const Request& request)
{
    if (m_shown)
        return true;
    m_shown = true;
    if (request.animation)
        m_animator->play(*request.animation, false);
    m_animator->setVisible(true);
    m_window->showPose(m_animator->pose());
    m_window->show();
    m_sink.postShow(m_id, request.id, 2);
    return request.animation == nullptr;
}

// With a hide animation the window stays up until onAnimationFinished calls disappear; without one
// it goes at once.
bool AnimatedCharacter::beginHide(const Request& request)
{
    hideBalloon();
    if (!m_shown)
        return true;
    if (!request.animation) {
        disappear();
        return true;
    }
    m_animator->play(*request.animation, true);
    return false;
}

bool AnimatedCharacter::beginMove(const Request& request)
{
    // The program decides the place again, so the character resumes following the stage.
    m_placedByUser = false;
    const QPoint from = m_window->pos();
    const double distance = QLineF(from, request.target).length();
    // A move from (0, 0) to (2, 2) covers about 2.8 pixels and jumps; one to (300, 400) covers 500
    // and glides. A hidden character jumps too, as nobody would see the journey.
    if (request.immediate || !m_shown || distance < kShortestGlide || m_window->isDragging()) {
        placeAt(request.target);
        return true;
    }
    m_animator->travel(from, request.target, travelDurationMs(distance));
    return false;
}

bool AnimatedCharacter::beginPlay(const Request& request)
{
    if (!m_shown)
        return true; // nobody would see it; do not hold up the queue
    m_animator->play(*request.animation, true);
    return false;
}

bool AnimatedCharacter::beginSpeak(const Request& request)
{
    // The timer may still be running for the previous sentence; left alone, it would clear the new
    // text in the middle of speech.
    m_balloonHideTimer->stop();
    applyBalloonSettings();
    m_balloon->text().setUtterance(request.plainText);
    if (m_balloon->isShown())
        m_balloon->refresh();
    // The mouth reads its opening from the voice while the sentence plays; onSpeechFinished and
    // StopAll remove this source.
    m_animator->setMouthSource([this] { return m_speech->mouthOpening(); });
    m_speech->play(request.id);
    return false;
}

// The current request must be cleared before startNext, whose loop runs only while there is none.
// Its completion is posted first, so events keep the order of the requests.
void AnimatedCharacter::finishCurrent()
{
    if (!m_current)
        return;
    const quint64 done = m_current->id;
    m_current.reset();
    m_sink.postRequestComplete(done);
    startNext();
}

void AnimatedCharacter::onAnimationFinished()
{
    if (!m_current)
        return;
    if (m_current->kind == Kind::Hide) {
        // The window is gone before the completion is posted and before the next request starts.
        disappear();
        finishCurrent();
    } else if (m_current->kind == Kind::Show || m_current->kind == Kind::Play) {
        finishCurrent();
    }
}

void AnimatedCharacter::onTravelFinished()
{
    if (m_current && m_current->kind == Kind::Move) {
        // Sets the exact target, whatever position the last animation step reached.
        placeAt(m_current->target);
        finishCurrent();
    }
}

void AnimatedCharacter::onSpeechFinished(quint64 utteranceId)
{
    // Ignores a finish that doesn't belong to the sentence now current, such as one already
    // stopped.
    if (!m_current || m_current->kind != Kind::Speak || m_current->id != utteranceId)
        return;
    m_animator->setMouthSource({});
    // Started before finishCurrent on purpose: if another sentence follows, beginSpeak stops this
    // timer and the balloon stays up. In the reverse order the timer would run into the new
    // sentence.
    m_balloonHideTimer->startAt(m_clock.nowMs() + kBalloonLingerMs);
    finishCurrent();
}

void AnimatedCharacter::onBookmark(quint64 utteranceId, qint32 bookmarkId)
{
    if (m_current && m_current->kind == Kind::Speak && m_current->id == utteranceId)
        m_sink.postBookmark(utteranceId, bookmarkId);
}

// Start and length index the plain text. In "Ciao mondo", start 5 and length 5 reveal the first 10
// characters and post "mondo". The event is posted even when the character or its balloon is
// hidden.
void AnimatedCharacter::onWord(quint64 utteranceId, int start, int length)
{
    if (!m_current || m_current->kind != Kind::Speak || m_current->id != utteranceId)
        return;
    m_balloon->text().revealUpTo(start + length);
    m_sink.postWord(utteranceId, start, m_current->plainText.mid(start, length));
    if (!m_shown || !m_balloonSettings.isShown())
        return;
    // The position is set before the balloon first appears, because followWithBalloon skips a
    // hidden one.
    m_balloon->setCharacterRect(figureOnScreen());
    m_balloon->refresh();
    if (!m_balloon->isShown()) {
        m_balloon->showBalloon();
    }
}

void AnimatedCharacter::onDragStarted()
{
    m_placedByUser = true;
    // The move request completes here although its target wasn't reached, so the queue isn't held
    // up by the drag.
    if (m_current && m_current->kind == Kind::Move && m_animator->isTravelling()) {
        // The user takes over the journey: it ends where the user leaves the character.
        m_animator->finishTravel();
        finishCurrent();
    }
}

void AnimatedCharacter::onDragFinished(int button, int shift, QPoint cursor)
{
    followWithBalloon();
    m_sink.postDragComplete(m_id, button, shift, cursor);
}

void AnimatedCharacter::onMenuRequested(QPoint cursor)
{
    if (!m_autoPopupMenu)
        return;
    QMenu menu;
    QAction* hide = menu.addAction(u"Nascondi"_s);
    const QPointer<AnimatedCharacter> alive(this);
    QAction* chosen = menu.exec(cursor); // a nested event loop: anything may happen meanwhile
    // The character may have been destroyed while the menu was open, so it is checked before any
    // member is used. StopAll comes first so that hiding starts now and not behind queued
    // requests.
    if (alive && chosen == hide) {
        StopAll();
        Hide();
    }
}

void AnimatedCharacter::placeAt(QPoint topLeft)
{
    m_window->move(topLeft);
    followWithBalloon();
}

QPoint AnimatedCharacter::position() const
{
    return m_window->pos();
}

// Takes 400 ms plus 0.6 ms per pixel, held between 500 and 1200: 100 pixels give 460, raised to
// 500; 500 give 700; 2000 give 1600, cut to 1200.
int AnimatedCharacter::travelDurationMs(double distance)
{
    // Longer journeys go faster, so that even a move across the screen takes about a second.
    return int(std::clamp(400.0 + distance * 0.6, 500.0, 1200.0));
}

void AnimatedCharacter::followWithBalloon()
{
    if (m_balloon->isShown())
        m_balloon->setCharacterRect(figureOnScreen());
}

// The figure's bounds are relative to the window, so adding the window position gives screen
// coordinates.
QRect AnimatedCharacter::figureOnScreen() const
{
    return m_figure.translated(m_window->pos());
}

// Runs at construction, when the settings change and before each sentence. The font size is held
// between 4 and 96 points, and switching the balloon off hides it immediately.
void AnimatedCharacter::applyBalloonSettings()
{
    QFont font(m_balloonSettings.FontName());
    font.setPointSize(std::clamp(m_balloonSettings.FontSize(), 4, 96));
    m_balloon->text().setFormat(font, m_balloonSettings.lines(), m_balloonSettings.sizesToText());
    if (!m_balloonSettings.isShown())
        hideBalloon();
    else if (m_balloon->isShown())
        m_balloon->refresh();
}

// Stopping the timer keeps an old timeout from hiding a balloon shown later; clearing the text
// keeps old words from reappearing.
void AnimatedCharacter::hideBalloon()
{
    m_balloonHideTimer->stop();
    m_balloon->hideBalloon();
    m_balloon->text().clear();
}

// The window is hidden before the animator is reset, so the jump back to the resting pose isn't
// seen.
void AnimatedCharacter::disappear()
{
    hideBalloon();
    m_window->hide();
    m_shown = false;
    m_animator->setVisible(false);
    m_animator->resetToRest();
}
