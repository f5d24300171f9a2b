// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// How the lines of a settings file turn into text and back. The file is 8-bit text: a line is
// read as UTF-8 when it is valid UTF-8, else as Windows-1252, the code page in which such files
// were written on older Windows PCs. Each line is decoded on its own, so a comment typed by hand
// in Windows-1252 does not change how the UTF-8 lines around it read. Lines the program writes
// are UTF-8.
namespace ProfileText {

QString decodeLine(QByteArrayView bytes);
QByteArray encodeLine(const QString& text);

} // namespace ProfileText
