// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Reads a text file whole and decodes it (see DecodeText). Nothing when the path is not a file
// that can be opened and read: a folder, a missing or unreadable file, or a special file such as
// a pipe, which could block the program forever; and nothing for a file that is plainly not a
// text (see IsPlainlyNotText), which would be read aloud as noise.
std::optional<QString> ReadTextFile(const QString& path);
