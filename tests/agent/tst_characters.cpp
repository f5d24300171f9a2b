// SPDX-License-Identifier: GPL-3.0-or-later
#include "ManualAnimationClock.h"
#include "agent/animation/CharacterAnimator.h"
#include "agent/character/AnimationEvaluator.h"
#include "agent/character/CharacterFile.h"
#include "agent/character/CharacterPose.h"
#include "agent/speech/EspeakSynthesizer.h"
#include "agent/speech/VoiceSettings.h"

#include <QHash>
#include <QSvgRenderer>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace {

// These names select the files to load, serve as keys into the three hashes filled by initTestCase
// and make the rows of most tests. loadsAndPassesValidation_data spells its rows out by hand, so a
// new name must be added there as well.
const QStringList kCharacterNames{u"Merlin"_s, u"Peedy"_s, u"Genie"_s, u"Robby"_s};

// A character may define further animations; those are not named here but are still played by
// everyAnimationPlaysInsideTheBoxAndEndsAtRest, which takes its rows from the loaded files.
const QStringList kRequiredAnimations{u"Show"_s,    u"Hide"_s, u"RestPose"_s,    u"Read"_s,
                                      u"Greet"_s,   u"Wave"_s, u"GestureLeft"_s, u"GestureDown"_s,
                                      u"Decline"_s, u"Move"_s, u"Idle"_s,        u"Blink"_s};

// A tale's first sentence, with accents and an apostrophe, as the program reads them.
const QString kSentence =
    u"C'era una volta, in un paese lontano, una bambina che sapeva parlare con gli uccelli "
    u"e con le farfalle; tutti la chiamavano Perlà."_s;

// A part may poke out of the window by a stroke's width; more than this would look cut off.
constexpr double kOverhangUnits = 3.0;
// Animation time between two sampled poses. An animation of 1000 ms is checked at 0, 10, ... 1000,
// which makes 101 poses.
constexpr int kStepMs = 10;

// The macro is joined to the text beside it by the preprocessor, so the build must define it as a
// quoted string literal. "Merlin" gives <source dir>/characters/Merlin.fav.
QString characterPath(const QString& name)
{
    return QStringLiteral(FAVOLINO_SOURCE_DIR "/characters/") + name + u".fav"_s;
}

// Carries the voice from the character file over to the synthesizer's settings, so that the speech
// tests measure what the file asks for. Fields not set here keep the defaults of VoiceSettings.
VoiceSettings voiceOf(const CharacterDefinition& character)
{
    VoiceSettings voice;
    voice.variant = character.voice.variant;
    voice.rate = character.voice.rate;
    voice.pitch = character.voice.pitch;
    voice.range = character.voice.range;
    return voice;
}

// Where each drawing of the art lies in the figure's SVG coordinates, before any movement.
class ArtBounds
{
public:
    // Parses the character's whole SVG, so a test makes one instance and reuses it for all its
    // poses. The cache is keyed by element id alone, which means an instance must not be shared
    // between characters.
    explicit ArtBounds(const CharacterDefinition& character) : m_svg(character.svg) {}

    // Looks in the cache first, because the tests ask for the same few drawings at every time
    // step. Filling the cache is also why this method is not const.
    QRectF of(const QString& elementId)
    {
        auto found = m_cache.constFind(elementId);
        if (found != m_cache.constEnd())
            return *found;
        // boundsOnElement leaves out the transforms of the enclosing SVG groups, and
        // transformForElement supplies exactly those. Without the mapping, a drawing inside a
        // moved group would be reported in the wrong place.
        const QRectF bounds =
            m_svg.transformForElement(elementId).mapRect(m_svg.boundsOnElement(elementId));
        return *m_cache.insert(elementId, bounds);
    }

private:
    QSvgRenderer m_svg;
    QHash<QString, QRectF> m_cache;
};

