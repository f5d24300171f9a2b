// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The title and author written into an audio file, taken from the story's file name:
// "Pinocchio - Collodi.txt" gives the title "Pinocchio" and the artist "Collodi"; a name
// without " - " gives the title alone. Underscores read as spaces ("Il_faro.txt": "Il faro").
struct AudioTags
{
    QString title;
    QString artist; // empty when the name does not say

    static AudioTags fromStoryPath(const QString& storyPath);

    friend bool operator==(const AudioTags&, const AudioTags&) = default;
};
