// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/lexicon/Lexicon.h"
#include "core/ports/AgentRequest.h"
#include "core/reading/SpeechPace.h"

#include <QString>

class AgentBalloon;

// A loaded speaking character, as the reading engine drives it. Every queued call returns
// at once with a request handle; the requests of one character run strictly one after another
// in the order issued, and their completion is reported by the owning Agent's events.
class AgentCharacter
{
public:
    virtual ~AgentCharacter() = default;

    virtual AgentRequest Show() = 0; // animated appearance
    virtual AgentRequest Hide() = 0; // animated disappearance
    // Moves the character's top-left corner to (x, y) screen pixels with its own Move animation,
    // at a speed proportional to the distance.
    virtual AgentRequest MoveTo(int x, int y) = 0;
    // speed 0 places the character at once; any other value moves it as MoveTo(x, y) does.
    virtual AgentRequest MoveTo(int x, int y, int speed) = 0;
    // Animation names match without regard to letter case. An unknown name queues nothing:
    // the handle is invalid and lastError() says why.
    virtual AgentRequest Play(const QString& animation) = 0;
    // Speech with tags: \Mrk=N\ raises Bookmark(N), \Pau=N\ pauses N ms, \\ is one backslash.
    virtual AgentRequest Speak(const QString& text) = 0;
    // Stops the current request at once and drops every queued one; no event of a dropped
    // request arrives afterwards.
    virtual void StopAll() = 0;

    virtual AgentBalloon& Balloon() = 0;
    virtual bool AutoPopupMenu() const = 0;
    virtual void setAutoPopupMenu(bool on) = 0;
    virtual qint32 LanguageID() const = 0; // 1040 is Italian
    virtual void setLanguageID(qint32 languageId) = 0;

    virtual QString lastError() const = 0;

    // The voice's speed and the pause after each sentence, from the next sentence on (those
    // already queued included); the sentence being spoken finishes as it began.
    virtual void setSpeechPace(const SpeechPace& pace) { Q_UNUSED(pace); }
    // The user's pronunciations, for what is asked to be spoken from now on.
    virtual void setLexicon(const Lexicon& lexicon) { Q_UNUSED(lexicon); }
};