// Bounds of a part as posed: the drawing for its current state is looked up in the art and then
// moved by the part's world transform.
QRectF worldBounds(const CharacterDefinition& character, const CharacterPose& pose, ArtBounds& art,
                   qsizetype part)
{
    const CharacterPart& rigPart = character.parts.at(part);
    // The state is held within the list of drawings before it is used as an index. With three
    // drawings, state 5 becomes 2 and state -1 becomes 0.
    const int state = std::clamp(pose.part(part).state, 0, int(rigPart.elementIds.size()) - 1);
    return pose.worldTransform(character, part).mapRect(art.of(rigPart.elementIds.at(state)));
}

// How much further to the right than at rest the visible parts of a pose reach, at most.
double furthestReachToTheRight(const CharacterDefinition& character, const CharacterPose& pose,
                               ArtBounds& art)
{
    const CharacterPose rest = CharacterPose::atRest(character);
    double reach = 0.0;
    // Part 0 is the figure as a whole, so the loop starts at the first part after it.
    for (qsizetype part = 1; part < character.parts.size(); ++part) {
        if (pose.worldOpacity(character, part) > 0.1) {
            // Compares right edges part by part, so a part that is simply wide gains nothing. An
            // edge at 100 at rest and at 125 in the pose gives 25; a part that moves left gives a
            // negative number, which cannot lower the result below 0.
            reach = std::max(reach, worldBounds(character, pose, art, part).right() -
                                        worldBounds(character, rest, art, part).right());
        }
    }
    return reach;
}

// Movement values pass through floating-point arithmetic, so they are compared with a small
// tolerance, while the state is an index and must match exactly. Rotations are compared as plain
// numbers: a full turn does not count as equal to no turn.
bool samePartPose(const PartPose& a, const PartPose& b)
{
    const auto near = [](double x, double y) { return std::abs(x - y) < 1e-6; };
    return near(a.dx, b.dx) && near(a.dy, b.dy) && near(a.rotate, b.rotate) &&
           near(a.scaleX, b.scaleX) && near(a.scaleY, b.scaleY) && near(a.opacity, b.opacity) &&
           a.state == b.state;
}

// Parts of `pose` that are not at rest, by name; empty when the whole pose is at rest.
QStringList partsAwayFromRest(const CharacterDefinition& character, const CharacterPose& pose,
                              bool ignoreFigure)
{
    const CharacterPose rest = CharacterPose::atRest(character);
    QStringList away;
    // Hide leaves the figure itself faded out, so its caller skips index 0 and asks only about the
    // parts from 1 upwards.
    for (qsizetype part = ignoreFigure ? 1 : 0; part < character.parts.size(); ++part) {
        if (!samePartPose(pose.part(part), rest.part(part)))
            away.append(character.parts.at(part).id);
    }
    return away;
}

// Pitches are in Hz. All fields stay 0 when no voiced frame was found, so voicedFrames tells
// whether the other three mean anything.
struct PitchSummary
{
    double median = 0.0;
    double low = 0.0;  // 10th percentile
    double high = 0.0; // 90th percentile
    int voicedFrames = 0;
};

