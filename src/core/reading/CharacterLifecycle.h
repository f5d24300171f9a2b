// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

class AgentCharacter;

// The parts of the speaking character's life on the main window that need no window: the
// colour family that goes with each character, the balloon and language set-up, and what the
// character says when the window first greets the user. Placing and showing the character stay
// with the window, which knows where its frame is.

// The window's colour family: 1 blue, 2 green, 3 grey.
enum class ColourScheme
{
    Blue = 1,
    Green = 2,
    Grey = 3,
};

// Merlin and Genie (and any unknown name) blue, Peedy green, Robby grey; names compare exactly.
ColourScheme ColourSchemeOf(const QString& characterName, const QStringList& knownCharacters);

// Italian, no pop-up menu, Arial in the balloon at fontSize points, shown while speaking only
// when balloonOn is 1, never sized to the text, balloonLines lines (bits 24-31 of the style);
// the style's other bits stay as the character had them.
void ConfigureBalloon(AgentCharacter& character, qint32 balloonOn, qint32 balloonLines,
                      qint32 fontSize);

// "Ciao", then a short pause.
void SayHello(AgentCharacter& character);
// The invitation to choose a text from the list and press "Leggi", pointing at both.
void SayInvitation(AgentCharacter& character);
// The apology and advice when the list holds no text at all.
void SayEmptyListRemarks(AgentCharacter& character);
