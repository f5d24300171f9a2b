// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/speech/SpeechText.h"
#include "agent/speech/SsmlDocument.h"
#include "agent/speech/VoiceWording.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks the way from a tagged speech text to the SSML given to the synthesizer, and the way back
// from SSML positions to the words shown. SpeechText::parse turns text with backslash tags into
// segments, SsmlDocument::fromSegments turns those into markup, and the document then answers
// questions about positions in the plain text. The three helpers build the segments a parse is
// expected to give. Most tests are tables: a data function fills rows of input and expected
// output, and the slot of the same name runs once for each row. The tests share no state, so their
// order does not matter.
SpeechSegment text(const QString& words, int plainStart)
{
    SpeechSegment segment;
    segment.text = words;
    segment.plainStart = plainStart;
    return segment;
}

// Text and plainStart keep their defaults here, so a parsed bookmark has to compare equal to a
// segment that has nothing but its kind and number set.
SpeechSegment mark(qint32 id)
{
    SpeechSegment segment;
    segment.kind = SpeechSegment::Kind::Mark;
    segment.bookmarkId = id;
    return segment;
}

// The milliseconds are the value after clamping, as the parser should return it, not the number
// written in the tag.
SpeechSegment pause(int ms)
{
    SpeechSegment segment;
    segment.kind = SpeechSegment::Kind::Pause;
    segment.pauseMs = ms;
    return segment;
}

} // namespace

// Reading the tags of speech texts and making them safe for the synthesizer.
class TestSpeechText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs a slot with its table by name: parsesTags_data runs first, then parsesTags
    // once for each row. Renaming one of the two alone leaves the slot without rows, and its
    // QFETCH fails.
    void parsesTags_data();
    void parsesTags();
    void plainTextMatchesTheTextSegments_data();
    void plainTextMatchesTheTextSegments();
    void escapesStoryText_data();
    void escapesStoryText();
    void markupCannotBeInjected();
    void marksAreFollowedByABreak_data();
    void marksAreFollowedByABreak();
    void mapsSsmlPositionsBackToPlainText();
    void extendsWordsToTheirEnd();
    void sentencesEndWithTheirMark_data();
    void sentencesEndWithTheirMark();
    void theVoiceHearsItsOwnWording_data();
    void theVoiceHearsItsOwnWording();
    void rewordedWordsMapBackToTheWordsShown();
    void theUsersLexiconComesFirstAndMapsBack();
    void punctuationShapesTheReading_data();
    void punctuationShapesTheReading();
};