// Fundamental frequency by normalised autocorrelation over 30 ms frames, every 20 ms, of the
// frames loud enough to be speech and periodic enough to be voiced (60..500 Hz).
PitchSummary estimatePitch(const QList<qint16>& samples, int sampleRate)
{
    // Durations and pitch limits turned into sample counts, rounded down. At 22050 Hz a frame is
    // 661 samples, the hop 441, and the lags run from 44 (500 Hz) to 367 (60 Hz): the highest
    // pitch has the shortest lag.
    const int frame = sampleRate * 30 / 1000;
    const int hop = sampleRate * 20 / 1000;
    const int minLag = sampleRate / 500;
    const int maxLag = sampleRate / 60;
    const qint16* data = samples.constData();
    // Running sums of squares give any window's energy at once.
    std::vector<double> squares(size_t(samples.size()) + 1, 0.0);
    // Entry i holds the sum of the squares before sample i, hence the extra element at the end.
    // Samples 3 and 4 give 0, 9, 25, and the energy of the second sample alone is 25 - 9 = 16.
    for (qsizetype i = 0; i < samples.size(); ++i)
        squares[size_t(i) + 1] = squares[size_t(i)] + double(data[i]) * data[i];
    const auto energy = [&](qsizetype start, int length) {
        return squares[size_t(start + length)] - squares[size_t(start)];
    };

    // The loudest frame is found in a pass of its own, because the loudness limit below is
    // relative to it. Both passes use the same loop condition, which leaves room after the frame
    // for the longest shift, maxLag + 1; a recording too short for that gives no frames at all.
    double loudest = 0.0;
    for (qsizetype start = 0; start + frame + maxLag + 1 < samples.size(); start += hop)
        loudest = std::max(loudest, energy(start, frame));

    QList<double> pitches;
    // Indexed directly by lag up to maxLag + 1, so it needs maxLag + 2 elements. It is reused
    // between frames, and every entry read later is rewritten first.
    std::vector<double> correlation(size_t(maxLag) + 2, 0.0);
    for (qsizetype start = 0; start + frame + maxLag + 1 < samples.size(); start += hop) {
        const double e0 = energy(start, frame);
        // Skips frames with less than 2% of the loudest energy, which is about 14% of its
        // amplitude. In a fully silent recording both sides are 0 and the frame goes on, to be
        // dropped by the periodicity limit instead.
        if (e0 < 0.02 * loudest)
            continue;
        const qint16* window = data + start;
        double best = 0.0;
        // Goes one lag past the range so that the peak search can look at the right-hand neighbour
        // of maxLag. That extra lag is kept out of `best`, since its pitch lies outside the range.
        for (int lag = minLag; lag <= maxLag + 1; ++lag) {
            double product = 0.0;
            for (int k = 0; k < frame; ++k)
                product += double(window[k]) * window[k + lag];
            // Dividing by the energies of both windows makes the result independent of loudness:
            // close to 1 when the signal repeats after this lag, whatever its volume. The added
            // 1.0 prevents a division by zero in silence.
            correlation[size_t(lag)] = product / std::sqrt(e0 * energy(start + lag, frame) + 1.0);
            if (lag <= maxLag)
                best = std::max(best, correlation[size_t(lag)]);
        }
        // No lag matches well enough, as happens with hissing consonants and noise, so the frame
        // is not counted as voiced.
        if (best < 0.6)
            continue;
        // The first strong peak, so that a period's double is not taken for the period.
        for (int lag = minLag + 1; lag <= maxLag; ++lag) {
            const double r = correlation[size_t(lag)];
            // A sound with a period of 100 samples also matches at 200 and 300, with nearly the
            // same strength. Taking the first local peak within 90% of the best gives lag 100, or
            // 220.5 Hz at 22050 Hz; the plain maximum might have given 110 Hz.
            if (r >= 0.9 * best && r >= correlation[size_t(lag) - 1] &&
                r >= correlation[size_t(lag) + 1]) {
                pitches.append(double(sampleRate) / lag);
                break;
            }
        }
    }
    PitchSummary summary;
    summary.voicedFrames = int(pitches.size());
    // Must come before the percentiles, which would otherwise index into an empty list.
    if (pitches.isEmpty())
        return summary;
    std::sort(pitches.begin(), pitches.end());
    // Picks a value from the sorted list without interpolating, rounding the index down. With 11
    // pitches, the fractions 0.1, 0.5 and 0.9 give the indexes 1, 5 and 9. Using percentiles keeps
    // a few misjudged frames from setting the low and high ends.
    const auto at = [&](double fraction) {
        return pitches.at(qsizetype(fraction * double(pitches.size() - 1)));
    };
    summary.median = at(0.5);
    summary.low = at(0.1);
    summary.high = at(0.9);
    return summary;
}

