#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

class TShellWindow;

// The observer's plain rules, free of any browser.
namespace shellwindows {

// Every occurrence of find, left to right, replaced by repl; the replacement
// is never searched again. An empty find changes nothing.
QString ReplaceAll(const QString& s, const QString& find, const QString& repl);

// Whether a location names a network resource: it holds "http", "ftp" or
// "gopher" anywhere, letter case kept (so a folder path can pass too).
bool IsNetLocation(const QString& location);

// A moment as the entry lines write it: the locale's short date, a blank and
// its long time without a time zone; the date alone at exactly midnight.
QString EntryDateTime(const QDateTime& moment, const QLocale& locale = QLocale::system());

// The entry line: number, "-", "Hwnd", ":", the handle in eight or more
// upper-case hexadecimal digits, location, title and moment, each field but
// the last followed by the delimiter. Fields are written as they are.
QString EntryLine(const TShellWindow& entry, char delimiter, const QString& moment);

} // namespace shellwindows
