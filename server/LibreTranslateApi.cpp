// SPDX-License-Identifier: GPL-3.0-or-later
#include "server/LibreTranslateApi.h"

#include "server/LanguageCodes.h"

#include "common/FormUrlEncoding.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QStringDecoder>

namespace parlomat::server::LibreTranslateApi {

namespace {

// Trimmed and lowercased, so "Application/JSON; charset=utf-8" also counts as JSON.
bool isJson(const QByteArray& contentType)
{
    return contentType.trimmed().toLower().startsWith("application/json");
}

// Presence is reported apart from the value, so a field sent empty ("q=") counts as given.
QString fieldText(const QList<QPair<QByteArray, QByteArray>>& fields, const QByteArray& name,
                  bool* found = nullptr)
{
    const std::optional<QByteArray> value = common::FormFieldValue(fields, name);
    if (found)
        *found = value.has_value();
    return value ? QString::fromUtf8(*value) : QString();
}

// LibreTranslate's codes are two-letter ISO codes; the lists' Hebrew is "iw"
// and their Chinese (Traditional) "zh-tw", which LibreTranslate spells "he" and "zt".
QString toDeskCode(const QString& code)
{
    // Only LibreTranslate's he and zt/zh-hant need mapping; everything else goes through the
    // Apertium table, e.g. "eng" becomes "en".
    const QString lower = code.trimmed().toLower();
    if (lower == QLatin1String("he"))
        return QStringLiteral("iw");
    if (lower == QLatin1String("zt") || lower == QLatin1String("zh-hant"))
        return QStringLiteral("zh-tw");
    return LanguageCodes::fromApertium(lower);
}

// Reverses the two special cases for answers; any other desk code is already LibreTranslate's
// spelling and passes unchanged.
QString fromDeskCode(const QString& code)
{
    if (code == QLatin1String("iw"))
        return QStringLiteral("he");
    if (code == QLatin1String("zh-tw"))
        return QStringLiteral("zt");
    return code;
}

} // namespace

// JSON is always taken as LibreTranslate; a form counts only when it has "source" but not the
// desk's own source field.
bool isLibreTranslateRequest(const QByteArray& contentType,
                             const QList<QPair<QByteArray, QByteArray>>& formFields,
                             const QString& deskSourceField)
{
    if (isJson(contentType))
        return true;
    bool hasSource = false, hasDeskSource = false;
    fieldText(formFields, "source", &hasSource);
    fieldText(formFields, deskSourceField.toUtf8(), &hasDeskSource);
    return hasSource && !hasDeskSource;
}

// Stops at the first problem with `error` set; the remaining fields may then be partly filled and
// must not be used.
Request parse(const QByteArray& contentType, const QByteArray& body,
              const QList<QPair<QByteArray, QByteArray>>& formFields)
{
    Request r;
    QString format;
    if (isJson(contentType)) {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
        if (!document.isObject()) {
            r.error = QStringLiteral("Invalid request: the body is not a JSON object");
            return r;
        }
        const QJsonObject o = document.object();
        const QJsonValue q = o.value(QStringLiteral("q"));
        // An array makes a batch; an empty array is accepted and gives a batch with no texts.
        if (q.isArray()) {
            r.batch = true;
            for (const QJsonValue& v : q.toArray()) {
                if (!v.isString()) {
                    r.error = QStringLiteral("Invalid request: every q must be a text");
                    return r;
                }
                r.texts.append(v.toString());
            }
        } else if (q.isString()) {
            r.texts.append(q.toString());
        } else {
            r.error = QStringLiteral("Invalid request: missing q parameter");
            return r;
        }
        // A missing or non-string value reads as empty and is refused by the checks below.
        r.source = o.value(QStringLiteral("source")).toString();
        r.target = o.value(QStringLiteral("target")).toString();
        format = o.value(QStringLiteral("format")).toString();
    } else {
        bool hasText = false;
        const QString text = fieldText(formFields, "q", &hasText);
        // Every field value is checked, not only q, so bad bytes in any field give the UTF-8 error
        // before the missing-q check.
        QStringDecoder check(QStringConverter::Utf8);
        for (const auto& [key, value] : formFields) {
            (void)check.decode(value);
            if (check.hasError()) {
                r.error = QStringLiteral("Invalid request: the text is not valid UTF-8");
                return r;
            }
        }
        if (!hasText) {
            r.error = QStringLiteral("Invalid request: missing q parameter");
            return r;
        }
        r.texts.append(text);
        r.source = fieldText(formFields, "source");
        r.target = fieldText(formFields, "target");
        format = fieldText(formFields, "format");
    }
    // These checks are shared by both request shapes and run in this order, so a request missing
    // both languages reports the source.
    if (r.source.isEmpty()) {
        r.error = QStringLiteral("Invalid request: missing source parameter");
        return r;
    }
    if (r.target.isEmpty()) {
        r.error = QStringLiteral("Invalid request: missing target parameter");
        return r;
    }
    // "auto" is refused after trimming and in any case, since only a named source language can be
    // looked up.
    if (r.source.trimmed().compare(QLatin1String("auto"), Qt::CaseInsensitive) == 0) {
        r.error = QStringLiteral(
            "Invalid request: this service does not detect languages; name the source language");
        return r;
    }
    // An absent format means text; any other value, such as "html", is refused.
    if (!format.isEmpty() && format != QLatin1String("text")) {
        r.error = QStringLiteral("Invalid request: format %1 is not supported; use text").arg(format);
        return r;
    }
    // Codes are converted only after validation, so the error messages quote the client's own
    // spelling.
    r.source = toDeskCode(r.source);
    r.target = toDeskCode(r.target);
    return r;
}

// Groups the targets by source; the map keeps the sources in desk-code order, so "iw" sorts where
// i does though it is shown as "he".
QByteArray languages(const ModeCatalog& catalog)
{
    QMap<QString, QStringList> targets; // sorted by code
    for (const ModeCatalog::Route& route : catalog.routes())
        targets[route.source].append(fromDeskCode(route.target));
    QJsonArray out;
    for (auto it = targets.cbegin(); it != targets.cend(); ++it) {
        QStringList sorted = it.value();
        sorted.sort();
        QJsonObject o;
        o.insert(QStringLiteral("code"), fromDeskCode(it.key()));
        o.insert(QStringLiteral("name"), LanguageCodes::englishName(it.key()));
        o.insert(QStringLiteral("targets"), QJsonArray::fromStringList(sorted));
        out.append(o);
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

// Fixed answers except the character limit, which is passed through as given.
QByteArray settings(int charLimit)
{
    QJsonObject o;
    o.insert(QStringLiteral("apiKeys"), false);
    o.insert(QStringLiteral("keyRequired"), false);
    o.insert(QStringLiteral("charLimit"), charLimit);
    o.insert(QStringLiteral("suggestions"), false);
    o.insert(QStringLiteral("filesTranslation"), false);
    o.insert(QStringLiteral("supportedFilesFormat"), QJsonArray());
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

// A single answer takes the first translation, or an empty text when the list is empty.
QByteArray answer(const QStringList& translations, bool batch)
{
    QJsonObject o;
    if (batch)
        o.insert(QStringLiteral("translatedText"), QJsonArray::fromStringList(translations));
    else
        o.insert(QStringLiteral("translatedText"), translations.value(0));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QByteArray error(const QString& message)
{
    QJsonObject o;
    o.insert(QStringLiteral("error"), message);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace parlomat::server::LibreTranslateApi
