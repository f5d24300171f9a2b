// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "agent/CharacterBalloonSettings.h"
#include "agent/character/CharacterDefinition.h"
#include "core/ports/AgentCharacter.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class AgentEventSink;
class AnimationClock;
class AnimationTimer;
class BalloonWindow;
class CharacterAnimator;
class CharacterRenderer;
class CharacterWindow;
class CompositorWatcher;
class SpeechOutput;
class StageFollower;
struct AgentEnvironment;
struct CharacterAnimation;

// One loaded speaking character: its request queue and everything a request does. Requests
// run strictly one after another in the order issued; each call queues and returns at once,
// and a request that can start starts at once. Show and Hide play their animations around the
// window appearing and disappearing, MoveTo glides (or jumps), Play runs an animation, Speak
// is heard through its SpeechOutput while the mouth follows the voice and the balloon shows the
// words. Events go to the AgentEventSink, which delivers them later through the event loop.
class AnimatedCharacter : public QObject, public AgentCharacter
{
    Q_OBJECT

public:
    AnimatedCharacter(QString id, CharacterDefinition definition, AgentEventSink& sink,
                      const AgentEnvironment& environment, AnimationClock& clock,
                      QObject* parent = nullptr);
    ~AnimatedCharacter() override;

    AgentRequest Show() override;
    AgentRequest Hide() override;
    AgentRequest MoveTo(int x, int y) override;
    AgentRequest MoveTo(int x, int y, int speed) override;
    AgentRequest Play(const QString& animation) override;
    AgentRequest Speak(const QString& text) override;
    void StopAll() override;
    AgentBalloon& Balloon() override { return m_balloonSettings; }
    bool AutoPopupMenu() const override { return m_autoPopupMenu; }
    void setAutoPopupMenu(bool on) override { m_autoPopupMenu = on; }
    qint32 LanguageID() const override { return m_languageId; }
    void setLanguageID(qint32 languageId) override { m_languageId = languageId; }
    QString lastError() const override { return m_lastError; }
    void setSpeechPace(const SpeechPace& pace) override;
    void setLexicon(const Lexicon& lexicon) override;

    // The widget the character stands on (see Agent::setStage).
    void standOn(QWidget* stage, const QList<QPointer<QWidget>>& keepClear);
    // Screen rectangles the balloon leaves clear: the stage window's title bar and the
    // keep-clear widgets.
    QList<QRect> balloonKeepClear() const;

    // For tools and tests: what the user sees.
    const QString& id() const { return m_id; }
    const CharacterDefinition& definition() const { return m_definition; }
    bool isShown() const { return m_shown; }
    QPoint position() const;
    bool isIdle() const { return !m_current && m_queue.isEmpty(); }
    bool isSpeaking() const { return m_current && m_current->kind == Kind::Speak; }
    CharacterWindow& window() { return *m_window; }
    BalloonWindow& balloon() { return *m_balloon; }
    const CharacterAnimator& animator() const { return *m_animator; }
    // How long a glide over `distance` pixels takes.
    static int travelDurationMs(double distance);

private:
    enum class Kind
    {
        Show,
        Hide,
        Move,
        Play,
        Speak,
    };
    struct Request
    {
        quint64 id = 0;
        Kind kind = Kind::Play;
        const CharacterAnimation* animation = nullptr;
        QPoint target;
        bool immediate = false;
        QString plainText;
    };

    AgentRequest enqueue(Request request);
    void startNext();
    void announceFollowingSpeech();
    // Starts the request; true when it is already done.
    bool begin(const Request& request);
    bool beginShow(const Request& request);
    bool beginHide(const Request& request);
    bool beginMove(const Request& request);
    bool beginPlay(const Request& request);
    bool beginSpeak(const Request& request);
    void finishCurrent();
    void onAnimationFinished();
    void onTravelFinished();
    void onSpeechFinished(quint64 utteranceId);
    void onBookmark(quint64 utteranceId, qint32 bookmarkId);
    void onWord(quint64 utteranceId, int start, int length);
    void onDragStarted();
    void onDragFinished(int button, int shift, QPoint cursor);
    void onMenuRequested(QPoint cursor);
    void placeAt(QPoint topLeft);
    void onStageMoved(QPoint delta);
    void setComposited(bool composited);
    void followWithBalloon();
    QRect figureOnScreen() const;
    void applyBalloonSettings();
    void hideBalloon();
    void disappear();

    QString m_id;
    CharacterDefinition m_definition;
    AgentEventSink& m_sink;
    AnimationClock& m_clock;
    CharacterBalloonSettings m_balloonSettings;
    std::unique_ptr<CharacterRenderer> m_renderer;
    std::unique_ptr<CharacterAnimator> m_animator;
    std::unique_ptr<CharacterWindow> m_window;
    std::unique_ptr<BalloonWindow> m_balloon;
    std::unique_ptr<SpeechOutput> m_speech;
    std::unique_ptr<AnimationTimer> m_balloonHideTimer;
    std::unique_ptr<CompositorWatcher> m_compositor;
    std::unique_ptr<StageFollower> m_stage;
    QList<QPointer<QWidget>> m_keepClear;

    QRect m_figure; // where the resting figure is drawn inside its window
    QList<Request> m_queue;
    std::optional<Request> m_current;
    bool m_starting = false;
    bool m_shown = false;
    // The user dragged the character away from where the program put it: it stays there when
    // the stage moves, until the program moves it again.
    bool m_placedByUser = false;
    bool m_autoPopupMenu = true;
    qint32 m_languageId = 1040;
    Lexicon m_lexicon;
    QString m_lastError;
};
