// SPDX-License-Identifier: GPL-3.0-or-later
#include "agent/character/CharacterFileReader.h"

#include "agent/character/SvgArtPolicy.h"

#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTransform>

#include <cmath>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns the XML of a character file into a CharacterDefinition in two stages. First readCharacter
// streams through the document once, copies the drawing into m_svg and collects parts and
// animations as raw text with their line numbers. Then the resolve methods turn names into indices
// and check them against each other; this waits until the end because the sections may come in any
// order. resolveArt must precede resolveParts, which looks elements up in the drawing, and
// resolveAnimations needs the finished parts. A failing step returns false up the whole chain, and
// m_error keeps the first message.
const QString kSvgNamespace = u"http://www.w3.org/2000/svg"_s;
const QString kXlinkNamespace = u"http://www.w3.org/1999/xlink"_s;
const QString kXmlNamespace = u"http://www.w3.org/XML/1998/namespace"_s;

// The animations the program plays; every character must have them.
const QStringList kRequiredAnimations = {
    u"Show"_s,        u"Hide"_s,        u"RestPose"_s, u"Read"_s, u"Greet"_s, u"Wave"_s,
    u"GestureLeft"_s, u"GestureDown"_s, u"Decline"_s,  u"Move"_s, u"Idle"_s,  u"Blink"_s};

// Limits in both directions: offsets and pivots in SVG units, turns in degrees (3600 is ten full
// turns), scales as factors. A negative scale is allowed and mirrors the part.
constexpr double kMaxOffset = 10000.0;
constexpr double kMaxTurn = 3600.0;
constexpr double kMaxScale = 10.0;

bool parseNumber(QStringView text, double& out)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return false;
    out = value;
    return true;
}

// Cuts the text to 80 characters, so that a huge attribute value can't flood the error message.
QString quoted(QStringView text)
{
    return u"\""_s + text.left(80).toString() + u"\""_s;
}

// Names must match exactly, in lower case. Nothing is returned for an unknown one, and
// resolveTrack turns that into an error instead of falling back to linear.
std::optional<AnimationEasing> easingNamed(QStringView name)
{
    if (name == u"linear")
        return AnimationEasing::Linear;
    if (name == u"in")
        return AnimationEasing::In;
    if (name == u"out")
        return AnimationEasing::Out;
    if (name == u"in-out")
        return AnimationEasing::InOut;
    if (name == u"step")
        return AnimationEasing::Step;
    return std::nullopt;
}

} // namespace

CharacterFileReader::CharacterFileReader(QString fileLabel) : m_fileLabel(std::move(fileLabel)) {}

// Static, so that loadCharacterFile can word problems found before there is a reader in the same
// way. The problem is set between a colon and a full stop, so it should be a phrase without a full
// stop of its own.
QString CharacterFileReader::fileProblem(const QString& fileLabel, const QString& problem)
{
    return u"Il personaggio \"%1\" non si può caricare: %2."_s.arg(fileLabel, problem);
}

// Returns false in every case, so callers can write "return failAt(...)". Only the first problem
// is kept, as it lies nearest to the cause. A line of 0 means that the problem has no place in the
// file, such as a missing section, and leaves the line out of the message.
bool CharacterFileReader::failAt(qint64 line, const QString& problem)
{
    if (m_error.isEmpty()) {
        m_error = line > 0 ? fileProblem(m_fileLabel,
                                         u"alla riga %1, %2"_s.arg(QString::number(line), problem))
                           : fileProblem(m_fileLabel, problem);
    }
    return false;
}

// Takes the line the parser has reached, so it suits only the streaming stage. Once the document
// has been read to its end, the resolve methods pass the line stored with each raw item to failAt
// instead.
bool CharacterFileReader::failHere(const QString& problem)
{
    return failAt(m_xml.lineNumber(), problem);
}

// The reading methods advance through this one instead of calling readNext, so the depth limit,
// the ban on DOCTYPE and the wording of XML errors hold everywhere, skipped elements included.
// After false the error is set and the caller must return at once.
bool CharacterFileReader::next()
{
    switch (m_xml.readNext()) {
    case QXmlStreamReader::StartElement:
        // This limit also bounds the recursion of copySvgElement, which goes one call deeper for
        // each nested element.
        if (++m_depth > kMaxDepth)
            return failHere(u"gli elementi sono annidati in più di %1 livelli"_s.arg(kMaxDepth));
        return true;
    case QXmlStreamReader::EndElement:
        --m_depth;
        return true;
    case QXmlStreamReader::DTD:
        return failHere(u"le dichiarazioni <!DOCTYPE> non sono ammesse"_s);
    case QXmlStreamReader::Invalid:
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            return failHere(u"il file è incompleto (finisce prima di chiudere i suoi elementi)"_s);
        return failHere(u"non è un file XML valido (%1)"_s.arg(m_xml.errorString()));
    default:
        // Text, comments, processing instructions and the end of the document also count as
        // progress; the callers' loops pass over what they don't need.
        return true;
    }
}

