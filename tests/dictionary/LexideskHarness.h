// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dictionary/DictConnection.h"
#include "dictionary/DictSession.h"
#include "dictionary/window/LexideskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace parlomat::dictionary;

// A Lexidesk window in a private data folder, pointed at a server on
// 127.0.0.1, with what the tests ask of it: controls by object name, buttons
// clicked by object name, the reply pane as lines and everything received.
class LexideskHarness
{
public:
    // port 0: no [server] section. extraIni is appended to Lexidesk.ini.
    explicit LexideskHarness(quint16 port, const QByteArray& extraIni = {})
    {
        QByteArray ini;
        if (port != 0)
            ini = "[server]\naddress=127.0.0.1\nport=" + QByteArray::number(port) + "\n";
        ini += extraIni;
        if (!ini.isEmpty())
            te.writeDataFile(QStringLiteral("Lexidesk.ini"), ini);
        open();
    }

    // A new window over the same data folder, as at the next start.
    void open()
    {
        window = std::make_unique<LexideskWindow>(te.env);
        QObject::connect(window->connection(), &DictConnection::readyRead, window.get(),
                         [this] { stream += window->session()->receivedText(); });
    }

    template <typename T> T* get(const char* name) const
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    DictSession* session() const { return window->session(); }
    void click(const char* button) { get<QPushButton>(button)->click(); }

    // The identifiers the entries of a list carry, in order.
    QStringList identifiers(const char* list) const
    {
        QStringList ids;
        auto* widget = get<QListWidget>(list);
        for (int i = 0; i < widget->count(); ++i)
            ids << widget->item(i)->data(Qt::UserRole).toString();
        return ids;
    }

    QStringList memo() const
    {
        const QString text = get<QPlainTextEdit>("Memo1")->toPlainText();
        return text.isEmpty() ? QStringList() : text.split(u'\n');
    }
    QString status() const { return get<QLabel>("Panel1")->text(); }

    // Looks the word up and waits for the line that ends the server's answer.
    bool lookup(const QString& word, int timeoutMs = 15000)
    {
        get<QLineEdit>("Edit1")->setText(word);
        return command("Button1", timeoutMs);
    }
    // Clicks a button that sends a command and waits for its final status line.
    bool command(const char* button, int timeoutMs = 15000)
    {
        stream.clear();
        click(button);
        // Any 2xx, 4xx or 5xx line but the greeting ends an answer; the test
        // dictionaries have no definition line that starts like one.
        static const QRegularExpression done(QStringLiteral("^(?!220)[245]\\d\\d "),
                                             QRegularExpression::MultilineOption);
        return QTest::qWaitFor([this] { return done.match(QString::fromUtf8(stream)).hasMatch(); },
                               timeoutMs);
    }

    parlomat::test::TestEnvironment te;
    std::unique_ptr<LexideskWindow> window;
    QByteArray stream; // every block the window read since the last lookup or command
};
