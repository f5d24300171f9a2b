// SPDX-License-Identifier: GPL-3.0-or-later
// Paragraph mode: wrapped lines of a paragraph read as running text, texts written one paragraph
// per line read as before; on small cases and on the real books.
#include "core/reading/ParagraphJoiner.h"
#include "core/reading/PreparedText.h"
#include "core/reading/SpeechScriptBuilder.h"
#include "core/text/TextFileReader.h"

#include <QDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Checks that lines wrapped at a fixed width are joined into paragraphs before the text is cut
// into sentences, and that other texts keep their line breaks. Most tests go through sentencesOf,
// which joins the text in a given mode, splits it and returns the bare sentences. The small cases
// compare these with expected lists; the books and samples compare one mode with another. Line
// breaks are among the delimiters below, so a line break that the joiner leaves in place can end a
// sentence.
const QString sentenceDelimiters = u".\r\n"_s;

QString testData(const QString& relativePath)
{
    return QStringLiteral(FAVOLINO_TESTDATA_DIR) + u'/' + relativePath;
}

// Runs the same steps for each mode, so a difference between two results comes from the joiner
// alone. The entries of the script hold more than the sentence, which SentenceOfEntry takes out;
// trimming drops the blanks left beside a delimiter.
QStringList sentencesOf(const QString& text, ParagraphMode mode)
{
    StringTokenizer tokenizer;
    QStringList sentences;
    const ReadingScript script =
        BuildSpeechScript(tokenizer, ParagraphJoiner::textToSplit(text, mode), sentenceDelimiters,
                          SplittingRules::Smart);
    for (const QString& entry : script.SpeechScript)
        sentences.append(SentenceOfEntry(entry).trimmed());
    return sentences;
}

// A sentence that stops in the middle of a phrase: it ends on a letter or a comma and the next
// one goes on in lower case.
qsizetype brokenPhrases(const QStringList& sentences)
{
    qsizetype broken = 0;
    // Each sentence is compared with the one after it, so a list with fewer than two sentences
    // gives 0.
    for (qsizetype i = 0; i + 1 < sentences.size(); ++i) {
        const QString& sentence = sentences.at(i);
        const QString& next = sentences.at(i + 1);
        // back() and front() must not be called on an empty string.
        if (sentence.isEmpty() || next.isEmpty())
            continue;
        const QChar last = sentence.back();
        // The delimiters are already cut off, so a finished sentence may end on a letter too; the
        // lower case of the next one makes the difference. Read line by line, wrappedTale gives 2:
        // "piccina," before "e ci aveva" and "E la donnina," before "la lo prese".
        if ((last.isLetter() || last == u',') && next.front().isLower())
            ++broken;
    }
    return broken;
}

// About 70 columns, as the books are wrapped.
const QString wrappedTale =
    u"C'era una volta una donnina, che aveva una stanzina piccina piccina,\r\n"
    "e ci aveva una gallina. Questa gallina, la fece l'ovo. E la donnina,\r\n"
    "la lo prese e ne fece una frittatina.\r\n"_s;

} // namespace

class TestParagraphJoiner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void smallTextsAreReadAsAReaderWould_data();
    void smallTextsAreReadAsAReaderWould();
    void wrappedBooksReadAsSentences_data();
    void wrappedBooksReadAsSentences();
    void samplesAreReadAsBefore_data();
    void samplesAreReadAsBefore();
    void theSeekBarFollowsTheJoinedSentences();
    void neverLeavesTheTextAsItIs();
};