void TestSpeechText::parsesTags_data()
{
    QTest::addColumn<QString>("tagged");
    // QFETCH finds a column by its name and checks the type, so the type and the string given here
    // must match the variable fetched in parsesTags.
    QTest::addColumn<QList<SpeechSegment>>("expected");

    // Without the C++ escaping the text is Uno\Mrk=1\\Pau=1000\. The two backslashes in the middle
    // close one tag and open the next; they must not be taken for the doubled backslash that
    // stands for one backslash of text.
    QTest::newRow("a script entry is a sentence, its bookmark and a second of pause")
        << u"Uno\\Mrk=1\\\\Pau=1000\\"_s
        << QList<SpeechSegment>{text(u"Uno"_s, 0), mark(1), pause(1000)};
    QTest::newRow("plain words are one text segment")
        << u"C'era una volta."_s << QList<SpeechSegment>{text(u"C'era una volta."_s, 0)};
    QTest::newRow("the empty text has no segment") << QString() << QList<SpeechSegment>{};
    // "Uno" fills plain positions 0 to 2 and the bookmark takes no room, so " Due" starts at 3 and
    // keeps its leading blank.
    QTest::newRow("text after a tag starts where the text before it ended")
        << u"Uno\\Mrk=1\\ Due"_s
        << QList<SpeechSegment>{text(u"Uno"_s, 0), mark(1), text(u" Due"_s, 3)};
    QTest::newRow("tag names match without regard to case")
        << u"\\mrk=7\\\\PAU=20\\"_s << QList<SpeechSegment>{mark(7), pause(20)};
    // 2147483647 is the largest value a qint32 holds; the next row goes one beyond it.
    QTest::newRow("bookmark numbers are 32-bit and may be negative")
        << u"\\Mrk=2147483647\\\\Mrk=-3\\"_s << QList<SpeechSegment>{mark(2147483647), mark(-3)};
    // The tag vanishes without leaving a segment, and the words on both sides of it join into the
    // single segment "ab" instead of staying two.
    QTest::newRow("a bookmark number beyond 32 bits is dropped")
        << u"a\\Mrk=2147483648\\b"_s << QList<SpeechSegment>{text(u"ab"_s, 0)};
    QTest::newRow("a value may carry blanks around it")
        << u"\\Mrk= 4 \\"_s << QList<SpeechSegment>{mark(4)};
    // The number does not fit in 32 bits, yet the pause is kept and cut to the maximum. A bookmark
    // number that is too large is dropped instead, since a clamped one would name another
    // bookmark.
    QTest::newRow("pauses are clamped to a minute")
        << u"\\Pau=999999999999\\"_s << QList<SpeechSegment>{pause(SpeechText::maxPauseMs)};
    // The lower end is clamped too: -5 becomes 0, and the pause segment itself remains in the
    // list.
    QTest::newRow("a negative pause is no pause")
        << u"\\Pau=-5\\"_s << QList<SpeechSegment>{pause(0)};
    // Here the pair stands outside a tag, so it is an escape: C:\\Favole in the input gives
    // C:\Favole.
    QTest::newRow("a doubled backslash is one backslash of text")
        << u"C:\\\\Favole"_s << QList<SpeechSegment>{text(u"C:\\Favole"_s, 0)};
    // The first pair is read as an escaped backslash before a tag can begin, which leaves Mrk=5 as
    // ordinary words; the second pair gives the closing backslash of the text.
    QTest::newRow("a bookmark tag written with doubled backslashes is text")
        << u"\\\\Mrk=5\\\\"_s << QList<SpeechSegment>{text(u"\\Mrk=5\\"_s, 0)};
    // A tag of an unknown name leaves no segment and no character behind, also when its value is
    // in quotes.
    QTest::newRow("other tags are accepted and ignored")
        << u"\\Spd=120\\Piano\\Chr=\"Whisper\"\\"_s << QList<SpeechSegment>{text(u"Piano"_s, 0)};
    QTest::newRow("a bookmark without a number is dropped")
        << u"a\\Mrk=\\b"_s << QList<SpeechSegment>{text(u"ab"_s, 0)};
    QTest::newRow("a bookmark with letters is dropped")
        << u"a\\Mrk=abc\\b"_s << QList<SpeechSegment>{text(u"ab"_s, 0)};
    // The value has to be a number as a whole; the leading 1 of "1s" is not used.
    QTest::newRow("a pause with letters is dropped")
        << u"a\\Pau=1s\\b"_s << QList<SpeechSegment>{text(u"ab"_s, 0)};
    // Without a closing backslash there is no tag, so the opening backslash and what follows it
    // stay in the text and no words are lost.
    QTest::newRow("an unterminated pause is spoken as text")
        << u"fine\\Pau=100"_s << QList<SpeechSegment>{text(u"fine\\Pau=100"_s, 0)};
    // The search for the closing backslash stops at the line break. Otherwise one stray backslash
    // could swallow words of the following line up to the next one.
    QTest::newRow("a tag does not run over a line break")
        << u"a\\Pau=1\nb\\"_s << QList<SpeechSegment>{text(u"a\\Pau=1\nb\\"_s, 0)};
    QTest::newRow("a lone backslash at the end is text")
        << u"fine\\"_s << QList<SpeechSegment>{text(u"fine\\"_s, 0)};
    // Favole stands between two backslashes just like a tag, but has no equals sign, unlike the
    // ignored tags above. It has to be spoken rather than dropped.
    QTest::newRow("a path of the story is text")
        << u"C:\\Favole\\Drago.txt"_s << QList<SpeechSegment>{text(u"C:\\Favole\\Drago.txt"_s, 0)};
    QTest::newRow("a backslash before a blank is text")
        << u"a \\ b"_s << QList<SpeechSegment>{text(u"a \\ b"_s, 0)};
}

void TestSpeechText::parsesTags()
{
    QFETCH(QString, tagged);
    QFETCH(QList<SpeechSegment>, expected);
    // Comparing whole lists checks the number and the order of the segments as well as their
    // contents, so a stray empty segment or a split text fails too.
    QCOMPARE(SpeechText::parse(tagged), expected);
}

void TestSpeechText::plainTextMatchesTheTextSegments_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("plain");

    QTest::newRow("tags vanish from a script entry")
        << u"Il lupo arrivò.\\Mrk=12\\\\Pau=1000\\"_s << u"Il lupo arrivò."_s;
    // The plain text is what the reader sees, so the escape is already undone in it, and positions
    // count the single backslash.
    QTest::newRow("doubled backslashes show as one") << u"a\\\\b"_s << u"a\\b"_s;
    QTest::newRow("a closing remark with a pause in front")
        << u"\\Pau=150\\ e premi il pulsante leggi"_s << u" e premi il pulsante leggi"_s;
    // The three text segments are "Uno", " Due" and " Tre", starting at 0, 3 and 7. The blanks
    // come from the text itself; removing a tag adds none.
    QTest::newRow("words between several tags")
        << u"Uno\\Mrk=1\\ Due\\Pau=5\\ Tre\\Xyz=q\\"_s << u"Uno Due Tre"_s;
}

