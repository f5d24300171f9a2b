// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/reading/CharacterLifecycle.h"

#include "fakes/FakeAgent.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Checks three things about a speaking character: the colour scheme picked from its name, the
// balloon settings written to it, and the words and gestures of its greeting. The first two run
// once per row of their data slot. The balloon and greeting tests act on a fake character and then
// read back its fields and its list of recorded calls.
class TestCharacterLifecycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colourScheme_data();
    void colourScheme();
    void configureBalloon_data();
    void configureBalloon();
    void greetingRemarks();
};

void TestCharacterLifecycle::colourScheme_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("scheme");
    QTest::newRow("Merlin is blue") << u"Merlin"_s << 1;
    QTest::newRow("Peedy is green") << u"Peedy"_s << 2;
    QTest::newRow("Genie is blue like Merlin") << u"Genie"_s << 1;
    QTest::newRow("Robby is grey") << u"Robby"_s << 3;
    QTest::newRow("a name in other letters is not Peedy") << u"peedy"_s << 1;
    QTest::newRow("an unknown name is blue") << u"Nessuno"_s << 1;
}

void TestCharacterLifecycle::colourScheme()
{
    QFETCH(QString, name);
    QFETCH(int, scheme);
    const QStringList known{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};
    QCOMPARE(int(ColourSchemeOf(name, known)), scheme);
}

void TestCharacterLifecycle::configureBalloon_data()
{
    QTest::addColumn<quint32>("style");
    QTest::addColumn<qint32>("balloonOn");
    QTest::addColumn<qint32>("lines");
    QTest::addColumn<quint32>("expected");

    // The expected style is built from three parts. The top byte becomes the line count, bit 1 is
    // cleared, and bit 0 follows the switch. So 0x01000006 with 3 lines gives 0x03 on top, and the
    // low 6 (bits 1 and 2) becomes 5 (bits 0 and 2).
    QTest::newRow("three lines replace one; sizing off; shown while speaking")
        << 0x01000006U << 1 << 3 << 0x03000005U;
    QTest::newRow("balloon off clears bit 0 and keeps bits 2 to 23")
        << 0x02ABCDEFU << 0 << 1 << 0x01ABCDECU;
    QTest::newRow("only the value 1 switches the balloon on")
        << 0x00000001U << 2 << 2 << 0x02000000U;
    QTest::newRow("a count in the sign bits is replaced as well")
        << 0xFF000003U << 1 << 2 << 0x02000001U;
}

void TestCharacterLifecycle::configureBalloon()
{
    QFETCH(quint32, style);
    QFETCH(qint32, balloonOn);
    QFETCH(qint32, lines);
    QFETCH(quint32, expected);

    quint64 ids = 0;
    FakeCharacter character(u"Merlin"_s, &ids);
    // The table holds unsigned bit patterns but the field is set as a signed number: 0xFF000003
    // goes in as -16777213. The comparison below casts back.
    character.balloon.style = qint32(style);
    ConfigureBalloon(character, balloonOn, lines, 17);

    QCOMPARE(quint32(character.balloon.style), expected);
    QCOMPARE(character.balloon.fontName, u"Arial"_s);
    QCOMPARE(character.balloon.fontSize, 17);
    QVERIFY(!character.autoPopupMenu);
    QCOMPARE(character.languageId, 1040);
    // Setting up the balloon must not make the character speak or move.
    QVERIFY(character.calls.isEmpty());
}

void TestCharacterLifecycle::greetingRemarks()
{
    quint64 ids = 0;
    FakeCharacter character(u"Merlin"_s, &ids);
    SayHello(character);
    SayInvitation(character);
    // One list covers both remarks, so the order across the two calls counts too.
    QCOMPARE(character.calls,
             QStringList({u"Speak Ciao \\Pau=250\\"_s,
                          u"Speak sono qua per leggere il tuo racconto preferito..."_s,
                          u"Play GestureLeft"_s, u"Speak \\Pau=150\\scegli il testo da leggere"_s,
                          u"Play Gesturedown"_s, u"Speak \\Pau=150\\ e premi il pulsante leggi"_s,
                          u"Play RestPose"_s}));
}

QTEST_GUILESS_MAIN(TestCharacterLifecycle)
#include "tst_readingcontroller_character.moc"
