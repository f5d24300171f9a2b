// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The icon of a message box: information, warning (exclamation), failure (stop sign) or question.
// Every message box of the program has the title "Favolino".
enum class MessageIcon
{
    Information,
    Warning,
    Critical,
    Question,
};
