// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/RtfFieldInstruction.h"

#include <QStringList>

namespace parlomat::rtf {

// Splits the trimmed instruction into arguments the way a command line is split, then reads them.
// For example, HYPERLINK "a.html" \l "top" gives "a.html#top", and HYPERLINK \l "top" alone gives
// "#top".
QString rtfHyperlinkTarget(const QString& instruction)
{
    // HYPERLINK "address" [\l "bookmark"] [\o "tip"] [\t "frame"] ...; inside
    // quotes a backslash escapes the next character.
    QStringList arguments;
    QString current;
    bool quoted = false, inToken = false;
    const QString text = instruction.trimmed();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Only a backslash before another backslash or before a quote escapes; any other
            // backslash stays in the text, so quoted paths keep theirs.
            if (c == u'\\' && i + 1 < text.size() && (text.at(i + 1) == u'\\' || text.at(i + 1) == u'"')) {
                current += text.at(++i);
            } else if (c == u'"') {
                quoted = false;
            } else {
                current += c;
            }
            continue;
        }
        if (c == u'"') {
            // Setting inToken here makes "" a real, empty argument.
            quoted = inToken = true;
        } else if (c.isSpace()) {
            if (inToken)
                arguments.append(current);
            current.clear();
            inToken = false;
        } else {
            current += c;
            inToken = true;
        }
    }
    if (inToken)
        arguments.append(current);
    if (arguments.isEmpty() ||
        arguments.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive) != 0)
        return {};
    QString address, bookmark;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a.compare(QLatin1String("\\l"), Qt::CaseInsensitive) == 0 && i + 1 < arguments.size()) {
            bookmark = arguments.at(++i);
        } else if (a.startsWith(u'\\') && a.size() == 2) {
            // \o, \t and \m take a value of their own, which must not be mistaken for the address;
            // other two-letter switches stand alone.
            if (QStringLiteral("otm").contains(a.at(1).toLower()) && i + 1 < arguments.size())
                ++i; // a switch with an argument of its own
        } else if (address.isEmpty()) {
            // Only the first plain argument is the address; later ones are dropped.
            address = a;
        }
    }
    if (!bookmark.isEmpty())
        address += u'#' + bookmark;
    return address;
}

} // namespace parlomat::rtf
