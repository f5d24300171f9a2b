// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/freedesktop/DesktopEntryEscaping.h"

using namespace Qt::Literals::StringLiterals;

namespace DesktopEntryEscaping {

// Both functions copy their input character by character and are made to be nested: an Exec
// argument is quoted first and the finished line goes through escapeValue. A $ thus becomes \$ in
// the first step and \\$ in the second.
QString escapeValue(const QString& value)
{
    QString escaped;
    escaped.reserve(value.size() + 8);
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value.at(i);
        if (c == u'\\')
            escaped += u"\\\\"_s;
        else if (c == u'\n')
            escaped += u"\\n"_s;
        else if (c == u'\r')
            escaped += u"\\r"_s;
        else if (c == u'\t')
            escaped += u"\\t"_s;
        else if (c == u' ' && i == 0)
            escaped += u"\\s"_s;
        else
            escaped += c;
    }
    return escaped;
}

QString quoteExecArgument(const QString& argument)
{
    QString quoted = u"\""_s;
    for (const QChar c : argument) {
        // Inside the quotes a backslash protects these four, while % is protected by doubling: a$b
        // 5% gives "a\$b 5%%", quotes included.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += u'\\';
            quoted += c;
        } else if (c == u'%') {
            quoted += u"%%"_s;
        } else {
            quoted += c;
        }
    }
    quoted += u'"';
    return quoted;
}

} // namespace DesktopEntryEscaping