// Must be called on a start element and returns on the end element that matches it. The count
// starts at 1 for the element already entered: for a part that holds one child it goes 1, 2, 1, 0.
// An element without content works too, since the parser reports its end separately.
bool CharacterFileReader::skipElement()
{
    int depth = 1;
    while (depth > 0) {
        if (!next())
            return false;
        if (m_xml.isStartElement())
            ++depth;
        else if (m_xml.isEndElement())
            --depth;
    }
    return true;
}

// Meant for one document per reader: the m_seen flags, the copied drawing and the raw lists are
// not reset here.
std::optional<CharacterDefinition> CharacterFileReader::read(const QByteArray& data)
{
    if (data.trimmed().isEmpty()) {
        failAt(0, u"il file è vuoto"_s);
        return std::nullopt;
    }
    m_xml.clear();
    m_xml.addData(data);
    m_xml.setNamespaceProcessing(true);

    if (!readCharacter())
        return std::nullopt;

    CharacterDefinition character;
    character.name = m_name;
    character.size = m_size;
    character.voice = m_voice;
    character.balloon = m_balloon;
    // The short circuit keeps the order and stops at the first failure, so a later step can rely
    // on what the earlier ones put into character.
    if (!resolveArt(character) || !resolveParts(character) || !checkRequiredParts(character) ||
        !resolveAnimations(character)) {
        return std::nullopt;
    }
    return character;
}

bool CharacterFileReader::readCharacter()
{
    // Passes over the XML declaration, comments and white space before the root element.
    while (!m_xml.isStartElement()) {
        if (!next())
            return false;
        if (m_xml.isEndDocument())
            return failAt(0, u"il file non contiene nessun elemento XML"_s);
    }
    if (m_xml.name() != u"character") {
        return failHere(u"non è un file di personaggio (l'elemento principale è <%1>, atteso "
                        u"<character>)"_s.arg(m_xml.name().toString()));
    }
    const QXmlStreamAttributes attributes = m_xml.attributes();
    // Stored before moving on, so that an error about an attribute names the line of its own
    // element.
    const qint64 line = m_xml.lineNumber();
    QString format;
    if (!requiredText(attributes, u"character", u"format", format, line))
        return false;
    if (format.trimmed() != u"1")
        return failHere(u"il formato %1 non è conosciuto (atteso 1)"_s.arg(quoted(format)));
    m_name = attributes.value(u"name"_s).toString().trimmed();
    double width = 0;
    double height = 0;
    // Checked apart because optionalNumber accepts a missing attribute and would leave the size at
    // 0.
    if (!attributes.hasAttribute(u"width"_s) || !attributes.hasAttribute(u"height"_s))
        return failHere(u"all'elemento <character> mancano le dimensioni \"width\" e \"height\""_s);
    if (!optionalNumber(attributes, u"character", u"width", 16, 1024, width, line) ||
        !optionalNumber(attributes, u"character", u"height", 16, 1024, height, line)) {
        return false;
    }
    // Fractions are allowed in the file and rounded to whole pixels: 127.5 becomes 128.
    m_size = QSize(int(std::lround(width)), int(std::lround(height)));

    // Each method called from this loop starts on its element's start tag and returns on the
    // matching end tag. So an end element seen here can only be that of the root; a method that
    // stopped early would make the loop take a child's end for it.
    while (true) {
        if (!next())
            return false;
        if (m_xml.isEndElement())
            break;
        if (!m_xml.isStartElement())
            continue;
        const QString name = m_xml.name().toString();
        bool ok = true;
        if (name == u"voice")
            ok = readVoice();
        else if (name == u"balloon")
            ok = readBalloon();
        else if (name == u"art")
            ok = readArt();
        else if (name == u"rig")
            ok = readRig();
        else if (name == u"animations")
            ok = readAnimations();
        else
            ok = skipElement(); // room for later additions to the format
        if (!ok)
            return false;
    }
    // Reads on to the end of the document, so that broken XML or a second root element after the
    // first one is refused as well.
    while (!m_xml.isEndDocument()) {
        if (!next())
            return false;
    }
    // Only these three sections are required. Without a voice or balloon element the values that
    // m_voice and m_balloon started with are used.
    if (!m_seenArt)
        return failAt(0, u"manca il disegno (<art>)"_s);
    if (!m_seenRig)
        return failAt(0, u"manca la descrizione delle parti (<rig>)"_s);
    if (!m_seenAnimations)
        return failAt(0, u"mancano le animazioni (<animations>)"_s);
    return true;
}

