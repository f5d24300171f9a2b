// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/ports/Agent.h"
#include "core/ports/AgentBalloon.h"
#include "core/ports/AgentCharacter.h"
#include "core/ports/AgentCharacters.h"

#include <QList>
#include <QPoint>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <utility>
#include <vector>

// A scripted speaking character for tests: it records every call as a line of text and raises
// the Agent's events only when the test says so. Header-only, so that core tests (which link
// no fakes library) and window tests can both use it.
//
// Recorded lines: "Show", "Hide", "MoveTo x,y" (no speed), "MoveTo x,y,speed", "Play Name",
// "Speak text", "StopAll".

class FakeBalloon : public AgentBalloon
{
public:
    qint32 Style() const override { return style; }
    void setStyle(qint32 value) override { style = value; }
    QString FontName() const override { return fontName; }
    void setFontName(const QString& name) override { fontName = name; }
    int FontSize() const override { return fontSize; }
    void setFontSize(int points) override { fontSize = points; }

    // Tests read and set these fields directly; the setters above write straight into them, with
    // no range check.
    qint32 style = 0;
    QString fontName;
    int fontSize = 0;
};

// Calls take effect at once and return a numbered request, but nothing here signals completion: a
// test takes the request from queued or requestOf() and has FakeAgent raise the event.
class FakeCharacter : public AgentCharacter
{
public:
    // The counter is borrowed and must outlive the character. Characters given the same counter
    // never share a request number.
    explicit FakeCharacter(QString name, quint64* nextRequestId)
        : characterName(std::move(name)), m_nextRequestId(nextRequestId)
    {}

    AgentRequest Show() override
    {
        visible = true;
        return record(QStringLiteral("Show"));
    }
    AgentRequest Hide() override
    {
        visible = false;
        return record(QStringLiteral("Hide"));
    }
    AgentRequest MoveTo(int x, int y) override
    {
        position = {x, y};
        return record(QStringLiteral("MoveTo %1,%2").arg(x).arg(y));
    }
    AgentRequest MoveTo(int x, int y, int speed) override
    {
        // The position jumps to the target whatever the speed, which shows only in the recorded
        // line.
        position = {x, y};
        return record(QStringLiteral("MoveTo %1,%2,%3").arg(x).arg(y).arg(speed));
    }
    AgentRequest Play(const QString& animation) override
    {
        // The name is lowered before the lookup, so an entry with capitals would never match. With
        // "wave" in the set, Play("Wave") records "Play Wave (missing)" and uses up no request
        // number.
        if (missingAnimations.contains(animation.toLower())) {
            calls << QStringLiteral("Play %1 (missing)").arg(animation);
            // A later call that succeeds does not clear this text, so lastError() keeps the last
            // refusal.
            error = QStringLiteral("no animation %1").arg(animation);
            return {};
        }
        return record(QStringLiteral("Play ") + animation);
    }
    AgentRequest Speak(const QString& text) override
    {
        return record(QStringLiteral("Speak ") + text);
    }
    void StopAll() override
    {
        // Bypasses record(), so no request number is used. The dropped requests stay in issued,
        // where requestOf() still finds them.
        calls << QStringLiteral("StopAll");
        queued.clear();
    }

    AgentBalloon& Balloon() override { return balloon; }
    bool AutoPopupMenu() const override { return autoPopupMenu; }
    void setAutoPopupMenu(bool on) override { autoPopupMenu = on; }
    qint32 LanguageID() const override { return languageId; }
    void setLanguageID(qint32 id) override { languageId = id; }
    QString lastError() const override { return error; }
    // Kept apart from calls: the pace is set again with every settings change.
    void setSpeechPace(const SpeechPace& value) override { pace = value; }
    void setLexicon(const Lexicon& value) override { lexicon = value; }

    // The recorded lines since the last clearCalls(), and only those of speech.
    QStringList spoken() const
    {
        QStringList texts;
        // The prefix with its space is six characters, hence mid(6): "Speak Ciao" gives "Ciao".
        for (const QString& call : calls)
            if (call.startsWith(QStringLiteral("Speak ")))
                texts << call.mid(6);
        return texts;
    }
    // Leaves queued and issued alone, so requestOf() still counts matches from before the
    // clearing.
    void clearCalls() { calls.clear(); }

