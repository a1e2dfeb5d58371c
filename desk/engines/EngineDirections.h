// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>

namespace parlomat::desk {

// The translation directions an engine offers, as pairs of the lists' lower-case
// codes ("en", "zh-tw"), each with the engine's own spelling of the pair where
// it differs (APy's "eng|hbs_HR"). An engine may list languages the lists do
// not have; they are kept and simply never asked for.
class EngineDirections
{
public:
    void add(const QString& source, const QString& target, const QString& engineSpelling = QString());
    bool contains(const QString& source, const QString& target) const;
    // The engine's spelling of a direction, empty when it has none of its own.
    QString engineSpelling(const QString& source, const QString& target) const;
    bool isEmpty() const { return m_directions.isEmpty(); }
    int size() const { return int(m_directions.size()); }
    // Every direction, sorted by source, then target.
    QList<QPair<QString, QString>> pairs() const;

    // The answers of the engines' direction lists; false (with *error) when the
    // answer is not what the engine sends.
    // The suite's own service, GET /pairs: [{"source": "en", "target": "es", ...}, ...]
    static bool parseLocalPairs(const QByteArray& body, EngineDirections* out, QString* error);
    // APy, GET /listPairs: {"responseData": [{"sourceLanguage": "eng", "targetLanguage": "spa"}, ...]}.
    // Where several of APy's pairs serve one direction (variants), the one
    // that names the language itself wins, then the plain one.
    static bool parseApyPairs(const QByteArray& body, EngineDirections* out, QString* error);
    // LibreTranslate, GET /languages: [{"code": "en", "name": ..., "targets": ["es", ...]}, ...]
    static bool parseLibreTranslateLanguages(const QByteArray& body, EngineDirections* out, QString* error);

    // LibreTranslate's codes against the lists': it writes Hebrew "he",
    // Chinese (Traditional) "zt" and Norwegian "nb".
    static QString fromLibreTranslateCode(const QString& code);
    static QString toLibreTranslateCode(const QString& listCode);

private:
    struct Entry
    {
        QString spelling;
        int rank = 1;
    };
    void addRanked(const QString& source, const QString& target, const QString& spelling, int rank);
    QHash<QString, Entry> m_directions; // "src>tgt"
};

} // namespace parlomat::desk
Q_DECLARE_METATYPE(parlomat::desk::EngineDirections)
