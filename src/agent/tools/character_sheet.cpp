// SPDX-License-Identifier: GPL-3.0-or-later
// favolino-character-sheet <character file> <output.png> [frames per animation]
// Draws a contact sheet of a character: one row per animation, frames evenly spaced in time,
// each labelled with the animation's name and the moment. A validation error is printed and
// the tool exits with status 1.

#include "agent/character/CharacterFile.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

// Loads one character, renders every animation through renderCharacterFrame and composes the
// frames with their captions into a single image, which it saves at the end. The exit status tells
// the failures apart: 2 for missing arguments, 1 when the character cannot be loaded or the sheet
// cannot be written.
int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream err(stderr);
    if (arguments.size() < 3) {
        err << "uso: favolino-character-sheet <file del personaggio> <uscita.png> [fotogrammi]\n";
        return 2;
    }
    QString error;
    const std::optional<CharacterDefinition> character = loadCharacterFile(arguments.at(1), &error);
    if (!character) {
        err << error << '\n';
        return 1;
    }
    // toInt gives 0 for text that is not a number, which the clamp turns into 2. The lower bound
    // also keeps the divisor frames - 1 below from being zero.
    const int frames = arguments.size() > 3 ? std::clamp(arguments.at(3).toInt(), 2, 24) : 8;
    // Room round each frame: 4 pixels on either side, and vertically 4 above, 16 for the caption
    // and 2 to spare.
    const QSize cell = character->size + QSize(8, 22);
    const int labelWidth = 110;
    QImage sheet(labelWidth + cell.width() * frames,
                 cell.height() * int(character->animations.size()),
                 QImage::Format_ARGB32_Premultiplied);
    sheet.fill(QColor(0xe8, 0xee, 0xf4));
    QPainter painter(&sheet);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    int row = 0;
    for (const CharacterAnimation& animation : character->animations) {
        const int top = row * cell.height();
        painter.setPen(Qt::black);
        painter.drawText(QRect(4, top, labelWidth - 8, cell.height()), Qt::AlignVCenter,
                         u"%1\n%2 ms"_s.arg(animation.name).arg(animation.durationMs));
        for (int frame = 0; frame < frames; ++frame) {
            // Multiplied before dividing, so the first frame falls on 0 and the last exactly on
            // the duration: 1000 ms in 8 frames gives 0, 142, 285 and so on up to 1000.
            const int ms = animation.durationMs * frame / (frames - 1);
            const QImage image = renderCharacterFrame(*character, animation.name, ms);
            const QPoint origin(labelWidth + frame * cell.width() + 4, top + 4);
            // White behind the figure shows the frame's full extent against the tinted sheet, even
            // where the figure is transparent.
            painter.fillRect(QRect(origin, character->size), QColor(0xff, 0xff, 0xff));
            painter.drawImage(origin, image);
            painter.drawText(QRect(origin.x(), origin.y() + character->size.height(),
                                   character->size.width(), 16),
                             Qt::AlignCenter, u"%1 ms"_s.arg(ms));
        }
        ++row;
    }
    painter.end();
    // The image format follows from the output file's extension.
    if (!sheet.save(arguments.at(2))) {
        err << "impossibile scrivere " << arguments.at(2) << '\n';
        return 1;
    }
    return 0;
}