// Root mean square of the samples, on the 16-bit scale. The squares are summed as doubles because
// an int would overflow after a few loud samples. No samples count as silence, 0.0.
double rms(const QList<qint16>& samples)
{
    double sum = 0.0;
    for (qint16 sample : samples)
        sum += double(sample) * sample;
    return samples.isEmpty() ? 0.0 : std::sqrt(sum / double(samples.size()));
}

} // namespace

// The four characters shipped with the program: their files load and validate, every
// animation plays inside the character's window and comes back to rest, the gestures and the
// book do what the reading needs, and each voice speaks Italian in a voice of its own.
class TestCharacters : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot before the others and runs none of them if it fails, so they can
    // rely on the hashes being filled.
    void initTestCase();
    // Qt Test pairs a slot with its rows by the _data suffix, so the two names must be changed
    // together.
    void loadsAndPassesValidation_data();
    void loadsAndPassesValidation();
    void everyAnimationPlaysInsideTheBoxAndEndsAtRest_data();
    void everyAnimationPlaysInsideTheBoxAndEndsAtRest();
    void theBookAppearsOnlyWhileReading_data();
    void theBookAppearsOnlyWhileReading();
    void gestureLeftReachesTowardsTheViewersRight_data();
    void gestureLeftReachesTowardsTheViewersRight();
    void blinkClosesAndReopensTheEyes_data();
    void blinkClosesAndReopensTheEyes();
    void aBlinkWhileReadingLooksBackDown_data();
    void aBlinkWhileReadingLooksBackDown();
    void eachVoiceSpeaksTheSentenceAudibly_data();
    void eachVoiceSpeaksTheSentenceAudibly();
    void theFourVoicesHaveDistinctPitches();
    void onlyTheRobotSpeaksOnOneNote();

private:
    // The three hashes share the character's name as key. They are filled once by initTestCase,
    // because synthesis and pitch analysis are too much work to repeat for each row; the tests
    // only read the entries.
    QHash<QString, CharacterDefinition> m_characters;
    QHash<QString, SynthesizedSpeech> m_speech;
    QHash<QString, PitchSummary> m_pitch;
};

void TestCharacters::initTestCase()
{
    EspeakSynthesizer synthesizer;
    QVERIFY2(synthesizer.isAvailable(), "espeak-ng has no Italian voice data");
    // Each character is loaded, spoken and measured in turn. A file that fails to load ends the
    // whole run here, with the loader's own message.
    for (const QString& name : kCharacterNames) {
        QString error;
        std::optional<CharacterDefinition> character =
            loadCharacterFile(characterPath(name), &error);
        QVERIFY2(character, qPrintable(error));
        m_characters.insert(name, *character);
        SynthesizedSpeech speech = synthesizer.synthesize(kSentence, voiceOf(*character));
        m_pitch.insert(name, estimatePitch(speech.samples, speech.sampleRate));
        // The speech is moved away here, so its pitch has to be estimated before this line, and
        // the log below reads the samples back from the hash.
        m_speech.insert(name, std::move(speech));
        qInfo("%s: voice %s rate %d pitch %d range %d, median pitch %.1f Hz (10%%: %.1f, 90%%: "
              "%.1f), %.2f s",
              qPrintable(name), qPrintable(character->voice.variant), character->voice.rate,
              character->voice.pitch, character->voice.range, m_pitch.value(name).median,
              m_pitch.value(name).low, m_pitch.value(name).high,
              double(m_speech.value(name).samples.size()) / m_speech.value(name).sampleRate);
    }
}

void TestCharacters::loadsAndPassesValidation_data()
{
    // The column's name and type must match the QFETCH in the test, which looks them up at run
    // time.
    QTest::addColumn<QString>("name");
    QTest::newRow("Merlin the wizard loads") << u"Merlin"_s;
    QTest::newRow("Peedy the parrot loads") << u"Peedy"_s;
    QTest::newRow("Genie the genie loads") << u"Genie"_s;
    QTest::newRow("Robby the robot loads") << u"Robby"_s;
}

