// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/DictCommands.h"

namespace parlomat::dictionary {

namespace {

const QString kSelectDatabase = QStringLiteral("Please select a database.");
const QString kSelectStrategy = QStringLiteral("Please select a strategy.");

// Identifiers come from a server list or from the settings file; neither may
// smuggle a line break into the command.
QString withoutControls(const QString& text)
{
    // Every C0 control character and DEL becomes a space, so "db\r\nQUIT" stays on one line as "db
    // QUIT".
    QString out = text;
    for (QChar& c : out) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = u' ';
    }
    return out;
}

QByteArray line(const QString& text)
{
    // Each command is sent as UTF-8 and ends in CRLF.
    return text.toUtf8() + "\r\n";
}

} // namespace

QString DictQuotedWord(const QString& word)
{
    QString out;
    out.reserve(word.size() + 2);
    out += u'"';
    // A quote or backslash gets a backslash in front of it, and control characters become spaces:
    // a"b comes out as "a\"b" inside the outer quotes.
    for (QChar c : word) {
        if (c == u'"' || c == u'\\')
            out += u'\\';
        out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u' ') : c;
    }
    out += u'"';
    return out;
}

// Exactly one of the command and the message is set. The strategy is checked before the database,
// so with both switched on and both empty, the strategy message is returned. Example: strategies
// on, databases off, strategy prefix and word cat give MATCH * prefix "cat" followed by CRLF.
LookupCommand BuildLookupCommand(bool strategiesOn, bool databasesOn, const QString& selectedDatabase,
                                 const QString& selectedStrategy, const QString& word)
{
    const QString quoted = DictQuotedWord(word);
    const QString database = withoutControls(selectedDatabase);
    const QString strategy = withoutControls(selectedStrategy);
    if (!strategiesOn) {
        if (!databasesOn)
            return {line(QStringLiteral("DEFINE * ") + quoted), {}};
        if (database.isEmpty())
            return {{}, kSelectDatabase};
        return {line(QStringLiteral("DEFINE ") + database + u' ' + quoted), {}};
    }
    if (strategy.isEmpty())
        return {{}, kSelectStrategy};
    if (!databasesOn)
        return {line(QStringLiteral("MATCH * ") + strategy + u' ' + quoted), {}};
    if (database.isEmpty())
        return {{}, kSelectDatabase};
    return {line(QStringLiteral("MATCH ") + database + u' ' + strategy + u' ' + quoted), {}};
}

QByteArray ShowDatabasesCommand()
{
    return QByteArrayLiteral("SHOW DATABASES\r\n");
}

QByteArray ShowStrategiesCommand()
{
    return QByteArrayLiteral("SHOW STRATEGIES\r\n");
}

} // namespace parlomat::dictionary
