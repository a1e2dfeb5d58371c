// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/engines/EngineDirections.h"

#include "common/ApertiumLanguageCodes.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace parlomat::desk {

namespace {

// The hash key is "en>es". pairs() splits it again at the first '>'.
QString key(const QString& source, const QString& target)
{
    return source + u'>' + target;
}

// On a parse failure, *error names Qt's parse error and false is returned. An empty body fails
// here as well.
bool parseJson(const QByteArray& body, QJsonDocument* document, QString* error)
{
    QJsonParseError parseError;
    *document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("The answer is not JSON (%1)").arg(parseError.errorString());
        return false;
    }
    return true;
}

} // namespace

// A plain direction takes rank 1, and an empty spelling when none is given, so engineSpelling()
// answers empty for it.
void EngineDirections::add(const QString& source, const QString& target, const QString& engineSpelling)
{
    addRanked(source, target, engineSpelling, 1);
}

// Empty codes and a language into itself are ignored. For a direction already present, a lower
// rank replaces the entry. On equal rank, the spelling that sorts first stays, so the result does
// not depend on the order the engine lists its pairs. For example, "eng|spa" at rank 1 then
// "eng|spa_x" at rank 1 keeps "eng|spa".
void EngineDirections::addRanked(const QString& source, const QString& target, const QString& spelling,
                                 int rank)
{
    if (source.isEmpty() || target.isEmpty() || source == target)
        return;
    auto it = m_directions.find(key(source, target));
    if (it == m_directions.end())
        m_directions.insert(key(source, target), Entry{spelling, rank});
    else if (rank < it->rank || (rank == it->rank && spelling < it->spelling))
        *it = Entry{spelling, rank};
}

bool EngineDirections::contains(const QString& source, const QString& target) const
{
    return m_directions.contains(key(source, target));
}

// value() of a missing key is a default Entry, so an absent direction also answers empty.
QString EngineDirections::engineSpelling(const QString& source, const QString& target) const
{
    return m_directions.value(key(source, target)).spelling;
}

// The list is rebuilt from the keys on each call. QPair's ordering sorts it by source, then
// target.
QList<QPair<QString, QString>> EngineDirections::pairs() const
{
    QList<QPair<QString, QString>> out;
    out.reserve(m_directions.size());
    for (auto it = m_directions.cbegin(); it != m_directions.cend(); ++it) {
        const qsizetype cut = it.key().indexOf(u'>');
        out.append({it.key().left(cut), it.key().mid(cut + 1)});
    }
    std::sort(out.begin(), out.end());
    return out;
}

bool EngineDirections::parseLocalPairs(const QByteArray& body, EngineDirections* out, QString* error)
{
    QJsonDocument document;
    if (!parseJson(body, &document, error))
        return false;
    if (!document.isArray()) {
        *error = QStringLiteral("The list of pairs is not a JSON array");
        return false;
    }
    EngineDirections directions;
    // An element that is not an object, or lacks a field, gives empty codes, which addRanked
    // drops. Codes are lowered so they match the lists' lower-case codes.
    for (const QJsonValue& value : document.array()) {
        const QJsonObject o = value.toObject();
        directions.add(o.value(QStringLiteral("source")).toString().toLower(),
                       o.value(QStringLiteral("target")).toString().toLower());
    }
    *out = directions;
    return true;
}

bool EngineDirections::parseApyPairs(const QByteArray& body, EngineDirections* out, QString* error)
{
    QJsonDocument document;
    if (!parseJson(body, &document, error))
        return false;
    // A body that is a JSON array, not an object, yields an empty object here. It therefore fails
    // as a list without responseData.
    const QJsonValue data = document.object().value(QStringLiteral("responseData"));
    if (!data.isArray()) {
        *error = QStringLiteral("The answer has no list of pairs (responseData)");
        return false;
    }
    EngineDirections directions;
    for (const QJsonValue& value : data.toArray()) {
        const QJsonObject o = value.toObject();
        const QString from = o.value(QStringLiteral("sourceLanguage")).toString();
        const QString to = o.value(QStringLiteral("targetLanguage")).toString();
        if (from.isEmpty() || to.isEmpty())
            continue;
        // One APy tag may stand for several desk codes. Every source-target combination is added
        // with the sum of the two ranks, and each keeps the APy pair itself, such as "eng|spa", as
        // its spelling.
        const ApertiumLanguageCodes::Reading sources = ApertiumLanguageCodes::deskLanguagesOfTag(from);
        const ApertiumLanguageCodes::Reading targets = ApertiumLanguageCodes::deskLanguagesOfTag(to);
        const QString spelling = from + u'|' + to;
        for (const QString& source : sources.deskCodes)
            for (const QString& target : targets.deskCodes)
                directions.addRanked(source, target, spelling, sources.rank + targets.rank);
    }
    *out = directions;
    return true;
}

bool EngineDirections::parseLibreTranslateLanguages(const QByteArray& body, EngineDirections* out,
                                                    QString* error)
{
    QJsonDocument document;
    if (!parseJson(body, &document, error))
        return false;
    if (!document.isArray()) {
        // When the answer is an object, its "error" text becomes the message, so a server-side
        // refusal is shown in the server's own words.
        const QString message = document.object().value(QStringLiteral("error")).toString();
        *error = message.isEmpty() ? QStringLiteral("The list of languages is not a JSON array") : message;
        return false;
    }
    EngineDirections directions;
    for (const QJsonValue& value : document.array()) {
        const QJsonObject o = value.toObject();
        const QString code = o.value(QStringLiteral("code")).toString();
        // The language's code and each of its targets go through the same mapping. A code that
        // maps to empty is then dropped by addRanked.
        const QString source = fromLibreTranslateCode(code);
        for (const QJsonValue& target : o.value(QStringLiteral("targets")).toArray())
            directions.add(source, fromLibreTranslateCode(target.toString()));
    }
    *out = directions;
    return true;
}

QString EngineDirections::fromLibreTranslateCode(const QString& code)
{
    // Input is trimmed and lowered first, so " ZH-Hant" gives "zh-tw". Codes outside the special
    // cases go through ApertiumLanguageCodes::deskCode.
    const QString lower = code.trimmed().toLower();
    if (lower == QLatin1String("he"))
        return QStringLiteral("iw");
    if (lower == QLatin1String("zt") || lower == QLatin1String("zh-hant") || lower == QLatin1String("zh-tw"))
        return QStringLiteral("zh-tw");
    if (lower == QLatin1String("zh-hans"))
        return QStringLiteral("zh");
    return ApertiumLanguageCodes::deskCode(lower);
}

QString EngineDirections::toLibreTranslateCode(const QString& listCode)
{
    // The comparison is exact and case-sensitive, and codes other than these three are sent
    // unchanged.
    if (listCode == QLatin1String("iw"))
        return QStringLiteral("he");
    if (listCode == QLatin1String("zh-tw"))
        return QStringLiteral("zt");
    if (listCode == QLatin1String("no"))
        return QStringLiteral("nb");
    return listCode;
}

} // namespace parlomat::desk
