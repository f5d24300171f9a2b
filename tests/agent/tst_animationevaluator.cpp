// SPDX-License-Identifier: GPL-3.0-or-later
// Animation as arithmetic over time: key frames, easing, states, parents, and the pose drawn.

#include "agent/character/AnimationEvaluator.h"
#include "agent/character/CharacterDefinition.h"
#include "agent/character/CharacterFile.h"
#include "agent/character/CharacterRenderer.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// A figure with an arm (hung from the body) and a two-state face, and one animation:
// the arm goes to 90° by 1000 ms with the given easing, the body moves 10 units right by 500 ms,
// the face switches to "b" at 400 ms.
CharacterDefinition smallFigure(AnimationEasing easing)
{
    CharacterDefinition figure;
    figure.size = QSize(100, 100);
    figure.viewBox = QRectF(0, 0, 100, 100);
    CharacterPart whole;
    whole.id = u"character"_s;
    whole.pivot = QPointF(50, 100);
    CharacterPart body;
    body.id = u"body"_s;
    body.parentIndex = 0;
    body.pivot = QPointF(50, 50);
    CharacterPart arm;
    arm.id = u"arm"_s;
    arm.parentIndex = 1;
    arm.pivot = QPointF(60, 40);
    CharacterPart face;
    face.id = u"face"_s;
    face.parentIndex = 1;
    face.stateNames = {u"a"_s, u"b"_s};
    face.elementIds = {u"face-a"_s, u"face-b"_s};
    // The order here fixes the indices used everywhere else: 0 the whole figure, 1 the body, 2 the
    // arm, 3 the face. The parentIndex values above, the tracks below and the pose.part(n) calls
    // in the tests count on it, so a new part can only go at the end.
    figure.parts = {whole, body, arm, face};

    CharacterAnimation animation;
    animation.name = u"Test"_s;
    // The animation runs 200 ms past its last key at 1000 ms, which leaves room to check that
    // tracks hold their value before the end.
    animation.durationMs = 1200;
    AnimationTrack armTrack{2, {}};
    AnimationKey armStart;
    // This key keeps the rest values and only marks when the turn begins. Without it the arm would
    // start turning at 0 ms and the expected angles would all shift.
    armStart.atMs = 200;
    AnimationKey armEnd;
    armEnd.atMs = 1000;
    armEnd.rotate = 90;
    // The easing sits on the key that ends a stretch and shapes the way to it, here from 200 to
    // 1000 ms.
    armEnd.ease = easing;
    armTrack.keys = {armStart, armEnd};
    AnimationTrack bodyTrack{1, {}};
    AnimationKey bodyEnd;
    bodyEnd.atMs = 500;
    bodyEnd.dx = 10;
    // A single key with no starting key makes the body travel from rest at 0 ms. Its easing stays
    // at the default, and the expected shifts require that default to be linear.
    bodyTrack.keys = {bodyEnd};
    AnimationTrack faceTrack{3, {}};
    AnimationKey faceA;
    faceA.atMs = 0;
    AnimationKey faceB;
    faceB.atMs = 400;
    faceB.state = 1;
    faceTrack.keys = {faceA, faceB};
    animation.tracks = {armTrack, bodyTrack, faceTrack};
    figure.animations = {animation};
    return figure;
}

} // namespace