void TestParagraphJoiner::smallTextsAreReadAsAReaderWould_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QStringList>("sentences");

    // The column holds the mode as a plain int, which the test casts back to ParagraphMode.
    const auto automatic = static_cast<int>(ParagraphMode::Automatic);
    const auto always = static_cast<int>(ParagraphMode::Always);
    const auto never = static_cast<int>(ParagraphMode::Never);

    // The three lines give three sentences, but with other borders than the lines: two of the
    // sentences run across a line break. The full stops are missing from the expected text because
    // they are delimiters.
    QTest::newRow("a wrapped tale reads in sentences")
        << wrappedTale << automatic
        << QStringList{u"C'era una volta una donnina, che aveva una stanzina piccina piccina, "
                       "e ci aveva una gallina"_s,
                       u"Questa gallina, la fece l'ovo"_s,
                       u"E la donnina, la lo prese e ne fece una frittatina"_s};
    // The same text gives five sentences here, because each of the two inner line breaks cuts a
    // phrase in two.
    QTest::newRow("never: line by line, as originally")
        << wrappedTale << never
        << QStringList{u"C'era una volta una donnina, che aveva una stanzina piccina piccina,"_s,
                       u"e ci aveva una gallina"_s, u"Questa gallina, la fece l'ovo"_s,
                       u"E la donnina,"_s, u"la lo prese e ne fece una frittatina"_s};
    // There is no full stop in this text, so the blank line alone separates the two sentences,
    // while the single line breaks become blanks.
    QTest::newRow("a blank line ends the paragraph")
        << u"Il topo entrò nella stalla dove c'era il gallo che dormiva sulla paglia\n"
           "e non si accorse di niente\n\nPoi venne la sera e tutti tornarono\n"
           "alle loro case lontane, contenti di quella giornata passata in festa\n"_s
        << always
        << QStringList{u"Il topo entrò nella stalla dove c'era il gallo che dormiva sulla paglia "
                       "e non si accorse di niente"_s,
                       u"Poi venne la sera e tutti tornarono alle loro case lontane, contenti di "
                       "quella giornata passata in festa"_s};
    // Again without full stops: the four blanks before "Poi" are the only sign of a new paragraph.
    // They are trimmed from the expected sentences.
    QTest::newRow("an indented line starts a paragraph")
        << u"    Il topo entrò nella stalla dove c'era il gallo che dormiva sulla\n"
           "paglia e non si accorse di niente\n    Poi venne la sera\n"_s
        << always
        << QStringList{u"Il topo entrò nella stalla dove c'era il gallo che dormiva sulla "
                       "paglia e non si accorse di niente"_s,
                       u"Poi venne la sera"_s};
    // A colon does not end a sentence here, so the speeches stand apart only because the line
    // breaks before the dash and before the guillemets are kept.
    QTest::newRow("dialogue lines with a dash or guillemets start afresh")
        << u"La donnina andò dal Commissario e gli disse:\n— Una mosca m'ha mangiato la "
           "frittata\n«Prendete questa mazza»\n"_s
        << always
        << QStringList{u"La donnina andò dal Commissario e gli disse:"_s,
                       u"— Una mosca m'ha mangiato la frittata"_s, u"«Prendete questa mazza»"_s};
    // The heading has no full stop. If its line break were joined, it would be read as the
    // beginning of the first sentence; the break before "della moglie" is still joined.
    QTest::newRow("a heading in capitals stays on its own")
        << u"CAPITOLO I\nIl signor Morandi potè riaversi dal colpo provato per la morte\n"
           "della moglie.\n"_s
        << always
        << QStringList{u"CAPITOLO I"_s,
                       u"Il signor Morandi potè riaversi dal colpo provato per la morte "
                       "della moglie"_s};
    // The question mark and the closing guillemet could end a paragraph, but "disse" in lower case
    // shows that the sentence goes on.
    QTest::newRow("a question goes on when the next line is in lower case")
        << u"«Dove ho a andare a farmi medicare?»\ndisse il topo al gallo che lo guardava.\n"_s
        << always
        << QStringList{u"«Dove ho a andare a farmi medicare?» disse il topo al gallo che lo "
                       "guardava"_s};
    // The counterpart of the row above: after the exclamation mark a capital follows, so the line
    // break stays. It is also what separates the sentences, since the mark itself is not a
    // delimiter.
    QTest::newRow("an exclamation before a capital ends the line")
        << u"Aspetta, aspetta!\nIl topo corse via.\n"_s << always
        << QStringList{u"Aspetta, aspetta!"_s, u"Il topo corse via"_s};
    const QString verse = u"Nel mezzo del cammin di nostra vita\nmi ritrovai per una selva "
                          "oscura,\nché la diritta via era smarrita.\n"_s;
    // Verse and wrapped prose both break in the middle of a phrase. The same three lines are used
    // with both modes: here they are left alone, and in the next row they become one sentence.
    QTest::newRow("automatic: short lines of verse stay lines")
        << verse << automatic
        << QStringList{u"Nel mezzo del cammin di nostra vita"_s,
                       u"mi ritrovai per una selva oscura,"_s,
                       u"ché la diritta via era smarrita"_s};
    QTest::newRow("always: verse is read as running text")
        << verse << always
        << QStringList{u"Nel mezzo del cammin di nostra vita mi ritrovai per una selva oscura, "
                       "ché la diritta via era smarrita"_s};
    // The third line ends on a guillemet without a full stop, so its line break must survive or it
    // would run into the last sentence.
    QTest::newRow("a text typed one paragraph per line is read as written")
        << u"Sulla punta di un'isola c'era un faro.\nOgni sera il faro accendeva la luce.\n"
           "La luce girava lenta e diceva alle barche: «Di qua ci sono gli scogli»\n"
           "Una sera arrivò una nuvola.\n"_s
        << automatic
        << QStringList{u"Sulla punta di un'isola c'era un faro"_s,
                       u"Ogni sera il faro accendeva la luce"_s,
                       u"La luce girava lenta e diceva alle barche: «Di qua ci sono gli scogli»"_s,
                       u"Una sera arrivò una nuvola"_s};
    // A wrapped page, then a poem whose lines are long enough to be joined as wrapped prose.
    const QString page =
        u"Il signor Morandi potè riaversi dal colpo provato per la morte della\n"
        "moglie solo dopo molti mesi, quando la casa tornò a riempirsi di voci\n"
        "e di risa, e i ragazzi ricominciarono a studiare con un po' di voglia.\n\n"_s;
    // The page makes the text as a whole look wrapped, so the poem has to be recognised on its
    // own. Each of its lines begins with a capital, and the first two end on a comma, so only
    // their line breaks keep them apart.
    QTest::newRow("a poem with long lines is read line by line")
        << page + u"Sulla collina il vento porta le voci lontane,\n"
                  "Canta la rondine al sole che scalda la pietra,\n"
                  "E nella valle risponde l'eco delle campane.\n"_s
        << automatic
        << QStringList{u"Il signor Morandi potè riaversi dal colpo provato per la morte della "
                       "moglie solo dopo molti mesi, quando la casa tornò a riempirsi di voci "
                       "e di risa, e i ragazzi ricominciarono a studiare con un po' di voglia"_s,
                       u"Sulla collina il vento porta le voci lontane,"_s,
                       u"Canta la rondine al sole che scalda la pietra,"_s,
                       u"E nella valle risponde l'eco delle campane"_s};
    // Both lines begin with a capital here as well, the second one by chance with a name. Capitals
    // alone must therefore not turn a paragraph into verse.
    QTest::newRow("a prose paragraph of capitalised lines is still joined")
        << page + u"Maria si mise il cappello e uscì assieme ad Elisa, seguita da Carlo e\n"
                  "Damiati che le aspettavano sulla porta con la carrozza già pronta.\n"_s
        << automatic
        << QStringList{u"Il signor Morandi potè riaversi dal colpo provato per la morte della "
                       "moglie solo dopo molti mesi, quando la casa tornò a riempirsi di voci "
                       "e di risa, e i ragazzi ricominciarono a studiare con un po' di voglia"_s,
                       u"Maria si mise il cappello e uscì assieme ad Elisa, seguita da Carlo e "
                       "Damiati che le aspettavano sulla porta con la carrozza già pronta"_s};
    // Full stops are delimiters, but the smart rules keep these three inside the sentence because
    // lower case follows them once the lines are joined.
    QTest::newRow("a suspension at the end of a line goes on in lower case")
        << u"E poi...\ne poi, ho commesso un errore.\n"_s << always
        << QStringList{u"E poi... e poi, ho commesso un errore"_s};
    // The second line begins with dashes like a new speech, but a lower-case word follows them, so
    // it continues the first. The dashes stay in the text.
    QTest::newRow("a dialogue tag on the next line goes on")
        << u"--Però in villa ci andiamo, non è vero, Maria? chiese colla sua\n"
           "--grazietta Giannina.\n"_s
        << always
        << QStringList{u"--Però in villa ci andiamo, non è vero, Maria? chiese colla sua "
                       "--grazietta Giannina"_s};
    // A line ending on a full stop before a capital looks like the end of a paragraph. The joiner
    // has to join it all the same, and the smart rules then have to keep "Sig." and "Rossi" in one
    // sentence.
    QTest::newRow("a title wrapped before its name keeps the name, with the smart rules")
        << u"Il giorno dopo, di buon mattino, andarono insieme a trovare il Sig.\n"
           "Rossi che abitava in fondo alla strada, vicino alla chiesa del paese.\n"_s
        << always
        << QStringList{u"Il giorno dopo, di buon mattino, andarono insieme a trovare il Sig. "
                       "Rossi che abitava in fondo alla strada, vicino alla chiesa del paese"_s};
}

