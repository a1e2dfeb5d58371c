// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

namespace parlomat::common {

// An INI file with the semantics of Windows' private-profile functions, which the
// settings files of the suite were designed around and which QSettings does not
// share: section and key names match without regard to letter case, keys may
// hold blanks ("Drag and Drop"), values lose surrounding blanks and one pair of
// surrounding quotes, a number that is not a whole number reads as the default,
// and lines the file holds but the program does not know are written back as
// they were. Nothing here ever fails on a garbled file: what cannot be read
// simply takes its default. Saving goes through a temporary file and a rename,
// so a crash never leaves half a settings file behind.
class IniFile
{
public:
    IniFile() = default;
    // Reads the file at once; a missing or unreadable file reads as empty.
    explicit IniFile(const QString& path);

    QString path() const { return m_path; }
    // False when the file exists but could not be read; errorString() says why.
    bool readOk() const { return m_readOk; }
    QString errorString() const { return m_error; }

    bool hasKey(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const;
    QString readString(const QString& section, const QString& key, const QString& fallback = {}) const;
    // Whole decimal numbers (an optional sign and digits) only; anything else gives fallback.
    qint64 readInteger(const QString& section, const QString& key, qint64 fallback) const;
    // True for any whole number other than 0, as the settings files store 1 and 0.
    bool readBool(const QString& section, const QString& key, bool fallback) const;
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, qint64 value);
    void writeBool(const QString& section, const QString& key, bool value);
    void removeKey(const QString& section, const QString& key);
    void removeSection(const QString& section);

    // Writes the whole file atomically; false with errorString() on failure.
    bool save();
    QString toText() const;
    void fromText(const QString& text);

private:
    struct Line
    {
        QString raw;     // the line as read, written back for lines not changed
        QString section; // for a section header: its name
        QString key;     // for a key line: its name (trimmed)
        bool isSection = false;
        bool isKey = false;
    };
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;
    int sectionEnd(int sectionLine) const;

    QString m_path;
    QList<Line> m_lines;
    bool m_readOk = true;
    QString m_error;
};

} // namespace parlomat::common