void TestCharacters::loadsAndPassesValidation()
{
    QFETCH(QString, name);
    QString error;
    // Loads the file afresh instead of using the stored definition, so this test covers the loader
    // by itself.
    const std::optional<CharacterDefinition> character =
        loadCharacterFile(characterPath(name), &error);
    QVERIFY2(character, qPrintable(error));
    QCOMPARE(character->name, name);
    QVERIFY(!character->voice.variant.isEmpty());
    // Small enough to stand in front of the main window's 177 x 209 backdrop from (25, 50).
    QVERIFY(character->size.width() <= 152);
    QVERIFY(character->size.height() <= 160);
    for (const QString& animation : kRequiredAnimations)
        QVERIFY2(character->animation(animation), qPrintable(animation));

    // Index 0 is the whole figure, so a mouth or eyes part must come after it.
    QVERIFY(character->mouthPart > 0);
    const CharacterPart& mouth = character->parts.at(character->mouthPart);
    // State 0 has to be the resting drawing. value(0) returns an empty string for a part without
    // named states, so the comparison fails cleanly instead of reading past the list.
    QCOMPARE(mouth.stateNames.value(0), u"rest"_s);
    for (const QString& state : {u"small"_s, u"open"_s, u"wide"_s})
        QVERIFY2(mouth.stateNames.contains(state), qPrintable(state));
    QVERIFY(character->eyesPart > 0);
    const CharacterPart& eyes = character->parts.at(character->eyesPart);
    QCOMPARE(eyes.stateNames.value(0), u"open"_s);
    QVERIFY(eyes.stateNames.contains(u"closed"_s));
}

void TestCharacters::everyAnimationPlaysInsideTheBoxAndEndsAtRest_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("animation");
    // The rows come from the loaded files, so an animation added to a character is tested without
    // any change here. This works because initTestCase has already run when Qt Test asks for the
    // rows.
    for (const QString& name : kCharacterNames) {
        for (const CharacterAnimation& animation : m_characters.value(name).animations) {
            const QString row = u"%1 plays %2"_s.arg(name, animation.name);
            QTest::newRow(qPrintable(row)) << name << animation.name;
        }
    }
}

void TestCharacters::everyAnimationPlaysInsideTheBoxAndEndsAtRest()
{
    QFETCH(QString, name);
    QFETCH(QString, animation);
    const CharacterDefinition& character = m_characters[name];
    const CharacterAnimation* played = character.animation(animation);
    QVERIFY(played);
    QVERIFY(played->durationMs > 0);
    ArtBounds art(character);
    // Negative left and top offsets with positive right and bottom ones grow the box by 3 units on
    // every side.
    const QRectF allowed = character.viewBox.adjusted(-kOverhangUnits, -kOverhangUnits,
                                                      kOverhangUnits, kOverhangUnits);

    for (int ms = 0; ms <= played->durationMs; ms += kStepMs) {
        const CharacterPose pose = AnimationEvaluator::evaluate(character, *played, ms);
        for (qsizetype part = 1; part < character.parts.size(); ++part) {
            // Nearly transparent parts may lie anywhere, as nobody would see them cut off.
            if (pose.worldOpacity(character, part) < 0.1)
                continue;
            const QRectF bounds = worldBounds(character, pose, art, part);
            if (!allowed.contains(bounds)) {
                const QString message =
                    u"at %1 ms %2 is at (%3, %4, %5 x %6), outside the box"_s.arg(ms)
                        .arg(character.parts.at(part).id)
                        .arg(bounds.x(), 0, 'f', 1)
                        .arg(bounds.y(), 0, 'f', 1)
                        .arg(bounds.width(), 0, 'f', 1)
                        .arg(bounds.height(), 0, 'f', 1);
                QFAIL(qPrintable(message));
            }
        }
    }

    // Evaluated separately because the duration need not be a multiple of the step: with 405 ms
    // the loop above stops at 400.
    const CharacterPose last = AnimationEvaluator::evaluate(character, *played, played->durationMs);
    const bool hides = animation.compare(u"Hide"_s, Qt::CaseInsensitive) == 0;
    if (hides)
        QCOMPARE(last.worldOpacity(character, 0), 0.0);
    // For Hide the figure is left out, having just been checked for full transparency, but its
    // other parts must still be back at rest so that nothing is out of place when it is shown
    // again.
    const QStringList away = partsAwayFromRest(character, last, hides);
    // Read holds its last frame on purpose (the open book while speaking).
    if (!played->holdsLastPose)
        QVERIFY2(away.isEmpty(), qPrintable(u"not back at rest: "_s + away.join(u", "_s)));

    // Everything but the entrance starts from rest, so one animation blends into the next.
    if (animation.compare(u"Show"_s, Qt::CaseInsensitive) != 0) {
        const CharacterPose first = AnimationEvaluator::evaluate(character, *played, 0);
        // The figure is included here even for Hide, which has to begin fully visible and unmoved.
        const QStringList moved = partsAwayFromRest(character, first, false);
        QVERIFY2(moved.isEmpty(), qPrintable(u"does not start at rest: "_s + moved.join(u", "_s)));
    }
}

