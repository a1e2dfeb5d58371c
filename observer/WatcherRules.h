// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

namespace parlomat::observer {

struct BrowserWindowEntry;

// The watcher's plain rules, free of any browser.

// Every occurrence of find, left to right, replaced by repl; the replacement
// is never searched again. An empty find changes nothing.
QString replaceAll(const QString& s, const QString& find, const QString& repl);

// Whether a location names a network resource: it holds "http", "ftp" or
// "gopher" anywhere, letter case kept (so a folder path can pass too).
bool isNetLocation(const QString& location);

// A moment as the entry lines write it: the locale's short date, a blank and
// its long time without a time zone; the date alone at exactly midnight.
QString entryDateTime(const QDateTime& moment, const QLocale& locale = QLocale::system());

// The entry line: number, "-", "Hwnd", ":", the handle in eight or more
// upper-case hexadecimal digits, location, title and moment, each field but
// the last followed by the delimiter. Fields are written as they are.
QString entryLine(const BrowserWindowEntry& entry, char delimiter, const QString& moment);

} // namespace parlomat::observer
