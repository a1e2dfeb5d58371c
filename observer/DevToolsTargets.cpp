// SPDX-License-Identifier: GPL-3.0-or-later
#include "observer/DevToolsTargets.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace parlomat::observer {

namespace {

// Fields that are missing or not strings read as empty, so a target without an id is turned away
// later by isSafeTargetId.
Target targetFrom(const QJsonObject& object)
{
    Target target;
    target.id = object.value(QLatin1String("id")).toString();
    target.type = object.value(QLatin1String("type")).toString();
    target.url = object.value(QLatin1String("url")).toString();
    target.title = object.value(QLatin1String("title")).toString();
    target.webSocketDebuggerUrl = object.value(QLatin1String("webSocketDebuggerUrl")).toString();
    return target;
}

} // namespace

bool isSafeTargetId(const QString& id)
{
    // Accepts 1 to 128 characters, each an ASCII letter, digit, '-', '_' or '.'; "AB12-x" passes,
    // while "a/b" and an empty id fail.
    if (id.isEmpty() || id.size() > 128)
        return false;
    for (const QChar c : id) {
        const char16_t u = c.unicode();
        const bool ok = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') ||
                        u == '-' || u == '_' || u == '.';
        if (!ok)
            return false;
    }
    return true;
}

std::optional<QList<Target>> parseTargetList(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // A parse error or a top level other than an array gives no list at all; an empty array gives
    // an empty list.
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QList<Target> targets;
    const QJsonArray array = document.array();
    targets.reserve(array.size());
    for (const QJsonValue& value : array) {
        if (!value.isObject())
            continue;
        Target target = targetFrom(value.toObject());
        // Only type "page" is kept, and the browser's order is kept as well.
        if (target.type == QLatin1String("page") && isSafeTargetId(target.id))
            targets.append(std::move(target));
    }
    return targets;
}

std::optional<Target> parseTarget(const QByteArray& body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    Target target = targetFrom(document.object());
    // Unlike the list, a single target's type is not checked here, only its id.
    if (!isSafeTargetId(target.id))
        return std::nullopt;
    return target;
}

bool isPlaceholderTitle(const QString& title, const QString& url)
{
    if (title.isEmpty())
        return true;
    QString shown = title;
    shown.replace(QLatin1String("&amp;"), QLatin1String("&"));
    if (shown == url)
        return true;
    const qsizetype scheme = url.indexOf(QLatin1String("://"));
    const QStringView bare = scheme < 0 ? QStringView(url) : QStringView(url).mid(scheme + 3);
    return bare.startsWith(shown);
}

QUrl debuggerAddress(const QUrl& endpoint, const QString& webSocketDebuggerUrl)
{
    const QUrl url(webSocketDebuggerUrl, QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("ws"))
        return {};
    if (url.host().compare(endpoint.host(), Qt::CaseInsensitive) != 0 || url.port(80) != endpoint.port(80))
        return {};
    if (!url.userInfo().isEmpty())
        return {};
    return url;
}

CommandReply parseCommandReply(const QByteArray& message, int id)
{
    CommandReply reply;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(message, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return reply;
    const QJsonObject object = document.object();
    const QJsonValue replyId = object.value(QLatin1String("id"));
    // The id must be a JSON number equal to the awaited one; an id sent as the string "1" is not a
    // reply.
    if (!replyId.isDouble() || replyId.toDouble() != double(id))
        return reply;
    reply.isReply = true;
    const QJsonValue failure = object.value(QLatin1String("error"));
    // Any "error" member, even one that is not an object, marks the command as refused, and a
    // stock message is used when it holds none.
    if (!failure.isUndefined()) {
        reply.failed = true;
        reply.error = failure.toObject().value(QLatin1String("message")).toString();
        if (reply.error.isEmpty())
            reply.error = QStringLiteral("The browser refused the command.");
        return reply;
    }
    // errorText is read only when there is no error member.
    reply.errorText =
        object.value(QLatin1String("result")).toObject().value(QLatin1String("errorText")).toString();
    return reply;
}

QByteArray navigateCommand(int id, const QString& address)
{
    QJsonObject params;
    params.insert(QLatin1String("url"), address);
    QJsonObject command;
    command.insert(QLatin1String("id"), id);
    command.insert(QLatin1String("method"), QStringLiteral("Page.navigate"));
    command.insert(QLatin1String("params"), params);
    // QJsonObject keeps its keys sorted, so the text reads
    // {"id":1,"method":"Page.navigate","params":{"url":…}}.
    return QJsonDocument(command).toJson(QJsonDocument::Compact);
}

} // namespace parlomat::observer