bool CharacterFileReader::readVoice()
{
    // Sets the flag and tests its old value in one step: the first element finds false, a second
    // one true. The other sections use the same pattern.
    if (std::exchange(m_seenVoice, true))
        return failHere(u"l'elemento <voice> compare due volte"_s);
    const QXmlStreamAttributes attributes = m_xml.attributes();
    const qint64 line = m_xml.lineNumber();
    const QString variant = attributes.value(u"variant"_s).toString().trimmed();
    // Zero characters are allowed, so a missing variant passes as an empty string.
    static const QRegularExpression variantPattern(u"^[A-Za-z0-9_-]{0,40}$"_s);
    if (!variantPattern.match(variant).hasMatch()) {
        return failHere(u"la variante di voce %1 può contenere solo lettere, cifre, \"_\" e "
                        u"\"-\""_s.arg(quoted(variant)));
    }
    // The present values go in as defaults, since optionalNumber leaves its output alone when an
    // attribute is missing. m_voice is changed only after all three have passed, so a bad pitch
    // doesn't leave a new rate behind.
    double rate = m_voice.rate;
    double pitch = m_voice.pitch;
    double range = m_voice.range;
    if (!optionalNumber(attributes, u"voice", u"rate", 80, 450, rate, line) ||
        !optionalNumber(attributes, u"voice", u"pitch", 0, 99, pitch, line) ||
        !optionalNumber(attributes, u"voice", u"range", 0, 99, range, line)) {
        return false;
    }
    m_voice.variant = variant;
    m_voice.rate = int(std::lround(rate));
    m_voice.pitch = int(std::lround(pitch));
    m_voice.range = int(std::lround(range));
    // Moves to the end tag, as the loop in readCharacter expects, and ignores whatever the element
    // contains.
    return skipElement();
}

bool CharacterFileReader::readBalloon()
{
    if (std::exchange(m_seenBalloon, true))
        return failHere(u"l'elemento <balloon> compare due volte"_s);
    const QXmlStreamAttributes attributes = m_xml.attributes();
    // m_balloon is passed in directly: a colour that is not given keeps the value it has.
    if (!colour(attributes, u"fill", m_balloon.fill) ||
        !colour(attributes, u"border", m_balloon.border) ||
        !colour(attributes, u"text", m_balloon.text)) {
        return false;
    }
    return skipElement();
}

bool CharacterFileReader::readArt()
{
    if (std::exchange(m_seenArt, true))
        return failHere(u"l'elemento <art> compare due volte"_s);
    bool haveSvg = false;
    while (true) {
        if (!next())
            return false;
        if (m_xml.isEndElement())
            break;
        if (!m_xml.isStartElement())
            continue;
        // Refuses both a foreign element and a second drawing; white space and comments around the
        // drawing have already been passed over.
        if (m_xml.name() != u"svg" || haveSvg)
            return failHere(u"dentro <art> ci dev'essere un solo elemento <svg>"_s);
        haveSvg = true;
        // The drawing is not kept as it stands but written anew, element by element, so only what
        // copySvgElement lets through reaches m_svg.
        QXmlStreamWriter writer(&m_svg);
        writer.writeStartDocument();
        QList<ArtElement> open;
        if (!copySvgElement(writer, open))
            return false;
        writer.writeEndDocument();
    }
    if (!haveSvg)
        return failHere(u"<art> non contiene un disegno <svg>"_s);
    // Has to wait until the whole drawing is copied, since a use element may refer to an id that
    // is defined further down.
    return checkArtReferences();
}

