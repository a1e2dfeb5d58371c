// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/LexideskSettings.h"

#include <algorithm>

namespace parlomat::dictionary {

namespace {

const QString kServer = QStringLiteral("server");
const QString kName = QStringLiteral("name");
const QString kCommand = QStringLiteral("command");

// The prefix and index form the section name: Databases row 0 is "db0", Strategies row 3 is "st3".
QString prefix(LexideskSettings::List list)
{
    return list == LexideskSettings::List::Databases ? QStringLiteral("db") : QStringLiteral("st");
}

// Reading drops one pair of quotes around a value; a description that itself
// begins and ends with a quote ("A" or "B") gets a pair of its own to lose.
QString protectQuotes(const QString& value)
{
    // The test uses the trimmed text, but the original is wrapped. For 'x' the value written is
    // "'x'", and reading strips only the outer pair.
    const QString trimmed = value.trimmed();
    if (trimmed.size() >= 2 && (trimmed.front() == u'"' || trimmed.front() == u'\'') &&
        trimmed.back() == trimmed.front())
        return u'"' + value + u'"';
    return value;
}

} // namespace

LexideskSettings::LexideskSettings(const QString& path) : m_file(path) {}

// The server is reset first, so an early return leaves custom false.
bool LexideskSettings::readServer(Server* server, QString* error) const
{
    *server = {};
    const QString address = m_file.readString(kServer, QStringLiteral("address"), QStringLiteral("0"));
    if (address == QLatin1String("0") || address.isEmpty())
        return true;
    // A missing port reads as "0", which becomes the DICT port below.
    const QString portText = m_file.readString(kServer, QStringLiteral("port"), QStringLiteral("0"));
    bool ok = false;
    // Decimal digits with an optional sign only: no "0x", no blanks inside.
    const bool decimal =
        !portText.isEmpty() &&
        std::all_of(portText.begin() + ((portText.front() == u'-' || portText.front() == u'+') ? 1 : 0),
                    portText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    const qlonglong port = decimal ? portText.toLongLong(&ok) : 0;
    // custom and host are set before the port is checked, so a bad port still keeps the named host
    // (see the header).
    server->custom = true;
    server->host = address;
    // "-1" passes the digit test and is caught by port < 0. "70000" is caught by the upper bound
    // and falls back to 2628 with a message.
    if (!decimal || !ok || port < 0 || port > 65535) {
        server->port = kDictPort;
        if (error)
            *error = QStringLiteral("'%1' is not a valid port number").arg(portText);
        return false;
    }
    server->port = port == 0 ? kDictPort : quint16(port);
    return true;
}

int LexideskSettings::readTimeoutMs() const
{
    bool ok = false;
    // No default is given, and toInt fails on empty or non-numeric text; "0" and "-5" are also
    // replaced by the default.
    const int ms = m_file.readString(kServer, QStringLiteral("timeout")).toInt(&ok);
    return ok && ms > 0 ? ms : kDefaultTimeoutMs;
}

QList<LexideskSettings::Entry> LexideskSettings::readList(List list) const
{
    QList<Entry> entries;
    // Sections are read from index 0 upward. With db0 and db2 but no db1, only db0 comes back.
    for (int n = 0;; ++n) {
        const QString section = prefix(list) + QString::number(n);
        const QString name = m_file.readString(section, kName);
        if (name.isEmpty())
            break;
        entries.append({name, m_file.readString(section, kCommand)});
    }
    return entries;
}

void LexideskSettings::writeList(List list, const QList<Entry>& entries)
{
    // Entry i goes to section i, so readList returns the entries in the same order.
    for (int i = 0; i < entries.size(); ++i) {
        const QString section = prefix(list) + QString::number(i);
        m_file.writeString(section, kName, protectQuotes(entries.at(i).name));
        m_file.writeString(section, kCommand, protectQuotes(entries.at(i).command));
    }
}

bool LexideskSettings::save(QString* error)
{
    if (m_file.save())
        return true;
    // The message is filled in only on failure and only when error is not null.
    if (error)
        *error = m_file.errorString();
    return false;
}

} // namespace parlomat::dictionary
