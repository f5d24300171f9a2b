// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/DocumentFileOpener.h"

#include "documents/support/ReadFailure.h"
#include "documents/support/ReaderMessages.h"

#include <QFile>
#include <QFileInfo>

#include <new>

// Wraps a reader's work in two separate steps: read() checks and opens the file, then hands the
// open device to a callback, and guard() runs the parsing and turns exceptions into a result.
// read() catches nothing itself, so a callback whose work may throw ReadFailure has to pass that
// work through guard(). The device lives on read()'s stack and must not be kept after the callback
// returns.
DocumentReadResult DocumentFileOpener::read(const QString& path, const DocumentLimits& limits,
                                            const QString& kind, const DeviceRead& readDevice)
{
    const QFileInfo info(path);
    const QString fileName = info.fileName();
    const auto failure = [&](DocumentProblem problem) {
        return DocumentReadResult::failure(problem,
                                           ReaderMessages::message(problem, fileName, kind));
    };
    if (!info.isFile())
        return failure(DocumentProblem::Unreadable);
    if (info.size() > limits.maxFileBytes)
        return failure(DocumentProblem::TooLarge);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(DocumentProblem::Unreadable);
    return readDevice(file, fileName);
}

DocumentReadResult DocumentFileOpener::guard(const QString& fileName, const QString& kind,
                                             const std::function<DocumentText()>& work)
{
    // Stays None only until the try block ends: each path that does not return sets it before the
    // message is built.
    DocumentProblem problem = DocumentProblem::None;
    try {
        DocumentReadResult result;
        result.text = work();
        if (!result.text.paragraphs.isEmpty())
            return result;
        problem = DocumentProblem::NoText;
    } catch (const ReadFailure& failure) {
        // A missing part has its own message, which the problem alone could not select. Exceptions
        // other than these two types pass through to the caller.
        if (failure.missingPart)
            return DocumentReadResult::failure(failure.problem,
                                               ReaderMessages::missingPart(fileName));
        problem = failure.problem;
    } catch (const std::bad_alloc&) {
        problem = DocumentProblem::TooLarge;
    }
    return DocumentReadResult::failure(problem, ReaderMessages::message(problem, fileName, kind));
}
