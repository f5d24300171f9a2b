// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/ReaderMessages.h"

using namespace Qt::StringLiterals;

// Builds the sentence shown to the user from the problem, the file's name and, for Damaged alone,
// the expected kind. missingPart() is separate because that case is a flag on ReadFailure and not
// a DocumentProblem of its own.
QString ReaderMessages::message(DocumentProblem problem, const QString& fileName,
                                const QString& kind)
{
    const QString file = u"Il file \""_s + fileName + u'"';
    switch (problem) {
    case DocumentProblem::None:
        return {};
    case DocumentProblem::Unreadable:
        return file + u" non si può aprire."_s;
    case DocumentProblem::Damaged:
        // kind needs its article and no full stop: "storia.epub" with "un libro EPUB" gives: Il
        // file "storia.epub" è danneggiato o non è un libro EPUB.
        return file + u" è danneggiato o non è "_s + kind + u'.';
    case DocumentProblem::Encrypted:
        return file + u" è protetto da una password e non si può leggere."_s;
    case DocumentProblem::DrmProtected:
        return file + u" è protetto (DRM) e non si può leggere."_s;
    case DocumentProblem::TooLarge:
        return file + u" è troppo grande o troppo complesso per essere letto."_s;
    case DocumentProblem::NoText:
        return file + u" non contiene testo da leggere."_s;
    case DocumentProblem::Cancelled:
        return u"La lettura del file \""_s + fileName + u"\" è stata annullata."_s;
    case DocumentProblem::Unsupported:
        return file + u" non è di un tipo che Favolino sa leggere."_s;
    }
    // Reached only by a value outside the listed ones; with no default case, compilers can warn
    // when a new problem is left out of the switch.
    return {};
}

QString ReaderMessages::missingPart(const QString& fileName)
{
    return u"Il file \""_s + fileName + u"\" è danneggiato: manca una delle sue parti."_s;
}
