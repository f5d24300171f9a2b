// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>
#include <utility>

// What reading a story's file gives: its whole text, or nothing with, when the reader knows why,
// a message for the user that names the file («Il file "Storia.pdf" è protetto da una
// password…»). A plain text file that cannot be read has no message of its own: the reading then
// shows its usual one. It behaves like std::optional<QString> where a text is expected.
struct TextReadResult
{
    std::optional<QString> text;
    QString problem;
    bool cancelled = false; // the user stopped the reading of the file ("Annulla"): nothing to say

    TextReadResult() = default;
    TextReadResult(std::nullopt_t) {}
    TextReadResult(std::optional<QString> readText) : text(std::move(readText)) {}
    TextReadResult(QString readText) : text(std::move(readText)) {}

    static TextReadResult refused(QString message)
    {
        TextReadResult result;
        result.problem = std::move(message);
        return result;
    }

    // message: what to say where a message is still needed (a story read without the window).
    static TextReadResult cancelledByUser(QString message)
    {
        TextReadResult result = refused(std::move(message));
        result.cancelled = true;
        return result;
    }

    bool has_value() const { return text.has_value(); }
    explicit operator bool() const { return text.has_value(); }
    QString& operator*() { return *text; }
    const QString& operator*() const { return *text; }
    QString* operator->() { return &*text; }
    const QString* operator->() const { return &*text; }
};