// Copies the current element and, by calling itself, its children; it starts on the start tag and
// returns on the matching end tag. open holds the chain of elements being copied, outermost first,
// and is back to its former length on success.
bool CharacterFileReader::copySvgElement(QXmlStreamWriter& writer, QList<ArtElement>& open)
{
    const QString name = m_xml.name().toString();
    // Asked before the test for dropped elements, so an element that the policy objects to is an
    // error even where it would have been left out.
    const QString problem = SvgArtPolicy::problemWithElement(name);
    if (!problem.isEmpty())
        return failHere(problem);
    // An element without a namespace is taken as SVG, so a drawing that forgets to declare it
    // still loads; the copy writes the namespace in.
    const QStringView elementNamespace = m_xml.namespaceUri();
    if ((!elementNamespace.isEmpty() && elementNamespace != kSvgNamespace) ||
        SvgArtPolicy::isDroppedElement(name)) {
        return skipElement(); // editor metadata and self-running animations are left out
    }

    // Only the outermost element finds open empty, so the two namespaces are declared once, and
    // before its start tag is written, which makes the writer attach them to it.
    if (open.isEmpty()) {
        writer.writeDefaultNamespace(kSvgNamespace);
        writer.writeNamespace(kXlinkNamespace, u"xlink"_s);
    }
    writer.writeStartElement(kSvgNamespace, name);
    ArtElement element;
    element.isUse = name == u"use";
    const QXmlStreamAttributes attributes = m_xml.attributes();
    for (const QXmlStreamAttribute& attribute : attributes) {
        const QString local = attribute.name().toString();
        const QStringView attributeNamespace = attribute.namespaceUri();
        const QString value = attribute.value().toString();
        // Every attribute goes through the policy, also those of drawing programs that are dropped
        // below.
        const QString attributeProblem = SvgArtPolicy::problemWithAttribute(local, value);
        if (!attributeProblem.isEmpty())
            return failHere(attributeProblem);
        if (attributeNamespace.isEmpty()) {
            if (local == u"id")
                element.id = value;
            // A plain href is written as xlink:href, so the copy uses one spelling whichever the
            // file has.
            if (local == u"href")
                writer.writeAttribute(kXlinkNamespace, local, value);
            else
                writer.writeAttribute(local, value);
        } else if (attributeNamespace == kXlinkNamespace) {
            writer.writeAttribute(kXlinkNamespace, local, value);
        } else if (attributeNamespace == kXmlNamespace) {
            // Keeps attributes such as xml:space under their prefix, which needs no declaration in
            // XML.
            writer.writeAttribute(u"xml:"_s + local, value);
        } else {
            continue; // attributes of drawing programs
        }
        // The target is only noted here, with its line; an empty id is noted as well and refused
        // later by checkArtReferences.
        if (element.isUse && local == u"href")
            m_uses.append({SvgArtPolicy::referencedId(value), m_xml.lineNumber()});
    }
    if (element.isUse) {
        if (m_uses.size() > kMaxUses)
            return failHere(u"il disegno contiene più di %1 elementi <use>"_s.arg(kMaxUses));
        // The element itself is not in open yet, so this marks just the elements around it.
        // checkArtReferences needs the mark to refuse a reference to a group that holds another
        // use.
        for (ArtElement& ancestor : open)
            ancestor.containsUse = true;
    }
    // Counts the elements that are written, not those skipped above. Testing while copying stops
    // an oversized drawing before the rest of it is read.
    if (++m_artElementCount > kMaxDrawnElements)
        return failHere(u"il disegno contiene troppi elementi"_s);

    const bool isStyle = name == u"style";
    open.append(element);
    while (true) {
        if (!next())
            return false;
        if (m_xml.isStartElement()) {
            if (!copySvgElement(writer, open))
                return false;
        } else if (m_xml.isCharacters()) {
            if (isStyle) {
                // Style text can carry references of its own, which the attribute check above
                // doesn't see.
                const QString styleProblem = SvgArtPolicy::problemWithStyleText(m_xml.text());
                if (!styleProblem.isEmpty())
                    return failHere(styleProblem);
            }
            // The parser delivers text with its entities resolved; writeCharacters escapes it
            // again, so a literal less-than sign doesn't turn into a tag in the copy.
            writer.writeCharacters(m_xml.text().toString());
        } else if (m_xml.isEndElement()) {
            break;
        }
    }
    writer.writeEndElement();
    const ArtElement closed = open.takeLast();
    // Adds the finished child's total to its parent, so by the time a group closes its count takes
    // in everything nested in it.
    if (!open.isEmpty())
        open.last().elementCount += closed.elementCount;
    // Entered only on closing, when the count and the containsUse mark are final. If an id occurs
    // twice, the element that closes first is kept.
    if (!closed.id.isEmpty() && !m_artIds.contains(closed.id))
        m_artIds.insert(closed.id, closed);
    return true;
}

// Finds out how much there is to draw once every use is replaced by its target. With 100 elements
// written and three uses of a group that counts 20, the total is 100 + 3 * 20 = 160.
bool CharacterFileReader::checkArtReferences()
{
    qint64 drawn = m_artElementCount;
    for (const UseReference& use : std::as_const(m_uses)) {
        const auto target = m_artIds.constFind(use.targetId);
        if (use.targetId.isEmpty() || target == m_artIds.constEnd()) {
            return failAt(use.line, u"un <use> rimanda a \"#%1\", che non c'è nel disegno"_s.arg(
                                        use.targetId));
        }
        // This rule also excludes cycles, since a use that points at one of its own ancestors
        // points at an element containing a use. And because targets can't expand any further,
        // adding their counts once gives the full total.
        if (target->isUse || target->containsUse) {
            return failAt(use.line, u"un <use> rimanda a \"#%1\", che contiene a sua volta un "
                                    u"<use>"_s.arg(use.targetId));
        }
        drawn += target->elementCount;
        // Tested after each addition, so the message names the line of the use that goes over the
        // limit.
        if (drawn > kMaxDrawnElements)
            return failAt(use.line, u"il disegno è troppo complesso (troppi elementi ripetuti con "
                                    u"<use>)"_s);
    }
    return true;
}