void TestSpeechText::plainTextMatchesTheTextSegments()
{
    QFETCH(QString, tagged);
    QFETCH(QString, plain);
    QCOMPARE(SpeechText::plainText(tagged), plain);
    // Ties the two functions together: the characters found at plainStart in the plain text must
    // be those of the segment. Were plainStart counted in the tagged text instead, " Due" would be
    // looked for behind its tag and not be found.
    for (const SpeechSegment& segment : SpeechText::parse(tagged)) {
        if (segment.kind == SpeechSegment::Kind::Text)
            QCOMPARE(plain.mid(segment.plainStart, segment.text.size()), segment.text);
    }
}

void TestSpeechText::escapesStoryText_data()
{
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("escaped");

    QTest::newRow("less-than and greater-than become entities") << u"a<b>c"_s << u"a&lt;b&gt;c"_s;
    // The ampersand is escaped even where it already opens an entity, so "&amp;" becomes
    // "&amp;amp;" and the synthesizer gets back the five characters the story shows.
    QTest::newRow("an ampersand becomes an entity, even before an entity name")
        << u"Gatto & Volpe &amp;"_s << u"Gatto &amp; Volpe &amp;amp;"_s;
    QTest::newRow("double quotes become entities") << u"\"Ciao\""_s << u"&quot;Ciao&quot;"_s;
    QTest::newRow("apostrophes become entities too") << u"L'uomo"_s << u"L&apos;uomo"_s;
    // The _s literal knows its length, so the NUL inside it does not end the string. Each control
    // character gives one blank, which keeps the length at six.
    QTest::newRow("NULs and control characters become blanks")
        << u"a\u0000b\u0007c\u007f"_s << u"a b c "_s;
    QTest::newRow("line breaks and tabs stay") << u"a\nb\tc\r"_s << u"a\nb\tc\r"_s;
    QTest::newRow("a broken surrogate becomes a blank")
        << (u"a"_s + QChar(0xd800) + u"b"_s) << u"a b"_s;
    // The emoji is a pair of surrogates in a QString. The check for broken ones has to look at
    // both halves together, or it would blank the emoji as well.
    QTest::newRow("emoji and accents stay") << u"città 😀"_s << u"città 😀"_s;
}

void TestSpeechText::escapesStoryText()
{
    QFETCH(QString, words);
    QFETCH(QString, escaped);
    QCOMPARE(SsmlDocument::escaped(words), escaped);
}

void TestSpeechText::markupCannotBeInjected()
{
    // Four less-than signs come from the story and must turn into entities. The bookmark tag at
    // the end is real, and is the one thing here that may produce markup.
    const QString hostile = u"<speak><audio src=\"x\"/><break time=\"9s\"/></speak>\\Mrk=1\\"_s;
    const SsmlDocument document = SsmlDocument::fromSegments(SpeechText::parse(hostile));
    QCOMPARE(document.text().count(u'<'), 2); // only our own mark and the break after it
    // No pause follows the bookmark, so it gets a break of 0 ms and no sentence element around the
    // words.
    QVERIFY(document.text().endsWith(u"<mark name=\"1\"/><break time=\"0ms\"/>"_s));
}

void TestSpeechText::marksAreFollowedByABreak_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<QString>("ssml");

    // A bookmark directly followed by a pause makes the words before it a sentence. The break is
    // 975 ms instead of 1000 because 25 ms are taken off for the pause the voice makes itself at a
    // sentence end.
    QTest::newRow("a script entry is a sentence with its mark, then its own pause")
        << u"Uno\\Mrk=1\\\\Pau=1000\\"_s
        << u"<s>Uno<mark name=\"1\"/></s><break time=\"975ms\"/>"_s;
    // Text follows the bookmark at once, so it is no sentence end; the break of 0 ms follows the
    // mark without adding a pause.
    QTest::newRow("a mark between two sentences gets a break of its own")
        << u"mare.\\Mrk=4\\ Poi"_s << u"mare.<mark name=\"4\"/><break time=\"0ms\"/> Poi"_s;
    QTest::newRow("a mark at the end gets a break of its own")
        << u"fine\\Mrk=2\\"_s << u"fine<mark name=\"2\"/><break time=\"0ms\"/>"_s;
}