void TestParagraphJoiner::smallTextsAreReadAsAReaderWould()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QStringList, sentences);
    QCOMPARE(sentencesOf(text, static_cast<ParagraphMode>(mode)), sentences);
}

void TestParagraphJoiner::wrappedBooksReadAsSentences_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("lineSentences");   // paragraph mode never, smart rules
    QTest::addColumn<int>("joinedSentences"); // paragraph mode automatic, smart rules

    // The counts are exact, so a change to the joiner, to the smart rules or to a text in the test
    // data shifts them. The files differ in encoding and line ends, which the reader has to handle
    // before the joiner sees the text.
    QTest::newRow("a short Windows-1252 tale")
        << u"texts/fiaba_la_frittatina__novellaja_XXXVIII.cp1252-crlf.txt"_s << 20 << 10;
    QTest::newRow("a UTF-8 tale with a byte-order mark")
        << u"texts/fiaba_il_topo__novellaja_XLI.utf8bom-crlf.txt"_s << 41 << 19;
    QTest::newRow("a UTF-8 tale with LF lines")
        << u"texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s << 160 << 74;
    QTest::newRow("a story with curly apostrophes and dashes")
        << u"texts/racconto_passeri_in_fuga__gaie_farandole_IX.cp1252-crlf.txt"_s << 333 << 195;
    QTest::newRow("a whole book of stories")
        << u"texts/piccoli_eroi__cordelia__pg22503.cp1252-crlf.txt"_s << 5732 << 2336;
}

