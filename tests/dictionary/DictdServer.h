// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real dictd on 127.0.0.1 and a free port, serving a small dictionary built
// with dictfmt from a text in colon form (":headword:definition" lines), plus
// Debian's English-French FreeDict database when it is installed. dictd drops
// its privileges when started as root, so everything it reads lives in a
// world-readable temporary folder.
class DictdServer
{
public:
    static bool available();
    static QString freedictPath(); // the .index of the English-French database, or empty

    ~DictdServer();
    // Seconds of silence after which dictd drops a client (0: its default).
    void setIdleTimeout(int seconds) { m_idleTimeout = seconds; }
    // source: the text for the database "fruits" ("Test Fruits").
    bool start(const QByteArray& source, QString* error);
    void stop();
    quint16 port() const { return m_port; }
    bool hasFreedict() const { return m_freedict; }

private:
    bool build(const QByteArray& source, QString* error);
    bool launch(QString* error);

    QTemporaryDir m_dir;
    QProcess m_process;
    quint16 m_port = 0;
    bool m_freedict = false;
    int m_idleTimeout = 0;
};
