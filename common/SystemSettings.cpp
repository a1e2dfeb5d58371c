// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/SystemSettings.h"

#include "common/IniFile.h"

#include <QFile>
#include <QHash>
#include <QStandardPaths>
#include <QUrl>

#include <map>

namespace parlomat::common {

// Builds the machine-level settings from the process environment, the system-wide locale file and
// System.ini, and carries an old Registry.ini into System.ini once. read() first fills every value
// from the environment and then lets each key present in the settings file replace it; import
// converters are merged position by position. The locale helpers map between POSIX locale names
// and four-hex-digit identifiers through two static tables. MigrateRegistryFile uses the reverse
// mapping to turn stored identifiers into locale names, and it writes only keys that the settings
// file lacks.
const QString SystemSettings::kFileName = QStringLiteral("System.ini");
const QString SystemSettings::kOldFileName = QStringLiteral("Registry.ini");
const QString SystemSettings::kLocaleFileName = QStringLiteral("/etc/default/locale");

namespace {

const QString kLanguage = QStringLiteral("Language");
const QString kProxy = QStringLiteral("Proxy");
const QString kImportConverters = QStringLiteral("ImportConverters");
const QString kBrowser = QStringLiteral("Browser");
constexpr int kMaxConverters = 64;
// The migration of an absent converters key blanks this many positions, so every default converter
// is switched off.
constexpr int kDefaultPositions = 4; // as many as DefaultImportConverters() gives at most

// Primary language identifiers (the low byte) by ISO 639-1 code.
const QHash<QString, int>& primaryLanguages()
{
    // Several codes share one value (nb, no and nn; hr and sr; fil and tl), so the reverse lookup
    // must pick one. "ht" maps to 0, which LanguageIdForLocale treats as unknown.
    static const QHash<QString, int> table = {
        {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
        {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
        {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14},
        {"nn", 0x14}, {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sr", 0x1A},
        {"sk", 0x1B}, {"sq", 0x1C}, {"sv", 0x1D}, {"th", 0x1E}, {"tr", 0x1F}, {"ur", 0x20}, {"id", 0x21},
        {"uk", 0x22}, {"be", 0x23}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27}, {"fa", 0x29},
        {"vi", 0x2A}, {"hy", 0x2B}, {"eu", 0x2D}, {"mk", 0x2F}, {"af", 0x36}, {"ka", 0x37}, {"hi", 0x39},
        {"mt", 0x3A}, {"ga", 0x3C}, {"ms", 0x3E}, {"sw", 0x41}, {"cy", 0x52}, {"gl", 0x56}, {"fil", 0x64},
        {"tl", 0x64}, {"yi", 0x3D}, {"ht", 0x00},
    };
    return table;
}

// Sub-language identifiers (the high bits) where a country changes them.
const QHash<QString, int>& subLanguages()
{
    // Keys are language_COUNTRY with the country in upper case, the form LanguageIdForLocale
    // builds.
    static const QHash<QString, int> table = {
        {"zh_TW", 0x01}, {"zh_CN", 0x02}, {"zh_HK", 0x03}, {"zh_SG", 0x04}, {"zh_MO", 0x05}, {"fr_BE", 0x02},
        {"fr_CA", 0x03}, {"fr_CH", 0x04}, {"fr_LU", 0x05}, {"fr_MC", 0x06}, {"es_MX", 0x02}, {"es_ES", 0x03},
        {"es_GT", 0x04}, {"es_CR", 0x05}, {"es_PA", 0x06}, {"es_DO", 0x07}, {"es_VE", 0x08}, {"es_CO", 0x09},
        {"es_PE", 0x0A}, {"es_AR", 0x0B}, {"es_EC", 0x0C}, {"es_CL", 0x0D}, {"es_UY", 0x0E}, {"es_PY", 0x0F},
        {"es_BO", 0x10}, {"es_US", 0x15}, {"de_CH", 0x02}, {"de_AT", 0x03}, {"de_LU", 0x04}, {"de_LI", 0x05},
        {"pt_BR", 0x01}, {"pt_PT", 0x02}, {"it_CH", 0x02}, {"en_US", 0x01}, {"en_GB", 0x02}, {"en_AU", 0x03},
        {"en_CA", 0x04}, {"en_NZ", 0x05}, {"en_IE", 0x06}, {"en_ZA", 0x07}, {"en_IN", 0x10}, {"nl_BE", 0x02},
        {"sv_FI", 0x02}, {"sr_RS", 0x09}, {"nn_NO", 0x02}, {"ar_IQ", 0x02}, {"ar_EG", 0x03}, {"ko_KR", 0x01},
        {"ms_BN", 0x02},
    };
    return table;
}

int subLanguage(const QString& lang, const QString& country)
{
    if (lang == QLatin1String("zh") && country.isEmpty())
        return 0x02; // plain "zh" is Simplified Chinese
    // Any pair not listed, including a language with no country, gets 1. For example "de_DE" gives
    // (1 << 10) | 0x07 = 0x0407.
    return subLanguages().value(lang + u'_' + country, 0x01);
}

// LANG=... of a system-wide locale file, quotes removed; empty when it has none.
QString localeOfFile(const QString& path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    while (!file.atEnd()) {
        // readLine(4096) caps one read; a longer line carries on in the next read as if it were a
        // new line.
        const QString line = QString::fromUtf8(file.readLine(4096)).trimmed();
        if (!line.startsWith(QLatin1String("LANG=")))
            continue;
        QString value = line.mid(5).trimmed();
        // Quotes are stripped only when both ends carry the same mark, so a lone quote stays. The
        // first LANG= line decides, even when its value is empty.
        if (value.size() >= 2 && (value.startsWith(u'"') || value.startsWith(u'\'')) &&
            value.endsWith(value[0]))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

// The old file named its sections by a full key path; only their last parts
// tell which value they held.
enum class OldKey
{
    None,
    Language,
    Proxy,
    ImportConverters,
    StartPage,
    TypedAddresses
};

OldKey oldKeyOf(QString section)
{
    // Case, slash direction and trailing backslashes are normalised so the lower-case backslash
    // tails below match.
    section = section.toLower().replace(u'/', u'\\');
    while (section.endsWith(u'\\'))
        section.chop(1);
    static const struct
    {
        const char* tail;
        OldKey key;
    } tails[] = {
        {"\\control\\nls\\language", OldKey::Language},
        {"\\currentversion\\internet settings", OldKey::Proxy},
        {"\\text converters\\import", OldKey::ImportConverters},
        {"\\internet explorer\\main", OldKey::StartPage},
        {"\\internet explorer\\typedurls", OldKey::TypedAddresses},
    };
    // Only the tail is matched, so any root or prefix is accepted; the first matching tail wins.
    for (const auto& t : tails)
        if (section.endsWith(QLatin1String(t.tail)))
            return t.key;
    return OldKey::None;
}

// Writes a value unless the settings file already has one of its own.
void carry(IniFile& settings, const QString& section, const QString& key, const QString& value, bool* changed)
{
    // A key already present is never rewritten, so a repeated migration, or one run after the user
    // edited System.ini, keeps the user's values.
    if (settings.hasKey(section, key))
        return;
    settings.writeString(section, key, value);
    *changed = true;
}

} // namespace

QString UserLocale(const QProcessEnvironment& environment)
{
    // An empty variable counts as unset, so LC_ALL= falls through to LC_MESSAGES.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = environment.value(QLatin1String(name));
        if (!value.isEmpty())
            return value;
    }
    return QStringLiteral("C");
}

QString LanguageIdForLocale(const QString& locale)
{
    // The encoding and modifier are cut off first: "sr_RS.UTF-8@latin" gives lang "sr" and country
    // "RS".
    const QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    const QString lang = name.section(u'_', 0, 0).toLower();
    const QString country = name.section(u'_', 1, 1).toUpper();
    if (lang == QLatin1String("c") || lang == QLatin1String("posix"))
        return QStringLiteral("0409");
    const int primary = primaryLanguages().value(lang, -1);
    if (primary <= 0)
        return {};
    const int id = (subLanguage(lang, country) << 10) | primary;
    // For example, "de_CH" has primary 0x07 and sub 0x02: (0x02 << 10) | 0x07 = 0x0807, printed as
    // "0807".
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

QString LocaleForLanguageId(const QString& languageId)
{
    bool ok = false;
    // A malformed or zero identifier gives no locale.
    const int id = languageId.trimmed().toInt(&ok, 16);
    if (!ok || id <= 0)
        return {};
    // A country that changes the identifier first, then the language alone;
    // sorted, so that the answer does not depend on the tables' order.
    std::map<QString, QString> candidates;
    // The map sorts its keys, and "~" sorts after every letter, so country names are tried before
    // bare languages. "0409" comes from both en_US and en, and gives "en_US". "0414" comes only
    // from the bare nb, nn and no, and gives "nb", the first in sorted order.
    for (auto it = subLanguages().cbegin(); it != subLanguages().cend(); ++it)
        candidates.emplace(it.key(), it.key());
    for (auto it = primaryLanguages().cbegin(); it != primaryLanguages().cend(); ++it)
        candidates.emplace(QStringLiteral("~") + it.key(), it.key());
    for (const auto& [order, locale] : candidates)
        if (LanguageIdForLocale(locale).compare(languageId.trimmed(), Qt::CaseInsensitive) == 0)
            return locale;
    return {};
}

QString ProxyFromEnvironment(const QProcessEnvironment& environment)
{
    for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"}) {
        const QString value = environment.value(QLatin1String(name)).trimmed();
        if (value.isEmpty())
            continue;
        const bool hasScheme = value.contains(QLatin1String("://"));
        const QUrl url(hasScheme ? value : QStringLiteral("http://") + value, QUrl::StrictMode);
        const QString scheme = url.scheme().toLower();
        const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
        // An IPv6 address cannot be written as the desk's "address:port".
        if (!url.isValid() || url.host().isEmpty() || url.host().contains(u':') ||
            (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
            continue;
        return url.host() + u':' + QString::number(url.port(defaultPort));
    }
    return {};
}

QStringList DefaultImportConverters(const QString& path)
{
    QStringList names = {QStringLiteral("HTML"), QStringLiteral("RTF"), QStringLiteral("Text")};
    const QStringList folders = path.split(u':', Qt::SkipEmptyParts);
    // The emptiness check matters: findExecutable with no folders would search the process's own
    // PATH instead of the given one.
    if (!folders.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("soffice"), folders).isEmpty())
        names << QStringLiteral("Word");
    return names;
}

SystemSettings SystemSettings::read(const QProcessEnvironment& environment, const QString& settingsFile,
                                    const QString& localeFile)
{
    SystemSettings s;
    s.m_language.user = UserLocale(environment);
    s.m_language.installed = localeOfFile(localeFile);
    // With no readable locale file, or no LANG= in it, the installed language falls back to the
    // user's.
    if (s.m_language.installed.isEmpty())
        s.m_language.installed = s.m_language.user;
    s.m_proxy = ProxyFromEnvironment(environment);
    s.m_importConverters = DefaultImportConverters(environment.value(QStringLiteral("PATH")));
    if (settingsFile.isEmpty())
        return s;

    const IniFile ini(settingsFile);
    // Only keys that are present override. A present but empty value still replaces the
    // environment value; for example, Server= turns the proxy off.
    if (ini.hasKey(kLanguage, QStringLiteral("System")))
        s.m_language.installed = ini.readString(kLanguage, QStringLiteral("System"));
    if (ini.hasKey(kLanguage, QStringLiteral("User")))
        s.m_language.user = ini.readString(kLanguage, QStringLiteral("User"));
    if (ini.hasKey(kProxy, QStringLiteral("Server")))
        s.m_proxy = ini.readString(kProxy, QStringLiteral("Server"));

    // The file changes the defaults position by position.
    std::map<int, QString> byPosition;
    for (int i = 0; i < s.m_importConverters.size(); ++i)
        byPosition[i] = s.m_importConverters[i];
    for (const QString& key : ini.keys(kImportConverters)) {
        bool ok = false;
        const int position = key.toInt(&ok);
        // Keys that are not numbers, or that lie outside 0..63, are ignored.
        if (ok && position >= 0 && position < kMaxConverters)
            byPosition[position] = ini.readString(kImportConverters, key).trimmed();
    }
    s.m_importConverters.clear();
    for (const auto& [position, name] : byPosition) {
        if (name.isEmpty())
            continue;
        while (s.m_importConverters.size() < position)
            s.m_importConverters << QString();
        s.m_importConverters << name;
    }

    s.m_startPage = ini.readString(kBrowser, QStringLiteral("StartPage"));
    // Reading starts at Address1 and stops at the first missing or empty address, so a gap hides
    // every later one.
    for (int n = 1;; ++n) {
        const QString address = ini.readString(kBrowser, QStringLiteral("Address%1").arg(n));
        if (address.isEmpty())
            break;
        s.m_typedAddresses << address;
    }
    return s;
}

bool MigrateRegistryFile(const QString& oldFile, const QString& settingsFile)
{
    // Having nothing to migrate counts as success, so callers can run this on every start.
    if (oldFile.isEmpty() || settingsFile.isEmpty() || !QFile::exists(oldFile))
        return true;
    const IniFile old(oldFile);
    if (!old.readOk())
        return false;
    IniFile settings(settingsFile);
    if (!settings.readOk())
        return false; // a settings file that cannot be read must not be replaced
    bool changed = false;
    for (const QString& section : old.sections()) {
        // "[-KEY]" stood for a key that is not there.
        const bool absent = section.startsWith(u'-');
        const auto value = [&](const char* name) { return old.readString(section, QLatin1String(name)); };
        // The "-" is stripped before matching, so an absent key is recognised by the same tails.
        switch (oldKeyOf(absent ? section.mid(1) : section)) {
        case OldKey::Language:
            if (absent)
                break;
            // Identifiers that LocaleForLanguageId does not know are skipped rather than written
            // as empty values.
            for (const auto& [from, to] :
                 {std::pair{"InstallLanguage", "System"}, std::pair{"Default", "User"}}) {
                const QString locale = LocaleForLanguageId(value(from));
                if (!locale.isEmpty())
                    carry(settings, kLanguage, QLatin1String(to), locale, &changed);
            }
            break;
        case OldKey::Proxy:
            // An absent key, or a ProxyEnable other than "1", writes an empty Server, which read()
            // takes as no proxy even when the environment names one.
            carry(settings, kProxy, QStringLiteral("Server"),
                  !absent && value("ProxyEnable").trimmed() == QLatin1String("1") ? value("ProxyServer")
                                                                                  : QString(),
                  &changed);
            break;
        case OldKey::ImportConverters:
            if (absent) {
                // Blanking positions 0 to 3 covers every default, so read() then yields no
                // converters.
                for (int i = 0; i < kDefaultPositions; ++i)
                    carry(settings, kImportConverters, QString::number(i), QString(), &changed);
                break;
            }
            // Position keys are copied as written; read() later ignores those that are not
            // in-range numbers.
            for (const QString& key : old.keys(section))
                carry(settings, kImportConverters, key, old.readString(section, key), &changed);
            break;
        case OldKey::StartPage:
            if (!absent)
                carry(settings, kBrowser, QStringLiteral("StartPage"), value("Start Page"), &changed);
            break;
        case OldKey::TypedAddresses:
            if (absent)
                break;
            for (const QString& key : old.keys(section)) {
                bool ok = false;
                // The number is taken after the first three characters, so url1 and URL2 become
                // Address1 and Address2, while url0 and urlx are skipped.
                const int n = key.mid(3).toInt(&ok);
                if (key.startsWith(QLatin1String("url"), Qt::CaseInsensitive) && ok && n > 0)
                    carry(settings, kBrowser, QStringLiteral("Address%1").arg(n),
                          old.readString(section, key), &changed);
            }
            break;
        case OldKey::None:
            break;
        }
    }
    // The file is saved only when something was written. The old file is renamed only after a
    // successful save, so a failed save leaves it for the next start.
    if (changed && !settings.save())
        return false;
    const QString done = oldFile + QStringLiteral(".migrated");
    // An earlier .migrated file is removed first, because QFile::rename fails when the target
    // exists; the rename's result is what the function returns.
    QFile::remove(done);
    return QFile::rename(oldFile, done);
}

} // namespace parlomat::common