// Only collects the parts. The elements and parents they name are checked in resolveParts, because
// the drawing may follow the rig in the file.
bool CharacterFileReader::readRig()
{
    if (std::exchange(m_seenRig, true))
        return failHere(u"l'elemento <rig> compare due volte"_s);
    while (true) {
        if (!next())
            return false;
        if (m_xml.isEndElement())
            return true;
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() != u"part") {
            return failHere(u"dentro <rig> ci possono essere solo elementi <part>, non <%1>"_s.arg(
                m_xml.name().toString()));
        }
        // Tested before the part is added, so exactly kMaxParts are allowed; the limits on
        // animations and keys work the same way.
        if (m_parts.size() >= kMaxParts)
            return failHere(u"ci sono più di %1 parti"_s.arg(kMaxParts));
        const QXmlStreamAttributes attributes = m_xml.attributes();
        RawPart part;
        // Kept with the part because the parser will have reached the end of the document when
        // resolveParts reports problems.
        part.line = m_xml.lineNumber();
        if (!requiredText(attributes, u"part", u"id", part.id, part.line))
            return false;
        part.parent = attributes.value(u"parent"_s).toString().trimmed();
        part.pivot = attributes.value(u"pivot"_s).toString();
        part.states = attributes.value(u"states"_s).toString();
        m_parts.append(part);
        if (!skipElement())
            return false;
    }
}

bool CharacterFileReader::readAnimations()
{
    if (std::exchange(m_seenAnimations, true))
        return failHere(u"l'elemento <animations> compare due volte"_s);
    while (true) {
        if (!next())
            return false;
        if (m_xml.isEndElement())
            return true;
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() != u"animation") {
            return failHere(u"dentro <animations> ci possono essere solo elementi <animation>, "
                            u"non <%1>"_s.arg(m_xml.name().toString()));
        }
        if (m_animations.size() >= kMaxAnimations)
            return failHere(u"ci sono più di %1 animazioni"_s.arg(kMaxAnimations));
        if (!readAnimation())
            return false;
    }
}

bool CharacterFileReader::readAnimation()
{
    const QXmlStreamAttributes attributes = m_xml.attributes();
    RawAnimation animation;
    animation.line = m_xml.lineNumber();
    if (!requiredText(attributes, u"animation", u"name", animation.name, animation.line))
        return false;
    QString durationText;
    if (!requiredText(attributes, u"animation", u"duration", durationText, animation.line))
        return false;
    double duration = 0;
    // At least 1 is required, which keeps the duration positive after rounding and gives
    // AnimationEvaluator a valid range to clamp times to. The upper limit is tested before the
    // conversion to int, so that can't overflow.
    if (!parseNumber(durationText, duration) || duration < 1) {
        return failHere(u"la durata dell'animazione %1 dev'essere un numero di millisecondi "
                        u"(è %2)"_s.arg(quoted(animation.name), quoted(durationText)));
    }
    if (duration > kMaxDurationMs) {
        return failHere(u"l'animazione %1 dura più di %2 secondi"_s.arg(
            quoted(animation.name), QString::number(kMaxDurationMs / 1000)));
    }
    animation.durationMs = int(std::lround(duration));
    // Only a missing or blank value and the two exact words pass; leaving it out means false.
    const QString hold = attributes.value(u"hold"_s).toString().trimmed();
    if (!hold.isEmpty() && hold != u"true" && hold != u"false") {
        return failHere(u"l'attributo hold dell'animazione %1 dev'essere true o false (è %2)"_s.arg(
            quoted(animation.name), quoted(hold)));
    }
    animation.holdsLastPose = hold == u"true";
    while (true) {
        if (!next())
            return false;
        if (m_xml.isEndElement())
            break;
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() != u"track") {
            return failHere(u"dentro <animation> ci possono essere solo elementi <track>, non "
                            u"<%1>"_s.arg(m_xml.name().toString()));
        }
        if (!readTrack(animation))
            return false;
    }
    m_animations.append(animation);
    return true;
}

// Stores each key as its unread attributes. What they mean depends on the part, whose states may
// come later in the file, so resolveTrack reads them at the end.
bool CharacterFileReader::readTrack(RawAnimation& animation)
{
    RawTrack track;
    track.line = m_xml.lineNumber();
    // Read before the first call of next, while the parser still stands on the track's start tag.
    if (!requiredText(m_xml.attributes(), u"track", u"part", track.part, track.line))
        return false;
    while (true) {
        if (!next())
            return false;
        if (m_xml.isEndElement())
            break;
        if (!m_xml.isStartElement())
            continue;
        if (m_xml.name() != u"key") {
            return failHere(u"dentro <track> ci possono essere solo elementi <key>, non <%1>"_s.arg(
                m_xml.name().toString()));
        }
        if (track.keys.size() >= kMaxKeysPerTrack) {
            return failHere(u"la traccia di %1 nell'animazione %2 ha più di %3 fotogrammi"_s.arg(
                quoted(track.part), quoted(animation.name), QString::number(kMaxKeysPerTrack)));
        }
        track.keys.append({m_xml.attributes(), m_xml.lineNumber()});
        if (!skipElement())
            return false;
    }
    animation.tracks.append(track);
    return true;
}

