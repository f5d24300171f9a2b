// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMetaType>
#include <QtGlobal>

// A handle to one queued request of a speaking character (a Play, Speak, MoveTo, Show or Hide).
// Handles compare by identity: the RequestComplete event carries the handle that the queuing
// call returned, so a caller can recognise the completion of a request it kept. A default
// handle is invalid: the call that returned it did not queue anything.
class AgentRequest
{
public:
    AgentRequest() = default;
    explicit AgentRequest(quint64 id) : m_id(id) {}

    quint64 id() const { return m_id; }
    bool isValid() const { return m_id != 0; }

    friend bool operator==(AgentRequest, AgentRequest) = default;

private:
    quint64 m_id = 0;
};

Q_DECLARE_METATYPE(AgentRequest)