void TestParagraphJoiner::wrappedBooksReadAsSentences()
{
    QFETCH(QString, file);
    QFETCH(int, lineSentences);
    QFETCH(int, joinedSentences);
    const std::optional<QString> text = ReadTextFile(testData(file));
    // A failed check returns from the test, so the text is not dereferenced below when the file
    // cannot be read.
    QVERIFY2(text.has_value(), qPrintable(file));
    QVERIFY(ParagraphJoiner::measure(*text).hardWrapped);

    const QStringList lines = sentencesOf(*text, ParagraphMode::Never);
    const QStringList joined = sentencesOf(*text, ParagraphMode::Automatic);
    QCOMPARE(lines.size(), lineSentences);
    QCOMPARE(joined.size(), joinedSentences);
    // Read line by line, many sentences stop in the middle of a phrase; joined, next to none.
    QVERIFY2(brokenPhrases(lines) * 5 > lines.size(), qPrintable(file));
    // At most one sentence in fifty may still break off: none of the 10 in the shortest tale, at
    // most 46 of the 2336 in the book. The check before it asks for more than one in five.
    // Multiplying avoids the rounding of an integer division.
    QVERIFY2(brokenPhrases(joined) * 50 <= joined.size(),
             qPrintable(u"%1 of %2"_s.arg(brokenPhrases(joined)).arg(joined.size())));
    // Every word is still read, once: only line breaks turned into blanks (and full stops kept
    // inside the sentences that the smart rules join across a former line break).
    const auto words = [](const QStringList& sentences) {
        // Joining without a separator removes the sentence borders, which differ between the two
        // modes. What remains must be the same characters in the same order, so a lost, doubled or
        // moved line shows up.
        return sentences.join(QString()).remove(u' ').remove(u'.');
    };
    QCOMPARE(words(joined), words(lines));
}

