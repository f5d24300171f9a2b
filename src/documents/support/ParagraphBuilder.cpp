// SPDX-License-Identifier: GPL-3.0-or-later
#include "documents/support/ParagraphBuilder.h"

#include "documents/support/ReadFailure.h"

// Builds paragraphs one character at a time: text() appends to the current paragraph, space() only
// notes a blank, and end() moves the paragraph into the document. A blank is held back in
// pendingSpace_ until a visible character follows, which is how runs collapse and edges stay
// clean. take() closes the last paragraph and moves the document out, so it comes last.
ParagraphBuilder::ParagraphBuilder(qint64 maxCharacters) : maxCharacters_(maxCharacters) {}

void ParagraphBuilder::text(QStringView text)
{
    // Measured before anything is added and on the raw length, so characters dropped below count
    // towards this test too.
    if (total_ + current_.size() + text.size() > maxCharacters_)
        throw ReadFailure{DocumentProblem::TooLarge, {}};
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // Skipped without touching pendingSpace_, so a word with a soft hyphen inside stays whole.
        if (u == 0x00AD || u == 0x200B || u == 0xFEFF || u == 0x200C || u == 0x200D)
            continue;
        if (c.isSpace() || (u < 0x20) || u == 0x7F) {
            pendingSpace_ = true;
            continue;
        }
        if (pendingSpace_ && !current_.isEmpty())
            current_ += u' ';
        pendingSpace_ = false;
        current_ += c;
    }
}

void ParagraphBuilder::space()
{
    pendingSpace_ = true;
}

void ParagraphBuilder::end(bool heading)
{
    pendingSpace_ = false;
    if (current_.isEmpty())
        return;
    // Each paragraph counts two more than its length: 10 characters add 12 to the total.
    total_ += current_.size() + 2;
    document_.paragraphs.append(DocumentParagraph{current_, heading});
    current_.clear();
}

DocumentText ParagraphBuilder::take()
{
    end();
    return std::move(document_);
}

ParagraphBuilder::Mark ParagraphBuilder::mark() const
{
    return Mark{document_.paragraphs.size(), current_, pendingSpace_, total_};
}

// Only goes back: the mark must come from this builder, with no take() since, because the
// paragraphs are cut to the marked count and not restored.
void ParagraphBuilder::rollBack(const Mark& mark)
{
    document_.paragraphs.resize(mark.paragraphs);
    current_ = mark.current;
    pendingSpace_ = mark.pendingSpace;
    total_ = mark.total;
}