void TestSpeechText::marksAreFollowedByABreak()
{
    QFETCH(QString, tagged);
    QFETCH(QString, ssml);
    QCOMPARE(SsmlDocument::fromSegments(SpeechText::parse(tagged)).text(), ssml);
}

void TestSpeechText::mapsSsmlPositionsBackToPlainText()
{
    // Puts into one short text what can shift positions: a character that grows into an entity,
    // markup that has no plain text, and an emoji of two UTF-16 units.
    const QString tagged = u"a&b\\Mrk=3\\\\Pau=20\\ 😀c"_s;
    const QString plain = SpeechText::plainText(tagged);
    QCOMPARE(plain, u"a&b 😀c"_s);
    const SsmlDocument document = SsmlDocument::fromSegments(SpeechText::parse(tagged));
    QCOMPARE(document.text(), u"<s>a&amp;b<mark name=\"3\"/></s><break time=\"0ms\"/> 😀c"_s);
    // The length counts UTF-16 units as QString does: three for "a&b", one for the blank, two for
    // the emoji and one for the c, seven in all.
    QCOMPARE(document.plainLength(), plain.size());

    // Code point by code point of the SSML text (the emoji is one code point, two UTF-16 units).
    const QString ssml = document.text();
    // Positions going in count code points of the SSML, positions coming out count UTF-16 units of
    // the plain text. Indexing the QString directly would be one off behind the emoji.
    const QList<uint> codePoints = ssml.toUcs4();
    // Finds the first occurrence, so it suits characters that appear once in the SSML, such as the
    // emoji. It would return -1 for one that is absent.
    const auto codePointOf = [&codePoints](char32_t c) {
        return qsizetype(codePoints.indexOf(uint(c)));
    };
    QCOMPARE(document.plainPosition(0), 0);                     // <s>
    QCOMPARE(document.plainPosition(3), 0);                     // a
    QCOMPARE(document.plainPosition(4), 1);                     // the & of &amp;
    QCOMPARE(document.plainPosition(8), 1);                     // the ; of &amp;
    QCOMPARE(document.plainPosition(9), 2);                     // b
    QCOMPARE(document.plainPosition(10), 3);                    // markup: the next plain place
    QCOMPARE(document.plainPosition(codePointOf(U'😀')), 4);     // the emoji
    QCOMPARE(document.plainPosition(codePointOf(U'😀') + 1), 6); // c, after two UTF-16 units
    QCOMPARE(document.plainPosition(codePoints.size()), plain.size());
    // A position far behind the end gives the plain length, 7, so a position reported too late
    // still points into the text or to its end.
    QCOMPARE(document.plainPosition(codePoints.size() + 100), plain.size());
}

void TestSpeechText::extendsWordsToTheirEnd()
{
    // The plain text is "L'uomo ride.", with the first word at 0 to 5 and the second from 7. The
    // apostrophe does not end a word and the full stop belongs to it, hence 6 and 12; at the end
    // of the text the position stays.
    const SsmlDocument document =
        SsmlDocument::fromSegments(SpeechText::parse(u"L'uomo\\Mrk=1\\ ride."_s));
    QCOMPARE(document.wordEnd(0), 6);
    QCOMPARE(document.wordEnd(7), 12);
    QCOMPARE(document.wordEnd(12), 12);

    // There is no blank after the comma, so wordEnd and blankAfter differ: from 0 the word "ciao,"
    // ends at 5, but the next blank is at 11. nextWordStart steps over that blank to the last word
    // at 12, and at the end, 13, it stays where it is.
    const SsmlDocument joined = SsmlDocument::fromSegments(SpeechText::parse(u"ciao,mondo! è"_s));
    QCOMPARE(joined.wordEnd(0), 5);
    QCOMPARE(joined.wordEnd(5), 11);
    QCOMPARE(joined.blankAfter(0), 11);
    QCOMPARE(joined.nextWordStart(11), 12);
    QCOMPARE(joined.nextWordStart(13), 13);
}