    // The request of the n-th recorded call that matches line exactly (0 = first), or an
    // invalid one.
    AgentRequest requestOf(const QString& line, int n = 0) const
    {
        // n drops only on a matching line, since && stops at the first false test. With n = 1 and
        // two "Show" lines, the first lowers n to 0 and the second is returned.
        for (const auto& [request, text] : issued)
            if (text == line && n-- == 0)
                return request;
        return {};
    }

    QString characterName;
    QStringList calls;
    QList<AgentRequest> queued;      // requests issued since the last StopAll
    QSet<QString> missingAnimations; // lower-case names Play refuses
    FakeBalloon balloon;
    bool autoPopupMenu = true;
    qint32 languageId = 1033;
    bool visible = false;
    QPoint position;
    QString error;
    SpeechPace pace;
    Lexicon lexicon;

private:
    AgentRequest record(const QString& line)
    {
        calls << line;
        // Incremented before use: a counter starting at 0 gives 1 to the first request.
        const AgentRequest request(++*m_nextRequestId);
        queued << request;
        issued.emplace_back(request, line);
        return request;
    }

    quint64* m_nextRequestId;
    std::vector<std::pair<AgentRequest, QString>> issued;
};

class FakeCharacters : public AgentCharacters
{
public:
    bool Load(const QString& id, const QString& file, QString* errorMessage = nullptr) override
    {
        // Logged before the outcome is known, so failed loads are listed too.
        loads << id + QStringLiteral(" ") + file;
        if (failingFiles.contains(file)) {
            if (errorMessage)
                *errorMessage = QStringLiteral("Il file %1 non è valido.").arg(file);
            return false;
        }
        // Loading an id again destroys its earlier character, and pointers to that one dangle. A
        // failed load returns before this and leaves the earlier one in place.
        characters[id] = std::make_unique<FakeCharacter>(id, &nextRequestId);
        return true;
    }
    AgentCharacter* Character(const QString& id) override
    {
        // find() rather than operator[], which would insert a null character for an unknown id.
        const auto found = characters.find(id);
        return found == characters.end() ? nullptr : found->second.get();
    }

    QStringList loads;
    QSet<QString> failingFiles;
    std::map<QString, std::unique_ptr<FakeCharacter>> characters;
    quint64 nextRequestId = 0;
};

class FakeAgent : public Agent
{
public:
    explicit FakeAgent(QStringList* releaseLog = nullptr) : m_releaseLog(releaseLog) {}
    ~FakeAgent() override
    {
        // The members still exist while the destructor body runs, so the ids can be read here;
        // they are logged in map order, not load order. The log must outlive the agent.
        if (m_releaseLog)
            for (const auto& [id, character] : characters.characters)
                *m_releaseLog << id;
    }

    AgentCharacters& Characters() override { return characters; }
    void setStage(QObject* stageWidget, const QList<QObject*>& keepClearWidgets) override
    {
        stage = stageWidget;
        keepClear = keepClearWidgets;
    }

    FakeCharacter* character(const QString& id)
    {
        // The cast holds because the map stores only FakeCharacter objects; an unknown id stays
        // null.
        return static_cast<FakeCharacter*>(characters.Character(id));
    }

    void raiseBookmark(qint32 id) { Q_EMIT Bookmark(id); }
    void raiseWord(qint32 start, const QString& word) { Q_EMIT Word(start, word); }
    // Does not remove the request from its character's queued list.
    void raiseRequestComplete(AgentRequest request) { Q_EMIT RequestComplete(request); }
    // The numbers are fixed and the character's own position is neither read nor changed.
    void raiseDragComplete(const QString& id) { Q_EMIT DragComplete(id, 1, 0, 500, 400); }
    // Only emits: the character's visible flag stays as it was.
    void raiseShow(const QString& id) { Q_EMIT Show(id, 2); }

    FakeCharacters characters;
    QObject* stage = nullptr;
    QList<QObject*> keepClear;

private:
    QStringList* m_releaseLog;
};