void TestCharacters::theBookAppearsOnlyWhileReading_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : kCharacterNames)
        QTest::newRow(qPrintable(name + u" opens a book to read"_s)) << name;
}

void TestCharacters::theBookAppearsOnlyWhileReading()
{
    QFETCH(QString, name);
    const CharacterDefinition& character = m_characters[name];
    const int book = character.partIndex(u"book"_s);
    QVERIFY(book > 0);
    ArtBounds art(character);
    const CharacterPose rest = CharacterPose::atRest(character);
    // At rest the book is put away: its drawing is an invisible dot.
    QVERIFY(worldBounds(character, rest, art, book).width() < 2.0);

    // Read ends with the book open and holds that pose while the character speaks.
    const CharacterAnimation* read = character.animation(u"Read"_s);
    QVERIFY(read);
    QVERIFY(read->holdsLastPose);
    // The pose at the full duration is the one that Read holds.
    const CharacterPose reading = AnimationEvaluator::evaluate(character, *read, read->durationMs);
    QCOMPARE(reading.worldOpacity(character, book), 1.0);
    const QRectF open = worldBounds(character, reading, art, book);
    QVERIFY2(open.width() > 40.0, "the open book is too small to see");
    // Held in front of the body, not beside it.
    QVERIFY(std::abs(open.center().x() - character.viewBox.center().x()) < 10.0);

    for (const CharacterAnimation& other : character.animations) {
        if (other.name == read->name)
            continue;
        // Only Hide may end out of the rest pose: a held gesture would freeze the character.
        QVERIFY2(!other.holdsLastPose, qPrintable(other.name));
        // The size is tested at every step, whatever the opacity, so the book must stay a dot
        // throughout and not merely be faded out.
        for (int ms = 0; ms <= other.durationMs; ms += kStepMs) {
            const CharacterPose pose = AnimationEvaluator::evaluate(character, other, ms);
            QVERIFY2(worldBounds(character, pose, art, book).width() < 2.0, qPrintable(other.name));
        }
    }
}

void TestCharacters::gestureLeftReachesTowardsTheViewersRight_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : kCharacterNames)
        QTest::newRow(qPrintable(name + u" points at the file list"_s)) << name;
}

