// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/Registry.h"

#include "common/GetSpecialFolder.h"
#include "common/IniFile.h"

#include <QStandardPaths>
#include <QUrl>

namespace parlomat::common {

namespace {

// Keys that linuxValues() answers from the environment. They are compared only after
// normaliseKey(), so callers may use any case or slash.
const QString kLanguageKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Control\\Nls\\Language");
const QString kImportConvertersKey =
    QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Shared Tools\\Text Converters\\Import");
const QString kInternetSettingsKey =
    QStringLiteral("HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings");

// Turns slashes into backslashes, strips separators at both ends and lower-cases, so
// "/HKEY_CURRENT_USER/Software/" and "hkey_current_user\software" name one key.
QString normaliseKey(QString key)
{
    key.replace(u'/', u'\\');
    while (key.startsWith(u'\\'))
        key.remove(0, 1);
    while (key.endsWith(u'\\'))
        key.chop(1);
    return key.toLower();
}

// Primary language identifiers (low byte of a Windows LANGID) by ISO 639-1 code.
int primaryLanguage(const QString& lang)
{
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
    // An unknown code gives -1. "ht" maps to 0x00. Both fail the primary <= 0 test in
    // languageIdForLocale(), which then returns an empty id.
    return table.value(lang, -1);
}

// Sub-language identifiers (the high bits) where a country changes them.
int subLanguage(const QString& lang, const QString& country)
{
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
    if (lang == QLatin1String("zh") && country.isEmpty())
        return 0x02; // plain "zh" is Simplified Chinese
    // A pair not in the table takes 0x01. For example, "de" with "DE" gives 0x01, while "de" with
    // "AT" gives 0x03.
    return table.value(lang + u'_' + country, 0x01);
}

} // namespace

QString Registry::keyName(Root root, const QString& path)
{
    // Only leading backslashes are stripped here. Forward slashes and case are left to
    // normaliseKey(), which every lookup applies afterwards.
    QString p = path;
    while (p.startsWith(u'\\'))
        p.remove(0, 1);
    return (root == LocalMachine ? QStringLiteral("HKEY_LOCAL_MACHINE\\")
                                 : QStringLiteral("HKEY_CURRENT_USER\\")) +
           p;
}

QString Registry::languageIdForLocale(const QString& locale)
{
    QString name = locale;
    // Drops the codeset and modifier, so "de_AT.UTF-8@euro" becomes "de_AT", with lang "de" and
    // country "AT".
    name = name.section(u'.', 0, 0).section(u'@', 0, 0);
    const QString lang = name.section(u'_', 0, 0).toLower();
    const QString country = name.section(u'_', 1, 1).toUpper();
    // The C and POSIX locales always give the fixed id "0409".
    if (lang == QLatin1String("c") || lang == QLatin1String("posix"))
        return QStringLiteral("0409");
    const int primary = primaryLanguage(lang);
    if (primary <= 0)
        return {};
    // The sub-language goes above bit 10. For example, "de_AT" gives (0x03 << 10) | 0x07 = 0x0C07,
    // and plain "fr" gives (0x01 << 10) | 0x0C = 0x040C.
    const int id = (subLanguage(lang, country) << 10) | primary;
    // The id is formatted as four upper-case hex digits padded with zeros: "0C07", "040C".
    return QStringLiteral("%1").arg(id, 4, 16, QLatin1Char('0')).toUpper();
}

Registry::Registry(const QProcessEnvironment& environment, const QString& overrideFile) : m_env(environment)
{
    // Without an override file, Registry.ini is used, and only when a config folder exists;
    // otherwise nothing is loaded and only the generated keys remain.
    const QString file = overrideFile.isEmpty() ? [] {
        return ConfigFolder().isEmpty() ? QString() : ConfigFilePath(QStringLiteral("Registry.ini"));
    }()
                                                : overrideFile;
    if (file.isEmpty())
        return;
    const IniFile ini(file);
    for (const QString& section : ini.sections()) {
        // A section named "-key" marks the key as absent. values() and keyExists() then report it
        // missing, even when linuxValues() or another section would supply it.
        if (section.startsWith(u'-')) {
            m_absent.insert(normaliseKey(section.mid(1)), true);
            continue;
        }
        // operator[] creates the entry even for a section without keys, so keyExists() reports
        // such a key as present. Sections that normalise alike share one map, and later keys
        // replace earlier ones.
        QMap<QString, QString>& values = m_overrides[normaliseKey(section)];
        for (const QString& key : ini.keys(section))
            values.insert(key, ini.readString(section, key));
    }
}

// exists must not be null; it is written unconditionally.
QMap<QString, QString> Registry::linuxValues(const QString& key, bool* exists) const
{
    QMap<QString, QString> values;
    *exists = false;
    if (key == normaliseKey(kLanguageKey)) {
        // The locale is taken from LC_ALL, then LC_MESSAGES, then LANG, and finally C, so an empty
        // environment yields "0409".
        QString locale = m_env.value(QStringLiteral("LC_ALL"));
        if (locale.isEmpty())
            locale = m_env.value(QStringLiteral("LC_MESSAGES"));
        if (locale.isEmpty())
            locale = m_env.value(QStringLiteral("LANG"));
        if (locale.isEmpty())
            locale = QStringLiteral("C");
        const QString id = languageIdForLocale(locale);
        // A locale whose language has no id leaves the language key reported as not existing.
        if (!id.isEmpty()) {
            *exists = true;
            values.insert(QStringLiteral("InstallLanguage"), id);
            values.insert(QStringLiteral("Default"), id);
        }
    } else if (key == normaliseKey(kInternetSettingsKey)) {
        *exists = true;
        QString proxy = m_env.value(QStringLiteral("http_proxy"));
        if (proxy.isEmpty())
            proxy = m_env.value(QStringLiteral("HTTP_PROXY"));
        if (proxy.isEmpty()) {
            values.insert(QStringLiteral("ProxyEnable"), QStringLiteral("0"));
        } else {
            // http_proxy is usually a URL ("http://host:3128/"); the browser setting is "host:port".
            const QUrl url = QUrl::fromUserInput(proxy);
            QString server = proxy;
            if (url.isValid() && !url.host().isEmpty())
                server = url.host() + u':' + QString::number(url.port(80));
            values.insert(QStringLiteral("ProxyEnable"), QStringLiteral("1"));
            values.insert(QStringLiteral("ProxyServer"), server);
        }
    } else if (key == normaliseKey(kImportConvertersKey)) {
        // The installed import converters by position: three built in, and
        // Word documents through LibreOffice when it is on the PATH.
        *exists = true;
        values.insert(QStringLiteral("0"), QStringLiteral("HTML"));
        values.insert(QStringLiteral("1"), QStringLiteral("RTF"));
        values.insert(QStringLiteral("2"), QStringLiteral("Text"));
        const QString path = m_env.value(QStringLiteral("PATH"));
        // With an empty PATH, an empty folder list is passed, and QStandardPaths then searches the
        // running process's own system path instead.
        const QStringList folders = path.isEmpty() ? QStringList() : path.split(u':', Qt::SkipEmptyParts);
        if (!QStandardPaths::findExecutable(QStringLiteral("soffice"), folders).isEmpty())
            values.insert(QStringLiteral("3"), QStringLiteral("Word"));
    }
    return values;
}

QMap<QString, QString> Registry::values(Root root, const QString& path) const
{
    const QString key = normaliseKey(keyName(root, path));
    // An absent mark wins over both generated values and overrides.
    if (m_absent.contains(key))
        return {};
    bool exists = false;
    QMap<QString, QString> result = linuxValues(key, &exists);
    const auto it = m_overrides.constFind(key);
    // Overrides replace generated values of exactly the same name. QMap compares names with case,
    // so a name differing only in case is added beside the generated one.
    if (it != m_overrides.constEnd())
        for (auto v = it->cbegin(); v != it->cend(); ++v)
            result.insert(v.key(), v.value());
    return result;
}

bool Registry::keyExists(Root root, const QString& path) const
{
    const QString key = normaliseKey(keyName(root, path));
    if (m_absent.contains(key))
        return false;
    // Any override section makes the key exist, even one with no values.
    if (m_overrides.contains(key))
        return true;
    bool exists = false;
    linuxValues(key, &exists);
    return exists;
}

std::optional<QString> Registry::value(Root root, const QString& path, const QString& name) const
{
    const QMap<QString, QString> all = values(root, path);
    // Linear scan for a case-insensitive match. When several names match, the first in QMap's key
    // order is returned.
    for (auto it = all.cbegin(); it != all.cend(); ++it)
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.value();
    return std::nullopt;
}

} // namespace parlomat::common
