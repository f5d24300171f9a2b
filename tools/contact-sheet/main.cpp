// SPDX-License-Identifier: GPL-3.0-or-later
// favolino-contact-sheet [characters folder] [output.png] [scale]
// Draws the four characters side by side for review: one row per character, the rest pose and
// the middle moment of every animation (the last of one that holds it), each on the gradient
// backdrop that the main window paints behind the character (blue, green or grey) and at the place
// the window puts it, with the animation's name underneath. Defaults: the source tree's characters/
// and docs/characters.png. A character that does not load is reported and the tool exits with 1.

#include "agent/character/AnimationEvaluator.h"
#include "agent/character/CharacterFile.h"
#include "agent/character/CharacterPose.h"
#include "agent/character/CharacterRenderer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTextStream>

#include <algorithm>
#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

// The backdrop box of the main window and where the character stands in front of it.
constexpr QSize kBackdropSize(177, 209);
constexpr QPoint kCharacterOffset(25, 50);
constexpr int kLabelHeight = 20;
constexpr int kNameColumn = 90;
constexpr int kGap = 10;

// The colour at the top of the backdrop, as the main window chooses it from the character.
QColor backdropTop(const QString& characterName)
{
    if (characterName == u"Peedy"_s)
        return QColor(0, 255, 0);
    if (characterName == u"Robby"_s)
        return QColor(255, 255, 255);
    return QColor(0, 0, 255);
}

struct Cell
{
    QString label;
    CharacterPose pose;
};

QList<Cell> cellsOf(const CharacterDefinition& character)
{
    QList<Cell> cells{{u"a riposo"_s, CharacterPose::atRest(character)}};
    for (const CharacterAnimation& animation : character.animations) {
        // A held animation is seen longest in its last frame (Read: the open book).
        const int moment =
            animation.holdsLastPose ? animation.durationMs : animation.durationMs / 2;
        cells.append({u"%1 %2 ms"_s.arg(animation.name).arg(moment),
                      AnimationEvaluator::evaluate(character, animation, moment)});
    }
    return cells;
}

void drawCell(QPainter& painter, QPoint origin, CharacterRenderer& renderer, const Cell& cell,
              qreal scale)
{
    const CharacterDefinition& character = renderer.character();
    const QRect backdrop(origin, kBackdropSize);
    QLinearGradient gradient(backdrop.topLeft(), backdrop.bottomLeft());
    gradient.setColorAt(0.0, backdropTop(character.name));
    gradient.setColorAt(1.0, Qt::black);
    painter.fillRect(backdrop, gradient);
    painter.setPen(QColor(0x40, 0x40, 0x40));
    painter.drawRect(backdrop.adjusted(0, 0, -1, -1));

    painter.save();
    painter.translate(origin + kCharacterOffset);
    painter.setClipRect(QRect(QPoint(0, 0), character.size));
    renderer.paint(painter, cell.pose, scale);
    painter.restore();

    painter.setPen(Qt::black);
    const int labelTop = origin.y() + std::max(kBackdropSize.height(),
                                               kCharacterOffset.y() + character.size.height());
    painter.drawText(QRect(origin.x(), labelTop, kBackdropSize.width(), kLabelHeight),
                     Qt::AlignCenter, cell.label);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QTextStream err(stderr);
    const QString folder =
        arguments.size() > 1 ? arguments.at(1) : QStringLiteral(FAVOLINO_SOURCE_DIR "/characters");
    const QString output = arguments.size() > 2
                               ? arguments.at(2)
                               : QStringLiteral(FAVOLINO_SOURCE_DIR "/docs/characters.png");
    const qreal scale =
        arguments.size() > 3 ? std::clamp(arguments.at(3).toDouble(), 1.0, 4.0) : 1.0;

    QList<CharacterDefinition> characters;
    for (const QString& name : {u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s}) {
        QString error;
        std::optional<CharacterDefinition> character =
            loadCharacterFile(QDir(folder).filePath(name + u".fav"_s), &error);
        if (!character) {
            err << error << '\n';
            return 1;
        }
        characters.append(*character);
    }

    int columns = 0;
    int rowHeight = kBackdropSize.height();
    for (const CharacterDefinition& character : characters) {
        columns = std::max(columns, int(character.animations.size()) + 1);
        rowHeight = std::max(rowHeight, kCharacterOffset.y() + character.size.height());
    }
    rowHeight += kLabelHeight + kGap;
    const QSize sheetSize(kNameColumn + columns * (kBackdropSize.width() + kGap),
                          int(characters.size()) * rowHeight + kGap);

    QImage sheet(sheetSize * scale, QImage::Format_ARGB32_Premultiplied);
    sheet.setDevicePixelRatio(scale);
    sheet.fill(QColor(0xf4, 0xf1, 0xea));
    QPainter painter(&sheet);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(12);
    painter.setFont(font);

    for (qsizetype row = 0; row < characters.size(); ++row) {
        const int top = kGap + int(row) * rowHeight;
        CharacterRenderer renderer(characters.at(row));
        QFont nameFont = font;
        nameFont.setBold(true);
        nameFont.setPixelSize(15);
        painter.setFont(nameFont);
        painter.setPen(Qt::black);
        painter.drawText(QRect(0, top, kNameColumn, kBackdropSize.height()), Qt::AlignCenter,
                         characters.at(row).name);
        painter.setFont(font);
        const QList<Cell> cells = cellsOf(characters.at(row));
        for (qsizetype column = 0; column < cells.size(); ++column) {
            const QPoint origin(kNameColumn + int(column) * (kBackdropSize.width() + kGap), top);
            drawCell(painter, origin, renderer, cells.at(column), scale);
        }
    }
    painter.end();

    if (!sheet.save(output)) {
        err << "impossibile scrivere " << output << '\n';
        return 1;
    }
    return 0;
}