bool CharacterFileReader::resolveArt(CharacterDefinition& character)
{
    // Loads the copied drawing as a test: XML can be well formed and still not be a drawing that
    // Qt can read.
    QSvgRenderer renderer(m_svg);
    if (!renderer.isValid())
        return failAt(0, u"il disegno SVG dentro <art> non si può leggere"_s);
    character.svg = m_svg;
    character.viewBox = renderer.viewBoxF();
    // Without a usable view box one SVG unit equals one window pixel, starting at the top left
    // corner.
    if (character.viewBox.isEmpty())
        character.viewBox = QRectF(QPointF(0, 0), QSizeF(m_size));
    return true;
}

bool CharacterFileReader::resolveParts(CharacterDefinition& character)
{
    QSvgRenderer renderer(character.svg);
    // Part 0 stands for the whole figure and is made here, not read from the file. Its pivot is
    // the middle of the bottom edge, where the feet would be: a view box of 200 by 300 from the
    // origin gives (100, 300), so the figure turns and scales about its base.
    CharacterPart figure;
    figure.id = u"character"_s;
    figure.pivot = QPointF(character.viewBox.center().x(), character.viewBox.bottom());
    character.parts.append(figure);

    for (const RawPart& raw : std::as_const(m_parts)) {
        CharacterPart part;
        part.id = raw.id;
        if (part.id == u"character") {
            return failAt(raw.line, u"il nome \"character\" è riservato alla figura intera e non "
                                    u"si può dare a una parte"_s);
        }
        if (character.partIndex(part.id) >= 0)
            return failAt(raw.line, u"la parte %1 è elencata due volte"_s.arg(quoted(part.id)));
        // Looks only among parts already added, so a parent's index is always lower than its
        // child's and no cycle can arise; a part that names itself fails too. No parent, or
        // "character", gives 0, the whole figure.
        part.parentIndex = raw.parent.isEmpty() ? 0 : character.partIndex(raw.parent);
        if (part.parentIndex < 0) {
            return failAt(raw.line, u"la parte %1 ha come genitore %2, che non è una parte "
                                    u"elencata prima"_s.arg(quoted(part.id), quoted(raw.parent)));
        }
        // For "rest:m1 open:m2" stateNames becomes rest, open and elementIds m1, m2. The lists
        // grow together, so an index into one fits the other. As spaces separate the entries, none
        // may stand around the colon.
        const QStringList states = raw.states.split(u' ', Qt::SkipEmptyParts);
        for (const QString& state : states) {
            // Only the first colon splits, so an element id may contain further ones. Without a
            // colon left(-1) returns the whole text, which is why the test below looks at colon
            // itself.
            const qsizetype colon = state.indexOf(u':');
            const QString stateName = state.left(colon).trimmed();
            const QString elementId = colon < 0 ? QString() : state.mid(colon + 1).trimmed();
            if (colon < 0 || stateName.isEmpty() || elementId.isEmpty()) {
                return failAt(raw.line, u"lo stato %1 della parte %2 dev'essere scritto "
                                        u"nome:elemento"_s.arg(quoted(state), quoted(part.id)));
            }
            if (part.stateNames.contains(stateName)) {
                return failAt(raw.line, u"la parte %1 ha due volte lo stato %2"_s.arg(
                                            quoted(part.id), quoted(stateName)));
            }
            part.stateNames.append(stateName);
            part.elementIds.append(elementId);
        }
        // A part without states draws the element that has the part's own id. From here on
        // elementIds has at least one entry, which constFirst below relies on.
        if (part.elementIds.isEmpty())
            part.elementIds.append(part.id);
        for (const QString& elementId : std::as_const(part.elementIds)) {
            if (!renderer.elementExists(elementId)) {
                return failAt(raw.line, u"la parte %1 usa l'elemento %2, che non c'è nel "
                                        u"disegno"_s.arg(quoted(part.id), quoted(elementId)));
            }
        }
        if (!raw.pivot.trimmed().isEmpty()) {
            // Spaces around the numbers are fine, since parseNumber trims them; "10,20,5" is
            // refused because it splits into three.
            const QStringList numbers = raw.pivot.split(u',');
            double x = 0;
            double y = 0;
            if (numbers.size() != 2 || !parseNumber(numbers.at(0), x) ||
                !parseNumber(numbers.at(1), y) || std::abs(x) > kMaxOffset ||
                std::abs(y) > kMaxOffset) {
                return failAt(raw.line, u"il perno della parte %1 dev'essere scritto \"x,y\" "
                                        u"(è %2)"_s.arg(quoted(part.id), quoted(raw.pivot)));
            }
            part.pivot = QPointF(x, y);
        } else {
            // By default the part turns about the middle of its first element. boundsOnElement
            // leaves out the transforms of the enclosing groups, so transformForElement supplies
            // them; without it the pivot of an element in a shifted group would be off by that
            // shift.
            const QString first = part.elementIds.constFirst();
            part.pivot = renderer.transformForElement(first)
                             .mapRect(renderer.boundsOnElement(first))
                             .center();
        }
        character.parts.append(part);
    }
    return true;
}