void TestSpeechText::sentencesEndWithTheirMark_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<int>("wordsPerMinute");
    QTest::addColumn<QString>("ssml");

    // The blank between the two entries belongs to the text of the second one, so it stands inside
    // the second sentence element.
    QTest::newRow("two entries of a script are two sentences")
        << u"Uno\\Mrk=1\\\\Pau=1000\\ Due\\Mrk=2\\\\Pau=1000\\"_s << 165
        << u"<s>Uno<mark name=\"1\"/></s><break time=\"975ms\"/>"
           u"<s> Due<mark name=\"2\"/></s><break time=\"975ms\"/>"_s;
    // The time taken off the written pause shrinks as the voice gets faster: 50 ms at 84 words a
    // minute, 25 at 165 and 10 at 420.
    QTest::newRow("a slow voice pauses longer at a sentence end of its own")
        << u"Uno\\Mrk=1\\\\Pau=1000\\"_s << 84
        << u"<s>Uno<mark name=\"1\"/></s><break time=\"950ms\"/>"_s;
    QTest::newRow("a fast voice less") << u"Uno\\Mrk=1\\\\Pau=1000\\"_s << 420
                                       << u"<s>Uno<mark name=\"1\"/></s><break time=\"990ms\"/>"_s;
    QTest::newRow("a mark inside the words leaves them one phrase")
        << u"Ciao\\Mrk=1\\ amici"_s << 165
        << u"Ciao<mark name=\"1\"/><break time=\"0ms\"/> amici"_s;
    // A pause makes a sentence end only when a bookmark stands right before it. Alone it is passed
    // on in full, 300 ms, with nothing taken off.
    QTest::newRow("a pause alone is no sentence end")
        << u"Ciao\\Pau=300\\ amici"_s << 165 << u"Ciao<break time=\"300ms\"/> amici"_s;
    // Taking 25 ms off a pause of 10 would give a negative break, so the result stops at 0.
    QTest::newRow("a pause shorter than the sentence end's own is taken whole")
        << u"Uno\\Mrk=1\\\\Pau=10\\"_s << 165
        << u"<s>Uno<mark name=\"1\"/></s><break time=\"0ms\"/>"_s;
}

void TestSpeechText::sentencesEndWithTheirMark()
{
    QFETCH(QString, tagged);
    QFETCH(int, wordsPerMinute);
    QFETCH(QString, ssml);
    // The tests that leave out the rate get the same 975 ms as the rows with 165, so a change of
    // the default rate shows up in them.
    QCOMPARE(SsmlDocument::fromSegments(SpeechText::parse(tagged), wordsPerMinute).text(), ssml);
}