// The arithmetic is checked on the small figure, where each expected number can be worked out by
// hand. The last two tests use the Testina file, because carrying values over from earlier keys
// and drawing pixels need a real character file.
class TestAnimationEvaluator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The easing travels as an int, so the enum needs no metatype registration. The test casts it
    // back before building the figure.
    void valuesAtChosenTimes_data()
    {
        QTest::addColumn<int>("easing");
        QTest::addColumn<int>("ms");
        QTest::addColumn<double>("armTurn");
        QTest::addColumn<double>("bodyShift");
        QTest::addColumn<int>("faceState");
        const int linear = int(AnimationEasing::Linear);
        QTest::newRow("at the start everything is at rest") << linear << 0 << 0.0 << 0.0 << 0;
        // The arm is 50 ms into its 800 ms stretch, so 90 * 50 / 800 = 5.625. The body is half way
        // to its only key, so 10 * 250 / 500 = 5.
        QTest::newRow("before its first key a track travels from rest")
            << linear << 250 << 5.625 << 5.0 << 0;
        // This row and the next lie 1 ms apart to pin the moment of the switch. The arm is at 90 *
        // 199 / 800 = 22.3875 and the body at 10 * 399 / 500 = 7.98.
        QTest::newRow("a state holds until its key") << linear << 399 << 22.3875 << 7.98 << 0;
        QTest::newRow("a state switches exactly at its key") << linear << 400 << 22.5 << 8.0 << 1;
        QTest::newRow("half way between keys, linear") << linear << 600 << 45.0 << 10.0 << 1;
        QTest::newRow("after the last key a track holds") << linear << 1100 << 90.0 << 10.0 << 1;
        QTest::newRow("beyond the end the last frame stays") << linear << 5000 << 90.0 << 10.0 << 1;
        // A negative time must give the same pose as 0, not a turn or shift extrapolated
        // backwards.
        QTest::newRow("before the start is the start") << linear << -50 << 0.0 << 0.0 << 0;
        // At 600 ms the progress is 0.5. Easing in cubes it, so 0.125 * 90 = 11.25.
        QTest::newRow("easing in starts slowly")
            << int(AnimationEasing::In) << 600 << 11.25 << 10.0 << 1;
        // Easing out mirrors easing in: 1 - 0.125 = 0.875, and 0.875 * 90 = 78.75.
        QTest::newRow("easing out starts quickly")
            << int(AnimationEasing::Out) << 600 << 78.75 << 10.0 << 1;
        // The curve is symmetric, so its middle equals the linear value. This row fixes the
        // midpoint but does not tell the two easings apart.
        QTest::newRow("easing in and out is half way at half time")
            << int(AnimationEasing::InOut) << 600 << 45.0 << 10.0 << 1;
        QTest::newRow("a step holds the old value until the key")
            << int(AnimationEasing::Step) << 999 << 0.0 << 10.0 << 1;
        QTest::newRow("a step jumps at the key")
            << int(AnimationEasing::Step) << 1000 << 90.0 << 10.0 << 1;
    }

    void valuesAtChosenTimes()
    {
        QFETCH(int, easing);
        QFETCH(int, ms);
        QFETCH(double, armTurn);
        QFETCH(double, bodyShift);
        QFETCH(int, faceState);
        const CharacterDefinition figure = smallFigure(AnimationEasing(easing));
        const CharacterPose pose =
            AnimationEvaluator::evaluate(figure, figure.animations.constFirst(), ms);
        // The difference is compared with a fixed tolerance because QCOMPARE on doubles is
        // relative and too strict when the expected value is 0.
        QVERIFY2(qAbs(pose.part(2).rotate - armTurn) < 1e-9,
                 qPrintable(QString::number(pose.part(2).rotate)));
        QVERIFY2(qAbs(pose.part(1).dx - bodyShift) < 1e-9,
                 qPrintable(QString::number(pose.part(1).dx)));
        QCOMPARE(pose.part(3).state, faceState);
        // No track touches the whole figure, so its pose must stay at the defaults in each row.
        QCOMPARE(pose.part(0), PartPose());
    }

    void aPartMovesWithItsParent()
    {
        const CharacterDefinition figure = smallFigure(AnimationEasing::Linear);
        CharacterPose pose = CharacterPose::atRest(figure);
        pose.part(1).dx = 10;     // the body moves right
        pose.part(2).rotate = 90; // the arm turns a quarter, clockwise, about (60, 40)
        // The world transform applies the arm's own turn first and its parents' movement after it.
        // In the other order the body's shift would be turned along with the arm.
        const QTransform arm = pose.worldTransform(figure, 2);
        // The arm's tip, 20 units below its pivot, swings to the left of the pivot, then the
        // whole body carries it 10 to the right.
        const QPointF tip = arm.map(QPointF(60, 60));
        // With y growing downwards, (60, 60) turned clockwise about (60, 40) lands on (40, 40),
        // and the body's shift makes it (50, 40).
        QVERIFY(qAbs(tip.x() - 50) < 1e-9);
        QVERIFY(qAbs(tip.y() - 40) < 1e-9);
        pose.part(0).opacity = 0.5;
        pose.part(1).opacity = 0.5;
        // Opacities multiply along the chain of parents: 0.5 for the figure, 0.5 for the body and
        // 1 for the arm itself give 0.25.
        QCOMPARE(pose.worldOpacity(figure, 2), 0.25);
    }

    void blendingMovesPartOfTheWay()
    {
        const CharacterDefinition figure = smallFigure(AnimationEasing::Linear);
        CharacterPose from = CharacterPose::atRest(figure);
        CharacterPose to = from;
        to.part(2).rotate = 80;
        to.part(3).state = 1;
        // Numbers are mixed in proportion, so a quarter of the way from 0 to 80 is 20.
        QCOMPARE(CharacterPose::blended(from, to, 0.25).part(2).rotate, 20.0);
        // A state is an index and has no values in between, so the blend takes it whole from one
        // side. The two checks leave open where between 0.25 and 0.75 the change happens.
        QCOMPARE(CharacterPose::blended(from, to, 0.25).part(3).state, 0);
        QCOMPARE(CharacterPose::blended(from, to, 0.75).part(3).state, 1);
        // A finished blend must equal its target in each value, or the figure would jump when the
        // target pose takes over.
        QCOMPARE(CharacterPose::blended(from, to, 1.0), to);
    }

    void keysCarryOverWhatTheyLeaveOut()
    {
        QString error;
        const auto testina = loadCharacterFile(
            QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/data/characters/Testina.fav"), &error);
        QVERIFY2(testina, qPrintable(error));
        // In Show the last key gives only a scale: its opacity carries over from the key before.
        const CharacterAnimation* show = testina->animation(u"Show"_s);
        // The lookup returns a pointer that is dereferenced below, so a missing animation has to
        // stop the test here.
        QVERIFY(show);
        const CharacterPose end = AnimationEvaluator::evaluate(*testina, *show, 600);
        QCOMPARE(end.part(0).opacity, 1.0);
        QCOMPARE(end.part(0).scaleX, 1.0);
        const CharacterPose middle = AnimationEvaluator::evaluate(*testina, *show, 500);
        QCOMPARE(middle.part(0).opacity, 1.0);
        // At 500 ms the figure is larger than its final size; Show overshoots and then settles to
        // a scale of 1 at 600 ms.
        QVERIFY(middle.part(0).scaleX > 1.0);
    }

    void theRendererDrawsThePose()
    {
        QString error;
        const auto testina = loadCharacterFile(
            QStringLiteral(FAVOLINO_SOURCE_DIR "/tests/data/characters/Testina.fav"), &error);
        QVERIFY2(testina, qPrintable(error));
        // Hidden at the end of Hide: nothing is drawn.
        const QImage gone = renderCharacterFrame(*testina, u"hide"_s, 500);
        // Each pixel is checked, so even a faint remainder of the figure fails the test.
        for (int y = 0; y < gone.height(); ++y) {
            for (int x = 0; x < gone.width(); ++x)
                QCOMPARE(qAlpha(gone.pixel(x, y)), 0);
        }
        // GestureLeft points to the viewer's right: the raised arm reaches past the dress.
        const QImage rest = renderCharacterFrame(*testina, u"GestureLeft"_s, 0);
        const QImage pointing = renderCharacterFrame(*testina, u"GestureLeft"_s, 600);
        const QPoint handOut(135, 91); // beside the figure, at shoulder height
        // The spot must be empty at rest. Otherwise paint found there later would not prove that
        // the arm had moved.
        QCOMPARE(qAlpha(rest.pixel(handOut)), 0);
        QVERIFY(qAlpha(pointing.pixel(handOut)) > 0);
        // An unknown name gives a null image, which callers can tell from the transparent frame
        // that Hide ends with.
        QVERIFY(renderCharacterFrame(*testina, u"NoSuchAnimation"_s, 0).isNull());

        CharacterRenderer renderer(*testina);
        renderer.renderFrame(CharacterPose::atRest(*testina));
        // Drawing one frame must leave something in the renderer's cache, and cachedBytes() must
        // count it.
        QVERIFY(renderer.cachedBytes() > 0);
    }
};

QTEST_MAIN(TestAnimationEvaluator)
#include "tst_animationevaluator.moc"