// Runs after resolveParts and stores the two indices, so that users of the definition needn't
// search by name. Further states are allowed, in any order; only the ones listed must exist.
bool CharacterFileReader::checkRequiredParts(CharacterDefinition& character)
{
    struct Required
    {
        QString part;
        QStringList states;
    };
    const Required required[] = {{u"mouth"_s, {u"rest"_s, u"open"_s}},
                                 {u"eyes"_s, {u"open"_s, u"closed"_s}}};
    for (const Required& need : required) {
        const int index = character.partIndex(need.part);
        if (index < 0)
            return failAt(0, u"manca la parte %1 nel <rig>"_s.arg(quoted(need.part)));
        for (const QString& state : need.states) {
            if (character.parts.at(index).stateIndex(state) < 0) {
                return failAt(0, u"la parte %1 deve avere lo stato %2"_s.arg(quoted(need.part),
                                                                             quoted(state)));
            }
        }
    }
    character.mouthPart = character.partIndex(u"mouth"_s);
    character.eyesPart = character.partIndex(u"eyes"_s);
    return true;
}

bool CharacterFileReader::resolveAnimations(CharacterDefinition& character)
{
    for (const RawAnimation& raw : std::as_const(m_animations)) {
        // The lookup ignores letter case, so "Wave" and "wave" count as the same animation, and
        // the required names below may be written in any case as well.
        if (character.animation(raw.name)) {
            return failAt(raw.line,
                          u"l'animazione %1 è definita due volte"_s.arg(quoted(raw.name)));
        }
        CharacterAnimation animation;
        animation.name = raw.name;
        animation.durationMs = raw.durationMs;
        animation.holdsLastPose = raw.holdsLastPose;
        for (const RawTrack& rawTrack : raw.tracks) {
            AnimationTrack track;
            if (!resolveTrack(character, rawTrack, track, raw.durationMs))
                return false;
            // A part may have one track per animation. With two, AnimationEvaluator::overlay would
            // let the later one overwrite the earlier, whose keys would have no effect.
            for (const AnimationTrack& earlier : std::as_const(animation.tracks)) {
                if (earlier.partIndex == track.partIndex) {
                    return failAt(rawTrack.line,
                                  u"l'animazione %1 ha due tracce per la parte "
                                  u"%2"_s.arg(quoted(raw.name), quoted(rawTrack.part)));
                }
            }
            animation.tracks.append(track);
        }
        character.animations.append(animation);
    }
    // Checked last, so a mistake inside an animation is reported before a missing one.
    for (const QString& name : kRequiredAnimations) {
        if (!character.animation(name))
            return failAt(0, u"manca l'animazione obbligatoria %1"_s.arg(quoted(name)));
    }
    return true;
}