void TestSpeechText::theVoiceHearsItsOwnWording_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("heard");

    QTest::newRow("a footnote after a full stop") << u"IL TOPO.[1]"_s << u"IL TOPO."_s;
    QTest::newRow("a footnote after a word")
        << u"povero topino[2]. Gli"_s << u"povero topino. Gli"_s;
    QTest::newRow("a footnote in round brackets") << u"vedi(2) qui"_s << u"vedi qui"_s;
    // Compare the row before: a number in round brackets is dropped as a footnote when it is glued
    // to a word, and kept when a blank stands in front.
    QTest::newRow("round brackets after a blank are words") << u"Dice (1) no"_s << u"Dice (1) no"_s;
    QTest::newRow("superscript note numbers") << u"la fine¹²."_s << u"la fine."_s;
    QTest::newRow("an old elision of che") << u"ch'egli disse"_s << u"chegli disse"_s;
    QTest::newRow("with a curly apostrophe, capitalised") << u"Ch’ella"_s << u"Chella"_s;
    QTest::newRow("the poets' ch'i'") << u"quel ch'i' ho"_s << u"quel chi ho"_s;
    QTest::newRow("an elision of gli") << u"gl'italiani"_s << u"glitaliani"_s;
    // Before a blank the cut n' is written out as "ne". Glued to its verb, as in n'aveva in the
    // next row, it stays.
    QTest::newRow("ne cut before a blank") << u"se n' avvedesse"_s << u"se ne avvedesse"_s;
    QTest::newRow("elisions espeak-ng says right stay")
        << u"anch'io c'era n'aveva"_s << u"anch'io c'era n'aveva"_s;
    QTest::newRow("the first of the month") << u"_1° maggio._"_s << u"_primo maggio._"_s;
    QTest::newRow("a number sign") << u"il n° 5"_s << u"il numero 5"_s;
    QTest::newRow("degrees of heat stay") << u"a 30° all'ombra"_s << u"a 30° all'ombra"_s;
    // Above ten, the sign is read as an ordinal after a singular article such as il, al, del or
    // l'. "i 40°" has the plural one, so it stays a temperature.
    QTest::newRow("degrees after a plural article stay")
        << u"i 40° di agosto"_s << u"i 40° di agosto"_s;
    // The rows use both the degree sign and the masculine ordinal indicator, as in 12º; the two
    // look nearly alike and both are taken.
    QTest::newRow("past the tenth after an article")
        << u"il 25° anniversario, al 12º piano, l'11° giorno, del 103° reggimento"_s
        << u"il venticinquesimo anniversario, al dodicesimo piano, l'undicesimo giorno, del "
           u"centotreesimo reggimento"_s;
    // Covers how the number word joins its ending: ventuno and ventotto lose their last vowel,
    // while ventitré and ventisei keep it, giving ventitreesimo and ventiseiesimo.
    QTest::newRow("ordinals of the tens and hundreds")
        << u"il 20° il 21° il 23° il 26° il 28° il 100° il 180° il 999°"_s
        << u"il ventesimo il ventunesimo il ventitreesimo il ventiseiesimo il ventottesimo il "
           u"centesimo il centottantesimo il novecentonovantanovesimo"_s;
    QTest::newRow("a thousandth is left alone") << u"il 1000°"_s << u"il 1000°"_s;
    // The blanks between the stars go with them and nothing is left to say, while the blanks in
    // front of the stars in the next row stay.
    QTest::newRow("a separator of spaced stars") << u"* * *"_s << u""_s;
    QTest::newRow("a separator of stars") << u"  ***"_s << u"  "_s;
    // The heading's word decides the gender: "prima" after NOVELLA, "sesto" after CAPITOLO.
    QTest::newRow("a feminine heading's numeral") << u"NOVELLA I"_s << u"NOVELLA prima"_s;
    QTest::newRow("a masculine heading's numeral") << u"CAPITOLO VI"_s << u"CAPITOLO sesto"_s;
    QTest::newRow("a numeral alone") << u"V."_s << u"quinto."_s;
    QTest::newRow("a numeral espeak-ng reads as an ordinal stays") << u"XLI"_s << u"XLI"_s;
    QTest::newRow("an article inside a heading stays")
        << u"LIBRO PER I RAGAZZI"_s << u"LIBRO PER I RAGAZZI"_s;
    QTest::newRow("a title before a name") << u"il Sig. Rossi"_s << u"il signor Rossi"_s;
    QTest::newRow("a lady's title") << u"la sig.ra Rossi"_s << u"la signora Rossi"_s;
    // The stop must be followed by a blank. Without one the letters could be part of something
    // else, and they are left as they are.
    QTest::newRow("a title glued to more letters stays") << u"Il Sig.Rossi"_s << u"Il Sig.Rossi"_s;
    QTest::newRow("a saint") << u"S. Giovanni"_s << u"san Giovanni"_s;
    // Before a vowel the blank goes as well, because sant' is joined to the name.
    QTest::newRow("a saint before a vowel") << u"S. Agostino"_s << u"sant'Agostino"_s;
    QTest::newRow("a female saint") << u"S. Maria"_s << u"santa Maria"_s;
    QTest::newRow("two saints") << u"i SS. Pietro e Paolo"_s << u"i santi Pietro e Paolo"_s;
    QTest::newRow("a saint's town") << u"a S. Gimignano"_s << u"a san Gimignano"_s;
    // Ussi is a surname, so S. is not expanded here although the same letter means a saint in the
    // rows above. The initial just loses its stop.
    QTest::newRow("an initial before a surname")
        << u"disegni di S. Ussi e C. Biseo"_s << u"disegni di S Ussi e C Biseo"_s;
    QTest::newRow("etcetera") << u"pere ecc. e poi"_s << u"pere eccetera e poi"_s;
    // The word is expanded without its stop too, since a text may be cut off right behind the
    // letters.
    QTest::newRow("etcetera cut off by the splitter") << u"pere ecc"_s << u"pere eccetera"_s;
    QTest::newRow("a page and a chapter") << u"pag. 5 e cap. 2"_s << u"pagina 5 e capitolo 2"_s;
    QTest::newRow("a price") << u"L. 8.50"_s << u"lire 8 e 50"_s;
    QTest::newRow("n. without a number stays") << u"n. tre"_s << u"n. tre"_s;
    QTest::newRow("a postscript") << u"P. S. Ricordati"_s << u"post scriptum Ricordati"_s;
    QTest::newRow("initials before a name") << u"A. G. Barrili"_s << u"A G Barrili"_s;
    QTest::newRow("a time of day") << u"alle 3.30 in punto"_s << u"alle 3 e 30 in punto"_s;
    // Three digits follow the stop, against two in 3.30, so the number is left whole. In the next
    // row it is the second stop that rules out a time.
    QTest::newRow("a thousand is no time") << u"1.000 lire"_s << u"1.000 lire"_s;
    QTest::newRow("a date is no time") << u"il 3.10.1890"_s << u"il 3.10.1890"_s;
    // Letters of other scripts never reach libespeak-ng, which may read freed memory on them.
    QTest::newRow("Armenian then NKo") << u"\u0563\u07CFoi"_s << u" oi"_s;
    QTest::newRow("an unassigned code point of the Armenian block") << u"x\u0558="_s << u"x ="_s;
    QTest::newRow("a Greek full stop") << u"a\u0387b"_s << u"a b"_s;
    QTest::newRow("Chinese") << u"mare \u6D77"_s << u"mare  "_s;
    QTest::newRow("a Greek symbol alone") << u"c\u03F6 d"_s << u"c  d"_s;
    // The five Greek letters give one blank together, not one each. With the blanks on both sides
    // of the word that makes the three expected here.
    QTest::newRow("a Greek word in a sentence")
        << u"la parola \u03BB\u03CC\u03B3\u03BF\u03C2 \u00E8 greca"_s
        << u"la parola   \u00E8 greca"_s;
    QTest::newRow("accents and punctuation stay")
        << u"perch\u00E9 \u00AB\u00E8\u00BB \u2014 s\u00EC"_s
        << u"perch\u00E9 \u00AB\u00E8\u00BB \u2014 s\u00EC"_s;
    // The same words form a heading when they open the text, as CAPITOLO VI does above; inside a
    // sentence the numeral is left alone.
    QTest::newRow("a numeral in a sentence stays")
        << u"Era il capitolo I"_s << u"Era il capitolo I"_s;
}