void TestCharacters::gestureLeftReachesTowardsTheViewersRight()
{
    QFETCH(QString, name);
    const CharacterDefinition& character = m_characters[name];
    ArtBounds art(character);
    const CharacterAnimation* gesture = character.animation(u"GestureLeft"_s);
    QVERIFY(gesture);
    // The gesture starts and ends at rest, so its middle is where the arm should be stretched out;
    // a gesture of 1200 ms is sampled at 600.
    const CharacterPose pointing =
        AnimationEvaluator::evaluate(character, *gesture, gesture->durationMs / 2);
    // The file list stands to the right of the character on the screen: an arm or a wing
    // stretches out that way while the figure itself stays where it is.
    const double reach = furthestReachToTheRight(character, pointing, art);
    QVERIFY2(reach > 20.0, qPrintable(u"reaches only %1 further right"_s.arg(reach)));
    // Without this check, a figure that slid to the right as a whole would pass the reach test
    // without pointing at anything.
    QVERIFY(samePartPose(pointing.part(0), PartPose()));
}

void TestCharacters::blinkClosesAndReopensTheEyes_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : kCharacterNames)
        QTest::newRow(qPrintable(name + u" blinks"_s)) << name;
}

void TestCharacters::blinkClosesAndReopensTheEyes()
{
    QFETCH(QString, name);
    const CharacterDefinition& character = m_characters[name];
    const CharacterAnimation* blink = character.animation(u"Blink"_s);
    QVERIFY(blink);
    QVERIFY(blink->durationMs <= 400);
    const int closed = character.parts.at(character.eyesPart).stateIndex(u"closed"_s);
    bool sawClosed = false;
    for (int ms = 0; ms <= blink->durationMs; ms += kStepMs) {
        const CharacterPose pose = AnimationEvaluator::evaluate(character, *blink, ms);
        // One sampled pose with closed eyes is enough. That they open again is covered by the test
        // that every animation ends at rest.
        sawClosed = sawClosed || pose.part(character.eyesPart).state == closed;
    }
    QVERIFY(sawClosed);
    // A blink plays over other animations: it must move nothing but the eyes.
    for (const AnimationTrack& track : blink->tracks)
        QCOMPARE(track.partIndex, character.eyesPart);
}

void TestCharacters::aBlinkWhileReadingLooksBackDown_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : kCharacterNames)
        QTest::newRow(qPrintable(name + u" blinks over the book"_s)) << name;
}

void TestCharacters::aBlinkWhileReadingLooksBackDown()
{
    QFETCH(QString, name);
    const CharacterDefinition& character = m_characters[name];
    const CharacterPart& eyes = character.parts.at(character.eyesPart);
    const int open = eyes.stateIndex(u"open"_s);
    const int closed = eyes.stateIndex(u"closed"_s);
    const int down = eyes.stateIndex(u"down"_s);
    // Only this state needs checking here, since loadsAndPassesValidation already demands "open"
    // and "closed".
    QVERIFY(down >= 0);
    // The animator is given a reference to the clock, so the clock is declared first and destroyed
    // last. Time moves only through advance(), which makes the sequence repeatable.
    ManualAnimationClock clock;
    CharacterAnimator animator(character, clock, 5);
    animator.setVisible(true);
    const CharacterAnimation* read = character.animation(u"Read"_s);
    animator.play(*read, false);
    // Goes 10 ms past the end of Read so that the animator has settled on the held pose before the
    // eyes are checked.
    clock.advance(read->durationMs + 10);
    QCOMPARE(animator.pose().part(character.eyesPart).state, down);

    // Blinks come every few seconds; the eyes close and look down again, never up.
    bool blinked = false;
    // Covers 12 seconds of clock time in steps of 10 ms, short enough to catch the eyes if they
    // open for a moment between closing and looking down.
    for (int ms = 0; ms < 12000; ms += 10) {
        clock.advance(10);
        const int state = animator.pose().part(character.eyesPart).state;
        QVERIFY2(state != open, qPrintable(u"eyes open at %1 ms"_s.arg(ms)));
        blinked = blinked || state == closed;
    }
    QVERIFY(blinked);
}

void TestCharacters::eachVoiceSpeaksTheSentenceAudibly_data()
{
    QTest::addColumn<QString>("name");
    for (const QString& name : kCharacterNames)
        QTest::newRow(qPrintable(name + u" reads the sentence aloud"_s)) << name;
}