void TestParagraphJoiner::samplesAreReadAsBefore_data()
{
    QTest::addColumn<QString>("path");
    const QDir samples(QStringLiteral(FAVOLINO_SOURCE_DIR) + u"/samples"_s);
    const QStringList files = samples.entryList({u"*.txt"_s}, QDir::Files, QDir::Name);
    // A missing or empty folder fails here instead of leaving the test without a row to run.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files)
        QTest::newRow(qPrintable(file)) << samples.filePath(file);
}

void TestParagraphJoiner::samplesAreReadAsBefore()
{
    QFETCH(QString, path);
    const std::optional<QString> text = ReadTextFile(path);
    QVERIFY(text.has_value());
    QVERIFY(!ParagraphJoiner::measure(*text).hardWrapped);
    const QStringList before = sentencesOf(*text, ParagraphMode::Never);
    QCOMPARE(sentencesOf(*text, ParagraphMode::Automatic), before);
    // Even when joining is asked for, these texts must come out unchanged, because their line
    // breaks stand where a paragraph ends.
    QCOMPARE(sentencesOf(*text, ParagraphMode::Always), before);
}

void TestParagraphJoiner::theSeekBarFollowsTheJoinedSentences()
{
    const QString path = testData(u"texts/fiaba_l_orco__novellaja_I.utf8-lf-noeol.txt"_s);
    const PreparedText prepared = PrepareText(ReadTextFile, path, sentenceDelimiters,
                                              SplittingRules::Smart, ParagraphMode::Automatic);
    QVERIFY(prepared.readable);
    const ReadingScript& script = prepared.script;
    // The same number as the joined count for this tale in wrappedBooksReadAsSentences_data; the
    // two have to change together.
    QCOMPARE(script.SpeechScript.size(), 74);
    QCOMPARE(script.CumulativeLength.size(), script.SpeechScript.size());
    // The bar reaches its end with the last sentence: the text measured is the joined one.
    qsizetype delimiters = 0;
    // The joined text is built a second time here, apart from PrepareText, so that its lengths can
    // be checked against a separate count.
    const QString joined =
        ParagraphJoiner::textToSplit(*ReadTextFile(path), ParagraphMode::Automatic);
    QCOMPARE(prepared.textLength, joined.size());
    for (const QChar c : joined)
        delimiters += sentenceDelimiters.contains(c) ? 1 : 0;
    qsizetype digits = 0;
    // The number of each sentence counts in the cumulative length with its digits: for 74
    // sentences that is 9 times 1 plus 65 times 2, or 139.
    for (int n = 1; n <= script.SpeechScript.size(); ++n)
        digits += QString::number(n).size();
    // Full stops that the smart rules keep inside a sentence ("il cavolo...»—e gli fa") count.
    qsizetype kept = 0;
    for (const QString& entry : script.SpeechScript) {
        for (const QChar c : SentenceOfEntry(entry))
            kept += sentenceDelimiters.contains(c) ? 1 : 0;
    }
    // The total is the joined text without its delimiters, plus those kept inside sentences, plus
    // the digits of the numbers. For "Uno. Due." this would be 9 - 2 + 0 + 2 = 9.
    QCOMPARE(script.CumulativeLength.last(), joined.size() - delimiters + kept + digits);
    // Each sentence has to move the bar forward, so no two of them may share a position.
    for (qsizetype i = 1; i < script.CumulativeLength.size(); ++i)
        QVERIFY(script.CumulativeLength.at(i) > script.CumulativeLength.at(i - 1));
}

void TestParagraphJoiner::neverLeavesTheTextAsItIs()
{
    const QString text = wrappedTale;
    const QString same = ParagraphJoiner::textToSplit(text, ParagraphMode::Never);
    // A copy would pass this comparison too, so the addresses are compared as well. constData()
    // does not detach, so asking for them does not itself cause a copy.
    QCOMPARE(same, text);
    QCOMPARE(same.constData(), text.constData()); // shared, not copied
}

QTEST_GUILESS_MAIN(TestParagraphJoiner)
#include "tst_ParagraphJoiner.moc"