// Builds complete keys from the raw ones, each holding every value, as the evaluator expects.
// track must come in empty; on failure it may be left half filled, and the caller throws it away.
bool CharacterFileReader::resolveTrack(const CharacterDefinition& character, const RawTrack& raw,
                                       AnimationTrack& track, int durationMs)
{
    track.partIndex = character.partIndex(raw.part);
    if (track.partIndex < 0)
        return failAt(raw.line,
                      u"la traccia muove la parte %1, che non esiste"_s.arg(quoted(raw.part)));
    const CharacterPart& part = character.parts.at(track.partIndex);

    AnimationKey previous; // values left out carry over; before the first key, the rest values
    for (const RawKey& rawKey : raw.keys) {
        const QXmlStreamAttributes& attributes = rawKey.attributes;
        // If the first key sets dx to 5 and the second only rotate to 10, the second has both. The
        // easing alone is not carried over: it describes the way to one key, so each key that
        // doesn't name it is linear.
        AnimationKey key = previous;
        key.ease = AnimationEasing::Linear;
        if (!attributes.hasAttribute(u"at"_s))
            return failAt(rawKey.line, u"all'elemento <key> manca l'attributo \"at\""_s);
        double at = 0;
        // The upper limit is the animation's duration, since times beyond it are never evaluated.
        if (!optionalNumber(attributes, u"key", u"at", 0, durationMs, at, rawKey.line))
            return false;
        key.atMs = int(std::lround(at));
        // Two keys may share a time, which makes a jump: before that moment the part heads for the
        // first, from that moment on it starts from the second.
        if (!track.keys.isEmpty() && key.atMs < track.keys.constLast().atMs) {
            return failAt(rawKey.line, u"i fotogrammi della parte %1 non sono in ordine di "
                                       u"tempo"_s.arg(quoted(raw.part)));
        }
        double scale = 0;
        // scale has to come before sx and sy, which then override one axis: scale 2 with sy 1
        // gives 2 across and 1 down.
        if (attributes.hasAttribute(u"scale"_s)) {
            if (!optionalNumber(attributes, u"key", u"scale", -kMaxScale, kMaxScale, scale,
                                rawKey.line)) {
                return false;
            }
            key.scaleX = scale;
            key.scaleY = scale;
        }
        // Each field goes in with the value carried over and keeps it when the attribute is
        // missing.
        if (!optionalNumber(attributes, u"key", u"dx", -kMaxOffset, kMaxOffset, key.dx,
                            rawKey.line) ||
            !optionalNumber(attributes, u"key", u"dy", -kMaxOffset, kMaxOffset, key.dy,
                            rawKey.line) ||
            !optionalNumber(attributes, u"key", u"rotate", -kMaxTurn, kMaxTurn, key.rotate,
                            rawKey.line) ||
            !optionalNumber(attributes, u"key", u"sx", -kMaxScale, kMaxScale, key.scaleX,
                            rawKey.line) ||
            !optionalNumber(attributes, u"key", u"sy", -kMaxScale, kMaxScale, key.scaleY,
                            rawKey.line) ||
            !optionalNumber(attributes, u"key", u"opacity", 0, 1, key.opacity, rawKey.line)) {
            return false;
        }
        if (attributes.hasAttribute(u"state"_s)) {
            const QString state = attributes.value(u"state"_s).toString().trimmed();
            // Tells a part without states apart from a misspelt state name, so the author of the
            // file learns which of the two is wrong.
            if (!part.hasStates()) {
                return failAt(rawKey.line, u"la parte %1 non ha stati, quindi non può cambiare "
                                           u"stato in %2"_s.arg(quoted(raw.part), quoted(state)));
            }
            key.state = part.stateIndex(state);
            if (key.state < 0) {
                return failAt(rawKey.line, u"la parte %1 non ha lo stato %2"_s.arg(quoted(raw.part),
                                                                                   quoted(state)));
            }
        }
        if (attributes.hasAttribute(u"ease"_s)) {
            const QString ease = attributes.value(u"ease"_s).toString().trimmed();
            const std::optional<AnimationEasing> easing = easingNamed(ease);
            if (!easing) {
                return failAt(rawKey.line, u"l'andamento %1 non è conosciuto (ammessi: linear, in, "
                                           u"out, in-out, step)"_s.arg(quoted(ease)));
            }
            key.ease = *easing;
        }
        track.keys.append(key);
        previous = key;
    }
    return true;
}

// A blank value counts as missing, since the text is trimmed before the test. out is overwritten
// in either case, so it holds no usable default after a failure.
bool CharacterFileReader::requiredText(const QXmlStreamAttributes& attributes, QStringView element,
                                       QStringView name, QString& out, qint64 line)
{
    out = attributes.value(name.toString()).toString().trimmed();
    if (out.isEmpty()) {
        return failAt(line, u"all'elemento <%1> manca l'attributo \"%2\""_s.arg(element.toString(),
                                                                                name.toString()));
    }
    return true;
}

// A missing attribute is a success and leaves out as it was; an attribute that is present but
// empty is an error, because it isn't a number. Both limits are included: an opacity of 0 or 1
// passes, 1.01 doesn't.
bool CharacterFileReader::optionalNumber(const QXmlStreamAttributes& attributes,
                                         QStringView element, QStringView name, double low,
                                         double high, double& out, qint64 line)
{
    const QString key = name.toString();
    if (!attributes.hasAttribute(key))
        return true;
    const QStringView text = attributes.value(key);
    double value = 0;
    if (!parseNumber(text, value) || value < low || value > high) {
        return failAt(line, u"l'attributo \"%1\" di <%2> dev'essere un numero tra %3 e %4 (è "
                            u"%5)"_s.arg(key, element.toString(), QString::number(low),
                                         QString::number(high), quoted(text)));
    }
    out = value;
    return true;
}

bool CharacterFileReader::colour(const QXmlStreamAttributes& attributes, QStringView name,
                                 QColor& out)
{
    const QString key = name.toString();
    if (!attributes.hasAttribute(key))
        return true;
    const QString text = attributes.value(key).toString().trimmed();
    // Stricter than QColor, which also knows colour names and longer forms with transparency. The
    // short form passes too: #fa0 means #ffaa00.
    static const QRegularExpression pattern(u"^#([0-9A-Fa-f]{3}|[0-9A-Fa-f]{6})$"_s);
    if (!pattern.match(text).hasMatch()) {
        return failHere(u"il colore \"%1\" di <balloon> dev'essere scritto #rrggbb (è %2)"_s.arg(
            key, quoted(text)));
    }
    out = QColor::fromString(text);
    return true;
}