void TestSpeechText::theVoiceHearsItsOwnWording()
{
    QFETCH(QString, shown);
    QFETCH(QString, heard);
    // The wording is checked by itself before the whole SSML, so a failure here points to the rule
    // and not to the building of the document.
    QCOMPARE(VoiceWording::spoken(shown), heard);
    // The balloon keeps the words shown.
    const QString tagged = shown + u"\\Mrk=1\\\\Pau=1000\\"_s;
    // Rewording must not leak into the plain text. The rows have to stay free of backslashes,
    // which the parser would read as tags or escapes.
    QCOMPARE(SpeechText::plainText(tagged), shown);
    // The expected text escapes the wording after it was changed: the apostrophe of anch'io
    // becomes an entity, the one dropped from ch'egli leaves none. A separator of stars still
    // gives a sentence element with its mark, though without words.
    QCOMPARE(SsmlDocument::fromSegments(SpeechText::parse(tagged)).text(),
             u"<s>"_s + SsmlDocument::escaped(heard) +
                 u"<mark name=\"1\"/></s><break time=\"975ms\"/>"_s);
}

void TestSpeechText::rewordedWordsMapBackToTheWordsShown()
{
    // "Disse ch'egli il 1° maggio" is heard "Disse chegli il primo maggio".
    const QString shown = u"Disse ch'egli il 1° maggio"_s;
    const SsmlDocument document = SsmlDocument::fromSegments(SpeechText::parse(shown));
    const QString ssml = document.text();
    QCOMPARE(ssml, u"Disse chegli il primo maggio"_s);
    // This SSML has neither markup nor surrogate pairs, so an index into the QString is also the
    // code point position that plainPosition expects.
    const qsizetype chegli = ssml.indexOf(u"chegli"_s);
    QCOMPARE(document.plainPosition(chegli), 6);     // c
    QCOMPARE(document.plainPosition(chegli + 2), 9); // e, after the apostrophe left out
    QCOMPARE(document.wordEnd(6), 13);               // the balloon shows "ch'egli"
    const qsizetype primo = ssml.indexOf(u"primo"_s);
    QCOMPARE(document.plainPosition(primo), 17); // "1°" stands for every letter of it
    // "primo" replaces "1°" as a whole, and no letter of it matches a character shown. The five
    // letters therefore point to 17, the start of what they replace, and the balloon cannot stop
    // halfway through it.
    QCOMPARE(document.plainPosition(primo + 4), 17);
    QCOMPARE(document.plainPosition(primo + 5), 19); // the blank after "1°"
    // The word's end is asked for in the shown text, where "1°" covers 17 and 18, not in the
    // longer text that is heard.
    QCOMPARE(document.wordEnd(17), 19);
}