void TestCharacters::eachVoiceSpeaksTheSentenceAudibly()
{
    QFETCH(QString, name);
    const CharacterDefinition& character = m_characters[name];
    const SynthesizedSpeech& speech = m_speech[name];
    QCOMPARE(speech.sampleRate, EspeakSynthesizer::sampleRate);
    const double seconds = double(speech.samples.size()) / speech.sampleRate;
    const double words = double(kSentence.split(u' ', Qt::SkipEmptyParts).size());
    // The rate is taken as words per minute. The sentence has 23 words, so at a rate of 150 it
    // should last 9.2 s, and anything between 4.6 and 23 s passes; the wide margin allows for
    // pauses and long words.
    const double expected = words * 60.0 / character.voice.rate;
    QVERIFY2(seconds > 0.5 * expected && seconds < 2.5 * expected,
             qPrintable(u"%1 s for about %2 s of words"_s.arg(seconds).arg(expected)));
    // About 3% of the 16-bit full scale.
    QVERIFY2(rms(speech.samples) > 1000.0, "too quiet to hear");
    const PitchSummary& pitch = m_pitch[name];
    // Frames start every 20 ms, about 50 a second, so roughly 30% of them must be voiced: over 150
    // of some 500 in 10 s.
    QVERIFY2(pitch.voicedFrames > int(seconds * 15), "hardly any voiced sound");
    QVERIFY(pitch.median > 60.0 && pitch.median < 400.0);
    QVERIFY(!speech.words.isEmpty());
}

void TestCharacters::theFourVoicesHaveDistinctPitches()
{
    for (qsizetype i = 0; i < kCharacterNames.size(); ++i) {
        // Starting at i + 1 compares each pair once and never a voice with itself.
        for (qsizetype j = i + 1; j < kCharacterNames.size(); ++j) {
            const double a = m_pitch.value(kCharacterNames.at(i)).median;
            const double b = m_pitch.value(kCharacterNames.at(j)).median;
            // Pitch is heard as a ratio, so the larger is divided by the smaller: 100 and 112 Hz
            // pass with 1.12, while 100 and 108 Hz fail.
            QVERIFY2(std::max(a, b) / std::min(a, b) > 1.1,
                     qPrintable(u"%1 %2 Hz and %3 %4 Hz sound alike"_s.arg(kCharacterNames.at(i))
                                    .arg(a)
                                    .arg(kCharacterNames.at(j))
                                    .arg(b)));
        }
    }
    // The wizard is the deepest and the parrot the highest.
    for (const QString& name : kCharacterNames) {
        // Equality has to be allowed, since the loop also compares Merlin and Peedy with
        // themselves.
        QVERIFY(m_pitch.value(u"Merlin"_s).median <= m_pitch.value(name).median);
        QVERIFY(m_pitch.value(u"Peedy"_s).median >= m_pitch.value(name).median);
    }
}

void TestCharacters::onlyTheRobotSpeaksOnOneNote()
{
    for (const QString& name : kCharacterNames) {
        const PitchSummary& pitch = m_pitch[name];
        // Ratio of the 90th to the 10th percentile, so it does not depend on how deep the voice
        // is. From 100 to 104 Hz gives 1.04, which passes as one note; the other voices must
        // exceed 1.1.
        const double spread = pitch.high / pitch.low;
        if (name == u"Robby"_s)
            QVERIFY2(spread < 1.05, qPrintable(u"Robby's pitch varies by %1"_s.arg(spread)));
        else
            QVERIFY2(spread > 1.1, qPrintable(name + u" sounds monotone"_s));
    }
}

// Supplies main(), which creates the application object and runs the slots. The moc include after
// it is needed because the Q_OBJECT class is declared in a .cpp file, and it must come after the
// class.
QTEST_MAIN(TestCharacters)
#include "tst_characters.moc"
