// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/CharacterLifecycle.h"

#include "core/ports/AgentBalloon.h"
#include "core/ports/AgentCharacter.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Sets up a speaking character and queues its greetings, and picks the window colours that go with
// its name. The functions keep no state of their own and act on the character passed in. The
// speeches are series of Speak and Play requests that return at once and run in the order issued,
// so the order of the calls is the order of the performance.
constexpr qint32 ItalianLanguageId = 1040;
constexpr qint32 ShownWhileSpeaking = 1;
constexpr qint32 SizedToText = 2;
constexpr quint32 LowBits = 0xFFFFFF; // bits 0-23; the number of lines lives in bits 24-31
} // namespace

ColourScheme ColourSchemeOf(const QString& characterName, const QStringList& knownCharacters)
{
    // The colour follows the position in the caller's list, so reordering that list changes the
    // colours. An unknown name gives -1 and falls to blue.
    const qsizetype index = knownCharacters.indexOf(characterName);
    switch (index) {
    case 1:
        return ColourScheme::Green;
    case 3:
        return ColourScheme::Grey;
    default:
        return ColourScheme::Blue;
    }
}

void ConfigureBalloon(AgentCharacter& character, qint32 balloonOn, qint32 balloonLines,
                      qint32 fontSize)
{
    character.setAutoPopupMenu(false);
    character.setLanguageID(ItalianLanguageId);
    AgentBalloon& balloon = character.Balloon();
    balloon.setStyle(balloon.Style() & ~SizedToText);
    balloon.setFontName(u"Arial"_s);
    if (balloonOn == 1)
        balloon.setStyle(balloon.Style() | ShownWhileSpeaking);
    else
        balloon.setStyle(balloon.Style() & ~ShownWhileSpeaking);
    // The shift puts the count in bits 24-31: 4 lines become 0x04000000. It is done unsigned
    // because a count of 128 or more reaches the sign bit.
    const quint32 lines = static_cast<quint32>(balloonLines) << 24;
    // The style is read again here, so the low bits carry the two changes made above, while the
    // old line count is masked out.
    balloon.setStyle(
        static_cast<qint32>(lines | (static_cast<quint32>(balloon.Style()) & LowBits)));
    balloon.setFontSize(fontSize);
}

void SayHello(AgentCharacter& character)
{
    // The doubled backslashes are C++ escapes: the character receives \Pau=250\, a pause of 250
    // ms.
    character.Speak(u"Ciao \\Pau=250\\"_s);
}

void SayInvitation(AgentCharacter& character)
{
    character.Speak(u"sono qua per leggere il tuo racconto preferito..."_s);
    character.Play(u"GestureLeft"_s);
    character.Speak(u"\\Pau=150\\scegli il testo da leggere"_s);
    character.Play(u"Gesturedown"_s);
    character.Speak(u"\\Pau=150\\ e premi il pulsante leggi"_s);
    character.Play(u"RestPose"_s);
}

void SayEmptyListRemarks(AgentCharacter& character)
{
    // The remarks are split into several requests so that gestures fall between the sentences. An
    // animation name the character does not know queues nothing, and the speech goes on without
    // it.
    character.Play(u"Decline"_s);
    character.Speak(u"Spiacente\\Pau=50\\"_s);
    character.Speak(u"Non ho trovato nessun racconto da leggere."_s);
    character.Play(u"GestureLeft"_s);
    character.Speak(u"\\Pau=50\\ la lista è vuota."_s);
    character.Play(u"RestPose"_s);
    character.Speak(u"\\Pau=100\\Fatti spiegare da qualcuno come trovare un racconto "_s);
    character.Speak(u"\\Pau=100\\ o leggi le istruzioni nella finestra di informazione."_s);
    character.Speak(
        u"\\Pau=200\\ Chiudi il programma e riaprilo quando avrai trovato dei racconti da farmi leggere."_s);
    character.Play(u"RestPose"_s);
}