void TestSpeechText::theUsersLexiconComesFirstAndMapsBack()
{
    // The user's list first, then the program's own wording on what is left; a spoken form is
    // escaped like story text.
    const Lexicon lexicon({{u"ONU"_s, u"o enne u"_s, true, false},
                           {u"1°"_s, u"primissimo"_s, true, false},
                           {u"Lee"_s, u"<mark name=\"9\"/>Li"_s, true, false}});
    // Positions used below: ONU fills 2 to 4, "1°" starts at 9 and "ch'egli" at 20.
    const QString shown = u"L'ONU il 1° maggio, ch'egli e Lee?"_s;
    // The fourth argument is the sentence pause; 0 keeps the breaks, the raised question and the
    // small letters out of this test.
    const SsmlDocument document =
        SsmlDocument::fromSegments(SpeechText::parse(shown), 165, false, 0, lexicon);
    const QString ssml = document.text();
    // The list says "primissimo" where the built-in wording would say "primo", and the mark
    // written into the spoken form of Lee comes out as entities, so a list entry cannot add
    // markup.
    QCOMPARE(
        ssml,
        u"L&apos;o enne u il primissimo maggio, chegli e &lt;mark name=&quot;9&quot;/&gt;Li?"_s);
    const qsizetype onu = ssml.indexOf(u"o enne u"_s);
    QCOMPARE(document.plainPosition(onu), 2);
    // The spoken form has eight characters. Offsets 0 to 7 lead back to the start of ONU, and
    // offset 8 is the first one behind it.
    QCOMPARE(document.plainPosition(onu + 7), 2);
    QCOMPARE(document.plainPosition(onu + 8), 5); // the blank after "ONU"
    QCOMPARE(document.wordEnd(2), 5);
    QCOMPARE(document.plainPosition(ssml.indexOf(u"primissimo"_s)), 9);
    QCOMPARE(document.plainPosition(ssml.indexOf(u"chegli"_s)), 20);
    // Without a list the voice hears what it heard before.
    QCOMPARE(SsmlDocument::fromSegments(SpeechText::parse(shown)).text(),
             u"L&apos;ONU il primo maggio, chegli e Lee?"_s);
}

void TestSpeechText::punctuationShapesTheReading_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<int>("sentencePauseMs");
    QTest::addColumn<QString>("ssml");

    // A quarter of 1000 ms is 250. The first word also loses its capital, which is part of the
    // same shaping.
    QTest::newRow("a semicolon and a colon pause a quarter of the sentence pause")
        << u"Venne; poi disse: basta"_s << 1000
        << u"venne;<break time=\"250ms\"/> poi disse:<break time=\"250ms\"/> basta"_s;
    // Three full stops and the single ellipsis character are treated alike: two fifths of the
    // sentence pause, 400 ms of 1000.
    QTest::newRow("a suspension pauses longer, never like a sentence end")
        << u"E poi... e poi… basta"_s << 1000
        << u"E poi...<break time=\"400ms\"/> e poi…<break time=\"400ms\"/> basta"_s;
    QTest::newRow("the pauses follow the pause setting")
        << u"Venne; poi... basta"_s << 2000
        << u"venne;<break time=\"500ms\"/> poi...<break time=\"800ms\"/> basta"_s;
    // The break is left out at the end, where the entry's own pause would otherwise be added to
    // it; the small letter is still applied.
    QTest::newRow("no pause where nothing follows on the line")
        << u"Disse:"_s << 1000 << u"disse:"_s;
    QTest::newRow("a comma keeps espeak-ng's own pause") << u"Uno, due"_s << 1000 << u"uno, due"_s;
    // The raised part takes in the question mark but not the closing guillemet, so the word is
    // found although the sentence goes on behind it.
    QTest::newRow("a question's last word is raised")
        << u"«Dove vai?» chiese il topo"_s << 1000
        << u"«dove <prosody pitch=\"+60%\">vai?</prosody>» chiese il topo"_s;
    QTest::newRow("an exclamation is left to the voice")
        << u"Che bello!"_s << 1000 << u"che bello!"_s;
    // ONU keeps its capitals because the whole word has them, and "Era" keeps its own because a
    // full stop stands before it.
    QTest::newRow("capitalised words are heard in small letters, except after a sentence end")
        << u"Poi venne Lee con l'ONU. Era Sean"_s << 1000
        << u"poi venne lee con l&apos;ONU. Era sean"_s;
    // A pause of 0 switches off the shaping as a whole: no break after the semicolon, no raised
    // word, and "Venne" keeps its capital.
    QTest::newRow("without a reading's pause nothing is added")
        << u"Venne; dove?"_s << 0 << u"Venne; dove?"_s;
}

void TestSpeechText::punctuationShapesTheReading()
{
    QFETCH(QString, tagged);
    QFETCH(int, sentencePauseMs);
    QFETCH(QString, ssml);
    // The rate and the flag are spelled out with neutral values because the sentence pause comes
    // after them in the argument list.
    const SsmlDocument document = SsmlDocument::fromSegments(
        SpeechText::parse(tagged), SsmlDocument::defaultWordsPerMinute, false, sentencePauseMs);
    QCOMPARE(document.text(), ssml);
    // The words still map back to the text shown.
    QCOMPARE(document.plainLength(), SpeechText::plainText(tagged).size());
}

// No widget or window is used, so the test runs without a display.
QTEST_GUILESS_MAIN(TestSpeechText)
#include "tst_speechtext.moc"
