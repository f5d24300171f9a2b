// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// One chapter of a story: its title (its heading as written, without surrounding blanks; empty
// for a story without headings) and its text, heading included, exactly as in the story.
struct StoryChapter
{
    QString title;
    QString text;

    friend bool operator==(const StoryChapter&, const StoryChapter&) = default;
};
