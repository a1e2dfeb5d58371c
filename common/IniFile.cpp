// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <limits>

namespace parlomat::common {

namespace {

// A UTF-8 byte order mark is removed first. The stateless decoder judges this whole buffer alone:
// a lone 0xE9 byte, which is not valid UTF-8, makes the text be read as Latin-1, where it is 'é'.
QString decodeSettingsText(const QByteArray& bytes)
{
    // Settings were written in UTF-8 by this suite; a file edited elsewhere in an
    // 8-bit code page still reads, character for character, as Latin-1.
    QByteArray data = bytes;
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    return QString::fromLatin1(data);
}

// Trims the value and strips one matching pair of quotes, so "\"a b\"" gives "a b". Unmatched
// quotes, as in "'x\"", are kept as they are.
QString unquote(QString value)
{
    value = value.trimmed();
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& path) : m_path(path)
{
    QFile file(path);
    // A missing file sets no error; the object starts with no lines, and save() creates the file.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readOk = false;
        m_error = file.errorString();
        return;
    }
    // A settings file is a few hundred bytes; a huge one is not ours and is not read whole.
    constexpr qint64 maxSize = 16 * 1024 * 1024;
    if (file.size() > maxSize) {
        m_readOk = false;
        m_error = QStringLiteral("file too large");
        return;
    }
    fromText(decodeSettingsText(file.readAll()));
}

// Each line keeps its raw text, so toText writes comments, blank lines and unknown lines back
// unchanged. Only section names and key names are parsed.
void IniFile::fromText(const QString& text)
{
    m_lines.clear();
    const QStringList rawLines = text.split(u'\n');
    for (int i = 0; i < rawLines.size(); ++i) {
        QString raw = rawLines[i];
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        // A final line end leaves an empty last piece, which is dropped so that a read and write
        // cycle adds no blank line.
        if (i == rawLines.size() - 1 && raw.isEmpty())
            break;
        Line line;
        line.raw = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(u'[')) {
            const int close = t.indexOf(u']');
            line.isSection = true;
            // "[ Main ] ; note" gives "Main"; without a ']' the rest of the line is taken as the
            // name.
            line.section = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
        } else if (!t.startsWith(u';') && t.contains(u'=')) {
            line.isKey = true;
            line.key = t.left(t.indexOf(u'=')).trimmed();
        }
        m_lines.append(line);
    }
}

int IniFile::findSection(const QString& section) const
{
    // The match ignores case and the first section found wins, so a later section of the same name
    // is never reached.
    for (int i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isSection && m_lines[i].section.compare(section.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int IniFile::sectionEnd(int sectionLine) const
{
    // Keys above the first section header belong to no section and cannot be found by findKey.
    int i = sectionLine + 1;
    while (i < m_lines.size() && !m_lines[i].isSection)
        ++i;
    return i;
}

int IniFile::findKey(int sectionLine, const QString& key) const
{
    if (sectionLine < 0)
        return -1;
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i)
        if (m_lines[i].isKey && m_lines[i].key.compare(key.trimmed(), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool IniFile::hasSection(const QString& section) const
{
    return findSection(section) >= 0;
}

bool IniFile::hasKey(const QString& section, const QString& key) const
{
    return findKey(findSection(section), key) >= 0;
}

QString IniFile::readString(const QString& section, const QString& key, const QString& fallback) const
{
    const int line = findKey(findSection(section), key);
    if (line < 0)
        return fallback;
    const QString& raw = m_lines[line].raw;
    // The value is everything after the first '=' on the raw line, trimmed and unquoted, so "k =
    // v" gives "v".
    return unquote(raw.mid(raw.indexOf(u'=') + 1));
}

qint64 IniFile::readInteger(const QString& section, const QString& key, qint64 fallback) const
{
    if (!hasKey(section, key))
        return fallback;
    const QString value = readString(section, key);
    bool ok = false;
    // The value is parsed in base 10; text that is not a decimal integer, "0x10" or an empty
    // value, gives the fallback.
    const qint64 number = value.toLongLong(&ok, 10);
    return ok ? number : fallback;
}

bool IniFile::readBool(const QString& section, const QString& key, bool fallback) const
{
    // Any nonzero integer reads as true and "0" as false. A value that is not an integer gives the
    // fallback.
    const qint64 missing = std::numeric_limits<qint64>::min();
    const qint64 number = readInteger(section, key, missing);
    return number == missing ? fallback : number != 0;
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Line& line : m_lines)
        if (line.isSection)
            names.append(line.section);
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    const int start = findSection(section);
    if (start < 0)
        return names;
    const int end = sectionEnd(start);
    for (int i = start + 1; i < end; ++i)
        if (m_lines[i].isKey)
            names.append(m_lines[i].key);
    return names;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    // Line breaks cannot be stored in an INI value; they would start a new key.
    QString clean = value;
    clean.replace(u'\r', u' ').replace(u'\n', u' ');
    Line keyLine;
    keyLine.isKey = true;
    keyLine.key = key.trimmed();
    keyLine.raw = keyLine.key + u'=' + clean;

    int sectionLine = findSection(section);
    // A missing section is added at the end of the file together with its key.
    if (sectionLine < 0) {
        Line header;
        header.isSection = true;
        header.section = section.trimmed();
        header.raw = u'[' + header.section + u']';
        m_lines.append(header);
        m_lines.append(keyLine);
        return;
    }
    const int existing = findKey(sectionLine, key);
    if (existing >= 0) {
        // An existing key is replaced in place. If it is in the middle of the section, its
        // position is kept.
        keyLine.key = m_lines[existing].key; // keep the spelling the file has
        keyLine.raw = keyLine.key + u'=' + clean;
        m_lines[existing] = keyLine;
        return;
    }
    // New keys go after the last non-blank line of the section.
    int insertAt = sectionEnd(sectionLine);
    // For the lines "[A]", "x=1", "" and "[B]", sectionEnd points at "[B]". Stepping back over the
    // blank line puts the new key after "x=1" and keeps the blank line before "[B]".
    while (insertAt > sectionLine + 1 && m_lines[insertAt - 1].raw.trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, keyLine);
}

void IniFile::writeInteger(const QString& section, const QString& key, qint64 value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    const int line = findKey(findSection(section), key);
    if (line >= 0)
        m_lines.removeAt(line);
}

void IniFile::removeSection(const QString& section)
{
    const int start = findSection(section);
    if (start < 0)
        return;
    // Removes the header and every line up to the next section, including comments and blank lines
    // that sit just before it.
    m_lines.remove(start, sectionEnd(start) - start);
}

QString IniFile::toText() const
{
    QString text;
    for (const Line& line : m_lines) {
        text += line.raw;
        // Every line, the last included, ends with '\n'; fromText drops the resulting empty tail
        // when reading.
        text += u'\n';
    }
    return text;
}

bool IniFile::save()
{
    if (m_path.isEmpty()) {
        m_error = QStringLiteral("no file name");
        return false;
    }
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file as it was.
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly)) {
        m_error = file.errorString();
        return false;
    }
    // The file is always written as UTF-8, without a byte order mark.
    file.write(toText().toUtf8());
    if (!file.commit()) {
        m_error = file.errorString();
        return false;
    }
    m_error.clear();
    return true;
}

} // namespace parlomat::common
