// SPDX-License-Identifier: GPL-3.0-or-later
#include "desk/window/DeskWindow.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextEdit>

using parlomat::desk::DeskWindow;
using parlomat::test::TestEnvironment;

// A long text goes through the real local service in several chunks; the
// answers must read as one translation of the whole, paragraph for paragraph.
class tst_LongTextThroughService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paragraphsSurviveTheChunks();
};

// Skipped when the service program is not in the build's binary folder.
void tst_LongTextThroughService::paragraphsSurviveTheChunks()
{
    const QString program = QStringLiteral(PARLOMAT_BIN_DIR "/Parloserv");
    if (!QFileInfo::exists(program))
        QSKIP("Parloserv is not built");
    // Listening on port 0 lets the system pick a free port; the probe is closed again so the
    // service can bind it.
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
    const quint16 port = probe.serverPort();
    probe.close();
    QProcess service;
    service.start(program, {QStringLiteral("--port"), QString::number(port)});
    QVERIFY(service.waitForStarted());
    // Runs on every way out of the test, failed checks included: asks the service to stop, and
    // kills it if it has not ended within 5 s.
    auto stopService = qScopeGuard([&service] {
        service.terminate();
        if (!service.waitForFinished(5000))
            service.kill();
    });
    bool listening = false;
    // Waits until the service accepts connections: up to 200 tries of a 100 ms connect plus a 100
    // ms pause, about 40 s at most.
    for (int i = 0; i < 200 && !listening; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        listening = socket.waitForConnected(100);
        if (!listening)
            QTest::qWait(100);
    }
    QVERIFY(listening);

    TestEnvironment env;
    env.writeDataFile(QStringLiteral("Services.ini"),
                      "[Translation]\nEndpoint=http://127.0.0.1:" + QByteArray::number(port) +
                          "/translate\nTimeOut=60000\n");
    DeskWindow window(env.env);
    // 74 paragraphs of about 400 characters, one line each: 30 KB, cut into six chunks.
    const QStringList sentences{QStringLiteral("The house is big and the garden is green."),
                                QStringLiteral("My brother reads a book in the kitchen."),
                                QStringLiteral("The children play in the street after school."),
                                QStringLiteral("We eat bread and cheese every morning.")};
    QStringList paragraphs;
    for (int p = 0; p < 74; ++p) {
        QString paragraph;
        // Each paragraph starts at a different sentence, p modulo 4, and adds sentences of about
        // 40 characters until it reaches 400, so each holds about ten; trimmed drops the trailing
        // blank.
        for (int s = 0; paragraph.size() < 400; ++s)
            paragraph += sentences[(p + s) % sentences.size()] + u' ';
        paragraphs.append(paragraph.trimmed());
    }
    const QString text = paragraphs.join(u'\n');
    QVERIFY(text.size() > 29000);
    auto* source = window.findChild<QTextEdit*>(QStringLiteral("Memo1"));
    source->setPlainText(text);
    // setPlainText clears the modified flag; setting it again makes the text count as typed.
    source->document()->setModified(true);
    auto* from = window.findChild<QComboBox*>(QStringLiteral("CB1"));
    auto* to = window.findChild<QComboBox*>(QStringLiteral("CB2"));
    from->setCurrentIndex(from->findText(QStringLiteral("English")));
    window.takeSourceLanguage();
    to->setCurrentIndex(to->findText(QStringLiteral("Spanish")));
    window.takeTargetLanguage();

    QSignalSpy finished(&window, &DeskWindow::translationFinished);
    window.translate();
    // The spy already holds exactly one signal by the time translate returns.
    QCOMPARE(finished.size(), 1);
    QVERIFY2(finished.first().first().toBool(), qPrintable(env.prompts.messageTexts().join(u'\n')));
    QStringList lines = window.findChild<QTextEdit*>(QStringLiteral("Memo2"))->toPlainText().split(u'\n');
    // Blank lines, such as the one after the final newline, are dropped so only answered lines are
    // counted.
    lines.removeAll(QString());
    QCOMPARE(lines.size(), 74);
    // The first paragraph begins with the house sentence, so its Spanish should contain casa.
    QVERIFY2(lines.first().contains(QStringLiteral("casa")), qPrintable(lines.first()));
}

QTEST_MAIN(tst_LongTextThroughService)
#include "tst_LongTextThroughService.moc"
