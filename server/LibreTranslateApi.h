// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "server/ModeCatalog.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace parlomat::server {

// The request and answer shapes of LibreTranslate's public API, so that its
// clients use this service's offline engine:
//   POST /translate  {"q": text or [texts], "source", "target", "format", "api_key"}
//                    -> {"translatedText": text or [texts]}
//   GET  /languages  -> [{"code", "name", "targets": [...]}]
//   errors           -> {"error": "..."} with 400, 403, 429 or 500
// Requests come as JSON or as a form, as LibreTranslate takes both. No API key
// is needed: the service answers only its own user on this computer.
namespace LibreTranslateApi {

struct Request
{
    QStringList texts;
    bool batch = false; // "q" was an array: the answer is one too
    QString source, target;
    QString error; // why the request cannot be served (a 400), when not empty
};

// JSON when the content type says so, else the decoded form fields.
Request parse(const QByteArray& contentType, const QByteArray& body,
              const QList<QPair<QByteArray, QByteArray>>& formFields);

// Whether a POST to /translate is LibreTranslate's rather than the desk's
// form (fields q, source, target instead of the desk's names).
bool isLibreTranslateRequest(const QByteArray& contentType,
                             const QList<QPair<QByteArray, QByteArray>>& formFields,
                             const QString& deskSourceField);

QByteArray languages(const ModeCatalog& catalog);
// What LibreTranslate front ends ask before their first request: no API key,
// the character limit.
QByteArray settings(int charLimit);
QByteArray answer(const QStringList& translations, bool batch);
QByteArray error(const QString& message);

} // namespace LibreTranslateApi
} // namespace parlomat::server
