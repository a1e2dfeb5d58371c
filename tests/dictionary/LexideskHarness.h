#pragma once

#include "DictConnection.h"
#include "TForm1.h"
#include "TestEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTest>

#include <memory>

// A Lexidesk window in a private data folder, pointed at a server on
// 127.0.0.1, with what the tests ask of it: controls by object name,
// handlers by name, the reply pane as lines and everything received.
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
        window = std::make_unique<lexidesk::TForm1>(te.env);
        QObject::connect(window->connection(), &DictConnection::readyRead, window.get(),
                         [this] { stream += window->receivedText(); });
    }

    template <typename T> T* get(const char* name) const
    {
        T* child = window->findChild<T*>(QLatin1String(name));
        if (!child)
            qFatal("no control %s", name);
        return child;
    }

    void run(const char* handler) { QVERIFY(QMetaObject::invokeMethod(window.get(), handler)); }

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
        return command("Button1Click", timeoutMs);
    }
    // Runs a handler that sends a command and waits for its final status line.
    bool command(const char* handler, int timeoutMs = 15000)
    {
        stream.clear();
        run(handler);
        // Any 2xx, 4xx or 5xx line but the greeting ends an answer; the test
        // dictionaries have no definition line that starts like one.
        static const QRegularExpression done(QStringLiteral("^(?!220)[245]\\d\\d "),
                                             QRegularExpression::MultilineOption);
        return QTest::qWaitFor([this] { return done.match(QString::fromUtf8(stream)).hasMatch(); },
                               timeoutMs);
    }

    TestEnvironment te;
    std::unique_ptr<lexidesk::TForm1> window;
    QByteArray stream; // every block the window read since the last lookup or command
};
