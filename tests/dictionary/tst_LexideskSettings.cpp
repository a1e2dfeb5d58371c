// SPDX-License-Identifier: GPL-3.0-or-later
#include "dictionary/LexideskSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace parlomat::dictionary;

// Each test builds LexideskSettings on files inside m_dir. That temporary folder lives as long as
// the test object, so every data row and test shares it and must use its own file name.
class tst_LexideskSettings : public QObject
{
    Q_OBJECT

private slots:
    void server_data();
    void server();
    void listsRoundTrip();
    void shorterListLeavesOldSections();
    void unwritableFolderIsReported();

private:
    // Returns the path even when the file could not be opened, so a failed write shows up as a
    // missing file in the test that reads it.
    QString writeFile(const QByteArray& content);
    QTemporaryDir m_dir;
    // Pre-incremented for each file, so the files are named Lexidesk1.ini, Lexidesk2.ini and so
    // on, and no row reads another row's content.
    int m_files = 0;
};

QString tst_LexideskSettings::writeFile(const QByteArray& content)
{
    const QString path = m_dir.filePath(QStringLiteral("Lexidesk%1.ini").arg(++m_files));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

void tst_LexideskSettings::server_data()
{
    // A null file means no file is written at all. ok is what readServer returns, and custom says
    // whether the file named a server of its own.
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<bool>("custom");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");

    QTest::newRow("no file") << QByteArray() << true << false << "" << 0;
    // address=0 means no custom server, so the port is never parsed and "abc" raises no error.
    QTest::newRow("address 0 ignores port")
        << QByteArray("[server]\naddress=0\nport=abc\n") << true << false << "" << 0;
    // Together with the next row, this shows that section and key names match in any letter case.
    QTest::newRow("empty address") << QByteArray("[Server]\nAddress=\n") << true << false << "" << 0;
    // Blanks around each value are trimmed before the host and port are used.
    QTest::newRow("host and port") << QByteArray("[SERVER]\naddress = dict.example.net \nport= 2629 \n")
                                   << true << true << "dict.example.net" << 2629;
    // A missing port and port 0 both fall back to 2628.
    QTest::newRow("port missing") << QByteArray("[server]\naddress=127.0.0.1\n") << true << true
                                  << "127.0.0.1" << 2628;
    QTest::newRow("port 0") << QByteArray("[server]\naddress=127.0.0.1\nport=0\n") << true << true
                            << "127.0.0.1" << 2628;
    // A bad port is reported, and the host the user named is kept on the DICT port.
    QTest::newRow("port not a number")
        << QByteArray("[server]\naddress=h\nport=abc\n") << false << true << "h" << 2628;
    // Only decimal is accepted, so 0x10 is an error rather than 16.
    QTest::newRow("port hexadecimal")
        << QByteArray("[server]\naddress=h\nport=0x10\n") << false << true << "h" << 2628;
    // 70000 is larger than 65535, the highest port.
    QTest::newRow("port out of range")
        << QByteArray("[server]\naddress=h\nport=70000\n") << false << true << "h" << 2628;
    QTest::newRow("port negative") << QByteArray("[server]\naddress=h\nport=-1\n") << false << true << "h"
                                   << 2628;
}

void tst_LexideskSettings::server()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, ok);
    QFETCH(bool, custom);
    QFETCH(QString, host);
    QFETCH(int, port);

    // Only the "no file" row has a null array, and missing.ini is never created.
    const QString path = file.isNull() ? m_dir.filePath(QStringLiteral("missing.ini")) : writeFile(file);
    const LexideskSettings settings(path);
    LexideskSettings::Server server;
    QString error;
    QCOMPARE(settings.readServer(&server, &error), ok);
    // An error text must be set exactly when readServer fails.
    QCOMPARE(error.isEmpty(), ok);
    QCOMPARE(server.custom, custom);
    QCOMPARE(server.host, host);
    // Converted to int so that it compares with the int column.
    QCOMPARE(int(server.port), port);
}

void tst_LexideskSettings::listsRoundTrip()
{
    const QString path = m_dir.filePath(QStringLiteral("roundtrip.ini"));
    const QList<LexideskSettings::Entry> databases = {
        {"Test Fruits", "fruits "}, {"\"Quoted\" and \"more\"", "q "}, {"  padded  ", "pad"}};
    const QList<LexideskSettings::Entry> strategies = {{"Match headwords exactly", "exact "}};
    {
        LexideskSettings settings(path);
        settings.writeList(LexideskSettings::List::Databases, databases);
        settings.writeList(LexideskSettings::List::Strategies, strategies);
        // A null error pointer is accepted.
        QVERIFY(settings.save(nullptr));
    }
    const LexideskSettings settings(path);
    // Values come back without their surrounding blanks, quotes inside kept.
    const QList<LexideskSettings::Entry> expected = {
        {"Test Fruits", "fruits"}, {"\"Quoted\" and \"more\"", "q"}, {"padded", "pad"}};
    QCOMPARE(settings.readList(LexideskSettings::List::Databases), expected);
    QCOMPARE(settings.readList(LexideskSettings::List::Strategies),
             (QList<LexideskSettings::Entry>{{"Match headwords exactly", "exact"}}));
}

void tst_LexideskSettings::shorterListLeavesOldSections()
{
    // db3 is missing, so db4 lies past the end of the list when it is read.
    const QString path =
        writeFile("[server]\naddress=h\nport=1\n[db0]\nname=A\ncommand=a\n[db1]\nname=B\ncommand=b\n"
                  "[db2]\nname=C\ncommand=c\n[db4]\nname=E\ncommand=e\n");
    {
        LexideskSettings settings(path);
        // Writing one entry replaces only db0, and db1 and db2 stay as they were.
        settings.writeList(LexideskSettings::List::Databases, {{"X", "x "}});
        QVERIFY(settings.save(nullptr));
    }
    const LexideskSettings settings(path);
    // The gap at db3 ends the list; the server section is untouched.
    QCOMPARE(settings.readList(LexideskSettings::List::Databases),
             (QList<LexideskSettings::Entry>{{"X", "x"}, {"B", "b"}, {"C", "c"}}));
    LexideskSettings::Server server;
    // A null error pointer is accepted here as well.
    QVERIFY(settings.readServer(&server, nullptr));
    QCOMPARE(server.host, QStringLiteral("h"));
    // The file has no st sections, so the strategy list is empty.
    QVERIFY(settings.readList(LexideskSettings::List::Strategies).isEmpty());
}

void tst_LexideskSettings::unwritableFolderIsReported()
{
    // A file where the folder should be: no one, root included, can create it.
    const QString blocker = writeFile("not a folder");
    LexideskSettings settings(blocker + QStringLiteral("/Lexidesk.ini"));
    settings.writeList(LexideskSettings::List::Databases, {{"X", "x"}});
    QString error;
    // Saving fails because the folder in the path is a plain file, and the reason comes back in
    // error.
    QVERIFY(!settings.save(&error));
    QVERIFY(!error.isEmpty());
}

// Runs without an application object, since these tests create no widgets.
QTEST_APPLESS_MAIN(tst_LexideskSettings)
#include "tst_LexideskSettings.moc"
